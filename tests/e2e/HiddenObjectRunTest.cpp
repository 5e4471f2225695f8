// The real program on the sample game's hidden-object locations, played from the main menu by clicks at the
// places the data files give: the time-limit offer, the loading view with its bar, the location map, the way
// back to the main menu, quitting while a level loads, and free play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "RunScript.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

// The relax-mode byte of the profile's settings file (name and rank texts, three numbers, then the flags).
int RelaxModeByte(const std::string& userData)
{
    const std::string prf = ReadBytes(fs::path(userData) / "Profiles" / "Player" / "Player.prf");
    const size_t texts = 4 + 6 + 4 + 6;  // "Player", "Novice"
    return prf.size() > texts + 14 ? prf[texts + 14] : -1;
}

}  // namespace

class TimeLimitOffer : public ::testing::TestWithParam<bool> {};

TEST_P(TimeLimitOffer, EitherAnswerLeadsThroughTheLoadingBarAndTheMapToAGame)
{
    const bool timeLimit = GetParam();
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", timeLimit ? "button_ok" : "button_cancel");
    // Once the map is drawn, its first place starts the location's first game.
    s.At(510).Click(MapPlaceCentre(data.Path(), "Data/Maps/garden/Global_Map.xml", 0));
    data.Write("input.txt", s.Text());
    const std::string loading = TempPath("loading.png"), map = TempPath("map.png");
    // Each loading step is held 60 frames, so the level shows from a known frame on; the scene starts at frame 177
    // of this script.
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "700"}, {"GAME_LOAD_FRAMES", "60"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", "230:" + loading + ",500:" + map}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RelaxModeByte(data.UserData()), timeLimit ? 0 : 1) << "OK plays against the clock";
    const int created = TraceFrame(run, "scene-created", "4");
    ASSERT_EQ(created, 177);
    EXPECT_EQ(Details(run, "loading"), (std::vector<std::string>{"60", "95", "100"}));
    EXPECT_GT(TraceFrame(run, "loading", "95"), TraceFrame(run, "loading", "60"));
    EXPECT_EQ(Details(run, "location-started"), std::vector<std::string>{"garden"}) << "a new game: the first";
    EXPECT_NE(TraceFrame(run, "flow-step", "global_map"), -1);
    EXPECT_NE(TraceFrame(run, "progress-saved", "Player"), -1) << "the new game's progress";
    EXPECT_GT(TraceFrame(run, "game-started", "0 Data/Maps/garden/scene0.xml"), 510) << "reached through the map";
    if (timeLimit) {
        ExpectMatchesReference(ReadPng(loading), "hidden_object_loading.png");
        ExpectMatchesReference(ReadPng(map), "hidden_object_map.png");
    }
    fs::remove(loading);
    fs::remove(map);
}

INSTANTIATE_TEST_SUITE_P(HiddenObjectRun, TimeLimitOffer, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithTimeLimit") : std::string("RelaxMode");
                         });

// The story's locations of other games: the flow starts the match-3 board and each cell-field mini-game from
// their location's map as it starts the find games.
struct OtherGameCase {
    const char* location;
    int place;
    const char* started;  // "kind path" of the game-started event
    bool capture;         // one game of each HUD look is compared with its reference
    int settle = 60;      // frames after the help page: the board falls in before it rests
    const char* rests = nullptr;  // the event of a board come to rest, where the game traces one
};

class OtherGameLocation : public ::testing::TestWithParam<OtherGameCase> {};

TEST_P(OtherGameLocation, ItsMapPlaceStartsItsGame)
{
    const OtherGameCase& c = GetParam();
    DataCopy data;
    // A story of that one location, so that a new player starts there.
    data.Write("Data/Scripts/Game/Maps.xml", std::string("<Levels><Level><name>") + c.location +
                                                 "</name></Level></Levels>");
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    s.At(510).Click(MapPlaceCentre(data.Path(), std::string("Data/Maps/") + c.location + "/Global_Map.xml", c.place));
    // The help page before the game.
    s.Wait(100).Click(ControlCentre(data.Path(), kHidingLayout, "button_ok", "help_dialog"));
    s.Wait(c.settle);
    const int total = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string name = std::string("hidden_object_") + c.location + std::to_string(c.place) + ".png";
    const std::string shot = TempPath(name);
    std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(total + 1)},
                                              {"GAME_LOAD_FRAMES", "60"},
                                              {"GAME_INPUT", data.Path() + "/input.txt"}};
    if (c.capture) env["GAME_CAPTURE"] = std::to_string(total) + ":" + shot;
    GameRun run = RunGame(data.Path(), env);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "location-started"), std::vector<std::string>{c.location});
    EXPECT_GT(TraceFrame(run, "game-started", c.started), 510) << "reached through the map";
    EXPECT_TRUE(Details(run, "game-finished").empty());
    if (c.rests) {
        EXPECT_EQ(Details(run, c.rests).size(), 1u) << "filled once, then at rest";
    }
    if (!c.capture) return;
    // The game on its backdrop under the HUD, with the controls it shows.
    ExpectMatchesReference(ReadPng(shot), name);
    fs::remove(shot);
}

