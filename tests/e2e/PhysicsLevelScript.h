#pragma once
// Scripted play of the physics levels from the main menu: the places of the controls read from the sample game's
// layout files, the screen point of a world point, the known placements of tests/fixtures/physics, an input
// script written frame by frame, and the trace read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "LevelSolutions.h"
#include "tinyxml.h"

namespace physics_script {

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

inline Rect ControlIn(const std::string& layoutFile, const std::string& name)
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

inline Rect Inside(const Rect& parent, const Rect& child)
{
    return {parent.x + child.x, parent.y + child.y, child.w, child.h};
}

constexpr const char* kMenu = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr const char* kChooser = "Data/Gui/Authorize/mini_games_dialog.xml";
constexpr const char* kBase = "Data/Gui/Base/MainIntarface.xml";

inline Point MenuButton(const char* name)
{
    return ControlIn(kMenu, name).Centre();
}
inline Point ChooserLevels()
{
    return Inside(ControlIn(kMenu, "mini_games_dialog"), ControlIn(kChooser, "GL")).Centre();
}
// The chooser's slot of a mini-game number (1 to 6).
inline Point ChooserMiniGame(int number)
{
    return Inside(ControlIn(kMenu, "mini_games_dialog"), ControlIn(kChooser, "G" + std::to_string(number))).Centre();
}
inline Point BaseButton(const char* name)
{
    return ControlIn(kBase, name).Centre();
}
inline Point DialogButton(const char* dialog, const char* childLayout, const char* button)
{
    return Inside(ControlIn(kBase, dialog), ControlIn(childLayout, button)).Centre();
}
inline Point MapOk()
{
    return DialogButton("global_map_dialog", "Data/Gui/Base/global_map.xml", "button_ok");
}
inline Point HelpOk()
{
    return DialogButton("help_dialog", "Data/Gui/Base/help_dialog.xml", "button_ok");
}
// The exit dialog Escape opens in a level: Quit (its OK), back to the main menu, cancel.
inline Point ExitButton(const char* button)
{
    return DialogButton("exit_dialog", "Data/Gui/Base/exit_dialog.xml", button);
}
// The level end puts its "button_ok" corner at the place Game_Param.xml gives; this one shows no bonus button, so
// "bonus_continue_pos".
inline Point LevelEndNext()
{
    TiXmlDocument document;
    EXPECT_TRUE(document.LoadFile((std::string(GAME_SOURCE_DIR) + "/sample-data/Data/Game_Param.xml").c_str()));
    const TiXmlElement* place = document.RootElement() ? document.RootElement()->FirstChildElement("bonus_continue_pos")
                                                        : nullptr;
    const TiXmlElement* x = place ? place->FirstChildElement("x") : nullptr;
    const TiXmlElement* y = place ? place->FirstChildElement("y") : nullptr;
    EXPECT_TRUE(x && x->GetText() && y && y->GetText()) << "bonus_continue_pos";
    if (!x || !x->GetText() || !y || !y->GetText()) return {};
    const Rect dialog = ControlIn(kBase, "exit_splash");
    const Rect button = ControlIn("Data/Gui/Base/level_end.xml", "button_ok");
    return Rect{dialog.x + std::atoi(x->GetText()), dialog.y + std::atoi(y->GetText()), button.w, button.h}.Centre();
}

// The n-th instrument shown under the open category of the panel: the list, its category row, the instrument
// list under it and that list's rows.
inline Point PanelInstrument(int n)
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
inline Point ScreenOf(float x, float y)
{
    return {static_cast<int>(std::lround(x + kScreenWidth / 2)), static_cast<int>(std::lround(kGroundLine - y))};
}

using Placement = LevelPlacement;

inline std::vector<Placement> SolutionOf(const std::string& level)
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
inline void OpenLevels(Script& s)
{
    s.Wait(5);
    s.Key("Escape");
    s.Wait(50);
    s.Click(MenuButton("MGames"));
    s.Wait(50);
    s.Click(ChooserLevels());
    s.Wait(70);
}

// The plain levels of the sample level list in order: their level-save names and titles.
struct PlainLevel {
    std::string name, title;
};

inline std::vector<PlainLevel> PlainLevels()
{
    TiXmlDocument document;
    EXPECT_TRUE(document.LoadFile(GAME_SOURCE_DIR "/sample-data/Data/Scripts/Physics/Levels.xml"));
    std::vector<PlainLevel> out;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* l = root ? root->FirstChildElement("level") : nullptr; l;
         l = l->NextSiblingElement("level")) {
        const TiXmlElement* mini = l->FirstChildElement("mini_game");
        if (mini && mini->GetText() && std::atoi(mini->GetText()) != 0) continue;
        const TiXmlElement* name = l->FirstChildElement("name");
        const TiXmlElement* title = l->FirstChildElement("title");
        out.push_back({name && name->GetText() ? name->GetText() : "", title && title->GetText() ? title->GetText() : ""});
    }
    return out;
}

