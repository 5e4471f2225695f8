// The level-end dialog and the mini-game chooser, made by their class names from a layout and driven through the
// real engine, headless: the result texts, the circles of the level's part, the OK button's place, the slots the
// chooser offers and a click on one.
#include <memory>
#include <string>

#include "CButton.h"
#include "CGlobalMapDialog.h"
#include "CGlobalObjectFindDialog.h"
#include "CLevelEndDialog.h"
#include "CMiniGameDialog.h"
#include "CText.h"
#include "GameParamsFormat.h"
#include "GuiClassFactory.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "MainResources.h"
#include "ModalDialogStack.h"
#include "PhysicsDialogs.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelScore.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SceneManager.h"
#include "hgeResourceManager.h"

namespace {

// Builds a small set of dialogs from XML kept in memory, fills the level list and the player's
// profile by hand and drives the dialogs through the real engine. Level adds the entries; the
// level-end dialog, the chooser and the map then work out from that list, the running level and
// the saved one what to show. These inputs are globals, so SetUp and TearDown both reset them. The
// checks read texts and states, and for the circles the pixels of the last drawn screen.
PhysicsLevelEntry* Level(const char* title, int miniGame = 0)
{
    PhysicsLevelEntry entry;
    entry.title = entry.name = title;
    entry.isMiniGame = miniGame != 0;
    entry.miniGameNumber = miniGame;
    return PhysicsLevelList::Add(entry);
}

// What ReadSaved hands to the chooser as the saved level; null means that nothing is saved. A test
// sets it before it opens the chooser.
PhysicsLevelEntry* g_saved = nullptr;
PhysicsLevelEntry* ReadSaved(const PlayerProfile*)
{
    return g_saved;
}

// The dialogs belong to the loaded layout and are reached by plain pointers, while the profile and
// the test's resource set belong to the fixture. The globals that point at these two must be put
// back before the fixture goes.
class PhysicsDialogs : public GuiMemoryTest {
protected:
    // Slot j stands at x = 100 * j and y = 100, which both the layout and ClickSlot use.
    static constexpr float kSlotY = 100, kSlotStep = 100;
    static constexpr DWORD kCircleColour = 0xFFFF0000;

    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        RegisterPhysicsDialogs();
        PhysicsLevelList::Clear();
        CurrentPhysicsLevel = nullptr;
        // -1 means that no mini-game is chosen. Tests of ignored clicks rely on finding it
        // unchanged.
        CurrentMiniGameNumber = -1;
        CurrentMiniGameEntry = nullptr;
        g_saved = nullptr;
        SetSavedLevelReader(ReadSaved);
        profile_.rank_name = "Novice";
        ProfileManager::SetCurrentProfileForTesting(&profile_);
        GameParams = TGameParams();
        // Two different x values, 400 and 300, so the OK button's place shows which of the two was
        // used.
        GameParams.default_continue_pos = {400, 500};
        GameParams.bonus_continue_pos = {300, 500};

