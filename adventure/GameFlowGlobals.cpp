#include "GameFlowGlobals.h"

CBaseGame* CurrentGame = nullptr;
TLocation CurrentLocation;

bool IsLastGameOfSubLocation(int32_t /*subLocation*/, const GameResult& /*result*/)
{
    return false;
}
