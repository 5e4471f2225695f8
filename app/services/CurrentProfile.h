#pragma once
// What the shell and its services read of the current player profile. The profiles belong to a subsystem
// above this one: it registers a reader when it starts, so nothing here includes it. Until then, and while
// no profile exists, there is no current profile.

// The settings of the current profile that the shell reads, named as in the profile record.
struct CurrentProfileSettings {
    int music_volume = 0;  // 0 to 100
    int sound_volume = 0;  // 0 to 100
    bool full_screen = false;
    bool custom_cursor = false;  // the system cursor in place of the sprite cursors
    bool relax_mode = false;
};

// Fills the settings of the current profile; false when there is none.
using CurrentProfileReader = bool (*)(CurrentProfileSettings* settings);

// Registered by the profile subsystem at start-up; null takes it away.
void SetCurrentProfileReader(CurrentProfileReader reader);

// The current profile's settings; false, with the settings untouched, when there is no current profile.
bool ReadCurrentProfileSettings(CurrentProfileSettings* settings);
