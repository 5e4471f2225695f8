// The real program in a window on a virtual X display, with and without a window manager: the settings dialog's
// full-screen box fills the display with the whole picture, letterboxed, and gives the window back exactly; the
// mouse reaches the buttons where they are drawn in either mode, also when the game starts in full screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "DataPositions.h"
#include "GameRun.h"
#include "XDisplay.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDisplayWidth = 1280, kDisplayHeight = 1024;  // a 5:4 display: the picture keeps bars above and below
constexpr int kPictureWidth = 1024, kPictureHeight = 768;
constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";

// The number of trace lines "<frame> <event> <details>" in the file.
int TraceCount(const std::string& trace, const std::string& event, const std::string& details)
{
    std::ifstream in(trace);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int frame = 0;
        std::string e, d;
        fields >> frame >> e;
        std::getline(fields, d);
        if (!d.empty() && d[0] == ' ') d.erase(0, 1);
        if (e == event && d == details) ++count;
    }
    return count;
}

bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// One run of the game in a window of the display.
class WindowedGame {
public:
    WindowedGame(XDisplay& display, const DataCopy& data)
        : display_(display), trace_(TempPath("trace.txt")),
          // The data copy's own title, so that copies on other displays are not taken for this one.
          title_("Hidden Adventure " + fs::path(data.Path()).filename().string())
    {
        started_ = game_.Start({GAME_BIN_DIR "/game"},
                               {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"},
                                {"GAME_HEADLESS", ""}, {"GAME_DATA", data.Path()}, {"GAME_USER_DATA", data.UserData()},
                                {"GAME_TRACE", trace_}},
                               TempPath("game.txt"));
        if (started_) window_ = display.FindWindow(title_, 60);
    }
    ~WindowedGame() { fs::remove(trace_); }

    bool Up() const { return started_ && !window_.empty(); }
    // The window's place and size; a window the server no longer knows by the id found first (the video layer
    // may make its window again) is looked up by its title once more.
    XDisplay::Geometry Geometry()
    {
        XDisplay::Geometry g;
        for (int attempt = 0; attempt < 5 && g.width == 0; ++attempt) {
            g = display_.WindowGeometry(window_);
            if (g.width == 0) window_ = display_.FindWindow(title_, 5);
        }
        return g;
    }
    int Count(const std::string& event, const std::string& details) const { return TraceCount(trace_, event, details); }
    bool WaitForTrace(const std::string& event, const std::string& details, int count, double seconds = 60)
    {
        return WaitFor([&] { return Count(event, details) >= count; }, seconds);
    }
    // Clicks a point of the picture where the window shows it (the picture's rectangle in the window's area) until
    // the trace shows the effect the click should have: a click the game takes before it is ready is not lost.
    bool ClickUntil(Point atPicture, const std::string& event, const std::string& details)
    {
        const int before = Count(event, details);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const XDisplay::Geometry g = Geometry();
            if (g.width == 0) continue;
            const double scale = std::min(g.width / double(kPictureWidth), g.height / double(kPictureHeight));
            const int x = static_cast<int>((g.width - kPictureWidth * scale) / 2 + atPicture.x * scale);
            const int y = static_cast<int>((g.height - kPictureHeight * scale) / 2 + atPicture.y * scale);
            display_.ClickInWindow(window_, x, y);
            if (WaitForTrace(event, details, before + 1, 3)) return true;
        }
        return false;
    }
    bool WaitUntilGeometry(const XDisplay::Geometry& wanted)
    {
        return WaitFor([&] { return Geometry() == wanted; }, 10);
    }
    int WaitForExit() { return game_.Wait(30); }

private:
    XDisplay& display_;
    std::string trace_, title_, window_;
    ChildProcess game_;
    bool started_ = false;
};

std::string Describe(const XDisplay::Geometry& g)
{
    return std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) + "," +
           std::to_string(g.y);
}

class FullScreenRun : public ::testing::TestWithParam<const char*> {};

