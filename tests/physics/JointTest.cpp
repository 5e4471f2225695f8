/*
 * Checks what adding and removing joints does to the rest of the world: contacts between the
 * joined bodies, sleep flags, joint lists, counts and listener calls. Pin makes the hinge under
 * test and stores its name in userData, from which RecordingListener builds a readable event log.
 * Joints removed directly are gone at once, while those of a removed body go during the next
 * Advance, so the tests check the log at different moments.
 */
#include "SceneHelpers.h"

#include "b2Contact.h"
#include "b2DistanceJoint.h"
#include "b2Joint.h"
#include "b2RevoluteJoint.h"
#include "b2WorldCallbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Searches only the list of the first body, so a test that wants both ends of a contact checked
// must call it again with the bodies swapped. An empty list gives false.
bool Touching(const b2Body* a, const b2Body* b)
{
    for (const ContactNode* cn = a->contactList; cn != nullptr; cn = cn->next) {
        if (cn->other == b)
            return true;
    }
    return false;
}

// Logs removals in the order they are heard. The test must set world and countBefore before a
// removal, since OnJointRemoved reads both.
class RecordingListener : public b2WorldListener
{
public:
    void OnBodyJointRemoved(PhysJoint* j) override { events.push_back("body-joint " + Name(j)); }
    // The result is combined with the earlier ones, so one bad call keeps stillLinked false until
    // a test resets it.
    void OnJointRemoved(PhysJoint* j) override
    {
        // Heard before anything is unlinked.
        stillLinked = stillLinked && j->body1->jointList != nullptr && j->body2->jointList != nullptr
            && world->jointCount == countBefore;
        events.push_back("joint " + Name(j));
    }
    // Needs userData to hold a C string, because a std::string cannot be built from null. Pin
    // always supplies one.
    static std::string Name(PhysJoint* j) { return static_cast<const char*>(j->userData); }

    PhysWorld* world = nullptr;
    int32 countBefore = 0;
    bool stillLinked = true;
    std::vector<std::string> events;
};

// Hinges the two bodies at the midpoint between their centres. The name is stored as a bare
// pointer in the definition and read back at removal, so it must outlive the joint; string
// literals do.
RevoluteJoint* Pin(PhysWorld& world, b2Body* a, b2Body* b, uint8 collideConnected, const char* name = "pin")
{
    RevoluteJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.anchorPoint = 0.5f * (a->position + b->position);
    def.collideConnected = collideConnected;
    def.userData = const_cast<char*>(name);
    return static_cast<RevoluteJoint*>(world.AddJoint(&def));
}

TEST(JointTest, NoCollideJointDropsTheContactAndRemovingItRestoresIt)
{
    // The second value is the control: a joint that allows collision must leave the contact in
    // place.
    for (uint8 collideConnected : {uint8{0}, uint8{1}}) {
        auto world = scene::MakeWorld();
        scene::AddGround(*world);
        b2Body* lower = scene::AddBox(*world, b2Vec2(0.0f, 50.0f), b2Vec2(50.0f, 50.0f), 1.0f);
        // The half-height is 50, so this box reaches down to y = 99 while the lower one reaches up
        // to 100. The overlap of one unit gives a contact in the first step.
        b2Body* upper = scene::AddBox(*world, b2Vec2(0.0f, 149.0f), b2Vec2(50.0f, 50.0f), 1.0f);
        world->Advance(scene::kStep, scene::kIterations);
        ASSERT_TRUE(Touching(lower, upper));

        PhysJoint* joint = Pin(*world, lower, upper, collideConnected);
        world->Advance(scene::kStep, scene::kIterations);
        // Looked up from both bodies, since the contact has a node in each list and both must go
        // together.
        EXPECT_EQ(Touching(lower, upper), collideConnected == 1);
        EXPECT_EQ(Touching(upper, lower), collideConnected == 1);

        world->RemoveJoint(joint);
        world->Advance(scene::kStep, scene::kIterations);
        EXPECT_TRUE(Touching(lower, upper));
    }
}

