#pragma once
// The promts a mini-game fires once its goal is reached: kinds 0 and 5 of the game's "promts" parameter.
// PLACEHOLDER until the game base's promts are built: nothing is queued yet.
class CBaseGame;

inline constexpr int kGoalPromtKinds[] = {0, 5};

void FireGoalPromts(CBaseGame& game);
