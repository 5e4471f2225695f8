// The profile dialog and the records table on real profiles in a user data folder of the test's own, driven
// through the real engine, headless, with scripted mouse and keys.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CBaseListBox.h"
#include "CProfileDialog.h"
#include "CRecordsDialog.h"
#include "CText.h"
#include "GameParamsFormat.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "TestUserData.h"
#include "ModalDialogStack.h"
#include "ProfileDialogs.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as a file with no bytes, so
// comparing two results proves something when the file is also known to exist.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture for a dialog laid out in memory over real profiles on disk. A test first creates its
// profiles, then calls LoadProfileDialog, which sets the two pointers below, and then OpenDialog,
// because the list is filled at opening. The coordinates below are screen positions worked out
// from the layout strings, so moving a control in the layout means changing its constant as well.
class ProfileDialogs : public GuiMemoryTest {
protected:
    // The dialog at (300, 200); its list at (320, 220) with rows 20 high; the buttons at x 620.
    static constexpr float kRowX = 400;
    // The middle of a row, counted from 0: the list's top is at 220 and a row is 20 high, so row 0
    // is clicked at 230 and row 1 at 250.
    static float RowY(int row) { return 230.0f + 20.0f * static_cast<float>(row); }
    // The buttons start at 300 + 320 = 620 and are 60 wide, which puts their middle at 650.
    static constexpr float kButtonX = 650;
    // Middles again: the dialog's top at 200, plus the button's own y, plus half its height of 30.
    // For the new button that is 200 + 20 + 15 = 235.
    static constexpr float kNewY = 235, kRenameY = 285, kDeleteY = 335;
    // The ok button is at x 20 in the dialog, so its middle is 300 + 20 + 30 = 350; cancel lies
    // 100 further right, and both share y 200 + 250 + 15 = 465.
    static constexpr float kOkX = 350, kCancelX = 450, kOkY = 465;

