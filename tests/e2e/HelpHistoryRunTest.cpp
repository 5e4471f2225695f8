// The real program on the sample game: the main menu's help and history comics and the levels' map's help,
// opened behind a fade, their pages turned by the player (and the comics' by time), closed through black.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"
#include "PhysicsLevelScript.h"

namespace {

// How many pixels of the picture differ from the screen region it should cover, by more than a little in
// some channel.
int Differing(const ImageArgb& screen, const ImageArgb& picture, int x, int y, int width, int height)
{
    if (screen.width != 1024 || picture.pixels.empty()) return -1;
    int bad = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const uint32_t a = screen.pixels[static_cast<size_t>(y + j) * 1024 + static_cast<size_t>(x + i)];
            const uint32_t b = picture.pixels[static_cast<size_t>(j) * static_cast<size_t>(picture.width) + static_cast<size_t>(i)];
            for (int s = 0; s < 24; s += 8)
                if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 8) {
                    ++bad;
                    break;
                }
        }
    return bad;
}

struct Shot {
    int frame;
    const char* picture;  // the page the region shows, or null: no page there
};

// Runs the program with the input and checks each capture's region against the sample's page pictures.
void RunAndCompare(const std::string& input, int frames, const std::vector<Shot>& shots, int x, int y, int width,
                   int height)
{
    DataCopy data;
    data.Write("input.txt", input);
    std::string captures;
    std::vector<std::string> files;
    for (const Shot& s : shots) {
        files.push_back(TempPath(std::to_string(s.frame) + ".png"));
        captures += (captures.empty() ? "" : ",") + std::to_string(s.frame) + ":" + files.back();
    }
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(frames)}, {"GAME_CAPTURE", captures},
                                        {"GAME_INPUT", data.Path() + "/input.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_NE(TraceFrame(run, "scene-created", "1"), -1);
    std::string previous;
    for (size_t n = 0; n < shots.size(); ++n) {
        const Shot& s = shots[n];
        const std::string& file = files[n];
        SCOPED_TRACE(s.frame);
        const ImageArgb screen = ReadPng(file);
        const std::string page = data.Path() + "/" + (s.picture ? s.picture : previous.c_str());
        const int bad = Differing(screen, ReadPng(page), x, y, width, height);
        if (s.picture)
            EXPECT_EQ(bad, 0) << s.picture;
        else
            EXPECT_GT(bad, width * height / 2) << "no longer shows " << previous;
        if (s.picture) previous = s.picture;
        std::remove(file.c_str());
    }
}

// Escape leaves the splash; a click is a move, a press and a release in the next frames, and then the
// pointer goes to the corner, out of the pictures.
std::string ClickAt(int frame, int x, int y)
{
    const std::string f = std::to_string(frame);
    return f + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 1) +
           " press left\n" + std::to_string(frame + 2) + " release left\n" + std::to_string(frame + 3) +
           " move 1020 760\n";
}

const std::string kToMenu = "5 keydown Escape\n6 keyup Escape\n";

}  // namespace

TEST(HelpHistoryRun, TheHelpTurnsItsPagesAndClosesThroughBlack)
{
    // Help, then Next, then Close; the help's page stands at (212, 154).
    RunAndCompare(kToMenu + ClickAt(80, 512, 484) + ClickAt(210, 752, 594) + ClickAt(240, 512, 594), 340,
                  {{200, "Data/Textures/Help/page_1.png"}, {230, "Data/Textures/Help/page_2.png"}, {335, nullptr}},
                  212, 154, 600, 400);
}

TEST(HelpHistoryRun, TheHistoryComicsTurnOnAClickAndAfterFourSecondsThenClose)
{
    // History, then a click on page 1; page 2 gives way to page 3 by itself; a click ends the comics. The
    // screen's bottom strip, where the pointer waits, is left out.
    RunAndCompare(kToMenu + ClickAt(80, 512, 588) + ClickAt(210, 1020, 760) + ClickAt(480, 1020, 760), 580,
                  {{200, "Data/Textures/History/page_1.png"},
                   {230, "Data/Textures/History/page_2.png"},
                   {470, "Data/Textures/History/page_3.png"},
                   {575, nullptr}},
                  0, 0, 1024, 700);
}

TEST(HelpHistoryRun, TheLevelsMapsHelpOpensTheSamePagesAndTurnsOnToThePhysicsPages)
{
    using namespace physics_script;
    // The physics scene opens on the levels' map; its Help, then Next to the last page, each page in turn.
    Script s;
    OpenLevels(s);
    s.Click(DialogButton("global_map_dialog", "Data/Gui/Base/global_map.xml", "Help"));
    s.Wait(110);
    const Rect dialog = ControlIn(kBase, "help_global");
    const Rect page = Inside(dialog, ControlIn("Data/Gui/Authorize/help_dialog.xml", "MainBackGround"));
    const Point next = Inside(dialog, ControlIn("Data/Gui/Authorize/help_dialog.xml", "button_next")).Centre();
    std::vector<Shot> shots;
    static const std::vector<std::string> pictures = [] {
        std::vector<std::string> out;
        for (int n = 1; n <= 5; ++n) out.push_back("Data/Textures/Help/page_" + std::to_string(n) + ".png");
        return out;
    }();
    for (size_t n = 0; n < pictures.size(); ++n) {
        if (n > 0) {
            s.Click(next);
            s.Wait(20);
        }
        shots.push_back({s.Frame(), pictures[n].c_str()});
        s.Wait(2);
    }
    RunAndCompare(s.Text(), s.Frame() + 2, shots, page.x, page.y, page.w, page.h);
}
