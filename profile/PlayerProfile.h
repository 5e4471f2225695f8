#pragma once
// The player's profile record, as the rest of the game uses it.
// PLACEHOLDER until the profile subsystem is built: the members and operations other subsystems rely on, with
// minimal bodies; no profile file is read or written yet.
#include <string>

struct ProfileSettings {
    int music_volume = 0;  // 0 to 100
    int sound_volume = 0;  // 0 to 100
    bool full_screen = false;
    bool custom_cursor = false;
    bool relax_mode = false;
};

// How far the player has come; default-constructed it is empty.
struct ProfileProgress {
    bool story_finished = false;      // "Play" is disabled while set
    bool free_play_unlocked = false;  // "FreePlay" is enabled while set
};

class PlayerProfile {
public:
    std::string name;
    std::string rank_name;
    ProfileSettings settings;
    ProfileProgress progress;

    // Plays the background music, looped, at the music volume and applies the cursor choice.
    void ApplySettings();
    // Reads the saved progress; false when there is none, and always while FreePlayMode is set.
    bool LoadProgress();
    // Writes the profile's settings file.
    void WriteProfileFile();
};

// FreePlayMode, set by the main menu for free play (progress is then neither loaded nor saved), is the shell's.
#include "ShellState.h"
