// List boxes read the mouse themselves in their update and in their item pass; here the mouse and the keys are
// scripted through the real engine, headless, and the GUI runs as the shell runs it.
#include "CBaseListBox.h"
#include "CButton.h"
#include "CEditField.h"
#include "CText.h"
#include "CToolTip.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// What a list reported, with the item its event was about.
struct ListEvent {
    int code;
    int value;
    std::string text;  // "-" without an event item
    // Number of the frame within the current Run. Run sets it, so two events from different runs
    // can carry the same number.
    int frame;
};

// Builds one main list from XML through Load, drives it with scripted input through Run, and
// records in events_ what the list reports. Subscriptions are made with the main list as their
// source, so an event that starts in the second list is seen here only when the main list passes
// it on.
class ListBoxes : public GuiMemoryTest {
protected:
    // The main list at (100, 100), 200 x 300; its template text at (10, 0), 180 x 20; rows 20 apart.
    static constexpr float kListY = 100;
    // Rows span x 110 to 290, from the template's x of 10 and width of 180, so 150 leaves room to
    // drag 30 units sideways and stay on a row.
    static constexpr float kRowX = 150;

    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        // Added before any layout is loaded. The main list names spt_open and spt_close in its
        // XML, and Sprite() looks the others up in the loaded layout's resources.
        AddSprite("spt_red", 16, 16, 0xFFFF0000);
        AddSprite("spt_green", 16, 16, 0xFF00FF00);
        AddSprite("spt_open", 8, 8, 0xFF0000FF);
        AddSprite("spt_close", 8, 8, 0xFFFFFF00);
    }

    // keys: more layout keys of the main list.
    void Load(bool second = true, bool edit = true, const std::string& keys = "")
    {
        // Builds one hidden Text control. A list refers to it by id as the template of its rows,
        // and its x, width and height give the rows their place and size.
        auto text = [](const char* name, int id, int x, int width) {
            return Ctrl("<type>Text</type><name>" + std::string(name) + "</name><id>" + std::to_string(id) +
                        "</id><pos x=\"" + std::to_string(x) + "\" y=\"0\"/><width>" + std::to_string(width) +
                        "</width><height>20</height><font_name>fnt_main</font_name><visible>0</visible>");
        };
        // The ids 1 to 6 given to the children are the ones the main list's text_id, edit_id,
        // listbox_id, button1, button2 and tool_tip_id refer to. Change them on both sides
        // together.
        std::string children = text("template", 1, 10, 180);
        // Without it the main list still names edit_id 2, but no child answers to that id. The
        // rename test relies on this.
        if (edit)
            children += Ctrl("<type>Edit</type><name>edit</name><id>2</id><width>180</width><height>20</height>"
                             "<font_name>fnt_main</font_name><visible>0</visible>");
        // The second list has a layout file of its own with its own template, so its text_id of 1
        // does not refer to the main list's template.
        if (second)
            children += Ctrl("<type>ListBox</type><name>sub</name><id>3</id><pos x=\"20\" y=\"0\"/><width>160</width>"
                             "<height>100</height><visible>0</visible><ext_path>Data/Test/sub.xml</ext_path>"
                             "<text_id>1</text_id><height_step>20</height_step>");
        // The scroll buttons stand at x 290 to 300 on the screen, to the right of the rows, so
        // clicks at kRowX never land on them.
        children += Ctrl("<type>Button</type><name>up</name><id>4</id><pos x=\"190\" y=\"0\"/><width>10</width>"
                         "<height>10</height><subtype>box</subtype>");
        children += Ctrl("<type>Button</type><name>down</name><id>5</id><pos x=\"190\" y=\"290\"/><width>10</width>"
                         "<height>10</height><subtype>box</subtype>");
        children += Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tip</name><id>6</id>"
                         "<width>60</width><height>30</height><visible>0</visible>");
        vfs_.Add("Data/Test/list.xml", LayoutFile(children));
        vfs_.Add("Data/Test/sub.xml", LayoutFile(text("template", 1, 0, 160)));
        const std::string list =
            Ctrl("<type>ListBox</type><name>list</name><pos x=\"100\" y=\"100\"/><width>200</width><height>300</height>"
                 "<ext_path>Data/Test/list.xml</ext_path><text_id>1</text_id><edit_id>2</edit_id>"
                 "<listbox_id>3</listbox_id><button1>4</button1><button2>5</button2><tool_tip_id>6</tool_tip_id>"
                 "<height_step>20</height_step><open_factor_spt>spt_open</open_factor_spt>"
                 "<close_factor_spt>spt_close</close_factor_spt><oc_factor_dx>170</oc_factor_dx>" +
                 keys);
        vfs_.Add(GuiLayoutFile(kLayoutSplash), LayoutFile(list));
        // An ASSERT macro returns from the function it stands in, so Load has to stay void.
        ASSERT_TRUE(LoadGuiLayout(kLayoutSplash));
        list_ = dynamic_cast<CBaseListBox*>(FindGuiControl(kLayoutSplash, "list"));
        ASSERT_NE(list_, nullptr);
        sub_ = dynamic_cast<CBaseListBox*>(list_->GetChild("sub"));
        // Checks both ways: the child is found when it was asked for, and is absent when it was
        // not.
        ASSERT_EQ(sub_ != nullptr, second);
        if (sub_) {
            EXPECT_TRUE(sub_->IsSecondList());
        }
        // Comes after list_ has been found, because each subscription is tied to that pointer.
        // Loading a second time in one test needs the old subscriptions cleared first.
        Watch<kGuiItemDoubleClick>();
        Watch<kGuiEditAccepted>();
        Watch<kGuiItemRemoving>();
        Watch<kGuiItemDropped>();
        Watch<kGuiItemDragging>();
        Watch<kGuiHoverChanged>();
    }

    // Usable only after a layout has been loaded, since the lookup goes through the splash
    // layout's own resources.
    hgeSprite* Sprite(const char* name) { return GuiManager::GetLayout(kLayoutSplash)->resources->GetSprite(name); }
    // Vertical middle of a row in an unscrolled list: row 1 gives 100 + 20 + 10 = 130.
    static float RowY(int row) { return kListY + 20.0f * static_cast<float>(row) + 10.0f; }
    // Runs frames, counting them across runs so events carry the frame of the run they came in.
    void Run(int count, const std::vector<ScriptedInput>& script, const std::function<void(int)>& after = {})
    {
        // Events of the first frame arrive before the first callback, so the count starts at 1.
        // The callback of frame n then moves it to n + 1 for the next update. Scripted frame
        // numbers start again with each Run, while the pointer and a held button carry over, which
        // lets a test press in one run and release in another.
        frame_ = 1;
        RunGuiFrames(count, script, [&](int frame) {
            if (after) after(frame);
            frame_ = frame + 1;  // events come from the updates
        });
    }
    // Every code but the hover reports of the tool tip.
    std::vector<int> Codes() const
    {
        // Hover reports come whenever the scripted pointer enters a row, so tests that care about
        // clicks, drags or renames compare this list instead of events_ itself.
        std::vector<int> codes;
        for (const ListEvent& e : events_)
            if (e.code != kGuiHoverChanged) codes.push_back(e.code);
        return codes;
    }
    std::vector<ListEvent> Of(int code) const
    {
        std::vector<ListEvent> of;
        for (const ListEvent& e : events_)
            if (e.code == code) of.push_back(e);
        return of;
    }
    int Count(int code) const
    {
        int n = 0;
        for (const ListEvent& e : events_) n += e.code == code;
        return n;
    }
    static DWORD Pixel(const std::vector<DWORD>& screen, int x, int y)
    {
        // The picture is stored row by row, so (318, 258) is at 258 * kGuiScreenWidth + 318.
        return screen[static_cast<size_t>(y) * kGuiScreenWidth + static_cast<size_t>(x)];
    }

    CBaseListBox* list_ = nullptr;
    // Stays null after Load(false), so only tests that load the second list may use it.
    CBaseListBox* sub_ = nullptr;
    // Grows across runs until a test clears it. Tests that loop over cases clear it at the start
    // of each case, otherwise counts would include earlier cases.
    std::vector<ListEvent> events_;
    int frame_ = 0;

