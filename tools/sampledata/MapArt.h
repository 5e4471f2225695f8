#pragma once
// The location maps of the sample game, one picture a location: its paper, its name, each place painted in with
// its name below, a dark plate at the top for the map's stage text and one at the foot for the caption of the
// place to play next (both white in the game). And the marks the map draws over a place by its state.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

// The stage text's plate (the layout's "level_name" row) and the caption's (every place's "text_position").
inline constexpr int kMapPlateLeft = 200, kMapPlateWidth = 624;
inline constexpr int kMapStageTop = 30, kMapStageHeight = 48;
inline constexpr int kMapCaptionTop = 682, kMapCaptionHeight = 44;
// A place's box on the map (its "position" is the box's corner, its "rect" 120 x 120) and the painted spot in it.
inline constexpr int kPlaceBox = 120;
inline constexpr float kPlaceSpotRadius = 46.0f;

struct MapPlace {
    int left = 0, top = 0;  // the place's "position" in its rooms file
    std::string name;       // painted below the box
    // Paints the place's picture into the spot about (cx, cy); a plain spot without one.
    std::function<void(Canvas&, float cx, float cy)> picture;
};

struct MapLook {
    uint32_t paper = 0xFFE8D8A8, paperEdge = 0xFFC8B080, frame = 0xFF6A4A28, ink = 0xFF2A1E10, path = 0xFF8A6A40;
    std::string title;  // the location's name, painted under the stage plate
    // Drawn over the paper before the paths and places (the ground of the location).
    std::function<void(Canvas&)> ground;
    bool joinPlaces = true;  // a dotted path from each place to the next
};

// The whole map (1024 x 768), in the fonts of the sample folder.
Canvas LocationMap(const std::filesystem::path& root, const MapLook& look, const std::vector<MapPlace>& places);

// The plates of the stage text and the caption alone, for a map drawn in a look of its own.
void PaintMapPlates(Canvas& c);

// The marks of a place's states, each 120 x 120 (drawn at the box's corner), side by side: open (a gold ring),
// under the pointer (a bright ring and glow), closed (the spot dimmed, a grey ring and a lock) and done (a green
// badge with a tick at the box's lower right, drawn over the open ring).
Canvas PlaceMarks();
// A tick of two strokes in a box of `size` about (cx, cy).
void DrawTick(Canvas& c, float cx, float cy, float size, uint32_t colour);
