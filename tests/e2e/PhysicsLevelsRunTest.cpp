// The real program on the sample game's physics levels, played from the main menu with scripted mouse and keys:
// the chooser starts the levels, an instrument is dragged out of the panel to the known winning place, turned
// and run; the level is won, the score counts up, the level-end dialog leads on to level 2. A wrong placement
// fails and rewinds to the placed layout, Stop rewinds too and Refresh brings the level's own scene back. Quit
// during level 3, a second run offers level 3 in the chooser and resumes there. Every click is aimed at a place
// read from the sample game's layout files and the known placements of tests/fixtures/physics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "PhysicsLevelScript.h"

namespace fs = std::filesystem;

using namespace physics_script;

TEST(PhysicsLevelsRun, TheFirstLevelIsWonFromTheMainMenuAndLeadsOnToTheSecond)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    const std::vector<Placement> solution = SolutionOf("first_steps");
    ASSERT_EQ(solution.size(), 1u);
    Place(s, solution, 0);
    s.Click(BaseButton("ButtonGo"));
    const int running = s.Frame() + 30;
    s.Wait(300);
    const int levelEnd = s.Frame();
    s.Wait(30);
    s.Click(LevelEndNext());
    s.Wait(60);
    const int total = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string runningShot = TempPath("physics_running.png");
    const std::string endShot = TempPath("physics_level_end.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(total)},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(running) + ":" + runningShot + "," +
                                                             std::to_string(levelEnd) + ":" + endShot}});
    ASSERT_EQ(run.exitCode, 0);

    EXPECT_EQ(EventsOf(run, "level-started").front(), "First steps");
    EXPECT_EQ(EventsOf(run, "map-opened").front(), "0 1") << "the first part, just reached";
    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].substr(0, 5), "ramp ");
    const int go = FrameOf(run, "run-started", "First steps");
    const int decided = FrameOf(run, "level-decided", "1");
    ASSERT_GT(go, 0);
    ASSERT_GT(decided, go);
    EXPECT_LT(decided, running + 300);
    // One ramp is left over: its bonus of 100 counts up on top of the level's 100.
    EXPECT_GT(FrameOf(run, "level-end", "First steps 200"), decided);
    const int second = FrameOf(run, "level-started", "Seesaw");
    EXPECT_GT(second, levelEnd);
    // The sample game has two plain levels to a part of the map: level 2 lies inside the first, so no map opens.
    EXPECT_EQ(FrameOf(run, "map-opened", "", second - 1), -1) << "level 2 is still in the first part";
    EXPECT_GE(EventsOf(run, "level-saved").size(), 2u);

    // The ball rolling down the turned ramp, and the level end with the score, the bonus and the part's circles.
    ExpectMatchesReference(ReadPng(runningShot), "physics_level_running.png");
    ExpectMatchesReference(ReadPng(endShot), "physics_level_end.png");
    for (const std::string& file : {runningShot, endShot}) std::remove(file.c_str());
}

