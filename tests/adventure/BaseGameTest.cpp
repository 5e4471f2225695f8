// The game base: a small game derived from it takes its record's parameters, caches the HUD of the
// hidden-object layout, runs its clocks and time budget frame by frame on the headless engine, shows one queued
// promt a frame while no modal dialog is open, and finds the sub-games of clicked objects.
#include <cmath>
#include <string>
#include <vector>

#include "CBaseGame.h"
#include "CBaseListBox.h"
#include "CText.h"
#include "CWorldObject.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GameFlowGlobals.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "ShellState.h"

namespace {

// Drives a minimal game through the base class's start-up, frame update, clocks and lookups, and
// compares the outcome with values worked out by hand. A test that calls Init loads a
// hidden-object layout first, because Init looks for its HUD controls there. RunGameFrames then
// hands the engine's delta to the game once a frame. The current profile, the current location and
// the free play flag are globals shared with the tested code, so the fixture resets them around
// each test. This frame length turns frame counts into seconds: 90 frames are 1.5 s.
constexpr float kFrameTime = 1.0f / 60.0f;

// The smallest concrete game: its end-of-game queries answer no, and saving and restoring just
// report success, so what the tests observe comes from CBaseGame.
class TestGame : public CBaseGame {
public:
    TestGame() { gameKind = 99; }
    bool IsComplete() override { return false; }
    bool IsFinished() override { return false; }
    bool IsFailed() override { return false; }
    // Copies the record's values, but hands the record itself on by address. The game keeps that
    // pointer as gameDesc, so the record has to stay alive while the game uses it.
    bool Load(const TGame& game) override
    {
        params = game.game_params;
        subGames = game.subgames;
        levelTime = static_cast<float>(game.level_time);
        descriptionText = game.game_desc_local;
        isSubGame = game.sub_game ? 1 : 0;
        SetDescription(&game);
        return true;
    }
    bool SaveState(GameResult*) override { return true; }
    bool Restore(const GameResult&, bool) override { return true; }
    // Counted before the base class runs, which lets a test tell clocks that stand still from a
    // game that was not updated.
    int updates = 0;
    bool Update(float dt) override
    {
        ++updates;
        return CBaseGame::Update(dt);
    }
};

// A placed object stand-in: only its description and close-up window matter to the lookups.
class ClickedObject : public CWorldObject {
public:
    bool InitFromDescription(THidingObjectDesc*) override { return true; }
    void Render() override {}
    void Update(float) override {}
    bool HitTest(float, float) override { return false; }
};

class BaseGame : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        FreePlayMode = false;
        ProfileManager::ResetForTesting();
        CurrentLocation = TLocation();
    }
    void TearDown() override
    {
        // The current profile may point at this fixture's own profile_ member, so the pointer is
        // cleared before the member goes away.
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        ProfileManager::ResetForTesting();
        CurrentLocation = TLocation();
        FreePlayMode = false;
        GuiMemoryTest::TearDown();
    }
    // Left to each test to call, since having no profile is a state of its own: the clocks do not
    // run and the location does not count as complete.
    void UseProfile() { ProfileManager::SetCurrentProfileForTesting(&profile_); }
    // The hidden-object layout as current layout, from the given entries.
    void LoadHidingLayout(const std::string& ctrls)
    {
        // The file goes into the memory file system before the loader asks for that path. A second
        // call in the same test replaces the layout, which MissingHudControlsAreSkipped relies on.
        vfs_.Add("Data/Test/hiding.xml", LayoutFile(ctrls));
        ASSERT_TRUE(GuiManager::LoadTopLayout(kLayoutHiding, "Data/Test/hiding.xml"));
    }
    // Frames of the headless engine, the game updated in each by the engine's frame time.
    void RunGameFrames(TestGame& game, int count)
    {
        RunGuiFrames(count, {}, [&](int) { game.Update(g_Hge->Timer_GetDelta()); });
    }

    PlayerProfile profile_;
};

