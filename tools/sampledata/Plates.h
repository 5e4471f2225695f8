#pragma once
// The rounded plates the sample game's controls are drawn from: buttons in their five states, panels.
#include <cstdint>

#include "Canvas.h"

// How much of a pixel lies inside a rectangle with round corners (anti-aliased along the corners).
float RoundRectCover(int px, int py, int w, int h, float radius);

// A rounded plate lighter toward the top (by `highlight` toward white), darker toward its bottom edge, with a
// thin border; transparent outside, so the pixel-exact hit test of the main menu follows its outline.
Canvas Plate(int w, int h, uint32_t body, uint32_t border, float radius, float highlight = 0.25f);

struct StateColours {
    uint32_t body;
    uint32_t border;
};

// Normal, hover, pressed, pressed under the mouse, disabled: each dark enough behind its white label for a
// contrast of at least 4.5:1 across the label's rows, the hover one lighter than the others.
inline constexpr StateColours kButtonStates[] = {
    {0xFF2A64A4, 0xFFD8E8FF},
    {0xFF3370B0, 0xFFFFFFFF},
    {0xFF1B4778, 0xFFA8C8F0},
    {0xFF2A5E98, 0xFFFFF0A0},
    {0xFF58595C, 0xFFA0A4A8},
};

// A button of that state: a plate of its colours with a faint highlight, so its white label stays readable.
inline constexpr float kButtonHighlight = 0.12f;
Canvas ButtonPlate(int w, int h, int state, float radius);

// An opaque dark panel with a gold frame: what lies beneath a dialog does not show through it.
Canvas Panel(int w, int h);
