// The real program on the sample game: the main menu's profile dialog makes a profile with the mouse and the
// keys and makes it current, the records table shows every profile's saved score, and the achievements open
// and close behind black with the medals the profile has earned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void AppendInt32(std::string* bytes, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>((uint32_t(value) >> shift) & 0xFF));
}

void AppendString(std::string* bytes, const std::string& text)
{
    AppendInt32(bytes, static_cast<int32_t>(text.size()));
    *bytes += text;
}

// Ann's settings file, and a progress file that ends after the earned achievements.
std::string PutAnn(const fs::path& profiles, const std::vector<std::string>& earned)
{
    fs::create_directories(profiles / "Ann");
    std::ofstream(profiles / "Ann" / "Ann.prf", std::ios::binary) << std::string("\x03\0\0\0Ann\x06\0\0\0Novice", 17);
    std::string save("\x03\0\0\0" "3.0" "\0\0\0\0", 11);
    AppendInt32(&save, 40);    // money
    AppendInt32(&save, 3661);  // play time
    AppendInt32(&save, 0);
    save += std::string("\0\x01", 2);
    for (int field = 8; field <= 23; ++field) AppendInt32(&save, 0);
    AppendInt32(&save, 7500);
    AppendInt32(&save, static_cast<int32_t>(earned.size()));
    for (const std::string& name : earned) AppendString(&save, name);
    std::ofstream(profiles / "Ann" / "Ann.save", std::ios::binary) << save;
    return save;
}

uint32_t Pixel(const ImageArgb& image, int x, int y)
{
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

}  // namespace

TEST(MainMenuDialogs, AProfileMadeInTheProfileDialogBecomesCurrentAndTheRecordsListEveryProfile)
{
    DataCopy data;
    const fs::path profiles = fs::path(data.UserData()) / "Profiles";
    fs::create_directories(profiles / "Ann");
    std::ofstream(profiles / "Ann" / "Ann.prf", std::ios::binary) << std::string("\x03\0\0\0Ann\x06\0\0\0Novice", 17);
    // A progress file that ends after its total score: 7500 points, 3661 seconds played.
    std::string save("\x03\0\0\0" "3.0" "\0\0\0\0", 11);
    AppendInt32(&save, 40);    // money
    AppendInt32(&save, 3661);  // play time
    AppendInt32(&save, 0);
    save += std::string("\0\x01", 2);
    for (int field = 8; field <= 23; ++field) AppendInt32(&save, 0);
    AppendInt32(&save, 7500);
    std::ofstream(profiles / "Ann" / "Ann.save", std::ios::binary) << save;

    // Past the splash; "Change profile", "New", the name, Enter, OK; then "Records".
    data.Write("input.txt",
               "5 keydown Escape\n7 keyup Escape\n"
               "60 move 512 380\n62 press left\n64 release left\n"
               "120 move 642 314\n122 press left\n124 release left\n"
               "140 text Zoe\n150 keydown Return\n152 keyup Return\n"
               "170 move 422 494\n172 press left\n174 release left\n"
               "220 move 512 432\n222 press left\n224 release left\n");
    const std::string capture = TempPath("records.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "300"}, {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", "290:" + capture}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(profiles / "Zoe" / "Zoe.prf"));
    EXPECT_EQ(ReadBytes(profiles / "options.cfg"), std::string("\x03\0\0\0Zoe", 7)) << "made current by OK";
    EXPECT_EQ(ReadBytes(profiles / "Ann" / "Ann.save"), save) << "reading leaves the file alone";
    // Ann first with 7,500 and 01:01:01, then Zoe; the new name in the welcome text.
    ExpectMatchesReference(ReadPng(capture), "records_after_new_profile.png");
    std::remove(capture.c_str());
}