private:
    // The callback captures nothing, so the event code has to be fixed at compile time as a
    // template argument, and the fixture reaches the callback through the listener pointer.
    template <int Code>
    void Watch()
    {
        GuiEventRegistry::Subscribe(kControlEventChannel, Code, list_, this, [](void* source, void* listener) {
            // A pointer cast to void* may only be cast back to the type it had, which is why the
            // subscription passes this from a ListBoxes member and list_ as a CBaseListBox*.
            auto* self = static_cast<ListBoxes*>(listener);
            auto* list = static_cast<CBaseListBox*>(source);
            // Read inside the callback because the item belongs to the event being reported; after
            // a relay the list answers null here.
            const CListBoxBaseElement* item = list->GetEventItem();
            // The text is copied and stored before onEvent_ runs, so a hook that removes items
            // cannot change what was recorded.
            self->events_.push_back({Code, list->GetEventValue(), item ? item->text : "-", self->frame_});
            if (self->onEvent_) self->onEvent_(Code);
        });
    }

protected:
    // Optional hook run inside the event, while the list is still in the middle of its work. Tests
    // use it to look at the list or to change it at that moment.
    std::function<void(int code)> onEvent_;
};

}  // namespace

TEST_F(ListBoxes, ItemsAreAddedLookedUpAndRemovedWithTheRemovalReportedFirst)
{
    Load();
    EXPECT_EQ(list_->AddItem("", 5), nullptr);
    EXPECT_EQ(list_->GetItemCount(), 0) << "an empty text adds nothing";
    CListBoxBaseElement* anna = list_->AddItem("Anna", 1);
    ASSERT_NE(anna, nullptr);
    list_->AddItem("Ben", 2);
    list_->AddItem("Cleo", 3);
    EXPECT_EQ(list_->GetItem(0), anna);
    EXPECT_EQ(list_->GetItem(-1), nullptr);
    EXPECT_EQ(list_->GetItem(3), nullptr);

    // Starts at a value no count can have, so a missing event would show as -1 and not pass for a
    // count.
    int countDuringEvent = -1;
    onEvent_ = [&](int code) {
        if (code == kGuiItemRemoving) countDuringEvent = list_->GetItemCount();
    };
    // Selects "Ben", so after the removal "Cleo" moves from index 2 to 1.
    list_->SetSelected(1);
    list_->RemoveSelected();
    EXPECT_EQ(Codes(), std::vector<int>{kGuiItemRemoving});
    EXPECT_EQ(countDuringEvent, 3) << "the event comes before the removal";
    ASSERT_EQ(list_->GetItemCount(), 2);
    EXPECT_EQ(list_->GetItem(1)->text, "Cleo");
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_EQ(list_->GetItem(0), anna) << "items keep their address while others go";

    list_->SetSelected(0);
    // Index 7 does not exist in a list of two items. Nothing is removed and no event comes, but
    // the selection is still dropped.
    list_->RemoveItemAt(7);
    EXPECT_EQ(list_->GetSelected(), -1) << "cleared even when there was nothing to remove";
    list_->RemoveSelected();
    EXPECT_EQ(Count(kGuiItemRemoving), 1) << "no item, no event";
    EXPECT_EQ(list_->GetItemCount(), 2);
}

TEST_F(ListBoxes, AListenerThatRemovesItemsDuringTheRemovalEventLeavesTheRightItemRemoved)
{
    Load();
    for (const char* name : {"Anna", "Ben", "Cleo"}) list_->AddItem(name, 1);
    onEvent_ = [&](int code) {
        // The hook removes "Anna" while the removal of "Cleo" is being reported, which moves
        // "Cleo" from index 2 to 1. The check for three items lets the hook act only once.
        if (code == kGuiItemRemoving && list_->GetItemCount() == 3) list_->RemoveSelectedItemQuietly();
    };
    list_->SetSelected(0);
    // Must end with "Cleo" gone although her index changed during the event. Going by the old
    // index 2, now past the end, would leave both "Ben" and "Cleo".
    list_->RemoveItemAt(2);
    ASSERT_EQ(list_->GetItemCount(), 1);
    EXPECT_EQ(list_->GetItem(0)->text, "Ben");
}

