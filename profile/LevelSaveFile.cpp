/*
 * Stores a profile's score, with an optional level name and scrambled scene text, in its level
 * save and reads it back. Writing replaces the file first and only then updates the rank and the
 * settings file. Reading loads the file into memory, takes the fields in order with one shared
 * offset and hands the content over only when the bytes end exactly after the last field; a file
 * that fails these checks goes to KeepBadFile.
 */
#include "LevelSaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "EngineGlobal.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "UserDataFolder.h"

namespace {

// The next level save would replace it: what it held is kept aside first.
void KeepBadFile(const std::string& path, const char* why)
{
    KeepDamagedFile(path, "Level save " + path + " is damaged (" + why + ") and was not read");
}

// Little-endian int32 at the offset; false past the end.
bool TakeInt32(const std::vector<unsigned char>& bytes, size_t* at, int32_t* value)
{
    // The offset is tested first because the unsigned difference would wrap if it lay past the
    // end.
    if (*at > bytes.size() || bytes.size() - *at < 4) return false;
    uint32_t v = 0;
    // Shifting gives the same value on a host of either byte order: the bytes 44, 1, 0, 0 make
    // 300.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[*at + static_cast<size_t>(i)]) << (8 * i);
    *value = static_cast<int32_t>(v);
    *at += 4;
    return true;
}

bool TakeText(const std::vector<unsigned char>& bytes, size_t* at, std::string* text)
{
    int32_t count = 0;
    // A negative count is refused before the cast could turn it into a huge size; the limit is
    // what is left after the four count bytes.
    if (!TakeInt32(bytes, at, &count) || count < 0 || static_cast<size_t>(count) > bytes.size() - *at) return false;
    text->assign(reinterpret_cast<const char*>(bytes.data() + *at), static_cast<size_t>(count));
    *at += static_cast<size_t>(count);
    return true;
}

}  // namespace

std::string LevelSaveFilePath(const std::string& profileName)
{
    return ProfileManager::ProfileFilePath(profileName, kLevelSaveExtension);
}

std::string LevelSaveBytes(int32_t score, const std::string* levelName, std::string_view sceneText)
{
    std::string bytes;
    AppendInt32(&bytes, score);
    if (!levelName) return bytes;
    AppendProfileString(&bytes, *levelName);
    AppendInt32(&bytes, static_cast<int32_t>(sceneText.size()));
    // A '<' is 60, and 60 + 253 = 313 is stored as 57; reading subtracts 253 modulo 256 and gets
    // 60 again.
    for (char c : sceneText) bytes.push_back(static_cast<char>(static_cast<unsigned char>(c) + kLevelSaveScramble));
    return bytes;
}

bool WriteLevelSaveFile(PlayerProfile& profile, const std::string* levelName, std::string_view sceneText)
{
    // The name becomes a folder, so it is checked before a path is built from it.
    if (!IsSafeFolderName(profile.name)) return false;
    const std::string folder = ProfileManager::ProfileFolder(profile.name);
    const std::string path = LevelSaveFilePath(profile.name);
    if (folder.empty() || path.empty()) return false;
    if (!ProfileManager::CreateFolder(folder)) {
        LogProfileProblem("Cannot save %s: its folder %s cannot be made (%s)", path.c_str(), folder.c_str(),
                          std::strerror(errno));
        return false;
    }
    if (!WriteFileReplacing(path, LevelSaveBytes(profile.score, levelName, sceneText))) return false;
    profile.UpdateRank();
    profile.WriteProfileFile();
    return true;
}

void KeepUnreadableLevelSave(const PlayerProfile& profile, const std::string& why)
{
    const std::string path = LevelSaveFilePath(profile.name);
    if (!path.empty()) KeepDamagedFile(path, "Level save " + path + " " + why);
}

bool ReadLevelSaveFile(const PlayerProfile& profile, LevelSaveContent* content)
{
    if (!content || !IsSafeFolderName(profile.name)) return false;
    const std::string path = LevelSaveFilePath(profile.name);
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Tested after each chunk, so at most 4096 bytes beyond the limit are held in memory.
        if (static_cast<long>(bytes.size()) > kMaxLevelSaveBytes) {
            tooLarge = true;
            break;
        }
    }
    std::fclose(file);
    LevelSaveContent read;
    size_t at = 0;
    if (tooLarge || !TakeInt32(bytes, &at, &read.score)) {
        KeepBadFile(path, tooLarge ? "larger than a level save can be" : "shorter than its score");
        return false;
    }
    // A file of exactly four bytes is a score without a level. With a five-byte name and a
    // ten-byte scene it must be 4 + 4 + 5 + 4 + 10 = 27 bytes long.
    if (at < bytes.size()) {
        if (!TakeText(bytes, &at, &read.levelName) || !TakeText(bytes, &at, &read.sceneText)) {
            KeepBadFile(path, "a length larger than the rest of the file");
            return false;
        }
        if (at != bytes.size()) {
            KeepBadFile(path, "bytes after the scene");
            return false;
        }
        for (char& c : read.sceneText) c = static_cast<char>(static_cast<unsigned char>(c) - kLevelSaveScramble);
        read.hasLevel = true;
    }
    *content = std::move(read);
    return true;
}
