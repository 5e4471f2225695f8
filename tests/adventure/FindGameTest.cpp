// The find game of tests/fixtures/findgame/ played on the headless engine: finds scoring with the combo and
// paying their money, the list shortening to completion, objects found through the clear pixels of the ones
// over them, wrong clicks and their penalty, the hint, the markers and the saved scene.
#include <algorithm>
#include <cmath>

#include "AdventureGameMakers.h"
#include "CBaseListBox.h"
#include "CInventory.h"
#include "CText.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "EntranceMarkers.h"
#include "FindGameTestUtil.h"
#include "Fixtures.h"
#include "FlyToInventory.h"
#include "GameFactory.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ScenePlacer.h"
#include "ShellState.h"
#include "ViewTransform.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

}  // namespace

// Plays a small scene through simulated presses and reads the outcome back from the game's
// counters, the rows of its list, the profile, the sounds played and the traced events. The usual
// course is StartGame, presses at fixture points with ClickAll, and Run to let time pass. A test
// that needs another layout or record changes it before StartGame, because the game takes both at
// its start. Traces and score requests pile up over a test, so tests that start several games
// compare only what was added since the last one. Flags such as pause and free play are globals
// and are put back by the tests that set them.
TEST_F(FindGameTest, ListedObjectsScoreTheClickScoreTimesTheComboAndPayTheirMoney)
{
    ASSERT_NE(StartGame(), nullptr);
    std::vector<std::string> rows = Rows();
    // Sorted, so that the comparison does not depend on the order in which the list shows its
    // rows.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Coin (2)", "Gem", "Key", "Vase"})) << "the ring takes no place";
    // The two coins share one row, so four rows stand for 2 + 1 + 1 + 1 = 5 objects.
    EXPECT_EQ(Game().shownInstances, 5);
    const int money = Profile().progress.money;

    // Three finds each within time_per_click (5 s) of the last: 10, 20, 30.
    ClickAll({At(kCoinA), At(kCoinB), At(kVase)}, 30);
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10", "coin 20", "vase 30"}));
    // 10 + 20 + 30. The 5 points of the achievement are asked for as well, as the next check
    // shows, but are not part of this total.
    EXPECT_EQ(Game().scoreTotal, 60);
    // The finds, and once the points of the achievement for every coin, which holds at every later find too.
    EXPECT_EQ(Added(), (std::vector<std::pair<int, bool>>{{10, false}, {20, false}, {5, false}, {30, false}}));
    EXPECT_EQ(Game().awardedHere, (std::set<std::string>{"coin_lover"}));
    // Each coin pays 2 and the vase nothing.
    EXPECT_EQ(Profile().progress.money, money + 2 + 2 + 0);
    EXPECT_EQ(Game().foundCounts, (std::map<std::string, int32_t>{{"coin", 2}, {"vase", 1}}));
    EXPECT_EQ(Plays("find_object"), 3);
    EXPECT_EQ(Plays("find_bonus"), 3);
    rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Gem", "Key"}));
    EXPECT_EQ(Game().shownInstances, 2);
    // The first number runs one ahead of the finds: three finds show 4 here, and two show 3 in the
    // saved scene test.
    EXPECT_EQ(Game().GetProgressText(), "(4/6)");
    auto* remaining = dynamic_cast<CText*>(Game().remainingText);
    ASSERT_NE(remaining, nullptr);
    EXPECT_EQ(remaining->GetText(), "2");

    // A pause longer than time_per_click starts the combo again.
    Run(6 * 60);
    // Six seconds are beyond the 5 s limit, so the factor falls back to 1 and the key scores 10
    // instead of 40.
    ClickAll({At(kKeyThroughRing)});
    EXPECT_EQ(Traces("object-found").back(), "key 10");
    EXPECT_FALSE(Game().IsComplete());
    EXPECT_TRUE(Traces("wrong-click").empty());
}

