#include "Launcher.h"

#include <spawn.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

extern char** environ;

bool IsWebAddress(const std::string& address)
{
    auto startsWithNoCase = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (address.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    // Control characters have no place in an address and could confuse the opener.
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::vector<std::string> WebLaunchCommand(const std::string& address)
{
    const char* opener = std::getenv("GAME_OPENER");
    return {opener && *opener ? opener : "xdg-open", address};
}

bool LaunchWebAddress(const std::string& address)
{
    if (!IsWebAddress(address)) return false;
    std::vector<std::string> cmd = WebLaunchCommand(address);
    std::vector<char*> argv;
    for (std::string& a : cmd) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Detached, in a session of its own: an opener may run as long as the browser does, and the game, which
    // is ending, does not wait for it. The system reaps it once the game has gone.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    return started;
}
