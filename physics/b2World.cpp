/*
 * Manages the lifetime of a simulation's bodies and joints and the lists that hold them. Bodies
 * leave in two stages: RemoveBody moves one to the removal list, and FlushRemovedBodies later
 * destroys it together with its joints. A joint is linked into the world's list and into one list
 * on each of its two bodies, and RemoveJoint undoes all three at once. Adding or removing a joint
 * that keeps its bodies from colliding rebuilds proxies, so that their pairs are looked for
 * afresh.
 */
#include "b2World.h"

#include "b2Body.h"
#include "b2BroadPhase.h"
#include "b2GearJoint.h"
#include "b2Joint.h"
#include "b2PhysAlloc.h"
#include "b2Shape.h"
#include "b2WorldCallbacks.h"

#include <new>

PhysWorld::PhysWorld(const b2AABB& worldBox, const b2Vec2& g, bool sleep)
    : gravity(g), allowSleep(sleep ? 1 : 0), filter(DefaultCollisionFilter())
{
    // Set first, because the broad phase is handed a pointer to this contact manager.
    contactManager.world = this;
    void* mem = PhysAlloc(sizeof(BroadPhase));
    if (mem != nullptr)
        broadPhase = new (mem) BroadPhase(worldBox, &contactManager);
    BodyDef groundDef;
    // The ground body is an ordinary member of the body list: it counts in bodyCount and is freed
    // with the others.
    groundBody = AddBody(&groundDef);
}

PhysWorld::~PhysWorld()
{
    // Everything the world still owns is released, program members of the bodies included. The
    // broad phase goes before the bodies, so that their shapes need not leave it one by one.
    while (contactList != nullptr) {
        PhysContact* c = contactList;
        contactList = c->next;
        PhysContact::Destroy(c, &blockAllocator);
    }
    contactCount = 0;
    while (jointList != nullptr) {
        PhysJoint* j = jointList;
        jointList = j->next;
        PhysJoint::Destroy(j, &blockAllocator);
    }
    jointCount = 0;
    if (broadPhase != nullptr) {
        broadPhase->~BroadPhase();
        PhysFree(broadPhase);
        broadPhase = nullptr;
    }
    // Bodies waiting for removal are no longer on the body list, so both lists are walked.
    for (b2Body* list : {bodyList, removalList}) {
        while (list != nullptr) {
            b2Body* b = list;
            list = b->next;
            // The nodes behind these two pointers went with the joints and contacts above, so the
            // body's destructor must not find them.
            b->jointList = nullptr;
            b->contactList = nullptr;
            DestroyBody(b);
        }
    }
    bodyList = nullptr;
    removalList = nullptr;
    groundBody = nullptr;
}

// The listener is borrowed, as is the filter: the world deletes neither, so the caller must keep
// them alive while they are set.
void PhysWorld::SetEventListener(b2WorldListener* l)
{
    listener = l;
}

void PhysWorld::SetFilter(CollisionFilter* f)
{
    filter = f;
}

namespace {
// Shared by every world, so that a body of a new world never repeats the serial of one of the old.
uint32 g_nextBodySerial = 1;
}  // namespace

b2Body* PhysWorld::AddBody(const BodyDef* def)
{
    if (def == nullptr)
        return nullptr;
    void* mem = blockAllocator.Allocate(sizeof(b2Body));
    if (mem == nullptr)
        return nullptr;
    b2Body* b = new (mem) b2Body(def, this);
    b->serial = g_nextBodySerial++;
    // After 4294967295 the counter wraps to 0; skipping that value means no body ever gets serial
    // 0.
    if (g_nextBodySerial == 0)
        g_nextBodySerial = 1;
    b->prev = nullptr;
    b->next = bodyList;
    if (bodyList != nullptr)
        bodyList->prev = b;
    bodyList = b;
    ++bodyCount;
    return b;
}

void PhysWorld::RemoveBody(b2Body* b)
{
    // The flag makes a second removal of a waiting body do nothing, which keeps the lists and the
    // count right.
    if (b == nullptr || (b->flags & b2Body::e_destroyFlag))
        return;
    if (b->prev != nullptr)
        b->prev->next = b->next;
    if (b->next != nullptr)
        b->next->prev = b->prev;
    if (b == bodyList)
        bodyList = b->next;
    b->flags |= b2Body::e_destroyFlag;
    // The count drops now although the body's memory stays until the flush, so pointers to it
    // remain readable until then.
    --bodyCount;

    b->prev = nullptr;
    // From here the body's next pointer leads into the removal list, so a loop over the body list
    // must fetch the successor before it calls this.
    b->next = removalList;
    if (removalList != nullptr)
        removalList->prev = b;
    removalList = b;
}

void PhysWorld::DestroyBody(b2Body* b)
{
    b->~b2Body();
    blockAllocator.Free(b, sizeof(b2Body));
}

