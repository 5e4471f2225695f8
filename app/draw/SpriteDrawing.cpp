/*
 * Draws hgeSprites with a temporary colour, glow, scale or texture rectangle, and puts the
 * sprite's own settings back afterwards, since other callers may share it. DrawSprite takes screen
 * coordinates; DrawSpriteAtWorld converts world coordinates first. Both go through RenderColoured,
 * and DrawSpriteLine builds on DrawSprite.
 */
#include "SpriteDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

// Additive alpha, colour multiplication, no z write: the engine's blend value 0.
constexpr int kGlowBlend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;

// The four corners' colours: a sprite may carry a different one at each corner.
struct CornerColours {
    explicit CornerColours(const hgeSprite& sprite)
    {
        for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = sprite.GetColor(i);
    }
    void Restore(hgeSprite& sprite) const
    {
        for (int i = 0; i < 4; ++i) sprite.SetColor(corners[static_cast<size_t>(i)], i);
    }
    std::array<DWORD, 4> corners{};
};

void RenderColoured(hgeSprite& sprite, float x, float y, float rotation, float hscale, float vscale,
                    std::optional<DWORD> colour)
{
    if (!colour) {
        sprite.RenderEx(x, y, rotation, hscale, vscale);
        return;
    }
    const CornerColours own(sprite);
    // Without a corner index this overwrites all four corners, hence the copy taken before it.
    sprite.SetColor(*colour);
    sprite.RenderEx(x, y, rotation, hscale, vscale);
    own.Restore(sprite);
}

}  // namespace

void DrawSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                std::optional<DWORD> colour, const SpriteGlow* glow)
{
    if (!sprite) return;
    RenderColoured(*sprite, x, y, rotation, hscale, vscale, colour);
    if (!glow || glow->count <= 0) return;
    const CornerColours own(*sprite);
    const int blend = sprite->GetBlendMode();
    sprite->SetBlendMode(kGlowBlend);
    // An alpha outside 0 to 255 would spill into the colour bits.
    const DWORD alpha = static_cast<DWORD>(std::clamp(static_cast<int>(glow->alpha), 0, 255));
    // The glow colour's own top byte is masked off: alpha 128 with colour 0xFFFF0000 gives
    // 0x80FF0000.
    sprite->SetColor(alpha << 24 | (glow->colour & 0xFFFFFF));
    // The passes add up, so a higher count gives a brighter glow.
    for (int i = 0; i < glow->count; ++i) sprite->RenderEx(x, y, rotation, hscale, vscale);
    own.Restore(*sprite);
    sprite->SetBlendMode(blend);
}

void DrawSpriteAtWorld(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                       std::optional<DWORD> colour)
{
    if (!sprite) return;
    const hgeVector world(x, y);
    hgeVector screen;
    ViewTransform::WorldToScreen(&screen, &world);
    const float zoom = ViewTransform::zoom;
    // Zoom scales the size as well as the position: hscale 2 at zoom 0.5 draws at 1.
    RenderColoured(*sprite, screen.x, screen.y, rotation, hscale * zoom, vscale * zoom, colour);
}

void DrawSpriteLine(hgeSprite* sprite, float ax, float ay, float bx, float by, std::optional<DWORD> colour)
{
    if (!sprite) return;
    const float dx = bx - ax, dy = by - ay;
    const float angle = std::atan2(dy, dx);
    const float length = std::sqrt(dx * dx + dy * dy);
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    // The rectangle's width becomes the line's length, so the picture is cut or repeated, not
    // stretched: (0, 0) to (30, 40) takes 50 texels.
    sprite->SetTextureRect(tx, ty, length, th);
    // RenderEx takes a vertical scale of 0 to mean the same as the horizontal one, so the line
    // keeps its full thickness.
    DrawSprite(sprite, ax, ay, angle, 1.0f, 0.0f, colour);
    sprite->SetTextureRect(tx, ty, tw, th);
}
