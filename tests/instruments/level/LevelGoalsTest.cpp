// The level goals over a live world: what a level start collects from the bodies' events and the world's goal
// circle, and how each frame's test decides a level and its success, group by group.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntityFormat.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"

namespace {

// Each test puts bodies with chosen events into the live world, lets goals_ collect them, and
// compares what TestGoal answers with where and how the bodies stand. Collecting and testing are
// separate calls because the goals are fixed at the start while bodies move, switch or vanish
// later, so a test that destroys something does it between the two. The body helpers are static so
// that the captureless lambdas of the case table can call them; those lambdas leave bodies to
// destroy in the shared doomed_ list.
class LevelGoalsTest : public HolderTest {
protected:
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }

    // A static 20 x 20 body at the point, carrying the events.
    static b2Body* EventBody(b2Vec2 at, std::vector<TBodyEvent> events, const char* name = "")
    {
        b2Body* body = Box(at, {10, 10}, 0.0f, name);
        GetBodyEntity(body)->bodyEvents = std::move(events);
        return body;
    }
    // An empty initiator name makes a receiver wait for every initiator body, a given one only for
    // the body of that name. The offset dx, dy is in the receiver's own axes and turns with it.
    static TBodyEvent Event(int type, float radius = 0.0f, std::string initiator = "", float dx = 0.0f,
                            float dy = 0.0f)
    {
        TBodyEvent event;
        event.type = type;
        event.dx = dx;
        event.dy = dy;
        event.radius = radius;
        event.iniciator_name = std::move(initiator);
        return event;
    }
    static b2Body* Initiator(b2Vec2 at, const char* name = "")
    {
        return EventBody(at, {Event(BodyEventType::Initiator)}, name);
    }

    // Destroyed once the goals are collected, as during play.
    static void Doomed(b2Body* body) { doomed_.push_back(body); }

    // The two answers are independent: a live saveguard gives undecided with success true, and a
    // missing named initiator gives decided with success false.
    struct Outcome {
        bool decided;
        bool success;
    };
    // For worlds that do not change between the start and the test. Collecting again after a body
    // is destroyed would drop its goal, so such tests collect once and then call Retest.
    Outcome Test()
    {
        goals_.CollectGoals();
        return Retest();
    }
    Outcome Retest()
    {
        bool success = false;  // as the session does before each test
        const bool decided = goals_.TestGoal(&success);
        return {decided, success};
    }

    LevelGoals goals_;
    static std::vector<b2Body*> doomed_;
};

std::vector<b2Body*> LevelGoalsTest::doomed_;

TEST_F(LevelGoalsTest, CollectsWorldGoalFirstThenBodyEventsByTypeWithMarkers)
{
    g_InstrumentLibrary = new InstrumentLibrary;
    auto rock = std::make_unique<InstrumentTemplate>();
    // Comes back below as the dy of hero's marker, since hero's typeName names this template.
    rock->description.entity.setting_radius = 35.0f;
    g_InstrumentLibrary->templates["rock"] = std::move(rock);

    World()->goalPoint.Set(500, 600);
    World()->goalRadius = 80;
    World()->initiatorName = "hero";
    b2Body* hero = Initiator({0, 0}, "hero");
    hero->typeName = "rock";
    b2Body* plain = Box({300, 0}, {10, 10}, 0.0f);
    // One body with three events of two types: the receivers become two records of one group, the
    // saveguard a group of its own, but the body still gets a single marker.
    b2Body* cup = EventBody({100, 0}, {Event(BodyEventType::Receiver, 40, "hero", 5, 6),
                                       Event(BodyEventType::Saveguard), Event(BodyEventType::Receiver, 20)});
    goals_.CollectGoals();

    // The bodies are visited newest first, so cup's receiver is met before hero's initiator.
    // Initiator still comes ahead of Receiver here, so the order is that of the keys. It matters
    // to TestGoal, where a later group can overwrite success.
    std::vector<int> keys;
    for (const auto& [key, entry] : goals_.goals) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int>{kWorldGoalKey, BodyEventType::Initiator, BodyEventType::Receiver,
                                      BodyEventType::Saveguard}));
    const GoalEntry* world = goals_.GoalOfKind(kWorldGoalKey);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->initiatorBody, hero);
    EXPECT_FLOAT_EQ(world->x, 500);
    EXPECT_FLOAT_EQ(world->radius, 80);
    EXPECT_TRUE(world->records.empty());

    const GoalEntry* receivers = goals_.GoalOfKind(BodyEventType::Receiver);
    ASSERT_NE(receivers, nullptr);
    ASSERT_EQ(receivers->records.size(), 2u);
    EXPECT_EQ(receivers->records[0].initiatorName, "hero");
    EXPECT_FLOAT_EQ(receivers->records[0].dy, 6);
    EXPECT_FLOAT_EQ(receivers->records[1].radius, 20);
    EXPECT_EQ(receivers->records[1].body, cup);
    EXPECT_EQ(goals_.GoalOfKind(BodyEventType::Death), nullptr);

    // The world goal's marker, then one per body with events, in body-list order (newest first).
    ASSERT_EQ(goals_.markers.size(), 3u);
    EXPECT_EQ(goals_.markers[0].body, nullptr);
    EXPECT_FLOAT_EQ(goals_.markers[0].dy, 600);
    EXPECT_EQ(goals_.markers[1].body, cup);
    EXPECT_FLOAT_EQ(goals_.markers[1].dy, 0);
    EXPECT_EQ(goals_.markers[2].body, hero);
    EXPECT_FLOAT_EQ(goals_.markers[2].dy, 35);
    for (const GoalMarker& marker : goals_.markers) EXPECT_NE(marker.body, plain);

    // A new start forgets the old goals.
    World()->goalRadius = 0;
    DestroyBodyNow(cup);
    goals_.CollectGoals();
    EXPECT_EQ(goals_.GoalOfKind(kWorldGoalKey), nullptr);
    EXPECT_EQ(goals_.GoalOfKind(BodyEventType::Receiver), nullptr);
    EXPECT_EQ(goals_.markers.size(), 1u);
}

