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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "LevelSolutions.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1024;
constexpr float kGroundLine = 768 * 0.95f;  // where world y = 0 is drawn

struct Point {
    int x = 0, y = 0;
};

// The control of that name in a layout file of the sample game: its position and size.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    Point Centre() const { return {x + w / 2, y + h / 2}; }
};

Rect ControlIn(const std::string& layoutFile, const std::string& name)
{
    TiXmlDocument document;
    EXPECT_TRUE(document.LoadFile((std::string(GAME_SOURCE_DIR) + "/sample-data/" + layoutFile).c_str())) << layoutFile;
    const TiXmlElement* ctrls = document.RootElement() ? document.RootElement()->FirstChildElement("ctrls") : nullptr;
    const TiXmlElement* first = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr;
    for (const TiXmlElement* c = first; c; c = c->NextSiblingElement("ctrl")) {
        const TiXmlElement* n = c->FirstChildElement("name");
        if (!n || !n->GetText() || name != n->GetText()) continue;
        Rect r;
        if (const TiXmlElement* pos = c->FirstChildElement("pos")) {
            pos->QueryIntAttribute("x", &r.x);
            pos->QueryIntAttribute("y", &r.y);
        }
        if (const TiXmlElement* w = c->FirstChildElement("width")) r.w = std::atoi(w->GetText());
        if (const TiXmlElement* h = c->FirstChildElement("height")) r.h = std::atoi(h->GetText());
        return r;
    }
    ADD_FAILURE() << name << " not in " << layoutFile;
    return {};
}

Rect Inside(const Rect& parent, const Rect& child)
{
    return {parent.x + child.x, parent.y + child.y, child.w, child.h};
}

constexpr const char* kMenu = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr const char* kChooser = "Data/Gui/Authorize/mini_games_dialog.xml";
constexpr const char* kBase = "Data/Gui/Base/MainIntarface.xml";

Point MenuButton(const char* name)
{
    return ControlIn(kMenu, name).Centre();
}
Point ChooserLevels()
{
    return Inside(ControlIn(kMenu, "mini_games_dialog"), ControlIn(kChooser, "GL")).Centre();
}
Point BaseButton(const char* name)
{
    return ControlIn(kBase, name).Centre();
}
Point DialogButton(const char* dialog, const char* childLayout, const char* button)
{
    return Inside(ControlIn(kBase, dialog), ControlIn(childLayout, button)).Centre();
}
Point MapOk()
{
    return DialogButton("global_map_dialog", "Data/Gui/Base/global_map.xml", "button_ok");
}
Point HelpOk()
{
    return DialogButton("help_dialog", "Data/Gui/Base/help_dialog.xml", "button_ok");
}
Point LevelEndNext()
{
    return DialogButton("exit_splash", "Data/Gui/Base/level_end.xml", "button_ok");
}

// The n-th instrument shown under the open category of the panel: the list, its category row, the instrument
// list under it and that list's rows.
Point PanelInstrument(int n)
{
    const Rect list = ControlIn(kBase, "list_comp");
    const Rect row = ControlIn("Data/Gui/Base/list_comp.xml", "template");
    const Rect sub = ControlIn("Data/Gui/Base/list_comp.xml", "instruments");
    const Rect icon = ControlIn("Data/Gui/Base/instrument_list.xml", "template");
    const int x = list.x + row.x + sub.x + icon.x + icon.h / 2;
    const int y = list.y + row.y + row.h + sub.y + icon.y + icon.h * n + icon.h / 2;
    return {x, y};
}

// The screen point of a world point of the physics levels.
Point ScreenOf(float x, float y)
{
    return {static_cast<int>(std::lround(x + kScreenWidth / 2)), static_cast<int>(std::lround(kGroundLine - y))};
}

using Placement = LevelPlacement;

std::vector<Placement> SolutionOf(const std::string& level)
{
    const std::vector<Placement> out = ReadLevelSolutions()[level];
    EXPECT_FALSE(out.empty()) << level;
    return out;
}

