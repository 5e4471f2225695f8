/*
 * Picks the folder to play, then tests whether it holds game data. The file tests take an error
 * code, so a folder that cannot be examined counts as absent instead of throwing.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>

#include "DataPath.h"

namespace fs = std::filesystem;

std::string ChooseDataFolder(const std::string& asked, const std::string& installedFolder)
{
    // Returned without a look at the disk, so a mistyped folder is refused by name in
    // CheckDataFolder instead of being silently replaced.
    if (!asked.empty()) return asked;
    std::error_code ec;
    if (!installedFolder.empty() && fs::is_directory(installedFolder, ec)) return fs::path(installedFolder).lexically_normal().string();
    return std::string();
}

std::string CheckDataFolder(const std::string& folder, bool packAllowed)
{
    std::error_code ec;
    const std::string data = ResolveDataPath("Data", folder);
    if (!data.empty() && fs::is_directory(data, ec)) return std::string();
    const std::string pack = ResolveDataPath("Packs/pack.dat", folder);
    if (packAllowed && !pack.empty() && fs::is_regular_file(pack, ec)) return std::string();
    std::string shown = folder;
    if (shown.empty()) shown = fs::current_path(ec).string();
    // Reached only without a Data folder, so here novfs is what rules the pack out.
    if (!pack.empty() && !packAllowed)
        return "the data folder " + shown + " holds only the pack Packs/pack.dat, and novfs asks for the unpacked data";
    return "the data folder " + shown + " holds no game data (no Data/ and no Packs/pack.dat)";
}