TEST_F(ListBoxes, RemovingTheSelectedItemQuietlyLeavesTheSelectionOnTheFollowingItem)
{
    struct Case {
        int selected;
        std::vector<std::string> left;
        int selectedAfter;
    };
    // Removing index 1 lets "Cleo" slide into the selected place, so the selection stays 1.
    // Removing the last item leaves index 2 past the end, so it becomes -1. A selection of 5 or -1
    // removes nothing and also ends as -1.
    const Case cases[] = {
        {1, {"Anna", "Cleo"}, 1},
        {2, {"Anna", "Ben"}, -1},
        {5, {"Anna", "Ben", "Cleo"}, -1},
        {-1, {"Anna", "Ben", "Cleo"}, -1},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Each case starts again from three items, since the one before may have removed one.
        list_->Clear();
        for (const char* name : {"Anna", "Ben", "Cleo"}) list_->AddItem(name, 1);
        list_->SetSelected(c.selected);
        list_->RemoveSelectedItemQuietly();
        std::vector<std::string> left;
        for (int i = 0; i < list_->GetItemCount(); ++i) left.push_back(list_->GetItem(i)->text);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(list_->GetSelected(), c.selectedAfter);
    }
    // Covers all four cases together: neither the quiet removal nor Clear reports anything.
    EXPECT_TRUE(events_.empty());
}

TEST_F(ListBoxes, SubItemsAreCopiedIntoTheSecondListWhichClearingTheFirstOnlyResets)
{
    Load();
    CListBoxBaseElement* fruit = list_->AddItem("Fruit", 1);
    EXPECT_EQ(fruit->AddChild(nullptr, 5), nullptr);
    EXPECT_TRUE(fruit->subItems.empty()) << "a sub-item needs an icon";
    fruit->AddChild(Sprite("spt_red"), 11)->text = "apple";
    fruit->AddChild(Sprite("spt_green"), 12)->text = "pear";
    // Without a target list nothing is copied and the count returned is 0.
    EXPECT_EQ(fruit->FillListBox(nullptr), 0);

    // An entry that must be gone after the fill: two items remain, not three, so filling replaces
    // the contents instead of adding to them.
    sub_->AddItem("old", 99);
    EXPECT_EQ(fruit->FillListBox(sub_), 2);
    ASSERT_EQ(sub_->GetItemCount(), 2);
    EXPECT_EQ(sub_->GetItem(0)->text, "apple");
    EXPECT_EQ(sub_->GetItem(1)->userValue, 12);
    fruit->subItems[0].text = "changed";
    EXPECT_EQ(sub_->GetItem(0)->text, "apple") << "the second list holds copies";

    // Gives the second list a selection and a drag in progress, so that the reset by the first
    // list's Clear can be told from values that were already at rest.
    sub_->SetSelected(1);
    sub_->SetState(CBaseListBox::kStateDragging);
    list_->SetSelected(0);
    list_->Clear();
    EXPECT_EQ(list_->GetItemCount(), 0);
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_EQ(sub_->GetSelected(), -1);
    EXPECT_EQ(sub_->GetState(), CBaseListBox::kStateIdle);
    EXPECT_EQ(sub_->GetItemCount(), 2) << "the second list keeps its items";
}

TEST_F(ListBoxes, AClickSelectsTheItemUnderThePointerOnRelease)
{
    Load(false);
    for (const char* name : {"Anna", "Ben", "Cleo"}) list_->AddItem(name, 1);
    // The button stays down when this run ends, so the state between press and release can be
    // checked. The release follows in the next run.
    Run(3, {MoveAt(1, kRowX, RowY(1)), PressAt(2)});
    EXPECT_EQ(list_->GetHovered(), 1);
    EXPECT_EQ(list_->GetSelected(), -1) << "not on the press";
    Run(3, {ReleaseAt(1)});
    EXPECT_EQ(list_->GetSelected(), 1);

    // Below the last row and outside the list nothing is hit and the selection stays.
    Run(4, ClickAt(1, kRowX, RowY(5)));
    // Three rows end at y 160 and the click was at y 210, so the list was hit but no row was.
    EXPECT_EQ(list_->GetHovered(), -1);
    // x 40 lies left of the list, which begins at 100.
    Run(4, ClickAt(1, 40, RowY(2)));
    EXPECT_EQ(list_->GetSelected(), 1);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ListBoxes, AnEmptyListAndASelectionPastTheEndAnswerClicksDoubleClicksAndDragsWithoutItems)
{
    Load(false);
    // Two presses three frames apart, the second followed by a move of 20 units while held: enough
    // for both a double click and a drag if there were an item.
    Run(12, {MoveAt(1, kRowX, RowY(0)), PressAt(2), ReleaseAt(3), PressAt(5), MoveAt(6, kRowX + 20, RowY(0)),
             ReleaseAt(8)});
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_EQ(list_->GetState(), CBaseListBox::kStateIdle);
    EXPECT_TRUE(events_.empty());

    // A selection left past the end: drawn, updated and removed without touching another item.
    list_->AddItem("Anna", 4);
    list_->AddItem("Ben", 5);
    // Index 1 is the last of two items. Its quiet removal leaves the index past the end, so the
    // selection must become -1.
    list_->SetSelected(1);
    list_->RemoveSelectedItemQuietly();
    EXPECT_EQ(list_->GetSelected(), -1);
    // Puts the selection past the end on purpose: only index 0 exists.
    list_->SetSelected(3);
    list_->SetState(CBaseListBox::kStateRenameRequested);
    Run(4, {MoveAt(1, kRowX, RowY(0))});
    EXPECT_EQ(list_->GetState(), CBaseListBox::kStateRenameRequested) << "no item to rename";
    list_->SetState(CBaseListBox::kStateIdle);
    // With the selection at 3 there is nothing to remove. "Anna" must stay and no removal may be
    // reported, yet the selection is cleared.
    list_->RemoveSelected();
    EXPECT_EQ(list_->GetSelected(), -1);
    ASSERT_EQ(list_->GetItemCount(), 1);
    // Codes() is used here and not events_, because the pointer has meanwhile rested on a row and
    // that gives a hover report.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ListBoxes, AnItemRemovedDuringADragIsNotReplacedByItsNeighbour)
{
    struct Case {
        const char* what;
        int removed;
        const char* dropped;
    };
    // "Ben" is dragged from index 1. Removing index 0 moves him to 0, and the drop must still name
    // him. When he is removed himself the drop is still reported, but without an item, and "Cleo",
    // who takes over index 1, must not be named.
    const Case cases[] = {
        {"an item before the dragged one", 0, "Ben"},
        {"the dragged item itself", 1, "-"},
        {"an item after it", 2, "Ben"},
    };
    Load(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list_->Clear();
        for (const char* name : {"Anna", "Ben", "Cleo"}) list_->AddItem(name, 1);
        events_.clear();
        // Press and move only. The run ends with the button held, so the item can be removed in
        // the middle of the drag.
        Run(6, {MoveAt(1, kRowX, RowY(1)), PressAt(2), MoveAt(3, kRowX + 30, RowY(1))});
        ASSERT_EQ(list_->GetState(), CBaseListBox::kStateDragging);
        list_->RemoveItemAt(c.removed);
        Run(4, {ReleaseAt(1)});
        const std::vector<ListEvent> drops = Of(kGuiItemDropped);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].text, c.dropped);
        // Moves the pointer off the list before the next case builds its rows.
        Run(3, {MoveAt(1, 1000, 700)});
    }
}