TEST_F(BaseGame, InitTakesCountsFromParametersBySubstring)
{
    struct Case {
        std::vector<std::string> params;
        int findCount, money;
        std::string count, promts;  // GetParam("count"), GetParam("promts")
    };
    // In the first case "count" is found inside "find_count" and gives 12, while "time_per_click"
    // does not contain it. In the last, "x7" does not begin with a number, so the count is 0
    // though GetParam still returns the text; a negative amount such as -4 is kept.
    const Case cases[] = {
        {{"time_per_click:5", "find_count:12"}, 12, 0, "12", ""},
        {{"money:30", "find_count:3", "promts:time#10%hello"}, 3, 30, "3", "time#10%hello"},
        {{}, 0, 0, "", ""},
        // The bare word decides, though a later entry has the value.
        {{"promts", "promts:found#1%late"}, 0, 0, "", ""},
        {{"find_count:x7", "money:-4"}, 0, -4, "x7", ""},
    };
    // An empty layout is enough here, because Init succeeds without any of its HUD controls.
    LoadHidingLayout("");
    for (const Case& c : cases) {
        TestGame game;
        TGame record;
        record.game_params = c.params;
        game.Load(record);
        EXPECT_EQ(game.findCount, CBaseGame::kInitialFindCount) << "only Init reads the parameters";
        EXPECT_TRUE(game.Init());
        EXPECT_EQ(game.findCount, c.findCount) << c.params.size();
        EXPECT_EQ(game.money, c.money);
        EXPECT_EQ(game.GetParam("count"), c.count);
        EXPECT_EQ(game.GetParam("promts"), c.promts);
        EXPECT_EQ(game.gameDesc, &record);
    }
}

TEST_F(BaseGame, ParameterNamedExactlyDecidesBeforeOneHoldingTheName)
{
    struct Case {
        std::vector<std::string> params;
        const char* name;
        const char* value;
    };
    // An exact name wins over an earlier place in the list: "best_time" takes 60 although
    // "second_best_time", which contains it, stands first with 40. An entry without a colon is an
    // exact match with an empty value.
    const Case cases[] = {
        {{"second_best_time:40", "best_time:60"}, "best_time", "60"},
        {{"second_best_bonus:5", "best_bonus:9"}, "second_best_bonus", "5"},
        {{"particle_time:2", "particle:sparks"}, "particle", "sparks"},
        {{"effect_coeff"}, "effect_coeff", ""},
        // Without an exact name the first entry holding it still decides.
        {{"my_money:3", "money_extra:4"}, "money", "3"},
        {{}, "money", ""},
    };
    for (const Case& c : cases) {
        TestGame game;
        // Filled directly, as GetParam needs neither Load nor Init to have run.
        game.params = c.params;
        EXPECT_EQ(game.GetParam(c.name), c.value) << c.name;
    }
}

TEST_F(BaseGame, InitCachesTheHudAndHidesTheRotateButtons)
{
    // The panel takes its children from this second file through ext_path, so the file has to be
    // in place before the layout that refers to it is loaded.
    vfs_.Add("Data/Test/menu.xml", LayoutFile(Ctrl("<type>Text</type><name>remaining_obj</name>") +
                                              Ctrl("<type>ListBox</type><name>list_game</name>")));
    LoadHidingLayout(Ctrl("<type>Dialog</type><name>right_menu</name><ext_path>Data/Test/menu.xml</ext_path>") +
                     Ctrl("<type>Button</type><name>left_rotate_btn</name>") +
                     Ctrl("<type>Button</type><name>right_rotate_btn</name>"));
    CBaseGui* left = FindGuiControl(kLayoutHiding, "left_rotate_btn");
    CBaseGui* right = FindGuiControl(kLayoutHiding, "right_rotate_btn");
    ASSERT_TRUE(left && right);
    // Checked before Init, so that the buttons being hidden and disabled afterwards can be put
    // down to it.
    ASSERT_TRUE(left->IsVisible() && right->IsEnabled());

    TestGame game;
    ASSERT_TRUE(game.Init());
    CBaseGui* panel = FindGuiControl(kLayoutHiding, "right_menu");
    ASSERT_NE(panel, nullptr);
    // Pointers are compared rather than names: the game has to hold the very controls of the
    // layout, not copies of them.
    EXPECT_EQ(game.hudPanel, panel);
    EXPECT_EQ(game.remainingText, panel->GetChild("remaining_obj"));
    EXPECT_EQ(static_cast<CBaseGui*>(game.findListBox), panel->GetChild("list_game"));
    EXPECT_NE(game.remainingText, nullptr);
    EXPECT_NE(game.findListBox, nullptr);
    for (CBaseGui* button : {left, right}) {
        EXPECT_FALSE(button->IsVisible());
        EXPECT_FALSE(button->IsEnabled());
    }
}