TEST_F(FindGameTest, TheLastFindCompletesTheGameWhichFinishesOnceTheFoundEffectsHaveFaded)
{
    TSubLocation running;
    // The game reports its finish to the sub-location set here, which lets the test read the flag
    // from its own record at the end.
    CurrentGameRecords.subLocation = &running;
    CurrentSubLocationNumber = 0;
    // A result for sub-location 0 has to be there already, as the completion flag checked below is
    // read from it.
    Profile().progress.game_results[0] = GameResult();
    ASSERT_NE(StartGame(), nullptr);
    // Four finds leave the game open and the fifth closes it, which ties completion to the last
    // row leaving the list.
    ClickAll({At(kCoinA), At(kCoinB), At(kVase), At(kGem)}, 6);
    EXPECT_FALSE(Game().IsComplete());
    ClickAll({At(kKeyThroughRing)});
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Game().IsComplete());
    EXPECT_FALSE(Game().IsFinished()) << "the last finds are still flying off";
    EXPECT_TRUE(Profile().progress.game_results[0].sub_location_flag2);
    // The game's end rules: the first "end", "attentive" (5 finds in the first 20 s reach 3), the lowest
    // "false_clicks" threshold not below 0 wrong clicks, and "speed"; "finds_all" came with the second coin.
    EXPECT_EQ(Game().awardedHere, (std::set<std::string>{"attentive", "careful", "coin_lover", "finisher", "quick"}));
    auto* award = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "find_global_obj_dialog1"));
    ASSERT_NE(award, nullptr);
    EXPECT_TRUE(award->IsVisible()) << "the dialog of the \"end\" award";
    EXPECT_EQ(dynamic_cast<CText*>(award->GetChild("rich_text_desc"))->GetText(), "All found");
    EXPECT_EQ(dynamic_cast<CText*>(award->GetChild("rich_text_congratulation"))->GetText(), "Well done");
    EXPECT_GE(Plays("get_achi"), 1);

    // Completion and finish are apart by the length of the effects, so the test polls in steps of
    // 30 frames, for at most 600, instead of relying on one exact moment.
    for (int i = 0; i < 20 && !Game().IsFinished(); ++i) Run(30);
    EXPECT_TRUE(Game().IsFinished());
    EXPECT_TRUE(running.finished_flags[1]);
}

TEST_F(FindGameTest, AnObjectPartlyHiddenBehindAnotherIsFoundThroughItsClearPixels)
{
    ASSERT_NE(StartGame(), nullptr);
    // The ring, decor drawn over the key, answers where its band is; its clear middle, cut from the same sheet
    // as the key, lets the press through to the key.
    ClickAll({At(kRingOverKey)});
    // The press on the band stops at the ring. As decor it is not on the list, so the press counts
    // as wrong and does not go on to the key under it.
    EXPECT_EQ(Traces("wrong-click"), (std::vector<std::string>{"345 345"}));
    EXPECT_TRUE(Traces("object-found").empty());
    ClickAll({At(kKeyThroughRing)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"key 10"}));
    EXPECT_EQ(Game().foundCounts.count("key"), 1u);
    EXPECT_EQ(Game().wrongClicksRun, 0) << "a find ends the run of wrong clicks";
    // The total keeps its 1 while the run goes back to 0: only the run is reset by a find.
    EXPECT_EQ(Game().wrongClicks, 1);
}