TEST_F(ListBoxes, ADoubleClickReportsTheSelectedItemOnEveryUpdateUntilTimeOrMovementEndsIt)
{
    struct Case {
        const char* what;
        int secondPress;  // frame; the first press is at frame 2
        int moveAway;     // frame the pointer moves 5 units, 0 never
        bool fires;
        int lastBefore;  // the last event comes before this frame
    };
    // At 60 frames a second, 0.35 s after the second press is 21 frames after it.
    const Case cases[] = {
        {"two quick clicks", 5, 0, true, 5 + 22},
        {"two clicks half a second apart", 32, 0, false, 0},
        {"a quick double click, then the pointer moves away", 5, 12, true, 12},
    };
    Load(false);
    list_->SetDragEnabled(false);
    list_->AddItem("Anna", 4);
    list_->AddItem("Ben", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        std::vector<ScriptedInput> script = {MoveAt(1, kRowX, RowY(1)), PressAt(2),       ReleaseAt(3),
                                             PressAt(c.secondPress),     ReleaseAt(c.secondPress + 1)};
        if (c.moveAway) script.push_back(MoveAt(c.moveAway, kRowX + 5, RowY(1)));
        // 60 frames last one second, so the 0.35 s window has closed well before the run ends.
        Run(60, script);
        const std::vector<ListEvent> clicks = Of(kGuiItemDoubleClick);
        if (!c.fires) {
            EXPECT_TRUE(clicks.empty());
        } else {
            ASSERT_GT(clicks.size(), 1u) << "repeated while the condition holds";
            // The first report comes in a later update than the one of the second press.
            EXPECT_GT(clicks.front().frame, c.secondPress);
            EXPECT_LT(clicks.back().frame, c.lastBefore);
            // Together with the check above this pins the last report to one of the two frames
            // before the limit: 25 or 26 for the first case, 10 or 11 for the third.
            EXPECT_GE(clicks.back().frame, c.lastBefore - 2);
            for (const ListEvent& e : clicks) EXPECT_EQ(e.value, 5);
        }
        EXPECT_EQ(list_->GetSelected(), 1);
        // Also keeps the cases apart in time. The closest pair is a press at frame 32 and the next
        // case's first at frame 2: 28 + 10 + 2 = 40 frames, beyond the 21 that would join them to
        // a double click.
        Run(10, {MoveAt(1, 1000, 700)});
    }
}

TEST_F(ListBoxes, PressingAndMovingFiveUnitsDragsAnEnabledItem)
{
    struct Case {
        const char* what;
        int item;
        float move;  // units the pointer moves while held
        bool dragEnabled;
        bool drags;
    };
    // The limit is inclusive: 5 units start a drag, 3 do not. The item must also be enabled and
    // dragging switched on.
    const Case cases[] = {
        {"moved far enough", 0, 10, true, true},
        {"moved exactly five units", 0, 5, true, true},
        {"moved less is a click", 0, 3, true, false},
        {"a disabled item", 1, 10, true, false},
        {"dragging switched off", 0, 10, false, false},
    };
    Load();
    CListBoxBaseElement* anna = list_->AddItem("Anna", 4);
    anna->icon = Sprite("spt_red");
    // The second row serves the disabled case; its item index 1 picks the row through RowY.
    list_->AddItem("Ben", 5)->enabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        list_->SetDragEnabled(c.dragEnabled);
        EXPECT_EQ(sub_->IsDragEnabled(), c.dragEnabled) << "the second list follows";
        std::vector<int> states;
        // The pointer moves only sideways, so it stays on the row of the tested item whatever the
        // distance.
        const float y = RowY(c.item);
        Run(12, {MoveAt(1, kRowX, y), PressAt(2), MoveAt(3, kRowX + c.move, y), ReleaseAt(8)},
            [&](int) { states.push_back(list_->GetState()); });
        if (c.drags) {
            EXPECT_EQ(states[3], CBaseListBox::kStateDragging);
            // The move comes at frame 3 and the release at frame 8; the four frames between them,
            // 4 to 7, give the four reports.
            EXPECT_EQ(Count(kGuiItemDragging), 4) << "every update while held";
            ASSERT_EQ(Count(kGuiItemDropped), 1);
            EXPECT_EQ(Of(kGuiItemDropped).back().text, "Anna");
            EXPECT_EQ(Of(kGuiItemDropped).back().value, 4);
            // No dragging report may follow the drop.
            EXPECT_EQ(Codes().back(), kGuiItemDropped);
            EXPECT_EQ(list_->GetDraggedItem(), -1);
            EXPECT_EQ(list_->GetDraggedIcon(), nullptr) << "cleared on the drop";
        } else {
            EXPECT_EQ(Count(kGuiItemDragging) + Count(kGuiItemDropped), 0);
            for (int s : states) EXPECT_NE(s, CBaseListBox::kStateDragging);
        }
        EXPECT_EQ(list_->GetState(), CBaseListBox::kStateIdle);
        Run(3, {MoveAt(1, 1000, 700)});
    }
}

