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
