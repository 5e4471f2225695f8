#include "ScoreCounter.h"

#include <algorithm>
#include <limits>

#include "CBaseGame.h"
#include "GameFlowGlobals.h"

int AddScoreToCounter(int points, bool force)
{
    // Points count only while the running game still has time, unless the caller forces them.
    if (!force && (!CurrentGame || CurrentGame->GetTimeLeft() <= 0)) return 0;
    const int32_t before = ScoreCounter.total;
    const int64_t sum = static_cast<int64_t>(before) + points;
    ScoreCounter.total = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return ScoreCounter.total - before;
}

void InstallScoreAccumulator()
{
    InstallAddScore(AddScoreToCounter);
}