TEST(MainMenuDialogs, AchievementsOpenBehindBlackWithTheEarnedMedalsAndCloseBackToTheMenu)
{
    DataCopy data;
    const fs::path profiles = fs::path(data.UserData()) / "Profiles";
    // "lost_one" is not in the catalogue; "first_find" is, but Ann has not earned it.
    const std::string save = PutAnn(profiles, {"lost_one", "sharp_eye", "treasure_hunter"});

    // Past the splash; "Achievements"; once it is open the pointer rests on the gold medal; then OK.
    data.Write("input.txt",
               "5 keydown Escape\n7 keyup Escape\n"
               "60 move 512 536\n62 press left\n64 release left\n"
               "170 move 672 330\n"
               "230 move 512 574\n232 press left\n234 release left\n");
    const std::string covered = TempPath("achievements_covered.png");
    const std::string open = TempPath("achievements_open.png");
    const std::string back = TempPath("achievements_back.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "390"}, {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", "115:" + covered + ",200:" + open + ",380:" + back}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes(profiles / "Ann" / "Ann.save"), save) << "opening reads the progress, never writes it";

    // The menu black once the fade has covered it; the dialog opens over the black.
    const ImageArgb black = ReadPng(covered);
    ASSERT_EQ(black.width, 1024);
    // Dark in each of red, green and blue.
    for (auto [x, y] : {std::pair{100, 100}, {900, 700}, {512, 60}})
        for (auto [channel, shift] : {std::pair{"red", 16}, {"green", 8}, {"blue", 0}})
            EXPECT_LT((Pixel(black, x, y) >> shift) & 0xFF, 0x10u) << channel << " at " << x << ", " << y;
    // The silver and gold medals, the gold one's tool tip; no bronze medal at its place.
    ExpectMatchesReference(ReadPng(open), "achievements_open.png");
    // After OK the black comes and goes and the menu is back, its buttons where the medals were.
    const ImageArgb menu = ReadPng(back);
    const ImageArgb shown = ReadPng(open);
    EXPECT_NE(Pixel(menu, 672, 330), Pixel(shown, 672, 330));
    const uint32_t button = Pixel(menu, 420, 536);  // the "Achievements" button, no longer dimmed or black
    EXPECT_GT((button & 0xFF), 0x60u);
    EXPECT_GT((button & 0xFF), (Pixel(shown, 420, 536) & 0xFF) + 0x20u);
    for (const std::string& file : {covered, open, back}) std::remove(file.c_str());
}

// The menu takes clicks while it still fades in from black. A button clicks only after an update that saw the
// pointer over it with the mouse button up: a press in the very update the pointer arrives counts as one that
// began outside, at any time, which is how a click moved and pressed at once is lost.
TEST(MainMenuDialogs, AClickWhileTheMenuFadesInActsButAPressAsThePointerArrivesDoesNot)
{
    DataCopy data;
    const Point settings = ControlCentre(data.Path(), kMenuLayout, "Settings");
    const Point records = ControlCentre(data.Path(), kMenuLayout, "Rating");
    ASSERT_NE(settings.x, -1);
    ASSERT_NE(records.x, -1);
    const auto at = [](int frame, const std::string& what) { return std::to_string(frame) + " " + what + "\n"; };
    const auto move = [](Point p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y); };
    data.Write("input.txt", "5 keydown Escape\n7 keyup Escape\n" + at(12, move(settings)) + at(12, "press left") +
                                at(14, "release left") + at(20, move(records)) + at(22, "press left") +
                                at(24, "release left"));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "90"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    const int menu = TraceFrame(run, "scene-created", "1");
    ASSERT_NE(menu, -1);
    ASSERT_LT(menu, 12) << "the clicks come after the menu is made";
    EXPECT_EQ(TraceFrame(run, "dialog-opened", "setting_dialog"), -1);
    const int opened = TraceFrame(run, "dialog-opened", "records");
    ASSERT_NE(opened, -1);
    // The menu's fade from black: 255 alpha at 300 a second, 51 frames of 1/60 s.
    EXPECT_LT(opened - menu, 51) << "the records opened while the menu was still fading in";
}

TEST(MainMenuDialogs, EscapeOpensTheExitDialogAndTheNextEscapeClosesItAsItsCancel)
{
    DataCopy data;
    // Past the splash; then Escape three times, each a press of its own.
    data.Write("input.txt",
               "5 keydown Escape\n7 keyup Escape\n"
               "60 keydown Escape\n64 keyup Escape\n"
               "120 keydown Escape\n124 keyup Escape\n"
               "180 keydown Escape\n184 keyup Escape\n");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "240"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> exits;
    for (const std::string& line : run.trace)
        if (line.find(" exit_dialog") != std::string::npos) exits.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(exits, (std::vector<std::string>{"dialog-opened exit_dialog", "dialog-closed exit_dialog cancel",
                                               "dialog-opened exit_dialog"}))
        << "held over four frames, each press acts once";
    EXPECT_GE(TraceFrame(run, "dialog-closed", "exit_dialog cancel"), 120);
    EXPECT_GE(TraceFrame(run, "scene-released", "1"), 240) << "the program ran to its last frame";
}

