/*
 * Builds a described scene in the game's own physics engine, steps it and reports how it ended up.
 * The constructor adds bodies before joints, because joints find their bodies by index. Each entry
 * of the pointer list matches the entry of the description with the same index, and the sleep and
 * standing checks rely on that order.
 */
#pragma once

#include "SceneDesc.h"

#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2RevoluteJoint.h"
#include "b2ShapeDef.h"
#include "b2World.h"

#include <memory>
#include <vector>

namespace benchscene {

class OurEngineScene
{
public:
    explicit OurEngineScene(const SceneDesc& desc) : m_desc(desc)
    {
        // Sides and top equal SceneDesc's default limits; the bottom lies at -1040, the minY that
        // WreckingBall uses for its falling boxes.
        b2AABB box;
        box.minVertex.Set(-6656.0f, -1040.0f);
        box.maxVertex.Set(6656.0f, 9360.0f);
        m_world = std::make_unique<PhysWorld>(box, b2Vec2(0.0f, kGravity), true);
        for (const BodyDesc& b : desc.bodies)
            m_bodies.push_back(AddBody(b));
        for (const JointDesc& j : desc.joints)
            AddJoint(j);
    }

    void Step() { m_world->Advance(kStep, kIterations); }

    int PositionPasses() const { return m_world->positionIterationCount; }

    bool AllAsleep() const
    {
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            // Static bodies are skipped, so a scene without moving bodies counts as asleep.
            if (!m_desc.bodies[i].isStatic && !m_bodies[i]->IsSleeping())
                return false;
        }
        return true;
    }

    bool Stands() const
    {
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            if (!BodyStands(m_desc, i, m_bodies[i]->position.x, m_bodies[i]->position.y))
                return false;
        }
        return true;
    }

    unsigned long long Digest() const
    {
        unsigned long long digest = 0;
        // The hash depends on body order and on the order of these fields. The first call turns
        // the starting 0 into the seed; without bodies the digest stays 0.
        for (const b2Body* b : m_bodies)
            AddToDigest(digest, {b->position.x, b->position.y, b->rotation, b->R.col1.x, b->R.col1.y,
                b->linearVelocity.x, b->linearVelocity.y, b->angularVelocity});
        return digest;
    }

private:
    b2Body* AddBody(const BodyDesc& s)
    {
        b2BoxDef box;
        b2CircleDef circle;
        b2PolyDef poly;
        // The three shape definitions are declared outside the switch so that this pointer is
        // still valid when the body is added.
        b2ShapeDef* shape = &box;
        switch (s.kind) {
        case Kind::Box:
            box.extents.Set(s.hx, s.hy);
            break;
        case Kind::Circle:
            circle.radius = s.radius;
            shape = &circle;
            break;
        case Kind::Polygon: {
            const std::vector<float> v = PolygonVertices(s);
            poly.vertexCount = s.vertexCount;
            for (int i = 0; i < s.vertexCount; ++i)
                poly.vertices[i].Set(v[2 * i], v[2 * i + 1]);
            shape = &poly;
            break;
        }
        }
        shape->density = s.isStatic ? 0.0f : s.density;
        shape->friction = kFriction;
        shape->restitution = kRestitution;
        BodyDef def;
        def.AddShape(shape);
        def.position.Set(s.x, s.y);
        def.rotation = s.angle;
        return m_world->AddBody(&def);
    }

    void AddJoint(const JointDesc& j)
    {
        // A negative body1 means the ground body: link 0 of a chain has body1 = -1 and hangs from
        // the world. body2 must be a real index.
        b2Body* b1 = j.body1 < 0 ? m_world->GetGroundBody() : m_bodies[static_cast<size_t>(j.body1)];
        b2Body* b2 = m_bodies[static_cast<size_t>(j.body2)];
        if (j.kind == JointKind::Revolute) {
            RevoluteJointDef def;
            def.body1 = b1;
            def.body2 = b2;
            def.anchorPoint.Set(j.ax1, j.ay1);
            m_world->AddJoint(&def);
        } else {
            DistanceJointDef def;
            def.body1 = b1;
            def.body2 = b2;
            def.anchorPoint1.Set(j.ax1, j.ay1);
            def.anchorPoint2.Set(j.ax2, j.ay2);
            def.stiffness = 0.0f;
            m_world->AddJoint(&def);
        }
    }

    // A copy, so BodyStands can still compare with the start positions after the caller's
    // description is gone.
    SceneDesc m_desc;
    std::unique_ptr<PhysWorld> m_world;
    std::vector<b2Body*> m_bodies;
};

}  // namespace benchscene
