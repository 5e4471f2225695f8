// Arbitrary bytes as a player's level save, read as a physics level's start reads it: the file, the level it
// names, its scene text and the checks a level is built from. A save that cannot be used is kept aside, byte for
// byte, before the next save writes over it; a whole one the level can use is left alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameParamsFormat.h"
#include "LevelSave.h"
#include "LevelSaveFile.h"
#include "PhysicsLevelList.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevelName = "L";

void Check(bool ok)
{
    if (!ok) std::abort();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// The layout: the score alone, or the score, the level's name and the scene text, and nothing after them.
bool LevelSaveIsWhole(const std::string& bytes, std::string* name)
{
    if (bytes.size() == 4) return true;
    if (bytes.size() < 8) return false;
    const int32_t n = Int32At(bytes, 4);
    if (n < 0 || bytes.size() < 12 + static_cast<size_t>(n)) return false;
    *name = bytes.substr(8, static_cast<size_t>(n));
    const int32_t length = Int32At(bytes, 8 + static_cast<size_t>(n));
    return length >= 0 && bytes.size() == 12 + static_cast<size_t>(n) + static_cast<size_t>(length);
}

PlayerProfile* Setup()
{
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string& folder = *new std::string([&] {
        std::string pattern = base + "/level_save_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }());
    setenv(kUserDataVariable, folder.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    GameParams.default_player_name = "Player";
    ProfileManager::Startup();
    PhysicsLevelEntry level;
    level.name = level.title = kLevelName;
    PhysicsLevelList::Add(level);
    return ProfileManager::GetCurrentProfile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PlayerProfile* player = Setup();
    Check(player != nullptr);
    const std::string path = LevelSaveFilePath(player->name);
    const std::string kept = path + kDamagedFileSuffix;
    std::error_code ec;
    fs::remove(kept, ec);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    SavedLevel saved;
    const bool found = ReadSavedLevel(player, &saved);
    std::string name;
    const bool whole = LevelSaveIsWhole(input, &name);
    // A whole save of the level that its scene cannot build is as unusable as a damaged one.
    const bool unusable = !whole || (name == kLevelName && !saved.hasScene);
    if (found) Check(saved.entry && saved.entry->name == kLevelName);
    // The level goes on and is saved again.
    const std::string levelName = kLevelName;
    Check(WriteLevelSaveFile(*player, &levelName, "<Scene/>"));
    if (unusable)
        Check(ReadFile(kept) == input);
    else
        Check(!fs::exists(kept));
    return 0;
}
