// The numeric GAME_* variables: values of their kind pass, anything else is refused naming the variable.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RunOptions.h"

namespace {

// Lookup is a plain function without captured state, so the test hands it the variables through
// this map.
std::map<std::string, std::string> g_vars;

// Answers as getenv does: null for a name that is not set, otherwise the text. The pointer lasts
// until its entry in g_vars is changed or removed.
const char* Lookup(const char* name)
{
    auto it = g_vars.find(name);
    return it == g_vars.end() ? nullptr : it->second.c_str();
}

struct Case {
    const char* name;
    const char* value;
    bool accepted;
};

}  // namespace

TEST(RunOptions, EachValueIsCheckedForItsKind)
{
    // Several pairs sit on a limit: 4294967295, the largest 32-bit unsigned value, passes for
    // GAME_SEED and one more does not; 0 passes for GAME_LOAD_FRAMES but not for GAME_FRAMES.
    const Case cases[] = {
        {"GAME_FRAMES", "400", true},        {"GAME_FRAMES", "abc", false},
        {"GAME_FRAMES", "-5", false},        {"GAME_FRAMES", "0", false},
        {"GAME_FRAMES", "12x", false},       {"GAME_FRAMES", "99999999999", false},
        {"GAME_FRAMES", " 5", false},        {"GAME_LOAD_FRAMES", "0", true},
        {"GAME_LOAD_FRAMES", "-1", false},   {"GAME_FRAME_TIME", "0.0166667", true},
        {"GAME_FRAME_TIME", "0", false},     {"GAME_FRAME_TIME", "nan", false},
        {"GAME_FRAME_TIME", "inf", false},   {"GAME_FRAME_TIME", "1/60", false},
        {"GAME_SEED", "4294967295", true},   {"GAME_SEED", "4294967296", false},
        {"GAME_SEED", "-1", false},          {"GAME_HEADLESS", "1", true},
        {"GAME_HEADLESS", "yes", false},     {"GAME_DESKTOP", "1920x1080", true},
        {"GAME_DESKTOP", "1920", false},     {"GAME_DESKTOP", "0x768", false},
        {"GAME_DESKTOP", "800x600x", false}, {"GAME_MEMORY", "60", true},
        {"GAME_MEMORY", "0", false},         {"GAME_MEMORY", "often", false},
    };
    for (const Case& c : cases) {
        // Replaces the whole map, so one variable is set at a time and a message cannot stem from
        // an earlier case.
        g_vars = {{c.name, c.value}};
        const std::string message = CheckRunOptions(Lookup);
        if (c.accepted) {
            EXPECT_EQ(message, "") << c.name << "=" << c.value;
        } else {
            EXPECT_NE(message.find(c.name), std::string::npos) << c.name << "=" << c.value << ": " << message;
            // The refused text has to be quoted as well as the name, so the user can see what was
            // read.
            EXPECT_NE(message.find(c.value), std::string::npos) << message;
        }
    }
    // Unset and empty variables are no values at all.
    g_vars = {{"GAME_FRAMES", ""}};
    EXPECT_EQ(CheckRunOptions(Lookup), "");
    g_vars.clear();
    EXPECT_EQ(CheckRunOptions(Lookup), "");
}
