#include "Launcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TEST(Launcher, AcceptsOnlyWebAddresses)
{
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
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("GAME_OPENER", script.c_str(), 1);

    const std::string address = "https://example.org/a b;$(touch x)&c=1";
    ASSERT_TRUE(LaunchWebAddress(address));
    std::ifstream f(out);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "[" + script.string() + "]\n[" + address + "]\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));

    fs::remove(out);
    EXPECT_FALSE(LaunchWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(fs::exists(out));
    unsetenv("GAME_OPENER");
    fs::remove_all(dir);
}
