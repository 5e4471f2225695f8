// The level editor's body-role dialog of the sample physics layout, through the real engine headless: it opens
// only for a body with an entity, shows the body's name (or a number of its own) and ticks its roles; OK makes
// one plain event per ticked box in type order, cancel keeps the events as they were.
#include <string>
#include <vector>

#include "CBodyDialog.h"
#include "CBodyEntity.h"
#include "CCheckBox.h"
#include "CText.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "PhysicsDialogs.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2ShapeDef.h"

namespace {

// Opens the body-role dialog on a body in a real physics world, clicks its boxes and buttons
// through simulated mouse input and compares the body's events before and after. SetUp registers
// the dialog classes, loads the layout and makes one body with an entity. OpenAndSettle must come
// before ClickChild, because a click needs the dialog standing at its final place. Event and Types
// build and read the event lists that the checks compare.
TBodyEvent Event(int type, float radius = 0.0f, const char* initiator = "")
{
    TBodyEvent e;
    e.type = type;
    // The offset follows the radius so that an event with a radius differs from a plain one in
    // both fields: a radius of 60 gives dx = 30, while a radius of 0 leaves both at zero.
    e.dx = radius / 2;
    e.radius = radius;
    e.iniciator_name = initiator;
    return e;
}

std::vector<int> Types(const b2Body* body)
{
    std::vector<int> types;
    // Keeps the order of the events and their repeats, both of which the tests compare. The cast
    // is there because GetBodyEntity takes a pointer to a body that is not const.
    for (const TBodyEvent& e : GetBodyEntity(const_cast<b2Body*>(body))->bodyEvents) types.push_back(e.type);
    return types;
}

class BodyDialog : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // Must come before the layout is loaded: the layout names the dialog's class, and the name
        // has to be known by then.
        RegisterPhysicsDialogs();
        ASSERT_TRUE(LoadGuiLayout(0));
        dialog_ = dynamic_cast<CBodyDialog*>(FindGuiControl(0, "body_dialog"));
        ASSERT_NE(dialog_, nullptr) << "made by its class name";
        CreatePhysicsWorld();
        b2BoxDef box;
        box.extents.Set(20, 20);
        BodyDef def;
        def.AddShape(&box);
        body_ = CreateBodyWithEntity(&def);
        ASSERT_NE(body_, nullptr);
    }
    void TearDown() override
    {
        DestroyPhysicsWorlds();
        SampleGuiTest::TearDown();
    }

    void OpenAndSettle()
    {
        dialog_->SetBody(body_);
        dialog_->Open();
        // Enough frames for the opening to finish, with the mouse parked at (1000, 740).
        RunGuiFrames(45, {MoveAt(1, 1000, 740)});
    }
    // A click on a child of the dialog, then a few frames.
    void ClickChild(const char* name)
    {
        CBaseGui* child = dialog_->GetChild(name);
        ASSERT_NE(child, nullptr) << name;
        // A child's position counts from the dialog's corner, so both are added, plus half the
        // size to hit the middle. With the dialog at x = 100 and a child at 20 that is 30 wide,
        // the click lands at 135.
        RunGuiFrames(8, ClickAt(1, dialog_->GetX() + child->GetX() + child->GetWidth() / 2.0f,
                                dialog_->GetY() + child->GetY() + child->GetHeight() / 2.0f));
    }
    std::string Field() const
    {
        auto* field = dynamic_cast<CText*>(dialog_->GetChild(CBodyDialog::kNameFieldName));
        return field ? field->GetText() : "(none)";
    }

    CBodyDialog* dialog_ = nullptr;
    b2Body* body_ = nullptr;
};

}  // namespace

TEST_F(BodyDialog, ABodyWithoutAnEntityOrNoBodyOpensNothing)
{
    dialog_->Open();
    EXPECT_TRUE(IsModalDialogStackEmpty());
    delete GetBodyEntity(body_);
    // The entity was just deleted, so the pointer to it is cleared before the dialog can look for
    // it there.
    body_->userData = nullptr;
    dialog_->SetBody(body_);
    dialog_->Open();
    EXPECT_TRUE(IsModalDialogStackEmpty());
    EXPECT_FALSE(dialog_->IsVisible());
}

