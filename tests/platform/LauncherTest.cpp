/*
 * Checks which addresses pass as web addresses and how an accepted one reaches an external
 * program. The launch tests write a small shell script, name it in GAME_OPENER, and read back what
 * the script left in a folder named after the process id. Both scripts write under a .part name
 * and rename it at the end, so the polling reader finds either no file or a finished one.
 */
#include "Launcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// The opener runs detached: its output appears when it has run, whenever that is.
std::string WaitForFile(const std::filesystem::path& path)
{
    // Gives up after 400 waits of 25 ms, about ten seconds. A file that never came leaves the
    // stream unopened and the result empty, which fails the caller's comparison.
    for (int i = 0; i < 400 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Launcher, AcceptsOnlyWebAddresses)
{
    // An upper-case scheme passes; a scheme with nothing after it, or a line break at the end,
    // does not.
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://example.org/\r\n", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.ok) << c.address;
}

TEST(Launcher, RunsTheOpenerWithTheAddressAsOneArgument)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("launch_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "opener", out = dir / "args";
    // Prints $0 and then every argument in brackets on a line of its own, so an address split at
    // its space would show as extra lines.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
                          << ".part'; mv '" << out.string() << ".part' '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("GAME_OPENER", script.c_str(), 1);

    // A shell would split this at the space and semicolon and run the touch, leaving a file x in
    // the current directory.
    const std::string address = "https://example.org/a b;$(touch x)&c=1";
    ASSERT_TRUE(LaunchWebAddress(address));
    EXPECT_EQ(WaitForFile(out), "[" + script.string() + "]\n[" + address + "]\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));

    // Cleared first, so that a file found below could only come from the refused launch.
    fs::remove(out);
    EXPECT_FALSE(LaunchWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(fs::exists(out));
    unsetenv("GAME_OPENER");
    fs::remove_all(dir);
}

// The opener may run as long as the browser does: the caller goes on at once. This opener waits for the test's
// word before it ends; a caller that waited for it would hold the test until the opener gave up.
TEST(Launcher, TheCallerDoesNotWaitForTheOpener)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("launch_detached_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "opener", go = dir / "go", out = dir / "out";
    // Looks for the go file up to 100 times, 0.05 s apart, and reports whether it was told or gave
    // up after some five seconds.
    std::ofstream(script) << "#!/bin/sh\nn=0\nwhile [ ! -e '" << go.string() << "' ] && [ $n -lt 100 ]; do sleep 0.05; "
                          << "n=$((n+1)); done\nif [ -e '" << go.string() << "' ]; then r=told; else r=gave_up; fi\n"
                          << "echo $r > '" << out.string() << ".part'; mv '" << out.string() << ".part' '"
                          << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("GAME_OPENER", script.c_str(), 1);
    ASSERT_TRUE(LaunchWebAddress("https://example.org/"));
    EXPECT_FALSE(fs::exists(out)) << "the opener is still running when the call returns";
    std::ofstream(go) << "go";
    EXPECT_EQ(WaitForFile(out), "told\n");
    unsetenv("GAME_OPENER");
    fs::remove_all(dir);
}
