// The real program on the sample game's physics levels, played from the main menu with scripted mouse and keys:
// the chooser starts the levels, an instrument is dragged out of the panel to the known winning place, turned
// and run; the level is won, the score counts up, the level-end dialog leads on to level 2. A wrong placement
// fails and rewinds to the placed layout, Stop rewinds too and Refresh brings the level's own scene back. Quit
// during level 3, a second run offers level 3 in the chooser and resumes there. Every click is aimed at a place
// read from the sample game's layout files and the known placements of tests/fixtures/physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "PhysicsLevelScript.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

using namespace physics_script;

namespace {

constexpr int kScreenHeight = 768;

// A region of the screen: the pixels within `radius` of `centre` (a circle), or within the box of half sizes
// halfW by halfH about it.
struct Region {
    Point centre;
    int halfW = 0, halfH = 0;
    int radius = 0;
    bool Holds(int x, int y) const
    {
        const int dx = x - centre.x, dy = y - centre.y;
        return radius > 0 ? dx * dx + dy * dy <= radius * radius : std::abs(dx) <= halfW && std::abs(dy) <= halfH;
    }
};

// The pixels of the region that differ between two captures of the same size.
int Differing(const ImageArgb& a, const ImageArgb& b, const Region& r)
{
    EXPECT_TRUE(a.width == b.width && a.height == b.height) << "two captures of the screen";
    if (a.width != b.width || a.height != b.height) return -1;
    const int reach = std::max({r.radius, r.halfW, r.halfH});
    int differing = 0;
    for (int y = std::max(0, r.centre.y - reach); y <= std::min(a.height - 1, r.centre.y + reach); ++y)
        for (int x = std::max(0, r.centre.x - reach); x <= std::min(a.width - 1, r.centre.x + reach); ++x)
            differing += r.Holds(x, y) && Pixel(a, x, y) != Pixel(b, x, y);
    return differing;
}

const TiXmlElement* Child(const TiXmlElement* e, const char* name)
{
    return e ? e->FirstChildElement(name) : nullptr;
}

std::string TextOf(const TiXmlElement* e)
{
    return e && e->GetText() ? e->GetText() : "";
}

// The circle of the named body of a level's physics scene on the screen, from the level list and the scene.
Region LevelCircle(const std::string& level, const std::string& body)
{
    TiXmlDocument levels;
    EXPECT_TRUE(levels.LoadFile(GAME_SOURCE_DIR "/sample-data/Data/Scripts/Physics/Levels.xml"));
    std::string physics;
    for (const TiXmlElement* l = Child(levels.RootElement(), "level"); l; l = l->NextSiblingElement("level"))
        if (TextOf(Child(l, "name")) == level) physics = TextOf(Child(l, "physics"));
    TiXmlDocument scene;
    EXPECT_TRUE(scene.LoadFile((std::string(GAME_SOURCE_DIR) + "/sample-data/" + physics).c_str())) << level;
    const TiXmlElement* world = Child(Child(Child(scene.RootElement(), "Physics"), "Worlds"), "world");
    for (const TiXmlElement* b = Child(Child(world, "Bodies"), "body"); b; b = b->NextSiblingElement("body")) {
        if (TextOf(Child(b, "name")) != body) continue;
        const TiXmlElement* pos = Child(b, "pos");
        const TiXmlElement* circle = Child(Child(Child(b, "Shapes"), "shape"), "data_circle");
        double x = 0, y = 0;
        if (pos) {
            pos->QueryDoubleAttribute("x", &x);
            pos->QueryDoubleAttribute("y", &y);
        }
        Region r;
        r.centre = ScreenOf(static_cast<float>(x), static_cast<float>(y));
        r.radius = std::atoi(TextOf(Child(circle, "radius")).c_str());
        EXPECT_GT(r.radius, 0) << body << " of " << level << " is a circle";
        return r;
    }
    ADD_FAILURE() << "no body " << body << " in " << physics;
    return {};
}

// The box of an instrument's polygon on the screen, laid flat at a placement.
Region FlatInstrumentBox(const std::string& type, const Placement& at)
{
    TiXmlDocument doc;
    const std::string file = std::string(GAME_SOURCE_DIR) + "/sample-data/Data/Scripts/Objects/Bodies/" + type + ".xml";
    EXPECT_TRUE(doc.LoadFile(file.c_str())) << file;
    const TiXmlElement* vertices = Child(Child(Child(Child(doc.RootElement(), "Shapes"), "shape"), "data_poly"), "Vertices");
    double halfW = 0, halfH = 0;
    for (const TiXmlElement* v = Child(vertices, "vertex"); v; v = v->NextSiblingElement("vertex")) {
        double x = 0, y = 0;
        v->QueryDoubleAttribute("x", &x);
        v->QueryDoubleAttribute("y", &y);
        halfW = std::max(halfW, std::fabs(x));
        halfH = std::max(halfH, std::fabs(y));
    }
    EXPECT_GT(halfW * halfH, 0.0) << type << " has a polygon";
    Region r;
    r.centre = ScreenOf(at.x, at.y);
    r.halfW = static_cast<int>(halfW);
    r.halfH = static_cast<int>(halfH);
    return r;
}

// The script played on the copy for that many frames, with the further variables given.
GameRun Play(DataCopy& data, const Script& s, int frames, std::map<std::string, std::string> env = {})
{
    data.Write("input.txt", s.Text());
    env["GAME_FRAMES"] = std::to_string(frames);
    env["GAME_INPUT"] = data.Path() + "/input.txt";
    return RunGame(data.Path(), env);
}

// Escape asks in a level; the exit dialog's Quit ends the program.
void QuitByTheExitDialog(Script& s)
{
    s.Key("Escape");
    s.Wait(40);
    s.Click(ExitButton("button_ok"));
    s.Wait(20);
}

}  // namespace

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
    const std::string runningShot = TempPath("physics_running.png");
    const std::string endShot = TempPath("physics_level_end.png");
    GameRun run = Play(data, s, total,
                       {{"GAME_CAPTURE", std::to_string(running) + ":" + runningShot + "," +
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
    // The sample game has four plain levels to a part of the map: level 2 lies inside the first, so no map opens.
    EXPECT_EQ(FrameOf(run, "map-opened", "", second - 1), -1) << "level 2 is still in the first part";
    EXPECT_GE(EventsOf(run, "level-saved").size(), 2u);

    // The ball rolling down the turned ramp, and the level end with the score, the bonus and the part's circles.
    ExpectMatchesReference(ReadPng(runningShot), "physics_level_running.png");
    ExpectMatchesReference(ReadPng(endShot), "physics_level_end.png");
    for (const std::string& file : {runningShot, endShot}) std::remove(file.c_str());
}

// A level fills one screen: a mouse resting at the bottom or right edge, on the map (beside its OK) or in the
// level, must not scroll its world out of sight (it left a plain white field under the HUD).
TEST(PhysicsLevelsRun, TheMouseRestingAtAnEdgeLeavesTheLevelsWorldInView)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    const Point ok = MapOk();
    s.Move({ok.x, kScreenHeight - 5});
    s.Wait(90);  // below the map's OK, in the edge zone
    CloseLevelDialogs(s, true);
    const Point away{840, 400};  // between the world and the panel
    s.Move(away);
    s.Wait(30);
    const int before = s.Frame();
    s.Move({400, kScreenHeight - 3});
    s.Wait(90);  // the world's bottom edge
    s.Move({kScreenWidth - 3, 400});
    s.Wait(90);  // the panel's right edge
    s.Move(away);
    s.Wait(30);
    const int after = s.Frame();
    const std::string beforeShot = TempPath("physics_edge_before.png");
    const std::string afterShot = TempPath("physics_edge_after.png");
    GameRun run = Play(data, s, after + 2,
                       {{"GAME_CAPTURE", std::to_string(before) + ":" + beforeShot + "," + std::to_string(after) +
                                             ":" + afterShot}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GT(FrameOf(run, "dialog-closed", "help_dialog ok"), 0);
    const ImageArgb first = ReadPng(beforeShot), last = ReadPng(afterShot);
    ASSERT_GT(first.width, 0);
    // The world's sky and its ground, left of the panel and below the HUD, as the level draws them.
    int white = 0;
    for (const Point p : {Point{100, 300}, Point{600, 200}, Point{300, 740}})
        white += (Pixel(first, p.x, p.y) & 0x00FFFFFFu) == 0x00FFFFFFu;
    EXPECT_EQ(white, 0) << "the world is drawn after the map was closed with the mouse at its edge";
    // The sky between the ball and the basket, and the hills; the goal markers bob and fade elsewhere.
    Region sky, hills;
    sky.centre = {350, 330};
    sky.halfW = 300;
    sky.halfH = 150;
    hills.centre = {250, 700};
    hills.halfW = 200;
    hills.halfH = 40;
    EXPECT_EQ(Differing(first, last, sky), 0) << "the sky stays where it was";
    EXPECT_EQ(Differing(first, last, hills), 0) << "the ground stays where it was";
    for (const std::string& file : {beforeShot, afterShot}) std::remove(file.c_str());
}

TEST(PhysicsLevelsRun, FailureAndStopRewindToThePlacedLayoutAndRefreshToTheLevelsOwn)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    const int levelsOwn = s.Frame();
    // The ramp where it wins, but flat: the ball comes to rest on it and the level's 12 seconds run out, which
    // they do once less than a whole second is left.
    constexpr int kRunOutFrames = 11 * 60;
    std::vector<Placement> wrong = SolutionOf("first_steps");
    ASSERT_EQ(wrong.size(), 1u);
    wrong[0].turns = 0;
    Place(s, wrong, 0);
    const int beforeGo = s.Frame() + 2;
    s.Click(BaseButton("ButtonGo"));
    const int beforeFailure = s.Frame() + kRunOutFrames - 30;
    s.Wait(12 * 60 + 120);
    const int afterFailure = s.Frame();
    // Again, stopped after a second.
    s.Click(BaseButton("ButtonGo"));
    s.Wait(60);
    const int beforeStop = s.Frame();
    s.Click(BaseButton("ButtonStop"));
    s.Wait(120);
    const int afterStop = s.Frame();
    s.Click(BaseButton("ButtonRefresh"));
    s.Wait(60);
    const int afterRefresh = s.Frame();
    const std::map<int, std::string> shots = {
        {levelsOwn, TempPath("physics_levels_own.png")},     {beforeGo, TempPath("physics_before_go.png")},
        {beforeFailure, TempPath("physics_running_out.png")}, {afterFailure, TempPath("physics_after_failure.png")},
        {beforeStop, TempPath("physics_before_stop.png")},   {afterStop, TempPath("physics_after_stop.png")},
        {afterRefresh, TempPath("physics_after_refresh.png")}};
    std::string captures;
    for (const auto& [frame, file] : shots) captures += (captures.empty() ? "" : ",") + std::to_string(frame) + ":" + file;
    GameRun run = Play(data, s, afterRefresh + 2, {{"GAME_CAPTURE", captures}});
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
    const int rewound = FrameOf(run, "level-started", "First steps", go);
    EXPECT_GE(rewound, go + kRunOutFrames);
    EXPECT_LE(rewound, go + kRunOutFrames + 2);
    const std::vector<std::string> restored = EventsOf(run, "layout-restored");
    ASSERT_EQ(restored.size(), 2u) << "after the failure and after Stop";
    EXPECT_EQ(restored[0], placed[0]);
    EXPECT_EQ(restored[1], placed[0]);
    EXPECT_EQ(EventsOf(run, "run-stopped").size(), 1u);
    EXPECT_EQ(EventsOf(run, "run-started").size(), 2u);

    // What the player sees after the failure and after Stop is what was placed: the ball back where the level put
    // it, though it had moved off while the run went on, and the whole ramp as placed (the action ring's buttons
    // around it leave its box free). Refresh takes the ramp away and leaves the level as it began.
    std::map<int, ImageArgb> shot;
    for (const auto& [frame, file] : shots) shot[frame] = ReadPng(file);
    for (const auto& [frame, file] : shots) std::remove(file.c_str());
    const Region ball = LevelCircle("first_steps", "hero");
    const Region ramp = FlatInstrumentBox("ramp", wrong[0]);
    const ImageArgb& placedShot = shot[beforeGo];
    for (auto [moving, back] : {std::pair{beforeFailure, afterFailure}, {beforeStop, afterStop}}) {
        SCOPED_TRACE(back == afterStop ? "Stop" : "the failure");
        EXPECT_GT(Differing(shot[moving], placedShot, ball), 0) << "the ball had left its place";
        EXPECT_EQ(Differing(shot[back], placedShot, ball), 0) << "the ball is back";
        EXPECT_EQ(Differing(shot[back], placedShot, ramp), 0) << "the ramp is as placed";
    }
    const ImageArgb& own = shot[afterRefresh];
    EXPECT_GT(Differing(placedShot, shot[levelsOwn], ramp), 0) << "the ramp was placed there";
    EXPECT_EQ(Differing(own, shot[levelsOwn], ramp), 0) << "no ramp after Refresh";
    EXPECT_EQ(Differing(own, shot[levelsOwn], ball), 0) << "the ball where the level puts it";
    ExpectMatchesReference(own, "physics_level_refreshed.png");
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
    QuitByTheExitDialog(first);
    GameRun one = Play(data, first, first.Frame() + 200);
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
    const std::string offer = TempPath("physics_chooser_resume.png");
    GameRun two = Play(data, second, second.Frame(), {{"GAME_CAPTURE", std::to_string(chooser) + ":" + offer}});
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
    QuitByTheExitDialog(first);
    GameRun one = Play(data, first, first.Frame() + 200);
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
    GameRun two = Play(data, second, second.Frame());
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
    const std::string refusedShot = TempPath("physics_level_refused.png");
    GameRun run = Play(data, s, s.Frame(), {{"GAME_CAPTURE", std::to_string(shot) + ":" + refusedShot}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("level1_physics.xml cannot be read"), std::string::npos) << run.errors;
    EXPECT_GT(FrameOf(run, "level-refused", "First steps"), 0);
    EXPECT_TRUE(EventsOf(run, "run-started").empty());
    EXPECT_TRUE(EventsOf(run, "level-decided").empty()) << "never lost";
    // The level without its Go and the notice that says why.
    ExpectMatchesReference(ReadPng(refusedShot), "physics_level_refused.png");
    std::remove(refusedShot.c_str());
}

// The physics scene's hidden-object backdrop ("Data/Maps/World.xml") is a file the game does without: a data set
// that lacks it logs nothing at a level's start, one whose copy is broken names it.
TEST(PhysicsLevelsRun, TheBackdropSceneIsOptionalAndABrokenOneIsNamed)
{
    for (const bool broken : {false, true}) {
        DataCopy data;
        ASSERT_FALSE(fs::exists(data.Path() + "/Data/Maps/World.xml")) << "the sample has no backdrop";
        if (broken) data.Write("Data/Maps/World.xml", "<Scene><fields size=\"1\"><field>");
        Script s;
        OpenLevels(s);
        CloseLevelDialogs(s, true);
        GameRun run = Play(data, s, s.Frame() + 10);
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_GT(FrameOf(run, "level-started", "First steps"), 0) << "broken: " << broken;
        EXPECT_EQ(run.errors.find("World.xml") != std::string::npos, broken) << run.errors;
    }
}
