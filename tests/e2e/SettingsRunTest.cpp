// The real program on the sample game: the main menu's settings dialog switches the window mode at once,
// and its OK writes the profile's settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "GameRun.h"

namespace {

int32_t Int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

}  // namespace

TEST(SettingsRun, TheFullScreenBoxSwitchesTheWindowAtOnceAndOkWritesTheSettings)
{
    DataCopy data;
    // Escape leaves the splash; then Settings, the full-screen box, the music bar at 75 percent, and OK.
    data.Write("input.txt",
               "5 keydown Escape\n6 keyup Escape\n"
               "80 move 512 328\n81 press left\n82 release left\n"
               "150 move 326 390\n151 press left\n152 release left\n"
               "170 move 582 288\n171 press left\n172 release left\n"
               "190 move 422 520\n191 press left\n192 release left\n");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "220"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    const int menu = TraceFrame(run, "scene-created", "1");
    ASSERT_NE(menu, -1);
    ASSERT_LT(menu, 80);
    const int full = TraceFrame(run, "window-mode", "full-screen");
    EXPECT_GE(full, 152);
    EXPECT_LE(full, 153) << "the frame of the click, or the one after";
    EXPECT_EQ(TraceFrame(run, "window-mode", "windowed"), -1);

    std::ifstream in(data.UserData() + "/Profiles/Player/Player.prf", std::ios::binary);
    const std::string prf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Name and rank texts, then music, sound, jigsaw difficulty and eight flags.
    ASSERT_GE(prf.size(), 20u);
    const size_t fields = prf.size() - 20;
    EXPECT_EQ(Int32At(prf, fields), 75);
    EXPECT_EQ(Int32At(prf, fields + 4), 80) << "the sample's default sound volume";
    EXPECT_EQ(Int32At(prf, fields + 8), 0);
    const char flags[] = {1, 0, 0, 0, 1, 1, 1, 1};  // full screen, cursor, relax, play back, the jigsaw's four
    EXPECT_EQ(prf.substr(fields + 12), std::string(flags, sizeof flags));
}
