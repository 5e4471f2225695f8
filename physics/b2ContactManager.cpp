/*
 * Turns the broad phase's pair reports into contacts on the world's list, refreshes their
 * manifolds and destroys them when the pair ends. A refused pair gets the address of nullContact,
 * which PairRemoved recognises and ignores. The world's list holds a contact from its creation on,
 * while the two bodies' own lists hold it just while it has manifolds: Collide links and unlinks
 * the nodes as the count leaves or returns to zero. DestroyContact relies on that same count to
 * know whether there are nodes to unlink.
 */
#include "b2ContactManager.h"

#include "b2Body.h"
#include "b2Joint.h"
#include "b2World.h"
#include "b2WorldCallbacks.h"

#include <utility>

namespace {

// Only the first joint between the two bodies decides.
bool JoinedWithoutCollision(const b2Body* body1, const b2Body* body2)
{
    for (const JointNode* jn = body2->jointList; jn != nullptr; jn = jn->next) {
        if (jn->other == body1)
            return jn->joint->collideConnected == 0;
    }
    return false;
}

// Pushes each node at the head of its body's list. The nodes must not be linked already: pushing
// one that is the head again would make it its own successor.
void LinkNodes(PhysContact* c)
{
    b2Body* body1 = c->shape1->body;
    b2Body* body2 = c->shape2->body;

    c->node1.contact = c;
    c->node1.other = body2;
    c->node1.prev = nullptr;
    c->node1.next = body1->contactList;
    if (body1->contactList != nullptr)
        body1->contactList->prev = &c->node1;
    body1->contactList = &c->node1;

    c->node2.contact = c;
    c->node2.other = body1;
    c->node2.prev = nullptr;
    c->node2.next = body2->contactList;
    if (body2->contactList != nullptr)
        body2->contactList->prev = &c->node2;
    body2->contactList = &c->node2;
}

void UnlinkNode(ContactNode& node, b2Body* body)
{
    if (node.prev != nullptr)
        node.prev->next = node.next;
    if (node.next != nullptr)
        node.next->prev = node.prev;
    // A node at the head has no predecessor to redirect, so the body's head pointer has to move on
    // instead, while node.next is still set.
    if (&node == body->contactList)
        body->contactList = node.next;
    node.prev = nullptr;
    node.next = nullptr;
}

void UnlinkNodes(PhysContact* c)
{
    UnlinkNode(c->node1, c->shape1->body);
    UnlinkNode(c->node2, c->shape2->body);
}

}  // namespace

void* ContactManager::PairAdded(void* proxyUserData1, void* proxyUserData2)
{
    auto* shape1 = static_cast<PhysShape*>(proxyUserData1);
    auto* shape2 = static_cast<PhysShape*>(proxyUserData2);
    if (shape1 == nullptr || shape2 == nullptr)
        return &nullContact;
    b2Body* body1 = shape1->body;
    b2Body* body2 = shape2->body;

    if (body1->IsStatic() && body2->IsStatic())
        return &nullContact;
    if (body1 == body2)
        return &nullContact;
    if (JoinedWithoutCollision(body1, body2))
        return &nullContact;
    if (world->filter != nullptr && !world->filter->ShouldCollide(shape1, shape2))
        return &nullContact;

    // Keep the dynamic body second whenever there is one.
    if (body2->invMass == 0.0f)
        std::swap(shape1, shape2);

    // The swap exchanged the shapes alone; body1 and body2 still name the old order, so from here
    // on reach the bodies through the shapes.
    PhysContact* c = PhysContact::Create(shape1, shape2, &world->blockAllocator);
    if (c == nullptr)
        return &nullContact;

    c->prev = nullptr;
    c->next = world->contactList;
    if (world->contactList != nullptr)
        world->contactList->prev = c;
    world->contactList = c;
    ++world->contactCount;
    return c;
}

void ContactManager::PairRemoved(void*, void*, void* pairUserData)
{
    if (pairUserData == nullptr || pairUserData == &nullContact)
        return;
    auto* c = static_cast<PhysContact*>(pairUserData);
    if (destroyImmediate) {
        DestroyContact(c);
    } else {
        // A flagged contact stays on the world's list, and Collide still evaluates it, until
        // CleanContactList frees it.
        c->flags |= PhysContact::e_destroyFlag;
        ++flaggedCount;
    }
}

void ContactManager::DestroyContact(PhysContact* c)
{
    if (c->prev != nullptr)
        c->prev->next = c->next;
    if (c->next != nullptr)
        c->next->prev = c->prev;
    if (c == world->contactList)
        world->contactList = c->next;

    // Manifolds mean that the bodies were touching: both wake, since a support may be going, and
    // the nodes leave their lists before the contact that contains them is freed.
    if (c->GetManifoldCount() > 0) {
        c->shape1->body->WakeUp();
        c->shape2->body->WakeUp();
        UnlinkNodes(c);
    }

    PhysContact::Destroy(c, &world->blockAllocator);
    --world->contactCount;
}

void ContactManager::CleanContactList()
{
    // Most steps end no pair: the walk over every contact is for the steps that do.
    if (flaggedCount == 0)
        return;
    flaggedCount = 0;
    PhysContact* c = world->contactList;
    while (c != nullptr) {
        // Read before the contact can be destroyed, as its memory is gone afterwards.
        PhysContact* next = c->next;
        if (c->flags & PhysContact::e_destroyFlag)
            DestroyContact(c);
        c = next;
    }
}

void ContactManager::Collide()
{
    for (PhysContact* c = world->contactList; c != nullptr; c = c->next) {
        if (c->shape1->body->IsSleeping() && c->shape2->body->IsSleeping())
            continue;
        // Taken before Evaluate replaces the manifolds. A change from 0 to 2 links the nodes, 2 to
        // 1 leaves them alone, 1 to 0 unlinks them.
        const int32 oldCount = c->GetManifoldCount();
        c->Evaluate();
        const int32 newCount = c->GetManifoldCount();
        if (oldCount == 0 && newCount > 0)
            LinkNodes(c);
        else if (oldCount > 0 && newCount == 0)
            UnlinkNodes(c);
    }
}
