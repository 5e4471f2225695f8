// The strip reads the mouse itself in its update; the mouse is scripted through the real engine, headless, and
// the GUI runs as the shell runs it.
#include "CButton.h"
#include "CMultiElement.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "ModalDialogStack.h"
#include "RenderTargetList.h"
#include "ShellState.h"
#include "StripTestUtil.h"
#include "hgeSprite.h"

namespace {

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kBlack = 0xFF000000;
// Red at half alpha over the black background, the colour of a highlighted or carried item.
constexpr DWORD kHalfRed = 0xFF800000;

// Drives a bare strip with scripted clicks and checks it by its state, its events and the pixels
// of the last frame. Items are plain coloured squares, so the colour at a slot tells which item is
// drawn there and whether it is highlighted. Slot positions follow from kSlotX, kSlotY and kPitch,
// and pointer positions are given relative to them.
class Strips : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        AddSprite("spt_red", 30, 30, kRed);
        AddSprite("spt_green", 30, 30, kGreen);
        AddSprite("spt_blue", 30, 30, kBlue);
        AddSprite("spt_group", 40, 40, kBlue);
        // The group's name is looked up as an icon description, so a slot of group "tools" gets
        // spt_group as its background.
        AddIconDescription("tools", "spt_group");
        SwitchToTestLocation();
    }

    StripSegment Segment(const char* sprite, const std::string& caption = "") const
    {
        StripSegment segment;
        segment.sprite = Sprite(sprite);
        segment.caption = caption;
        return segment;
    }
    // Items "item0" .. of red sprites, the first current.
    void Fill(CMultiElement* strip, int count, const std::string& group = "")
    {
        for (int i = 0; i < count; ++i)
            strip->AddItem(Segment("spt_red"), "item" + std::to_string(i), -1, group, "");
        // AddItem makes a new slot current, so without this line the last item would be current.
        strip->SetCurrentItem(0);
    }
    // A slot that holds a group goes by the name of the item that opened it.
    static std::vector<std::string> Names(const CMultiElement* strip)
    {
        std::vector<std::string> names;
        for (const StripItem& item : strip->GetItems()) names.push_back(item.name);
        return names;
    }
    CButton* Button(CMultiElement* strip, const char* name) { return dynamic_cast<CButton*>(strip->GetChild(name)); }
};

TEST_F(Strips, AreMadeByTypeAndReadTheirKeys)
{
    struct Case {
        const char* maxVisible;
        int expected;
    };
    // An empty or zero max_visible falls back to one slot, and the value 2 for selectable counts
    // as true.
    for (const Case c : {Case{"", 1}, Case{"0", 1}, Case{"4", 4}}) {
        CMultiElement* strip = LoadStrip(DefaultKeys(true, true, c.maxVisible) + "<drugable>1</drugable><selectable>2</selectable>");
        ASSERT_NE(strip, nullptr) << c.maxVisible;
        EXPECT_EQ(strip->GetType(), kGuiTypeMultiElement);
        EXPECT_EQ(strip->GetMaxVisible(), c.expected) << "max_visible \"" << c.maxVisible << "\"";
        EXPECT_TRUE(strip->IsHorizontal());
        EXPECT_TRUE(strip->IsDrugable());
        EXPECT_TRUE(strip->IsSelectable());
        EXPECT_NE(strip->GetTemplateText(), nullptr);
        EXPECT_EQ(strip->GetHotSpot(), hgeVector(kSlotX, kSlotY));
        // Each pass loads its own strip, so the layout of the previous one is removed first.
        GuiManager::UnloadCurrentLayout();
    }
}

