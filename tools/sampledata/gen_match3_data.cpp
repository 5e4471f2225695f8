// gen_match3_data <sample-data folder>: the pictures and sounds of the sample game's match-3 board in the
// workshop: five gems of five shapes and colours (ruby disc, emerald square, sapphire diamond, topaz triangle,
// amethyst hexagon), each in twelve 56 x 56 frames (four resting with a glint passing, four selected with a
// pulsing halo, four taken: shrinking and fading in a spark ring), the board's cell, the cells with one and two
// layers of ice left, the frame round a board of 7 x 6 cells, the four frames of the hint ring, the workshop
// behind the board, the workshop's map, and the board's sounds. Deterministic, so the committed files can be checked against a
// fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Canvas.h"
#include "DotText.h"
#include "SampleDataOutput.h"
#include "ToneWav.h"

namespace {

constexpr int kFrame = 56;
constexpr int kFramesPerState = 4;
constexpr int kStates = 3;  // resting, selected, taken
constexpr int kCell = 64;
constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr float kPi = 3.14159265f;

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

// A carved wooden frame half a cell wide round the 7 x 6 board.
Canvas Border()
{
    const int w = (kColumns + 1) * kCell, h = (kRows + 1) * kCell;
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

// The workshop's map: a parchment with one circle, the gem board's place (its marker and name come with the
// map's place), showing a small board of gems; the title stands below the band where the stage text is written.
Canvas WorkshopMap()
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = Lerp(0xFFE8D8B0, 0xFFC8B088, std::hypot(x - 512.0f, y - 384.0f) / 640.0f);
    c.Frame(24, 24, 976, 720, 8, 0xFF6A4A28);
    DrawDotText(c, "THE WORKSHOP", 512, 128, 6, 0xFF5A3A18);
    const float cx = 510, cy = 340;
    c.Disc(cx, cy, 58, 0xFF8A6A40);
    c.Disc(cx, cy, 50, 0xFF3A2A1C);
    for (int i = 0; i < 9; ++i) {
        const Gem& gem = kGems[static_cast<size_t>(i % 5)];
        Blob(c, cx - 22 + 22 * (i % 3), cy - 22 + 22 * (i / 3), 8, 8, gem.dark);
    }
    return c;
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
    ok = WriteOutput(textures / "border.png", [](const fs::path& out) { return Border().SavePng(out.string()); }) && ok;
    ok = WriteOutput(textures / "workshop.png", [](const fs::path& out) { return Workshop().SavePng(out.string()); }) &&
         ok;
    ok = WriteOutput(textures / "workshop_map.png",
                     [](const fs::path& out) { return WorkshopMap().SavePng(out.string()); }) &&
         ok;
    const fs::path sounds = *root / "Data/Sounds/Match3";
    const struct {
        const char* name;
        float hz, seconds;
    } tones[] = {{"swap_counter", 520, 0.08f}, {"accepted_counter", 880, 0.12f}, {"select_counter", 660, 0.05f},
                 {"over_counter", 990, 0.02f},  {"level_start", 440, 0.3f},       {"rotate_field", 330, 0.2f}};
    for (const auto& t : tones)
        ok = WriteOutput(sounds / (std::string(t.name) + ".wav"),
                         [&t](const fs::path& out) { return Tone(out, t.hz, t.seconds); }) &&
             ok;
    return FinishRun(ok);
}
