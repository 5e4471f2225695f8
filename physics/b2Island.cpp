/*
 * Advances one group of connected bodies by a step. The caller fills the arrays through Add; Solve
 * then turns forces into velocities, lets contacts and joints correct those velocities, moves the
 * bodies with the result, and finally corrects positions that still violate a constraint. Bodies
 * with zero inverse mass are passed over wherever Solve integrates or finishes bodies. UpdateSleep
 * judges the velocities the bodies hold when it is called and puts the group to sleep as a whole
 * or not at all.
 */
#include "b2Island.h"

#include "b2Body.h"
#include "b2ContactSolver.h"
#include "b2DistanceJoint.h"
#include "b2GearJoint.h"
#include "b2Joint.h"
#include "b2MouseJoint.h"
#include "b2PrismaticJoint.h"
#include "b2PulleyJoint.h"
#include "b2RevoluteJoint.h"
#include "b2StackAllocator.h"

namespace {

// The joint kinds are final classes: a switch on the kind calls each one directly in the solver's loops.
template <typename Call>
void WithJointKind(PhysJoint* j, Call call)
{
    // The casts are unchecked and rely on the type field naming the object's real class, as
    // PhysJoint::Create arranges. The callback has to be generic, because each case passes a
    // different pointer type.
    switch (j->type) {
    case e_revoluteJoint: call(static_cast<RevoluteJoint*>(j)); return;
    case e_prismaticJoint: call(static_cast<PrismaticJoint*>(j)); return;
    case e_distanceJoint: call(static_cast<DistanceJoint*>(j)); return;
    case e_pulleyJoint: call(static_cast<PulleyJoint*>(j)); return;
    case e_mouseJoint: call(static_cast<MouseJoint*>(j)); return;
    case e_gearJoint: call(static_cast<GearJoint*>(j)); return;
    default: call(j); return;
    }
}

}  // namespace

Island::Island(int32 bodyCap, int32 contactCap, int32 jointCap, StackAllocator* a)
    : bodyCapacity(bodyCap), contactCapacity(contactCap), jointCapacity(jointCap), allocator(a)
{
    // Add does not test these pointers, so IsValid has to be asked before the island is filled.
    bodies = static_cast<b2Body**>(allocator->Allocate(bodyCap * static_cast<int32>(sizeof(b2Body*))));
    contacts = static_cast<PhysContact**>(allocator->Allocate(contactCap * static_cast<int32>(sizeof(PhysContact*))));
    joints = static_cast<PhysJoint**>(allocator->Allocate(jointCap * static_cast<int32>(sizeof(PhysJoint*))));
}

Island::~Island()
{
    // Given back in the reverse order of allocation, as a stack allocator requires.
    allocator->Free(joints);
    allocator->Free(contacts);
    allocator->Free(bodies);
}

void Island::Clear()
{
    // Only the counts go back to zero; the arrays stay allocated so the island can be filled
    // again.
    bodyCount = 0;
    contactCount = 0;
    jointCount = 0;
}

void Island::Add(b2Body* body)
{
    if (bodyCount < bodyCapacity)
        bodies[bodyCount++] = body;
}

void Island::Add(PhysContact* contact)
{
    if (contactCount < contactCapacity)
        contacts[contactCount++] = contact;
}

void Island::Add(PhysJoint* joint)
{
    if (jointCount < jointCapacity)
        joints[jointCount++] = joint;
}