TEST_P(FullScreenRun, FillsTheDisplayLetterboxedGivesTheWindowBackAndTheMouseHitsTheButtonsInBothModesAndCancelUndoesASwitch)
{
    XDisplay display(kDisplayWidth, kDisplayHeight);
    if (display.Name().empty()) GTEST_SKIP() << display.Problem();
    const std::string manager = GetParam();
    if (!manager.empty() && !display.StartWindowManager(manager)) GTEST_SKIP() << display.Problem();

    DataCopy data;
    const Point settings = ControlCentre(data.Path(), kMenuLayout, "Settings");
    const Point box = ControlCentre(data.Path(), kMenuLayout, "ch_fullscreen", "setting_dialog");
    const Point ok = ControlCentre(data.Path(), kMenuLayout, "button_ok", "setting_dialog");
    const Point cancel = ControlCentre(data.Path(), kMenuLayout, "button_cancel", "setting_dialog");
    const Point exit = ControlCentre(data.Path(), kMenuLayout, "Exit");
    const Point exitOk = ControlCentre(data.Path(), kMenuLayout, "button_ok", "exit_dialog");
    for (const Point& p : {settings, box, ok, cancel, exit, exitOk}) ASSERT_NE(p.x, -1);
    const XDisplay::Geometry wholeDisplay = {0, 0, kDisplayWidth, kDisplayHeight};
    // The whole picture as large as the display holds it, in the middle: 1280 x 960 between bars of 32 rows.
    const std::string letterboxed = "0 32 1280 960", inWindow = "0 0 1024 768";

    XDisplay::Geometry window;
    {
        WindowedGame game(display, data);
        ASSERT_TRUE(game.Up()) << "the game's window did not appear";
        ASSERT_TRUE(game.WaitForTrace("scene-created", "1", 1)) << "no main menu";
        window = game.Geometry();
        EXPECT_EQ(window.width, kPictureWidth);
        EXPECT_EQ(window.height, kPictureHeight);

        ASSERT_TRUE(game.ClickUntil(settings, "dialog-opened", "setting_dialog"));
        ASSERT_TRUE(game.ClickUntil(box, "window-mode", "full-screen"));
        EXPECT_TRUE(game.WaitUntilGeometry(wholeDisplay)) << Describe(game.Geometry());
        EXPECT_TRUE(game.WaitForTrace("picture-placed", letterboxed, 1, 10));
        // OK where the letterboxed picture shows it: the whole picture is there, the mouse mapped to it.
        ASSERT_TRUE(game.ClickUntil(ok, "dialog-closed", "setting_dialog ok"));
        EXPECT_EQ(game.Count("window-mode", "windowed"), 0);

        // Cancel undoes a switch: back in a window, Cancel (where the window shows it) gives full screen back.
        ASSERT_TRUE(game.ClickUntil(settings, "dialog-opened", "setting_dialog"));
        ASSERT_TRUE(game.ClickUntil(box, "window-mode", "windowed"));
        EXPECT_TRUE(game.WaitUntilGeometry(window)) << Describe(game.Geometry()) << " instead of " << Describe(window);
        ASSERT_TRUE(game.ClickUntil(cancel, "dialog-closed", "setting_dialog cancel"));
        EXPECT_TRUE(game.WaitForTrace("window-mode", "full-screen", 2, 10)) << "cancel left the window";
        EXPECT_TRUE(game.WaitUntilGeometry(wholeDisplay)) << Describe(game.Geometry());

        ASSERT_TRUE(game.ClickUntil(settings, "dialog-opened", "setting_dialog"));
        ASSERT_TRUE(game.ClickUntil(box, "window-mode", "windowed"));
        EXPECT_TRUE(game.WaitUntilGeometry(window)) << Describe(game.Geometry()) << " instead of " << Describe(window);
        EXPECT_TRUE(game.WaitForTrace("picture-placed", inWindow, 1, 10));
        // And on again from the window given back, to end in full screen.
        ASSERT_TRUE(game.ClickUntil(box, "window-mode", "full-screen"));
        EXPECT_TRUE(game.WaitUntilGeometry(wholeDisplay)) << Describe(game.Geometry());
        ASSERT_TRUE(game.ClickUntil(ok, "dialog-closed", "setting_dialog ok"));
        ASSERT_TRUE(game.ClickUntil(exit, "dialog-opened", "exit_dialog"));
        ASSERT_TRUE(game.ClickUntil(exitOk, "dialog-closed", "exit_dialog ok"));
        EXPECT_EQ(game.WaitForExit(), 0);
    }
    {
        // The profile now starts the game in full screen.
        WindowedGame game(display, data);
        ASSERT_TRUE(game.Up()) << "the game's window did not appear";
        ASSERT_TRUE(game.WaitForTrace("scene-created", "1", 1)) << "no main menu";
        EXPECT_TRUE(game.WaitUntilGeometry(wholeDisplay)) << Describe(game.Geometry());
        EXPECT_TRUE(game.WaitForTrace("picture-placed", letterboxed, 1, 10));
        ASSERT_TRUE(game.ClickUntil(settings, "dialog-opened", "setting_dialog"));
        ASSERT_TRUE(game.ClickUntil(box, "window-mode", "windowed"));
        EXPECT_TRUE(WaitFor([&] {
            const XDisplay::Geometry g = game.Geometry();
            return g.width == kPictureWidth && g.height == kPictureHeight;
        }, 10));
        ASSERT_TRUE(game.ClickUntil(ok, "dialog-closed", "setting_dialog ok"));
        ASSERT_TRUE(game.ClickUntil(exit, "dialog-opened", "exit_dialog"));
        ASSERT_TRUE(game.ClickUntil(exitOk, "dialog-closed", "exit_dialog ok"));
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FullScreenRun, ::testing::Values("", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "NoWindowManager");
                         });

}  // namespace