TEST_F(FindGameTest, WrongClicksCountWithTheAlertAndEveryThirtiethCostsTimeAndShakesThePointer)
{
    // The run is set back to 0 by the penalty after thirty wrong clicks. In relax mode and in free
    // play no penalty comes, so it stands at 30, and without the alert dialog wrong clicks are not
    // counted at all.
    struct Case {
        const char* what;
        bool relax, freePlay, alert;
        int run;          // wrongClicksRun after 30
        bool penalty;     // texts, time and shake
    } const cases[] = {
        {"playing", false, false, true, 0, true},
        {"relax mode", true, false, true, 30, false},
        {"free play", false, true, true, 30, false},
        {"no alert in the layout", false, false, false, 0, false},
    };
    const std::string hud = ReadFixture("findgame/hud.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layout = hud;
        // The dialog is renamed and not taken out, so the layout differs only in the name the game
        // looks for. 12 is the length of "alert_dialog".
        if (!c.alert) layout.replace(layout.find("alert_dialog"), 12, "other_dialog");
        vfs_.Add(GuiLayoutFile(kLayoutHiding), layout);
        // The changed file takes effect only when the layout is loaded again, and that has to
        // happen before the game starts and looks for the dialog.
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        Profile().settings.relax_mode = c.relax;
        FreePlayMode = c.freePlay;
        ASSERT_NE(StartGame(), nullptr);
        // The trace goes on over the cases, so each case counts its thirty presses from here.
        const size_t traced = Traces("wrong-click").size();
        // The thirty presses come as 19 + 1 + 9 + 1. This gives a stop after the twentieth, where
        // the warning text is read, and another right after the thirtieth, before much of the
        // shake has passed.
        Points presses(19, At(kNothing));
        ClickAll(presses, 3);
        ClickAll({At(kNothing)}, 3);
        CBaseGui* alert = FindGuiControl(kLayoutHiding, "alert_dialog");
        auto text = [&](const char* child) { return dynamic_cast<CText*>(alert->GetChild(child))->GetText(); };
        if (alert && c.penalty) {
            EXPECT_EQ(text("rich_text_desc"), "Too many wrong clicks");
        }
        // Taken between the twentieth and the thirtieth press, so that the jump caused by the
        // penalty falls inside the measured stretch.
        const float elapsed = Game().elapsed;
        Points more(9, At(kNothing));
        ClickAll(more, 3);
        ClickAll({At(kNothing)}, 3);
        EXPECT_EQ(Traces("wrong-click").size() - traced, 30u) << "every press that finds nothing is traced";
        EXPECT_EQ(Game().wrongClicks, c.alert ? 30 : 0);
        EXPECT_EQ(Game().wrongClicksRun, c.alert ? c.run : 0);
        // The checks from here on read the texts of the alert, which this case does not have.
        if (!alert) continue;
        EXPECT_EQ(text("rich_text_alert"), "Careful!");
        float x = 0, y = 0;
        GetVirtualMousePos(&x, &y);
        if (c.penalty) {
            EXPECT_EQ(text("rich_text_desc"), "Time taken away");
            // 7 s of penalty beside the 36 frames played since.
            EXPECT_NEAR(Game().elapsed - elapsed, 7.0f + 36 / 60.0f, 0.01f);
            EXPECT_GT(Game().shakeTime, 2.5f);
            EXPECT_LE(Game().shakeTime, 5.0f);
            // The pointer circles 50 units about a point 50 units above the press.
            EXPECT_NEAR(std::hypot(x - kNothing.x, y - (kNothing.y - 50)), 50.0f, 1.0f);
        } else {
            EXPECT_NE(text("rich_text_desc"), "Time taken away");
            EXPECT_FLOAT_EQ(Game().shakeTime <= 0.0f ? 1.0f : 0.0f, 1.0f) << "no shake";
            EXPECT_EQ(x, kNothing.x);
        }
        // Ends this game before the next case loads its own layout and sets its own mode.
        EndGame();
        FreePlayMode = false;
    }
}