// With no group to wait for, the test answers decided at once and leaves success false, so an
// empty level counts as a failure and not as a win.
TEST_F(LevelGoalsTest, LevelWithoutGoalsIsDecidedAsFailureAtOnce)
{
    Box({0, 0}, {10, 10});
    const Outcome outcome = Test();
    EXPECT_TRUE(outcome.decided);
    EXPECT_FALSE(outcome.success);
}

TEST_F(LevelGoalsTest, NothingIsDecidedWhileStoppedAndSuccessIsLeft)
{
    Initiator({0, 0});
    EventBody({0, 0}, {Event(BodyEventType::Receiver, 50)});
    goals_.CollectGoals();
    PhysicsWorldHolder::stopped = true;
    // Starts as true to show that the stopped test does not reset it; from false, such a reset
    // would go unnoticed.
    bool success = true;
    EXPECT_FALSE(goals_.TestGoal(&success));
    EXPECT_TRUE(success);
}

struct GoalCase {
    const char* name;
    std::function<void()> build;
    bool decided;
    bool success;
};

TEST_F(LevelGoalsTest, GroupsDecideAsTheirBodiesStand)
{
    using T = LevelGoalsTest;
    const GoalCase cases[] = {
        {"receiver without name, its one initiator inside",
         [] { T::Initiator({30, 0}); T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50)}); }, true, true},
        {"receiver without name, one of two initiators outside",
         [] {
             T::Initiator({30, 0});
             T::Initiator({300, 0});
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50)});
         },
         false, false},
        {"receiver circle edge counts as inside",
         [] { T::Initiator({50, 0}); T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50)}); }, true, true},
        {"receiver without any initiator body",
         [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50)}); }, true, true},
        {"receiver that is an initiator itself waits only for the others",
         [] {
             T::EventBody({0, 0}, {T::Event(BodyEventType::Initiator), T::Event(BodyEventType::Receiver, 50)});
             T::Initiator({20, 0});
         },
         true, true},
        {"named initiator inside while another initiator is far",
         [] {
             T::Initiator({10, 10}, "hero");
             T::Initiator({900, 0});
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50, "hero")});
         },
         true, true},
        {"named initiator outside",
         [] {
             T::Initiator({200, 0}, "hero");
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50, "hero")});
         },
         false, false},
        {"named initiator missing reports failure without blocking",
         [] {
             // An initiator in the very centre does not stand in for the missing name. The group
             // lets the level be decided but writes success false.
             T::Initiator({0, 0});
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50, "hero")});
         },
         true, false},
        {"receiver offset turns with the receiver",
         [] {
             T::Initiator({0, 100}, "hero");
             // The offset (100, 0) after a quarter turn becomes (0, 100), right on the hero, so
             // even a radius of 10 is enough.
             b2Body* cup = T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 10, "hero", 100, 0)});
             cup->SetCenterPose(cup->position, b2_pi / 2);
         },
         true, true},
        {"receiver offset of an unturned receiver",
         [] {
             T::Initiator({0, 100}, "hero");
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 10, "hero", 100, 0)});
         },
         false, false},
        {"death body destroyed",
         [] { T::Doomed(T::EventBody({0, 0}, {T::Event(BodyEventType::Death)})); }, true, true},
        {"death body turned into an explosion fragment",
         [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Death)})->typeName = kExplodeTemplateName; }, true,
         true},
        {"one of two death bodies alive",
         [] {
             T::Doomed(T::EventBody({0, 0}, {T::Event(BodyEventType::Death)}));
             T::EventBody({50, 0}, {T::Event(BodyEventType::Death)});
         },
         false, false},
        {"action body switched on", [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Action)}); }, true, true},
        {"action body switched off",
         [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Action)})->enable = 0; }, false, false},
        {"action body gone", [] { T::Doomed(T::EventBody({0, 0}, {T::Event(BodyEventType::Action)})); },
         true, false},
        {"deaction body switched off",
         [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Deaction)})->enable = 0; }, true, true},
        {"deaction body still on", [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Deaction)}); }, false,
         false},
        {"saveguard body alive keeps the level open with success",
         [] { T::EventBody({0, 0}, {T::Event(BodyEventType::Saveguard)}); }, false, true},
        {"saveguard body gone", [] { T::Doomed(T::EventBody({0, 0}, {T::Event(BodyEventType::Saveguard)})); },
         true, false},
        {"a lost saveguard overrides a reached receiver",
         [] {
             // The receiver alone would give decided with success. The saveguard group comes after
             // it in key order and writes success false, so the loss has the last word.
             T::Initiator({0, 0});
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50)});
             T::Doomed(T::EventBody({400, 0}, {T::Event(BodyEventType::Saveguard)}));
         },
         true, false},
        {"a missing named initiator's failure is overridden by a later group",
         [] {
             // The receiver finds no hero and writes false, then the action body, still switched
             // on, writes true. Success is thus the word of the last group that writes it, not a
             // conjunction of them all.
             T::EventBody({0, 0}, {T::Event(BodyEventType::Receiver, 50, "hero")});
             T::EventBody({400, 0}, {T::Event(BodyEventType::Action)});
         },
         true, true},
        {"world goal reached by its named initiator",
         [] {
             PhysicsWorldHolder::world->goalPoint.Set(500, 500);
             PhysicsWorldHolder::world->goalRadius = 60;
             PhysicsWorldHolder::world->initiatorName = "hero";
             T::Initiator({520, 520}, "hero");
             T::Initiator({0, 0});
         },
         true, true},
        {"world goal with a missing named initiator waits for every initiator",
         [] {
             // Unlike a receiver, the world goal does not fail when its name matches no body: it
             // falls back to asking every initiator, and the one at the origin is outside.
             PhysicsWorldHolder::world->goalPoint.Set(500, 500);
             PhysicsWorldHolder::world->goalRadius = 60;
             PhysicsWorldHolder::world->initiatorName = "hero";
             T::Initiator({520, 520});
             T::Initiator({0, 0});
         },
         false, false},
        {"world goal with a missing named initiator, every initiator inside",
         [] {
             PhysicsWorldHolder::world->goalPoint.Set(500, 500);
             PhysicsWorldHolder::world->goalRadius = 60;
             PhysicsWorldHolder::world->initiatorName = "hero";
             T::Initiator({520, 520});
         },
         true, true},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPhysicsWorld();
        StepPhysicsWorld(0.0f);  // frees what the clear removed
        // The world goal sits in fields of the world and not in a body, so it is switched off here
        // to keep one case from passing it on to the next.
        World()->goalRadius = 0;
        World()->initiatorName.clear();
        doomed_.clear();
        c.build();
        goals_.CollectGoals();
        // Must come after the collection: a body destroyed before it would leave no goal to test,
        // and the death and saveguard cases would check an empty level.
        for (b2Body* body : doomed_) DestroyBodyNow(body);
        const Outcome outcome = Retest();
        EXPECT_EQ(outcome.decided, c.decided);
        EXPECT_EQ(outcome.success, c.success);
    }
}

