/*
 * Defines the flow's shared state in its idle form: null pointers for no game or HUD, -1 for no
 * sub-location or game, flags cleared.
 */
#include "GameFlowGlobals.h"

#include "hgeResourceManager.h"

CBaseGame* CurrentGame = nullptr;
CBaseGui* HudDialog = nullptr;
TLocation CurrentLocation;
std::unique_ptr<hgeResourceManager> LocationResources;
int32_t CurrentSubLocationNumber = -1;
int32_t CurrentGameIndex = -1;
FlowGameRecords CurrentGameRecords;
bool PausedFlag = false;
float HintCharge = 0.0f;
std::string RequestedLocationName;
bool ComicsOutsideFlowFlag = false;
bool LevelEndingFlag = false;
bool LevelEndedFlag = false;
