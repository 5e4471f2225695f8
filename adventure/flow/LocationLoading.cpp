/*
 * Replaces the current location and what hangs on it: descriptions, resource set and map rooms.
 * LoadLocation drops the old resources and records first, then has OpenLocationFiles read into a
 * local location that is moved out only on success. The resource set and the rooms come last,
 * because their paths are read from the new location.
 */
#include "LocationLoading.h"

#include <cstdio>
#include <cstdlib>

#include "EngineGlobal.h"
#include "GameFlowGlobals.h"
#include "HiddenObjectWorld.h"
#include "LocationFormat.h"
#include "hgeResourceManager.h"

namespace {

constexpr int kPlayerBlocks = 2;

}  // namespace

bool OpenLocationFiles(int mode, const std::string& name, const std::string& numberText, int /*gameIndex*/,
                       TLocation* out)
{
    if (out) out->Location.clear();
    TLocation read;
    if (!LoadLocationDescription(name.c_str(), &read)) {
        if (g_Hge)
            g_Hge->System_Log("Location \"%s\": %s cannot be read; it has no player blocks and no sub-locations",
                              name.c_str(), LocationFilePath(name, kLocationMainFile).c_str());
        // The name is kept so that the otherwise empty location can still be identified, and
        // loading goes on.
        read.TechName = name;
    }
    if (TPlayerBlockDesc* block = read.FindPlayerBlock(CurrentPlayerIndex))
        if (!block->Promts.empty()) LoadPromts(block->Promts.c_str(), &block->promts);
    // The flow's "-1" becomes -1, which is looked up like any other number; with "3" and a
    // sub-location 3 present, the function returns before the world is switched.
    const int n = std::atoi(numberText.c_str());
    const TSubLocation* sub = read.FindSubLocation(n);
    // Creating a location, and opening one game's scene for editing, are the scene editor's.
    if (mode != kOpenLocation || sub) return false;
    HiddenObjectWorld::Instance().SwitchLocation(LocationFilePath(name, kLocationObjectsFile).c_str(),
                                                 LocationFilePath(name, kLocationObjectsResources).c_str());
    // The world has already switched by now, so a call without an output still changes the
    // descriptions, though it answers false.
    if (!out || numberText != "-1") return false;
    *out = std::move(read);
    return true;
}

bool LoadLocation(const std::string& name)
{
    LocationResources.reset();
    CurrentGameRecords = FlowGameRecords();
    const bool opened = OpenLocationFiles(kOpenLocation, name, "-1", 0, &CurrentLocation);
    if (!opened) return false;
    LocationResources = std::make_unique<hgeResourceManager>(CurrentLocation.Resources.c_str());
    // Rooms are read for both blocks, whichever is active, while the promts were loaded for the
    // active one only.
    for (int index = 0; index < kPlayerBlocks; ++index) {
        TPlayerBlockDesc* block = CurrentLocation.FindPlayerBlock(index);
        if (block && !block->global_map.empty()) block->rooms.LoadMapRoomsFile(block->global_map.c_str());
    }
    return true;
}
