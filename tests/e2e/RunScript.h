#pragma once
// Scripted play for the end-to-end runs: an input script built click by click, the start from the main menu,
// and the details of the trace lines of one event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"

inline constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
inline constexpr const char* kHidingLayout = "Data/Gui/Hiding/main.xml";

// An input script built click by click.
class Script {
public:
    Script& At(int frame)
    {
        frame_ = frame;
        return *this;
    }
    Script& Wait(int frames)
    {
        frame_ += frames;
        return *this;
    }
    Script& Click(Point p)
    {
        EXPECT_GE(p.x, 0) << "a place the data does not give";
        text_ += Line("move " + Coordinates(p)) + Line("press left", 2) + Line("release left", 4);
        frame_ += 12;
        return *this;
    }
    Script& Move(Point p)
    {
        text_ += Line("move " + Coordinates(p));
        frame_ += 4;
        return *this;
    }
    // Pressed at one place, carried to the other in a few steps, let go there.
    Script& Drag(Point from, Point to)
    {
        EXPECT_GE(from.x, 0) << "a place the data does not give";
        EXPECT_GE(to.x, 0) << "a place the data does not give";
        text_ += Line("move " + Coordinates(from)) + Line("press left", 2);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const Point at{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
            text_ += Line("move " + Coordinates(at), 2 + 2 * i);
        }
        text_ += Line("release left", 6 + 2 * kSteps);
        frame_ += 12 + 2 * kSteps;
        return *this;
    }
    Script& Key(const char* key)
    {
        text_ += Line(std::string("keydown ") + key) + Line(std::string("keyup ") + key, 2);
        frame_ += 6;
        return *this;
    }
    int Frame() const { return frame_; }
    const std::string& Text() const { return text_; }

private:
    static std::string Coordinates(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    std::string Line(const std::string& event, int delay = 0) const
    {
        return std::to_string(frame_ + delay) + " " + event + "\n";
    }
    int frame_ = 0;
    std::string text_;
};

// Past the splash, then "Play" (or "FreePlay"), and the time-limit offer's answer for a new player.
inline Script StartFromTheMenu(const std::string& data, const char* button, const char* offerAnswer)
{
    Script s;
    s.At(5).Key("Escape");
    s.At(60).Click(ControlCentre(data, kMenuLayout, button));
    if (offerAnswer) s.At(120).Click(ControlCentre(data, kMenuLayout, offerAnswer, "offer_dialog"));
    return s;
}

// The details of the trace lines of one event, in order.
inline std::vector<std::string> Details(const GameRun& run, const std::string& event)
{
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.compare(space + 1, event.size(), event) != 0) continue;
        const size_t rest = space + 1 + event.size();
        if (rest < line.size() && line[rest] != ' ') continue;
        out.push_back(rest < line.size() ? line.substr(rest + 1) : "");
    }
    return out;
}