TEST_F(ListBoxes, TheDraggedIconFollowsThePointer)
{
    Load(false);
    list_->AddItem("Anna", 4)->icon = Sprite("spt_red");
    // The pointer ends at (350, 260), outside the list, which spans x 100 to 300, and the drag
    // goes on.
    Run(6, {MoveAt(1, kRowX, RowY(0)), PressAt(2), MoveAt(3, kRowX + 200, RowY(0) + 150)});
    ASSERT_EQ(list_->GetState(), CBaseListBox::kStateDragging);
    EXPECT_EQ(list_->GetDraggedIcon(), Sprite("spt_red"));
    // The icon keeps its distance to the pointer: it starts at the row's corner (110, 100) and
    // moves by the pointer's own travel of (200, 150).
    EXPECT_FLOAT_EQ(list_->GetDraggedIconX(), 110 + 200);
    EXPECT_FLOAT_EQ(list_->GetDraggedIconY(), 100 + 150);
    const std::vector<DWORD> screen = LastScreen();
    // The middle of the 16 x 16 icon at its new place (310, 250). The next check looks at the
    // middle of its old place at (110, 100).
    EXPECT_EQ(Pixel(screen, 318, 258), 0xFFFF0000u);
    EXPECT_NE(Pixel(screen, 118, 108), 0xFFFF0000u) << "the icon has left the row";
    Run(3, {ReleaseAt(1)});
}

// Once its owner takes the drag over (as the shop does once the goods leave the list), the list stops dragging
// and no longer draws the dragged item's icon; the other items keep theirs.
TEST_F(ListBoxes, ADragTakenOverHidesOnlyTheDraggedItemsIcon)
{
    Load(false);
    list_->AddItem("Anna", 4)->icon = Sprite("spt_red");
    list_->AddItem("Bert", 5)->icon = Sprite("spt_green");
    Run(6, {MoveAt(1, kRowX, RowY(0)), PressAt(2), MoveAt(3, kRowX + 200, RowY(0) + 150)});
    ASSERT_EQ(list_->GetState(), CBaseListBox::kStateDragging);
    // Switches dragging off while the button is still held, the way an owner takes the drag over.
    list_->SetDragEnabled(false);
    Run(2, {});
    const std::vector<DWORD> screen = LastScreen();
    EXPECT_NE(Pixel(screen, 318, 258), 0xFFFF0000u) << "the dragged icon is the owner's to draw";
    // The second row starts at (110, 120), so this is the middle of its icon.
    EXPECT_EQ(Pixel(screen, 118, 128), 0xFF00FF00u) << "the next row's icon stays";
    list_->SetDragEnabled(true);
    Run(3, {ReleaseAt(1)});
}

TEST_F(ListBoxes, ClicksOnItemsWithSubItemsOpenThemInTheSecondList)
{
    Load();
    CListBoxBaseElement* fruit = list_->AddItem("Fruit", 1);
    fruit->AddChild(Sprite("spt_red"), 11)->text = "apple";
    fruit->AddChild(Sprite("spt_red"), 12)->text = "pear";
    list_->AddItem("Stone", 2);
    list_->AddItem("Wood", 3)->AddChild(Sprite("spt_green"), 21)->text = "oak";

    Run(5, ClickAt(1, kRowX, RowY(0)));
    EXPECT_EQ(list_->GetSelected(), 0);
    EXPECT_TRUE(list_->GetItem(0)->expanded);
    // Opening an item fills the second list with its sub-items.
    ASSERT_EQ(sub_->GetItemCount(), 2);
    EXPECT_EQ(sub_->GetItem(1)->text, "pear");
    // The second list takes two of its rows under "Fruit": the rows below move down.
    EXPECT_EQ(list_->ItemAt(kRowX, RowY(1)), -1);
    // The order on screen is now Fruit, apple, pear, Stone, Wood, so "Stone", item 1, is found at
    // the fourth row.
    EXPECT_EQ(list_->ItemAt(kRowX, RowY(3)), 1);
    Run(2, {MoveAt(1, kRowX, RowY(2))});
    EXPECT_EQ(sub_->GetHovered(), 1) << "the second list is drawn and hit under the item";

    Run(5, ClickAt(1, kRowX, RowY(3)));
    EXPECT_EQ(list_->GetSelected(), 0) << "an item without sub-items leaves the selection";
    EXPECT_TRUE(list_->GetItem(0)->expanded);

    // "Wood" is item 2 but stands in the fifth row while "Fruit" is open with two sub-items.
    Run(5, ClickAt(1, kRowX, RowY(4)));
    EXPECT_EQ(list_->GetSelected(), 2);
    EXPECT_TRUE(list_->GetItem(2)->expanded);
    EXPECT_FALSE(list_->GetItem(0)->expanded) << "the previous item closes";
    ASSERT_EQ(sub_->GetItemCount(), 1);
    EXPECT_EQ(sub_->GetItem(0)->userValue, 21);

    // With "Fruit" closed "Wood" is back in the third row, and its only sub-item is drawn below
    // it.
    Run(5, ClickAt(1, kRowX, RowY(2)));
    EXPECT_FALSE(list_->GetItem(2)->expanded) << "a second click closes it";
    EXPECT_EQ(list_->GetSelected(), -1);
}

