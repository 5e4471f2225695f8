/*
 * Asks the game to check its end achievement, then its speed one.
 */
#include "GoalAchievements.h"

#include "CBaseGame.h"
#include "GameAchievementKinds.h"

void CheckGoalAchievements(CBaseGame& game)
{
    game.CheckGameAchievement(GameAchievementKind::End);
    game.CheckGameAchievement(GameAchievementKind::Speed);
}
