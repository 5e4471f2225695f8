#include "Match3Services.h"

#include "GameFlowGlobals.h"
#include "HintEventRecords.h"

namespace {

// The goal codes the hints wait for.
constexpr int kPairGoal = 5;
constexpr int kFallenGoal = 4;

}  // namespace

bool FindCircleLight(int, hgeVector*)
{
    return false;
}

void ClearEndedGameHintFlag()
{
    LevelEndedFlag = false;
}

void RaiseFirstGoalHintEvent(int goal)
{
    if (goal == kPairGoal) HintEvents().firstPairGamePlay = true;
    if (goal == kFallenGoal) HintEvents().firstFallenGamePlay = true;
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