TEST_F(ListBoxes, TheSecondListsDoubleClicksAndDragsAreRelayedWithItsItem)
{
    Load();
    CListBoxBaseElement* fruit = list_->AddItem("Fruit", 1);
    fruit->AddChild(Sprite("spt_red"), 11)->text = "apple";
    fruit->AddChild(Sprite("spt_red"), 12)->text = "pear";
    Run(5, ClickAt(1, kRowX, RowY(0)));
    ASSERT_TRUE(list_->GetItem(0)->expanded);

    // "pear" is drawn under "Fruit", second row of the second list.
    Run(12, {MoveAt(1, kRowX, RowY(2)), PressAt(2), MoveAt(3, kRowX, RowY(2) + 30), ReleaseAt(6)});
    // The fixture listens to the main list only, so these events prove that it passes on what
    // happens in its second list.
    EXPECT_GT(Count(kGuiItemDragging), 0);
    ASSERT_EQ(Count(kGuiItemDropped), 1);
    for (int code : {kGuiItemDragging, kGuiItemDropped})
        for (const ListEvent& e : Of(code)) {
            EXPECT_EQ(e.text, "pear");
            EXPECT_EQ(e.value, 12);
        }
    EXPECT_EQ(list_->GetEventItem(), nullptr) << "cleared after the relay";

    events_.clear();
    // Row 1 on the screen is "apple", the first row of the second list. The presses at frames 2
    // and 4 are close enough for a double click.
    Run(12, {MoveAt(1, kRowX, RowY(1)), PressAt(2), ReleaseAt(3), PressAt(4), ReleaseAt(5)});
    ASSERT_GT(Count(kGuiItemDoubleClick), 0);
    EXPECT_EQ(Of(kGuiItemDoubleClick).front().text, "apple");
}

TEST_F(ListBoxes, RenamingStoresTheNameOrRemovesANewItemLeftWithout)
{
    // newItem chooses how the rename begins: by BeginNewItem, or by a request on the selected
    // existing item. items and codes are what must remain and what must have been reported after
    // the keys.
    struct Case {
        const char* what;
        bool newItem;
        std::vector<ScriptedInput> keys;
        std::vector<std::string> items;
        std::vector<int> codes;
    };
    // One backspace for each letter of "Ann", then Enter.
    const std::vector<ScriptedInput> erase = {KeyAt(1, HGEK_BACKSPACE), KeyAt(2, HGEK_BACKSPACE),
                                              KeyAt(3, HGEK_BACKSPACE), KeyAt(4, HGEK_ENTER)};
    // A new item goes to the front of the list, so "Bob" comes before "Ann". Left empty or
    // cancelled it is removed again, with a removal event. An existing item is never removed:
    // emptied it keeps an empty text without any event, and cancelled it keeps its old name.
    const Case cases[] = {
        {"a new item named", true, {TypeAt(1, "Bob"), KeyAt(5, HGEK_ENTER)}, {"Bob", "Ann"}, {kGuiEditAccepted}},
        {"a new item left empty", true, {KeyAt(1, HGEK_ENTER)}, {"Ann"}, {kGuiItemRemoving}},
        {"a new item cancelled", true, {TypeAt(1, "Bo"), KeyAt(4, HGEK_ESCAPE)}, {"Ann"}, {kGuiItemRemoving}},
        {"an existing item renamed", false, {KeyAt(1, HGEK_BACKSPACE), TypeAt(2, "y"), KeyAt(4, HGEK_ENTER)},
         {"Any"}, {kGuiEditAccepted}},
        {"an existing item emptied", false, erase, {""}, {}},
        {"an existing item's rename cancelled", false, {TypeAt(1, "zz"), KeyAt(4, HGEK_ESCAPE)}, {"Ann"}, {}},
    };
    Load(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list_->Clear();
        list_->AddItem("Ann", 7);
        events_.clear();
        if (c.newItem) {
            list_->BeginNewItem();
        } else {
            list_->SetSelected(0);
            list_->SetState(CBaseListBox::kStateRenameRequested);
        }
        // One update turns the request into an open edit field. The keys may only be sent after
        // that, or no field would be there to take them.
        Run(1, {});
        ASSERT_EQ(list_->GetState(), CBaseListBox::kStateRenaming);
        auto* edit = dynamic_cast<CEditField*>(list_->GetChild("edit"));
        ASSERT_TRUE(edit->IsEditing());
        Run(8, c.keys);
        EXPECT_EQ(list_->GetState(), CBaseListBox::kStateIdle);
        EXPECT_FALSE(edit->IsEditing());
        std::vector<std::string> items;
        for (int i = 0; i < list_->GetItemCount(); ++i) items.push_back(list_->GetItem(i)->text);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(Codes(), c.codes);
    }
}

TEST_F(ListBoxes, ARenameRequestWaitsForASelectedItemAndAnEditField)
{
    Load(false, false);
    list_->AddItem("Ann", 7);
    // Only asks for the rename. Without an edit field the request is neither carried out nor
    // dropped.
    list_->BeginNewItem();
    Run(3, {});
    EXPECT_EQ(list_->GetState(), CBaseListBox::kStateRenameRequested) << "no edit field";

    // Load replaces list_ and subscribes again, so the first layout and the subscriptions tied to
    // its list are cleared away before it.
    GuiManager::UnloadCurrentLayout();
    GuiEventRegistry::Clear();
    Load(false);
    list_->AddItem("Ann", 7);
    list_->SetState(CBaseListBox::kStateRenameRequested);
    Run(3, {});
    EXPECT_EQ(list_->GetState(), CBaseListBox::kStateRenameRequested) << "no selected item";
    // The waiting request is taken up by the next update once an item is selected.
    list_->SetSelected(0);
    Run(1, {});
    EXPECT_EQ(list_->GetState(), CBaseListBox::kStateRenaming);
}

