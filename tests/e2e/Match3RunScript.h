// What the match-3 board runs share: places read from the data, waits in the script, and the trace's lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "PhysicsLevelScript.h"

namespace match3_run {

using physics_script::Script;

inline physics_script::Point At(Point p)
{
    EXPECT_GE(p.x, 0) << "a place the data does not give";
    return {p.x, p.y};
}

inline void WaitUntil(Script& s, int frame)
{
    ASSERT_GE(frame, s.Frame()) << "the script is already past frame " << frame;
    s.Wait(frame - s.Frame());
}

// A line "<frame> <event> <details>" of the trace.
struct TraceLine {
    int frame = -1;
    std::string details;
};

inline std::vector<TraceLine> LinesOf(const GameRun& run, const std::string& event)
{
    std::vector<TraceLine> out;
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.compare(space + 1, event.size(), event) != 0) continue;
        const size_t end = space + 1 + event.size();
        if (end < line.size() && line[end] != ' ') continue;
        out.push_back({std::stoi(line.substr(0, space)), end < line.size() ? line.substr(end + 1) : ""});
    }
    return out;
}

}  // namespace match3_run
