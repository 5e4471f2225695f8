#include "ScoreAccumulator.h"

namespace {

int AddNothing(int, bool)
{
    return 0;
}

AddScoreFunction g_addScore = AddNothing;

}  // namespace

void InstallAddScore(AddScoreFunction function)
{
    g_addScore = function ? function : AddNothing;
}

int AddScore(int points, bool force)
{
    return g_addScore(points, force);
}
