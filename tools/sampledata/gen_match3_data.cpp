// gen_match3_data <sample-data folder>: the pictures and sounds of the sample game's match-3 boards in the
// workshop: five gems of five shapes and colours (ruby disc, emerald square, sapphire diamond, topaz triangle,
// amethyst hexagon), each in twelve 56 x 56 frames (four resting with a glint passing, four selected with a
// pulsing halo, four taken: shrinking and fading in a spark ring); the special pieces drawn alike (the heart
// locket that leaves with its pair, the anchor that sinks out of the board, the crown that traps take); the
// board's cell, the cells with one and two layers of ice left and the hint ring; the frames round the boards of
// 7 x 6, 7 x 4 and 6 x 5 cells; the ice cracking, the trap's spikes, the divide arrow across a gap, the gun, the
// spend chain's arrow; the four items' icons (bomb, blaster, rocket, shuffle); the gauge of a collected gem; the
// workshop behind the boards and its map; the game-type buttons; the glints of a stretched line (a particle
// system); and the boards' sounds. Deterministic, so the committed files can be
// checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LittleEndian.h"
#include "MapArt.h"
#include "Plates.h"
#include "SampleDataOutput.h"
#include "ToneWav.h"

namespace {

constexpr int kFrame = 56;
constexpr int kFramesPerState = 4;
constexpr int kStates = 3;  // resting, selected, taken
constexpr int kCell = 64;
constexpr float kPi = 3.14159265f;
// The centres of the workshop map's circles, as the places of Global_Map.xml stand over them.
constexpr int kMapCentres[8][2] = {{188, 260}, {400, 260}, {612, 260}, {824, 260},
                                   {188, 520}, {400, 520}, {612, 520}, {824, 520}};

struct Gem {
    uint32_t light, dark;
    // Whether the point (centred, in units of the gem's half size) lies inside the shape.
    std::function<bool(float, float)> inside;
};

const Gem kGems[] = {
    {0xFFFF8080, 0xFFB01020, [](float x, float y) { return x * x + y * y <= 1.0f; }},
    {0xFF80F0A0, 0xFF108040, [](float x, float y) { return std::fabs(x) <= 0.85f && std::fabs(y) <= 0.85f; }},
    {0xFF90B8FF, 0xFF1838B0, [](float x, float y) { return std::fabs(x) + std::fabs(y) <= 1.0f; }},
    {0xFFFFF080, 0xFFC08010, [](float x, float y) { return y <= 0.8f && y >= -1.0f + 1.9f * std::fabs(x) - 0.05f; }},
    {0xFFE0A0FF, 0xFF602090,
     [](float x, float y) {
         const float ax = std::fabs(x), ay = std::fabs(y);
         return ay <= 0.87f && ax * 0.87f + ay * 0.5f <= 0.87f;
     }},
};

// One frame of a gem at its scale and alpha share, with a glint at the given place across it (0..1).
void DrawGem(Canvas& c, int ox, int oy, const Gem& gem, float scale, float alpha, float glint)
{
    const float half = kFrame / 2.0f - 3.0f;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) {
            const float px = (x + 0.5f - kFrame / 2.0f) / (half * scale);
            const float py = (y + 0.5f - kFrame / 2.0f) / (half * scale);
            if (!gem.inside(px, py)) continue;
            // Light from the upper left, a glint band moving across.
            float t = std::clamp((px + py + 1.4f) / 2.8f, 0.0f, 1.0f);
            uint32_t colour = Lerp(gem.light, gem.dark, t);
            const float band = std::fabs((px - py) * 0.5f - (glint * 2.4f - 1.2f));
            if (band < 0.12f) colour = Lerp(colour, 0xFFFFFFFF, 0.6f * (1.0f - band / 0.12f));
            const bool rim = !gem.inside(px * 1.12f, py * 1.12f);
            if (rim) colour = Lerp(colour, 0xFF101010, 0.45f);
            const uint32_t a = static_cast<uint32_t>(std::lround(255 * alpha));
            c.Blend(ox + x, oy + y, (colour & 0x00FFFFFF) | (a << 24));
        }
}

