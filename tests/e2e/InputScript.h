#pragma once
// An input script of a scripted run (GAME_INPUT), built click by click at frames the test chooses, and the
// details of a traced event read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"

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
    Script& Move(Point p)
    {
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y));
        frame_ += 2;
        return *this;
    }
    Script& Click(Point p, const char* button = "left")
    {
        EXPECT_GE(p.x, 0) << "a place the data does not give";
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y)) +
                 Line(std::string("press ") + button, 2) + Line(std::string("release ") + button, 4);
        frame_ += 12;
        return *this;
    }
    // Pressed at one point, moved to the other in steps, let go there.
    Script& Drag(Point from, Point to, int steps = 4)
    {
        text_ += Line("move " + std::to_string(from.x) + " " + std::to_string(from.y)) + Line("press left", 2);
        for (int k = 1; k <= steps; ++k) {
            const int x = from.x + (to.x - from.x) * k / steps, y = from.y + (to.y - from.y) * k / steps;
            text_ += Line("move " + std::to_string(x) + " " + std::to_string(y), 2 + 2 * k);
        }
        text_ += Line("release left", 4 + 2 * steps);
        frame_ += 12 + 2 * steps;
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
    std::string Line(const std::string& event, int delay = 0) const
    {
        return std::to_string(frame_ + delay) + " " + event + "\n";
    }
    int frame_ = 0;
    std::string text_;
};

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
