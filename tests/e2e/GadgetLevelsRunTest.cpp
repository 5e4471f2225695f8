// The real program on the sample game's gadget levels, played from the main menu through the mini-game chooser
// (a player whose saved level comes after the mini-games, so that the chooser offers them): a mirror put in the
// level laser's beam and turned wins the mirror mini-game, a ball dropped into the level's teleport wins the
// teleport mini-game, and after the boxes a laser shooting a plank away and a conveyor carrying a box win the
// two gadget levels of the box mini-game. Every click is aimed at a place read from the sample game's layout
// files and the known placements of tests/fixtures/physics; the gadgets are captured at work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "PhysicsLevelScript.h"

using namespace physics_script;

namespace {

void AppendInt32(std::string* bytes, int32_t v)
{
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// The default profile's level save at the level, with no scene of its own: the chooser then offers every
// mini-game that comes before that level, as it does for a player who got that far.
void SaveLevel(const DataCopy& data, const std::string& level)
{
    std::string bytes;
    AppendInt32(&bytes, 0);
    AppendInt32(&bytes, static_cast<int32_t>(level.size()));
    bytes += level;
    AppendInt32(&bytes, 0);
    const std::filesystem::path folder = std::filesystem::path(data.UserData()) / "Profiles" / "Player";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Player.level", std::ios::binary) << bytes;
}

// From the splash through the chooser's slot of the mini-game to its first level, its help closed.
void OpenMiniGame(Script& s, int number)
{
    s.Wait(5);
    s.Key("Escape");
    s.Wait(50);
    s.Click(MenuButton("MGames"));
    s.Wait(50);
    s.Click(ChooserMiniGame(number));
    s.Wait(70);
    CloseLevelDialogs(s, false);
}

// The level's known placement from the panel's first row, then Go; the frame of Go.
int PlaceAndGo(Script& s, const char* level)
{
    Place(s, SolutionOf(level), 0);
    const int go = s.Frame();
    s.Click(BaseButton("ButtonGo"));
    return go;
}

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

}  // namespace

TEST(GadgetLevelsRun, AMirrorInTheLasersBeamWinsTheMirrorMiniGame)
{
    DataCopy data;
    SaveLevel(data, "switched_off");
    Script s;
    OpenMiniGame(s, 2);
    const int go = PlaceAndGo(s, "mirrors");
    // The laser cools down for a second after the level starts running, then fires for a tenth.
    const int firing = go + 6 + 60;
    s.Wait(300);
    data.Write("input.txt", s.Text());
    const std::string shot = TempPath("gadget_mirror_firing.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(firing) + ":" + shot}});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> started = EventsOf(run, "level-started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), "Mirrors");
    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(StartsWith(placed[0], "mirror ")) << placed[0];
    const int running = FrameOf(run, "run-started", "Mirrors");
    const int decided = FrameOf(run, "level-decided", "1");
    ASSERT_GT(running, 0);
    EXPECT_GT(decided, running) << "won once the beam met the mirror's face";
    EXPECT_GT(FrameOf(run, "level-end", "", decided), decided);
    // The beam from the laser to the mirror, turned by three notches, and from its face down to the ground.
    ExpectMatchesReference(ReadPng(shot), "gadget_mirror_firing.png");
    std::remove(shot.c_str());
}

TEST(GadgetLevelsRun, ABallDroppedIntoTheTeleportWinsTheTeleportMiniGame)
{
    DataCopy data;
    SaveLevel(data, "switched_off");
    Script s;
    OpenMiniGame(s, 3);
    const int go = PlaceAndGo(s, "teleports");
    // Half a second's fall, then the half-second fade at the entrance.
    const int passing = go + 6 + 50;
    s.Wait(300);
    data.Write("input.txt", s.Text());
    const std::string shot = TempPath("gadget_teleport_passing.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(passing) + ":" + shot}});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> started = EventsOf(run, "level-started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), "Teleports");
    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(StartsWith(placed[0], "ball ")) << placed[0];
    const int running = FrameOf(run, "run-started", "Teleports");
    const int decided = FrameOf(run, "level-decided", "1");
    ASSERT_GT(running, 0);
    EXPECT_GT(decided, running) << "won once the exit delivered the ball";
    // The ball fading in the entrance's mouth, the linked exit waiting above.
    ExpectMatchesReference(ReadPng(shot), "gadget_teleport_passing.png");
    std::remove(shot.c_str());
}

TEST(GadgetLevelsRun, AfterTheBoxesALaserAndAConveyorWinTheBoxMiniGamesGadgetLevels)
{
    DataCopy data;
    SaveLevel(data, "switched_off");
    Script s;
    OpenMiniGame(s, 1);
    PlaceAndGo(s, "boxes");
    s.Wait(300);
    s.Click(LevelEndNext());
    s.Wait(70);
    CloseLevelDialogs(s, false);
    const int laserGo = PlaceAndGo(s, "shoot_it");
    const int shooting = laserGo + 6 + 64;
    s.Wait(300);
    s.Click(LevelEndNext());
    s.Wait(70);
    CloseLevelDialogs(s, false);
    const int conveyorGo = PlaceAndGo(s, "carried");
    const int carrying = conveyorGo + 6 + 150;
    s.Wait(420);
    data.Write("input.txt", s.Text());
    const std::string laserShot = TempPath("gadget_laser_plank.png");
    const std::string conveyorShot = TempPath("gadget_conveyor_box.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(shooting) + ":" + laserShot + "," +
                                                             std::to_string(carrying) + ":" + conveyorShot}});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> started = EventsOf(run, "level-started");
    ASSERT_GE(started.size(), 3u);
    EXPECT_EQ(started[0], "Boxes");
    EXPECT_EQ(started[1], "Shoot it");
    EXPECT_EQ(started[2], "Carried");
    const int laserRun = FrameOf(run, "run-started", "Shoot it");
    const int conveyorRun = FrameOf(run, "run-started", "Carried");
    ASSERT_GT(laserRun, 0);
    ASSERT_GT(conveyorRun, laserRun);
    EXPECT_GT(FrameOf(run, "level-decided", "1", laserRun), laserRun) << "the plank shot, the box fell in";
    EXPECT_GT(FrameOf(run, "level-decided", "1", conveyorRun), conveyorRun) << "the box carried into the zone";
    ExpectMatchesReference(ReadPng(laserShot), "gadget_laser_plank.png");
    ExpectMatchesReference(ReadPng(conveyorShot), "gadget_conveyor_box.png");
    for (const std::string& file : {laserShot, conveyorShot}) std::remove(file.c_str());
}
