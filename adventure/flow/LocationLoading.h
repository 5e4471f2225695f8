#pragma once
// Loading a location of the story: its "main.xml", the promts of the active player block, its object
// descriptions and their resources (through the hidden-object world), its resource set and the rooms of its
// player blocks' maps.
#include <string>

struct TLocation;

// The loader's modes: 3 opens a location (the game flow's, with the number text "-1"); 2, the editor's create,
// is the scene editor's own.
inline constexpr int kOpenLocationCreate = 2;
inline constexpr int kOpenLocation = 3;

// Frees LocationResources, opens the location into CurrentLocation, then opens its resource set and reads the
// rooms of player blocks 0 and 1. A location whose "main.xml" is missing loads as one without blocks and
// sub-locations. The records of the running game are dropped (they pointed into the old location).
bool LoadLocation(const std::string& name);

// The shared loader (mode 3 without a sub-location: the game flow's load). Reads "main.xml" into a location of
// its own, the active block's promts, switches the world's descriptions to the location's; with `out` and the
// number text "-1" hands the location over and answers true.
bool OpenLocationFiles(int mode, const std::string& name, const std::string& numberText, int gameIndex,
                       TLocation* out);