Canvas Pieces()
{
    Canvas c(kFrame * kFramesPerState * kStates, kFrame * 5, 0);
    for (int g = 0; g < 5; ++g) {
        const int oy = g * kFrame;
        for (int f = 0; f < kFramesPerState; ++f) {
            // Resting: the glint passes once per cycle.
            DrawGem(c, f * kFrame, oy, kGems[g], 0.9f, 1.0f, f / 3.0f);
            // Selected: a white halo pulses round the gem.
            const int sx = (kFramesPerState + f) * kFrame;
            c.Ring(sx + kFrame / 2.0f, oy + kFrame / 2.0f, 27.0f, 3.0f + f % 2 * 2, 0xC0FFFFFF);
            DrawGem(c, sx, oy, kGems[g], 0.9f + 0.03f * (f % 2), 1.0f, 0.5f);
            // Taken: the gem shrinks and fades inside a widening ring of sparks.
            const int tx = (2 * kFramesPerState + f) * kFrame;
            DrawGem(c, tx, oy, kGems[g], 0.8f - 0.18f * f, 1.0f - 0.22f * f, 0.5f);
            for (int s = 0; s < 8; ++s) {
                const float a = s * kPi / 4 + f * 0.3f;
                const float r = 22.0f + 2.0f * f;
                c.Disc(tx + kFrame / 2.0f + r * std::cos(a), oy + kFrame / 2.0f + r * std::sin(a), 2.5f,
                       Lerp(0xFFFFFFC0, 0x00FFFFC0, f / 4.0f));
            }
        }
    }
    return c;
}

// The board's cells: a plain cell, one layer of ice, two layers; then the four frames of the hint ring.
Canvas Cells()
{
    Canvas c(kCell * 7, kCell, 0);
    auto tile = [&c](int ox, uint32_t top, uint32_t bottom) {
        for (int y = 1; y < kCell - 1; ++y)
            for (int x = 1; x < kCell - 1; ++x) c.At(ox + x, y) = Lerp(top, bottom, y / float(kCell));
        c.Frame(ox + 1, 1, kCell - 2, kCell - 2, 1, 0x60FFFFFF);
    };
    tile(0, 0xC0283C5C, 0xC01A2840);
    tile(kCell, 0xD08CC8E8, 0xD05A98C0);
    tile(2 * kCell, 0xE0C0E8FF, 0xE078B4DC);
    for (int k = 0; k < 2; ++k) c.Frame(kCell * (1 + k) + 6, 6, kCell - 12, kCell - 12, 2, 0x90FFFFFF);
    c.Frame(2 * kCell + 12, 12, kCell - 24, kCell - 24, 2, 0x90FFFFFF);
    for (int f = 0; f < 4; ++f)
        c.Ring(kCell * (3 + f) + kCell / 2.0f, kCell / 2.0f, 26.0f + f, 3.0f, 0xE0FFF0A0 - (static_cast<uint32_t>(f) << 28));
    return c;
}

// A carved wooden frame half a cell wide round a board of that many cells.
Canvas Border(int columns, int rows)
{
    const int w = (columns + 1) * kCell, h = (rows + 1) * kCell;
    Canvas c(w, h, 0);
    const int edge = kCell / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min({x, y, w - 1 - x, h - 1 - y});
            if (d >= edge) continue;
            const float grain = 0.5f + 0.5f * std::sin(x * 0.21f + y * 0.07f + std::sin(y * 0.05f) * 3);
            uint32_t colour = Lerp(0xFF7A4A22, 0xFF4E2C12, grain);
            if (d < 3 || d > edge - 4) colour = 0xFF2A180A;
            c.At(x, y) = colour;
        }
    return c;
}

// The workshop behind the board: planks on the wall, a bench and a lamp's glow.
Canvas Workshop()
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const int plank = x / 96;
            const uint32_t base = plank % 2 ? 0xFF5C3C22 : 0xFF523418;
            uint32_t colour = Lerp(base, 0xFF2A1A0C, y / 900.0f);
            if (x % 96 < 2) colour = 0xFF1E1208;
            c.At(x, y) = colour;
        }
    c.FillRect(0, 690, 1024, 78, 0xFF3A2412);
    c.FillRect(0, 686, 1024, 4, 0xFF1A1008);
    for (int r = 220; r > 0; r -= 4) c.Disc(900, 90, static_cast<float>(r), 0x06FFE0A0);
    return c;
}

