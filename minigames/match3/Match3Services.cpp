#include "Match3Services.h"


bool FindCircleLight(int, hgeVector*)
{
    return false;
}

void ClearEndedGameHintFlag() {}

void RaiseFirstGoalHintEvent(int) {}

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
