#pragma once
// What the location map and the game flow share of the map: the level-chosen lists of "GlobalMap.xml"
// (backgrounds, arrow places, stage texts, movies), the room being shown and its index in the player block's
// rooms, and the resource set the map was last built with. One of each for the whole run.
#include <optional>
#include <string>

#include "GlobalMapFormat.h"

class hgeResourceManager;

// The stage texts are held in the single-byte code page once loaded.
extern TGlobalMapAdvanced GlobalMapDesc;
extern TGlobalMapDesc CurrentMapRoom;
extern int CurrentMapRoomIndex;
extern hgeResourceManager* MapResources;  // not owned

// Reads "GlobalMap.xml" (disk, then the module; root "Global_Map_Desc") in place of every list and converts
// the stage texts; false, with the lists as they were, when it cannot be read.
bool LoadGlobalMapDesc(const char* path);

// The map level: the game of the current profile's result for its current sub-location; none without a
// profile or a result.
std::optional<int> MapLevel();

// The stage text of the map level (the first when the profile has no result yet); empty without a profile or
// texts.
std::string GetGlobalMapStageText();