    // The user data folder and the rank table are in place before Startup, so the profiles land in
    // the test's own folder. The dialog classes are registered before a test loads a layout that
    // asks for them by class name.
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        RegisterProfileDialogs();
        ASSERT_TRUE(userData_.Make("profile_dialog"));
        // The higher rank stands first on purpose: a new profile is expected to be a Novice, which
        // shows that the lowest score decides and not the place in the table.
        vfs_.Add(kRankTablePath, "<Ranks><Rank><Name>Seeker</Name><MinScores>500</MinScores></Rank>"
                                 "<Rank><Name>Novice</Name><MinScores>0</MinScores></Rank></Ranks>");
        ProfileManager::Startup();
        AddSprite("spt_button", 60, 30, 0xFF2080FF);
    }
    // Undoes SetUp from the top down: the controls go first, then the data folder, and the base
    // fixture last.
    void TearDown() override
    {
        GuiManager::UnloadCurrentLayout();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }

    // Positions are relative to the dialog. The fixed size of 60 by 30 is built into the click
    // coordinates above.
    static std::string Button(const char* name, int id, int x, int y)
    {
        return Ctrl(std::string("<type>Button</type><name>") + name + "</name><id>" + std::to_string(id) +
                    "</id><pos x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                    "\"/><width>60</width><height>30</height><subtype>box</subtype>"
                    "<sprites><spt>spt_button</spt></sprites>");
    }
    // children: the dialog's child layout entries, in place of the usual ones when given.
    void LoadProfileDialog(const std::string& children = "")
    {
        // The list's own layout holds two hidden templates, the text of a row and the edit field
        // for renaming. The list finds them through its text_id 1 and edit_id 2.
        vfs_.Add("Data/Test/list.xml",
                 LayoutFile(Ctrl("<type>Text</type><name>template</name><id>1</id><width>200</width>"
                                 "<height>20</height><font_name>fnt_main</font_name><visible>0</visible>") +
                            Ctrl("<type>Edit</type><name>edit</name><id>2</id><width>200</width><height>20</height>"
                                 "<font_name>fnt_main</font_name><visible>0</visible><char_count>12</char_count>")));
        const std::string list =
            Ctrl("<type>ListBox</type><name>list_profiles</name><id>10</id><pos x=\"20\" y=\"20\"/><width>240</width>"
                 "<height>150</height><ext_path>Data/Test/list.xml</ext_path><text_id>1</text_id><edit_id>2</edit_id>"
                 "<height_step>20</height_step>");
        // Given children replace the whole usual set, including the ok and cancel buttons, so a
        // test that passes its own has to close the dialog by calling Close.
        vfs_.Add("Data/Test/profiles.xml",
                 LayoutFile(children.empty() ? list + Button("button_new", 11, 320, 20) +
                                                   Button("button_rename", 12, 320, 70) +
                                                   Button("button_delete", 13, 320, 120) + Button("ok", 1, 20, 250) +
                                                   Button("cancel", 2, 120, 250)
                                             : children));
        // ok_id 1 and cancel_id 2 refer to the buttons in profiles.xml. They are unrelated to the
        // templates in list.xml that carry the same numbers.
        vfs_.Add(GuiLayoutFile(kLayoutMainMenu),
                 LayoutFile(Ctrl("<class_name>CProfileDialog</class_name><type>Dialog</type><name>profile_dialog</name>"
                                 "<pos x=\"300\" y=\"200\"/><width>400</width><height>300</height><visible>0</visible>"
                                 "<enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id>"
                                 "<ext_path>Data/Test/profiles.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        // The cast gives null both when the control is missing and when it was made as a plain
        // dialog, so the check below covers the class name too.
        dialog_ = dynamic_cast<CProfileDialog*>(FindGuiControl(kLayoutMainMenu, "profile_dialog"));
        ASSERT_NE(dialog_, nullptr) << "made by its class name";
        // Null when the children hold no list; one test depends on that.
        list_ = dialog_->GetProfileList();
    }
    void OpenDialog()
    {
        dialog_->Open();
        // The pointer is parked at (1020, 760), outside the dialog's area of 300 to 700 by 200 to
        // 500, so that it rests on none of its controls.
        RunGuiFrames(2, {MoveAt(1, 1020, 760)});
        // A failed ASSERT in a helper leaves the helper and not the test, which then runs on with
        // the failure recorded.
        ASSERT_EQ(GetTopModalDialog(), dialog_);
    }
    // Gives the texts in the list's own order, unsorted, so that the tests can see where a new
    // item was put.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < list_->GetItemCount(); ++i) items.push_back(list_->GetItem(i)->text);
        return items;
    }
    // The names as the manager holds them, to be compared with what the list shows: the two can
    // differ while a deletion is pending.
    static std::vector<std::string> ProfileNames()
    {
        std::vector<std::string> names;
        for (const auto& [name, profile] : ProfileManager::Profiles()) names.push_back(name);
        return names;
    }
    static void Create(std::initializer_list<const char*> names)
    {
        for (const char* name : names) ProfileManager::CreateProfile(name, "Novice");
    }
    // Clicks the button, then gives the list a frame to open its edit field.
    static void Click(float x, float y) { RunGuiFrames(5, ClickAt(1, x, y)); }
    // Enter comes at a frame that grows with the text: three letters put it at frame 5 of the 8
    // run. A much longer text would need more frames, or Enter would not be reached.
    static void TypeAndEnter(const std::string& text)
    {
        RunGuiFrames(8, {TypeAt(1, text), KeyAt(static_cast<int>(text.size()) + 2, HGEK_ENTER)});
    }
    std::string Folder(const std::string& name) const { return userData_.Path() + "/Profiles/" + name; }

    TestUserData userData_;
    // Both pointers are borrowed from the loaded layout and stay null until LoadProfileDialog has
    // run; the fixture does not delete them.
    CProfileDialog* dialog_ = nullptr;
    CBaseListBox* list_ = nullptr;
};

}  // namespace