TEST_F(FindGameTest, APressThatAControlTakesIsNoClickOnTheScene)
{
    // A HUD button (as the shop's) standing over the first coin.
    std::string layout = ReadFixture("findgame/hud.xml");
    // Inserted before the last closing tag, so that the button joins the outermost list of
    // controls. With its corner at (490, 90) and sides of 40 it lies over the press point on the
    // coin placed at (500, 100).
    layout.insert(layout.rfind("</ctrls>"),
                  "<ctrl><type>Button</type><name>shop_btn</name><pos x=\"490\" y=\"90\"/><width>40</width>"
                  "<height>40</height><subtype>box</subtype><sprites><spt>spt_panel</spt></sprites></ctrl>");
    vfs_.Add(GuiLayoutFile(kLayoutHiding), layout);
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    ASSERT_NE(StartGame(), nullptr);
    EventCounter shop;
    // Watches the button's event 0, to show that the press reached the button and did not simply
    // get lost.
    shop.Watch(FindGuiControl(kLayoutHiding, "shop_btn"), {0});
    const struct {
        const char* what;
        FixturePoint at;
    } controls[] = {
        {"the button over the coin", kCoinA},
        {"the HUD panel", {940, 20}},
        {"the list in the panel", {900, 100}},
        {"the inventory strip", {150, 715}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.what);
        ClickAll({At(c.at)});
        EXPECT_TRUE(Traces("wrong-click").empty());
        EXPECT_EQ(Game().wrongClicks, 0);
    }
    EXPECT_EQ(shop[0], 1) << "the button had its click";
    EXPECT_TRUE(Traces("object-found").empty()) << "nothing found through the button";
    // Off the controls the scene has its clicks again.
    ClickAll({At(kNothing), At(kCoinB)});
    EXPECT_EQ(Traces("wrong-click"), (std::vector<std::string>{"200 200"}));
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10"}));
}