TEST(JointTest, RemovingAJointWakesBothBodiesAndTellsTheListenerFirst)
{
    auto world = scene::MakeWorld();
    RecordingListener listener;
    listener.world = world.get();
    world->SetEventListener(&listener);
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* b = scene::AddMass(*world, b2Vec2(100.0f, 1000.0f), 1.0f);
    PhysJoint* joint = Pin(*world, a, b, 0);
    // Sets the flags by hand instead of waiting for the bodies to come to rest, so the removal has
    // something to clear.
    a->flags |= b2Body::e_sleepFlag;
    b->flags |= b2Body::e_sleepFlag;
    listener.countBefore = world->jointCount;
    world->RemoveJoint(joint);
    EXPECT_TRUE(listener.stillLinked);
    // A joint removed directly gives no body-joint event; that one is heard when a body takes its
    // joints with it.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"joint pin"}));
    EXPECT_FALSE(a->IsSleeping());
    EXPECT_FALSE(b->IsSleeping());
    EXPECT_EQ(a->jointList, nullptr);
    EXPECT_EQ(world->jointCount, 0);
}

TEST(JointTest, RemovedBodyTakesItsJointsAtTheNextStep)
{
    auto world = scene::MakeWorld();
    RecordingListener listener;
    listener.world = world.get();
    world->SetEventListener(&listener);
    b2Body* hub = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* left = scene::AddMass(*world, b2Vec2(-100.0f, 1000.0f), 1.0f);
    b2Body* right = scene::AddMass(*world, b2Vec2(100.0f, 1000.0f), 1.0f);
    Pin(*world, hub, left, 0, "left");
    // The hub is the second body here and the first in the other joint, so removal is tried from
    // both ends.
    Pin(*world, right, hub, 0, "right");
    // Only schedules the removal: the listener hears nothing and the joints stay until the next
    // Advance.
    world->RemoveBody(hub);
    EXPECT_TRUE(listener.events.empty());
    listener.countBefore = world->jointCount;
    listener.stillLinked = true;
    world->Advance(scene::kStep, scene::kIterations);
    // The newest joint heads the body's list.
    EXPECT_EQ(listener.events,
        (std::vector<std::string>{"body-joint right", "joint right", "body-joint left", "joint left"}));
    EXPECT_EQ(world->jointCount, 0);
    EXPECT_EQ(left->jointList, nullptr);
    EXPECT_EQ(right->jointList, nullptr);
    // The ground body counts too, so left, right and ground remain.
    EXPECT_EQ(world->bodyCount, 3);
}

TEST(JointTest, DefinitionsWithoutTwoDistinctBodiesAreRefused)
{
    auto world = scene::MakeWorld();
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    RevoluteJointDef def;
    def.body1 = a;
    EXPECT_EQ(world->AddJoint(&def), nullptr);
    def.body2 = a;
    EXPECT_EQ(world->AddJoint(&def), nullptr);
    // A plain JointDef has two valid bodies but names no concrete kind of joint, so there is
    // nothing to create.
    JointDef unknown;
    unknown.body1 = a;
    unknown.body2 = world->GetGroundBody();
    EXPECT_EQ(world->AddJoint(&unknown), nullptr);
    EXPECT_EQ(world->AddJoint(nullptr), nullptr);
    EXPECT_EQ(world->jointCount, 0);
}

TEST(JointTest, JointsBetweenStaticBodiesNeverMoveThem)
{
    auto world = scene::MakeWorld();
    // Zero density makes both boxes static. With no inverse mass on either side the joint has
    // nothing to divide by, and a NaN from that would show up in the positions.
    b2Body* a = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    b2Body* b = scene::AddBox(*world, b2Vec2(300.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    ASSERT_NE(Pin(*world, a, b, 0), nullptr);
    for (int i = 0; i < 5; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    EXPECT_TRUE(scene::IsFinite(a));
    EXPECT_TRUE(scene::IsFinite(b));
    EXPECT_EQ(a->position.x, 0.0f);
    EXPECT_EQ(b->position.x, 300.0f);
}

}  // namespace
