// The game flow over a location held in memory, with a game and a location map of the test's own: the step
// queue, a new game's start on the first location, starting a game from the map, the level end won and lost,
// the time of a game without one of its own, the dialogs the flow cannot go without, the move to the next
// location and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CBaseGame.h"
#include "CButton.h"
#include "CText.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "GameFactory.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GuiClassFactory.h"
#include "GuiEventRegistry.h"
#include "GuiTestUtil.h"
#include "HiddenObjectWorld.h"
#include "LocationLoading.h"
#include "LocationMapDialog.h"
#include "LevelEndValues.h"
#include "LocationSequence.h"
#include "ModalDialogStack.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "SubLocationRules.h"
#include "TestUserData.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "hgeResourceManager.h"

namespace {

// One frame at 60 a second. Tests turn seconds into frames by dividing by it, so 2 seconds are
// about 120 calls.
constexpr float kFrame = 1.0f / 60.0f;

// A game of the test's own: it wins, fails or runs as the test says, and counts what the flow asks of it.
class FlowTestGame : public CBaseGame {
public:
    FlowTestGame()
    {
        gameKind = 0;
        ++made;
    }
    // Static, so that it can be read after a game is deleted or when none is running. It is not
    // reset between tests, so a test notes the value first and compares the difference.
    static inline int made = 0;
    // A finished game counts as complete too; the reverse does not hold, which gives a test the
    // moment between reaching the goal and the end.
    bool IsComplete() override { return finished || complete; }
    bool IsFinished() override { return finished; }
    bool IsFailed() override { return failed; }
    // Counting the loads lets a test tell a game read from its file from one restored out of a
    // saved result, where the count stays 0.
    bool Load(const TGame& game) override
    {
        ++loads;
        path = game.path;
        return game.path != unreadable;
    }
    static inline std::string unreadable;  // the path whose content cannot be read
    // Copies the parameters and the description before the base class runs, so a test sees what
    // the flow had already put in place when it called Init.
    bool Init() override
    {
        ++inits;
        paramsAtInit = params;
        descriptionAtInit = descriptionText;
        return CBaseGame::Init();
    }
    void Restart() override { ++restarts; }
    void OnTemplateButton() override { ++templateClicks; }
    // The state names the path the game was loaded from, so a test can tell whose scene was saved:
    // "state of a.xml" for the first game.
    bool SaveState(GameResult* result) override
    {
        result->scene_state = result->game_state = "state of " + path;
        return true;
    }
    // Fails on a result without a scene state. The spare text is kept because the flow hands the
    // game's description path over in it.
    bool Restore(const GameResult& result, bool) override
    {
        restoredFrom = result.spare_text;
        return !result.scene_state.empty();
    }
    bool KeepsSceneState() override { return true; }

    bool finished = false;
    bool complete = false;  // the goal reached, the last finds still in the air
    bool failed = false;
    int loads = 0;
    int inits = 0;
    int restarts = 0;
    int templateClicks = 0;
    std::vector<std::string> paramsAtInit;
    std::string descriptionAtInit;
    std::string restoredFrom;
    // Filled in by Load alone. A restored game leaves it empty, so tests on such a game look at
    // gameDesc->path instead.
    std::string path;
};

// Null when no game runs and also when the running game is of another class, so tests assert on it
// before they use it.
FlowTestGame* Game()
{
    return dynamic_cast<FlowTestGame*>(CurrentGame);
}

// The location map of the test's own: it records how the flow builds it.
class FlowTestMap : public CXDialog, public LocationMapDialog {
public:
    // The map gets the location twice, once to build from and once as its own copy. Keeping the
    // two names apart shows that both calls were made.
    void BuildLocationMap(const TLocation& location, hgeResourceManager*) override { built = location.TechName; }
    void SetLocation(const TLocation& location) override { copy = location.TechName; }
    void SetHud(CBaseGui* h) override { hud = h; }
    void SetHudMapMode(bool mapMode) override { lastMode = mapMode ? 1 : 0; }
    void StopFade() override {}
    float FadeAlpha() const override { return 0.0f; }
    bool ClosedWithCancel() const override { return false; }
    bool LocationDone() const override { return false; }

