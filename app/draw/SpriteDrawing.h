#pragma once
// The one way the game draws an engine sprite with a temporary colour, an additive glow, at a world position
// or stretched along a line. The sprite's own colour, texture rectangle and blend mode are as before when
// these return.
#include <optional>

#include "Engine.h"

class hgeSprite;

// Extra additive passes over a drawn sprite.
struct SpriteGlow {
    int count = 0;      // passes after the plain one
    float alpha = 0;    // 0 to 255
    DWORD colour = 0;   // only red, green and blue are used
};

// Screen coordinates. A vertical scale of 0 means the horizontal one. Nothing for a null sprite.
void DrawSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                std::optional<DWORD> colour = std::nullopt, const SpriteGlow* glow = nullptr);
// World coordinates: the position goes through the view transform and both scales are multiplied by its zoom.
void DrawSpriteAtWorld(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                       std::optional<DWORD> colour = std::nullopt);
// Stretches the sprite's texture rectangle from a to b (screen coordinates), its height kept.
void DrawSpriteLine(hgeSprite* sprite, float ax, float ay, float bx, float by,
                    std::optional<DWORD> colour = std::nullopt);
