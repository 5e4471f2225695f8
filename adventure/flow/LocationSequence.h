#pragma once
// The story's locations in playing order, read once at start-up from "Data/Scripts/Game/Maps.xml" (through the
// file-system module only), and the room of the free-play map of locations. The game flow takes the location to
// play from it; the maps ask it which location follows and which have been reached.
#include <set>
#include <string>
#include <vector>

#include "GlobalMapFormat.h"

struct TPlayerBlockDesc;

inline constexpr const char* kLocationListPath = "Data/Scripts/Game/Maps.xml";

struct LocationEntry {
    std::string name;  // the location's folder, its TechName and its player blocks' "Name"
    bool mini_game = false;
};

class LocationSequence {
public:
    LocationSequence() = delete;

    // ReadLevels, then the free-play room; the result is the room file's.
    static bool Load(const char* path);
    // Empties the list and reads it; false for a null path, a file the module cannot give, or a document
    // without "Levels".
    static bool ReadLevels(const char* path);
    static const LocationEntry* First();
    // Exact, case-sensitive.
    static const LocationEntry* FindByName(const std::string& name);
    // The name of the entry after the one the block's "Name" names; empty for the last or an unknown one.
    static std::string NextLocationName(const TPlayerBlockDesc& block);
    static std::string NextLocationName(const std::string& name);
    // Every entry name from the first up to the named one. An unknown name leaves only the first in the set and
    // gives false; false at once for an empty list.
    static bool CollectOpenLocations(const std::string& name, std::set<std::string>* out);
    static const TGlobalMapDesc& GetLocationsRoom();
    static const std::vector<LocationEntry>& Entries();
    // Empty again (tests).
    static void Reset();
};