    std::string built, copy;
    CBaseGui* hud = nullptr;
    // -1 until the flow has set a mode, then 1 for map mode and 0 for play mode.
    int lastMode = -1;
};

// Builds the layout entry of one control. Controls start hidden and disabled, so one that a test
// finds visible or enabled was made so by the flow or by the test itself.
std::string Control(const std::string& type, const std::string& name, const std::string& extra = "",
                    const std::string& className = "")
{
    return "<ctrl>" + (className.empty() ? "" : "<class_name>" + className + "</class_name>") + "<type>" + type +
           "</type><name>" + name + "</name><pos x=\"0\" y=\"0\"/><width>10</width><height>10</height>"
           "<visible>0</visible><enable>0</enable>" + extra + "</ctrl>";
}

// Button id 1 closes the dialog with OK and id 2 with cancel. With an ext path the dialog's
// contents come from that file, as the end dialog's do from splash.xml, where button_ok has id 1.
std::string DialogCtrl(const std::string& className, const std::string& name, const std::string& ext = "")
{
    return Control("Dialog", name,
                   "<ok_id>1</ok_id><cancel_id>2</cancel_id>" + (ext.empty() ? "" : "<ext_path>" + ext + "</ext_path>"),
                   className);
}

// In the order of the record's schema.
std::string GameXml(int n, const std::string& path, int levelTime, bool subGame = false, bool atMap = true)
{
    // A level time of 0 means that the game has no limit of its own and runs on the player's
    // budget. With atMap the behaviour puts the map step before the game, so the flow opens the
    // map first.
    return "<Game><n>" + std::to_string(n) + "</n>" + (subGame ? "<sub_game>1</sub_game>" : "") + "<level_time>" +
           std::to_string(levelTime) + "</level_time><path>" + path +
           "</path><back_width>1024</back_width><back_height>768</back_height><Backgrounds size=\"0\"/>"
           "<game_type>0</game_type><game_behavior>" + (atMap ? "<action>global_map</action>" : "") +
           "<action>game</action></game_behavior></Game>";
}

// Makes a location with a single player block, index 0, whose game_time in seconds becomes that
// player's time budget. The sub-locations are passed in as finished XML.
std::string LocationXml(const std::string& name, int gameTime, const std::string& subs)
{
    return "<Location><TechName>" + name + "</TechName><Resources>Data/Test/gui.res</Resources>"
           "<Players_Desc_Blocks size=\"1\"><block><Name>" + name + "</Name><player_index>0</player_index>"
           "<game_time>" + std::to_string(gameTime) + "</game_time></block></Players_Desc_Blocks><Location>" + subs +
           "</Location></Location>";
}

std::string Sub(int n, const std::string& games)
{
    return "<SubLocation><n>" + std::to_string(n) + "</n><Games>" + games + "</Games></SubLocation>";
}

// The level end as the flow fills it, made in place of the game's level-end dialog.
class FlowTestLevelEnd : public CXDialog, public LevelEndValues {
public:
    void SetLevelEndValues(int b, int s, float t) override
    {
        bonus = b;
        score = s;
        seconds = t;
    }
    // -1 in any of these means that the flow has not filled in the dialog.
    int bonus = -1, score = -1;
    float seconds = -1;
};

// Runs the real flow over a small story in memory. L1 has sub-location 0 with the games a.xml and
// b.xml and sub-location 1 with c.xml, limited to 2 seconds; L2 has the one game d.xml. The game,
// the map and the level end are test classes made through the usual factories, so the flow creates
// them as it would its own. Much of the flow's state is global, and TearDown has to put it back.
class GameFlowTest : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        ASSERT_TRUE(user_.Make("game_flow"));
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        // The map class name of the game, made by the test.
        RegisterGuiClass("CGlobalMapHidingDialog", [] { return std::unique_ptr<CBaseGui>(new FlowTestMap); });
        RegisterGuiClass("CLevelEndDialog", [] { return std::unique_ptr<CBaseGui>(new FlowTestLevelEnd); });
        // The game records above carry game_type 0, so each of them is made as a FlowTestGame,
        // which a test then steers through CurrentGame.
        InstallGameMaker(GameKind::FindObject, [] { return static_cast<CBaseGame*>(new FlowTestGame); });
        g_Hge->System_SetFrameTime(kFrame);
        vfs_.Add("Data/Scripts/Game/Maps.xml",
                 "<Levels><Level><name>L1</name></Level><Level><name>L2</name></Level></Levels>");
        // A test that needs another L1 adds its own file under this path before it starts the
        // flow, since the location is read at the start.
        vfs_.Add("data/Maps/L1/main.xml",
                 LocationXml("L1", 600, Sub(0, GameXml(0, "a.xml", 0) + GameXml(1, "b.xml", 0)) +
                                            Sub(1, GameXml(0, "c.xml", 2))));
        vfs_.Add("data/Maps/L2/main.xml", LocationXml("L2", 300, Sub(0, GameXml(0, "d.xml", 0))));
        LocationSequence::Load("Data/Scripts/Game/Maps.xml");
        vfs_.Add("Data/Test/hud.xml",
                 LayoutFile(Control("Button", "ButtonHint") + Control("Button", "ButtonSkip") +
                            Control("Text", "text_scores") + Control("Text", "text_time_left") +
                            Control("Text", "text_money") + Control("Text", "text_emotions") +
                            Control("CheckBox", "ButtonPause") + Control("Button", "ButtonSettings") +
                            Control("CheckBox", "ButtonPlayer1", "<mutex>1</mutex>") +
                            Control("CheckBox", "ButtonPlayer2", "<mutex>1</mutex>")));
        vfs_.Add("Data/Test/splash.xml",
                 LayoutFile(Control("Button", "button_ok", "<id>1</id>") + Control("Button", "button_replay") +
                            Control("Button", "button_bonus")));
        // Comes last because the layout names hud.xml and splash.xml as the contents of its
        // controls, so both must be there when it loads.
        UseLayout(true);
    }
    void TearDown() override
    {
        // A flight may hold a pointer to the running game, so the flights go before the game is
        // deleted.
        ClearFlyToInventoryEffects();
        flow_.reset();
        // Deleting null does nothing, so this also serves the tests whose flow has already
        // released its game.
        delete CurrentGame;
        CurrentGame = nullptr;
        CurrentGameRecords = FlowGameRecords();
        LocationResources.reset();
        CurrentLocation = TLocation();
        RequestedLocationName.clear();
        // -1 stands for no sub-location and no game chosen.
        CurrentSubLocationNumber = CurrentGameIndex = -1;
        CurrentPlayerIndex = 0;
        HudDialog = nullptr;
        ScoreCounter = TScoreCounter();
        ResetGameMakers();
        FlowTestGame::unreadable.clear();
        // Takes the test's classes out of the GUI factory, so that later tests do not get them by
        // these names.
        RegisterGuiClass("CGlobalMapHidingDialog", nullptr);
        RegisterGuiClass("CLevelEndDialog", nullptr);
        LocationSequence::Reset();
        HiddenObjectWorld::Instance().ResetForTesting();
        // The sinks hold references to a test's local log or to this fixture. One left in place
        // would write to an object that no longer exists at the next message.
        g_Hge->System_SetLogSink(nullptr);
        g_Hge->System_SetTraceSink(nullptr);
        PausedFlag = false;
        user_.Release();
        GuiMemoryTest::TearDown();
    }
    // Layout 2 with every dialog the flow needs, or without the four it must go on without.
    void UseLayout(bool withDialogs)
    {
        std::string ctrls = Control("BackGround", "right_menu", "<ext_path>Data/Test/hud.xml</ext_path>") +
                            Control("Button", "template_btn");
        // The end dialog takes its contents from splash.xml, so a test can replace that file and
        // call this again to get other buttons or titles.
        if (withDialogs)
            ctrls += DialogCtrl("CXDialog", "restart_splash") +
                     DialogCtrl("CGlobalMapHidingDialog", "global_map_dialog") +
                     DialogCtrl("CLevelEndDialog", "exit_splash", "Data/Test/splash.xml") +
                     DialogCtrl("CXDialog", "end_location_dialog") + DialogCtrl("CXDialog", "alert_dialog") +
                     DialogCtrl("CXDialog", "setting_dialog");
        vfs_.Add("Data/Gui/Hiding/main.xml", LayoutFile(ctrls));
        ASSERT_TRUE(GuiManager::LoadTopLayout(2, "Data/Gui/Hiding/main.xml"));
    }
    void StartFlow()
    {
        // The new flow is constructed before the assignment destroys an old one. Tests that need
        // the old flow gone first reset flow_ themselves.
        flow_ = std::make_unique<GameFlow>();
        flow_->Blender().Init();
        flow_->InitGameFlow();
    }
    FlowTestMap* Map() { return dynamic_cast<FlowTestMap*>(FindGuiControl(2, "global_map_dialog")); }
    // Null both without a HUD and for a name the HUD does not have.
    CBaseGui* Hud(const char* name) { return HudDialog ? HudDialog->GetChild(name) : nullptr; }
    // The details of the traced events of that name from here on.
    void CollectTraces()
    {
        g_Hge->System_SetTraceSink([this](const char* line) { traces_.emplace_back(line); });
    }
    std::vector<std::string> Traces(const std::string& event) const
    {
        std::vector<std::string> details;
        // Matches the event name with the space behind it, at the start of the line, so a longer
        // name with the same beginning does not match. "sub-game-requested 1 switched" yields "1
        // switched".
        for (const std::string& line : traces_)
            if (line.rfind(event + " ", 0) == 0) details.push_back(line.substr(event.size() + 1));
        return details;
    }
    CXDialog* Splash() { return dynamic_cast<CXDialog*>(FindGuiControl(2, "exit_splash")); }
    void Frames(int count)
    {
        // The GUI is updated before the flow in each frame, so the flow sees a dialog as that
        // frame has left it.
        for (int i = 0; i < count; ++i) {
            GuiManager::Update(kFrame);
            flow_->UpdateGameFlow(kFrame);
        }
    }
    // Past the map: its OK starts the sub-location's game.
    void PlayFirstGame()
    {
        StartFlow();
        ASSERT_NE(Map(), nullptr);
        Map()->Close(true);
        // A failed assertion here returns from this helper only, not from the test that called it,
        // so callers check Game() again before they go on.
        ASSERT_NE(Game(), nullptr);
    }

    TestUserData user_;
    PlayerProfile* profile_ = nullptr;
    std::unique_ptr<GameFlow> flow_;
    std::vector<std::string> traces_;
};

}  // namespace

TEST_F(GameFlowTest, TheStepQueueFollowsTheGameBehaviourAndAResumedGameLosesItsIntro)
{
    flow_ = std::make_unique<GameFlow>();
    TGame game;
    struct Case {
        std::vector<std::string> behavior;
        // With the place already chosen on the map, the map step drops out: the same behaviour
        // gives {0, 4} instead of {3, 0, 4}.
        bool fromMap;
        bool freePlay;
        std::vector<int32_t> queue;
    } cases[] = {
        {{"global_map", "dialog_before", "game"}, true, false, {0, 4}},
        {{"global_map", "dialog_before", "game"}, false, false, {3, 0, 4}},
        {{"Game", "game", "dialog_after"}, false, false, {4, 5}},  // names compare exactly
        {{"dialog_before", "comics", "game"}, false, true, {4}},   // free play runs only the game
    };
    for (const Case& c : cases) {
        game.game_behavior = c.behavior;
        // Both the map choice and free play are read while the queue is built, so they must be set
        // before SetFlowSteps.
        flow_->SetFromMapChoice(c.fromMap);
        FreePlayMode = c.freePlay;
        flow_->SetFlowSteps(&game);
        EXPECT_EQ(flow_->StepQueue(), c.queue);
    }
    // FreePlayMode is a global that TearDown does not reset; the last row left it on, which would
    // reduce the next queue to the game alone.
    FreePlayMode = false;
    game.game_behavior = {"dialog_before", "comics", "comics_global", "dialog_after", "game", "dialog_after"};
    flow_->SetFromMapChoice(false);
    flow_->SetFlowSteps(&game);
    // Three of the four steps before the game go, among them a dialog_after; the dialog_after
    // behind the game stays. What counts is the place in the queue, not just the kind of step.
    flow_->RemovePreGameSteps();
    EXPECT_EQ(flow_->StepQueue(), (std::vector<int32_t>{2, 4, 5}));
}

