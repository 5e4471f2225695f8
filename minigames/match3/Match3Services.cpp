/*
 * Links the match-3 game to the running game flow and the hint events: it looks up a circle light,
 * clears the ended-level flag, reports first goals and asks a stored reader about the level-end
 * wait.
 */
#include "Match3Services.h"

#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "HintEventRecords.h"
#include "Match3Constants.h"

bool FindCircleLight(int index, hgeVector* position)
{
    GameFlow* flow = GameFlow::Active();
    float x = 0.0f, y = 0.0f;
    if (!flow || !flow->Circles().GetCirclePosition(index, &x, &y)) return false;
    // A null position only tests whether the light exists.
    if (position) *position = hgeVector(x, y);
    return true;
}

void ClearEndedGameHintFlag()
{
    LevelEndedFlag = false;
}

void RaiseFirstGoalHintEvent(int goal)
{
    if (goal == Match3::Goal::PairCells) HintEvents().firstPairGamePlay = true;
    if (goal == Match3::Goal::FallenCells) HintEvents().firstFallenGamePlay = true;
}

namespace {

LevelEndReader g_levelEnd = nullptr;

}  // namespace

void SetLevelEndReader(LevelEndReader reader)
{
    g_levelEnd = reader;
}

bool IsLevelEndPending()
{
    return g_levelEnd && g_levelEnd();
}
