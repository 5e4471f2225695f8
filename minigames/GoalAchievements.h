#pragma once
// What a mini-game checks once its goal is reached: the game achievements of its end and of its speed (the
// "achievements" parameter's kinds "end" and "speed"), each awarded at most once a game.
class CBaseGame;

void CheckGoalAchievements(CBaseGame& game);
