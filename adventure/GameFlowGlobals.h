#pragma once
// PLACEHOLDER until the game flow and its sub-location rules are built: the flow's globals that the game base
// reads, defined here (no game runs, an empty location), and the last-game check of a sub-location, which
// answers false, so no location counts as complete. The game flow takes these definitions over.
#include <cstdint>

#include "GameResult.h"
#include "LocationFormat.h"

class CBaseGame;

// The running game, owned by the game flow; null while none runs.
extern CBaseGame* CurrentGame;
// The location being played.
extern TLocation CurrentLocation;

// Whether the result is of the last game of sub-location n.
bool IsLastGameOfSubLocation(int32_t subLocation, const GameResult& result);
