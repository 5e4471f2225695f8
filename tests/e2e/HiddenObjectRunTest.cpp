// The real program on the sample game's hidden-object locations, played from the main menu by clicks at the
// places the data files give: the time-limit offer, the loading view with its bar, the location map, the way
// back to the main menu, quitting while a level loads, and free play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr const char* kHidingLayout = "Data/Gui/Hiding/main.xml";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y)) + Line("press left", 2) +
                 Line("release left", 4);
        frame_ += 12;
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

// Past the splash, then "Play" (or "FreePlay"), and the time-limit offer's answer for a new player.
Script StartFromTheMenu(const std::string& data, const char* button, const char* offerAnswer)
{
    Script s;
    s.At(5).Key("Escape");
    s.At(60).Click(ControlCentre(data, kMenuLayout, button));
    if (offerAnswer) s.At(120).Click(ControlCentre(data, kMenuLayout, offerAnswer, "offer_dialog"));
    return s;
}

// The frames of the trace lines of one event, in order.
std::vector<std::string> Details(const GameRun& run, const std::string& event)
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

// The animated pointer's frame depends on how many frames ran since the level loaded, which the loader's thread
// decides to a frame: the capture is compared without the pointer's square.
ImageArgb WithoutPointer(ImageArgb image, Point pointer)
{
    constexpr int kPointerSize = 48;
    for (int y = pointer.y - 8; y < pointer.y + kPointerSize; ++y)
        for (int x = pointer.x - 8; x < pointer.x + kPointerSize; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
                    0xFF000000u;
    return image;
}

// The relax-mode byte of the profile's settings file (name and rank texts, three numbers, then the flags).
int RelaxModeByte(const std::string& userData)
{
    const std::string prf = ReadBytes(fs::path(userData) / "Profiles" / "Player" / "Player.prf");
    const size_t texts = 4 + 6 + 4 + 6;  // "Player", "Novice"
    return prf.size() > texts + 14 ? prf[texts + 14] : -1;
}

}  // namespace

class TimeLimitOffer : public ::testing::TestWithParam<bool> {};

TEST_P(TimeLimitOffer, EitherAnswerLeadsThroughTheLoadingBarToTheLocationsMap)
{
    const bool timeLimit = GetParam();
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", timeLimit ? "button_ok" : "button_cancel");
    data.Write("input.txt", s.Text());
    const std::string loading = TempPath("loading.png"), map = TempPath("map.png");
    // Each loading step is held 60 frames; the scene starts at frame 177 of this script.
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "520"}, {"GAME_LOAD_FRAMES", "60"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", "230:" + loading + ",500:" + map}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RelaxModeByte(data.UserData()), timeLimit ? 0 : 1) << "OK plays against the clock";
    const int created = TraceFrame(run, "scene-created", "4");
    ASSERT_EQ(created, 177);
    EXPECT_EQ(Details(run, "loading"), (std::vector<std::string>{"60", "95", "100"}));
    EXPECT_GT(TraceFrame(run, "loading", "95"), TraceFrame(run, "loading", "60"));
    EXPECT_EQ(Details(run, "location-started"), std::vector<std::string>{"garden"}) << "a new game: the first";
    EXPECT_NE(TraceFrame(run, "flow-step", "global_map"), -1);
    EXPECT_NE(TraceFrame(run, "progress-saved", "Player"), -1) << "the new game's progress";
    if (timeLimit) {
        ExpectMatchesReference(ReadPng(loading), "hidden_object_loading.png");
        ExpectMatchesReference(WithoutPointer(ReadPng(map), ControlCentre(data.Path(), kMenuLayout, "button_ok", "offer_dialog")),
                               "hidden_object_map.png");
    }
    fs::remove(loading);
    fs::remove(map);
}

INSTANTIATE_TEST_SUITE_P(HiddenObjectRun, TimeLimitOffer, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithTimeLimit") : std::string("RelaxMode");
                         });

TEST(HiddenObjectRun, QuittingWhileTheLevelLoadsEndsCleanlyWithTheLoaderStopped)
{
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    data.Write("input.txt", s.Text());
    // The loader holds its first step far longer than the run lasts: the program ends in the middle of it.
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "200"}, {"GAME_LOAD_FRAMES", "100000"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(TraceFrame(run, "scene-created", "4"), 177);
    EXPECT_EQ(Details(run, "loading"), std::vector<std::string>{"60"}) << "stopped before its next step";
    EXPECT_EQ(TraceFrame(run, "location-started", "garden"), -1);
    EXPECT_EQ(TraceFrame(run, "scene-released", "4"), 200);
}

TEST(HiddenObjectRun, EscapeInTheSceneOffersTheWayBackToTheMainMenu)
{
    DataCopy data;
    Script s = StartFromTheMenu(data.Path(), "Play", "button_ok");
    s.At(300).Key("Escape").Wait(40).Click(ControlCentre(data.Path(), kHidingLayout, "button_menu", "exit_dialog"));
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "500"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    const int left = TraceFrame(run, "scene-released", "4");
    ASSERT_NE(left, -1) << "the menu button of the exit dialog leaves the scene";
    EXPECT_GT(left, 300);
    // The main menu again, after its first time.
    int menus = 0;
    for (const std::string& line : run.trace) menus += line.find("scene-created 1") != std::string::npos;
    EXPECT_EQ(menus, 2);
}

TEST(HiddenObjectRun, FreePlayReachesTheFlowsMapStep)
{
    DataCopy data;
    // A player whose story has unlocked free play: a progress file up to its free-play byte.
    const fs::path folder = fs::path(data.UserData()) / "Profiles" / "Player";
    fs::create_directories(folder);
    std::string save("\x03\0\0\0" "3.0" "\0\0\0\0", 11);
    save += std::string(12, '\0');  // money, play time, player index
    save += std::string("\x01\x01", 2);  // free play unlocked, hints on
    std::ofstream(folder / "Player.save", std::ios::binary) << save;
    Script s = StartFromTheMenu(data.Path(), "FreePlay", nullptr);
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "320"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_NE(TraceFrame(run, "scene-created", "4"), -1) << "free play starts without the offer";
    EXPECT_NE(TraceFrame(run, "flow-step", "global_map"), -1);
    EXPECT_EQ(TraceFrame(run, "progress-saved", "Player"), -1) << "free play saves nothing";
}