// The special pieces, drawn as the gems are: a heart locket, an anchor, a crown.
const Gem kSpecials[] = {
    {0xFFFFC0D8, 0xFFB03060,
     [](float x, float y) {
         const float X = x * 1.2f, Y = -y * 1.2f + 0.3f;
         const float a = X * X + Y * Y - 1.0f;
         return a * a * a - X * X * Y * Y * Y <= 0.0f;
     }},
    {0xFFB8C4D0, 0xFF3A4654,
     [](float x, float y) {
         const float ax = std::fabs(x);
         const float ring = std::hypot(x, y + 0.72f);
         if (ring <= 0.24f && ring >= 0.1f) return true;          // the ring at the top
         if (ax <= 0.11f && y >= -0.5f && y <= 0.8f) return true;  // the shank
         if (ax <= 0.5f && y >= -0.38f && y <= -0.26f) return true;  // the stock
         const float arm = std::hypot(x, y - 0.05f);
         if (y >= 0.25f && arm >= 0.62f && arm <= 0.8f) return true;  // the arms
         return y >= 0.1f && y <= 0.45f && ax >= 0.62f && ax <= 0.9f && (y - 0.1f) >= (0.9f - ax) * 0.9f;  // flukes
     }},
    {0xFFFFF0A0, 0xFFC08810,
     [](float x, float y) {
         if (y >= 0.35f && y <= 0.78f && std::fabs(x) <= 0.82f) return true;  // the band
         if (y < -0.8f || y > 0.35f) return false;
         // Three spikes from the band up to their tips at -0.7, 0 and 0.7.
         for (float tip : {-0.62f, 0.0f, 0.62f}) {
             const float half = 0.3f * (y + 0.8f) / 1.15f;
             if (std::fabs(x - tip) <= half) return true;
         }
         return false;
     }},
};

Canvas Specials()
{
    Canvas c(kFrame * kFramesPerState * kStates, kFrame * 3, 0);
    for (int g = 0; g < 3; ++g) {
        const int oy = g * kFrame;
        for (int f = 0; f < kFramesPerState; ++f) {
            DrawGem(c, f * kFrame, oy, kSpecials[g], 0.92f, 1.0f, f / 3.0f);
            const int sx = (kFramesPerState + f) * kFrame;
            c.Ring(sx + kFrame / 2.0f, oy + kFrame / 2.0f, 27.0f, 3.0f + f % 2 * 2, 0xC0FFFFFF);
            DrawGem(c, sx, oy, kSpecials[g], 0.92f + 0.03f * (f % 2), 1.0f, 0.5f);
            const int tx = (2 * kFramesPerState + f) * kFrame;
            DrawGem(c, tx, oy, kSpecials[g], 0.85f - 0.18f * f, 1.0f - 0.22f * f, 0.5f);
            for (int s = 0; s < 10; ++s) {
                const float a = s * kPi / 5 + f * 0.25f;
                const float r = 20.0f + 2.5f * f;
                c.Disc(tx + kFrame / 2.0f + r * std::cos(a), oy + kFrame / 2.0f + r * std::sin(a), 2.5f,
                       Lerp(0xFFFFE0F0, 0x00FFE0F0, f / 4.0f));
            }
        }
    }
    return c;
}