TEST_F(FindGameTest, AButtonHeldWhileTheGameStartsDoesNotClick)
{
    // The button goes down before there is a game and is still down during its first ten frames. A
    // game that looked at the held state, and not at a new press, would find the coin here.
    Run(2, {MoveAt(1, kCoinA.x, kCoinA.y), PressAt(2)});
    ASSERT_NE(StartGame(), nullptr);
    Run(10);
    EXPECT_TRUE(Traces("object-found").empty());
    EXPECT_TRUE(Traces("wrong-click").empty());
    // After a release a new press is a click again, and it finds the coin under the unmoved
    // pointer.
    Run(6, {ReleaseAt(1), PressAt(3), ReleaseAt(4)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10"}));
}

TEST_F(FindGameTest, WithoutTimeLeftFindsStillCountButScoreOnlyInRelaxMode)
{
    // Without relax mode the find asks for no points and is traced with 0. In relax mode it asks
    // for 10 with the flag true, where the timed finds of the first test pass false.
    struct Case {
        bool relax;
        std::vector<std::pair<int, bool>> added;
        const char* traced;
    } const cases[] = {
        {false, {}, "coin 0"},
        {true, {{10, true}}, "coin 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relax);
        Profile().settings.relax_mode = c.relax;
        // A budget of 0 leaves no time from the first frame on, so there is no need to play the
        // clock down.
        ASSERT_NE(StartGame(0), nullptr);
        ASSERT_EQ(Game().GetTimeLeft(), 0);
        // Requests of the earlier case are still in the list, so only those after this index
        // belong to this one.
        const size_t added = Added().size();
        ClickAll({At(kCoinA)});
        EXPECT_EQ(Traces("object-found").back(), c.traced);
        const std::vector<std::pair<int, bool>> asked(Added().begin() + static_cast<long>(added), Added().end());
        EXPECT_EQ(asked, c.added);
        EXPECT_EQ(Game().foundCounts["coin"], 1) << "the find counts";
        // One of the two coins is left, so the coin row stays and the list keeps its four rows.
        EXPECT_EQ(Rows().size(), 4u);
        EndGame();
        World().Update(0.0f);
    }
}

TEST_F(FindGameTest, TheHintPointsAtAListedObjectForThreeSeconds)
{
    ASSERT_NE(StartGame(), nullptr);
    Game().UseHint();
    EXPECT_EQ(Game().hintActive, 1);
    CWorldObject* target = Game().hintTarget;
    ASSERT_NE(target, nullptr);
    const std::string type = target->GetDescription()->type;
    EXPECT_NE(type, "ring") << "only listed types";
    EXPECT_TRUE(World().ContainsObject(target));
    // 170 frames are about 2.83 s and 190 about 3.17 s, so the hint has to end between the two
    // checks.
    Run(170);
    EXPECT_EQ(Game().hintActive, 1);
    Run(20);
    EXPECT_EQ(Game().hintActive, 0);
    EXPECT_EQ(Game().hintTarget, nullptr);

    // With one row counted, a hidden secret of that row's type points at the object that reveals it.
    Game().activeRows = 1;
    const THidingObjectDesc* first = Game().RowDescription(0);
    ASSERT_NE(first, nullptr);
    std::vector<CWorldObject*> hidden;
    ASSERT_TRUE(World().CollectObjectsByType(first->type, &hidden));
    // The number 4 links the two sides: the hidden objects carry it in hideObjectMutex, and the
    // object that reveals them in hideMutexSecret.
    for (CWorldObject* object : hidden) object->hideObjectMutex = 4;
    CWorldObject* revealer = PlacedAt("gem", 100, 600);
    // If the counted row is the gem's, the gem has just been hidden and cannot serve as its own
    // revealer, so the vase takes its place.
    if (first->type == "gem") revealer = PlacedAt("vase", 700, 300);
    ASSERT_NE(revealer, nullptr);
    revealer->hideMutexSecret = 4;
    Game().UseHint();
    EXPECT_EQ(Game().hintTarget, revealer);
}

TEST_F(FindGameTest, AHintOnACompleteGameDoesNothing)
{
    ASSERT_NE(StartGame(), nullptr);
    ClickAll({At(kCoinA), At(kCoinB), At(kVase), At(kGem), At(kKeyThroughRing)}, 6);
    ASSERT_TRUE(Game().IsComplete());
    // A value that is easy to recognise: finding it unchanged shows that the call did not touch
    // the timer.
    Game().hintTimer = 1.25f;
    Game().UseHint();
    EXPECT_EQ(Game().hintActive, 0);
    EXPECT_EQ(Game().hintTarget, nullptr);
    EXPECT_FLOAT_EQ(Game().hintTimer, 1.25f);
}

TEST_F(FindGameTest, ALockedObjectIsFoundWithItsMarkerByTheClickAfterItsKey)
{
    // Ties the vase to the key: until a key is found a click on the vase gives no find, and a
    // marker made from the "lock" particle stands on it.
    TBlockFindOpen block;
    block.find = "key";
    block.open = "vase";
    block.particle = "lock";
    // Set before the start, since the marker is expected as soon as the game is running.
    Record().find_open_objects = {block};
    ASSERT_NE(StartGame(), nullptr);
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    ASSERT_EQ(Game().blockMarkers.size(), 1u);
    // The markers are keyed by the placed object itself, so the test can tell which object is
    // locked and not just that one is.
    EXPECT_EQ(Game().blockMarkers.begin()->first, vase);
    // Before its key a click on it is blocked: no find, and the marker stays.
    ClickAll({At(kVase)});
    EXPECT_EQ(Game().blockMarkers.size(), 1u);
    EXPECT_TRUE(Traces("object-found").empty());
    // Opened and found by the one click once its key is found.
    ClickAll({At(kKeyThroughRing)});
    ClickAll({At(kVase)});
    EXPECT_TRUE(Game().blockMarkers.empty());
    // The vase scores 20 as the second find in the combo, right after the key. The blocked click
    // before the key scored nothing and left no step in it.
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"key 10", "vase 20"}));
}

