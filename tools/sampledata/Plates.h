#pragma once
// The rounded plates the sample game's controls are drawn from: buttons in their five states, panels.
#include <cstdint>

#include "Canvas.h"

// How much of a pixel lies inside a rectangle with round corners (anti-aliased along the corners).
float RoundRectCover(int px, int py, int w, int h, float radius);

// A rounded plate with a lighter top half, a darker bottom edge and a thin border; transparent outside, so
// the pixel-exact hit test of the main menu follows its outline.
Canvas Plate(int w, int h, uint32_t body, uint32_t border, float radius);

struct StateColours {
    uint32_t body;
    uint32_t border;
};

// Normal, hover, pressed, pressed under the mouse, disabled.
inline constexpr StateColours kButtonStates[] = {
    {0xFF2E6FB0, 0xFFD8E8FF},
    {0xFF4A92DA, 0xFFFFFFFF},
    {0xFF1B4778, 0xFFA8C8F0},
    {0xFF2A5E98, 0xFFFFF0A0},
    {0xFF6E7378, 0xFFA0A4A8},
};

// A translucent dark panel with a gold frame.
Canvas Panel(int w, int h);