TEST(PhysicsLevelsRun, FailureAndStopRewindToThePlacedLayoutAndRefreshToTheLevelsOwn)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    // The ramp where it wins, but flat: the ball comes to rest on it and the level's 12 seconds run out.
    std::vector<Placement> wrong = SolutionOf("first_steps");
    ASSERT_EQ(wrong.size(), 1u);
    wrong[0].turns = 0;
    Place(s, wrong, 0);
    const int beforeGo = s.Frame() + 2;
    s.Click(BaseButton("ButtonGo"));
    s.Wait(12 * 60 + 120);
    const int afterFailure = s.Frame();
    // Again, stopped after a second.
    s.Click(BaseButton("ButtonGo"));
    s.Wait(60);
    s.Click(BaseButton("ButtonStop"));
    s.Wait(120);
    const int afterStop = s.Frame();
    s.Click(BaseButton("ButtonRefresh"));
    s.Wait(60);
    const int afterRefresh = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string before = TempPath("physics_before_go.png");
    const std::string failed = TempPath("physics_after_failure.png");
    const std::string stopped = TempPath("physics_after_stop.png");
    const std::string refreshed = TempPath("physics_after_refresh.png");
    GameRun run = RunGame(data.Path(),
                          {{"GAME_FRAMES", std::to_string(afterRefresh + 2)},
                           {"GAME_INPUT", data.Path() + "/input.txt"},
                           {"GAME_CAPTURE", std::to_string(beforeGo) + ":" + before + "," +
                                                std::to_string(afterFailure) + ":" + failed + "," +
                                                std::to_string(afterStop) + ":" + stopped + "," +
                                                std::to_string(afterRefresh) + ":" + refreshed}});
    ASSERT_EQ(run.exitCode, 0);
    // Go saved the level's scene in the player's user folder, an absolute path as every player's is.
    ASSERT_TRUE(fs::path(data.UserData()).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(fs::path(data.UserData()) / "game.xml"));

    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(placed.size(), 1u);
    // A flat ramp holds the ball: the time decides, a failure.
    EXPECT_EQ(EventsOf(run, "level-decided"), std::vector<std::string>{"0"});
    const int go = FrameOf(run, "run-started", "First steps");
    ASSERT_GT(go, 0);
    // Out of time, the level rewinds and starts again from the layout of Go, body by body; so does Stop.
    EXPECT_GT(FrameOf(run, "level-started", "First steps", go + 12 * 60 - 10), go);
    const std::vector<std::string> restored = EventsOf(run, "layout-restored");
    ASSERT_EQ(restored.size(), 2u) << "after the failure and after Stop";
    EXPECT_EQ(restored[0], placed[0]);
    EXPECT_EQ(restored[1], placed[0]);
    EXPECT_EQ(EventsOf(run, "run-stopped").size(), 1u);
    EXPECT_EQ(EventsOf(run, "run-started").size(), 2u);

    // What the player sees is the ramp as placed, after the failure and after Stop (the band along its middle, which
    // the action ring's buttons around it leave free); Refresh takes it away.
    const ImageArgb placedShot = ReadPng(before);
    const Point at = ScreenOf(wrong[0].x, wrong[0].y);
    for (const std::string& shot : {failed, stopped}) {
        SCOPED_TRACE(shot);
        const ImageArgb back = ReadPng(shot);
        ASSERT_EQ(back.width, placedShot.width);
        int differing = 0;
        for (int y = at.y - 6; y <= at.y + 6; ++y)
            for (int x = at.x - 110; x <= at.x + 110; ++x) differing += Pixel(back, x, y) != Pixel(placedShot, x, y);
        EXPECT_EQ(differing, 0);
    }
    const ImageArgb own = ReadPng(refreshed);
    EXPECT_NE(Pixel(own, at.x - 60, at.y), Pixel(placedShot, at.x - 60, at.y)) << "no ramp after Refresh";
    ExpectMatchesReference(own, "physics_level_refreshed.png");
    for (const std::string& file : {before, failed, stopped, refreshed}) std::remove(file.c_str());
}

TEST(PhysicsLevelsRun, QuitDuringTheLevelThatReachesTheMapsSecondPartAndTheChooserResumesThere)
{
    // The plain levels are shared out over the map's parts: the first level of the second part is where the
    // player quits, each level before it won by its known placement.
    const std::vector<PlainLevel> levels = PlainLevels();
    size_t quitAt = 1;
    while (quitAt < levels.size() && !MapOpensOnReaching(levels[quitAt].name)) ++quitAt;
    ASSERT_LT(quitAt, levels.size());
    DataCopy data;
    Script first;
    OpenLevels(first);
    CloseLevelDialogs(first, true);
    for (size_t i = 0; i < quitAt; ++i) {
        if (i > 0) CloseLevelDialogs(first, MapOpensOnReaching(levels[i].name));
        Place(first, SolutionOf(levels[i].name), 0);
        first.Click(BaseButton("ButtonGo"));
        first.Wait(500);
        first.Click(LevelEndNext());
        first.Wait(60);
    }
    // That level runs; Escape asks, and its Quit ends the program.
    first.Key("Escape");
    first.Wait(40);
    first.Click(ExitButton("button_ok"));
    first.Wait(20);
    data.Write("first.txt", first.Text());
    GameRun one = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(first.Frame() + 200)},
                                        {"GAME_INPUT", data.Path() + "/first.txt"}});
    ASSERT_EQ(one.exitCode, 0);
    const std::string& resumed = levels[quitAt].title;
    ASSERT_GT(FrameOf(one, "level-started", resumed), 0) << "the levels before it were won";
    EXPECT_GT(FrameOf(one, "map-opened", "1 1"), 0) << resumed << " reaches the second part";
    EXPECT_GT(FrameOf(one, "level-saved", resumed), 0);

    Script second;
    second.Wait(5);
    second.Key("Escape");
    second.Wait(50);
    second.Click(MenuButton("MGames"));
    second.Wait(50);
    const int chooser = second.Frame();
    second.Click(ChooserLevels());
    second.Wait(70);
    data.Write("second.txt", second.Text());
    const std::string offer = TempPath("physics_chooser_resume.png");
    GameRun two = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(second.Frame())},
                                        {"GAME_INPUT", data.Path() + "/second.txt"},
                                        {"GAME_CAPTURE", std::to_string(chooser) + ":" + offer}});
    ASSERT_EQ(two.exitCode, 0);
    const std::vector<std::string> started = EventsOf(two, "level-started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), resumed) << "resumed at the saved level";
    EXPECT_EQ(EventsOf(two, "map-opened").front(), "1 1");
    // The chooser names the saved level on its levels slot.
    ExpectMatchesReference(ReadPng(offer), "physics_chooser_resume.png");
    std::remove(offer.c_str());
}