TEST_F(BaseGame, MissingHudControlsAreSkipped)
{
    // A panel without its children, and no rotate buttons.
    LoadHidingLayout(Ctrl("<type>Button</type><name>right_menu</name>"));
    TestGame game;
    EXPECT_TRUE(game.Init());
    // The name alone makes a control the panel. Here it is a Button without children, so the panel
    // is found while both child pointers stay null.
    EXPECT_NE(game.hudPanel, nullptr);
    EXPECT_EQ(game.remainingText, nullptr);
    EXPECT_EQ(game.findListBox, nullptr);

    LoadHidingLayout("");
    TestGame bare;
    EXPECT_TRUE(bare.Init());
    EXPECT_EQ(bare.hudPanel, nullptr);
}

TEST_F(BaseGame, ClocksRunEachFrameOnlyWithAProfile)
{
    LoadHidingLayout("");
    TestGame game;
    // The game has no level time of its own, so the time left is counted down from this budget.
    game.timeBudget = 3;
    ASSERT_TRUE(game.Init());
    RunGameFrames(game, 90);
    EXPECT_EQ(game.updates, 90);
    EXPECT_FLOAT_EQ(game.elapsed, 0.0f) << "without a profile the clocks stand still";
    EXPECT_EQ(game.GetTimeLeft(), 3);

    // The same 90 frames run again with the profile as the only change, which shows that it is
    // what starts the clocks.
    UseProfile();
    profile_.progress.play_time = 100.0f;
    RunGameFrames(game, 90);
    // The clock counts from here and not from the 90 frames before: 1.5 s in all. Cut to whole
    // seconds, that is 1 for the flow and 3 - 1 = 2 left.
    EXPECT_NEAR(game.elapsed, 90 * kFrameTime, 1e-3);
    EXPECT_NEAR(game.flowElapsed, 90 * kFrameTime, 1e-3);
    EXPECT_NEAR(profile_.progress.play_time, 100.0f + 90 * kFrameTime, 1e-3);
    EXPECT_EQ(game.GetFlowElapsedSeconds(), 1);
    EXPECT_EQ(game.GetTimeLeft(), 2);

    // The flow takes its seconds and clears them; the game's own clock goes on.
    game.flowElapsed = 0.0f;
    // 130 frames are about 2.17 s, so the cleared flow clock reads 2, while elapsed goes on from
    // 1.5 to about 3.67 s and 3 - 3 leaves 0.
    RunGameFrames(game, 130);
    EXPECT_EQ(game.GetFlowElapsedSeconds(), 2);
    EXPECT_EQ(game.GetTimeLeft(), 0) << "3.7 s played of 3";
    RunGameFrames(game, 60);
    EXPECT_EQ(game.GetTimeLeft(), 0) << "never below 0";
}

