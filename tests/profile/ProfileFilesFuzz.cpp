// Arbitrary bytes as one of the player's files, read as the game reads it at start-up: FUZZ_PROFILE_FILE
// picks the settings file, the progress file or "options.cfg" (one target each). Whatever reads back must
// write and read again to the same record; nothing may crash, leak or read past the file. A file that does not
// read whole is kept aside, byte for byte, before the game writes over it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies kept by earlier inputs would take the plain name.
void RemoveKeptCopies(const std::string& path)
{
    std::error_code ec;
    fs::remove(path + kDamagedFileSuffix, ec);
    for (int n = 2; n < 100; ++n) fs::remove(path + kDamagedFileSuffix + "." + std::to_string(n), ec);
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// The settings layout: two texts, then the 20 bytes of the settings, and nothing after them.
bool SettingsFileIsWhole(const std::string& bytes)
{
    if (bytes.size() < 4) return false;
    const int32_t a = Int32At(bytes, 0);
    if (a < 0 || bytes.size() < 8 + static_cast<size_t>(a)) return false;
    const int32_t b = Int32At(bytes, 4 + static_cast<size_t>(a));
    return b >= 0 && bytes.size() == kSettingsFileFixedBytes + static_cast<size_t>(a) + static_cast<size_t>(b);
}

// The player's own settings file, read at start-up: a damaged one that start-up writes over was kept first.
void FuzzSettingsAtStartup(const std::string& input)
{
    ProfileManager::ResetForTesting();
    const std::string prf = UserFolder() + "/Profiles/Player/Player.prf";
    std::error_code ec;
    fs::remove_all(UserFolder() + "/Profiles", ec);
    fs::create_directories(fs::path(prf).parent_path());
    std::ofstream(prf, std::ios::binary) << input;
    ProfileManager::Startup();
    const bool whole = SettingsFileIsWhole(input);
    const bool kept = fs::exists(prf + kDamagedFileSuffix);
    if (kept) Check(ReadFile(prf + kDamagedFileSuffix) == input);
    // Written over only when it was read whole as this profile's own file, or once it was kept.
    if (ReadFile(prf) != input) Check(kept || (whole && ProfileManager::FindProfile("Player") != nullptr));
    ProfileManager::ResetForTesting();
}

[[maybe_unused]] void FuzzSettingsFile(const uint8_t* data, size_t size)
{
    FuzzSettingsAtStartup(std::string(reinterpret_cast<const char*>(data), size));
    // No user data folder is known to the manager: nothing read is written back anywhere.
    ProfileManager::ResetForTesting();
    const std::string path = UserFolder() + "/input.prf";
    RemoveKeptCopies(path);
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
    const std::string path = ProfileManager::ProgressFilePath(player->name);
    RemoveKeptCopies(path);
    Write(path, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    ProfileProgress scratch;
    std::string damage;
    const bool whole = ReadProgressFile(path, &scratch, &damage) && damage.empty();
    PlayerProfile fresh;
    fresh.name = player->name;
    const bool read = fresh.SerializeProgress(true);
    // Read whole or not, the game goes on and saves: the damaged bytes are kept beside, untouched.
    fresh.SerializeProgress(false);
    if (whole) {
        Check(read && !fs::exists(path + kDamagedFileSuffix));
    } else {
        Check(ReadFile(path + kDamagedFileSuffix) == input);
    }
    // Saved and read again, the progress is what was read, and reads whole.
    PlayerProfile again;
    again.name = fresh.name;
    Check(again.SerializeProgress(true));
    Check(again.score == fresh.score);
    Check(ReadProgressFile(path, &scratch, &damage) && damage.empty());
    Check(!fs::exists(path + kDamagedFileSuffix + ".2"));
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