void Island::Solve(const PhysTimeStep& step, const b2Vec2& gravity)
{
    for (int32 i = 0; i < bodyCount; ++i) {
        b2Body* b = bodies[i];
        if (b->invMass == 0.0f)
            continue;
        // A suspension lasts for one solve: the flag is read here and cleared below, while applied
        // forces act regardless of it.
        const b2Vec2 g = b->gravitySuspended ? b2Vec2() : gravity;
        b->linearVelocity += step.dt * (g + b->invMass * b->force);
        b->angularVelocity += step.dt * b->invI * b->torque;
        // Damping is a plain factor per step, not scaled by dt: 0.99 keeps 99% of the velocity
        // whatever the step length.
        b->linearVelocity *= b->linearDamping;
        b->angularVelocity *= b->angularDamping;
        b->position0 = b->position;
        b->rotation0 = b->rotation;
        b->gravitySuspended = 0;
    }

    ContactSolver contactSolver(step, contacts, contactCount, allocator);
    contactSolver.PreSolve();

    for (int32 i = 0; i < jointCount; ++i)
        WithJointKind(joints[i], [](auto* joint) { joint->PrepareVelocities(); });

    for (int32 i = 0; i < step.iterations; ++i) {
        // Correcting one constraint can disturb its neighbours, so contacts and joints take turns
        // and repeated passes bring them closer to agreement.
        contactSolver.SolveVelocityConstraints();
        for (int32 j = 0; j < jointCount; ++j)
            WithJointKind(joints[j], [&step](auto* joint) { joint->SolveVelocities(&step); });
    }

    for (int32 i = 0; i < bodyCount; ++i) {
        b2Body* b = bodies[i];
        if (b->invMass == 0.0f)
            continue;
        // Uses the velocity just updated and constrained: an undamped free body starting at rest
        // with dt 0.1 and gravity -10 reaches -1 and moves -0.1 within the same step.
        b->position += step.dt * b->linearVelocity;
        if (!b->fixedAngle) {
            b->rotation += step.dt * b->angularVelocity;
            b->R.SetAngle(b->rotation);
        }
    }

    for (int32 i = 0; i < jointCount; ++i)
        WithJointKind(joints[i], [](auto* joint) { joint->PreparePositions(); });

    if (b2_enablePositionCorrection) {
        // A pass that finds everything within tolerance leaves before the increment, so the count
        // stays 0 when the first pass succeeds and equals step.iterations when none does.
        for (positionIterationCount = 0; positionIterationCount < step.iterations; ++positionIterationCount) {
            const bool contactsOkay = contactSolver.SolvePositionConstraints(b2_contactBaumgarte);
            bool jointsOkay = true;
            for (int32 i = 0; i < jointCount; ++i) {
                bool jointOkay = true;
                // The call both corrects and reports, so it must run for each joint even after an
                // earlier one has failed.
                WithJointKind(joints[i], [&jointOkay](auto* joint) { jointOkay = joint->SolvePositions(); });
                jointsOkay = jointsOkay && jointOkay;
            }
            if (contactsOkay && jointsOkay)
                break;
        }
    }

    contactSolver.PostSolve();

    for (int32 i = 0; i < bodyCount; ++i) {
        b2Body* b = bodies[i];
        if (b->invMass == 0.0f)
            continue;
        // Every turn in this solve rebuilt the matrix with the angle, so only a body whose angle the step did
        // not integrate may hold a matrix that does not match it.
        if (b->fixedAngle)
            b->R.SetAngle(b->rotation);
        b->SynchronizeShapes();
        b->builtR = b->R;
        b->builtAngle = b->rotation;
        // Force and torque are used up by the step; a lasting push has to be applied again before
        // the next one.
        b->force.SetZero();
        b->torque = 0.0f;
    }
}

void Island::UpdateSleep(float dt)
{
    // One restless body pins this at 0 and keeps the whole island awake. With rest times of 0.7
    // and 0.2 it is 0.2 that meets the threshold.
    float minSleepTime = b2_maxFloat;
    const float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;

    for (int32 i = 0; i < bodyCount; ++i) {
        b2Body* b = bodies[i];
        if (b->invMass == 0.0f)
            continue;
        if ((b->flags & b2Body::e_allowSleepFlag) == 0 || b->angularVelocity * b->angularVelocity > angTolSqr
            || b2Dot(b->linearVelocity, b->linearVelocity) > linTolSqr) {
            b->sleepTime = 0.0f;
            minSleepTime = 0.0f;
        } else {
            b->sleepTime += dt;
            minSleepTime = b2Min(minSleepTime, b->sleepTime);
        }
    }

    if (minSleepTime >= b2_timeToSleep) {
        // Bodies of zero inverse mass had no say in the minimum but receive the flag too.
        for (int32 i = 0; i < bodyCount; ++i)
            bodies[i]->flags |= b2Body::e_sleepFlag;
    }
}