TEST_F(Strips, SideButtonsScrollOneSlotAndTheSlideGlidesBack)
{
    CMultiElement* strip = LoadStrip(DefaultKeys());
    ASSERT_NE(strip, nullptr);
    Fill(strip, 5);
    Run(2);
    // With item 0 current there is nothing to the left to scroll to.
    EXPECT_FALSE(Button(strip, "left")->IsEnabled());
    EXPECT_TRUE(Button(strip, "right")->IsEnabled());

    std::vector<float> slide;
    Run(20, ClickAt(1, kRightX, kButtonY), [&](int) { slide.push_back(strip->GetSlideOffset().x); });
    EXPECT_EQ(strip->GetCurrent(), 1);
    EXPECT_EQ(strip->GetRememberedName(), "item1");
    EXPECT_EQ(slide[1], 0.0f);  // the click comes with the release
    // The click moves current at once and starts the slide one pitch off. The same frame already
    // glides it back a little, so the value lies strictly between 0 and kPitch.
    EXPECT_GT(slide[2], 0.0f);
    EXPECT_LT(slide[2], kPitch);
    EXPECT_EQ(slide.back(), 0.0f);
    EXPECT_EQ(strip->GetSlideOffset().y, 0.0f);
    EXPECT_TRUE(Button(strip, "left")->IsEnabled());

    // Two slots on, the last item is visible and the right button stops.
    Run(20, ClickAt(1, kRightX, kButtonY));
    EXPECT_EQ(strip->GetCurrent(), 2);
    EXPECT_FALSE(Button(strip, "right")->IsEnabled());
    // Five items with three visible let the button scroll as far as index 2, which shows items 2
    // to 4. A click on the disabled button changes nothing.
    Run(20, ClickAt(1, kRightX, kButtonY));
    EXPECT_EQ(strip->GetCurrent(), 2);
    Run(20, ClickAt(1, kLeftX, kButtonY));
    EXPECT_EQ(strip->GetCurrent(), 1);
}

TEST_F(Strips, ShiftPastEitherEndOrDuringTheSlideChangesNothing)
{
    CMultiElement* strip = LoadStrip(DefaultKeys());
    ASSERT_NE(strip, nullptr);
    Fill(strip, 5);
    struct Case {
        int start;
        std::vector<int> shifts;  // made one after another, with no frame between
        int expected;
    };
    // The valid indexes are 0 to 4, and a shift that would leave them is refused whole, not
    // clamped: 1 with -2 stays 1, 0 with 5 stays 0. Shift itself may go on to the last item,
    // unlike the right button, which stops while the slots are full. In the two-step cases the
    // first shift starts a slide, so the second is ignored: 0 with 1, 1 ends at 1.
    const Case cases[] = {
        {0, {-1}, 0}, {4, {1}, 4}, {0, {5}, 0}, {1, {-2}, 1}, {0, {4}, 4}, {0, {1, 1}, 1}, {3, {-1, -1}, 2},
    };
    for (const Case& c : cases) {
        strip->SetCurrentItem(c.start);
        Run(20);  // any slide of the case before has ended
        // A slide still running would make the first shift of the case be refused for the wrong
        // reason.
        ASSERT_EQ(strip->GetSlideOffset(), hgeVector(0, 0));
        for (int delta : c.shifts) strip->Shift(delta);
        EXPECT_EQ(strip->GetCurrent(), c.expected) << "from " << c.start << ", " << c.shifts.size() << " shifts";
    }
}

