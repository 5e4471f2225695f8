#pragma once
// What a mini-game fires once its goal is reached: the game achievements of its end and of its speed (the
// "achievements" parameter's kinds "end" and "speed"), each awarded at most once a game.
class CBaseGame;

inline constexpr int kGoalPromtKinds[] = {0, 5};

void FireGoalPromts(CBaseGame& game);