// Whether the level-parts map opens when the player goes on to the named plain level from the one before: only a
// level that reaches a new part shows it (the sample level list's plain levels shared out over the map's parts).
inline bool MapOpensOnReaching(const std::string& level, int mapParts = 5)
{
    const std::vector<PlainLevel> levels = PlainLevels();
    const int plain = static_cast<int>(levels.size());
    int index = -1;
    for (int i = 0; i < plain; ++i)
        if (levels[i].name == level) index = i;
    EXPECT_GE(index, 0) << level << " is no plain level";
    const int step = plain / mapParts;
    return index == 0 || (step > 0 && index % step == 0 && index / step < mapParts);
}

inline void CloseLevelDialogs(Script& s, bool withMap)
{
    if (withMap) {
        s.Click(MapOk());
        s.Wait(30);
    }
    s.Click(HelpOk());
    s.Wait(30);
}

// The ring of action buttons around the instrument under the mouse, as the placement lays it out: its buttons
// in the order of their action numbers (turn right, action, delete, link, turn left, mirror), the k-th of them
// (from 1) at k sixths of a turn from straight up, the open ring's radius less the buttons' inset from the
// middle.
constexpr int kRingButtons = 6;
constexpr int kRingLinkButton = 4;
constexpr float kRingButtonDistance = 90.0f - 25.0f;

inline Point RingButton(Point centre, int k)
{
    const double angle = 2.0 * 3.14159265358979 * k / kRingButtons;
    return {centre.x + static_cast<int>(std::lround(std::sin(angle) * kRingButtonDistance)),
            centre.y - static_cast<int>(std::lround(std::cos(angle) * kRingButtonDistance))};
}

// What the player does once the instrument is down: a click where the chain is to end, or the link gesture:
// the mouse onto the body the link starts from until its ring has opened, the ring's link button, then a
// click on the partner.
inline void Gesture(Script& s, const Placement& p, const LevelGesture& g)
{
    const Point target = ScreenOf(g.x, g.y);
    if (g.kind == "click") {
        s.Click(target);
        s.Wait(10);
        return;
    }
    const Point from = g.fromElsewhere ? ScreenOf(g.fromX, g.fromY) : ScreenOf(p.x, p.y);
    s.Move(from);
    s.Wait(40);
    s.Click(RingButton(from, kRingLinkButton));
    s.Wait(10);
    s.Click(target);
    s.Wait(40);
}

inline void Place(Script& s, const std::vector<Placement>& placements, int instrumentRow)
{
    for (const Placement& p : placements) {
        const Point at = ScreenOf(p.x, p.y);
        s.Drag(PanelInstrument(instrumentRow), at);
        s.Wait(10);
        s.Wheel({at.x + 4, at.y}, p.turns);
        for (const LevelGesture& g : p.then) Gesture(s, p, g);
    }
}

inline std::vector<std::string> EventsOf(const GameRun& run, const std::string& event)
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

inline int FrameOf(const GameRun& run, const std::string& event, const std::string& details, int after = -1)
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

inline uint32_t Pixel(const ImageArgb& image, int x, int y)
{
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

}  // namespace physics_script