TEST_F(BodyDialog, OpeningShowsTheNameOrANumberOfItsOwnAndTicksTheRoles)
{
    body_->name = "bucket";
    GetBodyEntity(body_)->bodyEvents = {Event(BodyEventType::Receiver, 60, "hero"), Event(BodyEventType::Saveguard)};
    // Death is not among the body's events, so opening has to clear this tick and not just add the
    // new ones.
    dialog_->SetRoleChecked(BodyEventType::Death, true);  // left from an earlier opening
    OpenAndSettle();
    EXPECT_EQ(GetTopModalDialog(), dialog_);
    EXPECT_EQ(Field(), "bucket");
    for (int type = 0; type < kBodyRoleCount; ++type) {
        SCOPED_TRACE(kBodyRoleCheckBoxes[type]);
        ASSERT_NE(dialog_->GetRoleCheckBox(type), nullptr);
        EXPECT_EQ(dialog_->IsRoleChecked(type), type == BodyEventType::Receiver || type == BodyEventType::Saveguard);
    }
    // The count is one past the last role, and asking for it gives null.
    EXPECT_EQ(dialog_->GetRoleCheckBox(kBodyRoleCount), nullptr);
    ClickChild("button_cancel");

    // Without a name, a number no other body is named.
    const BodyDef bare;
    b2Body* other = CreateBodyWithEntity(&bare);
    ASSERT_NE(other, nullptr);
    body_->name.clear();
    // Takes away the number the dialog would most likely show, the body's own serial, so that it
    // has to find another.
    other->name = std::to_string(body_->serial);
    OpenAndSettle();
    EXPECT_FALSE(Field().empty());
    EXPECT_NE(Field(), other->name);
    EXPECT_TRUE(body_->name.empty()) << "shown, not given";
}

TEST_F(BodyDialog, OkMakesOnePlainEventPerTickedRoleAndCancelKeepsTheEvents)
{
    // The receiver appears twice with different values, so the test can tell events that were kept
    // from events that were made anew.
    GetBodyEntity(body_)->bodyEvents = {Event(BodyEventType::Saveguard), Event(BodyEventType::Receiver, 60, "hero"),
                                        Event(BodyEventType::Receiver, 10)};
    OpenAndSettle();
    ClickChild("ch_initiator");
    ClickChild("ch_saveguard");
    EXPECT_TRUE(dialog_->IsRoleChecked(BodyEventType::Initiator));
    EXPECT_FALSE(dialog_->IsRoleChecked(BodyEventType::Saveguard));
    ClickChild("button_cancel");
    EXPECT_TRUE(IsModalDialogStackEmpty());
    // Still both receivers, and saveguard still first: neither the clicks nor the type order have
    // touched the list.
    EXPECT_EQ(Types(body_), (std::vector<int>{BodyEventType::Saveguard, BodyEventType::Receiver,
                                              BodyEventType::Receiver}));
    EXPECT_EQ(GetBodyEntity(body_)->bodyEvents[1].iniciator_name, "hero") << "cancel keeps what was there";

    // Opening again ticks the boxes from the unchanged events, so the cancelled clicks are gone
    // and the same clicks have the same effect.
    OpenAndSettle();
    ClickChild("ch_initiator");
    ClickChild("ch_saveguard");
    ClickChild("ch_deaction");
    ClickChild("button_ok");
    EXPECT_TRUE(IsModalDialogStackEmpty());
    // The two receivers have become one, since a box stands for one event; saveguard is gone, and
    // the rest follow the order of their types.
    EXPECT_EQ(Types(body_), (std::vector<int>{BodyEventType::Initiator, BodyEventType::Receiver,
                                              BodyEventType::Deaction}));
    for (const TBodyEvent& e : GetBodyEntity(body_)->bodyEvents) {
        SCOPED_TRACE(e.type);
        // An event made by type alone has zeros and an empty name. The receiver, which had a
        // radius of 60 and "hero", must have lost both.
        EXPECT_EQ(e, Event(e.type)) << "zero offsets and radius, no initiator";
    }
}