TEST_F(ListBoxes, HeldScrollButtonsMoveTheRowsWithinTheContent)
{
    Load(false);
    // Template height 20 + 16 rows of 20 = 340 units in a list 300 high: 40 units to scroll.
    for (int i = 0; i < 17; ++i) list_->AddItem("item " + std::to_string(i), i);
    auto* up = dynamic_cast<CButton*>(list_->GetChild("up"));
    auto* down = dynamic_cast<CButton*>(list_->GetChild("down"));
    ASSERT_TRUE(up && down);
    // Both buttons stop reacting, so the states set by hand below hold through whole runs.
    up->SetReacts(false);
    down->SetReacts(false);

    down->SetState(CButton::kStatePressed);
    // The rows move one unit in each update, so ten frames scroll ten units.
    Run(10, {});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 10);
    // At y 115 the pointer is 15 units into the list; with 10 units scrolled that is 25 into the
    // content, which is item 1. Unscrolled it would be item 0.
    EXPECT_EQ(list_->ItemAt(kRowX, RowY(0) + 5), 1) << "moved half a row";
    // 10 + 50 would be 60, but the offset stops at 40.
    Run(50, {});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 40) << "not past the last row";
    EXPECT_EQ(list_->ItemAt(kRowX, RowY(0)), 2);

    // Both buttons are now held. The hover variant of the pressed state counts as held too, which
    // the way back to 0 shows once the other button is let go.
    up->SetState(CButton::kStatePressedHover);
    Run(10, {});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 40) << "the button toward the last item wins";
    down->SetState(CButton::kStateNormal);
    Run(60, {});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 0);

    // Items removed while scrolled: the rows come back rather than leave the list empty-looking.
    up->SetState(CButton::kStateNormal);
    down->SetState(CButton::kStatePressed);
    Run(60, {});
    down->SetState(CButton::kStateNormal);
    // Seven items are left, 20 + 6 * 20 = 140 units, which fit into 300, so there is nothing to
    // scroll. The offset must return to 0 within a single update, not by one unit at a time.
    for (int i = 0; i < 10; ++i) list_->RemoveItemAt(0);
    Run(1, {});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 0);
}

TEST_F(ListBoxes, WhileTheSecondListDragsThePointerNearAnEdgeScrollsOnlyOnceItHasBeenAwayFromBoth)
{
    Load();
    CListBoxBaseElement* fruit = list_->AddItem("Fruit", 1);
    fruit->AddChild(Sprite("spt_red"), 11)->text = "apple";
    fruit->AddChild(Sprite("spt_red"), 12)->text = "pear";
    // Nineteen more rows make the content much taller than the list, so the offsets checked below
    // are not held back by its end.
    for (int i = 1; i < 20; ++i) list_->AddItem("item " + std::to_string(i), i + 1);
    Run(5, ClickAt(1, kRowX, RowY(0)));
    ASSERT_TRUE(list_->GetItem(0)->expanded);

    // "apple", under "Fruit", is dragged; the pointer stays within 80 units of the top edge.
    Run(10, {MoveAt(1, kRowX, RowY(1)), PressAt(2), MoveAt(3, kRowX, RowY(1) + 10)});
    // The drag belongs to the second list, while the scrolling it causes is that of the main list.
    ASSERT_EQ(sub_->GetState(), CBaseListBox::kStateDragging);
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 0);
    // The list ends at y 400, so 395 is close to the bottom edge. The pointer jumps there from y
    // 140, near the top edge, without ever being seen away from both.
    Run(10, {MoveAt(1, kRowX, 395)});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 0) << "not armed yet";

    // y 250 is 150 units from either edge, so this arms the scrolling for the rest of the drag.
    Run(2, {MoveAt(1, kRowX, 250)});
    Run(10, {MoveAt(1, kRowX, 395)});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 10) << "armed in the middle, one unit an update";
    // Near the top edge the rows move back by one unit an update: 10 - 4 = 6.
    Run(4, {MoveAt(1, kRowX, 105)});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 6);
    Run(5, {ReleaseAt(1)});
    ASSERT_EQ(Count(kGuiItemDropped), 1);
    EXPECT_EQ(Of(kGuiItemDropped).back().text, "apple");

    // A list that is not dragging disarms: the next drag begins unarmed again.
    Run(10, {MoveAt(1, kRowX, RowY(1) - 6 + 0), PressAt(2), MoveAt(3, kRowX, RowY(1) + 4)});
    // The list is still scrolled by 6, so "apple" is drawn 6 units higher, and the press above was
    // moved up by the same amount to meet it.
    ASSERT_EQ(sub_->GetState(), CBaseListBox::kStateDragging);
    Run(10, {MoveAt(1, kRowX, 395)});
    EXPECT_FLOAT_EQ(list_->GetScrollOffset(), 6);
    Run(3, {ReleaseAt(1)});
}

TEST_F(ListBoxes, TheToolTipFollowsThePointerOverItemsAndEachNewItemIsReported)
{
    Load(false);
    list_->AddItem("Anna", 4);
    list_->AddItem("Ben", 5);
    auto* tip = dynamic_cast<CToolTip*>(list_->GetChild("tip"));
    ASSERT_NE(tip, nullptr);
    Run(4, {MoveAt(1, kRowX, RowY(0))});
    EXPECT_TRUE(tip->IsVisible());
    // The tool tip stands 38 units right of the pointer and 35 below it, here at (188, 145).
    EXPECT_FLOAT_EQ(tip->GetX(), kRowX + 38);
    EXPECT_FLOAT_EQ(tip->GetY(), RowY(0) + 35);
    Run(4, {MoveAt(1, kRowX, RowY(1))});
    Run(4, {MoveAt(1, kRowX + 10, RowY(1))});
    Run(4, {MoveAt(1, 600, 600)});
    EXPECT_FALSE(tip->IsVisible());
    Run(4, {MoveAt(1, kRowX, RowY(1))});
    std::vector<int> values;
    for (const ListEvent& e : events_) {
        EXPECT_EQ(e.code, kGuiHoverChanged);
        // A hover report carries the item's value but no event item.
        EXPECT_EQ(e.text, "-") << "the value only";
        values.push_back(e.value);
    }
    // 4 for "Anna", then 5 for "Ben". Moving within Ben's row adds nothing, nor does leaving the
    // list, but coming back to the same item reports 5 again.
    EXPECT_EQ(values, (std::vector<int>{4, 5, 5}));
}

