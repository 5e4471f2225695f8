// Start-up of the real program: optional data missing, no file-system module, a second copy, the exit-time
// web address.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "GameRun.h"

namespace fs = std::filesystem;

// Each case runs as a test of its own, so that they run side by side.
class OptionalDataRemoved : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionalDataRemoved, StillReachesTheMainMenu)
{
    DataCopy data;
    data.Remove(GetParam());
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "400"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(TraceFrame(run, "scene-created", "3"), 0);
    EXPECT_NE(TraceFrame(run, "scene-created", "1"), -1);
}

INSTANTIATE_TEST_SUITE_P(Startup, OptionalDataRemoved,
                         ::testing::Values("Data/Game_Param.xml", "Data/Scripts/System/Translate.xml",
                                           "Data/Scripts/Sounds/SettingsSounds.xml",
                                           "Data/Scripts/System/RenderTargets/RTList.xml",
                                           "Data/Scripts/Animations/Animations.xml", "Data/Scripts/Lighting",
                                           "Data/Scripts/Wind", "Data/Scripts/Objects/Varnel_Movie/Declared.xml",
                                           "Data/Scripts/Particles/main.res", "Data/Scripts/Scenes", "branding"));

TEST(Startup, WithoutTheFileSystemModuleTheProgramEndsBeforeAnyFrame)
{
    DataCopy data;
    // The program looks for its modules beside itself: a copy of it alone has none.
    fs::path alone = fs::path(TempPath("alone"));
    fs::create_directories(alone);
    fs::copy_file(GAME_BIN_DIR "/game", alone / "game");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}}, (alone / "game").string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(TraceFrame(run, "scene-created", "3"), -1);
    fs::remove_all(alone);
}

TEST(Startup, ASecondCopyOnTheSameDataOrUserFolderSaysWhyAndExitsWithMinusOne)
{
    DataCopy data;
    DataCopy other;  // another install sharing the player's folder
    std::string trace = TempPath("first.txt");
    std::string dataEnv = "GAME_DATA=" + data.Path(), traceEnv = "GAME_TRACE=" + trace;
    std::string userEnv = "GAME_USER_DATA=" + data.UserData();
    char* envp[] = {const_cast<char*>("GAME_HEADLESS=1"), dataEnv.data(), traceEnv.data(), userEnv.data(),
                    const_cast<char*>("GAME_FRAMES=100000"), nullptr};
    char exe[] = GAME_BIN_DIR "/game";
    char* argv[] = {exe, nullptr};
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, exe, nullptr, nullptr, argv, envp), 0);
    // Wait until the first copy runs its loop.
    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
        std::ifstream in(trace);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        running = text.find("scene-created 3") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(running);
    const std::string options = data.UserData() + "/Profiles/options.cfg";
    const auto written = fs::last_write_time(options);
    const struct {
        const char* what;
        std::string data;
        std::string said;
    } cases[] = {
        {"the same data folder", data.Path(), " is running already from " + data.Path()},
        {"another data folder on the same user folder", other.Path(),
         "The user data folder " + data.UserData() + " is in use by another copy of the game (process " +
             std::to_string(first) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun second = RunGame(c.data, {{"GAME_FRAMES", "10"}, {"GAME_USER_DATA", data.UserData()}});
        EXPECT_EQ(second.exitCode, -1);
        EXPECT_EQ(TraceFrame(second, "scene-created", "3"), -1) << "no window, no scene";
        EXPECT_NE(second.errors.find(c.said), std::string::npos) << second.errors;
    }
    EXPECT_EQ(fs::last_write_time(options), written) << "the second copy wrote nothing of the player's";
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    fs::remove(trace);
}

namespace {

// The game parameters of the copy name a shortcut file holding the line.
void UseExitShortcut(DataCopy& data, const std::string& line)
{
    std::string params;
    {
        std::ifstream in(data.Path() + "/Data/Game_Param.xml");
        params.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The shortcut file is the last member of the parameters.
    size_t end = params.find("</Game_Params>");
    ASSERT_NE(end, std::string::npos);
    params.insert(end, "<advertisement_site>site.url</advertisement_site>\n");
    data.Write("Data/Game_Param.xml", params);
    data.Write("site.url", std::string("[InternetShortcut]\r\n") + line + "\r\n");
}

// The opener runs detached, after the game has ended: what it writes appears whenever it has run; "" when it
// never does.
std::string WaitForOpener(const std::string& path, int seconds)
{
    for (int i = 0; i < seconds * 20 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Startup, ExitTimeAddressOpensOnlyWebAddressesAsOneArgument)
{
    struct Case {
        const char* line;
        const char* launched;  // null: nothing is started
    } cases[] = {
        {"URL=https://example.org/shop?a=1&b=$(id)", "https://example.org/shop?a=1&b=$(id)"},
        {"URL=file:///etc/passwd", nullptr},
        {"URL=javascript:alert(1)", nullptr},
    };
    for (const Case& c : cases) {
        DataCopy data;
        UseExitShortcut(data, c.line);
        std::string args = TempPath("args.txt");
        std::string opener = TempPath("opener.sh");
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << args
                              << ".part'; mv '" << args << ".part' '" << args << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "5"}, {"GAME_OPENER", opener}});
        EXPECT_EQ(run.exitCode, 0) << c.line;
        // A refused address starts nothing: a short wait shows that.
        const std::string got = WaitForOpener(args, c.launched ? 20 : 1);
        EXPECT_EQ(got, c.launched ? std::string("[") + c.launched + "]" : std::string()) << c.line;
        fs::remove(args);
        fs::remove(opener);
    }
}

