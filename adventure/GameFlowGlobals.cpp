#include "GameFlowGlobals.h"

CBaseGame* CurrentGame = nullptr;
TLocation CurrentLocation;
int32_t CurrentSubLocationNumber = -1;
int32_t CurrentGameIndex = -1;
bool PausedFlag = false;
FlowGameRecords CurrentGameRecords;

void BuildSubLocationRules(const TLocation& /*location*/) {}

bool IsLastGameOfSubLocation(int32_t /*subLocation*/, const GameResult& /*result*/)
{
    return false;
}