// The items' icons, 56 x 56 each: the bomb, the blaster, the rocket, the shuffle.
Canvas Items()
{
    Canvas c(kFrame * 4, kFrame, 0);
    const float m = kFrame / 2.0f;
    // The bomb: a black ball with a fuse and its spark.
    Blob(c, m, m + 5, 19, 19, 0xFF30343C);
    c.FillRect(static_cast<int>(m) - 5, static_cast<int>(m) - 18, 10, 6, 0xFF707880);
    for (int i = 0; i < 10; ++i) c.Disc(m + 2 + i * 0.9f, m - 18 - i * 0.9f, 1.6f, 0xFFC8A060);
    for (int s = 0; s < 8; ++s) {
        const float a = s * kPi / 4;
        c.Disc(m + 12 + 5 * std::cos(a), m - 27 + 5 * std::sin(a), 1.6f, 0xFFFFE060);
    }
    c.Disc(m + 12, m - 27, 3.0f, 0xFFFFFFC0);
    // The blaster: a larger red charge with a white band and a star of sparks.
    const float bx = kFrame + m;
    Blob(c, bx, m + 4, 22, 20, 0xFFC02828);
    c.FillRect(static_cast<int>(bx) - 22, static_cast<int>(m) + 1, 44, 6, 0xFFF0F0F0);
    for (int s = 0; s < 12; ++s) {
        const float a = s * kPi / 6;
        for (int k = 0; k < 4; ++k) c.Disc(bx + (6 + k * 2.5f) * std::cos(a), 12 + (6 + k * 2.5f) * std::sin(a), 1.2f,
                                          0xFFFFD040);
    }
    // The rocket: a white body with a red nose and fins, and its flame.
    const float rx = 2 * kFrame + m;
    Blob(c, rx, m - 2, 9, 20, 0xFFE8ECF0);
    Blob(c, rx, m - 18, 6, 7, 0xFFD03020);
    for (int side : {-1, 1})
        for (int k = 0; k < 9; ++k) c.FillRect(static_cast<int>(rx) + side * (8 + k / 2) - (side < 0 ? 3 : 0),
                                               static_cast<int>(m) + 6 + k, 3, 1, 0xFFD03020);
    Blob(c, rx, m + 22, 6, 6, 0xFFFFA020);
    Blob(c, rx, m + 21, 3, 3, 0xFFFFF0A0);
    // The shuffle: two arrows chasing each other round a ring in the gems' colours, on a dark disc.
    const float sx = 3 * kFrame + m;
    c.Disc(sx, m, 14.0f, 0xFF283040);
    for (int i = 0; i < 60; ++i) {
        const float a = i * 2 * kPi / 60;
        const uint32_t colour = kGems[(i / 12) % 5].dark;
        c.Disc(sx + 17 * std::cos(a), m + 17 * std::sin(a), 3.2f, colour);
    }
    for (float a : {0.0f, kPi}) {
        const float hx = sx + 17 * std::cos(a), hy = m + 17 * std::sin(a);
        for (int k = 0; k < 7; ++k) {
            c.Disc(hx - 5 + k * 1.5f * std::cos(a), hy + (a == 0.0f ? -k : k) * 1.2f, 2.2f, 0xFFFFFFFF);
            c.Disc(hx + 5 - k * 1.5f * std::cos(a), hy + (a == 0.0f ? -k : k) * 1.2f, 2.2f, 0xFFFFFFFF);
        }
    }
    return c;
}

// The board's own animations and gauges, packed in rows (the places are those of Match3.res and Objects.res):
// y 0: the trap's spikes (4 frames of 64) and the ice cracking (4 of 64 from x 256); y 64: the divide arrow (4 of
// 160 x 48); y 112: the gun (6 of 96 x 80); y 192: the chain arrow (4 of 32), the gauge's frame (44) and the
// gauge's fill in each gem's colour (5 of 44).
Canvas BoardEffects()
{
    Canvas c(640, 240, 0);
    for (int f = 0; f < 4; ++f) {
        // Spikes round the cell, glowing red more or less.
        const int ox = f * 64;
        const float glow = 0.5f + 0.5f * std::sin(f * kPi / 2);
        for (int s = 0; s < 16; ++s) {
            const float a = s * kPi / 8;
            for (int k = 0; k < 8; ++k) {
                const float r = 29.0f - k;
                c.Disc(ox + 32 + r * std::cos(a), 32 + r * std::sin(a), std::max(0.6f, 3.0f - k * 0.35f), 0xFF8890A0);
            }
        }
        c.Ring(ox + 32, 32, 24, 3, Lerp(0x60FF3020, 0xE0FF5030, glow));
        // The ice cracking: lines spreading from the middle, the last frame faded.
        const int cx = 256 + f * 64;
        for (int s = 0; s < 6; ++s) {
            const float a = s * kPi / 3 + 0.3f;
            const int length = 6 + f * 6;
            for (int k = 0; k < length; ++k)
                c.Blend(cx + 32 + static_cast<int>(k * std::cos(a)), 32 + static_cast<int>(k * std::sin(a)),
                        f == 3 ? 0x60FFFFFF : 0xE0FFFFFF);
        }
    }
    for (int f = 0; f < 4; ++f) {
        // A double arrow across the gap, its glow pulsing.
        const int ox = f * 160, oy = 64;
        const float glow = 0.6f + 0.4f * std::sin(f * kPi / 2);
        const uint32_t colour = Lerp(0xC060C0FF, 0xFFB0E8FF, glow);
        c.FillRect(ox + 34, oy + 20, 92, 8, colour);
        for (int k = 0; k < 22; ++k) {
            for (int y = -k; y <= k; ++y) {
                c.Blend(ox + 12 + k, oy + 24 + y, colour);
                c.Blend(ox + 147 - k, oy + 24 + y, colour);
            }
        }
    }
    for (int f = 0; f < 6; ++f) {
        // The gun: a brass barrel pointing up on a wooden carriage; the barrel comes back up after a shot.
        const int ox = f * 96, oy = 112;
        const int lift = std::min(f, 4) * 3 - 12;
        c.FillRect(ox + 14, oy + 54, 68, 18, 0xFF6A4020);
        c.Disc(ox + 24, oy + 72, 8, 0xFF3A2410);
        c.Disc(ox + 72, oy + 72, 8, 0xFF3A2410);
        for (int y = 6 - lift; y < 58; ++y) {
            const int half = y < 14 - lift ? 13 : 10;
            for (int x = -half; x <= half; ++x)
                c.At(ox + 48 + x, oy + std::clamp(y, 0, 79)) = Shade(0xFFC89030, -0.3f * x / half);
        }
        if (f == 5) c.Disc(ox + 48, oy + 8 - lift, 9, 0xC0FFF0A0);
    }
    for (int f = 0; f < 4; ++f) {
        // The chain arrow, pointing right, brightening and fading.
        const int ox = f * 32, oy = 192;
        const uint32_t colour = Lerp(0x80FFFFFF, 0xFFFFFFFF, f / 3.0f);
        for (int k = 0; k < 10; ++k)
            for (int y = -k; y <= k; ++y) c.Blend(ox + 28 - k, oy + 16 + y, colour);
        c.FillRect(ox + 4, oy + 13, 15, 6, colour);
    }
    // The gauge: a ring; its fill a disc in each gem's colour.
    c.Ring(128 + 22, 192 + 22, 21, 4, 0xFFE0D0A0);
    c.Disc(128 + 22, 192 + 22, 17, 0x80201810);
    for (int g = 0; g < 5; ++g) {
        const float fx = 172 + g * 44 + 22;
        c.Disc(fx, 192 + 22, 17, kGems[g].light);
        c.Disc(fx - 4, 192 + 18, 6, Shade(kGems[g].light, 0.5f));
    }
    return c;
}

