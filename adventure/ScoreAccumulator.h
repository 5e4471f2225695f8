#pragma once
// The one score accumulator that every game adds its points to: its record, which the game flow resets, shows
// and moves into the profile, and AddScore, through which every game adds. The rule behind AddScore belongs to
// the mini-games, which build on this subsystem: start-up installs theirs (minigames/ScoreCounter.h,
// InstallScoreAccumulator). Until something installs one, AddScore adds nothing and answers 0.
#include <cstdint>

struct TScoreCounter {
    int32_t total = 0;  // points of the running game
    int32_t extraPoints = 0;  // the last global object's points the find game gave straight to the profile
};

// Lives for the whole run; tests reset it by assigning a fresh record.
extern TScoreCounter ScoreCounter;

// What the HUD shows: total + extraPoints, held to the int32 range.
int32_t ShownScore();

// Adds the points unless force is off and no game with time left runs; answers the points added.
using AddScoreFunction = int (*)(int points, bool force);

// Null puts the default back.
void InstallAddScore(AddScoreFunction function);
int AddScore(int points, bool force);

// The bonus beside the points: the last completed global object's points, which the find game gives straight to
// the profile and the HUD shows with the score (ScoreCounter.extraPoints).
void SetScoreBonus(int points);