TEST_F(Strips, AFullClickPicksTheCurrentItemUpAndTheNextReleaseDropsItAnywhere)
{
    CMultiElement* strip = LoadStrip(DefaultKeys() + "<drugable>1</drugable>");
    ASSERT_NE(strip, nullptr);
    Fill(strip, 3);
    EventCounter events;
    events.Watch(strip, {kGuiStripItemDropped});

    std::vector<int> drag, cursor;
    // The press comes in frame 2 and the release in frame 3, and only the release picks the item
    // up. The cursor is 8 while the pointer is over the item and stays so while it is carried away
    // in frame 5.
    Run(6, {MoveAt(1, kSlotX + 10, kSlotY + 12), PressAt(2), ReleaseAt(3), MoveAt(5, 600, 400)}, [&](int) {
        drag.push_back(strip->GetDragState());
        cursor.push_back(PendingCursorIndex);
    });
    EXPECT_EQ(drag, (std::vector<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(cursor, (std::vector<int>{8, 8, 8, 8, 8, 8}));
    // The pointer's distance from the slot origin at the pick-up. The carried item keeps it, so it
    // does not jump to the pointer.
    EXPECT_EQ(strip->GetGrabOffset(), hgeVector(10, 12));
    // Carried: no scrolling, and the item follows the pointer half transparent.
    strip->Shift(1);
    EXPECT_EQ(strip->GetCurrent(), 0);
    const std::vector<DWORD> screen = LastScreen();
    // With the pointer at (600, 400) the icon's corner is at (590, 388); the sample is taken 5
    // units inside it.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, 600 - 10 + 5, 400 - 12 + 5), kHalfRed));
    EXPECT_EQ(events[kGuiStripItemDropped], 0);

    // The press in frame 1 leaves the item carried; the release in frame 3 drops it and sends the
    // event once.
    Run(4, {PressAt(1), ReleaseAt(3)}, [&](int frame) {
        EXPECT_EQ(strip->GetDragState(), frame < 3 ? 1 : 0) << frame;
    });
    EXPECT_EQ(events[kGuiStripItemDropped], 1);
    // Away from the item the cursor is left alone, after the strip reset it.
    EXPECT_EQ(PendingCursorIndex, 0);
}

TEST_F(Strips, OnlyAnUngroupedCurrentItemUnderThePointerIsPickedUp)
{
    struct Case {
        const char* what;
        std::string group;
        float x;  // the pointer, on the slot row
        bool picked;
    };
    // The icons are 30 wide, so 35 falls between two slots. The last two cases show that a hit
    // needs the current item's own picture, not just any place on the slot row.
    const Case cases[] = {
        {"current item", "", kSlotX + 5, true},
        {"grouped item", "tools", kSlotX + 5, false},
        {"next item", "", kSlotX + kPitch + 5, false},
        {"gap between slots", "", kSlotX + 35, false},
    };
    for (const Case& c : cases) {
        CMultiElement* strip = LoadStrip(DefaultKeys() + "<drugable>1</drugable>");
        ASSERT_NE(strip, nullptr);
        strip->AddItem(Segment("spt_red"), "a", -1, c.group, "");
        strip->AddItem(Segment("spt_green"), "b", -1, "", "");
        // Adding "b" made it current; the cases need "a" in the first slot.
        strip->SetCurrentItem(0);
        Run(4, ClickAt(1, c.x, kSlotY + 5));
        EXPECT_EQ(strip->GetDragState() == CMultiElement::kDragCarried, c.picked) << c.what;
        GuiManager::UnloadCurrentLayout();
    }
}

// The hit test has to follow the sprite's hot spot. With it at (15, 15) a 30 x 30 icon covers -15
// to 15 around the slot origin, so -10 hits and 20 misses, although 20 is less than the icon's
// width.
TEST_F(Strips, AnIconCentredOnItsHotSpotIsPickedUpWhereItIsDrawn)
{
    const struct {
        const char* what;
        float dx, dy;
        bool picked;
    } cases[] = {
        {"the icon's upper left", -10, -10, true},
        {"the icon's centre", 0, 0, true},
        {"below the icon, inside its size from the slot origin", 20, 20, false},
    };
    for (const auto& c : cases) {
        CMultiElement* strip = LoadStrip(DefaultKeys() + "<drugable>1</drugable>");
        ASSERT_NE(strip, nullptr);
        // Drawn round its hot spot, the icon covers the slot origin's left and upper side too.
        Sprite("spt_red")->SetHotSpot(15, 15);
        strip->AddItem(Segment("spt_red"), "a", -1, "", "");
        strip->SetCurrentItem(0);
        Run(4, ClickAt(1, kSlotX + c.dx, kSlotY + c.dy));
        EXPECT_EQ(strip->GetDragState() == CMultiElement::kDragCarried, c.picked) << c.what;
        // The hot spot belongs to the world's sprite, not to the strip, so unloading the layout
        // would not reset it.
        Sprite("spt_red")->SetHotSpot(0, 0);
        GuiManager::UnloadCurrentLayout();
    }
}

TEST_F(Strips, AModalDialogTakesTheCarriedItemBackWithoutADrop)
{
    CMultiElement* strip = LoadStrip(DefaultKeys() + "<drugable>1</drugable>");
    ASSERT_NE(strip, nullptr);
    Fill(strip, 2);
    EventCounter events;
    events.Watch(strip, {kGuiStripItemDropped});
    Run(4, ClickAt(1, kSlotX + 5, kSlotY + 5));
    ASSERT_EQ(strip->GetDragState(), CMultiElement::kDragCarried);

    auto* dialog = AddControl<CXDialog>({}, 400, 400, 50, 50);
    ASSERT_NE(dialog, nullptr);
    PushModalDialog(dialog);
    // The strip gives the item up in its own update, so it needs frames with the dialog on the
    // stack.
    Run(2);
    EXPECT_EQ(strip->GetDragState(), CMultiElement::kDragNone);
    RemoveModalDialog(dialog);
    // If the item were still carried, this release would drop it and raise the event.
    Run(4, {PressAt(1), ReleaseAt(2)});
    EXPECT_EQ(events[kGuiStripItemDropped], 0);
}

TEST_F(Strips, APressSelectsTheItemUnderThePointerAndTheSelectionIsDrawnHalfTransparent)
{
    CMultiElement* strip = LoadStrip(DefaultKeys() + "<selectable>1</selectable>");
    ASSERT_NE(strip, nullptr);
    Fill(strip, 3);
    // The button is still down when the run ends: the selection comes with the press, not with the
    // release.
    Run(3, {MoveAt(1, kSlotX + kPitch + 5, kSlotY + 5), PressAt(2)});
    EXPECT_EQ(strip->GetSelected(), 1);
    // The pointer leaves the strip first, so the half-transparent slot can only come from the
    // selection.
    Run(3, {MoveAt(1, 900, 700), ReleaseAt(1)});
    const std::vector<DWORD> screen = LastScreen();
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 5, kSlotY + 5), kRed));
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + kPitch + 5, kSlotY + 5), kHalfRed));
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 2 * kPitch + 5, kSlotY + 5), kRed));
    // No slot is drawn past the last item.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 3 * kPitch + 5, kSlotY + 5), kBlack));
    EXPECT_EQ(strip->GetActiveItem(), &strip->GetItems()[1]);

    // Unselected, the item under the pointer is the one highlighted.
    strip->SetSelected(-1);
    Run(2, {MoveAt(1, kSlotX + 2 * kPitch + 5, kSlotY + 5)});
    EXPECT_TRUE(SameColour(ScreenPixel(LastScreen(), kSlotX + 2 * kPitch + 8, kSlotY + 8), kHalfRed));
    // Hovering highlights an item but does not make it active; without a selection there is no
    // active item.
    EXPECT_EQ(strip->GetActiveItem(), nullptr);
}