// The workshop's map, drawn like every location's: a parchment with its eight boards painted in, two rows of four,
// each the piece its board is about (the ruby for swaps, the emerald for groups, the sapphire for chains, the
// locket for stretched lines, the topaz for the gun, the bomb for the items, the crown for traps, the amethyst for
// the last moves) with the board's name under it, the title below the stage text's plate and the caption's plate
// at the foot; the marks of a place's state are the adventure's, drawn over the places.
Canvas WorkshopMap(const std::filesystem::path& root)
{
    MapLook look;
    look.title = "The workshop";
    look.paper = 0xFFE8D8B0;
    look.paperEdge = 0xFFC8B088;
    look.frame = 0xFF6A4A28;
    look.joinPlaces = false;
    const Canvas items = Items();
    const Gem* icons[8] = {&kGems[0], &kGems[1], &kGems[2], &kSpecials[0], &kGems[3], nullptr, &kSpecials[2], &kGems[4]};
    const char* names[8] = {"The gem board",  "The gem clusters",   "The gem chains",   "The lockets",
                            "The gem cannon", "The treasure vault", "The sunken crown", "The last moves"};
    std::vector<MapPlace> places;
    for (int i = 0; i < 8; ++i) {
        const Gem* icon = icons[i];
        places.push_back({kMapCentres[i][0] - kPlaceBox / 2, kMapCentres[i][1] - kPlaceBox / 2, names[i],
                          [icon, &items](Canvas& c, float cx, float cy) {
                              const int x = static_cast<int>(cx) - kFrame / 2, y = static_cast<int>(cy) - kFrame / 2;
                              if (icon) {
                                  DrawGem(c, x, y, *icon, 1.0f, 1.0f, 0.3f);
                                  return;
                              }
                              for (int j = 0; j < kFrame; ++j)
                                  for (int k = 0; k < kFrame; ++k) c.Blend(x + k, y + j, items.At(k, j));
                          }});
    }
    return LocationMap(root, look, places);
}

