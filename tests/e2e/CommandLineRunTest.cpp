// The real program's command line and its choice of data folder: options in the usual form, a folder without
// the game's data refused at start, the pack alone enough to play, and a window mode for one run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "PackWriter.h"

namespace fs = std::filesystem;

namespace {

// The tests run the program as a separate run through RunGame and judge it from outside, by its
// exit code, its error text and the frames in its trace. They expect exit code 2 for a command
// line that cannot be used, 1 for a folder that cannot be played and 0 otherwise. A refusal must
// also leave the trace empty, which shows that no game began. Most tests work on a DataCopy of
// their own, so they can rename, pack or rewrite its files.
constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";

// Spreads a left click over three frames, so Click(80, {10, 20}) moves to 10 20 at frame 80,
// presses at 81 and releases at 82. The text ends in a newline, which lets calls be joined into
// one script.
std::string Click(int frame, Point p)
{
    return std::to_string(frame) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" +
           std::to_string(frame + 1) + " press left\n" + std::to_string(frame + 2) + " release left\n";
}

// Turns the copy into what an installed game ships: its "Data" in the pack, the splash pictures beside it.
void PackTheData(const DataCopy& data)
{
    std::vector<PackEntry> entries;
    // The test is for a prefix: "Data/Gui/x.xml" goes into the pack, while a name with "Data/"
    // further along stays a loose file.
    for (PackEntry& e : CollectFolder(data.Path()))
        if (e.name.rfind("Data/", 0) == 0) entries.push_back(std::move(e));
    // A failed ASSERT leaves only this helper, not the calling test. The folder is removed last,
    // once the pack that replaces it has been written.
    ASSERT_FALSE(entries.empty());
    fs::create_directories(fs::path(data.Path()) / "Packs");
    ASSERT_TRUE(WritePack(data.Path() + "/Packs/pack.dat", entries));
    fs::remove_all(fs::path(data.Path()) / "Data");
}

int Count(const GameRun& run, const std::string& event)
{
    // Counts lines, not occurrences. The space before the event keeps it from matching inside a
    // longer word, but a longer event that begins with the same text would count too.
    int n = 0;
    for (const std::string& line : run.trace)
        if (line.find(" " + event) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(CommandLineRun, AnUnknownOptionIsRefusedWithTheUsageAndExitTwo)
{
    DataCopy data;
    // The first list spells out its type because the loop's element type is deduced from it. The
    // cases are two unknown options, a near miss of the word "novfs", "--data" without its folder,
    // and two window modes that contradict each other.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"-x"}, {"novfsx"}, {"--data"}, {"--windowed", "--fullscreen"}}) {
        GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}}, std::string(), args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.errors.find("Usage:"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("--data DIR"), std::string::npos) << run.errors;
        EXPECT_TRUE(run.trace.empty()) << "refused before the game starts";
    }
}

TEST(CommandLineRun, HelpAndVersionStartNoGame)
{
    DataCopy data;
    for (const char* option : {"--help", "--version", "-h"}) {
        GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}}, std::string(), {option});
        EXPECT_EQ(run.exitCode, 0) << option;
        // Exit code 0 alone would not do here, since a game that runs to its frame limit ends with
        // 0 as well.
        EXPECT_TRUE(run.trace.empty()) << option;
    }
}

