/*
 * Composes the location maps and the strip of place marks. LocationMap paints from the bottom up:
 * paper, ground, frame, paths, spots with their names, then plates and title, so the order of its
 * steps is the stacking order. PlaceMarks starts from an empty picture that will itself be laid
 * over a map, so its shapes go through Over, which composites both alphas, instead of
 * Canvas::Blend. Both rely on the box and spot sizes of the header, which keeps marks and painted
 * spots aligned.
 */
#include "MapArt.h"

#include <algorithm>
#include <cmath>

#include "FontText.h"
#include "Plates.h"

namespace {

void Paste(Canvas& into, const Canvas& picture, int x, int y)
{
    // Blending instead of copying leaves the map unchanged wherever the pasted picture is fully
    // transparent.
    for (int j = 0; j < picture.Height(); ++j)
        for (int i = 0; i < picture.Width(); ++i) into.Blend(x + i, y + j, picture.At(i, j));
}

// A colour laid over a pixel that may be transparent, as the game will lay the mark over the map: a mark's soft
// edges keep their colour instead of darkening toward the empty pixel's black.
void Over(Canvas& c, int x, int y, uint32_t colour, float cover)
{
    if (x < 0 || y < 0 || x >= c.Width() || y >= c.Height() || cover <= 0) return;
    uint32_t& d = c.At(x, y);
    const float sa = (colour >> 24) / 255.0f * cover, da = (d >> 24) / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
    for (int s = 0; s < 24; s += 8) {
        const float sc = (colour >> s) & 0xFF, dc = (d >> s) & 0xFF;
        // Each colour is weighted by its share of the resulting alpha. White at half cover over an
        // empty pixel gives sa 0.5, da 0 and oa 0.5, so the channel is 255 * 0.5 / 0.5 = 255 with
        // alpha 128, where Blend would store grey.
        out |= static_cast<uint32_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << s;
    }
    d = out;
}

void OverRing(Canvas& c, float cx, float cy, float r, float thickness, uint32_t colour)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            Over(c, x, y, colour, std::clamp(thickness / 2 - std::fabs(d - (r - thickness / 2)) + 0.5f, 0.0f, 1.0f));
        }
}

void OverDisc(Canvas& c, float cx, float cy, float r, uint32_t colour)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
            Over(c, x, y, colour, std::clamp(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.0f, 1.0f));
}

void OverRect(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Over(c, i, j, colour, 1.0f);
}

}  // namespace

void DrawTick(Canvas& c, float cx, float cy, float size, uint32_t colour)
{
    // The corners are fractions of the box, so the tick scales with it. At size 24 the strokes run
    // from (-7.2, 0.48) through (-1.92, 6.24) to (7.68, -5.76) about the centre.
    const float x0 = cx - size / 2, y0 = cy - size / 2;
    const float ax = x0 + size * 0.2f, ay = y0 + size * 0.52f, bx = x0 + size * 0.42f, by = y0 + size * 0.76f,
                ex = x0 + size * 0.82f, ey = y0 + size * 0.26f;
    // Overlapping discs make strokes with round ends and a round joint; the steps must stay closer
    // together than the disc radius or the stroke turns into dots.
    for (int i = 0; i <= 24; ++i) {
        const float t = i / 24.0f;
        c.Disc(ax + (bx - ax) * t, ay + (by - ay) * t, size * 0.09f, colour);
        c.Disc(bx + (ex - bx) * t, by + (ey - by) * t, size * 0.09f, colour);
    }
}

void PaintMapPlates(Canvas& c)
{
    Paste(c, Plate(kMapPlateWidth, kMapStageHeight, 0xFF182430, 0xFFD8B050, 14, 0.08f), kMapPlateLeft, kMapStageTop);
    Paste(c, Plate(kMapPlateWidth, kMapCaptionHeight, 0xFF182430, 0xFFD8B050, 14, 0.08f), kMapPlateLeft,
          kMapCaptionTop);
}

