/*
 * Computes plates pixel by pixel: coverage of the outer outline becomes alpha, and coverage of a
 * smaller outline inside it blends the border into a vertical gradient. Panel and ButtonPlate only
 * choose colours for Plate.
 */
#include "Plates.h"

#include <algorithm>
#include <cmath>

// Measures from the pixel's centre to the nearest point of the rectangle through the corner
// centres. For 20 x 20 and radius 5, pixel (0,0) is 6.36 away and gets 0; pixel (0,10) is 4.5 away
// and gets 1. The radius must not exceed half of either side.
float RoundRectCover(int px, int py, int w, int h, float radius)
{
    const float x = px + 0.5f, y = py + 0.5f;
    const float cx = std::clamp(x, radius, w - radius), cy = std::clamp(y, radius, h - radius);
    const float d = std::hypot(x - cx, y - cy);
    return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
}

Canvas Plate(int w, int h, uint32_t body, uint32_t border, float radius, float highlight)
{
    Canvas c(w, h, 0);
    const uint32_t top = Lerp(body, 0xFFFFFFFF, highlight), bottom = Lerp(body, 0xFF000000, 0.3f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cover = RoundRectCover(x, y, w, h, radius);
            if (cover <= 0) continue;
            // Inset by 2 on every side, which leaves a border two pixels wide.
            const float inner = RoundRectCover(x - 2, y - 2, w - 4, h - 4, std::max(1.0f, radius - 2));
            uint32_t colour = Lerp(top, bottom, static_cast<float>(y) / (h - 1));
            colour = Lerp(border, colour, inner);
            const uint32_t a = static_cast<uint32_t>(std::lround(((colour >> 24) & 0xFF) * cover));
            c.At(x, y) = (colour & 0x00FFFFFF) | (a << 24);
        }
    return c;
}

Canvas Panel(int w, int h)
{
    return Plate(w, h, 0xFF182430, 0xFFD8B050, 14);
}

Canvas ButtonPlate(int w, int h, int state, float radius)
{
    return Plate(w, h, kButtonStates[state].body, kButtonStates[state].border, radius, kButtonHighlight);
}
