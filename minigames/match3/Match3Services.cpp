#include "Match3Services.h"

#include "GameFlow.h"

bool FindCircleLight(int index, hgeVector* position)
{
    GameFlow* flow = GameFlow::Active();
    float x = 0.0f, y = 0.0f;
    if (!flow || !flow->Circles().GetCirclePosition(index, &x, &y)) return false;
    if (position) *position = hgeVector(x, y);
    return true;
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