Canvas LocationMap(const std::filesystem::path& root, const MapLook& look, const std::vector<MapPlace>& places)
{
    Canvas c(1024, 768, 0);
    // The paper darkens in steps, one ring every 64 pixels from the centre. The farthest corner is
    // 640 away, giving 10 / 10 = 1, the upper limit Lerp can take.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = Lerp(look.paper, look.paperEdge, std::floor(std::hypot(x - 512.0f, y - 384.0f) / 64.0f) / 10.0f);
    if (look.ground) look.ground(c);
    c.Frame(16, 16, 992, 736, 6, look.frame);
    // The ways between the places, dotted.
    if (look.joinPlaces)
        for (size_t i = 1; i < places.size(); ++i) {
            const float ax = places[i - 1].left + kPlaceBox / 2.0f, ay = places[i - 1].top + kPlaceBox / 2.0f;
            const float bx = places[i].left + kPlaceBox / 2.0f, by = places[i].top + kPlaceBox / 2.0f;
            const float length = std::hypot(bx - ax, by - ay);
            // Dots keep 14 pixels clear of both spots. For places 200 apart d runs from 60 to 130,
            // eight dots; for places 120 or less apart there are none, so a zero length is never
            // divided by.
            for (float d = kPlaceSpotRadius + 14; d < length - kPlaceSpotRadius - 14; d += 10)
                c.Disc(ax + (bx - ax) * d / length, ay + (by - ay) * d / length, 2.5f, look.path);
        }
    const FontText& title = SampleFont(root, "Data/Fonts/fnt_title.fnt");
    const FontText& text = SampleFont(root, "Data/Fonts/fnt_main.fnt");
    for (const MapPlace& place : places) {
        const float cx = place.left + kPlaceBox / 2.0f, cy = place.top + kPlaceBox / 2.0f;
        // The larger disc goes first and shows as a rim 4 pixels wide round the spot.
        c.Disc(cx, cy, kPlaceSpotRadius + 4, Shade(look.frame, 0.1f));
        c.Disc(cx, cy, kPlaceSpotRadius, Shade(look.paper, -0.12f));
        if (place.picture) place.picture(c, cx, cy);
        text.DrawCentred(c, place.name, static_cast<int>(cx), place.top + kPlaceBox + 2, look.ink);
    }
    // The plates the game writes on in white, and the location's name under the first.
    PaintMapPlates(c);
    if (!look.title.empty()) title.DrawCentred(c, look.title, 512, kMapStageTop + kMapStageHeight + 4, look.ink);
    return c;
}

Canvas PlaceMarks()
{
    // The ring's outer radius is 54 in a half box of 60, which leaves 6 pixels to the cell's edge.
    constexpr float kMid = kPlaceBox / 2.0f, kRing = kPlaceSpotRadius + 8;
    Canvas c(4 * kPlaceBox, kPlaceBox, 0);
    // Open: a gold ring round the spot.
    OverRing(c, kMid, kMid, kRing, 6, 0xFFE0B040);
    // Under the pointer: a glow, then a bright ring.
    for (int r = 0; r < 8; ++r)
        OverRing(c, kPlaceBox + kMid, kMid, kRing + 2 + r, 1.5f, (static_cast<uint32_t>(150 - r * 18) << 24) | 0xFFF0A0);
    OverRing(c, kPlaceBox + kMid, kMid, kRing, 7, 0xFFFFF4C0);
    // Closed: the spot dimmed, a grey ring, a lock in the middle.
    const float closedX = 2 * kPlaceBox + kMid;
    // Radius 52 reaches under the grey ring, which covers 48 to 54, so no bright gap shows between
    // them.
    OverDisc(c, closedX, kMid, kRing - 2, 0xA0202428);
    OverRing(c, closedX, kMid, kRing, 6, 0xFF8A9096);
    OverRing(c, closedX, kMid - 10, 11, 4, 0xFFD0D4D8);
    // Drawn after the shackle's ring to hide its lower part: the ring spans y 39 to 61 and the
    // body starts at 54.
    OverRect(c, static_cast<int>(closedX) - 15, static_cast<int>(kMid) - 6, 30, 26, 0xFFD0D4D8);
    OverDisc(c, closedX, kMid + 5, 4, 0xFF40464C);
    // Done: a green badge with a white tick at the lower right.
    const float bx = 4 * kPlaceBox - 22.0f, by = kPlaceBox - 22.0f;
    // The centre lies 22 pixels from the cell's right and lower edges, so a radius of 19 stays
    // inside; the smaller disc leaves a dark rim 3 pixels wide.
    OverDisc(c, bx, by, 19, 0xFF1C5A2A);
    OverDisc(c, bx, by, 16, 0xFF30A048);
    DrawTick(c, bx, by, 24, 0xFFFFFFFF);
    return c;
}
