#pragma once
// The rule of the one score accumulator of every game, hidden-object finds and mini-games alike: every game adds
// its points through AddScore (adventure/ScoreAccumulator.h, beside the accumulator's record `ScoreCounter`),
// which start-up points here with InstallScoreAccumulator.
#include "ScoreAccumulator.h"

// Adds the points to `total`, unless force is off and no game runs or the running game has no time left;
// answers the points added (0 when refused). Negative points lower the total; it stops at the int32 range.
int AddScoreToCounter(int points, bool force);

// Makes AddScore add to ScoreCounter.
void InstallScoreAccumulator();