TEST_F(ListBoxes, ColumnsAreDrawnSideBySideButHitAsOneColumn)
{
    // With three items to a column and columns 100 apart, item 4 is in the second column, second
    // row, drawn from (110 + 100, 100 + 20) = (210, 120).
    Load(false, true, "<max_in_column>3</max_in_column><width_step>100</width_step>");
    for (int i = 0; i < 5; ++i) list_->AddItem("item " + std::to_string(i), i)->icon = Sprite("spt_red");
    list_->GetItem(2)->icon = Sprite("spt_green");
    list_->GetItem(2)->enabled = false;
    // Parks the pointer far from the list, so no tool tip shows in the picture.
    Run(2, {MoveAt(1, 1000, 700)});
    const std::vector<DWORD> screen = LastScreen();
    struct Case {
        const char* what;
        int x, y;
        DWORD colour;
    };
    // The points lie a few units inside the drawn icons. The mark is found at 282 because
    // oc_factor_dx puts it 170 units right of the row's start at 110. The disabled green icon over
    // black comes to about half of 0xFF, that is 0x80.
    const Case cases[] = {
        {"item 0, first column", 115, 105, 0xFFFF0000},
        {"item 4: second column, second row", 215, 125, 0xFFFF0000},
        {"item 3: second column, first row", 215, 105, 0xFFFF0000},
        {"nothing in the second column's third row", 215, 145, 0xFF000000},
        {"item 2, disabled: half transparent", 115, 145, 0xFF008000},
        {"the close mark of a collapsed item", 282, 102, 0xFFFFFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD got = Pixel(screen, c.x, c.y);
        // Compares the four colour bytes one by one and allows a difference of 2, because blending
        // the half transparent icon may round.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.colour >> shift) & 0xFF), 2);
    }
    // Item 4 is drawn at this point, but only the height decides the hit: y 125 is the second row,
    // so item 1 is selected.
    Run(4, ClickAt(1, 215, 125));
    EXPECT_EQ(list_->GetSelected(), 1) << "the second row of the first column";
}

// A large sprite with its hot spot at its middle, in an icon box: fitted into the box at the row's start, not
// centred on the row's start at its own size (where it would cover the row above and the text beside it).
TEST_F(ListBoxes, AnIconBoxFitsTheIconIntoTheRowBesideItsText)
{
    AddSprite("spt_big", 100, 50, 0xFFFF0000);
    Load(false);
    hgeSprite* big = Sprite("spt_big");
    ASSERT_NE(big, nullptr);
    big->SetHotSpot(50, 25);
    CListBoxBaseElement* item = list_->AddItem("Anna", 4);
    item->icon = big;
    // The scale is the smaller of 60 / 100 and 20 / 50, so the height decides and the whole icon
    // fits.
    item->iconBoxWidth = 60;
    item->iconBoxHeight = 20;
    item->textOffsetX = 60;
    Run(2, {MoveAt(1, 1000, 700)});
    const std::vector<DWORD> screen = LastScreen();
    // The row starts at (110, 100); scale 0.4 gives 40 x 20, centred in the 60 x 20 box: x 120..160.
    struct Case {
        const char* what;
        int x, y;
        bool red;
    };
    // The fitted icon leaves 10 units free on either side of the box, which is why x 114 is inside
    // the box and yet not red.
    const Case cases[] = {
        {"the box's middle", 140, 110, true},
        {"the fitted icon's left end", 122, 110, true},
        {"left of the fitted icon, in the box", 114, 110, false},
        {"beside the box, where the text goes", 166, 110, false},
        {"above the row", 140, 96, false},
        {"left of the row's start", 100, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pixel(screen, c.x, c.y) == 0xFFFF0000u, c.red);
    }
}

TEST_F(ListBoxes, ALayoutMakesListBoxesByTypeAndByClassName)
{
    vfs_.Add("Data/Test/list.xml", LayoutFile(""));
    vfs_.Add(GuiLayoutFile(kLayoutSplash),
             LayoutFile(Ctrl("<class_name>CCompositeListBox</class_name><name>composite</name><listbox_id>3</listbox_id>"
                             "<max_in_column>0</max_in_column>") +
                        Ctrl("<type>listbox</type><name>plain</name>")));
    // Loads the layout directly and not through Load, so list_ stays null and no events are
    // recorded here.
    ASSERT_TRUE(LoadGuiLayout(kLayoutSplash));
    auto* composite = dynamic_cast<CCompositeListBox*>(FindGuiControl(kLayoutSplash, "composite"));
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetSecondList(), nullptr) << "no such child";
    ASSERT_NE(dynamic_cast<CBaseListBox*>(FindGuiControl(kLayoutSplash, "plain")), nullptr);
    // A column of no items would divide by zero: the layout's 0 is not taken.
    composite->AddItem("a", 1);
    composite->AddItem("b", 2);
    // Runs updates and drawing with items present, which is where the number of items in a column
    // is used.
    Run(2, {});
}

TEST_F(ListBoxes, AListWithAnOpenItemAsDrawn)
{
    Load();
    // Shifts the text by 20 units, so that it begins to the right of the 16 units wide icon.
    auto add = [](CListBoxBaseElement* item, hgeSprite* icon) {
        item->icon = icon;
        item->textOffsetX = 20;
        return item;
    };
    CListBoxBaseElement* fruit = add(list_->AddItem("Fruit", 1), Sprite("spt_red"));
    for (const char* name : {"apple", "pear"}) {
        CListBoxBaseElement* child = fruit->AddChild(Sprite("spt_green"), 10);
        child->text = name;
        child->textOffsetX = 20;
    }
    add(list_->AddItem("Stone", 2), Sprite("spt_red"));
    add(list_->AddItem("Wood", 3), Sprite("spt_green"))->enabled = false;
    // Opened by a click like a user's, so the picture shows the second list filled and placed by
    // the main list itself.
    Run(5, ClickAt(1, kRowX, RowY(0)));
    Run(2, {MoveAt(1, 1000, 700)});
    ASSERT_TRUE(list_->GetItem(0)->expanded);
    // The region starts 4 units outside the list's corner and reaches down to y 236, which takes
    // in the five rows from 100 to 200: Fruit, apple, pear, Stone and the disabled Wood.
    ExpectRegionMatchesReference(LastScreen(), 96, 96, 216, 140, "list_box.png");
}
