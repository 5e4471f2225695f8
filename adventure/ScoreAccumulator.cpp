/*
 * Holds the score record and passes added points to a replaceable rule, kept in a pointer that is
 * never null.
 */
#include "ScoreAccumulator.h"

#include <algorithm>
#include <limits>

TScoreCounter ScoreCounter;

namespace {

int AddNothing(int, bool)
{
    return 0;
}

AddScoreFunction g_addScore = AddNothing;

}  // namespace

int32_t ShownScore()
{
    // Added in 64 bits, so the sum cannot overflow before the clamp: 2147483647 + 10 shows
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(ScoreCounter.total) + ScoreCounter.extraPoints;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void InstallAddScore(AddScoreFunction function)
{
    g_addScore = function ? function : AddNothing;
}

int AddScore(int points, bool force)
{
    return g_addScore(points, force);
}

void SetScoreBonus(int points)
{
    ScoreCounter.extraPoints = points;
}
