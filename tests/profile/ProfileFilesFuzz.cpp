// Arbitrary bytes as one of the player's files, read as the game reads it at start-up: FUZZ_PROFILE_FILE
// picks the settings file, the progress file or "options.cfg" (one target each). Whatever reads back must
// write and read again to the same record; nothing may crash, leak or read past the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameParamsFormat.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// A user data folder of the run's own, in memory when the system offers it.
const std::string& UserFolder()
{
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string& folder = *new std::string([] {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/profile_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        setenv(kUserDataVariable, pattern.c_str(), 1);
        GameParams.default_player_name = "Player";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(UserFolder(), ec);
        });
        return pattern;
    }());
    return folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

void Check(bool ok)
{
    if (!ok) std::abort();
}

[[maybe_unused]] void FuzzSettingsFile(const uint8_t* data, size_t size)
{
    // No user data folder is known to the manager: nothing read is written back anywhere.
    const std::string path = UserFolder() + "/input.prf";
    Write(path, data, size);
    PlayerProfile profile;
    if (!profile.ReadProfileFile(path.c_str())) return;
    Check(IsSafeFolderName(profile.name));
    Check(profile.settings.music_volume >= kMinVolume && profile.settings.music_volume <= kMaxVolume);
    Check(profile.settings.sound_volume >= kMinVolume && profile.settings.sound_volume <= kMaxVolume);
    // The full layout written from the record reads back to the same settings.
    const std::string again = UserFolder() + "/again.prf";
    const std::string bytes = profile.SettingsFileBytes();
    Write(again, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    PlayerProfile copy;
    Check(copy.ReadProfileFile(again.c_str()));
    Check(copy.name == profile.name && copy.settings == profile.settings);
}

[[maybe_unused]] void FuzzProgressFile(const uint8_t* data, size_t size)
{
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    PlayerProfile* player = ProfileManager::GetCurrentProfile();
    Check(player != nullptr);
    Write(ProfileManager::ProgressFilePath(player->name), data, size);
    PlayerProfile fresh;
    fresh.name = player->name;
    if (fresh.SerializeProgress(true)) {
        // Saved and read again, the progress is what was read.
        fresh.SerializeProgress(false);
        PlayerProfile again;
        again.name = fresh.name;
        Check(again.SerializeProgress(true));
        Check(again.score == fresh.score);
    }
    ProfileManager::ResetForTesting();
}

[[maybe_unused]] void FuzzOptionsFile(const uint8_t* data, size_t size)
{
    ProfileManager::ResetForTesting();
    Write(UserFolder() + "/Profiles/options.cfg", data, size);
    ProfileManager::Startup();
    // Start-up always ends with a current profile that exists, and names it in the file.
    const PlayerProfile* current = ProfileManager::GetCurrentProfile();
    Check(current != nullptr);
    Check(ProfileManager::ReadOptionsFile() == current->name);
    ProfileManager::ResetForTesting();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserFolder();
#if defined(FUZZ_SETTINGS_FILE)
    FuzzSettingsFile(data, size);
#elif defined(FUZZ_PROGRESS_FILE)
    FuzzProgressFile(data, size);
#else
    FuzzOptionsFile(data, size);
#endif
    return 0;
}
