// The level hint walkthrough in the sample physics layout's "tool_tip2", driven frame by frame by the placement
// through the real engine headless over the sample's first level: take the instrument, put it at the target
// (back to taking it when it goes), use the action, the last word; the timed steps; the cases that start no
// walkthrough or skip a step.
#include <string>

#include "CText.h"
#include "PhysicsLayoutTest.h"

namespace {

class PlacementHintTest : public PhysicsLayoutTest {
protected:
    void SetUp() override
    {
        PhysicsLayoutTest::SetUp();
        ASSERT_TRUE(LoadPhysicsLevelScene(kLevelOnePhysics));
        ASSERT_NE(PlacementToolTip2, nullptr);
        record_.typeName = "ramp";
        record_.introText = "Take the ramp";
        record_.targetPoint.Set(-240, 320);
        record_.targetRadius = 60;
        record_.targetText = "Put it here";
        record_.expectedAction = PlacementActionType::Turn;
        record_.actionText = "Turn it";
        record_.finalText = "Now Go";
    }

    static std::string Shown()
    {
        CBaseGui* desc = PlacementToolTip2->GetChild("desc_text");
        auto* text = dynamic_cast<CText*>(desc);
        if (!text || !PlacementToolTip2->IsVisible()) return std::string();
        return text->GetText();
    }
    static b2Vec2 ShownAt() { return {PlacementToolTip2->GetX(), PlacementToolTip2->GetY()}; }
    // The sample's walkthrough tip points at the point of its step with a child of its own.
    static bool Pointing()
    {
        CBaseGui* pointer = PlacementToolTip2->GetChild(kHintPointerControl);
        EXPECT_NE(pointer, nullptr);
        return pointer && pointer->IsVisible();
    }
    static int Step() { return PlacementHintStepNow(); }
    static b2Body* Ramp(b2Vec2 at) { return CreateBodyFromTemplate("ramp", at.x, at.y, true); }

    PlacementHint record_;
};

}  // namespace

