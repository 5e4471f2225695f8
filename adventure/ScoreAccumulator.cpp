#include "ScoreAccumulator.h"

namespace {

int AddNothing(int, bool)
{
    return 0;
}

AddScoreFunction g_addScore = AddNothing;

void KeepNothing(int) {}

SetScoreBonusFunction g_setBonus = KeepNothing;

}  // namespace

void InstallAddScore(AddScoreFunction function)
{
    g_addScore = function ? function : AddNothing;
}

int AddScore(int points, bool force)
{
    return g_addScore(points, force);
}

void InstallSetScoreBonus(SetScoreBonusFunction function)
{
    g_setBonus = function ? function : KeepNothing;
}

void SetScoreBonus(int points)
{
    g_setBonus(points);
}