// The program ends while the level end of a won level is open: the win is the player's all the same. The next
// start goes on with the level after it, the points are in the saved total, and the story still greets a new
// player with its offer of the time limit.
TEST(PhysicsLevelsRun, AWinIsKeptWhenTheProgramEndsAtItsLevelEnd)
{
    DataCopy data;
    Script first;
    OpenLevels(first);
    CloseLevelDialogs(first, true);
    Place(first, SolutionOf("first_steps"), 0);
    first.Click(BaseButton("ButtonGo"));
    first.Wait(300);
    // Escape over the level end asks; Cancel keeps the level end, Quit ends the program.
    first.Key("Escape");
    first.Wait(40);
    first.Click(ExitButton("button_cancel"));
    first.Wait(30);
    first.Key("Escape");
    first.Wait(40);
    first.Click(ExitButton("button_ok"));
    first.Wait(20);
    data.Write("first.txt", first.Text());
    GameRun one = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(first.Frame() + 200)},
                                        {"GAME_INPUT", data.Path() + "/first.txt"}});
    ASSERT_EQ(one.exitCode, 0);
    const int end = FrameOf(one, "level-end", "First steps 200");
    ASSERT_GT(end, 0);
    EXPECT_GT(FrameOf(one, "progress-saved", "Player", end - 1), 0) << "the win wrote the progress";
    EXPECT_GT(FrameOf(one, "level-saved", "Seesaw", end - 1), 0) << "and the level it leads to";
    EXPECT_LT(FrameOf(one, "scene-released", "2"), first.Frame() + 10) << "Quit ended the program";
    EXPECT_EQ(FrameOf(one, "level-started", "Seesaw"), -1) << "Next was never pressed";

    Script second;
    OpenLevels(second);
    // Back to the main menu by the exit dialog, and on to the story.
    second.Key("Escape");
    second.Wait(40);
    const int menu = second.Frame();
    second.Click(ExitButton("button_menu"));
    second.Wait(80);
    second.Click(MenuButton("Play"));
    second.Wait(120);
    data.Write("second.txt", second.Text());
    GameRun two = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(second.Frame())},
                                        {"GAME_INPUT", data.Path() + "/second.txt"}});
    ASSERT_EQ(two.exitCode, 0);
    EXPECT_GT(FrameOf(two, "scene-created", "1", menu), 0) << "the exit dialog's way to the main menu";
    EXPECT_EQ(FrameOf(two, "scene-created", "4"), -1) << "Play offers the time limit to a player new to the story";
    const std::vector<std::string> started = EventsOf(two, "level-started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), "Seesaw");
}

TEST(PhysicsLevelsRun, ALevelWhoseSceneIsCutIsNamedAndNeverRun)
{
    DataCopy data;
    const std::string scene = "Data/Maps/Physics/level1_physics.xml";
    std::ifstream in(data.Path() + "/" + scene, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 100u);
    data.Write(scene, whole.substr(0, whole.size() / 2));
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    // Where Go would be: nothing runs, so nothing is lost.
    s.Click(BaseButton("ButtonGo"));
    s.Wait(300);
    const int shot = s.Frame();
    s.Wait(2);
    data.Write("input.txt", s.Text());
    const std::string refusedShot = TempPath("physics_level_refused.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(shot) + ":" + refusedShot}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("level1_physics.xml cannot be read"), std::string::npos) << run.errors;
    EXPECT_GT(FrameOf(run, "level-refused", "First steps"), 0);
    EXPECT_TRUE(EventsOf(run, "run-started").empty());
    EXPECT_TRUE(EventsOf(run, "level-decided").empty()) << "never lost";
    // The level without its Go and the notice that says why.
    ExpectMatchesReference(ReadPng(refusedShot), "physics_level_refused.png");
    std::remove(refusedShot.c_str());
}
