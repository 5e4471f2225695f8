/*
 * Builds a rigid body from a definition, changes its pose and motion, and keeps its shapes in step
 * with it. After construction, position is the centre of mass rather than the body origin.
 * SynchronizeShapes hands the shapes both the earlier pose, position0 and rotation0, and the
 * current one. Frozen bodies ignore pose changes, and sleeping ones ignore impulses and forces.
 */
#include "b2Body.h"

#include "b2BroadPhase.h"
#include "b2Shape.h"
#include "b2World.h"


BodyDef::BodyDef()
    : userData(nullptr), rotation(0.0f), angularVelocity(0.0f), linearDamping(0.0f), angularDamping(0.0f),
      allowSleep(1), isSleeping(0), preventRotation(0)
{
    std::memset(shapes, 0, sizeof(shapes));
}

bool BodyDef::AddShape(b2ShapeDef* def)
{
    for (b2ShapeDef*& slot : shapes) {
        if (slot == nullptr) {
            slot = def;
            return true;
        }
    }
    return false;
}

b2Body::b2Body(const BodyDef* def, PhysWorld* w)
{
    position = def->position;
    rotation = def->rotation;
    R.SetAngle(rotation);
    position0 = position;
    rotation0 = rotation;
    world = w;

    // Stored as one minus the given damping, so 0.1 becomes 0.9. The clamp turns damping above 1
    // into 0 and negative damping into 1.
    linearDamping = b2Clamp(1.0f - def->linearDamping, 0.0f, 1.0f);
    angularDamping = b2Clamp(1.0f - def->angularDamping, 0.0f, 1.0f);

    int32 defCount = 0;
    while (defCount < b2_maxShapesPerBody && def->shapes[defCount] != nullptr)
        ++defCount;

    MassData massData[b2_maxShapesPerBody];
    for (int32 i = 0; i < defCount; ++i) {
        const b2ShapeDef* sd = def->shapes[i];
        sd->ComputeMass(massData + i);
        mass += massData[i].mass;
        center += massData[i].mass * (sd->localPosition + massData[i].center);
    }

    if (mass > 0.0f) {
        center *= 1.0f / mass;
        position += b2Mul(R, center);
    } else {
        flags |= e_staticFlag;
    }

    I = 0.0f;
    // A second pass, because the parallel-axis term needs the finished centre. Masses 1 at x = 0
    // and 3 at x = 4 give centre 3 and add 1*9 + 3*1 = 12 to the shapes' own inertia.
    for (int32 i = 0; i < defCount; ++i) {
        const b2Vec2 r = def->shapes[i]->localPosition + massData[i].center - center;
        I += massData[i].I + massData[i].mass * b2Dot(r, r);
    }

    invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    if (I > 0.0f && def->preventRotation == 0) {
        invI = 1.0f / I;
    } else {
        // Cleared along with invI, whose zero is what makes TurnBody leave the body's angle alone.
        I = 0.0f;
        invI = 0.0f;
    }

    linearVelocity = def->linearVelocity + b2Cross(def->angularVelocity, center);
    angularVelocity = def->angularVelocity;

    // Shapes join the list head first, so it runs in reverse definition order. A definition that
    // gives no shape is skipped and not counted.
    for (int32 i = 0; i < defCount; ++i) {
        PhysShape* shape = PhysShape::Create(def->shapes[i], this, center);
        if (shape == nullptr)
            continue;
        shape->next = shapeList;
        shapeList = shape;
        ++shapeCount;
    }

    sleepTime = 0.0f;
    if (def->allowSleep)
        flags |= e_allowSleepFlag;
    if (def->isSleeping)
        flags |= e_sleepFlag;
    // Comes after the velocities are set, so static and sleeping bodies start at rest whatever the
    // definition asks for.
    if ((flags & e_sleepFlag) || invMass == 0.0f) {
        linearVelocity.SetZero();
        angularVelocity = 0.0f;
    }
    userData = def->userData;
}

b2Body::~b2Body()
{
    while (shapeList != nullptr) {
        PhysShape* shape = shapeList;
        shapeList = shape->next;
        PhysShape::Destroy(shape);
    }
    shapeCount = 0;
}

void b2Body::WakeUp()
{
    flags &= ~e_sleepFlag;
    sleepTime = 0.0f;
}

void b2Body::Freeze()
{
    flags |= e_frozenFlag;
    linearVelocity.SetZero();
    angularVelocity = 0.0f;
    for (PhysShape* s = shapeList; s != nullptr; s = s->next)
        s->DestroyProxy();
}

// Resets the earlier pose as well, so a later SynchronizeShapes does not start from the place the
// body left.
void b2Body::SetCenterPose(const b2Vec2& p, float angle)
{
    if (IsFrozen())
        return;
    rotation = angle;
    R.SetAngle(rotation);
    position = p;
    position0 = position;
    rotation0 = rotation;
    for (PhysShape* s = shapeList; s != nullptr; s = s->next)
        s->SyncToBody(position, R, position, R);
    if (world != nullptr && world->broadPhase != nullptr)
        world->broadPhase->Commit();
}

void b2Body::SetOriginPose(const b2Vec2& origin, float angle)
{
    if (IsFrozen())
        return;
    b2Mat22 rot(angle);
    // The rotated centre offset leads from the origin to the centre of mass: origin (1, 0), centre
    // (2, 0) and a quarter turn give (1, 2).
    SetCenterPose(origin + b2Mul(rot, center), angle);
}

void b2Body::SynchronizeShapes()
{
    const b2Mat22 R0 = b2SameBits(rotation0, builtAngle) ? builtR : b2Mat22(rotation0);
    for (PhysShape* s = shapeList; s != nullptr; s = s->next)
        s->SyncToBody(position0, R0, position, R);
}

void b2Body::QuickSyncShapes()
{
    for (PhysShape* s = shapeList; s != nullptr; s = s->next)
        s->SyncPoseOnly(position, R);
}

// Does not wake the body: on a sleeping one the impulse is dropped, so WakeUp has to come first if
// it should act.
void b2Body::AddImpulse(const b2Vec2& impulse, const b2Vec2& point)
{
    if (IsSleeping())
        return;
    linearVelocity += invMass * impulse;
    angularVelocity += invI * b2Cross(point - position, impulse);
}

// Only adds to the running sums; the velocities do not change here.
void b2Body::ApplyForce(const b2Vec2& f, const b2Vec2& point)
{
    if (IsSleeping())
        return;
    force += f;
    torque += b2Cross(point - position, f);
}
