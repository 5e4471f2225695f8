/*
 * Paints into a row-major array of ARGB pixels and passes it to the PNG writer. Gradient, FillRect
 * and Blob store pixels through At, which checks no bounds, so each keeps its coordinates inside
 * the picture itself. Disc and Ring turn distance into a coverage per pixel, scale the colour's
 * alpha by it and leave clipping and mixing to Blend. Lerp does the channel arithmetic under all
 * the mixing.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "ImageDecoder.h"

Canvas::Canvas(int width, int height, uint32_t fill) : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill) {}

uint32_t Lerp(uint32_t a, uint32_t b, float t)
{
    // Alpha is mixed like the other channels. t must lie in 0..1, or a channel would spill into
    // its neighbour; 0x00 to 0xFF at 0.5 gives 127.5, rounded to 128.
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
    }
    return out;
}

uint32_t Shade(uint32_t colour, float t)
{
    return Lerp(colour, t < 0 ? 0xFF000000 : 0xFFFFFFFF, std::fabs(t));
}

void Blob(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            if (x < 0 || y < 0 || x >= c.Width() || y >= c.Height()) continue;
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = dx * dx + dy * dy;
            if (d > 1.0f) continue;
            c.At(x, y) = Shade(colour, 0.35f * (-dx - dy) * 0.5f - (d > 0.8f ? 0.25f : 0.0f));
        }
}

void Canvas::Gradient(uint32_t top, uint32_t bottom)
{
    for (int y = 0; y < h_; ++y) {
        // Dividing by h_ - 1 makes the last row exactly the bottom colour; a single row takes the
        // top colour instead of dividing by zero.
        uint32_t c = Lerp(top, bottom, h_ > 1 ? static_cast<float>(y) / (h_ - 1) : 0.0f);
        for (int x = 0; x < w_; ++x) At(x, y) = c;
    }
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t color)
{
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) At(i, j) = color;
}

void Canvas::Blend(int x, int y, uint32_t color)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = (color >> 24) / 255.0f;
    uint32_t& d = At(x, y);
    uint32_t outA = std::max(d >> 24, color >> 24);
    // The larger alpha is kept, not a sum, so overlapping translucent shapes do not grow more
    // opaque. Colour mixes even with empty pixels: 0x80FFFFFF over 0 gives 0x80808080.
    d = (Lerp(d, color, a) & 0x00FFFFFF) | (outA << 24);
}

void Canvas::Disc(float cx, float cy, float r, uint32_t color)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            uint32_t a = static_cast<uint32_t>(std::lround((color >> 24) * cover));
            Blend(x, y, (color & 0x00FFFFFF) | (a << 24));
        }
    }
}

void Canvas::Ring(float cx, float cy, float r, float thickness, uint32_t color)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // r is the outer edge, so the band's middle lies at r - thickness / 2. With r 8 and
            // thickness 2, a pixel centre at distance 8 is half covered.
            float cover = std::clamp(thickness / 2 - std::fabs(d - (r - thickness / 2)) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            uint32_t a = static_cast<uint32_t>(std::lround((color >> 24) * cover));
            Blend(x, y, (color & 0x00FFFFFF) | (a << 24));
        }
    }
}

void Canvas::Frame(int x, int y, int w, int h, int t, uint32_t color)
{
    FillRect(x, y, w, t, color);
    FillRect(x, y + h - t, w, t, color);
    FillRect(x, y, t, h, color);
    FillRect(x + w - t, y, t, h, color);
}

bool Canvas::SavePng(const std::string& path) const
{
    return WritePngArgb(path, px_.data(), w_, h_);
}
