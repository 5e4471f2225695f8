#pragma once
// How far the player has come.
// PLACEHOLDER until the progress file is built: only the two flags the main menu reads, and
// PlayerProfile::LoadProgress finds no saved progress.

// Default-constructed it is empty; the next-location scene puts a fresh one in place.
struct ProfileProgress {
    bool story_finished = false;      // "Play" is disabled while set
    bool free_play_unlocked = false;  // "FreePlay" is enabled while set
};