TEST_F(GameFlowTest, ANewGameBeginsOnTheFirstLocationWithTheBlocksTimeAndTheMapOpen)
{
    StartFlow();
    EXPECT_EQ(CurrentLocation.TechName, "L1");
    EXPECT_EQ(profile_->progress.last_location, "L1");
    // The record is filled from the player block's game_time in the location file.
    EXPECT_EQ(profile_->progress.location_records.at(0).time_left, 600);
    EXPECT_TRUE(std::filesystem::exists(ProfileManager::ProgressFilePath("Player"))) << "saved at once";
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->built, "L1");
    EXPECT_EQ(Map()->copy, "L1");
    EXPECT_EQ(Map()->hud, HudDialog);
    EXPECT_TRUE(Map()->IsVisible()) << "the map step opened it";
    EXPECT_EQ(flow_->CurrentStep(), GameStep::GlobalMap);
    // A step leaves the queue when it starts, so with the map open just the game is still waiting.
    EXPECT_EQ(flow_->StepQueue(), std::vector<int32_t>{GameStep::Game});

    // The map's OK starts the game within this call; no frame has to run first.
    Map()->Close(true);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Map()->lastMode, 0) << "the HUD back in play mode";
    EXPECT_EQ(Game()->inits, 1);
    EXPECT_EQ(Game()->path, "a.xml") << "no saved result: the sub-location's first game, loaded";
    // The record's level time is 0, so the game gets the 600 seconds left to the player.
    EXPECT_EQ(Game()->timeBudget, 600);
    EXPECT_EQ(flow_->State(), FlowState::Playing);
    EXPECT_EQ(CurrentSubLocationNumber, 0);
    EXPECT_EQ(CurrentGameIndex, 0);
    // Results are kept by sub-location number, and each holds the index of the game the player has
    // reached there.
    EXPECT_EQ(profile_->progress.game_results.at(0).game, 0) << "the start is recorded";
    EXPECT_EQ(profile_->progress.location_records.at(0).active_sub_location, 0);
}

// The physics levels write a progress of their points without a location: the story still begins as new, on
// the first location with its block's time, and the points stay.
TEST_F(GameFlowTest, AProgressOfPhysicsPointsAloneBeginsTheStoryAsNewAndKeepsThePoints)
{
    profile_->progress.total_score = 4321;
    // Saved to the file because the flow reads the progress back from there when it starts.
    profile_->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(ProfileManager::ProgressFilePath("Player")));
    StartFlow();
    EXPECT_EQ(CurrentLocation.TechName, "L1");
    EXPECT_EQ(profile_->progress.last_location, "L1");
    EXPECT_EQ(profile_->progress.location_records.at(0).time_left, 600) << "the block's time, as for a new game";
    EXPECT_EQ(profile_->progress.total_score, 4321);
    // The profile's running score is taken over from the total in the progress.
    EXPECT_EQ(profile_->score, 4321);
}

TEST_F(GameFlowTest, AGameWhoseContentCannotBeReadIsNeverPlayedAndTheMapOpensAgain)
{
    FlowTestGame::unreadable = "a.xml";
    StartFlow();
    ASSERT_NE(Map(), nullptr);
    std::vector<std::string> log;
    // The sink refers to the local log, so it is set around the one call under test and removed
    // right after it.
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    Map()->Close(true);
    g_Hge->System_SetLogSink(nullptr);
    EXPECT_EQ(CurrentGame, nullptr) << "no game to win";
    EXPECT_TRUE(Map()->IsVisible()) << "back to the map";
    EXPECT_EQ(flow_->CurrentStep(), GameStep::GlobalMap);
    const auto line = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("a.xml cannot be read; back to the map") != std::string::npos;
    });
    EXPECT_NE(line, log.end());
    // Five seconds of frames, so that a win counted by mistake would have time to show up in the
    // progress checked below.
    Frames(300);
    EXPECT_EQ(CurrentGame, nullptr);
    EXPECT_EQ(profile_->progress.done_game_names.size(), 0u);
    EXPECT_FALSE(profile_->progress.free_play_unlocked);

    // Readable again, the same place plays.
    FlowTestGame::unreadable.clear();
    // The failed try must leave the choice open: the same OK now loads the same game.
    Map()->Close(true);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->path, "a.xml");
}

TEST_F(GameFlowTest, AWonGamePaysRunsOnForTheCountdownThenItsEndDialogLeadsToTheNextGame)
{
    PlayFirstGame();
    const int32_t moneyBefore = profile_->progress.money;
    // Two different sums, so the test can tell them apart. The score total of 50 is paid when the
    // game is won, the game's own 7 when the countdown ends, 57 together.
    ScoreCounter.total = 50;
    Game()->money = 7;
    Game()->finished = true;
    Frames(1);
    EXPECT_EQ(flow_->State(), FlowState::LevelEnd);
    EXPECT_EQ(profile_->progress.money, moneyBefore + 50) << "the score total paid when the game is won";
    // One frame of the countdown has already run. Two fewer than its full count stop just short of
    // the end, and the 8 frames that follow carry it safely past.
    Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) - 2);
    EXPECT_EQ(flow_->State(), FlowState::LevelEnd) << "the game runs on for the countdown";
    Frames(8);
    EXPECT_EQ(profile_->progress.money, moneyBefore + 57) << "and the game's money once it ends";
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->IsVisible()) << "the end dialog opens once no other dialog is";
    // Read only now because the score, unlike the money, is raised when the end dialog is
    // confirmed.
    const int scoreBefore = profile_->score;

    Splash()->Close(true);
    EXPECT_EQ(profile_->score, scoreBefore + 50);
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Game()->gameDesc, nullptr);
    EXPECT_EQ(Game()->gameDesc->n, 1) << "the sub-location's next game";
    EXPECT_EQ(CurrentGameIndex, 1);
    // The test's game reports that it keeps its scene state, and the next game starts by Restore
    // from that state, so Load is not called.
    EXPECT_EQ(Game()->loads, 0) << "it goes on from the sub-location's scene as the first game left it";
    EXPECT_TRUE(profile_->progress.free_play_unlocked);
}

// The map's OK with no place chosen plays the first sub-location; once that one is done it must not be dealt
// again (its result would drop to nothing and its win pay twice): the next still to play starts instead.
TEST_F(GameFlowTest, TheMapsOkPassesOverADoneFirstSubLocationToTheNextStillToPlay)
{
    PlayFirstGame();
    for (int game : {0, 1}) {
        // On the first pass PlayFirstGame has already closed the map, so there may be nothing to
        // confirm here.
        if (Map()->IsVisible()) Map()->Close(true);  // the second game begins at the map
        ASSERT_NE(Game(), nullptr);
        ASSERT_NE(Game()->gameDesc, nullptr);
        ASSERT_EQ(Game()->gameDesc->n, game);
        ScoreCounter.total = 40;
        Game()->finished = true;
        // Runs the whole countdown and 8 frames more, enough for the end dialog to open.
        Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
        ASSERT_TRUE(Splash()->IsVisible());
        Splash()->Close(true);
    }
    ASSERT_TRUE(profile_->progress.game_results.at(0).sub_location_flag1) << "the first sub-location is done";
    const int32_t points = profile_->progress.game_results.at(0).score;
    ASSERT_TRUE(Map()->IsVisible());
    // -1 means that no place is chosen on the map, so its OK leaves the choice of sub-location to
    // the flow.
    ASSERT_EQ(profile_->progress.location_records.at(0).active_sub_location, -1);

    Map()->Close(true);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->path, "c.xml");
    EXPECT_EQ(CurrentSubLocationNumber, 1);
    EXPECT_EQ(profile_->progress.game_results.at(0).score, points) << "the done one keeps its result";
    EXPECT_TRUE(profile_->progress.game_results.at(0).sub_location_flag1);
}