        AddSprite("spt_panel", 800, 600, 0xFF203048);
        AddSprite("spt_button", 60, 30, 0xFF2080FF);
        AddSprite("spt_off", 60, 30, 0xFF404040);
        AddSprite("spt_circle", 20, 20, kCircleColour);
        // The dialog takes its circle from the main resource set.
        sampleMain_ = MainResources;
        testMain_ = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
        MainResources = testMain_.get();
        const auto text = [](const std::string& name) {
            return Ctrl("<type>Text</type><name>" + name + "</name><width>200</width><height>20</height>"
                        "<font_name>fnt_main</font_name>");
        };
        // The first sprite is the normal look and the second the switched-off one; the chooser
        // test tells them apart by the image set's index, 0 or 1.
        const auto button = [](const std::string& name, float x, float y, const std::string& extra = "") {
            return Ctrl("<type>Button</type><name>" + name + "</name><pos x=\"" + std::to_string(x) + "\" y=\"" +
                        std::to_string(y) + "\"/><width>60</width><height>30</height><subtype>box</subtype>"
                        "<sprites><spt>spt_button</spt><spt>spt_off</spt></sprites>" + extra);
        };
        vfs_.Add("Data/Test/end.xml",
                 LayoutFile(text("game_score") + text("bonus") + text("scores") + text("rank") +
                            text("time_btn_int") + button("button_ok", 10, 10, "<id>1</id>") +
                            button("button_bonus", 100, 10)));
        std::string slots;
        // Each slot is a button G1 to G6 with a text GT1 to GT6 of the same number.
        for (int j = 1; j <= 6; ++j) {
            slots += button("G" + std::to_string(j), kSlotStep * j, kSlotY);
            slots += text("GT" + std::to_string(j));
        }
        slots += button("G7", 0, 300);  // not a slot
        slots += button("GL", 0, 200) + text("GLT");
        vfs_.Add("Data/Test/mini.xml", LayoutFile(slots + button("ok", 0, 400, "<id>1</id>")));
        // The dialogs start hidden and disabled, so nothing shows until a test opens one. The
        // ok_id of 1 matches the button with id 1 in the file each dialog loads.
        const auto dialog = [](const char* cls, const char* name, const char* file, const std::string& more = "") {
            return Ctrl(std::string("<class_name>") + cls + "</class_name><type>Dialog</type><name>" + name +
                        "</name><pos x=\"0\" y=\"0\"/><width>800</width><height>600</height><visible>0</visible>"
                        "<enable>0</enable><ok_id>1</ok_id><ext_path>" + file + "</ext_path>" + more);
        };
        std::string parts;
        // The map's part buttons stand at x = 100 to 500, and their names count from 1: b1 belongs
        // to part 0.
        for (int i = 1; i <= 5; ++i) parts += button("b" + std::to_string(i), 100 * i, 418);
        vfs_.Add("Data/Test/map.xml", LayoutFile(text("name_text") + text("rank_text") + text("scores_text") + parts +
                                                button("ok", 0, 500, "<id>1</id>")));
        // Parts count from 1 here but from 0 in the dialog's requests. Part 1 has three markers;
        // the last entry gives its number before its part, holds a word in place of x and has no
        // y, to try the reader on uneven input.
        vfs_.Add(CGlobalMapDialog::kMarkersPath,
                 "<MainMapLevels>"
                 "<level><part>1</part><num>1</num><coords><x>300</x><y>500</y></coords></level>"
                 "<level><part>1</part><num>2</num><coords><x>340</x><y>480</y></coords></level>"
                 "<level><part>1</part><num>3</num><coords><x>380</x><y>460</y></coords></level>"
                 "<level><part>3</part><num>7</num><coords><x>90</x><y>200</y></coords></level>"
                 "<level><num>9</num><part>2</part><coords><x>oops</x></coords></level>"
                 "</MainMapLevels>");
        // The layout goes in last, once the files its dialogs refer to are there, and loading it
        // creates all four. The plain dialog borrows the level-end file, as its content does not
        // matter.
        vfs_.Add(GuiLayoutFile(kLayoutMainMenu),
                 LayoutFile(dialog("CLevelEndDialog", "exit_splash", "Data/Test/end.xml", "<effect_active>1</effect_active>") +
                            dialog("CMiniGameDialog", "mini_games_dialog", "Data/Test/mini.xml") +
                            dialog("CGlobalObjectFindDialog", "find_dialog", "Data/Test/end.xml") +
                            dialog("CGlobalMapDialog", "global_map_dialog", "Data/Test/map.xml")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        end_ = dynamic_cast<CLevelEndDialog*>(FindGuiControl(kLayoutMainMenu, "exit_splash"));
        mini_ = dynamic_cast<CMiniGameDialog*>(FindGuiControl(kLayoutMainMenu, "mini_games_dialog"));
        map_ = dynamic_cast<CGlobalMapDialog*>(FindGuiControl(kLayoutMainMenu, "global_map_dialog"));
        ASSERT_NE(map_, nullptr) << "made by its class name";
        ASSERT_NE(end_, nullptr) << "made by its class name";
        ASSERT_NE(mini_, nullptr) << "made by its class name";
    }
    void TearDown() override
    {
        // The order matters: the layout goes first, while its sprites' resource set is alive, then
        // MainResources is turned back to the sample set, and after that the test's set can be
        // freed.
        GuiManager::UnloadCurrentLayout();
        MainResources = sampleMain_;
        testMain_.reset();
        PhysicsLevelList::Clear();
        CurrentPhysicsLevel = nullptr;
        CurrentMiniGameNumber = -1;
        CurrentMiniGameEntry = nullptr;
        SetSavedLevelReader(nullptr);
        ProfileManager::ResetForTesting();
        GameParams = TGameParams();
        GuiMemoryTest::TearDown();
    }

    static std::string TextOf(CBaseGui* dialog, const char* name)
    {
        auto* text = dynamic_cast<CText*>(dialog->GetChild(name));
        // A text that differs from an empty one, so a missing control cannot pass for a cleared
        // field.
        return text ? text->GetText() : "(missing)";
    }
    void OpenChooser()
    {
        mini_->Open();
        // The frames let the dialog finish opening before a click, with the mouse parked away from
        // its buttons.
        RunGuiFrames(30, {MoveAt(1, 1020, 760)});
        ASSERT_EQ(GetTopModalDialog(), mini_);
    }
    // Adds half the button's size of 60 by 30 to its corner: slot 2 is clicked at (230, 115).
    void ClickSlot(int j) { RunGuiFrames(6, ClickAt(1, kSlotStep * j + 30, kSlotY + 15)); }

    PlayerProfile profile_;
    hgeResourceManager* sampleMain_ = nullptr;
    std::unique_ptr<hgeResourceManager> testMain_;
    CLevelEndDialog* end_ = nullptr;
    CMiniGameDialog* mini_ = nullptr;
    CGlobalMapDialog* map_ = nullptr;
};

}  // namespace

TEST_F(PhysicsDialogs, ThePlainDialogIsTheDialogBaseUnderItsOwnName)
{
    EXPECT_NE(dynamic_cast<CGlobalObjectFindDialog*>(FindGuiControl(kLayoutMainMenu, "find_dialog")), nullptr);
}

TEST_F(PhysicsDialogs, LevelEndShowsTheResultWithThousandsAndMinutes)
{
    end_->scores = 12000;
    end_->bonus = 3500;
    // 125.9 seconds must show as 02:05: the fraction is dropped, not rounded up to 126.
    end_->time = 125.9f;
    end_->Open();
    // The sum of the two amounts, 12,000 + 3,500.
    EXPECT_EQ(TextOf(end_, "game_score"), "15,500");
    EXPECT_EQ(TextOf(end_, "bonus"), "3,500");
    EXPECT_EQ(TextOf(end_, "scores"), "12,000");
    EXPECT_EQ(TextOf(end_, "rank"), "Novice");
    EXPECT_EQ(TextOf(end_, "time_btn_int"), "02:05");
}

TEST_F(PhysicsDialogs, LevelEndCountsTheCirclesOfTheLevelsPart)
{
    // Ten plain levels make parts of two; mini-game levels are not counted.
    std::vector<PhysicsLevelEntry*> plain;
    for (int i = 0; i < 10; ++i) {
        plain.push_back(Level("p"));
        // Puts a mini-game in the middle of the list. From plain[3] on, a level's place in the
        // list is one more than its place among the plain levels, so counting the wrong one would
        // show in the cases below.
        if (i == 2) Level("m", 3);
    }
    end_->Open();
    EXPECT_EQ(end_->GetCircleCount(), 0) << "no level runs: the count stays";

    const struct {
        int index;
        int circles;
    } cases[] = {{0, 7}, {1, 14}, {2, 7}, {3, 14}, {9, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CurrentPhysicsLevel = plain[c.index];
        end_->CountCircles();
        EXPECT_EQ(end_->GetCircleCount(), c.circles);
    }
    CurrentPhysicsLevel = nullptr;
    end_->CountCircles();
    // 14 is left from the last case above, where index 9 was the running level.
    EXPECT_EQ(end_->GetCircleCount(), 14) << "kept while no level runs";
}

TEST_F(PhysicsDialogs, LevelEndDrawsItsCirclesInARowFromTheDialogsCorner)
{
    std::vector<PhysicsLevelEntry*> plain;
    for (int i = 0; i < 10; ++i) plain.push_back(Level("p"));
    // The first level of the second part, which gives seven circles.
    CurrentPhysicsLevel = plain[2];
    ASSERT_NE(end_->GetCircleSprite(), nullptr);
    end_->Open();
    // Past the open animation's growth and settling (about 35 frames).
    RunGuiFrames(50, {MoveAt(1, 1020, 760)});
    ASSERT_EQ(end_->GetCircleCount(), 7);
    const std::vector<DWORD> screen = LastScreen();
    const auto at = [&](int i) {
        // Each circle is 20 by 20, so 10 is added on both axes to read its middle.
        const int x = static_cast<int>(CLevelEndDialog::kCircleX + CLevelEndDialog::kCircleStep * i) + 10;
        const int y = static_cast<int>(CLevelEndDialog::kCircleY) + 10;
        // The screen is stored row by row. The mask drops the alpha byte, so only red, green and
        // blue are compared.
        return screen[y * kGuiScreenWidth + x] & 0x00FFFFFF;
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(at(i), kCircleColour & 0x00FFFFFF) << "circle " << i;
    // The eighth place in the row must stay free, which proves that the row ends at seven.
    EXPECT_NE(at(7), kCircleColour & 0x00FFFFFF) << "one too many";
}

// While the dialog grows from its centre its circles grow with it: none stands at its place in the opened dialog
// ahead of the frame around it.
TEST_F(PhysicsDialogs, LevelEndsCirclesOpenWithTheDialogNotAheadOfIt)
{
    std::vector<PhysicsLevelEntry*> plain;
    for (int i = 0; i < 10; ++i) plain.push_back(Level("p"));
    CurrentPhysicsLevel = plain[2];
    end_->Open();
    // Two frames of an opening that takes about 35, so the dialog is caught while it is still
    // small.
    RunGuiFrames(2, {MoveAt(1, 1020, 760)});
    ASSERT_EQ(end_->GetState(), CXDialog::kStateGrowing) << "still opening";
    // Without this the loop below would also pass for a dialog that has no circles to draw.
    ASSERT_EQ(end_->GetCircleCount(), 7);
    const std::vector<DWORD> screen = LastScreen();
    for (int i = 0; i < 7; ++i) {
        const int x = static_cast<int>(CLevelEndDialog::kCircleX + CLevelEndDialog::kCircleStep * i) + 10;
        const int y = static_cast<int>(CLevelEndDialog::kCircleY) + 10;
        EXPECT_NE(screen[y * kGuiScreenWidth + x] & 0x00FFFFFF, kCircleColour & 0x00FFFFFF) << "circle " << i;
    }
}

TEST_F(PhysicsDialogs, LevelEndWithFewerThanFiveLevelsShowsNoCircles)
{
    CurrentPhysicsLevel = Level("a");
    Level("b");
    end_->CountCircles();
    // Two levels over five parts do not make one whole level per part, and the count must come out
    // as zero.
    EXPECT_EQ(end_->GetCircleCount(), 0);
}

TEST_F(PhysicsDialogs, LevelEndPlacesOkByWhetherTheBonusButtonIsShown)
{
    end_->Open();
    CBaseGui* ok = end_->GetChild("button_ok");
    CBaseGui* bonus = end_->GetChild("button_bonus");
    ASSERT_TRUE(ok && bonus);
    // The last value repeats the first, to show that the button also moves back. The two frames
    // give the open dialog the chance to place it anew.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        bonus->SetVisible(shown);
        RunGuiFrames(2, {});
        // With the bonus button shown OK goes to (400, 500), without it to (300, 500).
        const hgeVector& want = shown ? GameParams.default_continue_pos : GameParams.bonus_continue_pos;
        EXPECT_FLOAT_EQ(ok->GetX(), want.x);
        EXPECT_FLOAT_EQ(ok->GetY(), want.y);
    }
}

TEST_F(PhysicsDialogs, ChooserOffersTheFirstReachedLevelOfEachMiniGame)
{
    Level("p1");
    PhysicsLevelEntry* firstOf2 = Level("Crates", 2);
    Level("p2");
    Level("second of 2", 2);
    // The saved level is itself a mini-game and still counts as reached, so slot 5 offers it.
    PhysicsLevelEntry* saved = Level("Balls", 5);
    Level("beyond the save", 1);
    Level("third of 2", 2);
    g_saved = saved;
    OpenChooser();

    for (int j = 1; j <= 6; ++j) {
        SCOPED_TRACE(j);
        const bool offered = j == 2 || j == 5;
        // Slot 2 keeps the first of its levels although the second is reached too; slots 3, 4 and
        // 6 have no level at all.
        EXPECT_EQ(mini_->GetSlots().at(j), j == 2 ? firstOf2 : j == 5 ? saved : nullptr);
        CBaseGui* slot = mini_->GetChild(("G" + std::to_string(j)).c_str());
        EXPECT_EQ(slot->IsEnabled(), offered);
        // Index 1 is the switched-off sprite, the second in the button's list.
        EXPECT_EQ(slot->GetImageSetIndex(), offered ? 0 : 1);
    }
    // The first number is the offered level's place among its kind, not how many are reached,
    // which would be 2. The total of 3 includes the one beyond the save.
    EXPECT_EQ(TextOf(mini_, "GT2"), "Crates (1/3)");
    EXPECT_EQ(TextOf(mini_, "GT5"), "Balls (1/1)");
    EXPECT_EQ(TextOf(mini_, "GT1"), "") << "its level lies beyond the saved one";

    ClickSlot(2);
    EXPECT_EQ(CurrentMiniGameNumber, 2);
    EXPECT_EQ(CurrentMiniGameEntry, firstOf2);
    EXPECT_EQ(SceneManager::RequestedKind(), 2);
    EXPECT_FALSE(mini_->IsVisible()) << "closed after the choice";
}

TEST_F(PhysicsDialogs, ChooserKeepsTheLevelsReachedAfterTheSaveWentBackToTheFirst)
{
    PhysicsLevelEntry* first = Level("p1");
    PhysicsLevelEntry* crates = Level("Crates", 2);
    PhysicsLevelEntry* p2 = Level("p2");
    PhysicsLevelEntry* balls = Level("Balls", 5);
    PhysicsLevelEntry* last = Level("last");
    // Every level played through: the save names the first level again.
    g_saved = first;
    // The saved level alone would put everything after the first out of reach, so the levels won
    // must be what keeps the slots open.
    for (PhysicsLevelEntry* won : {first, crates, p2, balls, last})
        profile_.progress.spare_names.insert(WonLevelKey(*won));
    OpenChooser();
    EXPECT_EQ(mini_->GetOfferedLevel(), first);
    EXPECT_EQ(mini_->GetSlots().at(2), crates);
    EXPECT_EQ(mini_->GetSlots().at(5), balls);
    mini_->Close(false);

    // Won up to p2: the level after it is reached, the one beyond it is not.
    profile_.progress.spare_names = {WonLevelKey(*first), WonLevelKey(*p2)};
    // The won levels need not be unbroken: crates is missing from them, yet winning p2 opens balls
    // right after it.
    OpenChooser();
    EXPECT_EQ(mini_->GetSlots().at(2), crates);
    EXPECT_EQ(mini_->GetSlots().at(5), balls);
    mini_->Close(false);
    profile_.progress.spare_names = {WonLevelKey(*first)};
    OpenChooser();
    EXPECT_EQ(mini_->GetSlots().at(2), crates);
    // With the first level won, reach ends at the next one, crates; balls lies two places further
    // on.
    EXPECT_EQ(mini_->GetSlots().at(5), nullptr);
}

TEST_F(PhysicsDialogs, ChooserWithoutASavedLevelOffersNothingAndIgnoresClicks)
{
    Level("m", 1);
    for (bool withProfile : {true, false}) {
        SCOPED_TRACE(withProfile);
        // The two cases fail for different reasons: first a profile without a saved level, then a
        // saved level that the reader would give but no profile to read it for.
        g_saved = withProfile ? nullptr : PhysicsLevelList::First();
        if (!withProfile) ProfileManager::SetCurrentProfileForTesting(nullptr);
        OpenChooser();
        for (int j = 1; j <= 6; ++j) {
            EXPECT_FALSE(mini_->GetChild(("G" + std::to_string(j)).c_str())->IsEnabled());
            EXPECT_EQ(TextOf(mini_, ("GT" + std::to_string(j)).c_str()), "");
        }
        // Slot 1 would be the one for this level, so a click there shows that a disabled slot
        // starts nothing.
        ClickSlot(1);
        EXPECT_EQ(CurrentMiniGameNumber, -1);
        EXPECT_EQ(GetTopModalDialog(), mini_) << "still open";
        // The qualified name calls the base class's Close directly, even where the chooser has one
        // of its own.
        mini_->CXDialog::Close(false);
    }
}

TEST_F(PhysicsDialogs, OnlyTheExactSlotNamesChooseASlot)
{
    const struct {
        const char* name;
        int slot;
    } cases[] = {{"G1", 1}, {"G6", 6}, {"G7", 0}, {"G0", 0}, {"G12", 0}, {"g1", 0}, {"GT1", 0}, {"", 0}};
    // A name must be exactly "G" and one digit from 1 to 6: "G12" is too long, "g1" has the wrong
    // case, and 0 is the answer for no slot.
    for (const auto& c : cases) {
        CButton control;
        control.SetName(c.name);
        EXPECT_EQ(CMiniGameDialog::SlotOfControl(&control), c.slot) << c.name;
    }
    EXPECT_EQ(CMiniGameDialog::SlotOfControl(nullptr), 0);
}

TEST_F(PhysicsDialogs, ChooserOffersTheLevelsFromTheSavedOneOrTheFirst)
{
    PhysicsLevelEntry* first = Level("First steps");
    PhysicsLevelEntry* third = Level("Zig-zag");
    OpenChooser();
    EXPECT_EQ(mini_->GetOfferedLevel(), first) << "nothing saved: the first level";
    EXPECT_EQ(TextOf(mini_, "GLT"), "First steps");
    mini_->Close(false);

    g_saved = third;
    // Left over from an earlier choice; starting the plain levels must clear it.
    CurrentMiniGameNumber = 3;
    OpenChooser();
    EXPECT_EQ(mini_->GetOfferedLevel(), third);
    EXPECT_EQ(TextOf(mini_, "GLT"), "Zig-zag");
    // The middle of the button GL, which stands at (0, 200) and measures 60 by 30.
    RunGuiFrames(6, ClickAt(1, 30, 215));
    EXPECT_EQ(SceneManager::RequestedKind(), 2);
    EXPECT_EQ(CurrentMiniGameNumber, -1) << "the levels in their order, not a mini-game";
    EXPECT_EQ(CurrentMiniGameEntry, nullptr);
    EXPECT_FALSE(mini_->IsVisible());

    // An empty list offers nothing.
    PhysicsLevelList::Clear();
    g_saved = nullptr;
    OpenChooser();
    EXPECT_EQ(mini_->GetOfferedLevel(), nullptr);
    EXPECT_FALSE(mini_->GetChild("GL")->IsEnabled());
    EXPECT_EQ(TextOf(mini_, "GLT"), "");
}

TEST_F(PhysicsDialogs, TheMapUncoversAJustReachedPartAndWalksItsMarkers)
{
    EXPECT_EQ(map_->Markers().at(1).size(), 3u);
    // Needs the entry whose x is the word "oops" to be kept as a marker and not thrown away.
    EXPECT_EQ(map_->Markers().at(2).front().x, 0.0f) << "bad numbers read as 0";
    // Both settings are read when the dialog opens, so they have to be set before that.
    map_->reveal = true;
    map_->requestedPart = 0;
    map_->Open();
    EXPECT_EQ(map_->CurrentPart(), 0);
    EXPECT_TRUE(map_->CloudMoving());
    EXPECT_FLOAT_EQ(map_->CloudX(), 230.0f);
    EXPECT_FLOAT_EQ(map_->Progress(), 0.0f) << "the marker starts at the part's first level";
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    // The cloud must have moved more than 100 units from its start at 230, to below 130.
    EXPECT_LT(map_->CloudX(), 230.0f - 100.0f) << "sliding left";
    // Progress counts markers from 0, so with three of them the walk ends at 2.
    EXPECT_FLOAT_EQ(map_->Progress(), 2.0f);
    EXPECT_FALSE(map_->MarkerMoving());
    map_->Close(true);

    struct Case {
        int requested;
        bool reveal;
        int part;
        bool cloudMoving;
        float progress;
    };
    // Part 2 has a single marker, so even without a reveal it stands at 0. Part 5 has no cloud and
    // no markers. Both 9 and -3 fall back to part 0: without a reveal the marker is already at its
    // end, 2, and with one it starts at 0 under a moving cloud.
    const Case cases[] = {{2, false, 2, false, 0.0f}, {5, true, 5, false, 0.0f}, {9, false, 0, false, 2.0f},
                          {-3, true, 0, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        map_->reveal = c.reveal;
        map_->requestedPart = c.requested;
        map_->Open();
        EXPECT_EQ(map_->CurrentPart(), c.part);
        EXPECT_EQ(map_->CloudMoving(), c.cloudMoving) << "the part past the last has no cloud to move";
        EXPECT_FLOAT_EQ(map_->Progress(), c.progress);
        map_->Close(true);
    }
}

TEST_F(PhysicsDialogs, HoveringAReachedPartCountsItsDoneLevels)
{
    std::vector<PhysicsLevelEntry*> plain;
    // Ten levels make five parts of two, as in the level-end tests, so index 3 lies in part 1 and
    // the last part begun is that one.
    for (int i = 0; i < 10; ++i) plain.push_back(Level("p"));
    CurrentPhysicsLevel = plain[3];  // the second level of the second part
    map_->reveal = false;
    map_->requestedPart = 1;
    map_->Open();
    // Over b1 (part 0, passed), b2 (part 1, the current level's) and b3 (not reached).
    RunGuiFrames(10, {MoveAt(1, 130, 430)});
    // The mouse at (130, 430) is inside b1, which covers x 100 to 160 and y 418 to 448. The next
    // two moves go 100 to the right each, to b2 and b3.
    EXPECT_TRUE(map_->PanelShown());
    EXPECT_EQ(map_->HoveredPart(), 0);
    EXPECT_EQ(map_->CompletedCount(), 14) << "a part passed";
    RunGuiFrames(10, {MoveAt(1, 230, 430)});
    EXPECT_EQ(map_->HoveredPart(), 1);
    // The current level itself is not done yet, so just plain[2] counts: one level, seven circles.
    EXPECT_EQ(map_->CompletedCount(), 7) << "one of its two levels done";
    RunGuiFrames(10, {MoveAt(1, 330, 430)});
    EXPECT_FALSE(map_->PanelShown()) << "a part not reached shows nothing";
    RunGuiFrames(10, {MoveAt(1, 1020, 760)});
    // Off the buttons the panel must stay hidden as well, after having been hidden over b3.
    EXPECT_FALSE(map_->PanelShown());
}
