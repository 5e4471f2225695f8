/*
 * Runs one simulation step in a fixed order: record the step times, tidy contacts and destroy
 * removed bodies, find collisions, then gather bodies into islands and solve each. An island grows
 * by a depth-first walk from an awake body over its contacts and joints, with island flags marking
 * what has been reached. The broad phase is committed last, even when scratch memory runs out and
 * nothing is solved.
 */
#include "b2Body.h"
#include "b2BroadPhase.h"
#include "b2Contact.h"
#include "b2Island.h"
#include "b2Joint.h"
#include "b2World.h"
#include "b2WorldCallbacks.h"

void PhysWorld::Advance(float dt, int32 iterations, bool)
{
    PhysTimeStep& step = CurrentTimeStep();
    const float previousInvDt = step.inv_dt;
    step.dt = dt;
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
    step.iterations = iterations;
    // Going from a step of 0.02 to one of 0.01 gives 0.01 * 50 = 0.5; the very first step gives 0,
    // as there is no earlier inverse.
    step.dtRatio = dt * previousInvDt;
    const PhysTimeStep thisStep = step;

    positionIterationCount = 0;
    contactManager.CleanContactList();
    FlushRemovedBodies();

    // A stopped simulation skips collision and leaves contacts out of the islands, while bodies
    // and joints are still solved.
    const bool stopped = contactManager.simulationStopped != 0;
    if (!stopped)
        contactManager.Collide();

    // Built after the flush and the collision pass, so that the counts it is sized by are current.
    Island island(bodyCount, contactCount, jointCount, &stackAllocator);

    for (b2Body* b = bodyList; b != nullptr; b = b->next)
        b->flags &= ~b2Body::e_islandFlag;
    for (PhysContact* c = contactList; c != nullptr; c = c->next)
        c->flags &= ~PhysContact::e_islandFlag;
    for (PhysJoint* j = jointList; j != nullptr; j = j->next)
        j->islandFlag = 0;

    for (PhysJoint* j = jointList; j != nullptr;) {
        // Fetched first, because RemoveJoint destroys the joint and its link with it.
        PhysJoint* next = j->next;
        if (j->broken)
            RemoveJoint(j);
        j = next;
    }

    // A body is flagged as it is pushed, so it enters the stack at most once per island and
    // bodyCount slots are enough.
    auto** stack = static_cast<b2Body**>(stackAllocator.Allocate(bodyCount * static_cast<int32>(sizeof(b2Body*))));
    if (island.IsValid() && stack != nullptr) {
        // Bodies with any of these flags cannot start an island. A sleeping one can still be
        // reached from an awake neighbour, and is then woken as it is added.
        const uint32 skipFlags = b2Body::e_staticFlag | b2Body::e_frozenFlag | b2Body::e_islandFlag | b2Body::e_sleepFlag;
        b2Body* seed = bodyList;
        while (seed != nullptr) {
            if (seed->flags & skipFlags) {
                seed = seed->next;
                continue;
            }

            island.Clear();
            int32 stackCount = 0;
            stack[stackCount++] = seed;
            seed->flags |= b2Body::e_islandFlag;

            while (stackCount > 0) {
                b2Body* b = stack[--stackCount];
                island.Add(b);
                b->flags &= ~b2Body::e_sleepFlag;
                // Islands do not spread through static bodies.
                if (b->flags & b2Body::e_staticFlag)
                    continue;

                for (ContactNode* cn = b->contactList; cn != nullptr; cn = cn->next) {
                    if ((cn->contact->flags & PhysContact::e_islandFlag) || stopped)
                        continue;
                    island.Add(cn->contact);
                    cn->contact->flags |= PhysContact::e_islandFlag;
                    b2Body* other = cn->other;
                    if ((other->flags & b2Body::e_islandFlag) == 0 && stackCount < bodyCount) {
                        stack[stackCount++] = other;
                        other->flags |= b2Body::e_islandFlag;
                    }
                }

                for (JointNode* jn = b->jointList; jn != nullptr; jn = jn->next) {
                    if (jn->joint->islandFlag)
                        continue;
                    island.Add(jn->joint);
                    jn->joint->islandFlag = 1;
                    b2Body* other = jn->other;
                    if ((other->flags & b2Body::e_islandFlag) == 0 && stackCount < bodyCount) {
                        stack[stackCount++] = other;
                        other->flags |= b2Body::e_islandFlag;
                    }
                }
            }

            island.Solve(thisStep, gravity);
            positionIterationCount = b2Max(positionIterationCount, island.positionIterationCount);
            if (allowSleep)
                island.UpdateSleep(dt);

            const int32 bodiesBefore = bodyCount;
            for (int32 i = 0; i < island.bodyCount; ++i) {
                b2Body* b = island.bodies[i];
                // Cleared so that the same static body can join further islands: two piles on one
                // floor are solved apart, each with the floor in its island.
                if (b->flags & b2Body::e_staticFlag)
                    b->flags &= ~b2Body::e_islandFlag;
                if (b->IsFrozen() && listener != nullptr && listener->OnBodyOutOfBounds(b) == 1) {
                    RemoveBody(b);
                    island.bodies[i] = nullptr;
                }
            }

            // A removed body now links into the removal list (the listener may remove others too);
            // walk the body list again from its head, where every body solved is skipped by its flags.
            seed = bodyCount != bodiesBefore ? bodyList : seed->next;
        }
    }

    stackAllocator.Free(stack);
    // The island's arrays go when it leaves scope, after the stack above them.
    if (broadPhase != nullptr)
        broadPhase->Commit();
}