void PhysWorld::FlushRemovedBodies()
{
    contactManager.destroyImmediate = 1;
    while (removalList != nullptr) {
        b2Body* b = removalList;
        removalList = b->next;
        if (removalList != nullptr)
            removalList->prev = nullptr;

        // RemoveJoint takes the head node off this list each time, so the loop ends when it is
        // empty. The listener hears of each joint twice, first here and then from RemoveJoint.
        while (b->jointList != nullptr) {
            PhysJoint* j = b->jointList->joint;
            if (listener != nullptr)
                listener->OnBodyJointRemoved(j);
            RemoveJoint(j);
        }
        if (b == groundBody)
            groundBody = nullptr;
        // Leaving the broad phase destroys the body's contacts at once.
        DestroyBody(b);
    }
    contactManager.destroyImmediate = 0;
}

void PhysWorld::RebuildProxies(b2Body* body1, b2Body* body2)
{
    // One body is enough, since every pair between the two involves both; the smaller shape count
    // means less work, and a tie picks body2.
    b2Body* b = body1->shapeCount < body2->shapeCount ? body1 : body2;
    for (PhysShape* s = b->shapeList; s != nullptr; s = s->next)
        s->RebuildProxy(broadPhase);
}

PhysJoint* PhysWorld::AddJoint(const JointDef* def)
{
    PhysJoint* j = PhysJoint::Create(def, &blockAllocator);
    if (j == nullptr)
        return nullptr;

    j->prev = nullptr;
    j->next = jointList;
    if (jointList != nullptr)
        jointList->prev = j;
    jointList = j;
    ++jointCount;

    // A joint carries two nodes: node1 sits in the list of body1 and names body2, node2 the
    // reverse, so a walk from either body finds the other.
    j->node1.joint = j;
    j->node1.other = j->body2;
    j->node1.prev = nullptr;
    j->node1.next = j->body1->jointList;
    if (j->body1->jointList != nullptr)
        j->body1->jointList->prev = &j->node1;
    j->body1->jointList = &j->node1;

    j->node2.joint = j;
    j->node2.other = j->body1;
    j->node2.prev = nullptr;
    j->node2.next = j->body2->jointList;
    if (j->body2->jointList != nullptr)
        j->body2->jointList->prev = &j->node2;
    j->body2->jointList = &j->node2;

    // Forget and no longer find the pairs between the joined bodies.
    if (def->collideConnected == 0)
        RebuildProxies(j->body1, j->body2);
    return j;
}

void PhysWorld::RemoveJoint(PhysJoint* j)
{
    if (j == nullptr)
        return;
    // Called while the joint is still linked and intact, so the listener can read it and its
    // bodies.
    if (listener != nullptr)
        listener->OnJointRemoved(j);

    if (j->prev != nullptr)
        j->prev->next = j->next;
    if (j->next != nullptr)
        j->next->prev = j->prev;
    if (j == jointList)
        jointList = j->next;

    // Kept in locals, like collideConnected below, because the proxies are rebuilt after the joint
    // has been destroyed.
    b2Body* b1 = j->body1;
    b2Body* b2 = j->body2;
    b1->WakeUp();
    b2->WakeUp();

    for (JointNode* node : {&j->node1, &j->node2}) {
        b2Body* owner = node == &j->node1 ? b1 : b2;
        if (node->prev != nullptr)
            node->prev->next = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        if (node == owner->jointList)
            owner->jointList = node->next;
        node->prev = nullptr;
        node->next = nullptr;
    }

    // A gear that couples this joint cannot act without it.
    if (j->type == e_revoluteJoint || j->type == e_prismaticJoint) {
        // Runs before the joint is destroyed, because the gears are asked about it by pointer.
        for (PhysJoint* other = jointList; other != nullptr; other = other->next) {
            if (other->type == e_gearJoint && static_cast<GearJoint*>(other)->Couples(j))
                static_cast<GearJoint*>(other)->Release();
        }
    }

    const uint8 collideConnected = j->collideConnected;
    PhysJoint::Destroy(j, &blockAllocator);
    --jointCount;

    // Let the bodies find each other again.
    if (collideConnected == 0)
        RebuildProxies(b1, b2);
}

int32 PhysWorld::FindShapesInBox(const b2AABB& box, PhysShape** shapes, int32 maxCount)
{
    if (broadPhase == nullptr || shapes == nullptr || maxCount <= 0)
        return 0;
    void** results = static_cast<void**>(stackAllocator.Allocate(maxCount * static_cast<int32>(sizeof(void*))));
    if (results == nullptr)
        return 0;
    const int32 count = broadPhase->Query(box, results, maxCount);
    // Each untyped result is the shape pointer that CreateProxyFor registered, so the cast back is
    // exact. Shapes without a proxy cannot turn up here.
    for (int32 i = 0; i < count; ++i)
        shapes[i] = static_cast<PhysShape*>(results[i]);
    stackAllocator.Free(results);
    return count;
}
