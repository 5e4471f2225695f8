#include "UserDataFolder.h"

#include <cstdlib>

#include "GameParamsFormat.h"

bool IsSafeFolderName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // Names the profile folder itself uses: the scan skips or takes them for something else, or a save's
    // temporary file could take the place.
    for (std::string_view reserved : kReservedFolderNames)
        if (name == reserved) return false;
    if (name.substr(0, kTempFilePrefix.size()) == kTempFilePrefix) return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string GetUserDataFolder()
{
    const char* own = std::getenv(kUserDataVariable);
    if (own && *own) return own;
    if (!IsSafeFolderName(GameParams.game_name)) return std::string();
    std::string base;
    // Relative values are to be ignored by the desktop's rules for these variables.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return std::string();
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + GameParams.game_name;
}
