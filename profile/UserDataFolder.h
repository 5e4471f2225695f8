#pragma once
// Where the player's files live: the game's folder in the user's data folder, and the names allowed to become
// folders and files in it.
#include <string>
#include <string_view>

// Names the game's user data folder itself when set (tests point it at a folder of their own).
inline constexpr const char* kUserDataVariable = "GAME_USER_DATA";

// The game's user data folder: $GAME_USER_DATA when set, else the folder named by GameParams "game_name" in
// $XDG_DATA_HOME (when absolute) or ~/.local/share. "" when there is none: no home folder, or a game name
// that is empty or not a plain folder name.
std::string GetUserDataFolder();

// Entries of the profiles folder that the folder scheme itself uses; no profile may be named so.
inline constexpr std::string_view kReservedFolderNames[] = {".svn", "options.cfg", "Thumbs.db"};
// Saves write a temporary file of this prefix beside the target before renaming it over the target.
inline constexpr std::string_view kTempFilePrefix = ".write-";

// A name that stays one entry of its folder: not empty, not "." or "..", none of the reserved names, not
// starting like a save's temporary file, and without '/', '\\' or a zero byte. Profile names come from the
// player and become folder and file names.
bool IsSafeFolderName(std::string_view name);
// A name a new or renamed profile may take: a safe folder name without control characters (a tab, a line
// break), which no list shows and no player can type back.
bool IsAcceptedProfileName(std::string_view name);

// The name a profile's folder and files take on disk: the profile name (kept in the single-byte code page inside
// the files) in UTF-8. A folder of an earlier build, named in the code page, is still found by the caller.
std::string FolderNameInUtf8(const std::string& name);

// The lock a copy of the game holds on its user data folder for its run, so that two copies (two installs, two
// versions) never write over each other's profiles. Held until destroyed.
class UserFolderLock {
public:
    UserFolderLock() = default;
    ~UserFolderLock();
    UserFolderLock(UserFolderLock&& other) noexcept;
    UserFolderLock& operator=(UserFolderLock&& other) noexcept;

    // Takes the lock on the folder (the file ".lock" in it). False when another process holds it; *holder then
    // says which (its process number as it wrote it). A folder where no lock can be made is run without one.
    bool Acquire(const std::string& folder, std::string* holder);
    const std::string& Folder() const { return folder_; }
    void Release();

private:
    int fd_ = -1;
    std::string folder_;
};
inline constexpr const char* kUserFolderLockName = ".lock";