TEST_F(LevelGoalsTest, WorldGoalInitiatorDestroyedAfterStartFallsBackToAllInitiators)
{
    World()->goalPoint.Set(0, 0);
    World()->goalRadius = 50;
    World()->initiatorName = "hero";
    // While the hero lives it alone counts, and 500 is outside the radius of 50. Once it is
    // destroyed the remaining initiators count instead, and the one at 10 is inside.
    b2Body* hero = Initiator({500, 0}, "hero");
    Initiator({10, 0});
    goals_.CollectGoals();
    EXPECT_FALSE(Retest().decided);
    DestroyBodyNow(hero);
    const Outcome outcome = Retest();
    EXPECT_TRUE(outcome.decided);
    EXPECT_TRUE(outcome.success);
}

// A dropped ball falls into a cup's circle resting on the ground: undecided until it gets there.
TEST_F(LevelGoalsTest, FallingInitiatorReachesReceiverCircle)
{
    Box({0, -20}, {500, 20}, 0.0f);  // ground
    b2Body* ball = Box({0, 600}, {15, 15}, 1.0f);
    GetBodyEntity(ball)->bodyEvents = {Event(BodyEventType::Initiator)};
    // The offset lifts the circle's centre to y 15, where the ball's centre comes to rest on
    // ground whose top is at y 0. The receiver's body stays below the ground at y -110 to -90, out
    // of the ball's way.
    EventBody({0, -100}, {Event(BodyEventType::Receiver, 60, "", 0, 115)});
    goals_.CollectGoals();
    EXPECT_FALSE(Retest().decided);
    Outcome outcome{false, false};
    for (int frame = 0; frame < 600 && !outcome.decided; ++frame) {
        StepPhysicsWorld(1.0f / 60.0f);
        outcome = Retest();
    }
    EXPECT_TRUE(outcome.decided);
    EXPECT_TRUE(outcome.success);
    // Centre 15 plus radius 60: the ball is straight above the circle's centre, so it is inside
    // from y 75 down.
    EXPECT_LE(ball->position.y, 75.0f);
}