TEST_F(Strips, TheFirstShiftModeMakesTheCurrentItemActiveAndDrawsNoHighlight)
{
    CMultiElement* strip = LoadStrip(DefaultKeys() + "<selectable>1</selectable><test_per_first_shift>1</test_per_first_shift>");
    ASSERT_NE(strip, nullptr);
    Fill(strip, 3);
    strip->SetCurrentItem(1);
    Run(4, {MoveAt(1, kSlotX + 5, kSlotY + 5), PressAt(2)});
    // The index is current plus the slot's number: item 1 is current, so slot 0 holds item 1.
    EXPECT_EQ(strip->GetSelected(), 1);  // the slot under the pointer holds item 1
    EXPECT_EQ(strip->GetActiveItem(), &strip->GetItems()[1]);
    strip->SetCurrentItem(2);
    // The selection is still item 1, but in this mode the active item follows current.
    EXPECT_EQ(strip->GetActiveItem(), &strip->GetItems()[2]);
    Run(2, {ReleaseAt(1)});
    // The pointer still rests on this slot, yet the item is drawn opaque.
    EXPECT_TRUE(SameColour(ScreenPixel(LastScreen(), kSlotX + 5, kSlotY + 5), kRed));
}

TEST_F(Strips, WithoutBothSideButtonsTheUpdateStopsBeforeScrollingSelectingOrPickingUp)
{
    // The list is loaded before the strip, whose render_target key refers to the target by name.
    vfs_.Add("Data/Test/RTList.xml", "<Targets><Item name=\"rt_strip\" Width=\"128\" Height=\"64\"/></Targets>");
    ASSERT_TRUE(RenderTargetList::Load("Data/Test/RTList.xml"));
    // Each pass leaves out one of the two buttons, so either one missing is enough to stop the
    // update.
    for (const bool left : {true, false}) {
        CMultiElement* strip = LoadStrip(DefaultKeys(left, !left) +
                                         "<drugable>1</drugable><selectable>1</selectable><render_target>rt_strip</render_target>");
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->GetRenderTarget(), nullptr);
        Fill(strip, 3);
        // Shift works without the buttons and sets the slide to a whole pitch. As no update glides
        // it back, it is still exactly kPitch ten frames later.
        strip->Shift(1);
        // A value the strip does not set in these tests: a full update would have changed it to 0
        // or 8.
        PendingCursorIndex = 5;
        Run(10, ClickAt(1, kSlotX + kPitch + 5, kSlotY + 5));
        EXPECT_EQ(strip->GetSlideOffset().x, kPitch) << left;
        EXPECT_EQ(strip->GetSelected(), -1);
        EXPECT_EQ(strip->GetDragState(), CMultiElement::kDragNone);
        EXPECT_EQ(PendingCursorIndex, 5);
        // The target was never drawn into: the strip shows only its cleared texture, so the slot stays black.
        EXPECT_TRUE(SameColour(ScreenPixel(LastScreen(), kSlotX + kPitch + 5, kSlotY + 5), kBlack));
        GuiManager::UnloadCurrentLayout();
    }
    // The cursor index is global and would carry over into the next test.
    PendingCursorIndex = 0;
}