INSTANTIATE_TEST_SUITE_P(HiddenObjectRun, OtherGameLocation,
                         ::testing::Values(OtherGameCase{"workshop", 0, "14 Data/Maps/workshop/match3.xml", true, 240,
                                                         "match3-board"},
                                           OtherGameCase{"minigames", 0, "5 Data/Maps/minigames/Games/puzzle.xml", true},
                                           OtherGameCase{"minigames", 1, "10 Data/Maps/minigames/Games/tag.xml", false},
                                           OtherGameCase{"minigames", 2, "11 Data/Maps/minigames/Games/words.xml", false},
                                           OtherGameCase{"minigames", 3, "12 Data/Maps/minigames/Games/rows.xml", false},
                                           OtherGameCase{"minigames", 4, "13 Data/Maps/minigames/Games/jigsaw.xml", true},
                                           OtherGameCase{"minigames", 5, "15 Data/Maps/minigames/Games/pairs.xml", false},
                                           OtherGameCase{"minigames", 6, "16 Data/Maps/minigames/Games/memory.xml", false},
                                           OtherGameCase{"minigames", 7, "17 Data/Maps/minigames/Games/safe.xml", true}),
                         [](const ::testing::TestParamInfo<OtherGameCase>& info) {
                             return std::string(info.param.location) + std::to_string(info.param.place);
                         });

TEST(HiddenObjectRun, QuittingWhileTheLevelLoadsEndsCleanlyWithTheLoaderStopped)
{
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    data.Write("input.txt", s.Text());
    // The loader holds its first step far longer than the run lasts: the program ends in the middle of it.
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "200"}, {"GAME_LOAD_FRAMES", "100000"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(TraceFrame(run, "scene-created", "4"), 177);
    EXPECT_EQ(Details(run, "loading"), std::vector<std::string>{"60"}) << "stopped before its next step";
    EXPECT_EQ(TraceFrame(run, "location-started", "garden"), -1);
    EXPECT_EQ(TraceFrame(run, "scene-released", "4"), 200);
}

TEST(HiddenObjectRun, EscapeInTheSceneOffersTheWayBackToTheMainMenu)
{
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    s.At(300).Key("Escape").Wait(40).Click(ControlCentre(data.Path(), kHidingLayout, "button_menu", "exit_dialog"));
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "500"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    const int left = TraceFrame(run, "scene-released", "4");
    ASSERT_NE(left, -1) << "the menu button of the exit dialog leaves the scene";
    EXPECT_GT(left, 300);
    // The main menu again, after its first time.
    int menus = 0;
    for (const std::string& line : run.trace) menus += line.find("scene-created 1") != std::string::npos;
    EXPECT_EQ(menus, 2);
}

TEST(HiddenObjectRun, FreePlayReachesTheFlowsMapStep)
{
    DataCopy data;
    // A player whose story has unlocked free play: a progress file up to its free-play byte.
    const fs::path folder = fs::path(data.UserData()) / "Profiles" / "Player";
    fs::create_directories(folder);
    std::string save("\x03\0\0\0" "3.0" "\0\0\0\0", 11);
    save += std::string(12, '\0');  // money, play time, player index
    save += std::string("\x01\x01", 2);  // free play unlocked, hints on
    std::ofstream(folder / "Player.save", std::ios::binary) << save;
    Script s = StartFromTheMenu(data.Path(), "FreePlay", nullptr);
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "320"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_NE(TraceFrame(run, "scene-created", "4"), -1) << "free play starts without the offer";
    EXPECT_NE(TraceFrame(run, "flow-step", "global_map"), -1);
    EXPECT_EQ(TraceFrame(run, "progress-saved", "Player"), -1) << "free play saves nothing";
}

