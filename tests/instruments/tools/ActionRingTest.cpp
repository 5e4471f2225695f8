// The action ring on the sample physics layout through the real engine headless: it grows past its size and
// settles, shrinks back through the overshoot and hides when the mouse leaves, places its buttons around the
// instrument, enables them by the instrument's actions (all of them while editing), shows a switched-on
// instrument's latch, gives a hovered button's tool tip unless the walkthrough runs, and its buttons clicked turn,
// mirror and take back an instrument with its whole tree.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CBaseListBox.h"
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

namespace {

// The panel's count text of a template, empty when the panel does not list it.
std::string PanelCount(InstrumentPlacement& placement, const char* name)
{
    auto* panel = dynamic_cast<CBaseListBox*>(FindGuiControl(0, "list_comp"));
    for (int i = 0; panel && i < panel->GetItemCount(); ++i)
        for (CListBoxBaseElement& child : panel->GetItem(i)->subItems)
            if (const InstrumentTemplate* t = placement.TemplateOfItem(&child); t && t->name == name) return child.text;
    return std::string();
}

}  // namespace

TEST_F(ActionRingTest, ClickedButtonsTurnMirrorAndTakeBackTheWholeInstrument)
{
    // The seesaw's plank is a child body: it must go round with its stand, be mirrored and go back with it.
    InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate("seesaw");
    ASSERT_NE(t, nullptr);
    t->remainingCount = 0;
    b2Body* seesaw = CreateBodyFromTemplate("seesaw", -250, 300, true);
    ASSERT_NE(seesaw, nullptr);
    b2Body* plank = nullptr;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (b->parentBody == seesaw) plank = b;
    ASSERT_NE(plank, nullptr);
    placement_.RefreshInstrumentList(false);
    ASSERT_EQ(PanelCount(placement_, "seesaw"), "") << "all of them are placed";
    const b2Vec2 at = ScreenOf(seesaw->position);
    const b2Vec2 arm = plank->position - seesaw->position;
    RadiusWith(at, 40);
    ASSERT_EQ(placement_.SelectedBody(), seesaw);

    const auto click = [&](const char* name) {
        CButton* button = Button(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsVisible() && button->IsEnabled()) << name;
        const b2Vec2 c = Centre(button);
        Frames(12, ClickAt(1, c.x, c.y));
        RadiusWith(at, 20);  // back on the seesaw: the ring stays open on it
    };
    // "left_rot" turns the instrument a step clockwise, its plank round the stand; "right_rot" turns it back.
    click("left_rot");
    EXPECT_NEAR(seesaw->rotation, -kPlacementTurnStep, 1e-4f);
    EXPECT_NEAR(plank->rotation, -kPlacementTurnStep, 1e-4f);
    const b2Vec2 turned = b2Mul(b2Mat22(-kPlacementTurnStep), arm);
    EXPECT_NEAR(plank->position.x - seesaw->position.x, turned.x, 0.05f);
    EXPECT_NEAR(plank->position.y - seesaw->position.y, turned.y, 0.05f);
    EXPECT_EQ(PanelCount(placement_, "seesaw"), "");
    click("right_rot");
    EXPECT_NEAR(seesaw->rotation, 0.0f, 1e-4f);
    EXPECT_NEAR(plank->position.x - seesaw->position.x, arm.x, 0.05f);
    EXPECT_NEAR(plank->position.y - seesaw->position.y, arm.y, 0.05f);

    click("mirror");
    EXPECT_EQ(seesaw->mirror, 1);
    EXPECT_EQ(plank->mirror, 1);
    EXPECT_EQ(PanelCount(placement_, "seesaw"), "");

    // Taken back: gone with its plank, one more in the panel.
    const BodyRef seesawRef(seesaw), plankRef(plank);
    click("delete");
    EXPECT_EQ(ValidateWorldBody(seesawRef), nullptr);
    // The plank goes with the scene's next step of the world.
    StepPhysicsWorld(kFrame);
    EXPECT_EQ(ValidateWorldBody(plankRef), nullptr);
    EXPECT_EQ(t->remainingCount, 1);
    EXPECT_EQ(PanelCount(placement_, "seesaw"), "x1");
    EXPECT_EQ(placement_.SelectedBody(), nullptr);
    EXPECT_NE(ValidateWorldBody(ramp_), nullptr) << "only the seesaw went";
}

// An editor dialog opened over the ring leaves none of its buttons standing over the dialog's backdrop.
TEST_F(ActionRingTest, AnEditorDialogTakesTheRingAway)
{
    placement_.SetEditing(true);
    const b2Vec2 at = ScreenOf(ramp_->position);
    RadiusWith(at, 40);
    ASSERT_EQ(placement_.panelState, ActionPanelState::Open);
    ASSERT_TRUE(Button("mirror")->IsVisible());
    Frames(4, {MoveAt(1, at.x, at.y), KeyAt(2, HGEK_F5)});
    ASSERT_FALSE(IsModalDialogStackEmpty()) << "the editor's name dialog";
    for (const char* name : {"right_rot", "action", "delete", "link", "left_rot", "mirror"})
        EXPECT_FALSE(Button(name)->IsVisible()) << name;
    placement_.SetEditing(false);
}

// In play the seesaw goes as one: a drag that starts on its plank moves the stand with it, and nothing tilts
// the plank on its hinge before the run.
TEST_F(ActionRingTest, DraggingTheSeesawsPlankMovesTheWholeSeesaw)
{
    b2Body* seesaw = CreateBodyFromTemplate("seesaw", -250, 300, true);
    ASSERT_NE(seesaw, nullptr);
    b2Body* plank = nullptr;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (b->parentBody == seesaw) plank = b;
    ASSERT_NE(plank, nullptr);
    const b2Vec2 arm = plank->position - seesaw->position;
    const float tilt = plank->rotation - seesaw->rotation;
    const b2Vec2 start = seesaw->position;
    // The plank's right end, clear of the stand.
    const b2Vec2 grab = ScreenOf(plank->position + b2Vec2(170, 0));
    const b2Vec2 to = grab + b2Vec2(60, -80);
    std::vector<ScriptedInput> s = {MoveAt(1, grab.x, grab.y), PressAt(10)};
    for (int i = 1; i <= 8; ++i) s.push_back(MoveAt(10 + 2 * i, grab.x + (to.x - grab.x) * i / 8, grab.y + (to.y - grab.y) * i / 8));
    s.push_back(ReleaseAt(40));
    Frames(50, s);
    EXPECT_GT(std::hypot(seesaw->position.x - start.x, seesaw->position.y - start.y), 50.0f) << "the stand came along";
    EXPECT_NEAR(plank->position.x - seesaw->position.x, arm.x, 0.05f);
    EXPECT_NEAR(plank->position.y - seesaw->position.y, arm.y, 0.05f);
    EXPECT_NEAR(plank->rotation - seesaw->rotation, tilt, 1e-4f) << "the plank keeps its angle on the hinge";
}