TEST_F(Strips, DrawIntoTheirRenderTargetAndShowItInTheirPlace)
{
    vfs_.Add("Data/Test/RTList.xml", "<Targets><Item name=\"rt_strip\" Width=\"128\" Height=\"64\"/></Targets>");
    ASSERT_TRUE(RenderTargetList::Load("Data/Test/RTList.xml"));
    // The two offsets place the first item at (8, 4) inside the target, and the target itself is
    // shown at the slot origin, so the item appears at kSlotX + 8, kSlotY + 4.
    CMultiElement* strip = LoadStrip(DefaultKeys() + "<render_target>rt_strip</render_target>"
                                                     "<hos_spot_rt_x>8</hos_spot_rt_x><hos_spot_rt_y>4</hos_spot_rt_y>");
    ASSERT_NE(strip, nullptr);
    strip->AddItem(Segment("spt_red"), "a", -1, "", "");
    strip->AddItem(Segment("spt_green"), "b", -1, "", "");
    strip->SetCurrentItem(0);
    Run(3);
    const std::vector<DWORD> screen = LastScreen();
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 8 + 1, kSlotY + 4 + 1), kRed));
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 8 + kPitch + 1, kSlotY + 4 + 1), kGreen));
    // Inside the target but before its origin: cleared.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 3, kSlotY + 2), kBlack));
    // The position of an item is where it shows on the screen.
    EXPECT_EQ(strip->GetItemPosition(1), hgeVector(kSlotX + 8 + kPitch, kSlotY + 4));
    // The selection is highlighted inside the target too (its half alpha counts again when the target is shown).
    strip->SetSelected(1);
    Run(2);
    const DWORD selected = ScreenPixel(LastScreen(), kSlotX + 8 + kPitch + 1, kSlotY + 4 + 1);
    const int green = static_cast<int>((selected >> 8) & 0xFF);
    // Blending twice takes 255 to about 128 and then to about 64. The bounds rule out an item that
    // is not drawn (0) and one blended only once (0x80).
    EXPECT_TRUE(green > 0 && green < 0x80) << std::hex << selected;
}