TEST(CommandLineRun, AFolderWithoutTheGamesDataIsRefusedByName)
{
    // The folder exists and is not empty, so the refusal has to come from the lack of game data.
    const std::string empty = TempPath("no_game_here");
    fs::create_directories(empty + "/Textures");
    std::ofstream(empty + "/readme.txt") << "not a game";
    GameRun run = RunGame(empty, {{"GAME_FRAMES", "10"}});
    EXPECT_EQ(run.exitCode, 1);
    // The message is expected to hold the resolved path, which may differ from the temporary one
    // where links are involved. The canonical call throws for a missing path, so it must come
    // before the folder is removed.
    EXPECT_NE(run.errors.find(fs::canonical(empty).string()), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Data/"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "no empty game runs";
    fs::remove_all(empty);
    fs::remove_all(UserDataFor(empty));
}

TEST(CommandLineRun, DataOverridesTheVariableAndNamesTheFolderItCannotUse)
{
    DataCopy data;
    const std::string empty = TempPath("not_the_game");
    fs::create_directories(empty);
    // The run is started on the empty folder, so it can only play if "--data" wins.
    GameRun run = RunGame(empty, {{"GAME_FRAMES", "10"}, {"GAME_USER_DATA", data.UserData()}}, std::string(),
                          {"--data", data.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(TraceFrame(run, "scene-created", "3"), 0);

    // This half uses the joined form "--data=DIR". The run is started on a good folder, so exit
    // code 1 shows that an unusable "--data" is not quietly replaced by it.
    const std::string missing = data.Path() + "_missing";
    run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}}, std::string(), {"--data=" + missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(missing), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty());
    fs::remove_all(empty);
}

// The letters of "Data" and the pack alone are enough; with "novfs" the pack does not count.
TEST(CommandLineRun, TheGamesDataIsFoundInAnyLetterCaseOrInThePackAlone)
{
    struct Case {
        const char* name;
        bool pack;
        const char* folderName;  // the data folder renamed, "" to keep it
        std::vector<std::string> args;
        bool plays;
    } cases[] = {
        {"lower-case data folder", false, "data", {}, true},
        {"pack alone", true, "", {}, true},
        {"pack alone, a folder named like the word", true, "", {"--data"}, true},
        {"pack alone but novfs", true, "", {"novfs"}, false},
    };
    for (const Case& c : cases) {
        DataCopy data;
        if (c.pack) PackTheData(data);
        // No case both packs and renames: packing removes "Data", and the rename would then throw.
        if (*c.folderName) fs::rename(fs::path(data.Path()) / "Data", fs::path(data.Path()) / c.folderName);
        std::string folder = data.Path();
        std::vector<std::string> args = c.args;
        if (!args.empty() && args[0] == "--data") {
            // A folder whose name holds "novfs" is no game word: the pack stays in use.
            folder = data.Path() + "_novfs";
            fs::rename(data.Path(), folder);
            args.push_back(folder);
        }
        GameRun run = RunGame(folder, {{"GAME_FRAMES", "400"}, {"GAME_USER_DATA", data.UserData()}}, std::string(), args);
        // The copy still knows its folder by the old name, so the folder gets that name back
        // before the copy goes out of scope.
        if (folder != data.Path()) fs::rename(folder, data.Path());
        if (c.plays) {
            EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
            EXPECT_EQ(TraceFrame(run, "scene-created", "3"), 0) << c.name;
            // An event that never came fails here too, as its frame is -1.
            EXPECT_GT(TraceFrame(run, "scene-created", "1"), 300) << c.name << ": the splash pictures were shown";
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.name;
            EXPECT_NE(run.errors.find("novfs"), std::string::npos) << c.name << ": " << run.errors;
            EXPECT_TRUE(run.trace.empty()) << c.name;
        }
    }
}

TEST(CommandLineRun, AWindowModeOptionHoldsForTheRunOverTheProfile)
{
    // The first two cases set the option against the profile; the last two give no option and show
    // that the profile's setting works by itself.
    struct Case {
        const char* option;
        bool profileFullScreen;  // the sample's default settings for a new profile
        const char* started;
    } cases[] = {
        {"--windowed", true, "windowed"},
        {"--fullscreen", false, "full-screen"},
        {"", true, "full-screen"},
        {"", false, "windowed"},
    };
    for (const Case& c : cases) {
        DataCopy data;
        if (c.profileFullScreen) {
            const std::string params = data.Path() + "/Data/Game_Param.xml";
            std::ifstream in(params);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string windowed = "<full_screen>0</full_screen>";
            // Replacing at a position that was not found would throw, so the test stops here if
            // the sample's text has changed.
            ASSERT_NE(text.find(windowed), std::string::npos);
            text.replace(text.find(windowed), windowed.size(), "<full_screen>1</full_screen>");
            data.Write("Data/Game_Param.xml", text);
        }
        std::vector<std::string> args;
        if (*c.option) args.push_back(c.option);
        // Two runs: the first makes the profile, the second starts on it.
        for (int run = 0; run < 2; ++run) {
            GameRun r = RunGame(data.Path(), {{"GAME_FRAMES", "120"}}, std::string(), args);
            ASSERT_EQ(r.exitCode, 0) << r.errors;
            EXPECT_EQ(TraceFrame(r, "start-window", c.started), 0) << c.option << " run " << run;
            EXPECT_EQ(Count(r, "window-mode"), 0) << c.option << " run " << run << ": the mode stayed for the run";
        }
    }
}

TEST(CommandLineRun, ThePlayersChoiceInTheSettingsTakesOverFromTheOption)
{
    DataCopy data;
    const Point settings = ControlCentre(data.Path(), kMenuLayout, "Settings");
    const Point box = ControlCentre(data.Path(), kMenuLayout, "ch_fullscreen", "setting_dialog");
    ASSERT_NE(settings.x, -1);
    ASSERT_NE(box.x, -1);
    // Escape comes first to end the splash pictures, which otherwise last beyond frame 300, longer
    // than this whole run.
    data.Write("input.txt", "5 keydown Escape\n6 keyup Escape\n" + Click(80, settings) + Click(150, box));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "200"}, {"GAME_INPUT", data.Path() + "/input.txt"}},
                          std::string(), {"--windowed"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(TraceFrame(run, "start-window", "windowed"), 0);
    const int full = TraceFrame(run, "window-mode", "full-screen");
    // The click at 150 presses at 151 and releases at 152, so the range accepts a change on
    // either, or one frame after the release.
    EXPECT_GE(full, 151);
    EXPECT_LE(full, 153) << "the frame of the click, or the one after";
}
