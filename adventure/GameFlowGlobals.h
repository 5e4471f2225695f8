#pragma once
// PLACEHOLDER until the game flow and its sub-location rules are built: the flow's globals that the games read,
// defined here (no game runs, an empty location, no sub-location running, not paused, no level ending, no
// location resources), the rebuild of the sub-location opening rules, which does nothing, the opening check,
// which therefore finds every sub-location of the location open, and the last-game check of a sub-location,
// which answers false, so no location counts as complete. The game flow takes these definitions over.
#include <cstdint>
#include <memory>

#include "GameResult.h"
#include "LocationFormat.h"

class CBaseGame;
class hgeResourceManager;

// The running game, owned by the game flow; null while none runs.
extern CBaseGame* CurrentGame;
// The location being played.
extern TLocation CurrentLocation;
// The location's resource script (backgrounds, the close-up windows' pictures); null while none is open.
extern std::unique_ptr<hgeResourceManager> LocationResources;
// n of the running sub-location and the running game's place in its "Games"; -1 none.
extern int32_t CurrentSubLocationNumber;
extern int32_t CurrentGameIndex;
// Set by the HUD's pause button; while set the running game does not play.
extern bool PausedFlag;
// Set during the level-end countdown; set once the level end is over (the guided hints clear it every frame).
extern bool LevelEndingFlag;
extern bool LevelEndedFlag;

// The records of the running game, in the location data; null while none runs.
struct FlowGameRecords {
    TSubLocation* subLocation = nullptr;  // the running sub-location
    TGame* recorded = nullptr;            // the game whose result is recorded
    const TGame* started = nullptr;       // the game of the last start
};
extern FlowGameRecords CurrentGameRecords;

// Rebuilds the opening rules of the location's sub-locations.
void BuildSubLocationRules(const TLocation& location);
// Whether sub-location n of the location is open for the current profile: false when the location has no
// sub-location n; with no rules built every sub-location it has is open.
bool CheckSubLocationRules(int32_t n, const TLocation& location, bool* moodAllowed = nullptr);
// Whether the result is of the last game of sub-location n.
bool IsLastGameOfSubLocation(int32_t subLocation, const GameResult& result);