// A game left once its goal is reached counts as won on the way out: what its level end would have paid (the
// score total to the money and the score, the game's own money) is paid then, once, wherever the player quit.
TEST_F(GameFlowTest, AGameLeftCompleteIsPaidAsItsLevelEndWouldWhereverThePlayerQuit)
{
    // The four moments differ in how much has been paid before the player leaves. In the air
    // nothing has; during the countdown the 50 of the score total; with the end dialog open also
    // the game's 7, but not yet the score; after the dialog everything.
    enum Moment { kFindsInTheAir, kCountdown, kEndDialogOpen, kNextGame };
    for (Moment moment : {kFindsInTheAir, kCountdown, kEndDialogOpen, kNextGame}) {
        SCOPED_TRACE(moment);
        // The flow reads the saved progress when it starts, so the results are cleared in the file
        // too. Otherwise the next pass would go on from the game won in this one.
        profile_->progress.game_results.clear();
        profile_->SaveProgress();
        // Loads the dialogs afresh for every pass, since the pass with the end dialog open leaves
        // without closing it.
        UseLayout(true);
        PlayFirstGame();
        const int32_t money = profile_->progress.money;
        const int32_t score = profile_->score;
        ScoreCounter.total = 50;
        Game()->money = 7;
        if (moment == kFindsInTheAir) {
            // The goal is reached but the game is not finished, so the flow is still playing and
            // has paid nothing so far.
            Game()->complete = true;
            Frames(1);
        } else {
            Game()->finished = true;
            Frames(moment == kCountdown ? 1 : static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
            if (moment != kCountdown) {
                ASSERT_TRUE(Splash()->IsVisible());
            }
            if (moment == kNextGame) Splash()->Close(true);
        }
        flow_->LeaveGameFlow();
        // The same sum at all four moments: leaving pays what is still missing. During the
        // countdown that is 7, as 50 are paid already; after the end dialog it is nothing.
        EXPECT_EQ(profile_->progress.money, money + 57);
        EXPECT_EQ(profile_->score, score + 50);
        EXPECT_EQ(profile_->progress.total_score, score + 50) << "kept with the progress";
        flow_.reset();
    }
}

TEST_F(GameFlowTest, TheHudLabelsOfMoneyAndMoodAreTranslatedWhereTheGameTranslatesThem)
{
    // The labels are the literals, keys of the translation table; without a translation they show as they stand.
    struct Case {
        // Null leaves the table empty, which gives the case without a translation.
        const char* translations;
        const char* money;  // UTF-8, for a purse of 42
        const char* mood;
    };
    const Case cases[] = {
        {nullptr, "Деньги:42", "Настроение:"},
        {"<Translates><Word><title>Деньги:</title><value>Money:</value></Word>"
         "<Word><title>Настроение:</title><value>Mood:</value></Word></Translates>",
         "Money:42", "Mood:"},
    };
    PlayFirstGame();
    profile_->progress.money = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        // Clears the entries of the row before, so each row starts from an empty table.
        TranslationTable::Clear();
        if (c.translations) {
            vfs_.Add("Data/Test/translate.xml", c.translations);
            ASSERT_TRUE(TranslationTable::Load("Data/Test/translate.xml"));
        }
        Frames(1);
        std::string money, mood;
        // The expected text is written here in UTF-8, while the controls hold ANSI text, so it is
        // converted before it is compared.
        Utf8ToAnsi(c.money, &money);
        Utf8ToAnsi(c.mood, &mood);
        CBaseGui* hud = FindGuiControl(2, "right_menu");
        ASSERT_NE(hud, nullptr);
        auto* moneyText = dynamic_cast<CText*>(hud->GetChild("text_money"));
        auto* moodText = dynamic_cast<CText*>(hud->GetChild("text_emotions"));
        ASSERT_TRUE(moneyText && moodText);
        EXPECT_EQ(moneyText->GetText(), money);
        EXPECT_EQ(moodText->GetText().rfind(mood, 0), 0u) << "the label, then the mood";
    }
    // The table is global and TearDown does not clear it, so a translation left in it would reach
    // later tests.
    TranslationTable::Clear();
}

TEST_F(GameFlowTest, TheLevelEndShowsTheBonusTheHudCountedBesideTheScore)
{
    PlayFirstGame();
    ScoreCounter.total = 50;
    SetScoreBonus(500);  // a whole global object's points, which the HUD shows in its score
    // The HUD shows one sum, 50 and 500, while the level end receives the two parts separately.
    EXPECT_EQ(ShownScore(), 550);
    Game()->finished = true;
    Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
    auto* end = dynamic_cast<FlowTestLevelEnd*>(Splash());
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->IsVisible());
    EXPECT_EQ(end->score, 50);
    EXPECT_EQ(end->bonus, 500) << "the card leaves out nothing the HUD counted";
}

TEST_F(GameFlowTest, AGameWithoutTimeOfItsOwnRunsOnTheBudgetAndOneOutOfTimeIsLostAndReplayed)
{
    PlayFirstGame();
    Frames(3);
    EXPECT_EQ(flow_->State(), FlowState::Playing) << "level time 0: the player's 600 seconds apply";

    // Sub-location 1 has a game of 2 seconds, started as a map's choice (so without a map before it).
    flow_->SetFromMapChoice(true);
    // Starts the game directly by sub-location and game index. That the place came from the map is
    // said by the call before.
    flow_->StartGame(1, 0, true, false);
    ASSERT_NE(Game(), nullptr);
    flow_->SetState(FlowState::Playing);
    // About 120 frames use up the 2 seconds, and 5 more let the flow notice it and open the
    // dialog.
    Frames(static_cast<int>(2.0f / kFrame) + 5);
    EXPECT_EQ(flow_->State(), FlowState::LostDialogOpen);
    EXPECT_TRUE(flow_->LevelLost());
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->IsVisible());
    // A lost level can be replayed but not confirmed, so the replay button is shown and OK is
    // disabled.
    EXPECT_TRUE(Splash()->GetChild("button_replay")->IsVisible());
    EXPECT_FALSE(Splash()->GetChild("button_ok")->IsEnabled());

    const int before = FlowTestGame::made;
    flow_->ReplayLevel();
    EXPECT_FALSE(Splash()->IsVisible());
    EXPECT_EQ(FlowTestGame::made, before + 1) << "a new attempt";
    // The new attempt starts its clock from zero; otherwise the 2 seconds would be used up at
    // once.
    EXPECT_EQ(Game()->flowElapsed, 0.0f);
    EXPECT_EQ(CurrentSubLocationNumber, 1);

    profile_->settings.relax_mode = true;
    flow_->SetState(FlowState::Playing);
    // Three seconds, one more than the limit that lost the game above.
    Frames(static_cast<int>(3.0f / kFrame));
    EXPECT_EQ(flow_->State(), FlowState::Playing) << "relax mode has no time limit";
}

TEST_F(GameFlowTest, ALayoutWithoutTheDialogsTheFlowNeedsIsLoggedAndTheFlowGoesOn)
{
    // SetUp has already loaded the full layout, so that one is unloaded before the poorer one
    // takes its place.
    GuiManager::UnloadCurrentLayout();
    UseLayout(false);
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    StartFlow();
    for (const char* name : {"global_map_dialog", "exit_splash", "end_location_dialog", "alert_dialog"}) {
        bool named = false;
        // The name and the layout file must stand in the same line, so that whoever reads the log
        // knows where the dialog is wanted.
        for (const std::string& line : log)
            named |= line.find(name) != std::string::npos && line.find("Data/Gui/Hiding/main.xml") != std::string::npos;
        EXPECT_TRUE(named) << name << " is not named in the log";
    }
    EXPECT_EQ(CurrentGame, nullptr);
    // Without a map to confirm, the game starts with the first update and not during the start of
    // the flow.
    Frames(1);
    ASSERT_NE(Game(), nullptr) << "without a map the game starts as if it had been chosen";
    EXPECT_EQ(flow_->State(), FlowState::Playing);

    Game()->finished = true;
    Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
    // The end dialog would have waited for a click here. Without it the flow moves on to the next
    // game by itself.
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(CurrentGameIndex, 1) << "without an end dialog the results count as confirmed";
}

