// The action ring on the sample physics layout through the real engine headless: it grows past its size and
// settles, shrinks back through the overshoot and hides when the mouse leaves, places its buttons around the
// instrument, enables them by the instrument's actions (all of them while editing), shows a switched-on
// instrument's latch, and gives a hovered button's tool tip unless the walkthrough runs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CButton.h"
#include "CText.h"
#include "PhysicsLayoutTest.h"

namespace {

class ActionRingTest : public PhysicsLayoutTest {
protected:
    void SetUp() override
    {
        PhysicsLayoutTest::SetUp();
        ramp_ = CreateBodyFromTemplate("ramp", 0, 300, true);
        ASSERT_NE(ramp_, nullptr);
        // The placement's first frames settle the ring closed.
        Frames(60, {MoveAt(1, 20, 700)});
        ASSERT_EQ(placement_.panelState, ActionPanelState::Hidden);
    }

    static CButton* Button(const char* name) { return dynamic_cast<CButton*>(FindGuiControl(0, name)); }
    static b2Vec2 Centre(const CBaseGui* c) { return {c->GetX() + c->GetWidth() / 2.0f, c->GetY() + c->GetHeight() / 2.0f}; }

    // Frames with the mouse resting at a screen point; the ring radius of each.
    std::vector<float> RadiusWith(b2Vec2 mouse, int frames)
    {
        std::vector<float> radii;
        RunGuiFrames(frames, {MoveAt(1, mouse.x, mouse.y)}, [&](int) {
            if (IsModalDialogStackEmpty()) placement_.PlacementUpdate(kFrame);
            radii.push_back(placement_.ringRadius);
        });
        return radii;
    }

    b2Body* ramp_ = nullptr;
};

}  // namespace

TEST_F(ActionRingTest, TheRingOvershootsWhenItOpensAndWhenItClosesBeforeItHides)
{
    const b2Vec2 at = ScreenOf(ramp_->position);
    const std::vector<float> opening = RadiusWith(at, 40);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Open);
    EXPECT_EQ(placement_.SelectedBody(), ramp_);
    EXPECT_FLOAT_EQ(*std::max_element(opening.begin(), opening.end()), kRingOvershootRadius);
    EXPECT_FLOAT_EQ(opening.back(), kRingOpenRadius);
    EXPECT_TRUE(Button("mirror")->IsVisible());

    // Just within reach above the ramp it stays open; beyond, clear of the ramp, it grows to the overshoot once
    // more, then shrinks and hides.
    RadiusWith(at - b2Vec2(0, kRingReach - 2), 5);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Open);
    const std::vector<float> closing = RadiusWith(at - b2Vec2(0, kRingReach + 2), 40);
    const auto peak = std::max_element(closing.begin(), closing.end());
    EXPECT_FLOAT_EQ(*peak, kRingOvershootRadius);
    EXPECT_TRUE(std::is_sorted(peak, closing.end(), std::greater<float>())) << "then only shrinking";
    EXPECT_FLOAT_EQ(closing.back(), kRingClosedRadius);
    EXPECT_EQ(placement_.panelState, ActionPanelState::Hidden);
    EXPECT_EQ(placement_.SelectedBody(), nullptr);
    for (const char* name : {"right_rot", "action", "delete", "link", "left_rot", "mirror"})
        EXPECT_FALSE(Button(name)->IsVisible()) << name;
}

TEST_F(ActionRingTest, ButtonsStandAroundTheInstrumentAndFollowItsActions)
{
    const b2Vec2 at = ScreenOf(ramp_->position);
    RadiusWith(at, 40);
    ASSERT_EQ(placement_.panelState, ActionPanelState::Open);
    // In the map's order, a sixth of a turn apart from the top, at the radius less the inset.
    const float r = kRingOpenRadius - kRingButtonInset;
    const char* order[] = {"right_rot", "action", "delete", "link", "left_rot", "mirror"};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(order[k - 1]);
        const float a = static_cast<float>(k) * 2.0f * b2_pi / 6.0f;
        const b2Vec2 c = Centre(Button(order[k - 1]));
        EXPECT_NEAR(c.x, at.x + r * std::sin(a), 1.0f);
        EXPECT_NEAR(c.y, at.y - r * std::cos(a), 1.0f);
    }
    // The ramp turns both ways and goes back to the panel; it has no switch, link or mirror. "leftrotation"
    // enables "right_rot".
    struct Case {
        const char* button;
        bool enabled;
    };
    for (const Case& c : {Case{"right_rot", true}, Case{"left_rot", true}, Case{"delete", true},
                          Case{"action", false}, Case{"link", false}, Case{"mirror", false}})
        EXPECT_EQ(Button(c.button)->IsEnabled(), c.enabled) << c.button;
    ramp_->actions.erase(PlacementActionIndex::LeftRotation);
    RadiusWith(at, 2);
    EXPECT_FALSE(Button("right_rot")->IsEnabled());
    EXPECT_TRUE(Button("left_rot")->IsEnabled());

    // A switched-on instrument shows the switch latched; editing enables every button.
    ramp_->actions.insert(PlacementActionIndex::Action);
    ramp_->enable = 1;
    RadiusWith(at, 2);
    EXPECT_TRUE(Button("action")->IsEnabled());
    EXPECT_EQ(Button("action")->GetState(), CButton::kStatePressed);
    ramp_->enable = 0;
    RadiusWith(at, 2);
    EXPECT_EQ(Button("action")->GetState(), CButton::kStateNormal);
    Edit(true);
    RadiusWith(at, 2);
    for (const char* name : order) EXPECT_TRUE(Button(name)->IsEnabled()) << name;
}

TEST_F(ActionRingTest, AHoveredButtonShowsItsToolTipUnlessTheWalkthroughRuns)
{
    const b2Vec2 at = ScreenOf(ramp_->position);
    RadiusWith(at, 40);
    const b2Vec2 button = Centre(Button("delete"));
    RadiusWith(button, 3);
    ASSERT_NE(PlacementToolTip, nullptr);
    EXPECT_TRUE(PlacementToolTip->IsVisible());
    EXPECT_NEAR(PlacementToolTip->GetX(), button.x + kToolTipDx, 1.0f);
    auto* title = dynamic_cast<CText*>(PlacementToolTip->GetChild("title_text"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Take back");

    PlacementHint walk;
    walk.typeName = "ball";
    walk.introText = "Take the ball";
    StartPlacementHint(walk);
    RadiusWith(button, 3);
    EXPECT_TRUE(PlacementHintRunning());
    EXPECT_FALSE(PlacementToolTip->IsVisible()) << "the walkthrough's tool tip stands alone";
}
