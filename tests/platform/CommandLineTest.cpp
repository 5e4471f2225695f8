// The program's options: the usual forms are read, anything else is refused; the data folder a run plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Puts a program name in front, as main would receive it, so options start at index 1. The
// pointers borrow from args, which outlives the call. No null pointer ends the array, so the
// parser has to go by the count.
CommandLine Parse(const std::vector<std::string>& args)
{
    std::vector<const char*> argv = {"hidden-adventure"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// Covers precedence as well as spelling: help wins over version, an unknown option wins over help,
// and repeating a window option is fine while mixing the two is refused. The argument after --data
// is taken as its value even when it is also a game word such as novfs.
TEST(CommandLine, ReadsTheUsualOptionsAndRefusesAnythingElse)
{
    using A = CommandLine::Action;
    using W = WindowModeChoice;
    struct Case {
        std::vector<std::string> args;
        A action;
        const char* data;
        W window;
        std::vector<std::string> words;
    } cases[] = {
        {{}, A::Run, "", W::Profile, {}},
        {{"--help"}, A::Help, "", W::Profile, {}},
        {{"-h"}, A::Help, "", W::Profile, {}},
        {{"--version"}, A::Version, "", W::Profile, {}},
        {{"--version", "--help"}, A::Help, "", W::Profile, {}},
        {{"--data", "/games/x"}, A::Run, "/games/x", W::Profile, {}},
        {{"--data=rel/dir"}, A::Run, "rel/dir", W::Profile, {}},
        {{"--data", "novfs"}, A::Run, "novfs", W::Profile, {}},
        {{"--windowed"}, A::Run, "", W::Windowed, {}},
        {{"--fullscreen", "--fullscreen"}, A::Run, "", W::FullScreen, {}},
        {{"novfs", "fast_accept"}, A::Run, "", W::Profile, {"novfs", "fast_accept"}},
        {{"--data"}, A::Refuse, "", W::Profile, {}},
        {{"--data="}, A::Refuse, "", W::Profile, {}},
        {{"--windowed", "--fullscreen"}, A::Refuse, "", W::Windowed, {}},
        {{"--bogus"}, A::Refuse, "", W::Profile, {}},
        {{"-w"}, A::Refuse, "", W::Profile, {}},
        {{"xnovfs"}, A::Refuse, "", W::Profile, {}},
        {{"fast_accept=1"}, A::Refuse, "", W::Profile, {}},
        {{"--help", "--bogus"}, A::Refuse, "", W::Profile, {}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        // A refused line is judged by its action and message alone, so the other expected values
        // in those rows are not compared.
        if (c.action == A::Refuse) {
            EXPECT_FALSE(line.refusal.empty()) << shown;
            continue;
        }
        EXPECT_EQ(line.dataFolder, c.data) << shown;
        EXPECT_EQ(line.windowMode, c.window) << shown;
        EXPECT_EQ(line.gameWords, c.words) << shown;
    }
    EXPECT_NE(Parse({"--bogus"}).refusal.find("--bogus"), std::string::npos) << "the refusal names the option";
}

TEST(CommandLine, TheUsageNamesEveryOptionAndVariable)
{
    const std::string usage = UsageText("hidden-adventure");
    for (const char* word : {"--data DIR", "--windowed", "--fullscreen", "--help", "--version", "novfs", "fast_accept",
                             "GAME_DATA", "GAME_USER_DATA", "GAME_HEADLESS", "GAME_FRAMES", "GAME_FRAME_TIME",
                             "GAME_SEED", "GAME_INPUT", "GAME_CAPTURE", "GAME_TRACE", "GAME_DESKTOP",
                             "GAME_LOAD_FRAMES"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(usage.rfind("Usage: hidden-adventure ", 0), 0u);
}

// Gives each test an empty scratch folder, named after the process id so that parallel runs do not
// share it. Clearing it in SetUp as well removes what an interrupted run with the same id left
// behind.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("datafolder_choice_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// An asked folder is returned as given, without having to exist. Otherwise the installed folder is
// chosen if it is there, and an empty string stands for the working directory.
TEST_F(DataFolderTest, TheAskedFolderWinsThenTheInstalledDataThenTheWorkingDirectory)
{
    const fs::path installed = root_ / "share" / "game";
    EXPECT_EQ(ChooseDataFolder("/asked", installed.string()), "/asked");
    EXPECT_EQ(ChooseDataFolder("", installed.string()), "") << "nothing installed: the working directory";
    fs::create_directories(installed);
    // Created so that the path through bin/.. resolves on disk.
    fs::create_directories(root_ / "bin");
    // The answer comes back with bin/.. folded away but keeps its trailing separator, which is
    // what appending an empty path adds on the expected side.
    EXPECT_EQ(ChooseDataFolder("", (root_ / "bin" / ".." / "share" / "game" / "").string()),
              (installed / "").string());
    EXPECT_EQ(ChooseDataFolder("/asked", installed.string()), "/asked");
}

// Either a Data folder or a pack.dat file inside Packs is enough, in the upper and lower case
// forms listed. The pack counts only when packAllowed is set, and each entry must be of the right
// kind, folder or file.
TEST_F(DataFolderTest, AFolderHoldsTheGameWithItsDataFolderOrItsPack)
{
    struct Case {
        std::vector<const char*> folders;
        std::vector<const char*> files;
        bool packAllowed;
        bool holds;
    } cases[] = {
        {{}, {}, true, false},
        {{"Textures"}, {"readme.txt"}, true, false},
        {{}, {"Data"}, true, false},  // a file named like the folder
        {{"Data"}, {}, true, true},
        {{"data"}, {}, false, true},
        {{"DATA"}, {}, true, true},
        {{"Packs"}, {"Packs/pack.dat"}, true, true},
        {{"packs"}, {"packs/PACK.DAT"}, true, true},
        {{"Packs"}, {"Packs/pack.dat"}, false, false},
        {{"Packs/pack.dat"}, {}, true, false},  // a folder named like the pack
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a folder of its own, so entries from one cannot satisfy the next.
        const fs::path folder = root_ / std::to_string(n++);
        fs::create_directories(folder);
        for (const char* d : c.folders) fs::create_directories(folder / d);
        // Folders come first because a file in Packs needs its parent. The temporary stream closes
        // at the end of the statement, so the file is complete before the check; a single byte
        // will do, as the pack's contents do not matter here.
        for (const char* f : c.files) std::ofstream(folder / f) << "x";
        const std::string refused = CheckDataFolder(folder.string(), c.packAllowed);
        EXPECT_EQ(refused.empty(), c.holds) << "case " << n - 1 << ": " << refused;
        if (!c.holds) {
            // The refusal has to name the folder that was looked at.
            EXPECT_NE(refused.find(folder.string()), std::string::npos) << refused;
        }
    }
}
