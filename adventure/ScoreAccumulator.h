#pragma once
// The one score accumulator that every game adds its points to. It belongs to the mini-games, which build on
// this subsystem: start-up installs theirs (minigames/ScoreCounter.h, InstallScoreAccumulator). Until something
// installs one, AddScore adds nothing and answers 0, as it does while no game runs.

// Adds the points unless force is off and no game with time left runs; answers the points added.
using AddScoreFunction = int (*)(int points, bool force);

// Null puts the default back.
void InstallAddScore(AddScoreFunction function);
int AddScore(int points, bool force);

// The bonus beside the points: the last completed global object's points, which the find game gives straight to
// the profile and the HUD shows with the score. Installed with the accumulator; until then it is kept nowhere.
using SetScoreBonusFunction = void (*)(int points);
void InstallSetScoreBonus(SetScoreBonusFunction function);
void SetScoreBonus(int points);
