// The real program on the sample game's gadget levels, played from the main menu through the mini-game chooser
// (a player whose saved level comes after the mini-games, so that the chooser offers them): a mirror put in the
// level laser's beam and turned wins the mirror mini-game, a ball dropped into the level's teleport wins the
// teleport mini-game, and after the boxes a laser shooting a plank away and a conveyor carrying a box win the
// two gadget levels of the box mini-game. The plain gadget levels are played on from the chooser's levels slot:
// the dynamite and the fan, the lever, and the black hole, mine, rocket, magnet and power chain one after the
// other, then the anti-gravity turned along the ball's way, the chain laid by a click after its drop and the
// transformer linked to the engine whose gear is belted to a conveyor, a gear of the player's own linked to a
// conveyor's roller, and the timer laser shooting on its own time. Every click is aimed at a place read from the sample game's layout files and the known
// placements of tests/fixtures/physics; the gadgets are captured at work.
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

// From the level end of a won level on to the next, its help closed, and its map where it reaches a new part.
void NextLevel(Script& s, const char* level)
{
    s.Click(LevelEndNext());
    s.Wait(60);
    CloseLevelDialogs(s, MapOpensOnReaching(level));
}

// A plain level's run: where its Go was pressed, when a capture of it at work is taken and where the capture goes.
struct LevelRun {
    const char* name;
    const char* title;
    const char* instrument;  // what the player puts down
    int captureAfterGo;      // frames
    const char* reference;
    int go = 0;
    std::string shot = {};
};

// The plain levels from the saved first one, each won by its known placement and followed by the next; every
// level's run is captured at work and compared with its reference, and each is won after its Go.
void PlayPlainLevelsInTurn(std::vector<LevelRun>& levels, int framesPerLevel, GameRun* kept = nullptr)
{
    DataCopy data;
    SaveLevel(data, levels.front().name);
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    std::string captures;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelRun& level = levels[i];
        if (i > 0) NextLevel(s, level.name);
        level.go = PlaceAndGo(s, level.name);
        level.shot = TempPath(level.reference);
        if (!captures.empty()) captures += ",";
        captures += std::to_string(level.go + 6 + level.captureAfterGo) + ":" + level.shot;
        s.Wait(framesPerLevel);
    }
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", captures}});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> started = EventsOf(run, "level-started");
    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(started.size(), levels.size()) << "each level won leads on to the next";
    ASSERT_EQ(placed.size(), levels.size());
    int after = -1;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRun& level = levels[i];
        SCOPED_TRACE(level.title);
        EXPECT_EQ(started[i], level.title);
        EXPECT_EQ(placed[i].substr(0, placed[i].find(' ')), level.instrument);
        const int running = FrameOf(run, "run-started", level.title, after);
        ASSERT_GT(running, 0);
        const int decided = FrameOf(run, "level-decided", "", running);
        ASSERT_GT(decided, running);
        EXPECT_EQ(FrameOf(run, "level-decided", "1", running), decided) << "won, not lost";
        after = decided;
        ExpectMatchesReference(ReadPng(level.shot), level.reference);
        std::remove(level.shot.c_str());
    }
    if (kept) *kept = std::move(run);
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
    EXPECT_GT(FrameOf(run, "laser-shot", "laser 1", laserRun), laserRun) << "the plank shot";
    EXPECT_GT(FrameOf(run, "level-decided", "1", laserRun), laserRun) << "the plank shot, the box fell in";
    EXPECT_GT(FrameOf(run, "level-decided", "1", conveyorRun), conveyorRun) << "the box carried into the zone";
    ExpectMatchesReference(ReadPng(laserShot), "gadget_laser_plank.png");
    ExpectMatchesReference(ReadPng(conveyorShot), "gadget_conveyor_box.png");
    for (const std::string& file : {laserShot, conveyorShot}) std::remove(file.c_str());
}

TEST(GadgetLevelsRun, TheDynamiteBlowsThePlankAwayAndTheFanBlowsTheBallOffTheShelf)
{
    // The fuse burns two seconds of the run; the fan's wind has the ball at the shelf's end after a second.
    std::vector<LevelRun> levels = {{"blast_it", "Blast it", "dynamite", 124, "gadget_dynamite_blast.png"},
                                    {"windy", "Windy", "fan", 40, "gadget_fan_blowing.png"}};
    PlayPlainLevelsInTurn(levels, 360);
}

TEST(GadgetLevelsRun, ABallOnTheLeversPadSwitchesTheWeightOff)
{
    std::vector<LevelRun> levels = {{"switched_off", "Switched off", "ball", 40, "gadget_lever_switched.png"}};
    PlayPlainLevelsInTurn(levels, 360);
}