TEST_F(PlacementHintTest, StepsFollowTheInstrumentTakenPutInPlaceAndTurned)
{
    EXPECT_FALSE(StartPlacementHint(record_));
    EXPECT_EQ(Step(), PlacementHintStep::Begin);
    Frames(2);
    EXPECT_EQ(Step(), PlacementHintStep::TakeInstrument);
    EXPECT_EQ(Shown(), "Take the ramp");
    EXPECT_EQ(ShownAt(), b2Vec2(kHintIntroX, kHintIntroY));
    EXPECT_FALSE(Pointing()) << "nothing to point at yet";
    CBaseListBox* panel = dynamic_cast<CBaseListBox*>(FindGuiControl(0, "list_comp"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetSecondList()->IsToolTipEnabled()) << "the panel's own tool tip waits";

    // Out of the panel, but not yet in place: the tool tip points at the target.
    b2Body* ramp = Ramp({200, 300});
    ASSERT_NE(ramp, nullptr);
    Frames(2);
    EXPECT_EQ(Step(), PlacementHintStep::PutInPlace);
    EXPECT_EQ(Shown(), "Put it here");
    const b2Vec2 target = ScreenOf(record_.targetPoint);
    EXPECT_NEAR(ShownAt().x, target.x, 1.0f);
    EXPECT_NEAR(ShownAt().y, target.y, 1.0f);
    EXPECT_TRUE(Pointing()) << "the target is marked";

    // Given back: the walkthrough asks for it again.
    DestroyBodyNow(ramp);
    Frames(1);
    EXPECT_EQ(Step(), PlacementHintStep::TakeInstrument);
    EXPECT_EQ(Shown(), "Take the ramp");

    // Put in place: the action's text follows the ramp.
    ramp = Ramp(record_.targetPoint + b2Vec2(30, -20));
    ASSERT_NE(ramp, nullptr);
    Frames(3);
    EXPECT_EQ(Step(), PlacementHintStep::UseAction);
    EXPECT_EQ(Shown(), "Turn it");
    const b2Vec2 at = ScreenOf(ramp->position);
    EXPECT_NEAR(ShownAt().x, at.x, 1.0f);
    EXPECT_NEAR(ShownAt().y, at.y, 1.0f);
    EXPECT_TRUE(Pointing());

    // Another action leaves the step running; the expected one ends it at once.
    placement_.SelectBody(ramp);
    ASSERT_EQ(placement_.SelectedBody(), ramp);
    placement_.PlacementAction(PlacementActionType::Mirror, 0.0f, nullptr);
    EXPECT_EQ(Step(), PlacementHintStep::UseAction);
    placement_.PlacementAction(PlacementActionType::Turn, kPlacementTurnStep, nullptr);
    EXPECT_EQ(Step(), PlacementHintStep::Final);
    Frames(1);
    EXPECT_EQ(Shown(), "Now Go");
    EXPECT_EQ(ShownAt(), b2Vec2(kHintFinalX, kHintFinalY));
    EXPECT_FALSE(Pointing());
    Frames(static_cast<int>(kHintFinalSeconds * 60) + 2);
    EXPECT_EQ(Step(), PlacementHintStep::None);
    EXPECT_FALSE(PlacementToolTip2->IsVisible());
    EXPECT_TRUE(panel->GetSecondList()->IsToolTipEnabled());
}

TEST_F(PlacementHintTest, WithoutATargetRadiusTheTargetStaysFiveSecondsAndTheActionStepAtMostFifteen)
{
    record_.targetRadius = 0;
    StartPlacementHint(record_);
    ASSERT_NE(Ramp({200, 300}), nullptr);
    // The frames each step lasts, counted as the placement runs them.
    int frames[6] = {};
    for (int frame = 0; frame < 40 * 60 && (frame == 0 || Step() != PlacementHintStep::None); ++frame) {
        ++frames[Step()];
        Frames(1);
    }
    EXPECT_EQ(frames[PlacementHintStep::Begin], 1);
    EXPECT_EQ(frames[PlacementHintStep::TakeInstrument], 1) << "the ramp is out already";
    EXPECT_NEAR(frames[PlacementHintStep::PutInPlace], kHintTargetSeconds * 60, 2);
    EXPECT_NEAR(frames[PlacementHintStep::UseAction], kHintActionSeconds * 60, 2);
    EXPECT_NEAR(frames[PlacementHintStep::Final], kHintFinalSeconds * 60, 2);
}

TEST_F(PlacementHintTest, WhatStartsNoWalkthroughAndWhatSkipsAStep)
{
    struct Case {
        const char* name;
        bool placed;        // a ramp of the player's before the start
        bool levelRamp;     // a ramp that is the level's own
        const char* intro;
        const char* actionText;
        bool answer;        // of StartPlacementHint
        int afterTwoFrames; // the step
    };
    const Case cases[] = {
        {"placed already", true, false, "Take it", "Turn it", true, PlacementHintStep::None},
        {"a level's ramp is none of the player's", false, true, "Take it", "Turn it", false,
         PlacementHintStep::TakeInstrument},
        {"no intro passes taking it at once", true, false, "", "Turn it", false, PlacementHintStep::PutInPlace},
        {"no action text passes the action", true, false, "", "", false, PlacementHintStep::PutInPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPhysicsWorld();
        if (c.placed) {
            ASSERT_NE(Ramp({200, 300}), nullptr);
        }
        if (c.levelRamp) {
            b2Body* own = Ramp({200, 300});
            ASSERT_NE(own, nullptr);
            own->bodyStatic = 1;
        }
        record_.introText = c.intro;
        record_.actionText = c.actionText;
        EXPECT_EQ(StartPlacementHint(record_), c.answer);
        Frames(2);
        EXPECT_EQ(Step(), c.afterTwoFrames);
    }
    // Without an action text, the step after putting it in place is the last word.
    ClearPhysicsWorld();
    record_.introText = "";
    record_.actionText = "";
    StartPlacementHint(record_);
    ASSERT_NE(Ramp(record_.targetPoint), nullptr);
    Frames(5);
    EXPECT_EQ(Step(), PlacementHintStep::Final);
    EXPECT_EQ(Shown(), "Now Go");

    // A level without a walkthrough ends the one running and shows nothing.
    EXPECT_FALSE(StartPlacementHint(PlacementHint()));
    EXPECT_EQ(Step(), PlacementHintStep::None);
    EXPECT_FALSE(PlacementToolTip2->IsVisible());
    Frames(2);
    EXPECT_FALSE(PlacementToolTip2->IsVisible());
}

TEST_F(PlacementHintTest, WithoutTheToolTipNoStepAdvances)
{
    CBaseGui* tip = PlacementToolTip2;
    PlacementToolTip2 = nullptr;
    StartPlacementHint(record_);
    Frames(3);
    EXPECT_EQ(Step(), PlacementHintStep::Begin);
    PlacementToolTip2 = tip;
}