TEST_F(GameFlowTest, TheNextLocationKeepsThePlayersProgress)
{
    profile_->progress.money = 77;
    profile_->progress.seen_location_keys = {"L10"};
    profile_->progress.found_type_names = {"key"};
    profile_->progress.total_score = 1200;
    // A result of the old location. Its key is a sub-location number, which would point at a
    // different place in the next location.
    profile_->progress.game_results[0].game = 1;
    profile_->SaveProgress();
    // The next-location pause empties the record; the scene reads it back.
    profile_->progress = ProfileProgress();
    // The request, not last_location, decides where the flow starts. The flow empties it once
    // used, so a later start does not jump there again.
    RequestedLocationName = "L2";
    StartFlow();
    EXPECT_EQ(CurrentLocation.TechName, "L2");
    EXPECT_TRUE(RequestedLocationName.empty());
    EXPECT_EQ(profile_->progress.money, 77);
    EXPECT_EQ(profile_->progress.seen_location_keys, std::set<std::string>{"L10"});
    EXPECT_EQ(profile_->progress.found_type_names, std::set<std::string>{"key"});
    // The score follows the total of the progress that was read back, not the empty record in
    // memory.
    EXPECT_EQ(profile_->score, 1200);
    EXPECT_TRUE(profile_->progress.game_results.empty()) << "a new location starts without results";
    EXPECT_EQ(profile_->progress.last_location, "L2");
    EXPECT_EQ(profile_->progress.location_records.at(0).time_left, 300);

    // A second profile object reads the file itself, which shows that the progress was written and
    // not just kept in memory.
    PlayerProfile read;
    read.name = "Player";
    ASSERT_TRUE(read.LoadProgress());
    EXPECT_EQ(read.progress.money, 77) << "and so does the file";
    EXPECT_EQ(read.progress.last_location, "L2");
}

TEST_F(GameFlowTest, ARestartResumesTheLastLocationAndLeavingSavesTheRunningGame)
{
    PlayFirstGame();
    flow_->LeaveGameFlow();
    // Leaving saves and releases, so the checks below hold with the flow already destroyed.
    flow_.reset();
    EXPECT_EQ(CurrentGame, nullptr);
    EXPECT_EQ(LocationResources, nullptr);
    EXPECT_EQ(profile_->progress.game_results.at(0).scene_state, "state of a.xml");

    // Emptied in memory, so the second start can know the running game from the file alone.
    profile_->progress = ProfileProgress();
    PlayFirstGame();
    EXPECT_EQ(CurrentLocation.TechName, "L1");
    EXPECT_EQ(Game()->loads, 0) << "restored from its saved state, not loaded afresh";
}

TEST_F(GameFlowTest, AProgressNamingNoKnownLocationGoesOnInTheFirstAndKeepsTheRest)
{
    // Two ways to have no usable location: none named, and a name that is missing from the list of
    // maps. Both must lead to L1.
    for (const std::string last : {"", "Atlantis"}) {
        SCOPED_TRACE(last);
        profile_->progress = ProfileProgress();
        profile_->progress.last_location = last;
        profile_->progress.money = 77;
        profile_->progress.total_score = 1200;
        // A result for sub-location 1, which L1 has, so it can show that the results survive the
        // change of location name.
        profile_->progress.game_results[1].game = 0;
        profile_->progress.game_results[1].sub_location = 1;
        profile_->SaveProgress();
        profile_->progress = ProfileProgress();
        std::vector<std::string> log;
        // The log belongs to this pass of the loop, so the sink is removed again before the pass
        // ends.
        g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
        StartFlow();
        g_Hge->System_SetLogSink(nullptr);
        EXPECT_EQ(CurrentLocation.TechName, "L1") << "not an empty scene";
        ASSERT_NE(Map(), nullptr);
        EXPECT_EQ(profile_->progress.money, 77);
        EXPECT_EQ(profile_->score, 1200);
        EXPECT_EQ(profile_->progress.game_results.count(1), 1u) << "the results stay";
        EXPECT_EQ(profile_->progress.last_location, "L1");
        // The log gives the reason in words of its own for each case; the rest of the line,
        // checked below, is the same.
        const std::string said = last.empty() ? "names no location" : "\"Atlantis\", which Data/Scripts/Game/Maps.xml";
        const auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(said) != std::string::npos;
        });
        ASSERT_NE(line, log.end());
        EXPECT_NE(line->find("goes on in the first location, \"L1\""), std::string::npos) << *line;
        flow_->LeaveGameFlow();
        flow_.reset();
    }
}

TEST_F(GameFlowTest, AdvancingPassesOverSubGamesAndEndsAfterTheLastSubLocation)
{
    flow_ = std::make_unique<GameFlow>();
    // L3 is not in the list of maps. It is loaded directly because the test needs its games and
    // not a running flow.
    vfs_.Add("data/Maps/L3/main.xml",
             LocationXml("L3", 60,
                         Sub(0, GameXml(0, "a", 0) + GameXml(1, "b", 0, true) + GameXml(2, "c", 0)) +
                             Sub(1, GameXml(0, "d", 0) + GameXml(1, "e", 0, true))));
    ASSERT_TRUE(LoadLocation("L3"));
    struct Case {
        int sub, game;
        int nextSub, nextGame;
    } cases[] = {{-1, 0, 0, 0}, {0, 0, 0, 2}, {0, 2, 1, 0}, {1, 0, -1, 0}};
    // From 0/0 the sub-game at index 1 is passed over, which gives 0/2, and from there the next
    // sub-location begins at 1/0. Behind 1/0 there is just a sub-game, so the story of the
    // location ends: -1 with the index back at 0. Starting at -1 gives 0/0.
    for (const Case& c : cases) {
        CurrentSubLocationNumber = c.sub;
        CurrentGameIndex = c.game;
        flow_->AdvanceGame();
        EXPECT_EQ(CurrentSubLocationNumber, c.nextSub) << c.sub << "/" << c.game;
        EXPECT_EQ(CurrentGameIndex, c.nextGame) << c.sub << "/" << c.game;
    }
}

TEST_F(GameFlowTest, AGameGetsItsRecordsParametersAndTextsAndTheHudControlsItOffersReachIt)
{
    // Replaces the L1 of SetUp with a record that carries parameters and both texts.
    vfs_.Add("data/Maps/L1/main.xml",
             LocationXml("L1", 600,
                         Sub(0, "<Game><n>0</n><path>Data/Games/field.xml</path><back_width>1024</back_width>"
                                "<back_height>768</back_height><Backgrounds size=\"0\"/><game_type>0</game_type>"
                                "<game_params size=\"2\"><action>speed:4</action><action>finds:a;b</action></game_params>"
                                "<game_behavior size=\"1\"><action>game</action></game_behavior>"
                                "<game_desc>Help page text</game_desc><game_desc_local>Swap the pieces</game_desc_local>"
                                "</Game>")));
    PlayFirstGame();
    // Each parameter arrives as one string, as it stands in the record; the ';' within the second
    // does not split it.
    EXPECT_EQ(Game()->paramsAtInit, (std::vector<std::string>{"speed:4", "finds:a;b"}));
    // The game is given the local description, not the longer text of its help page.
    EXPECT_EQ(Game()->descriptionAtInit, "Swap the pieces");

    // The safe's button and the board's restart offer, cancelled, are the running game's.
    CBaseGui* button = FindGuiControl(2, "template_btn");
    ASSERT_NE(button, nullptr);
    // Fires the click on the control channel, the way by which the flow hears of a button, with no
    // mouse involved.
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, button);
    EXPECT_EQ(Game()->templateClicks, 1);
    auto* restart = dynamic_cast<CXDialog*>(FindGuiControl(2, "restart_splash"));
    ASSERT_NE(restart, nullptr);
    restart->Open();
    // Cancel makes the flow restart the game; closing with OK, below, must not, so the count stays
    // at 1.
    restart->Close(false);
    EXPECT_EQ(Game()->restarts, 1);
    restart->Open();
    restart->Close(true);
    EXPECT_EQ(Game()->restarts, 1) << "its OK is the game's own";

    // A resumed game finds its description path in the result it restores from.
    flow_->LeaveGameFlow();
    flow_.reset();
    profile_->progress = ProfileProgress();
    PlayFirstGame();
    EXPECT_EQ(Game()->loads, 0);
    // The path a loaded game gets from its record reaches a restored one through the result's
    // spare text.
    EXPECT_EQ(Game()->restoredFrom, "Data/Games/field.xml");
    EXPECT_EQ(Game()->paramsAtInit.size(), 2u);
}