TEST_F(BaseGame, TimeLeftCutsEachClockToWholeSeconds)
{
    struct Case {
        float levelTime;
        int budget;
        float elapsed;
        int left;
    };
    // Cutting before subtracting matters in the third case: 45 - 10 is 35, where cutting the
    // difference of 34.5 would give 34.
    const Case cases[] = {
        {90.7f, 0, 30.9f, 60},   // 90 - 30, not 59.8
        {0.0f, 45, 50.2f, 0},    // never negative
        {0.0f, 45, 10.5f, 35},   // the budget when the game has no time of its own
        {20.5f, 500, 0.0f, 20},  // the game's own time before the budget
        {10.2f, 500, 10.9f, 0},
    };
    for (const Case& c : cases) {
        TestGame game;
        game.levelTime = c.levelTime;
        game.timeBudget = c.budget;
        game.elapsed = c.elapsed;
        EXPECT_EQ(game.GetTimeLeft(), c.left) << c.levelTime << " " << c.budget << " " << c.elapsed;
    }
}

TEST_F(BaseGame, LevelTimeRunsDownWithTheFrames)
{
    LoadHidingLayout("");
    UseProfile();
    TGame record;
    record.level_time = 2;
    TestGame game;
    // Far above the record's 2 s, so that a budget wrongly put before the level time would show at
    // once in the numbers below.
    game.timeBudget = 100;
    game.Load(record);
    ASSERT_TRUE(game.Init());
    // After 30 frames 0.5 s is cut to 0 and leaves 2. After 70 frames 1.17 s leaves 1, and after
    // 130 frames 2.17 s leaves 0.
    RunGameFrames(game, 30);
    EXPECT_EQ(game.GetTimeLeft(), 2);
    RunGameFrames(game, 40);
    EXPECT_EQ(game.GetTimeLeft(), 1);
    RunGameFrames(game, 60);
    EXPECT_EQ(game.GetTimeLeft(), 0);
}

TEST_F(BaseGame, QueuedPromtsShowOneAFrameAndNotOverADialog)
{
    LoadHidingLayout(Ctrl("<type>Dialog</type><name>blocker</name>"));
    auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "blocker"));
    ASSERT_NE(dialog, nullptr);
    TestGame game;
    ASSERT_TRUE(game.Init());
    // Filled by hand, so that the test covers only how promts leave the queue and not what puts
    // them there.
    game.promtQueue = {"first", "second"};

    PushModalDialog(dialog);
    RunGameFrames(game, 3);
    EXPECT_EQ(game.promtQueue.size(), 2u) << "a modal dialog holds the queue";

    CloseModalDialogs(nullptr);
    // Guards the count below: with a dialog still on the stack the next frame would leave both
    // promts waiting.
    ASSERT_TRUE(IsModalDialogStackEmpty());
    RunGameFrames(game, 1);
    ASSERT_EQ(game.promtQueue.size(), 1u);
    EXPECT_EQ(game.promtQueue.front(), "second") << "first in, first out";
    RunGameFrames(game, 1);
    EXPECT_TRUE(game.promtQueue.empty());
    // One more frame on an empty queue has to pass without effect.
    RunGameFrames(game, 1);
    EXPECT_TRUE(game.promtQueue.empty());
}

