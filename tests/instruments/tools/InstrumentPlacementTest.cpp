// The instrument placement without its panel: the instrument categories read through the file-system module,
// the actions on the selected instrument (turning the whole tree, switching, mirroring, deleting with the count
// given back), and the overlap rule that sends a dragged instrument back to where it was last free.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BodyTreeWalks.h"
#include "HolderTestUtil.h"
#include "InstrumentCategories.h"
#include "InstrumentLibrary.h"
#include "InstrumentPlacement.h"
#include "MemoryVfs.h"
#include "ToolManager.h"

namespace {

// Counts the turns and mirrors it is told of.
class TurningAbility : public CBaseAbility {
public:
    // Adds up the angles with their sign, so a test sees the direction an ability is told as well
    // as the size of the turn.
    void Rotate(float angle) override { turned += angle; }
    void Mirror() override { ++mirrored; }
    float turned = 0.0f;
    int mirrored = 0;
};

// The world is stopped and has no gravity, so bodies stay where a test puts them even when it
// steps the world. The library holds one template, the crate, which is enough for the delete
// action to give a count back.
class PlacementTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        PhysicsWorldHolder::stopped = true;
        World()->gravity.SetZero();
        g_InstrumentLibrary = new InstrumentLibrary;
        auto crate = std::make_unique<InstrumentTemplate>();
        crate->name = "crate";
        // The category that deleting a crate must leave in rememberedCategory.
        crate->description.category = 3;
        g_InstrumentLibrary->templates["crate"] = std::move(crate);
        // This member is static and outlives the placement object, so a value left by an earlier
        // test has to be wiped here.
        InstrumentPlacement::rememberedCategory = -1;
        placement_.mode = PlacementMode::Idle;
    }
    void TearDown() override
    {
        // The library goes before the base class takes its world down, the reverse of the order in
        // SetUp.
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }

    // A crate of 40 with a child block 100 to its right.
    b2Body* Crate(b2Vec2 at)
    {
        b2Body* root = Box(at, {20, 20});
        // The type name is the key of the template in the library; deleting finds the count to
        // raise through it.
        root->typeName = "crate";
        b2Body* child = Box(at + b2Vec2(100, 0), {10, 10});
        // The tie is made in both directions by hand, parent pointer and child list. The blocks do
        // not touch: the crate ends 20 right of its centre and the child begins at 90.
        child->parentBody = root;
        root->childBodies.push_back(child);
        return root;
    }

    InstrumentPlacement placement_;
};

// Of the five entries two survive. The ones lacking a number or a name are dropped, and Machines
// takes number 2 from Mechanics.
TEST(InstrumentCategoriesTest, EntriesNeedANameAndANumberAndALaterNumberReplaces)
{
    MemoryVfs vfs;
    vfs.Add(kInstrumentCategoriesPath,
            "<Categories>"
            "<Category><name>Mechanics</name><n>2</n></Category>"
            "<Category><name>No number</name></Category>"
            "<Category><n>5</n></Category>"
            "<Category><name>Электрика</name><n>7</n></Category>"
            "<Category><name>Machines</name><n>2</n></Category>"
            "</Categories>");
    // An entry from before the load, under a number the document does not use, shows that loading
    // replaces the map instead of adding to it.
    InstrumentCategories[99] = "stale";
    ASSERT_TRUE(LoadInstrumentCategories(kInstrumentCategoriesPath));
    ASSERT_EQ(InstrumentCategories.size(), 2u);
    EXPECT_EQ(InstrumentCategories.at(2), "Machines");
    // The document is UTF-8 with two bytes to each of these letters; the stored name has one byte
    // a letter, nine in all.
    EXPECT_EQ(InstrumentCategories.at(7), "\xDD\xEB\xE5\xEA\xF2\xF0\xE8\xEA\xE0") << "in the display code page";

    vfs.Add("Data/wrong.xml", "<Groups><Category><name>A</name><n>1</n></Category></Groups>");
    EXPECT_FALSE(LoadInstrumentCategories("Data/wrong.xml"));
    // The load with the wrong root element also empties the map, so the two categories read before
    // it are gone.
    EXPECT_TRUE(InstrumentCategories.empty());
    EXPECT_FALSE(LoadInstrumentCategories("Data/missing.xml"));
}