TEST_F(ProfileDialogs, OpeningListsTheProfilesByNameWithTheCurrentOneSelected)
{
    // Created out of order and with one lower-case name, so that the order of the list is put to
    // the test: in bytes "P" is 80 and "b" is 98, hence "Player" before "bob".
    Create({"bob", "Ann", "Cid"});
    ProfileManager::SelectProfile("Cid");
    LoadProfileDialog();
    ASSERT_NE(list_, nullptr);
    OpenDialog();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ann", "Cid", "Player", "bob"})) << "byte order";
    EXPECT_EQ(list_->GetSelected(), 1);
    // An item has to lead to the profile whose name it shows, since renaming and deleting start
    // from the selected item.
    for (int i = 0; i < list_->GetItemCount(); ++i) {
        const PlayerProfile* profile = dialog_->ItemProfile(*list_->GetItem(i));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->name, list_->GetItem(i)->text);
    }

    // "Dan" is made behind the open dialog. Closing without OK leaves it alone, so the next
    // opening lists the four earlier profiles and this one.
    Create({"Dan"});  // the list is filled again at every open
    dialog_->Close(false);
    OpenDialog();
    EXPECT_EQ(Items().size(), 5u);
}

// The limit of five counts the "Player" profile that Startup made, so four more can be added here.
TEST_F(ProfileDialogs, NewCreatesAProfileOfTheFirstRankUpToFive)
{
    LoadProfileDialog();
    OpenDialog();
    Click(kButtonX, kNewY);
    ASSERT_EQ(list_->GetState(), CBaseListBox::kStateRenaming) << "the edit field opens on the new item";
    TypeAndEnter("Zoe");
    ASSERT_NE(ProfileManager::FindProfile("Zoe"), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile("Zoe")->rank_name, "Novice") << "the lowest rank";
    EXPECT_TRUE(fs::is_regular_file(Folder("Zoe") + "/Zoe.prf"));
    // The new item stays on top, although "Player" comes before "Zoe" in byte order: the list is
    // sorted at opening and not after an insertion.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Zoe", "Player"}));
    EXPECT_EQ(dialog_->ItemProfile(*list_->GetItem(0)), ProfileManager::FindProfile("Zoe"));

    // "Player" and "Zoe" are two, and these three bring the number to five.
    for (const char* name : {"Amy", "Bea", "Cat"}) {
        Click(kButtonX, kNewY);
        TypeAndEnter(name);
    }
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Amy", "Bea", "Cat", "Player", "Zoe"}));
    // Kept from before the sixth attempt, so that the comparison catches a changed order as well
    // as an added item.
    const std::vector<std::string> five = Items();
    Click(kButtonX, kNewY);
    EXPECT_EQ(Items(), five) << "no sixth";
    EXPECT_NE(list_->GetState(), CBaseListBox::kStateRenaming);
}