TEST(GadgetLevelsRun, BlackHoleMineRocketMagnetAndPowerChainWinTheirLevelsInTurn)
{
    std::vector<LevelRun> levels = {{"swallowed", "Swallowed", "black_hole", 80, "gadget_black_hole.png"},
                                    {"mined", "Mined", "mine", 74, "gadget_mine_triggered.png"},
                                    {"up_there", "Up there", "rocket", 30, "gadget_rocket_flying.png"},
                                    {"drawn", "Drawn", "magnet", 42, "gadget_magnet_drawing.png"},
                                    {"powered", "Powered", "ball", 34, "gadget_power_chain.png"}};
    PlayPlainLevelsInTurn(levels, 300);
}

TEST(GadgetLevelsRun, AntiGravityChainAndTheEnginesBeltWinTheirLevelsInTurn)
{
    // The ball flying on in the turned beam; rolling down the chain laid after the drop; on the conveyor the
    // engine drives once the transformer is linked to it.
    std::vector<LevelRun> levels = {{"afloat", "Afloat", "antigrav", 150, "gadget_antigrav_beam.png"},
                                    {"hanging_on", "Hanging on", "chain", 66, "gadget_chain_rolling.png"},
                                    {"belted", "Belted", "transformer", 110, "gadget_engine_belt.png"}};
    PlayPlainLevelsInTurn(levels, 420);
}

TEST(GadgetLevelsRun, AGearPutDownAndLinkedToTheConveyorsRollerDrivesTheBelt)
{
    // The player's own gear, linked by the ring's link button and a click on the roller, runs the belt that
    // carries the ball over the basket.
    std::vector<LevelRun> levels = {{"geared", "Geared", "gear", 110, "gadget_gear_linked.png"}};
    PlayPlainLevelsInTurn(levels, 420);
}

TEST(GadgetLevelsRun, TheTimerLaserShootsThePlankAwayOnItsOwnTime)
{
    // The timer laser in line with the bridge's plank fires on its interval, not when something enters its beam:
    // its first shot takes the plank, and the ball drops into the basket.
    std::vector<LevelRun> levels = {{"timed", "Timed", "laser_timer", 122, "gadget_laser_timer.png"}};
    GameRun run;
    PlayPlainLevelsInTurn(levels, 360, &run);
    const int running = FrameOf(run, "run-started", "Timed");
    ASSERT_GT(running, 0);
    const int shot = FrameOf(run, "laser-shot", "laser_timer 1", running);
    ASSERT_GT(shot, running) << "the plank shot";
    // Cooling down after Go, firing for a tenth: the shot lands two seconds into the run at 60 frames a second.
    EXPECT_NEAR(shot - running, 125, 8);
    EXPECT_GT(FrameOf(run, "level-decided", "1", shot), shot) << "the ball fell into the basket after the shot";
}

TEST(GadgetLevelsRun, TheLiftCarriesTheBallUpItsRailAndThePendulumKnocksItOff)
{
    // The level's lift rides its slider to the top of the rail with the ball; the player's pendulum, hung above
    // the top and turned up a notch, swings through once early and knocks the ball off on its way back.
    std::vector<LevelRun> levels = {{"lift_swing", "Lift and swing", "pendulum", 165, "gadget_lift_pendulum.png"}};
    GameRun run;
    PlayPlainLevelsInTurn(levels, 480, &run);
    const int running = FrameOf(run, "run-started", "Lift and swing");
    ASSERT_GT(running, 0);
    const int decided = FrameOf(run, "level-decided", "1", running);
    ASSERT_GT(decided, running);
    // The lift's whole travel, and the two rods of the bob turned from level down through the swing and back.
    const std::vector<std::string> travel = EventsOf(run, "joint-travel");
    ASSERT_EQ(travel.size(), 3u) << "the lift's slider and the pendulum's two rods";
    int sliders = 0, rods = 0;
    for (const std::string& joint : travel) {
        SCOPED_TRACE(joint);
        if (StartsWith(joint, "slider ")) {
            ++sliders;
            // Its travel is 300; the limit gives a unit or two under the load.
            EXPECT_NEAR(std::stoi(joint.substr(7)), 300, 3) << "up the whole rail";
        } else {
            ASSERT_TRUE(StartsWith(joint, "rod ")) << "a slider or a rod";
            ++rods;
            EXPECT_GT(std::stoi(joint.substr(4)), 90) << "swung past the bottom";
        }
    }
    EXPECT_EQ(sliders, 1);
    EXPECT_EQ(rods, 2);
    EXPECT_GT(FrameOf(run, "joint-travel", "", running), running);
}