// The garden's first place has two rounds; going on to the second opens free play.
TEST(HiddenObjectRun, TheFirstLocationPlayedToItsEndOpensFreePlayAndLeadsToTheSecondWhichARestartResumes)
{
    DataCopy data;
    const std::string d = data.Path();
    Script s = StartFromTheMenu(d, "Play", "button_ok");
    const Point offerOk = ControlCentre(d, kMenuLayout, "button_ok", "offer_dialog");
    // The held load ends at frame 177 + 2 x 60; the map is then open.
    s.At(360);
    const std::string rooms = "Data/Maps/garden/Global_Map.xml";
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point awardOk = ControlCentre(d, kHidingLayout, "button_ok", "find_global_obj_dialog1");
    const Point endOk = LevelEndContinueCentre(d, kHidingLayout);
    const Point locationOk = ControlCentre(d, kHidingLayout, "button_ok", "end_location_dialog");
    const Point promtOk = PromtControlCentre(d, kHidingLayout, "Data/Maps/garden/Promts.xml", "button_ok");
    int midFrame = 0, levelEndFrame = 0;
    Point midPointer, levelEndPointer;
    // The first place's two rounds in one scene, then the second place.
    struct Round {
        int sub, game;
        const char* scene;
    } const rounds[] = {{0, 0, "scene0"}, {0, 1, "scene0"}, {1, 0, "scene1"}};
    size_t listedInAll = 0;
    for (const Round& round : rounds) {
        const int sub = round.sub;
        const bool first = sub == 0 && round.game == 0;
        s.Click(MapPlaceCentre(d, rooms, sub)).Wait(100);
        if (first) {
            // The keeper's opening dialogue, a click a phrase.
            for (int phrase = 0; phrase < 3; ++phrase) s.Wait(30).Click({512, 600});
            s.Wait(100);
        }
        s.Click(helpStart).Wait(40);
        const std::vector<SceneObject> objects = SceneObjects(d, std::string("Data/Maps/garden/") + round.scene + ".xml");
        const std::vector<std::string> listed = ListedFinds(d, "garden", sub, round.game);
        ASSERT_GE(listed.size(), 6u);
        listedInAll += listed.size();
        int found = 0;
        for (const SceneObject& o : objects) {
            if (std::find(listed.begin(), listed.end(), o.name) == listed.end()) continue;
            s.Click(o.position).Wait(8);
            ++found;
            if (first && found == 3) s.Click(EmptySpot(objects)).Wait(8);
            if (first && found == 5) s.Wait(40).Click(promtOk).Wait(20);
            if (first && found == 6) {
                midFrame = s.Frame() + 10;
                midPointer = o.position;
            }
        }
        // The last find's effect fades, the game runs on for its 3.8 seconds, then its end dialog opens. The
        // first game awards its first find, the pond a game without a wrong click.
        if (first || sub == 1) s.Wait(60).Click(awardOk).Wait(330);
        else s.Wait(400);
        if (first) {
            levelEndFrame = s.Frame() - 2;
            levelEndPointer = awardOk;
        }
        s.Click(endOk).Wait(120);
    }
    s.Click(locationOk);
    const int quitFrame = s.Frame() + 500;
    data.Write("input.txt", s.Text());
    const std::string loading = TempPath("loading.png"), mid = TempPath("mid.png"), end = TempPath("end.png");
    GameRun run = RunGame(d, {{"GAME_FRAMES", std::to_string(quitFrame)}, {"GAME_LOAD_FRAMES", "60"},
                              {"GAME_INPUT", d + "/input.txt"},
                              {"GAME_CAPTURE", "230:" + loading + "," + std::to_string(midFrame) + ":" + mid + "," +
                                                   std::to_string(levelEndFrame) + ":" + end}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "location-started"), (std::vector<std::string>{"garden", "museum"}));
    // The second round starts as the first ends, and again from the map it shows first.
    EXPECT_EQ(Details(run, "game-started"),
              (std::vector<std::string>{"0 Data/Maps/garden/scene0.xml", "0 Data/Maps/garden/scene0.xml",
                                        "0 Data/Maps/garden/scene0.xml", "0 Data/Maps/garden/scene1.xml"}));
    EXPECT_EQ(Details(run, "object-found").size(), listedInAll) << "every listed object of the three games";
    EXPECT_EQ(Details(run, "wrong-click").size(), 1u);
    EXPECT_EQ(Details(run, "game-finished"),
              (std::vector<std::string>{"Data/Maps/garden/scene0.xml won", "Data/Maps/garden/scene0.xml won",
                                        "Data/Maps/garden/scene1.xml won"}));
    EXPECT_EQ(Details(run, "level-end"), (std::vector<std::string>{"garden", "garden", "garden"}));
    const int nextLocation = TraceFrame(run, "scene-created", "5");
    ASSERT_NE(nextLocation, -1) << "the next-location pause between the two";
    EXPECT_LT(nextLocation, TraceFrame(run, "location-started", "museum"));
    ExpectMatchesReference(ReadPng(loading), "hidden_object_loading.png");
    ExpectMatchesReference(ReadPng(mid), "hidden_object_mid_game.png");
    ExpectMatchesReference(ReadPng(end), "hidden_object_level_end.png");
    (void)midPointer;
    (void)levelEndPointer;
    (void)offerOk;

    const fs::path save = fs::path(data.UserData()) / "Profiles" / "Player" / "Player.save";
    const SavedProgress after = ReadProgress(save);
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.lastLocation, "museum");
    EXPECT_GT(after.totalScore, 10000) << "both games' scores, kept over the next location";
    EXPECT_GT(after.money, 10000);
    EXPECT_EQ(after.foundTypeCounts.size(), 14u) << "the types found in the garden";
    EXPECT_TRUE(after.freePlay) << "going on to the garden's second round opens free play";

    // Played again with the same user data: "Play" resumes the second location, with the score kept.
    Script again;
    again.At(5).Key("Escape").At(60).Click(ControlCentre(d, kMenuLayout, "Play"));
    data.Write("input.txt", again.Text());
    GameRun resumed = RunGame(d, {{"GAME_FRAMES", "400"}, {"GAME_INPUT", d + "/input.txt"}});
    ASSERT_EQ(resumed.exitCode, 0);
    EXPECT_EQ(Details(resumed, "location-started"), std::vector<std::string>{"museum"});
    const SavedProgress later = ReadProgress(save);
    EXPECT_EQ(later.totalScore, after.totalScore);
    EXPECT_EQ(later.foundTypeCounts, after.foundTypeCounts);
    for (const std::string& f : {loading, mid, end}) fs::remove(f);

    // And "FreePlay", opened by that play, leads to the map of the locations reached.
    Script freePlay;
    freePlay.At(5).Key("Escape").At(60).Click(ControlCentre(d, kMenuLayout, "FreePlay"));
    data.Write("input.txt", freePlay.Text());
    GameRun free = RunGame(d, {{"GAME_FRAMES", "400"}, {"GAME_INPUT", d + "/input.txt"}});
    ASSERT_EQ(free.exitCode, 0);
    EXPECT_NE(TraceFrame(free, "dialog-opened", "global_map_dialog_locations"), -1);
}