// Debris made after a death body blew up may take the freed body's memory: the goal must still see the death
// body as gone.
TEST_F(LevelGoalsTest, DeathGoalStaysMetWhenANewBodyTakesTheDestroyedBodysAddress)
{
    b2Body* doomed = EventBody({0, 0}, {Event(BodyEventType::Death)});
    goals_.CollectGoals();
    EXPECT_FALSE(Retest().decided);
    DestroyBodyNow(doomed);
    World()->Advance(0.0f, 1, false);  // the engine frees the removed body
    b2Body* debris = Box({0, 0}, {3, 3});
    // Guards the premise: with another address the test would pass without trying anything.
    ASSERT_EQ(debris, doomed) << "the allocator gives the freed block to the next body";
    // The new body is alive at the stored address, so a comparison of pointers alone would take
    // the death body for living and leave the level undecided.
    const Outcome outcome = Retest();
    EXPECT_TRUE(outcome.decided);
    EXPECT_TRUE(outcome.success);
}

// The library's prototypes carry their templates' events far out of the level: they neither add goals nor keep
// a receiver waiting for them.
TEST_F(LevelGoalsTest, PrototypesAddNoGoalAndAreNoInitiators)
{
    // Far outside the circle of 50, so if it counted as an initiator the receiver would stay open;
    // the living death body on the next line would likewise keep its group open.
    Initiator({3000, 3000})->prototype = 1;
    EventBody({3000, 3200}, {Event(BodyEventType::Death)})->prototype = 1;
    Initiator({20, 0});
    EventBody({0, 0}, {Event(BodyEventType::Receiver, 50)});
    goals_.CollectGoals();
    EXPECT_EQ(goals_.GoalOfKind(BodyEventType::Death), nullptr);
    ASSERT_NE(goals_.GoalOfKind(BodyEventType::Initiator), nullptr);
    EXPECT_EQ(goals_.GoalOfKind(BodyEventType::Initiator)->records.size(), 1u);
    EXPECT_EQ(goals_.markers.size(), 2u);
    const Outcome outcome = Retest();
    EXPECT_TRUE(outcome.decided);
    EXPECT_TRUE(outcome.success);
}

}  // namespace