TEST_F(Strips, AddAndRemoveKeepGroupsInOneSlot)
{
    CMultiElement* strip = LoadStrip(DefaultKeys());
    ASSERT_NE(strip, nullptr);
    // A segment without a sprite is not added, so current has no item to name.
    strip->AddItem(StripSegment{}, "nothing", -1, "", "");
    EXPECT_EQ(strip->GetItemCount(), 0);
    EXPECT_EQ(strip->GetCurrentItemName(), "");

    strip->AddItem(Segment("spt_red"), "a", -1, "", "first");
    strip->AddItem(Segment("spt_green"), "hammer", -1, "tools", "");
    EXPECT_EQ(strip->GetCurrent(), 1);
    strip->SetCurrentItem(0);
    strip->AddItem(Segment("spt_blue"), "saw", -1, "tools", "");
    EXPECT_EQ(strip->GetCurrent(), 0);  // joining a slot changes nothing else
    ASSERT_EQ(Names(strip), (std::vector<std::string>{"a", "hammer"}));
    const StripItem& tools = strip->GetItems()[1];
    EXPECT_EQ(tools.segments.size(), 2u);
    EXPECT_EQ(tools.groupName, "tools");
    EXPECT_EQ(tools.background.sprite, World().GetSprite("spt_group"));
    EXPECT_EQ(strip->GetItems()[0].background.sprite, nullptr);
    EXPECT_EQ(strip->GetItems()[0].description, "first");

    // An ungrouped item given an existing index replaces what is there: "b" takes the place of "a"
    // and does not push it along.
    strip->AddItem(Segment("spt_blue"), "b", 0, "", "");
    strip->AddItem(Segment("spt_blue"), "c", 9, "", "");  // no item there: appended
    EXPECT_EQ(Names(strip), (std::vector<std::string>{"b", "hammer", "c"}));
    EXPECT_EQ(strip->GetCurrentItemName(), "c");
    strip->SelectItemByName("hammer");
    EXPECT_EQ(strip->GetCurrent(), 1);
    EXPECT_EQ(strip->GetRememberedName(), "hammer");
    // An empty or unknown name leaves the current item as it is.
    strip->SelectItemByName("");
    strip->SelectItemByName("none");
    EXPECT_EQ(strip->GetCurrent(), 1);

    // Removing by a group's name takes its slot; current stays on an item.
    strip->SetCurrentItem(2);
    // Both tools go with their slot. Current was 2, which no longer exists, and moves to 1;
    // removing "c" next moves it to 0 in the same way.
    strip->RemoveItem("tools");
    EXPECT_EQ(Names(strip), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(strip->GetCurrent(), 1);
    strip->RemoveItem("c");
    EXPECT_EQ(strip->GetCurrent(), 0);
    strip->SetSelected(0);
    strip->RemoveSelectedItem();
    EXPECT_EQ(strip->GetItemCount(), 0);
    // The selection is an index, so removing its item has to clear it; RemoveAllItems below must
    // do the same.
    EXPECT_EQ(strip->GetSelected(), -1);
    strip->AddItem(Segment("spt_red"), "d", -1, "", "");
    strip->SetSelected(0);
    strip->RemoveAllItems();
    EXPECT_EQ(strip->GetItemCount(), 0);
    EXPECT_EQ(strip->GetSelected(), -1);
    strip->RemoveSelectedItem();  // nothing selected: nothing happens
}

TEST_F(Strips, ItemsSlideInFromBeyondTheVisibleSlots)
{
    CMultiElement* strip = LoadStrip(DefaultKeys());
    ASSERT_NE(strip, nullptr);
    strip->AddItem(Segment("spt_green"), "a", -1, "", "");
    for (int i = 0; i < 4; ++i) strip->AddItem(Segment("spt_red"), "r" + std::to_string(i), -1, "", "");
    // The additions left the last item current. Starting from 1 puts items 1 to 3 in the three
    // slots.
    strip->SetCurrentItem(1);
    strip->Shift(-1);  // item 0 enters from the left of the first slot
    Run(1);
    const float slide = strip->GetSlideOffset().x;
    // The checks below need the strip in mid-slide: at 0 item 0 would already fill its slot, and
    // at -kPitch it would not have moved yet.
    ASSERT_LT(slide, 0.0f);
    ASSERT_GT(slide, -kPitch);
    const std::vector<DWORD> screen = LastScreen();
    // Item 0, now current, is drawn at the slide; item 3 leaves past the last slot, still drawn.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + slide + 28, kSlotY + 5), kGreen));
    // Four items are drawn during the slide, one more than the slots; otherwise item 3 would
    // vanish at once instead of gliding out.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 3 * kPitch + slide + 2, kSlotY + 5), kRed));
}

}  // namespace
