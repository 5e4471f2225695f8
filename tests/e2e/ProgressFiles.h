#pragma once
// A player's progress file ("Profiles/NAME/NAME.save" in the user data folder) as the game writes it: one made for
// a player who has just arrived at a location of the story, and the game results read back from one.
#include <cstdint>
#include <string>
#include <vector>

// What the game writes when the story reaches a location: the location named, the record of player block 0 with
// its time budget, no game results yet.
void WriteArrivalProgress(const std::string& userData, const std::string& profile, const std::string& location,
                          int32_t timeLeft);

struct SavedGameResult {
    int32_t score = 0;
    int32_t subLocation = -1;
    int32_t game = -1;
    std::string gameState;  // the game's own state text
};

struct SavedProgress {
    bool read = false;  // the whole file was read
    std::string lastLocation;
    std::vector<SavedGameResult> results;
};

SavedProgress ReadSavedProgress(const std::string& userData, const std::string& profile);