// An input script written frame by frame.
class Script {
public:
    int Frame() const { return frame_; }
    void Wait(int frames) { frame_ += frames; }
    void Line(const std::string& line) { text_ << frame_ << ' ' << line << '\n'; }
    void Move(Point p)
    {
        Line("move " + std::to_string(p.x) + " " + std::to_string(p.y));
        Wait(2);
    }
    void Click(Point p)
    {
        Move(p);
        Line("press left");
        Wait(2);
        Line("release left");
        Wait(2);
    }
    // Out of the panel into the world, held all the way, let go at the target.
    void Drag(Point from, Point to)
    {
        Move(from);
        Line("press left");
        Wait(2);
        for (int step = 1; step <= 8; ++step)
            Move({from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
        Wait(4);
        Line("release left");
        Wait(4);
    }
    void Wheel(Point at, int notches)
    {
        Move(at);
        Wait(10);  // the body tool takes the instrument under the mouse first
        if (notches != 0) Line("wheel " + std::to_string(notches));
        Wait(10);
    }
    void Key(const char* key)
    {
        Line(std::string("keydown ") + key);
        Wait(2);
        Line(std::string("keyup ") + key);
        Wait(2);
    }
    std::string Text() const { return text_.str(); }

private:
    int frame_ = 0;
    std::ostringstream text_;
};

// From the splash to the chooser's levels slot: the physics scene starts with its map and the level's help open.
void OpenLevels(Script& s)
{
    s.Wait(5);
    s.Key("Escape");
    s.Wait(50);
    s.Click(MenuButton("MGames"));
    s.Wait(50);
    s.Click(ChooserLevels());
    s.Wait(70);
}

void CloseLevelDialogs(Script& s, bool withMap)
{
    if (withMap) {
        s.Click(MapOk());
        s.Wait(30);
    }
    s.Click(HelpOk());
    s.Wait(30);
}

void Place(Script& s, const std::vector<Placement>& placements, int instrumentRow)
{
    for (const Placement& p : placements) {
        const Point at = ScreenOf(p.x, p.y);
        s.Drag(PanelInstrument(instrumentRow), at);
        s.Wait(10);
        s.Wheel({at.x + 4, at.y}, p.turns);
    }
}

std::vector<std::string> EventsOf(const GameRun& run, const std::string& event)
{
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        int frame = 0;
        std::string name;
        in >> frame >> name;
        if (name != event) continue;
        std::string details;
        std::getline(in, details);
        if (!details.empty() && details[0] == ' ') details.erase(0, 1);
        out.push_back(details);
    }
    return out;
}

int FrameOf(const GameRun& run, const std::string& event, const std::string& details, int after = -1)
{
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        int frame = 0;
        std::string name;
        in >> frame >> name;
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (name == event && (details.empty() || rest == details) && frame > after) return frame;
    }
    return -1;
}

uint32_t Pixel(const ImageArgb& image, int x, int y)
{
    return image.pixels[static_cast<size_t>(y) * image.width + x];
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
    EXPECT_GT(FrameOf(run, "map-opened", "1 1", second - 1), 0) << "level 2 reaches the second part";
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

    const std::vector<std::string> placed = EventsOf(run, "instrument-placed");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(EventsOf(run, "level-decided").size(), 0u) << "a flat ramp holds the ball: no decision";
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

TEST(PhysicsLevelsRun, QuitDuringTheThirdLevelAndTheChooserResumesThere)
{
    DataCopy data;
    Script first;
    OpenLevels(first);
    CloseLevelDialogs(first, true);
    Place(first, SolutionOf("first_steps"), 0);
    first.Click(BaseButton("ButtonGo"));
    first.Wait(300);
    first.Click(LevelEndNext());
    first.Wait(60);
    CloseLevelDialogs(first, true);
    Place(first, SolutionOf("seesaw"), 0);
    first.Click(BaseButton("ButtonGo"));
    first.Wait(400);
    first.Click(LevelEndNext());
    first.Wait(60);
    // Level 3 runs; Escape ends the program in the physics scene.
    first.Key("Escape");
    first.Wait(20);
    data.Write("first.txt", first.Text());
    GameRun one = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(first.Frame() + 200)},
                                        {"GAME_INPUT", data.Path() + "/first.txt"}});
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_GT(FrameOf(one, "level-started", "Zig-zag"), 0) << "the second level was won";
    EXPECT_GT(FrameOf(one, "map-opened", "2 1"), 0) << "level 3 reaches the third part";
    EXPECT_GT(FrameOf(one, "level-saved", "Zig-zag"), 0);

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
    EXPECT_EQ(started.front(), "Zig-zag") << "resumed at the saved level";
    EXPECT_EQ(EventsOf(two, "map-opened").front(), "2 1");
    // The chooser names the saved level on its levels slot.
    ExpectMatchesReference(ReadPng(offer), "physics_chooser_resume.png");
    std::remove(offer.c_str());
}