TEST_F(GameFlowTest, TheLoaderThreadsPartDrawsNoRandomNumbersAndTheFirstUpdateDrawsTheLightsWaits)
{
    // Two lights in the first row and none in the others, with waits between 2 and 5 seconds, so a
    // flow that drew their waits early would have to use random numbers.
    vfs_.Add(kCirclesPath,
             "<Circles_desc><Circle_Light1>none</Circle_Light1><Circle_Light2>none</Circle_Light2>"
             "<Circle_Open>none</Circle_Open><min_random_limit_wait>2</min_random_limit_wait>"
             "<max_random_limit_wait>5</max_random_limit_wait><min_random_limit_play>1</min_random_limit_play>"
             "<max_random_limit_play>2</max_random_limit_play><counters_delta><x>0</x><y>0</y></counters_delta>"
             "<Circles1_pos size=\"2\"><hge_vector><x>1</x><y>1</y></hge_vector><hge_vector><x>2</x><y>2</y>"
             "</hge_vector></Circles1_pos><Circles2_pos size=\"0\"/><Open_Pos size=\"0\"/></Circles_desc>");
    // The main thread draws from the engine's one random stream while the loader runs: a number the loader took
    // would race with it and make runs differ by timing.
    g_Hge->Random_Seed(9);
    // Takes the first number after the seed, then seeds again. If the start of the flow drew even
    // one number, the next draw would no longer give this value.
    const int expected = g_Hge->Random_Int(0, 1 << 30);
    g_Hge->Random_Seed(9);
    StartFlow();
    EXPECT_EQ(g_Hge->Random_Int(0, 1 << 30), expected);
    ASSERT_EQ(flow_->Circles().Row(1).size(), 2u);

    Frames(1);
    for (const CircleLight& light : flow_->Circles().Row(1)) {
        // The update that draws a wait may also take its own frame off it, so the lower bound is
        // one frame less than 2 seconds.
        EXPECT_GE(light.timer, 2.0f - kFrame);
        EXPECT_LE(light.timer, 5.0f);
    }
}

// A press on an entrance asks the flow for its sub-location. A game there that begins at the map leads to the
// map, with nothing started beneath it, and the map's OK starts it once; a game without the map starts at once.
TEST_F(GameFlowTest, AnEntranceLeadsThroughTheMapOnlyWhenItsGameBeginsThereAndStartsTheGameOnce)
{
    // The games of sub-locations 0 and 1 begin at the map; the one of sub-location 2 has the game
    // step alone.
    vfs_.Add("data/Maps/L1/main.xml",
             LocationXml("L1", 600,
                         Sub(0, GameXml(0, "a.xml", 0)) + Sub(1, GameXml(0, "c.xml", 0)) +
                             Sub(2, GameXml(0, "e.xml", 0, false, false))));
    struct Case {
        int sub;
        bool throughMap;
        const char* path;
    } cases[] = {{1, true, "c.xml"}, {2, false, "e.xml"}};
    for (const Case& c : cases) {
        PlayFirstGame();
        Frames(1);
        // Noted before the request, so that a game started beneath the map would show as one too
        // many.
        const int made = FlowTestGame::made;
        // The game itself changes nothing: it leaves the number in this field, and the flow picks
        // it up in an update.
        Game()->requestedSubLocation = c.sub;
        Frames(3);
        EXPECT_EQ(profile_->progress.game_results.at(0).scene_state, "state of a.xml") << "the game left is kept";
        if (c.throughMap) {
            EXPECT_EQ(CurrentGame, nullptr) << "no game runs beneath the map";
            EXPECT_EQ(FlowTestGame::made, made);
            EXPECT_TRUE(Map()->IsVisible());
            EXPECT_EQ(flow_->CurrentStep(), GameStep::GlobalMap);
            // The map is the current step and just the game waits behind it, so the OK starts the
            // game and does not open the map again.
            EXPECT_EQ(flow_->StepQueue(), std::vector<int32_t>{GameStep::Game});
            EXPECT_EQ(profile_->progress.location_records.at(0).active_sub_location, c.sub) << "chosen on the map";
            Map()->Close(true);
        } else {
            EXPECT_FALSE(Map()->IsVisible());
        }
        ASSERT_NE(Game(), nullptr) << c.sub;
        EXPECT_EQ(FlowTestGame::made, made + 1) << c.sub << ": one game made";
        EXPECT_EQ(Game()->path, c.path);
        EXPECT_EQ(CurrentSubLocationNumber, c.sub);
        Frames(1);
        EXPECT_EQ(flow_->State(), FlowState::Playing);
        EXPECT_FALSE(Map()->IsVisible()) << c.sub << ": the map is not left over the game";
        flow_->LeaveGameFlow();
        flow_.reset();
        profile_->progress = ProfileProgress();
        // The record in memory and the file both have to go, or the next pass would resume in the
        // sub-location reached here.
        std::filesystem::remove(ProfileManager::ProgressFilePath("Player"));
    }
}

