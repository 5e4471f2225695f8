#pragma once
// One player's record: name, rank, settings, progress and score, with the settings file NAME.prf in the
// profile's folder that keeps name, rank and settings between runs.
#include <cstdint>
#include <string>

#include "ProfileProgress.h"

class RecordedGame;
struct TGame;
struct TLocation;
struct TSubLocation;

// Copied as a whole by the settings dialog, so the order of the members is part of its interface.
struct ProfileSettings {
    int32_t music_volume = 0;  // 0 to 100
    int32_t sound_volume = 0;  // 0 to 100
    bool full_screen = false;
    bool custom_cursor = false;  // the system cursor in place of the sprite cursors
    bool relax_mode = false;     // no time limits
    bool play_back = false;
    int32_t jigsaw_difficulty = 0;  // 0 to 3
    bool jigsaw_image = true;
    bool jigsaw_picture = true;
    bool jigsaw_cells = true;
    bool jigsaw_extra = true;

    bool operator==(const ProfileSettings&) const = default;
};

// The ranges a settings file's values are held to when read.
inline constexpr int32_t kMinVolume = 0;
inline constexpr int32_t kMaxVolume = 100;
inline constexpr int32_t kMaxJigsawDifficulty = 3;

// Name and rank texts, then the fields below; the difficulty stands before the eight bytes in the file.
inline constexpr int kSettingsFileFixedBytes = 28;

class PlayerProfile {
public:
    std::string name;
    std::string rank_name;
    ProfileSettings settings;
    ProfileProgress progress;
    int32_t score = 0;

    // Sets name and rank, takes the default settings and writes the settings file; false for a null argument.
    bool InitProfile(const char* profileName, const char* rankName);
    // The four settings GameParams gives a new profile.
    void ApplyDefaultSettings();
    // Plays the background music, looped, at the music volume and applies the cursor choice.
    void ApplySettings();
    // Replaces the whole settings block and applies it.
    void SetSettings(const ProfileSettings& replacement);
    // While the settings dialog's controls move: the volumes change, the profile does not.
    void SetMusicVolume(int volume);
    void SetEffectsVolume(int volume);
    // Writes NAME.prf into the profile's folder (created when missing). False when it cannot be written, or
    // when the name is not one that may become a folder.
    bool WriteProfileFile();
    // Reads a settings file into this fresh profile, ranks it and writes the file back in full. False when the
    // file cannot be opened or read, or names its profile with a name that may not become a folder.
    bool ReadProfileFile(const char* path);
    // The highest rank whose least score the score reaches; the rank name stays when none does.
    void UpdateRank();
    // Reads (true) or writes (false) the progress file NAME.save. The score is set to the progress's total
    // score; writing then ranks the profile and rewrites its settings file. False when the file cannot be
    // opened or created, is of another version, or a read fails; what was read before a failure stays.
    bool SerializeProgress(bool read);
    // Reads the saved progress; false when there is none. While FreePlayMode is set nothing is read: the game
    // results are emptied and the result is false.
    bool LoadProgress();
    // Writes the progress, except while FreePlayMode is set.
    void SaveProgress();
    // Stores the running game's result under the sub-location's number and a copy under the number + 1000 (a
    // main game) or + 10000 (a sub-game), then saves. `flag` lets the game add its extra state. Nothing in free
    // play, without a sub-location or game record, or when the record holds no running game.
    void RecordGameResult(const TLocation& location, const TSubLocation* subLocation, const TGame* game, bool flag,
                          RecordedGame* running);
    // Takes one of the item from the inventory of the active player block; true when none is left of it.
    bool ConsumeLocationItem(const std::string& itemName);

    // The bytes of the settings file.
    std::string SettingsFileBytes() const;
};

// Reads a progress file into the record as a load does: the fields before a damage are kept, the rest as the
// file ends there. False when the file cannot be opened or its version is not kProgressFileVersion. *damage says
// what went wrong and at which byte, "" for a file read whole.
bool ReadProgressFile(const std::string& path, ProfileProgress* progress, std::string* damage);

// FreePlayMode, set by the main menu for free play (progress is then neither loaded nor saved), is the shell's.
#include "ShellState.h"