TEST_F(BaseGame, SubGameLookupsMatchTypeOrCloseUpWindow)
{
    THidingObjectDesc door;
    door.type = "door";
    THidingObjectDesc vase;
    vase.type = "vase";
    ClickedObject doorObject;
    doorObject.description = &door;
    // Window 4 matches the category_mutex of toWindow, while the type "door" matches the
    // clk_object of two other entries. The same object therefore gives a different answer by type
    // and by window.
    doorObject.subSubLocation = 4;
    ClickedObject vaseObject;
    vaseObject.description = &vase;
    ClickedObject bare;  // no description, the main scene

    TestGame game;
    TSubGameDesc toWindow;
    toWindow.clk_object = "chest";
    toWindow.game = 7;
    toWindow.sub_game_block.category_mutex = 4;
    toWindow.sub_game_block.unique_name = "window";
    TSubGameDesc toDoor;
    toDoor.clk_object = "door";
    toDoor.game = 2;
    toDoor.sublocation = 5;
    toDoor.sub_game_block.unique_name = "first door";
    // Differs from the object's window 4, so the lookup by category cannot be satisfied by a door
    // entry.
    toDoor.sub_game_block.category_mutex = 9;
    // The same clicked type with other numbers: getting 2 and 5 rather than 3 and 6 proves that
    // the order of the entries decides.
    TSubGameDesc secondDoor = toDoor;
    secondDoor.game = 3;
    secondDoor.sublocation = 6;
    game.subGames = {toWindow, toDoor, secondDoor};

    TSubGameBlock block;
    EXPECT_EQ(game.FindSubGameGame(&doorObject, &block), 2) << "the first entry of the type";
    EXPECT_EQ(block.unique_name, "first door");
    EXPECT_EQ(game.FindSubGameGame(&doorObject), 2);
    EXPECT_EQ(game.FindSubGameSubLocation(&doorObject), 5);
    EXPECT_EQ(game.FindSubGameByCategory(&doorObject, &block), 7);
    EXPECT_EQ(block.unique_name, "window");

    // Emptied first, since a name left by the lookups above would hide whether a failed lookup
    // writes to the block.
    block = TSubGameBlock();
    EXPECT_EQ(game.FindSubGameGame(&vaseObject, &block), -1);
    EXPECT_EQ(block.unique_name, "") << "no match leaves the block";
    EXPECT_EQ(game.FindSubGameSubLocation(&vaseObject), -1);
    EXPECT_EQ(game.FindSubGameByCategory(&vaseObject), -1) << "no entry for window 0";
    EXPECT_EQ(game.FindSubGameGame(&bare), -1);
    EXPECT_EQ(game.FindSubGameGame(nullptr), -1);
    EXPECT_EQ(game.FindSubGameSubLocation(nullptr), -1);
    EXPECT_EQ(game.FindSubGameByCategory(nullptr), -1);

    // Free play switches off all three lookups, even for the door that has just matched.
    FreePlayMode = true;
    EXPECT_EQ(game.FindSubGameGame(&doorObject, &block), -1);
    EXPECT_EQ(game.FindSubGameSubLocation(&doorObject), -1);
    EXPECT_EQ(game.FindSubGameByCategory(&doorObject), -1);
    FreePlayMode = false;

    // Free play is off again by now, so these results come from the empty list alone.
    game.subGames.clear();
    EXPECT_EQ(game.FindSubGameGame(&doorObject), -1);
    EXPECT_EQ(game.FindSubGameByCategory(&doorObject), -1);
}

TEST_F(BaseGame, FoundCountsAnswerByDescriptionType)
{
    THidingObjectDesc key;
    key.type = "key";
    THidingObjectDesc coin;
    coin.type = "coin";
    TestGame game;
    // The counts are kept by type name, so a description gets its count through its type. A type
    // that was never counted and a null description both give 0.
    game.foundCounts["key"] = 3;
    EXPECT_EQ(game.CountFoundOfType(&key), 3);
    EXPECT_EQ(game.CountFoundOfType(&coin), 0);
    EXPECT_EQ(game.CountFoundOfType(nullptr), 0);
    EXPECT_EQ(game.GetActiveCount(), CBaseGame::kInitialActiveRows);
}

TEST_F(BaseGame, LocationIsNotCompleteWithoutAResultForEverySubLocation)
{
    EXPECT_FALSE(IsLocationComplete()) << "no profile";
    UseProfile();
    EXPECT_TRUE(IsLocationComplete()) << "a location without sub-locations has nothing left";

    CurrentLocation.Location.resize(2);
    // With two sub-locations, results under 0 and 1 are needed. Only 0 gets one, and the two
    // entries added below raise the size of the map without filling the gap at 1.
    profile_.progress.game_results[0] = GameResult();
    // The copies stored above the sub-location numbers do not count.
    profile_.progress.game_results[kMainGameResultOffset] = GameResult();
    profile_.progress.game_results[kSubGameResultOffset] = GameResult();
    EXPECT_FALSE(IsLocationComplete());
}

}  // namespace
