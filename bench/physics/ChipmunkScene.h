/*
 * Builds a Chipmunk space from a scene description, steps it and answers whether the scene has
 * gone to sleep and still stands. The constructor adds the bodies first and the joints after them,
 * since joints name bodies by index. That index is shared: m_bodies keeps the order of the
 * description, and the checks walk both together. The object owns what it creates and takes it
 * apart in the destructor.
 */
#pragma once

#include "SceneDesc.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <vector>

namespace benchscene {

// The same scene in Chipmunk2D, the independent peer engine. Friction is given as the square root
// per shape, since Chipmunk multiplies the two shapes' values where ours takes the geometric mean.
class ChipmunkScene
{
public:
    explicit ChipmunkScene(const SceneDesc& desc) : m_desc(desc)
    {
        m_space = cpSpaceNew();
        cpSpaceSetGravity(m_space, cpv(0.0, kGravity));
        cpSpaceSetIterations(m_space, kIterations);
        // Sleep after half a second below the same speed as ours.
        cpSpaceSetSleepTimeThreshold(m_space, 0.5);
        cpSpaceSetIdleSpeedThreshold(m_space, 0.01);
        // Static entries are stored too, as the space's shared static body, so that m_bodies[i]
        // belongs to desc.bodies[i].
        for (const BodyDesc& b : desc.bodies)
            m_bodies.push_back(AddBody(b));
        for (const JointDesc& j : desc.joints)
            AddJoint(j);
    }

    // Takes out constraints, then shapes, then bodies, so nothing left in the space refers to
    // something already freed. Freeing the space does not free these objects, so each is removed
    // and freed here.
    ~ChipmunkScene()
    {
        for (cpConstraint* c : m_constraints) {
            cpSpaceRemoveConstraint(m_space, c);
            cpConstraintFree(c);
        }
        for (cpShape* s : m_shapes) {
            cpSpaceRemoveShape(m_space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : m_bodies) {
            // The static body belongs to the space and may stand in the list several times, so it
            // is left to cpSpaceFree.
            if (b != cpSpaceGetStaticBody(m_space)) {
                cpSpaceRemoveBody(m_space, b);
                cpBodyFree(b);
            }
        }
        cpSpaceFree(m_space);
    }

    // A copy would hold the same raw pointers and free them a second time.
    ChipmunkScene(const ChipmunkScene&) = delete;
    ChipmunkScene& operator=(const ChipmunkScene&) = delete;

    void Step() { cpSpaceStep(m_space, kStep); }

    // Its position error is fed back through the velocity pass: no rounds of its own.
    int PositionPasses() const { return 0; }

    bool AllAsleep() const
    {
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            // Static bodies are never put to sleep, so counting them would keep the answer false.
            // A scene without moving bodies counts as asleep.
            if (!m_desc.bodies[i].isStatic && !cpBodyIsSleeping(m_bodies[i]))
                return false;
        }
        return true;
    }

    bool Stands() const
    {
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            const cpVect p = cpBodyGetPosition(m_bodies[i]);
            if (!BodyStands(m_desc, i, p.x, p.y))
                return false;
        }
        return true;
    }

    // Only ours is compared from build to build.
    unsigned long long Digest() const { return 0; }

private:
    cpBody* AddBody(const BodyDesc& s)
    {
        cpShape* shape = nullptr;
        cpBody* body = nullptr;
        if (s.isStatic) {
            // All static boxes hang on one body, so the shape itself carries the world position. A
            // box at (2, 1) with half sizes 1 and 0.5 spans 1 to 3 and 0.5 to 1.5. Kind and angle
            // are not read here.
            body = cpSpaceGetStaticBody(m_space);
            shape = cpBoxShapeNew2(body, cpBBNew(s.x - s.hx, s.y - s.hy, s.x + s.hx, s.y + s.hy), 0.0);
        } else {
            switch (s.kind) {
            case Kind::Box: {
                // hx and hy are half sizes, hence the 4 in the area and the doubling in the calls
                // below. Half sizes 0.5 and 0.25 with density 2 give a mass of 1.
                const cpFloat mass = s.density * 4.0f * s.hx * s.hy;
                body = cpSpaceAddBody(m_space, cpBodyNew(mass, cpMomentForBox(mass, 2.0 * s.hx, 2.0 * s.hy)));
                shape = cpBoxShapeNew(body, 2.0 * s.hx, 2.0 * s.hy, 0.0);
                break;
            }
            case Kind::Circle: {
                const cpFloat mass = s.density * 3.14159265 * s.radius * s.radius;
                body = cpSpaceAddBody(m_space, cpBodyNew(mass, cpMomentForCircle(mass, 0.0, s.radius, cpvzero)));
                shape = cpCircleShapeNew(body, s.radius, cpvzero);
                break;
            }
            case Kind::Polygon: {
                const std::vector<float> v = PolygonVertices(s);
                std::vector<cpVect> verts;
                // The list is flat, x then y: vertex 3 is at places 6 and 7.
                for (int i = 0; i < s.vertexCount; ++i)
                    verts.push_back(cpv(v[2 * i], v[2 * i + 1]));
                // The area is signed by the winding, so the vertices have to run in the direction
                // that gives a positive mass.
                const cpFloat mass = s.density * cpAreaForPoly(s.vertexCount, verts.data(), 0.0);
                body = cpSpaceAddBody(m_space,
                    cpBodyNew(mass, cpMomentForPoly(mass, s.vertexCount, verts.data(), cpvzero, 0.0)));
                shape = cpPolyShapeNew(body, s.vertexCount, verts.data(), cpTransformIdentity, 0.0);
                break;
            }
            }
            cpBodySetPosition(body, cpv(s.x, s.y));
            cpBodySetAngle(body, s.angle);
        }
        cpShapeSetFriction(shape, std::sqrt(kFriction));
        cpShapeSetElasticity(shape, kRestitution);
        cpSpaceAddShape(m_space, shape);
        m_shapes.push_back(shape);
        return body;
    }

    void AddJoint(const JointDesc& j)
    {
        // A negative body1 ties the joint to the world; body2 must be a real index.
        cpBody* b1 = j.body1 < 0 ? cpSpaceGetStaticBody(m_space) : m_bodies[static_cast<size_t>(j.body1)];
        cpBody* b2 = m_bodies[static_cast<size_t>(j.body2)];
        cpConstraint* c = nullptr;
        if (j.kind == JointKind::Revolute) {
            // The pivot takes one world point and works out each body's own anchor from where the
            // bodies stand now, so they must be placed before.
            c = cpPivotJointNew(b1, b2, cpv(j.ax1, j.ay1));
        } else {
            // The pin wants anchors in body coordinates, hence the conversion, and takes the
            // present distance between them as its length.
            c = cpPinJointNew(b1, b2, cpBodyWorldToLocal(b1, cpv(j.ax1, j.ay1)), cpBodyWorldToLocal(b2, cpv(j.ax2, j.ay2)));
        }
        // Joined bodies do not collide, as in ours.
        cpConstraintSetCollideBodies(c, cpFalse);
        cpSpaceAddConstraint(m_space, c);
        m_constraints.push_back(c);
    }

    // A copy, because the checks still need the description after construction.
    SceneDesc m_desc;
    cpSpace* m_space = nullptr;
    std::vector<cpBody*> m_bodies;
    std::vector<cpShape*> m_shapes;
    std::vector<cpConstraint*> m_constraints;
};

}  // namespace benchscene
