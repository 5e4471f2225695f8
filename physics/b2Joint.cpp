/*
 * Holds what the joint kinds share: creation and destruction by type, the Jacobian arithmetic, and
 * helpers for limits and paired impulses. Create checks the bodies, lets the kind inspect its
 * definition and builds the joint in block allocator memory. Destroy works out the same size again
 * from the stored type, so the two switches have to list the same kinds.
 */
#include "b2Joint.h"

#include "b2BlockAllocator.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2GearJoint.h"
#include "b2MouseJoint.h"
#include "b2PrismaticJoint.h"
#include "b2PulleyJoint.h"
#include "b2RevoluteJoint.h"

#include <new>

void Jacobian::SetZero()
{
    linear1.SetZero();
    angular1 = 0.0f;
    linear2.SetZero();
    angular2 = 0.0f;
}

void Jacobian::Set(const b2Vec2& l1, float a1, const b2Vec2& l2, float a2)
{
    linear1 = l1;
    angular1 = a1;
    linear2 = l2;
    angular2 = a2;
}

float Jacobian::Compute(const b2Vec2& v1, float w1, const b2Vec2& v2, float w2) const
{
    // This is the rate at which the constraint value changes. With linear parts (-1, 0) and (1,
    // 0), no angular parts, and velocities (2, 0) and (5, 0), it is -2 + 5 = 3.
    return b2Dot(linear1, v1) + angular1 * w1 + b2Dot(linear2, v2) + angular2 * w2;
}

void Jacobian::ApplyVelocityImpulse(b2Body* b1, b2Body* b2, float impulse) const
{
    // The opposing directions are already in the Jacobian, so both bodies add. An inverse mass or
    // inertia of zero leaves that part of the motion untouched.
    b1->linearVelocity += (b1->invMass * impulse) * linear1;
    b1->angularVelocity += b1->invI * impulse * angular1;
    b2->linearVelocity += (b2->invMass * impulse) * linear2;
    b2->angularVelocity += b2->invI * impulse * angular2;
}

void Jacobian::ApplyPositionImpulse(b2Body* b1, b2Body* b2, float impulse) const
{
    b1->position += (b1->invMass * impulse) * linear1;
    // The turn goes through TurnBody rather than a plain addition, so that the rotation matrix
    // follows the angle.
    TurnBody(b1, b1->invI * impulse * angular1);
    b2->position += (b2->invMass * impulse) * linear2;
    TurnBody(b2, b2->invI * impulse * angular2);
}

PhysJoint::PhysJoint(const JointDef* def)
    : PhysJoint(def, def->body1, def->body2)
{
}

PhysJoint::PhysJoint(const JointDef* def, b2Body* b1, b2Body* b2)
    : type(def->type), body1(b1), body2(b2), collideConnected(def->collideConnected), userData(def->userData)
{
}

void UpdateLimitState(float value, float lower, float upper, float slop, b2LimitState& state, float& impulse)
{
    // Tested first, since both limits could otherwise match. With slop 0.005, limits 0 and 0.008
    // count as equal because 0.008 is below 0.01; the impulse is carried on unchanged here.
    if (b2Abs(upper - lower) < 2.0f * slop) {
        state = e_equalLimits;
    } else if (value <= lower) {
        // Staying at the same limit keeps the impulse gathered so far; a value exactly on the
        // limit counts as reached.
        if (state != e_atLowerLimit)
            impulse = 0.0f;
        state = e_atLowerLimit;
    } else if (value >= upper) {
        if (state != e_atUpperLimit)
            impulse = 0.0f;
        state = e_atUpperLimit;
    } else {
        state = e_inactiveLimit;
        impulse = 0.0f;
    }
}

void ApplyJointImpulse(b2Body* b1, const b2Vec2& r1, b2Body* b2, const b2Vec2& r2, const b2Vec2& P)
{
    PushBody(b1, r1, -P);
    PushBody(b2, r2, P);
}

namespace {

template <typename Joint, typename Def>
PhysJoint* Make(const JointDef* def, BlockAllocator* allocator)
{
    const auto* d = static_cast<const Def*>(def);
    // Asked before any memory is taken, so a refused definition never reaches the constructor and
    // leaves nothing to free.
    if (!Joint::Accepts(d))
        return nullptr;
    void* mem = allocator->Allocate(sizeof(Joint));
    return mem != nullptr ? new (mem) Joint(d) : nullptr;
}

int32 JointSize(b2JointType type)
{
    switch (type) {
    case e_revoluteJoint: return sizeof(RevoluteJoint);
    case e_prismaticJoint: return sizeof(PrismaticJoint);
    case e_distanceJoint: return sizeof(DistanceJoint);
    case e_pulleyJoint: return sizeof(PulleyJoint);
    case e_mouseJoint: return sizeof(MouseJoint);
    case e_gearJoint: return sizeof(GearJoint);
    default: return 0;
    }
}

}  // namespace

PhysJoint* PhysJoint::Create(const JointDef* def, BlockAllocator* allocator)
{
    if (def == nullptr)
        return nullptr;
    // A joint needs two distinct bodies; the gear takes its bodies from its two joints.
    if (def->type != e_gearJoint && (def->body1 == nullptr || def->body2 == nullptr || def->body1 == def->body2))
        return nullptr;
    switch (def->type) {
    case e_revoluteJoint: return Make<RevoluteJoint, RevoluteJointDef>(def, allocator);
    case e_prismaticJoint: return Make<PrismaticJoint, PrismaticJointDef>(def, allocator);
    case e_distanceJoint: return Make<DistanceJoint, DistanceJointDef>(def, allocator);
    case e_pulleyJoint: return Make<PulleyJoint, PulleyJointDef>(def, allocator);
    case e_mouseJoint: return Make<MouseJoint, MouseJointDef>(def, allocator);
    case e_gearJoint: return Make<GearJoint, GearJointDef>(def, allocator);
    default: return nullptr;
    }
}

void PhysJoint::Destroy(PhysJoint* joint, BlockAllocator* allocator)
{
    // Read before the destructor ends the object's lifetime, because the type decides how many
    // bytes go back to the allocator.
    const int32 size = JointSize(joint->type);
    joint->~PhysJoint();
    if (size > 0)
        allocator->Free(joint, size);
}