TEST_F(FindGameTest, TheSavedSceneBringsTheGameBackMidGame)
{
    ASSERT_NE(StartGame(), nullptr);
    ClickAll({At(kCoinA), At(kVase)}, 6);
    // Found objects stay in the world while they fade, so the save waits until they are gone, for
    // at most 600 frames.
    for (int i = 0; i < 20 && !World().FadingObjects().empty(); ++i) Run(30);
    GameResult result;
    result.extra_state = "kept";
    ASSERT_TRUE(Game().SaveState(&result));
    EXPECT_FALSE(result.scene_state.empty());
    // Both fields get the same text, because Restore may later read either of them, depending on
    // the record.
    EXPECT_EQ(result.scene_state, result.game_state);
    EXPECT_EQ(result.extra_state, "kept") << "only the extra state call writes it";
    GameResult extra;
    ASSERT_TRUE(Game().SaveExtraState(&extra));
    EXPECT_EQ(extra.extra_state, result.scene_state);
    EXPECT_TRUE(extra.scene_state.empty());
    // The counts are kept apart from the scene and are put into the result by hand. Without them
    // the coin found below would be counted as the first, not the second.
    result.found_counts = Game().foundCounts;
    EndGame();

    ASSERT_NE(StartGame(600, &result), nullptr);
    EXPECT_EQ(PlacedAt("coin", 500, 100), nullptr);
    EXPECT_EQ(PlacedAt("vase", 700, 300), nullptr);
    EXPECT_NE(PlacedAt("coin", 560, 100), nullptr);
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    // One coin is left, so its row reads "Coin" without a number, and the vase has no row any
    // more.
    EXPECT_EQ(rows, (std::vector<std::string>{"Coin", "Gem", "Key"}));
    EXPECT_EQ(Game().GetProgressText(), "(3/6)");
    ClickAll({At(kCoinB)});
    EXPECT_EQ(Game().foundCounts["coin"], 2);
}

TEST_F(FindGameTest, RestoreTakesTheStateTheGameRecordAndTheRestartAskFor)
{
    // A record with alone_game takes the game state whatever else is set. Otherwise a restart
    // takes the extra state unless the game is a sub-game, and what remains takes the scene state.
    struct Case {
        bool aloneGame, subGame, restart;
        const char* chosen;
    } const cases[] = {
        {false, false, false, "scene"}, {true, false, false, "game"}, {false, false, true, "extra"},
        {true, false, true, "game"},    {false, true, true, "scene"}, {true, true, true, "game"},
    };
    ASSERT_NE(StartGame(), nullptr);
    // Three scenes told apart by which coin they hold.
    const auto sceneWith = [&](float x) {
        return SceneXml({SceneFieldXml(0, 0, 0, 1023, 767, {SceneObjectXml("coin", 0, x, 100)})});
    };
    GameResult result;
    result.scene_state = sceneWith(11);
    result.game_state = sceneWith(22);
    result.extra_state = sceneWith(33);
    const std::map<std::string, float> at = {{"scene", 11}, {"game", 22}, {"extra", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aloneGame << c.subGame << c.restart);
        Record().alone_game = c.aloneGame;
        Game().isSubGame = c.subGame ? 1 : 0;
        ASSERT_TRUE(Game().Restore(result, c.restart));
        EXPECT_NE(PlacedAt("coin", at.at(c.chosen), 100), nullptr);
    }
    // With nothing saved there is no scene to load, and the call has to report that instead of
    // succeeding.
    EXPECT_FALSE(Game().Restore(GameResult(), false)) << "an empty state";
}

