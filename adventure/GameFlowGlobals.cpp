#include "GameFlowGlobals.h"

#include "hgeResourceManager.h"

CBaseGame* CurrentGame = nullptr;
TLocation CurrentLocation;
std::unique_ptr<hgeResourceManager> LocationResources;
int32_t CurrentSubLocationNumber = -1;
int32_t CurrentGameIndex = -1;
bool PausedFlag = false;
bool LevelEndingFlag = false;
bool LevelEndedFlag = false;
FlowGameRecords CurrentGameRecords;

void BuildSubLocationRules(const TLocation& /*location*/) {}

bool CheckSubLocationRules(int32_t n, const TLocation& location, bool* /*moodAllowed*/)
{
    return location.FindSubLocation(n) != nullptr;
}

bool IsLastGameOfSubLocation(int32_t /*subLocation*/, const GameResult& /*result*/)
{
    return false;
}
