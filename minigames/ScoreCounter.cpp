#include "ScoreCounter.h"

#include <algorithm>
#include <limits>

#include "CBaseGame.h"
#include "GameFlowGlobals.h"
#include "ScoreAccumulator.h"

TScoreCounter ScoreCounter;

namespace {

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t ShownScore()
{
    return ClampToInt32(static_cast<int64_t>(ScoreCounter.total) + ScoreCounter.extraPoints);
}

int AddScoreToCounter(int points, bool force)
{
    // Points count only while the running game still has time, unless the caller forces them.
    if (!force && (!CurrentGame || CurrentGame->GetTimeLeft() <= 0)) return 0;
    const int32_t before = ScoreCounter.total;
    ScoreCounter.total = ClampToInt32(static_cast<int64_t>(before) + points);
    return ScoreCounter.total - before;
}

void InstallScoreAccumulator()
{
    InstallAddScore(AddScoreToCounter);
    InstallSetScoreBonus([](int points) { ScoreCounter.extraPoints = points; });
}