// A garden scene that is not XML, is cut, or holds an element the game does not know: the first two are never
// played (the flow says why and opens the map again), the last plays with the element skipped.
struct BrokenSceneCase {
    const char* name;
    const char* said;
    bool plays;
};

class BrokenScene : public ::testing::TestWithParam<BrokenSceneCase> {};

TEST_P(BrokenScene, IsNamedAndNeverCountsAsWon)
{
    const BrokenSceneCase& c = GetParam();
    DataCopy data;
    const std::string path = "Data/Maps/garden/scene0.xml";
    const std::string whole = ReadBytes(fs::path(data.Path()) / path);
    std::string broken = whole;
    if (std::string(c.name) == "not_xml") broken = "a scene of words";
    if (std::string(c.name) == "cut") broken = whole.substr(0, whole.size() / 2);
    if (std::string(c.name) == "unknown_element")
        broken.insert(broken.find("<position>"), "<shine>1</shine>");
    data.Write(path, broken);
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    s.At(510).Click(MapPlaceCentre(data.Path(), "Data/Maps/garden/Global_Map.xml", 0));
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "800"}, {"GAME_LOAD_FRAMES", "60"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    const int started = TraceFrame(run, "game-started", "0 " + path);
    EXPECT_EQ(started != -1, c.plays);
    EXPECT_EQ(TraceFrame(run, "game-finished", path + " won"), -1) << "never won at once";
    if (!c.plays) {
        EXPECT_NE(run.errors.find("cannot be played: " + path + " cannot be read; back to the map"), std::string::npos)
            << run.errors;
        // The map's step runs again after the click on its place.
        int maps = 0;
        for (const std::string& line : run.trace) maps += line.find(" flow-step global_map") != std::string::npos;
        EXPECT_GE(maps, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HiddenObjectRun, BrokenScene,
    ::testing::Values(
        BrokenSceneCase{"not_xml", "Scene Data/Maps/garden/scene0.xml cannot be read: it is missing, not XML", false},
        BrokenSceneCase{"cut", "Scene Data/Maps/garden/scene0.xml cannot be read: it is missing, not XML", false},
        BrokenSceneCase{"unknown_element", "Scene Data/Maps/garden/scene0.xml: unknown elements skipped: <shine>",
                        true}),
    [](const ::testing::TestParamInfo<BrokenSceneCase>& info) { return std::string(info.param.name); });
