#pragma once
// The game flow's globals: what is being played (location, player block, sub-location, game) and the flags the
// flow shares with the games, the dialogs and the profile. One instance each, for the whole run. The active
// player block, `CurrentPlayerIndex`, lives with the profiles (profile/PlayerBlockIndex.h), which read it too;
// `PendingSceneAction` and `EditingModeFlag` live with the shell (app/core/ShellState.h), which reads them too.
#include <cstdint>
#include <memory>
#include <string>

#include "GameResult.h"
#include "LocationFormat.h"
#include "PlayerBlockIndex.h"
#include "ShellState.h"
#include "SubLocationRules.h"

class CBaseGame;
class CBaseGui;
class hgeResourceManager;

// The running game, owned by the game flow; null while none runs.
extern CBaseGame* CurrentGame;
// The hidden-object HUD panel "right_menu" of layout 2, which owns it; null without one. The flow takes it at its
// initialisation and drops it when it is left, which the scene does before it unloads the layout.
extern CBaseGui* HudDialog;
// The location being played; its TechName is the location's name.
extern TLocation CurrentLocation;
// The location's resource script (backgrounds, comics, the map's pictures).
extern std::unique_ptr<hgeResourceManager> LocationResources;
// n of the running sub-location and the running game's place in its games; -1 none.
extern int32_t CurrentSubLocationNumber;
extern int32_t CurrentGameIndex;

// The records of the running game, pointing into CurrentLocation (cleared whenever it is reloaded).
struct FlowGameRecords {
    TSubLocation* subLocation = nullptr;  // the running sub-location
    TGame* recorded = nullptr;            // the game whose result is recorded
    const TGame* started = nullptr;       // the game of the last start
};
extern FlowGameRecords CurrentGameRecords;

extern bool PausedFlag;  // "ButtonPause": the running game is not updated
extern float HintCharge;  // seconds of charge of the hint button
// The level the next hidden-object scene opens (set by the location map when a location ends); empty: the
// profile's last location.
extern std::string RequestedLocationName;
// The location map is showing the end comics through "comics_dialog": their closing is not a flow step.
extern bool ComicsOutsideFlowFlag;
// 1 during the level-end countdown; set once the countdown has run out.
extern bool LevelEndingFlag;
extern bool LevelEndedFlag;

// Names of the game flow's steps; their places are the steps' numbers.
inline constexpr const char* const* GameFlowStepNames = kGameStepNames;