TEST_F(FindGameTest, AnItemFliesIntoTheInventoryAndArrivesInTheStrip)
{
    ASSERT_NE(StartGame(), nullptr);
    auto* strip = dynamic_cast<CInventory*>(FindGuiControl(kLayoutHiding, "inventory"));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetState(), CInventory::kStateClosed);
    // Looks the map up anew at each call and returns it by reference, so every check reads the
    // current counts and not a copy taken at the start.
    const auto& inventory = [&]() -> std::map<std::string, int32_t>& {
        return Profile().progress.GetLocationRecord(CurrentPlayerIndex).inventory;
    };
    const hgeVector start(400, 300);
    FlyObjectToInventory("key", &Game(), &start);
    // The count goes up when the flight starts, not when it lands, so it is right even while the
    // icon is still on its way.
    EXPECT_EQ(inventory()["key"], 1) << "counted at once";
    EXPECT_EQ(strip->GetState(), CInventory::kStateOpeningForArrival);
    ASSERT_EQ(FlyToInventoryEffects.size(), 1u);
    EXPECT_TRUE(FlyToInventoryEffects[0].newItem);
    EXPECT_EQ(FlyToInventoryEffects[0].itemName, "key");
    FlyObjectToInventory("key", &Game(), &start);
    EXPECT_EQ(inventory()["key"], 2);
    // Only the first "key" is a new item. The second one finds an entry in the inventory already,
    // though its first flight has not landed yet.
    EXPECT_FALSE(FlyToInventoryEffects.back().newItem);
    // Without an icon the item is counted and nothing flies; an empty name is nothing.
    FlyObjectToInventory("ring", &Game());
    FlyObjectToInventory("", &Game());
    EXPECT_EQ(inventory()["ring"], 1);
    // Asked with count() because operator[] would itself add an entry for the missing name.
    EXPECT_EQ(inventory().count(""), 0u);
    // Still the two flights of "key": neither the item without an icon nor the empty name added
    // one.
    EXPECT_EQ(FlyToInventoryEffects.size(), 2u);

    bool flying = true;
    // Waits for at most 30 rounds of 20 frames, so a flight that never lands fails the test
    // instead of hanging it.
    for (int i = 0; i < 30 && flying; ++i) {
        Run(20);
        flying = !FlyToInventoryEffects.empty();
    }
    EXPECT_FALSE(flying) << "both flights arrive";
    EXPECT_FALSE(Game().Update(0.0f));
    ASSERT_FALSE(strip->GetItems().empty());
    EXPECT_EQ(strip->GetItems().front().name, "key");

    // An item put down from the strip on the scene waits for the drop rules of the next release.
    strip->SetCurrentItem(0);
    // Fires the strip's event by hand in place of a real drag. The current item is set to the
    // first one before it, and that gives the game the name "key".
    GuiEventRegistry::Fire(kControlEventChannel, kGuiStripItemDropped, strip);
    EXPECT_EQ(Game().draggedItem, "key");
}

namespace {

// A find game whose entrances are the objects a test names.
class EntranceGame : public CFindObject {
public:
    std::vector<CWorldObject*> entrances;

protected:
    // Adds to the given set without clearing it. The pointer may be null when only the answer is
    // wanted: whether any entrance is left.
    bool CollectEntrances(WorldObjectSet* out) override
    {
        if (out) out->insert(entrances.begin(), entrances.end());
        return !entrances.empty();
    }
};

}  // namespace

TEST_F(FindGameTest, EntrancesAreMarkedInTurnAndKeepTheGameFromCompleting)
{
    TSubGameDesc toCellar;
    toCellar.clk_object = "coin";
    toCellar.particle = "not_declared";
    TSubGameDesc toTower;
    toTower.clk_object = "vase";
    // The scene has to be loaded before PlacedAt can find the coin and the vase, and these have to
    // be named as entrances before Init, which puts up the markers.
    ASSERT_TRUE(LoadSceneStateFile(Record().path.c_str()));
    EntranceGame game;
    game.SetDescription(&Record());
    game.params = Record().game_params;
    game.subGames = {toCellar, toTower};
    game.timeBudget = 600;
    CWorldObject* coin = PlacedAt("coin", 500, 100);
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    game.entrances = {coin, vase};
    ASSERT_TRUE(game.Init());
    // The coin's particle is not declared: it takes id 1 and gets no marker; the vase the default one as id 2.
    EXPECT_EQ(FindEntranceMarker(coin), nullptr);
    ParticleSystem* marker = FindEntranceMarker(vase);
    ASSERT_NE(marker, nullptr);
    // The same name, owner and id give back the system that is already there, which proves that
    // the vase's marker is the default effect under id 2.
    ParticleSystem* asked = ParticleRegistry::CreateParticleEffect("green", &game, 2, true);
    EXPECT_EQ(asked, marker);
    ParticleRegistry::ReleaseParticleEffect(asked);  // asking made this test a holder too
    float x = 0, y = 0;
    marker->GetPosition(&x, &y);
    // The vase is placed at (700, 300), so its marker lies 20 units to the right and 30 below.
    EXPECT_EQ(x, 720.0f) << "the middle of the vase";
    EXPECT_EQ(y, 330.0f);

    // With the list empty, the entrances are the only thing that still holds the game open. Taking
    // them away below, with nothing else changed, completes it.
    game.findListBox->Clear();
    game.Update(0.0f);
    EXPECT_FALSE(game.IsComplete()) << "an entrance still leads somewhere";
    game.entrances.clear();
    game.Update(0.0f);
    EXPECT_TRUE(game.IsComplete());
}

