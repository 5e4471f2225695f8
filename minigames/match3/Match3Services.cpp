#include "Match3Services.h"

#include "GameFlowGlobals.h"
#include "HintEventRecords.h"
#include "Match3Constants.h"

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
