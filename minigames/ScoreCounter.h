#pragma once
// The one score accumulator of every game, hidden-object finds and mini-games alike. The game flow resets
// `total` when a game starts, shows `total` + `extraPoints`, and moves `total` into the profile when the game
// is won; every game adds its points through AddScore (adventure/ScoreAccumulator.h), which start-up points
// here with InstallScoreAccumulator.
#include <cstdint>

struct TScoreCounter {
    int32_t total = 0;  // points of the running game
    int32_t extraPoints = 0;  // the last global object's points the find game gave straight to the profile
};

// Lives for the whole run; tests reset it by assigning a fresh record.
extern TScoreCounter ScoreCounter;

// What the HUD shows.
int32_t ShownScore();

// Adds the points to `total`, unless force is off and no game runs or the running game has no time left;
// answers the points added (0 when refused). Negative points lower the total; it stops at the int32 range.
int AddScoreToCounter(int points, bool force);

// Makes AddScore add to ScoreCounter.
void InstallScoreAccumulator();