// A game asks for a game of its sub-location (an object of its scene): the flow switches into it once, and the
// sub-game, won, counts as played from the sub-location's game. Its end dialog's cancel leads to the game its record
// names ("sub_game_translate"), which takes the linked games back: a second request is dropped, and a "sub" rule on
// the index holds.
TEST_F(GameFlowTest, ASubGameAskedForIsPlayedOnceAndItsEndDialogsCancelLeadsBackWithItLinked)
{
    // The sub-location's own game. Its -1 names no other game to go to, while the board below
    // names game 0, this one.
    const std::string main = "<Game><n>0</n><sub_game_translate>-1</sub_game_translate><path>a.xml</path>"
                             "<back_width>1024</back_width><back_height>768</back_height><Backgrounds size=\"0\"/>"
                             "<game_type>0</game_type><game_behavior><action>global_map</action><action>game</action>"
                             "</game_behavior></Game>";
    const std::string board = "<Game><n>1</n><no_active_continue>1</no_active_continue><sub_game>1</sub_game>"
                              "<sub_game_translate>0</sub_game_translate><path>b.xml</path><back_width>1024</back_width>"
                              "<back_height>768</back_height><Backgrounds size=\"0\"/><game_type>0</game_type>"
                              "<game_behavior><action>game</action></game_behavior></Game>";
    // The rule "sub:board|1" keeps sub-location 1 closed until the sub-game with index 1 has been
    // linked back to its game.
    vfs_.Add("data/Maps/L1/main.xml",
             LocationXml("L1", 600,
                         Sub(0, main + board + GameXml(2, "c.xml", 0)) +
                             "<SubLocation><n>1</n><enable_work_dependes size=\"1\"><action>sub:board|1</action>"
                             "</enable_work_dependes><Games>" + GameXml(0, "d.xml", 0) + "</Games></SubLocation>"));
    CollectTraces();
    PlayFirstGame();
    Frames(1);
    // The rules are built from the location before they are checked; this first check gives the
    // closed state for comparison.
    BuildSubLocationRules(CurrentLocation);
    EXPECT_FALSE(CheckSubLocationRules(1, CurrentLocation)) << "nothing linked yet";

    // Like an entrance, the request is a number left in the game, and the flow takes it up in its
    // update.
    Game()->requestedGame = 1;
    Frames(2);
    EXPECT_EQ(Traces("sub-game-requested"), std::vector<std::string>{"1 switched"});
    ASSERT_NE(Game(), nullptr);
    // The path is set, which shows that the sub-game went through Load and was not restored.
    EXPECT_EQ(Game()->path, "b.xml") << "the sub-game, loaded afresh";
    EXPECT_EQ(CurrentGameIndex, 1);
    EXPECT_EQ(flow_->State(), FlowState::Playing);

    Game()->finished = true;
    Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
    ASSERT_NE(Splash(), nullptr);
    ASSERT_TRUE(Splash()->IsVisible());
    EXPECT_FALSE(Splash()->GetChild("button_ok")->IsEnabled()) << "the sub-game's end goes on only through its cancel";
    // Cancel is the way back here, so the dialog is closed as a player would leave it.
    Splash()->Close(false);
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Game()->gameDesc, nullptr);
    // The returned game was restored and has no path of its own in this test class, so its record
    // is asked.
    EXPECT_EQ(Game()->gameDesc->path, "a.xml") << "back in the game the record names";
    EXPECT_EQ(Game()->loads, 0) << "restored where it was left";
    EXPECT_EQ(CurrentGameIndex, 0);
    EXPECT_EQ(Game()->gameDesc->completed_sub_games, std::set<int32_t>{1});
    EXPECT_TRUE(CheckSubLocationRules(1, CurrentLocation)) << "the linked index opens the sub-location";

    const int made = FlowTestGame::made;
    Game()->requestedGame = 1;
    Frames(2);
    // The trace names both outcomes: the first request switched, the second was dropped because
    // index 1 is already among the completed sub-games.
    EXPECT_EQ(Traces("sub-game-requested"), (std::vector<std::string>{"1 switched", "1 dropped"}));
    EXPECT_EQ(FlowTestGame::made, made) << "a sub-game played from the game is not entered again";
    EXPECT_EQ(Game()->gameDesc->path, "a.xml");
}

// A sub-game that ends otherwise than through its level end's cancel (skipped, or won and left with the scene) goes
// back to the game its record names, like the cancel; the sub-location's next game waits for that game's end.
TEST_F(GameFlowTest, ASubGameSkippedGoesBackToTheGameItWasEnteredFromNotPastIt)
{
    const std::string main = "<Game><n>0</n><sub_game_translate>-1</sub_game_translate><path>a.xml</path>"
                             "<back_width>1024</back_width><back_height>768</back_height><Backgrounds size=\"0\"/>"
                             "<game_type>0</game_type><game_behavior><action>global_map</action><action>game</action>"
                             "</game_behavior></Game>";
    const std::string board = "<Game><n>1</n><sub_game>1</sub_game><sub_game_translate>0</sub_game_translate>"
                              "<path>b.xml</path><back_width>1024</back_width><back_height>768</back_height>"
                              "<Backgrounds size=\"0\"/><game_type>0</game_type><game_behavior><action>game</action>"
                              "</game_behavior></Game>";
    vfs_.Add("data/Maps/L1/main.xml", LocationXml("L1", 600, Sub(0, main + board + GameXml(2, "c.xml", 0))));
    // The sub-game ends once by the skip button and once by leaving the scene after a win; both
    // must lead back to game 0.
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "won and left" : "skipped");
        PlayFirstGame();
        Frames(1);
        Game()->requestedGame = 1;
        Frames(2);
        ASSERT_EQ(CurrentGameIndex, 1);
        if (leave) {
            // No frame runs after this, so the flow has not seen the win yet and has to account
            // for it while leaving.
            Game()->finished = true;
            flow_->LeaveGameFlow();
        } else {
            flow_->OnSkipButton();
        }
        // Neither 1, the sub-game itself, nor 2, the game after it: the game entered from is still
        // to be finished.
        EXPECT_EQ(profile_->progress.game_results.at(0).game, 0) << "the progress stands at the game entered from";
        if (!leave) {
            ASSERT_NE(Game(), nullptr);
            EXPECT_EQ(CurrentGameIndex, 0);
            EXPECT_EQ(Game()->gameDesc->path, "a.xml");
            // The other branch has already left the flow, so this is done for the skipped game
            // alone.
            flow_->LeaveGameFlow();
        }
        flow_.reset();
        profile_->progress = ProfileProgress();
        std::filesystem::remove(ProfileManager::ProgressFilePath("Player"));
    }
}

// A game that names no bonus game ends without "Bonus", also after a game that showed it: its cancel would lead
// nowhere and leave the player without a dialog.
TEST_F(GameFlowTest, TheEndDialogOffersNoBonusForAGameThatNamesNone)
{
    const std::string game = "<Game><n>0</n><sub_game_translate>-1</sub_game_translate><path>a.xml</path>"
                             "<back_width>1024</back_width><back_height>768</back_height><Backgrounds size=\"0\"/>"
                             "<game_type>0</game_type><game_behavior><action>global_map</action><action>game</action>"
                             "</game_behavior></Game>";
    vfs_.Add("data/Maps/L1/main.xml", LocationXml("L1", 600, Sub(0, game + GameXml(1, "b.xml", 0))));
    PlayFirstGame();
    // The dialog belongs to the layout and not to a game, so its button keeps whatever state the
    // game before gave it.
    CBaseGui* bonus = Splash()->GetChild("button_bonus");
    ASSERT_NE(bonus, nullptr);
    bonus->SetVisible(true);  // as a board with a bonus game before it left it
    bonus->SetEnabled(true);
    Game()->finished = true;
    Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
    ASSERT_TRUE(Splash()->IsVisible());
    // Hidden and disabled are separate states of a control, and the button has to be put into
    // both.
    EXPECT_FALSE(bonus->IsVisible());
    EXPECT_FALSE(bonus->IsEnabled());
}

