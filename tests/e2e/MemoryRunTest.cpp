// The real program entering a scene from the main menu and leaving it back to the menu, fifty times over: back at
// the menu, every owner of memory (platform/base/MemoryCounts.h) holds the bytes and objects it held after the
// second time, as the memory trace (GAME_MEMORY) tells at the same moment of each round. The first round may leave
// more than the menu had before it: it fills the shell's shared resource set, which lives for the run, and a picture
// of that set keeps its decoded pixels until it has gone undrawn a while, which the second round has passed.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "PhysicsLevelScript.h"
#include "RunScript.h"

namespace {

using e2e::kHidingLayout;
using e2e::kMenuLayout;

constexpr int kRounds = 50;
// Frames of a round; the memory trace writes a line at the end of each, at the main menu.
constexpr int kRoundFrames = 400;

using Counts = std::map<std::string, std::string>;

// The owners' counts of each memory trace line, by the frame it was written in.
std::map<int, Counts> MemoryLines(const GameRun& run)
{
    std::map<int, Counts> out;
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        int frame = 0;
        std::string event, item;
        in >> frame >> event;
        if (event != "memory") continue;
        Counts& counts = out[frame];
        while (in >> item) {
            const size_t eq = item.find('=');
            // The owners' "<bytes>/<objects>"; the process's own figures are not the test's.
            if (eq != std::string::npos && item.find('/', eq) != std::string::npos)
                counts[item.substr(0, eq)] = item.substr(eq + 1);
        }
    }
    return out;
}

int Count(const GameRun& run, const std::string& event, const std::string& details)
{
    int n = 0;
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        n += space != std::string::npos && line.substr(space + 1) == event + " " + details;
    }
    return n;
}

// Runs the rounds and checks the owners after the last against after the second.
void ExpectRoundsEndAlike(const std::string& data, const std::map<std::string, std::string>& env, GameRun* out)
{
    std::map<std::string, std::string> all = env;
    all["GAME_FRAMES"] = std::to_string((kRounds + 1) * kRoundFrames + 1);
    all["GAME_MEMORY"] = std::to_string(kRoundFrames);
    all["GAME_INPUT"] = data + "/input.txt";
    *out = RunGame(data, all);
    ASSERT_EQ(out->exitCode, 0) << out->errors;
    const std::map<int, Counts> lines = MemoryLines(*out);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kRounds + 1));
    const Counts& first = lines.at(3 * kRoundFrames);
    const Counts& last = lines.at((kRounds + 1) * kRoundFrames);
    ASSERT_FALSE(first.empty());
    for (const auto& [owner, value] : first) {
        const auto found = last.find(owner);
        ASSERT_NE(found, last.end()) << owner;
        EXPECT_EQ(found->second, value) << owner << " (bytes/objects)";
    }
}

}  // namespace

TEST(MemoryRun, EnteringAndLeavingTheHiddenObjectSceneFiftyTimesEndsWhereItBegan)
{
    DataCopy data;
    const std::string d = data.Path();
    e2e::Script s;
    s.At(5).Key("Escape");
    for (int round = 0; round < kRounds; ++round) {
        const int start = (round + 1) * kRoundFrames + 10;
        s.At(start).Click(ControlCentre(d, kMenuLayout, "Play"));
        // A new player answers the time limit's offer once.
        if (round == 0) s.Wait(48).Click(ControlCentre(d, kMenuLayout, "button_ok", "offer_dialog"));
        // The location's map is open; Escape and the exit dialog's way back to the main menu.
        s.At(start + 220).Key("Escape").Wait(40).Click(ControlCentre(d, kHidingLayout, "button_menu", "exit_dialog"));
    }
    data.Write("input.txt", s.Text());
    GameRun run;
    ExpectRoundsEndAlike(d, {{"GAME_LOAD_FRAMES", "10"}}, &run);
    EXPECT_EQ(Count(run, "location-started", "garden"), kRounds) << "every round entered the location";
    EXPECT_EQ(Count(run, "scene-released", "4"), kRounds) << "and left it";
}

TEST(MemoryRun, EnteringAndLeavingAPhysicsLevelFiftyTimesEndsWhereItBegan)
{
    using namespace physics_script;
    DataCopy data;
    e2e::Script s;
    s.At(5).Key("Escape");
    for (int round = 0; round < kRounds; ++round) {
        const int start = (round + 1) * kRoundFrames + 10;
        s.At(start).Click({MenuButton("MGames").x, MenuButton("MGames").y});
        s.Wait(50).Click({ChooserLevels().x, ChooserLevels().y});
        s.Wait(70).Click({MapOk().x, MapOk().y});
        s.Wait(30).Click({HelpOk().x, HelpOk().y});
        s.Wait(60).Click({BaseButton("ButtonMenu").x, BaseButton("ButtonMenu").y});
    }
    data.Write("input.txt", s.Text());
    GameRun run;
    ExpectRoundsEndAlike(data.Path(), {}, &run);
    EXPECT_EQ(Count(run, "scene-created", "2"), kRounds) << "every round entered the level";
    EXPECT_EQ(Count(run, "scene-released", "2"), kRounds) << "and left it";
}