TEST_F(PlacementTest, TurningTurnsTheWholeInstrumentAndItsAbilitiesTheOtherWay)
{
    b2Body* crate = Crate({0, 300});
    auto ability = std::make_unique<TurningAbility>();
    // The entity takes over the ability in the next line; this plain pointer stays usable as long
    // as the entity keeps it.
    TurningAbility* turning = ability.get();
    GetBodyEntity(crate)->abilities.push_back(std::move(ability));
    placement_.SelectBody(crate);
    ASSERT_EQ(placement_.SelectedBody(), crate);
    // A positive step turns the bodies by the negative angle, while the ability is told the
    // positive one.
    placement_.PlacementAction(PlacementActionType::Turn, kPlacementTurnStep, nullptr);
    EXPECT_NEAR(crate->rotation, -kPlacementTurnStep, 1e-5f);
    EXPECT_NEAR(turning->turned, kPlacementTurnStep, 1e-5f);
    const b2Body* child = crate->childBodies[0];
    EXPECT_NEAR(child->rotation, -kPlacementTurnStep, 1e-5f);
    // The child keeps its distance of 100 from the crate's centre at (0, 300). Turned by the
    // negative step, its offset (100, 0) becomes (100 cos, -100 sin), which puts its y below 300.
    EXPECT_NEAR(child->position.x, 100.0f * std::cos(kPlacementTurnStep), 1e-3f);
    EXPECT_NEAR(child->position.y, 300.0f - 100.0f * std::sin(kPlacementTurnStep), 1e-3f);
    EXPECT_TRUE(placement_.recentAction);

    placement_.PlacementAction(PlacementActionType::Mirror, 0, nullptr);
    EXPECT_EQ(crate->mirror, 1);
    EXPECT_EQ(child->mirror, 1);
    EXPECT_EQ(turning->mirrored, 1);
    // Off is checked on the child and on again at the root, so between them the two calls cover
    // both bodies of the tree.
    placement_.PlacementAction(PlacementActionType::SwitchOff, 0, nullptr);
    EXPECT_EQ(child->enable, 0);
    placement_.PlacementAction(PlacementActionType::SwitchOn, 0, nullptr);
    EXPECT_EQ(crate->enable, 1);

    // Only modes 0 to 2 take actions.
    placement_.mode = PlacementMode::Carry;
    // Carry lies outside those modes, so the call is ignored and the flag keeps the value of the
    // earlier mirroring.
    placement_.PlacementAction(PlacementActionType::Mirror, 0, nullptr);
    EXPECT_EQ(crate->mirror, 1);
}

TEST_F(PlacementTest, DeletingGivesTheCountBackAndRemembersTheCategory)
{
    b2Body* crate = Crate({0, 300});
    // Fetched now, because the crate's child list must not be read once the crate has been
    // deleted.
    b2Body* child = crate->childBodies[0];
    placement_.SelectBody(crate);
    placement_.PlacementAction(PlacementActionType::Delete, 0, nullptr);
    // The template starts with none left, so one crate given back makes 1.
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("crate")->remainingCount, 1);
    EXPECT_EQ(InstrumentPlacement::rememberedCategory, 3);
    EXPECT_FALSE(InWorld(crate));
    EXPECT_EQ(placement_.SelectedBody(), nullptr);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Closing);
    // The root leaves the world at once, but its child waits for the next step. A step of zero
    // length is enough and moves nothing.
    StepPhysicsWorld(0.0f);
    EXPECT_FALSE(InWorld(child)) << "the whole tree goes";
}

TEST_F(PlacementTest, AnOverlappingDropGoesBackToTheLastFreePlaceWithItsTree)
{
    // The shelf reaches from y -20 to 20. A crate centred at 30 has its lower edge at 10 and so
    // sinks 10 into it.
    Box({0, 0}, {200, 20}, 0.0f);  // a shelf
    b2Body* crate = Crate({0, 300});
    EXPECT_FALSE(placement_.UpdateOverlapState(crate));
    // A check that finds the body free also records its position, so the check must run once
    // before a drag for a snap back to have a target.
    EXPECT_EQ(placement_.lastValidPosition, crate->position);

    // Dragged down into the shelf: the free place stays where it was.
    crate->SetCenterPose({0, 30}, 0.0f);
    // Setting the pose of the crate does not carry the child along, so the test moves both as a
    // drag would.
    crate->childBodies[0]->SetCenterPose({100, 30}, 0.0f);
    EXPECT_TRUE(placement_.UpdateOverlapState(crate));
    EXPECT_EQ(placement_.lastValidPosition, b2Vec2(0, 300));
    // The body is passed in, since nothing is selected in this test.
    placement_.PlacementAction(PlacementActionType::SnapBack, 0, crate);
    EXPECT_NEAR(crate->position.y, 300.0f, 1e-3f);
    // The child rises by the same 270 as the crate and keeps its offset of 100.
    EXPECT_NEAR(crate->childBodies[0]->position.y, 300.0f, 1e-3f);
    EXPECT_NEAR(crate->childBodies[0]->position.x, 100.0f, 1e-3f);

    // A chain may lie across other bodies; editing leaves a body where it is dropped.
    crate->SetCenterPose({0, 30}, 0.0f);
    AddCountingAbility(crate, AbilityKind::Chain);
    // With a chain ability the same overlapping pose counts as free, and so it becomes the new
    // last free place.
    EXPECT_FALSE(placement_.UpdateOverlapState(crate));
    EXPECT_EQ(placement_.lastValidPosition, b2Vec2(0, 30));
}

TEST_F(PlacementTest, AChildBodyIsSelectedWithoutOpeningTheRing)
{
    b2Body* crate = Crate({0, 300});
    // Set by hand so that an opening caused by the child would show.
    placement_.panelState = ActionPanelState::Hidden;
    placement_.SelectBody(crate->childBodies[0]);
    EXPECT_EQ(placement_.SelectedBody(), crate->childBodies[0]);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Hidden);
    // With the ring hidden, selecting nothing really clears the selection; the last lines show
    // that an open ring refuses the same call.
    placement_.SelectBody(nullptr);
    placement_.SelectBody(crate);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Open);
    placement_.SelectBody(nullptr);
    EXPECT_EQ(placement_.SelectedBody(), crate) << "an open ring keeps its body";
}

}  // namespace
