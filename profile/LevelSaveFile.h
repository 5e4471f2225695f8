#pragma once
// The level save of the physics levels: NAME.level beside the progress file NAME.save (never in its place),
// holding the profile's score and, when a level is given, the level's name and the scene text of its physics
// world, each byte of that text scrambled by a fixed constant. Written to a new file renamed over the old.
#include <cstdint>
#include <string>
#include <string_view>

class PlayerProfile;

inline constexpr const char* kLevelSaveExtension = ".level";
// Added to every byte of the scene text (modulo 256). No byte of an XML text is 256 - 253 = 3, so no scrambled
// byte is 0.
inline constexpr unsigned char kLevelSaveScramble = 253;
// A level save larger than this is not read (the scene of a level is some hundred kilobytes at most).
inline constexpr long kMaxLevelSaveBytes = 16L * 1024 * 1024;

// The level save's path for the profile name; empty without a user data folder.
std::string LevelSaveFilePath(const std::string& profileName);

// Layout: int32 score; with a level, the level name as a profile string, then int32 n and n scrambled bytes.
std::string LevelSaveBytes(int32_t score, const std::string* levelName, std::string_view sceneText);

// Writes the profile's level save, then ranks the profile and writes its settings file. False when the profile's
// name may not become a folder or the file cannot be written; nothing is then changed.
bool WriteLevelSaveFile(PlayerProfile& profile, const std::string* levelName, std::string_view sceneText);

struct LevelSaveContent {
    int32_t score = 0;
    bool hasLevel = false;
    std::string levelName;
    std::string sceneText;  // unscrambled
};

// Reads the profile's level save. False, with *content as it was, when there is none, it is cut short or its
// counts do not fit the file; a damaged file is kept aside and named in the log (KeepDamagedFile).
bool ReadLevelSaveFile(const PlayerProfile& profile, LevelSaveContent* content);
// A level save whose scene the level cannot use: kept aside before the next save replaces it, and logged.
// `why` completes "Level save PATH ...".
void KeepUnreadableLevelSave(const PlayerProfile& profile, const std::string& why);