TEST_F(FindGameTest, APausedGameKeepsItsClockAndTakesNoClick)
{
    ASSERT_NE(StartGame(), nullptr);
    PausedFlag = true;
    ClickAll({At(kCoinA), At(kNothing)});
    EXPECT_TRUE(Traces("object-found").empty());
    EXPECT_TRUE(Traces("wrong-click").empty());
    EXPECT_FLOAT_EQ(Game().playTime, 0.0f);
    // The same press that was ignored during the pause now finds the coin, so it was the flag and
    // not the position that kept it from counting.
    PausedFlag = false;
    ClickAll({At(kCoinA)});
    EXPECT_EQ(Traces("object-found").size(), 1u);
}

TEST_F(FindGameTest, StartUpMakesTheFindGameTheMakerOfKindZero)
{
    // Without makers there is nothing to create, so the game made further down must come from the
    // install call.
    ResetGameMakers();
    EXPECT_EQ(CreateGame(GameKind::FindObject), nullptr);
    InstallAdventureGameMakers();
    std::unique_ptr<CBaseGame> game(CreateGame(GameKind::FindObject));
    ASSERT_NE(dynamic_cast<CFindObject*>(game.get()), nullptr);
    EXPECT_EQ(game->gameKind, 0);
    EXPECT_TRUE(game->KeepsSceneState());
    EXPECT_FALSE(game->IsFailed());
}

TEST_F(FindGameTest, MidGameTheSceneAndTheShortenedListLookAsTheReference)
{
    ASSERT_NE(StartGame(), nullptr);
    ClickAll({At(kCoinA), At(kVase)}, 6);
    // A half-faded object would make the picture depend on timing, so the comparison waits until
    // none is left.
    for (int i = 0; i < 20 && !World().FadingObjects().empty(); ++i) Run(30);
    // Moves the pointer into the lower right corner, away from the objects and the list, before
    // the picture is taken.
    Run(2, {MoveAt(1, 1020, 760)});
    ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, "../findgame/mid_game.png");
}

TEST_F(FindGameTest, ARevealedSecretScoresItsOwnBonusWhateverTheCombo)
{
    ASSERT_NE(StartGame(), nullptr);
    ClickAll({At(kCoinA)});
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    ASSERT_NE(vase, nullptr);
    // A mutex of -1 with a running secretTimer makes the vase a revealed secret. Its find then
    // takes bonusScore, 77, in place of the 20 that the second step of the combo would give.
    vase->hideObjectMutex = -1;
    vase->secretTimer = 10.0f;
    vase->bonusScore = 77;
    const int money = Profile().progress.money;
    const int bonuses = Plays("find_bonus");
    ClickAll({At(kVase)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10", "vase 77"}));
    // Nothing of an ordinary find: no count, no money, no "find_bonus".
    EXPECT_EQ(Game().foundCounts.count("vase"), 0u);
    EXPECT_EQ(Profile().progress.money, money);
    EXPECT_EQ(Plays("find_bonus"), bonuses);
    // Holds the factor for the next find. The secret moved it on from 2 to 3 like any other find,
    // though its own score did not use it.
    EXPECT_EQ(Game().combo, 3) << "the combo still runs";
}