// The new item exists before its name is accepted, so a refused or cancelled name has to take the
// item away again. The cases run one after the other in the same open dialog, and each must leave
// it as the next one expects it.
TEST_F(ProfileDialogs, ANewItemWithATakenOrEmptyNameGoesAndCreatesNothing)
{
    Create({"Ann"});
    LoadProfileDialog();
    OpenDialog();
    // The frame numbers follow the length of the text: "Ann" is typed from frame 1 and Enter comes
    // at 5, while two characters put the closing key at 4.
    const struct {
        const char* what;
        std::vector<ScriptedInput> keys;
    } cases[] = {
        {"a taken name", {TypeAt(1, "Ann"), KeyAt(5, HGEK_ENTER)}},
        {"an empty name", {KeyAt(1, HGEK_ENTER)}},
        {"cancelled", {TypeAt(1, "Bo"), KeyAt(4, HGEK_ESCAPE)}},
        {"a name that may not name a folder", {TypeAt(1, ".."), KeyAt(4, HGEK_ENTER)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Click(kButtonX, kNewY);
        ASSERT_EQ(list_->GetState(), CBaseListBox::kStateRenaming);
        RunGuiFrames(8, c.keys);
        EXPECT_EQ(Items(), (std::vector<std::string>{"Ann", "Player"}));
        EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Ann", "Player"}));
        // Refusing the taken name must not touch the folder of the profile that already has it.
        EXPECT_TRUE(fs::is_directory(Folder("Ann")));
    }
}

TEST_F(ProfileDialogs, RenameGivesTheSelectedProfileTheTypedNameUnlessItIsTaken)
{
    Create({"Ann", "Bob"});
    ProfileManager::FindProfile("Ann")->progress.money = 42;
    // Writes the progress file, so that there is a second file which the rename has to carry
    // along.
    ASSERT_TRUE(ProfileManager::FindProfile("Ann")->SerializeProgress(false));
    LoadProfileDialog();
    OpenDialog();
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    ASSERT_EQ(list_->GetSelected(), 0);
    Click(kButtonX, kRenameY);
    ASSERT_EQ(list_->GetState(), CBaseListBox::kStateRenaming);
    // The edit field opens with the old name in it and typing adds to its end, so "a" turns "Ann"
    // into "Anna".
    TypeAndEnter("a");
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Anna", "Bob", "Player"}));
    // The item must lead to the renamed profile; a link left on the old name would break the next
    // action on this row.
    EXPECT_EQ(dialog_->ItemProfile(*list_->GetItem(0)), ProfileManager::FindProfile("Anna"));
    EXPECT_TRUE(fs::is_regular_file(Folder("Anna") + "/Anna.save")) << "the progress goes along";
    EXPECT_FALSE(fs::exists(Folder("Ann")));

    // "Bob" is taken: nothing is renamed and the item goes on showing its own profile.
    Click(kButtonX, kRenameY);
    // Four backspaces clear "Anna" before "Bob" is typed from frame 5. Enter comes at frame 9,
    // which is why this needs 12 frames and cannot use TypeAndEnter.
    RunGuiFrames(12, {KeyAt(1, HGEK_BACKSPACE), KeyAt(2, HGEK_BACKSPACE), KeyAt(3, HGEK_BACKSPACE),
                      KeyAt(4, HGEK_BACKSPACE), TypeAt(5, "Bob"), KeyAt(9, HGEK_ENTER)});
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Anna", "Bob", "Player"}));
    EXPECT_EQ(list_->GetItem(0)->text, "Anna");
    EXPECT_EQ(dialog_->ItemProfile(*list_->GetItem(0)), ProfileManager::FindProfile("Anna"));
}

// Deleting has two stages: the button takes the item off the list and notes the name as pending,
// and OK removes the profile and its folder.
TEST_F(ProfileDialogs, DeleteTakesTheSelectedProfileOffTheListButNeverTheLast)
{
    Create({"Ann"});
    LoadProfileDialog();
    OpenDialog();
    // "Ann" sorts before "Player", so row 0 is the profile to delete; the current profile is the
    // one selected at opening.
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    ASSERT_EQ(list_->GetSelected(), 0);
    Click(kButtonX, kDeleteY);
    EXPECT_EQ(Items(), std::vector<std::string>{"Player"});
    EXPECT_EQ(dialog_->PendingDeletions(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(list_->GetSelected(), -1) << "no selection after the removal";

    // The removal cleared the selection, so the remaining row has to be clicked before the second
    // delete; without that click the refusal would prove nothing about the last profile.
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    ASSERT_EQ(list_->GetSelected(), 0);
    Click(kButtonX, kDeleteY);
    EXPECT_EQ(Items(), std::vector<std::string>{"Player"}) << "the last profile stays";
    // The refused delete must not be noted as pending either, or OK would remove the last profile.
    EXPECT_EQ(dialog_->PendingDeletions(), std::vector<std::string>{"Ann"});
    RunGuiFrames(5, ClickAt(1, kOkX, kOkY));
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Player"});
    EXPECT_FALSE(fs::exists(Folder("Ann"))) << "its folder and files, at OK";
    EXPECT_TRUE(fs::is_directory(Folder("Player")));
}

// Deletes the current profile, the harder case: cancel has to bring back its files and also its
// place as the current one, while OK has to find a successor.
TEST_F(ProfileDialogs, ADeleteTakesEffectAtOkAndCancelBringsTheProfileBackUntouched)
{
    Create({"Ann", "Bob"});
    ProfileManager::SelectProfile("Ann");
    ProfileManager::FindProfile("Ann")->progress.money = 42;
    ASSERT_TRUE(ProfileManager::FindProfile("Ann")->SerializeProgress(false));
    // Both files are read before the dialog is loaded, to be compared byte for byte after the
    // cancel.
    const std::string prf = ReadBytes(Folder("Ann") + "/Ann.prf");
    const std::string save = ReadBytes(Folder("Ann") + "/Ann.save");
    LoadProfileDialog();

    OpenDialog();
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    Click(kButtonX, kDeleteY);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Bob", "Player"}));
    EXPECT_TRUE(fs::exists(Folder("Ann"))) << "nothing is removed before OK";
    RunGuiFrames(5, ClickAt(1, kCancelX, kOkY));
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Ann", "Bob", "Player"}));
    EXPECT_EQ(ReadBytes(Folder("Ann") + "/Ann.prf"), prf);
    EXPECT_EQ(ReadBytes(Folder("Ann") + "/Ann.save"), save);
    EXPECT_EQ(ProfileManager::CurrentName(), "Ann") << "the current profile comes back current";
    OpenDialog();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ann", "Bob", "Player"})) << "and listed again";

    // The same delete again, this time confirmed. Once "Ann" is off the list, row 0 is "Bob", so
    // the second click on the same spot selects "Bob", which OK then makes current.
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    Click(kButtonX, kDeleteY);
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    RunGuiFrames(5, ClickAt(1, kOkX, kOkY));
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Bob", "Player"}));
    EXPECT_FALSE(fs::exists(Folder("Ann")));
    EXPECT_EQ(ProfileManager::CurrentName(), "Bob") << "the selected one";
}

// A rename takes effect at once and cancel does not undo it, unlike a delete. The current profile
// is kept by name, so that name and the one in the options file have to follow the rename.
TEST_F(ProfileDialogs, RenamingTheCurrentProfileThenCancelKeepsItCurrent)
{
    Create({"Ann", "Bob"});
    ProfileManager::SelectProfile("Bob");
    LoadProfileDialog();
    OpenDialog();
    // The list holds "Ann", "Bob" and "Player", so the current profile is at index 1 and is
    // already selected.
    ASSERT_EQ(list_->GetSelected(), 1);
    Click(kButtonX, kRenameY);
    ASSERT_EQ(list_->GetState(), CBaseListBox::kStateRenaming);
    TypeAndEnter("by");
    ASSERT_NE(ProfileManager::FindProfile("Bobby"), nullptr);
    RunGuiFrames(5, ClickAt(1, kCancelX, kOkY));
    EXPECT_EQ(ProfileManager::CurrentName(), "Bobby");
    EXPECT_EQ(ProfileManager::ReadOptionsFile(), "Bobby") << "the next start too";
}

TEST_F(ProfileDialogs, OkMakesTheSelectedProfileCurrentAndCancelKeepsTheCurrentOne)
{
    Create({"Ann", "Bob"});
    ProfileManager::SelectProfile("Bob");
    LoadProfileDialog();
    EventCounter events;
    // Counts the two events from here on over the openings that follow.
    events.Watch(dialog_, {kGuiDialogOk, kGuiDialogCancel});

    OpenDialog();
    // Selecting "Ann" and then cancelling shows that a click on a row alone does not change the
    // current profile.
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    RunGuiFrames(5, ClickAt(1, kCancelX, kOkY));
    EXPECT_EQ(events[kGuiDialogCancel], 1);
    EXPECT_EQ(ProfileManager::CurrentName(), "Bob");
    EXPECT_FALSE(dialog_->IsVisible());

    OpenDialog();
    RunGuiFrames(5, ClickAt(1, kRowX, RowY(0)));
    RunGuiFrames(5, ClickAt(1, kOkX, kOkY));
    EXPECT_EQ(events[kGuiDialogOk], 1);
    EXPECT_EQ(ProfileManager::CurrentName(), "Ann");
    EXPECT_EQ(ProfileManager::ReadOptionsFile(), "Ann") << "written to options.cfg";

    // With no item selected the current profile stays, or the first one takes its place.
    OpenDialog();
    // The selection is cleared by a direct call, and Close(true) stands for the OK button.
    list_->SetSelected(-1);
    dialog_->Close(true);
    EXPECT_EQ(ProfileManager::CurrentName(), "Ann");
    // No profile has this name, so the fallback is needed: of "Ann", "Bob" and "Player" the first
    // is "Ann".
    ProfileManager::SelectProfile("gone");
    OpenDialog();
    list_->SetSelected(-1);
    dialog_->Close(true);
    EXPECT_EQ(ProfileManager::CurrentName(), "Ann") << "the first by name";
}

TEST_F(ProfileDialogs, WithoutItsListTheDialogShowsNothingAndItsButtonsDoNothing)
{
    Create({"Ann"});
    // These children leave out the list and also the ok and cancel buttons, so the dialog is
    // closed by a direct call below.
    LoadProfileDialog(Button("button_new", 11, 320, 20) + Button("button_delete", 13, 320, 120));
    EXPECT_EQ(list_, nullptr);
    OpenDialog();
    Click(kButtonX, kNewY);
    Click(kButtonX, kDeleteY);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Ann", "Player"}));
    dialog_->Close(true);
    EXPECT_FALSE(ProfileManager::CurrentName().empty());
}

namespace {

// Takes the data folder, the ranks and the profile helpers from the base, but loads a different
// dialog. LoadRecords is called in place of LoadProfileDialog, since both write the same main menu
// layout; dialog_ and list_ stay null here.
class RecordsDialogs : public ProfileDialogs {
protected:
    // The templates of a row: num, name, rank, score and left_time across the panel at y 40.
    void LoadRecords(bool withRank = true)
    {
        // The labels are marked manual_render because they serve as templates: the table sets
        // their texts and draws them once per row, so one label of a kind is enough.
        auto label = [](const char* name, int x, int width) {
            return Ctrl(std::string("<type>Text</type><name>") + name + "</name><pos x=\"" + std::to_string(x) +
                        "\" y=\"40\"/><width>" + std::to_string(width) +
                        "</width><height>24</height><font_name>fnt_main</font_name><manual_render>1</manual_render>");
        };
        AddSprite("spt_records", 640, 420, 0xFF203040);
        vfs_.Add("Data/Test/records.xml",
                 LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><width>640</width><height>420</height>"
                                 "<sprites><spt>spt_records</spt></sprites>") +
                            label("num", 10, 40) + label("name", 60, 150) + (withRank ? label("rank", 220, 150) : "") +
                            label("score", 380, 120) + label("left_time", 510, 120)));
        vfs_.Add(GuiLayoutFile(kLayoutMainMenu),
                 LayoutFile(Ctrl("<class_name>CRecordsDialog</class_name><type>Dialog</type><name>records</name>"
                                 "<pos x=\"192\" y=\"120\"/><width>640</width><height>420</height><visible>0</visible>"
                                 "<enable>0</enable><ext_path>Data/Test/records.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        records_ = dynamic_cast<CRecordsDialog*>(FindGuiControl(kLayoutMainMenu, "records"));
        ASSERT_NE(records_, nullptr) << "made by its class name";
    }
    // Puts the values in the progress file and then spoils the copies in memory. The order
    // matters: clearing before the write would save the cleared values. A table that shows the
    // right numbers must therefore have read the file.
    static void Save(const char* name, int score, float playTime)
    {
        PlayerProfile* p = ProfileManager::FindProfile(name);
        ASSERT_NE(p, nullptr);
        p->progress.total_score = score;
        p->progress.play_time = playTime;
        ASSERT_TRUE(p->SerializeProgress(false));
        p->score = -1;  // what the table shows comes from the file
        p->progress = ProfileProgress();
    }
    // Null when the layout has no text of that name, as with "rank" after LoadRecords(false).
    CText* Label(const char* name) const { return dynamic_cast<CText*>(records_->GetChild(name)); }

    CRecordsDialog* records_ = nullptr;
};

}  // namespace

TEST_F(RecordsDialogs, RowsGoBestScoreFirstWithEqualScoresInNameOrder)
{
    Create({"Cid", "Ann", "Bob"});
    Save("Ann", 500, 10);
    // The fraction of the play time is dropped and not rounded: 3725.9 is expected as 3725.
    Save("Bob", 1234567, 3725.9f);
    Save("Cid", 500, 0);
    // "Player" has no progress file: its score reads as 0.
    LoadRecords();
    records_->Open();
    const std::vector<RecordsRow>& rows = records_->GetRecords();
    ASSERT_EQ(rows.size(), 4u);
    // "Ann" and "Cid" both have 500 and come in name order, yet they get the places 02 and 03 and
    // do not share one.
    const struct {
        const char* name;
        const char* place;
        const char* score;
        int time;
    } expected[] = {{"Bob", "01", "1,234,567", 3725}, {"Ann", "02", "500", 10}, {"Cid", "03", "500", 0},
                    {"Player", "04", "0", 0}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].profile->name, expected[i].name);
        EXPECT_EQ(rows[i].place_text, expected[i].place);
        EXPECT_EQ(rows[i].score_text, expected[i].score);
        EXPECT_EQ(rows[i].play_time, expected[i].time);
    }
    // 1234567 is above the 500 that "Seeker" asks for. Save does not reset the rank, so it is
    // still there to be checked.
    EXPECT_EQ(ProfileManager::FindProfile("Bob")->rank_name, "Seeker") << "ranked when its progress was saved";

    // Enough frames for the dialog to open and draw its rows; the label texts checked next are
    // written by that drawing.
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    // The templates keep the last row's texts and go back to their own places.
    EXPECT_EQ(Label("num")->GetText(), "04");
    EXPECT_EQ(Label("name")->GetText(), "Player");
    EXPECT_EQ(Label("score")->GetText(), "0");
    EXPECT_EQ(Label("left_time")->GetText(), "00:00:00");
    // A label's position is relative to the dialog, so these are the 10 and 40 of the layout.
    EXPECT_FLOAT_EQ(Label("num")->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(Label("num")->GetY(), 40.0f);
}

TEST_F(RecordsDialogs, TheTableShowsTheLastTenRowsAtTheirPlaces)
{
    // More profiles than the dialog would make: the manager keeps what it is given.
    const char* names[] = {"Al", "Bo", "Cy", "Di", "Ed", "Fa", "Gu", "Hu", "Ix", "Jo", "Ka"};
    // Scores run from 100 for "Al" to 1100 for "Ka". With "Player" at 0 there are 12 rows, and the
    // last ten are places 3 to 12, from "Ix" with 900 down to "Player".
    for (size_t i = 0; i < std::size(names); ++i) {
        Create({names[i]});
        Save(names[i], 100 * static_cast<int>(i + 1), 61.0f * static_cast<float>(i));
    }
    LoadRecords();
    records_->Open();
    ASSERT_EQ(records_->GetRecords().size(), 12u);
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    EXPECT_EQ(Label("num")->GetText(), "12");
    // Compares the rectangle that the dialog covers on the screen with a stored picture.
    ExpectRegionMatchesReference(LastScreen(), 192, 120, 640, 420, "records_table.png");
}

TEST_F(RecordsDialogs, WithoutATemplateTheTableIsNotDrawn)
{
    LoadRecords(false);
    records_->Open();
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    // Drawing a row would have left its number in the label, as the tests above show. The rows are
    // still gathered, so "Player" is counted below.
    EXPECT_EQ(Label("num")->GetText(), "") << "no row was written";
    ASSERT_EQ(records_->GetRecords().size(), 1u);
}

TEST_F(RecordsDialogs, InFreePlayTheScoresStayAsTheyAre)
{
    Create({"Ann"});
    Save("Ann", 900, 5);
    // The file says 900 and the profile in memory says 7, so the text tells which of the two was
    // used.
    ProfileManager::FindProfile("Ann")->score = 7;
    LoadRecords();
    FreePlayMode = true;
    records_->Open();
    // The mode is global, so it is put back before the checks: a failed ASSERT would leave the
    // test and carry it into the next one.
    FreePlayMode = false;
    ASSERT_EQ(records_->GetRecords().size(), 2u);
    EXPECT_EQ(records_->GetRecords()[0].profile->name, "Ann");
    EXPECT_EQ(records_->GetRecords()[0].score_text, "7");
}