// The end dialog's title tells the player how the level ended; a layout that has no title for a loss keeps its
// one title for every end.
TEST_F(GameFlowTest, TheEndDialogsTitleSaysWhetherTheLevelWasWonRanOutOfTimeOrFailed)
{
    enum End { kWon, kTimeUp, kFailed };
    struct Case {
        End end;
        bool lossTitles;       // the layout has "title_time_up" and "title_lost"
        const char* expected;  // the one title shown
    };
    const Case cases[] = {
        {kWon, true, "title"},       {kTimeUp, true, "title_time_up"}, {kFailed, true, "title_lost"},
        {kTimeUp, false, "title"},   {kFailed, false, "title"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same title, so the trace adds whether loss titles exist and which
        // end was played.
        SCOPED_TRACE(std::string(c.expected) + (c.lossTitles ? "" : ", no loss titles") + ", end " +
                     std::to_string(c.end));
        std::string titles = Control("Text", "title");
        if (c.lossTitles) titles += Control("Text", "title_time_up") + Control("Text", "title_lost");
        vfs_.Add("Data/Test/splash.xml", LayoutFile(titles + Control("Button", "button_ok", "<id>1</id>") +
                                                    Control("Button", "button_replay") +
                                                    Control("Button", "button_bonus")));
        // The end dialog reads splash.xml while the layout loads, so the layout is loaded again
        // after the file has changed.
        UseLayout(true);
        profile_->progress.game_results.clear();  // each end from the first game, not the ends before it
        profile_->SaveProgress();
        PlayFirstGame();
        if (c.end == kWon) {
            Game()->finished = true;
            Frames(static_cast<int>(GameFlow::kLevelEndDelay / kFrame) + 8);
        } else if (c.end == kFailed) {
            // A failed game opens its dialog without the countdown of a won one, so two frames are
            // enough.
            Game()->failed = true;
            Frames(2);
        } else {
            // Sub-location 1's game has 2 seconds.
            flow_->SetFromMapChoice(true);
            flow_->StartGame(1, 0, true, false);
            ASSERT_NE(Game(), nullptr);
            flow_->SetState(FlowState::Playing);
            Frames(static_cast<int>(2.0f / kFrame) + 5);
        }
        ASSERT_NE(Splash(), nullptr);
        ASSERT_TRUE(Splash()->IsVisible());
        // Tells the two losses apart: it holds when the time ran out and not when the game itself
        // failed.
        EXPECT_EQ(flow_->LevelTimeUp(), c.end == kTimeUp);
        for (const char* name : {"title", "title_time_up", "title_lost"}) {
            CBaseGui* title = Splash()->GetChild(name);
            // In the cases without loss titles two of the three are missing from the layout; there
            // is nothing to check for them.
            if (!title) continue;
            // Compared through a string view so that the characters count, not the addresses of
            // the two literals.
            EXPECT_EQ(title->IsVisible(), std::string_view(name) == c.expected) << name;
        }
        Splash()->Close(true);
    }
}

// The HUD's pause latches: the game stands still until the button comes up again, or until the flow goes on with a
// game step, which shows the button up.
TEST_F(GameFlowTest, ThePauseButtonHoldsTheGameUntilItsNextClick)
{
    CollectTraces();
    PlayFirstGame();
    Frames(2);
    auto* pause = dynamic_cast<CButton*>(Hud("ButtonPause"));
    ASSERT_NE(pause, nullptr);
    pause->SetEnabled(true);  // as the map leaves it in play mode
    const float before = Game()->flowElapsed;
    // This event is sent when the button goes down and latches; the matching one for its release
    // is kGuiUnlatched below.
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, pause);
    EXPECT_TRUE(PausedFlag);
    // Half a second, during which the game's clock must not move at all.
    Frames(30);
    EXPECT_EQ(Game()->flowElapsed, before) << "a paused game is not updated";
    GuiEventRegistry::Fire(kControlEventChannel, kGuiUnlatched, pause);
    EXPECT_FALSE(PausedFlag);
    Frames(30);
    EXPECT_GT(Game()->flowElapsed, before);
    EXPECT_EQ(Traces("game-paused"), (std::vector<std::string>{"1", "0"}));

    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, pause);
    // Firing the event does not press the button itself, so its state is set by hand before the
    // flow is asked to put it up.
    pause->SetState(CButton::kStatePressed);
    // Going on with a game step has to clear the flag and lift the button together, or the HUD
    // would show a pause that is over.
    flow_->OnGameStepDone();
    EXPECT_FALSE(PausedFlag);
    EXPECT_EQ(pause->GetState(), CButton::kStateNormal) << "the button shows the game going on";
}

TEST_F(GameFlowTest, TheSettingsButtonOpensTheScenesSettingsDialogOnce)
{
    CollectTraces();
    PlayFirstGame();
    auto* settings = dynamic_cast<CXDialog*>(FindGuiControl(2, "setting_dialog"));
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(Hud("ButtonSettings"), nullptr);
    EXPECT_FALSE(settings->IsEnabled());
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, Hud("ButtonSettings"));
    EXPECT_TRUE(settings->IsEnabled()) << "the hidden-object scene's own settings dialog";
    // The stack's depth shows whether a second click pushes the dialog once more, which its
    // enabled state could not tell.
    const size_t depth = GetModalDialogStack().size();
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, Hud("ButtonSettings"));
    EXPECT_EQ(GetModalDialogStack().size(), depth) << "an open dialog is not pushed again";
    settings->Close(true);
    // One second for the closing to finish; after it the dialog is disabled and can be opened
    // again.
    Frames(60);
    EXPECT_FALSE(settings->IsEnabled());
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, Hud("ButtonSettings"));
    EXPECT_TRUE(settings->IsEnabled()) << "and again once closed";
    const std::vector<std::string> opened = Traces("dialog-opened");
    // Three clicks but two openings, since the second click came while the dialog was open.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "setting_dialog"), 2) << "opened at each click while closed";
}

// The player buttons switch between the location's two blocks; a location of one block offers no switch, and a
// switch to a block the location lacks changes nothing.
TEST_F(GameFlowTest, ThePlayerButtonsSwitchOnlyBetweenTheBlocksTheLocationHas)
{
    CollectTraces();
    PlayFirstGame();
    for (const char* name : {"ButtonPlayer1", "ButtonPlayer2"}) {
        ASSERT_NE(Hud(name), nullptr);
        EXPECT_FALSE(Hud(name)->IsVisible()) << name << ": one player here";
    }
    // The button is hidden, so a player could not press it. The event is fired all the same to
    // show that the switch itself checks for the block.
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, Hud("ButtonPlayer2"));
    EXPECT_EQ(CurrentPlayerIndex, 0) << "the location has no second block";
    ASSERT_NE(Game(), nullptr);
    EXPECT_TRUE(Traces("player-switched").empty());
    flow_->LeaveGameFlow();
    flow_.reset();
    profile_->progress = ProfileProgress();
    // Without the saved progress the flow starts the two-player location below as a new story.
    std::filesystem::remove(ProfileManager::ProgressFilePath("Player"));

    // Two blocks with 600 and 300 seconds. Each sub-location names its player, 0 with a.xml and 1
    // with b.xml, so the players have separate places to play.
    vfs_.Add("data/Maps/L1/main.xml",
             "<Location><TechName>L1</TechName><Resources>Data/Test/gui.res</Resources>"
             "<Players_Desc_Blocks size=\"2\"><block><Name>L1</Name><player_index>0</player_index>"
             "<game_time>600</game_time></block><block><Name>L1</Name><player_index>1</player_index>"
             "<game_time>300</game_time></block></Players_Desc_Blocks><Location>"
             "<SubLocation><n>0</n><player_index>0</player_index><Games>" + GameXml(0, "a.xml", 0) +
             "</Games></SubLocation><SubLocation><n>1</n><player_index>1</player_index><Games>" +
             GameXml(0, "b.xml", 0) + "</Games></SubLocation></Location></Location>");
    PlayFirstGame();
    for (const char* name : {"ButtonPlayer1", "ButtonPlayer2"}) EXPECT_TRUE(Hud(name)->IsVisible()) << name;
    auto* first = dynamic_cast<CButton*>(Hud("ButtonPlayer1"));
    EXPECT_EQ(first->GetState(), CButton::kStatePressed) << "the current player's button is down";
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, Hud("ButtonPlayer2"));
    EXPECT_EQ(CurrentPlayerIndex, 1);
    EXPECT_EQ(Traces("player-switched"), std::vector<std::string>{"1"});
    EXPECT_EQ(CurrentGame, nullptr) << "the second player has begun nothing: the map";
    EXPECT_TRUE(Map()->IsVisible());
    // Location records are kept by player index, so the second player's time comes from the second
    // block and leaves the first player's alone.
    EXPECT_EQ(profile_->progress.location_records.at(1).time_left, 300);
}

// A flight draws an icon of the location's resources: leaving the flow, which releases them, drops the flights
// still in the air (a new scene would otherwise draw them from freed resources).
TEST_F(GameFlowTest, LeavingTheFlowDropsTheFlightsStillInTheAir)
{
    PlayFirstGame();
    const hgeVector target(900, 700);
    // A flight without an icon is enough, as nothing is drawn here. It refers to the running game
    // and to the local target, so it must be gone before either of them is.
    FlyToInventoryEffects.emplace_back(nullptr, kFlightPeakScale, kFlightGrowthSpeed, kFlightSecondSpeed, nullptr,
                                       Game(), &target, kFlightPulseDepth, kFlightStartAlpha, 0.0f, 0.0f);
    flow_->LeaveGameFlow();
    EXPECT_TRUE(FlyToInventoryEffects.empty());
    EXPECT_EQ(HudDialog, nullptr) << "the layout's HUD is not kept past the flow either";
}
