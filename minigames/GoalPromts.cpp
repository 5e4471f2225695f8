/*
 * Runs the game's achievement check for each kind in the header's list, in list order.
 */
#include "GoalPromts.h"

#include "CBaseGame.h"
#include "GameAchievementKinds.h"

// Ties the header's plain numbers to the named kinds at compile time.
static_assert(kGoalPromtKinds[0] == GameAchievementKind::End && kGoalPromtKinds[1] == GameAchievementKind::Speed);

void FireGoalPromts(CBaseGame& game)
{
    for (int kind : kGoalPromtKinds) game.CheckGameAchievement(kind);
}