// The glints drawn on every gem while a line is stretched: a few small cold twinkles a second, for as long as the
// system runs, drifting out slowly and fading.
std::vector<unsigned char> Glint()
{
    std::vector<unsigned char> rec(128, 0);
    StoreLe32(rec, 4, 8);  // per second
    const float fields[] = {
        -1.0f,                   // 8 lifetime: until stopped
        0.3f, 0.7f,              // 12 life min, max
        0.0f, 6.2831853f,        // 20 direction, spread: every way
        0.0f,                    // 28 relative (byte) and padding
        4.0f, 14.0f,             // 32 speed
        0.0f, 0.0f,              // 40 gravity
        0.0f, 0.0f,              // 48 radial
        0.0f, 0.0f,              // 56 tangential
        0.35f, 0.05f, 0.2f,      // 64 size start, end, variation
        0.0f, 0.0f, 0.0f,        // 76 spin
        0.8f, 0.9f, 1.0f, 0.9f,  // 88 colour start
        1.0f, 1.0f, 1.0f, 0.0f,  // 104 colour end
        0.1f, 0.1f,              // 120 colour and alpha variation
    };
    size_t at = 8;
    for (float f : fields) {
        if (at == 28) {
            at += 4;
            continue;
        }
        StoreFloatLe(rec, at, f);
        at += 4;
    }
    return rec;
}

// A short tone: frequency and seconds.
bool Tone(const std::filesystem::path& out, float hz, float seconds)
{
    ToneShape shape;
    shape.amplitude = 0.35f;
    shape.decay = 8.0f;
    return WriteFileBytes(out, MakeToneWav({{hz, seconds}}, shape));
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path textures = *root / "Data/Textures/Match3";
    bool ok = WriteOutput(textures / "pieces.png", [](const fs::path& out) { return Pieces().SavePng(out.string()); });
    ok = WriteOutput(textures / "cells.png", [](const fs::path& out) { return Cells().SavePng(out.string()); }) && ok;
    const struct {
        const char* file;
        int columns, rows;
    } borders[] = {{"border.png", 7, 6}, {"border_7x4.png", 7, 4}, {"border_6x5.png", 6, 5}};
    for (const auto& b : borders)
        ok = WriteOutput(textures / b.file,
                         [&b](const fs::path& out) { return Border(b.columns, b.rows).SavePng(out.string()); }) &&
             ok;
    ok = WriteOutput(textures / "specials.png", [](const fs::path& out) { return Specials().SavePng(out.string()); }) &&
         ok;
    ok = WriteOutput(textures / "items.png", [](const fs::path& out) { return Items().SavePng(out.string()); }) && ok;
    ok = WriteOutput(textures / "board_fx.png",
                     [](const fs::path& out) { return BoardEffects().SavePng(out.string()); }) &&
         ok;
    ok = WriteOutput(textures / "workshop_map.png",
                     [&root](const fs::path& out) { return WorkshopMap(*root).SavePng(out.string()); }) &&
         ok;
    ok = WriteOutput(textures / "workshop.png", [](const fs::path& out) { return Workshop().SavePng(out.string()); }) &&
         ok;
    // The game-type buttons in their five states: as the dialog buttons, but gold while their type is the one
    // played (pressed, and pressed under the mouse).
    for (int state = 0; state < 5; ++state) {
        const bool on = state == 2 || state == 3;
        const StateColours colours = on ? StateColours{state == 2 ? 0xFFB07818u : 0xFFD09828u, 0xFFFFF0A0u}
                                        : kButtonStates[state];
        ok = WriteOutput(textures / ("type_button_" + std::to_string(state) + ".png"), [&colours](const fs::path& out) {
                 return Plate(120, 40, colours.body, colours.border, 10).SavePng(out.string());
             }) &&
             ok;
    }
    ok = WriteOutput(*root / "Data/Particles/m3_glint.psi", [](const fs::path& out) { return WriteFileBytes(out, Glint()); }) &&
         ok;
    const fs::path sounds = *root / "Data/Sounds/Match3";
    const struct {
        const char* name;
        float hz, seconds;
    } tones[] = {{"swap_counter", 520, 0.08f},     {"accepted_counter", 880, 0.12f}, {"select_counter", 660, 0.05f},
                 {"over_counter", 990, 0.02f},     {"level_start", 440, 0.3f},       {"rotate_field", 330, 0.2f},
                 {"change_game_type", 587, 0.25f}, {"bomb_explode", 110, 0.4f},      {"rocket_explode", 180, 0.35f},
                 {"color_random", 740, 0.3f},      {"give_artefact", 262, 0.2f},     {"end_level_artefact", 1046, 0.4f}};
    for (const auto& t : tones)
        ok = WriteOutput(sounds / (std::string(t.name) + ".wav"),
                         [&t](const fs::path& out) { return Tone(out, t.hz, t.seconds); }) &&
             ok;
    return FinishRun(ok);
}