// The game lets go of its single-instance lock before it opens the exit-time address, and does not wait for the
// opener: a copy started meanwhile (here by the opener itself, as a player might from the page) runs, where it
// would be refused as a second copy.
TEST(Startup, TheExitTimeOpenerRunsDetachedAfterTheLockIsReleased)
{
    DataCopy data;
    UseExitShortcut(data, "URL=https://example.org/");
    const std::string result = TempPath("second.txt");
    const std::string opener = TempPath("opener.sh");
    // The copy it starts opens nothing itself.
    std::ofstream(opener) << "#!/bin/sh\nGAME_FRAMES=2 GAME_TRACE=/dev/null GAME_OPENER=/bin/true '" GAME_BIN_DIR
                          << "/game' 2>/dev/null\necho $? > '" << result << ".part'; mv '" << result << ".part' '"
                          << result << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "5"}, {"GAME_OPENER", opener}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WaitForOpener(result, 60), "0\n") << "the copy the opener started ran (255: refused as a second copy)";
    fs::remove(result);
    fs::remove(opener);
}

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Startup, FirstStartMakesTheDefaultProfileInTheUserDataFolder)
{
    DataCopy data;
    const fs::path profiles = fs::path(data.UserData()) / "Profiles";
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "5"}});
    ASSERT_EQ(run.exitCode, 0);
    // Name, the first rank of the sample's table, and the 28 bytes of counts and settings.
    EXPECT_EQ(ReadBytes(profiles / "Player" / "Player.prf").size(), 28u + 6 + 6);
    EXPECT_EQ(ReadBytes(profiles / "options.cfg"), std::string("\x06\0\0\0Player", 10));
}

TEST(Startup, AnExistingProfileIsFoundAndCompletedInsteadOfADefaultOne)
{
    DataCopy data;
    const fs::path profiles = fs::path(data.UserData()) / "Profiles";
    fs::create_directories(profiles / "Ann");
    // A settings file that ends after the name and rank.
    std::ofstream(profiles / "Ann" / "Ann.prf", std::ios::binary) << std::string("\x03\0\0\0Ann\x06\0\0\0Seeker", 17);
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "5"}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(profiles / "Player"));
    EXPECT_EQ(ReadBytes(profiles / "options.cfg"), std::string("\x03\0\0\0Ann", 7));
    const std::string prf = ReadBytes(profiles / "Ann" / "Ann.prf");
    ASSERT_EQ(prf.size(), 28u + 3 + 6);
    EXPECT_EQ(prf.substr(4, 3), "Ann");
    EXPECT_EQ(prf.substr(11, 6), "Novice") << "a score of 0 has the first rank";
    EXPECT_EQ(prf[17], 70) << "the sample's default music volume";
}

namespace {

// The names in backticks of the architecture page's bullet on the shell-table hooks still empty; none without
// the bullet.
std::optional<std::set<std::string>> DocumentedEmptyHooks()
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/docs/architecture.md");
    std::string line, bullet;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("- Shell-table hooks still empty", 0) == 0) {
            inside = true;
        } else if (inside && (line.rfind("- ", 0) == 0 || line.empty() || line.rfind("#", 0) == 0)) {
            break;
        }
        if (inside) bullet += line + " ";
    }
    if (!inside) return std::nullopt;
    std::set<std::string> names;
    for (size_t at = bullet.find('`'); at != std::string::npos; at = bullet.find('`', at + 1)) {
        const size_t end = bullet.find('`', at + 1);
        if (end == std::string::npos) break;
        names.insert(bullet.substr(at + 1, end - at - 1));
        at = end;
    }
    return names;
}

}  // namespace

TEST(Startup, TheShellTableHooksStillEmptyAreTheDocumentedPlaceholders)
{
    DataCopy data;
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "2"}});
    ASSERT_EQ(run.exitCode, 0);
    std::set<std::string> empty;
    bool traced = false;
    for (const std::string& line : run.trace) {
        const std::string prefix = "0 empty-hooks";
        if (line.rfind(prefix, 0) != 0) continue;
        traced = true;
        std::string list = line.size() > prefix.size() ? line.substr(prefix.size() + 1) : "";
        for (size_t start = 0; start < list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            empty.insert(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    ASSERT_TRUE(traced);
    const std::optional<std::set<std::string>> documented = DocumentedEmptyHooks();
    ASSERT_TRUE(documented.has_value()) << "docs/architecture.md lists the placeholders (or says there are none)";
    EXPECT_EQ(empty, *documented);
    // What the game flow and the hidden-object scene fill.
    for (const char* filled : {"loadLocationSequence", "createGameFlow", "destroyGameFlow", "initGameFlow",
                               "updateGameFlow", "leaveGameFlow", "renderCurrentGameBack", "renderCurrentGame",
                               "renderGameFlow", "renderGameFlowFade", "startGameFlowFade", "updateGameFlowFade",
                               "resetMiniGame", "releaseLocation"})
        EXPECT_FALSE(empty.count(filled)) << filled;
}
