#pragma once
// The player profiles of the user, the rank table and the current profile's name. The profiles live in the
// folder "Profiles" of the user data folder U: "options.cfg" names the current profile, and each profile has a
// folder of its own, U/Profiles/NAME, with its settings file NAME.prf and its progress file NAME.save.
// There is one manager for the program; its operations are static.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PlayerProfile.h"

struct ProfileRank {
    std::string name;  // in the single-byte code page
    int32_t MinScores = 0;  // the least score for the rank
};

inline constexpr const char* kRankTablePath = "Data/Scripts/Game/RankProfiles.xml";
inline constexpr const char* kOptionsFileName = "options.cfg";
inline constexpr const char* kSettingsFileExtension = ".prf";
inline constexpr const char* kProgressFileExtension = ".save";

// What a folder walk does with what it finds.
inline constexpr int kScanDelete = 2;
inline constexpr int kScanRecordSettings = 4;

class ProfileManager {
public:
    // Makes the folders, reads the ranks and every profile, and makes the last used one current; on the first
    // start creates the profile named by GameParams "default_player_name" with the first rank. Writes
    // "options.cfg" and registers the current profile with the shell. Holds the user data folder's lock for the
    // run: false, with a log line and nothing read or written, when another copy of the game holds it.
    static bool Startup();
    // Lets go of the user data folder at the end of the run: a copy started meanwhile may take it, so this one
    // writes nothing more (its folder is forgotten).
    static void ReleaseUserFolder();

    // The current profile; null when no profile exists. Falls back to the first profile by name.
    static PlayerProfile* GetCurrentProfile();
    static PlayerProfile* FindProfile(const std::string& name);
    // The profile of the current name; forgets the name when it names none.
    static PlayerProfile* FindCurrentProfile();
    // Makes an existing profile current and writes "options.cfg"; any other name leaves no current name.
    static void SelectProfile(const std::string& name);
    // A new profile with the default settings, replacing one of the same name. Nothing for a null argument or
    // a name that may not become a folder.
    static void CreateProfile(const char* name, const char* rankName);
    // False when the new name is taken, may not become a folder, the old one names no profile, or the new
    // settings file cannot be written. The saved progress, the level save and the kept copies of damaged files
    // move with the profile; when one cannot be moved, everything is put back and the result is false. A current
    // profile stays current under its new name ("options.cfg" follows).
    static bool RenameProfile(const std::string& oldName, const std::string& newName);
    // Removes the profile and its folder; the current name stays.
    static void DeleteProfile(const std::string& name);
    static void DeleteProfileFolder(const PlayerProfile& profile);
    static void DeleteFolderTree(const std::string& path);
    // Walks a folder: kScanRecordSettings records each profile folder's settings file, kScanDelete deletes
    // the folder with its contents. Links are never followed.
    static void ScanProfileFolder(const char* path, const char* folderName, int mode);
    // Reads every recorded settings file; true when some profile exists afterwards.
    static bool LoadAllProfiles();
    // Reads the rank table from the file-system module, sorted by least score.
    static bool LoadRanks(const char* path);
    // The name in "options.cfg"; "" when it is missing or unreadable.
    static std::string ReadOptionsFile();
    static bool WriteOptionsFile();

    static const std::vector<ProfileRank>& Ranks();
    static const std::map<std::string, PlayerProfile>& Profiles();
    static const std::string& CurrentName();
    static const std::map<std::string, std::string>& SettingsFilePaths();

    // Paths below U, "" while there is no user data folder (then nothing is read or written).
    static const std::string& UserDataFolder();
    static std::string ProfilesFolder();
    // The name of the profile's folder on disk, which its files take too: the profile name in UTF-8, or its
    // code-page bytes when only a folder of that name is there.
    static std::string FolderName(const std::string& name);
    static std::string ProfileFolder(const std::string& name);
    // U/Profiles/FOLDER/FOLDER<extension>.
    static std::string ProfileFilePath(const std::string& name, const char* extension);
    static std::string SettingsFilePath(const std::string& name);
    static std::string ProgressFilePath(const std::string& name);
    // Creates the last element of the path; an existing folder is no error.
    static bool CreateFolder(const std::string& path);

    // Tests: the profile (kept by the caller) is current whatever the manager holds; null ends that.
    static void SetCurrentProfileForTesting(PlayerProfile* profile);
    // Tests: forgets profiles, ranks, names and the user data folder.
    static void ResetForTesting();
};
