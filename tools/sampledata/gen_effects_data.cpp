// gen_effects_data <sample-data folder>: the pictures and the particle description of the sample game's
// effects: the fader's black, the lightning, two wind leaves, the intro movie's two layers and the trail of
// found objects. Deterministic, so the committed files can be checked against a fresh run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LittleEndian.h"
#include "SampleDataOutput.h"

namespace {

// A small fixed generator, so every run draws the same stars and bolt.
uint32_t g_state = 20261221u;
float Next()
{
    g_state = g_state * 1664525u + 1013904223u;
    return static_cast<float>(g_state >> 8) / static_cast<float>(1u << 24);
}

// Opaque black; the fader tints it with its alpha only, so its picture must be black itself.
Canvas Black()
{
    return Canvas(16, 16, 0xFF000000);
}

// A jagged bolt from the top down, a white core in a soft blue glow, on transparent.
Canvas Lightning()
{
    Canvas c(96, 192, 0);
    float x = 48, y = 0;
    while (y < 192) {
        const float nx = std::fmin(84.0f, std::fmax(12.0f, x + (Next() - 0.5f) * 36.0f));
        const float ny = y + 12 + Next() * 14;
        for (int s = 0; s <= 24; ++s) {
            const float t = s / 24.0f, px = x + (nx - x) * t, py = y + (ny - y) * t;
            c.Disc(px, py, 7, 0x306080FF);
            c.Disc(px, py, 3.5f, 0xA0C0E0FF);
            c.Disc(px, py, 1.6f, 0xFFFFFFFF);
        }
        x = nx;
        y = ny;
    }
    return c;
}

// A leaf: a pointed oval with a darker vein along its length.
Canvas Leaf(uint32_t body, uint32_t vein)
{
    Canvas c(20, 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const float u = (x + 0.5f - 10) / 10, v = (y + 0.5f - 6) / 6;
            const float half = 1 - u * u;  // narrower toward both tips
            if (std::fabs(v) > half) continue;
            c.At(x, y) = std::fabs(v) < 0.12f ? vein : body;
        }
    return c;
}

// The intro's back layer: a night sky from deep blue to violet with scattered stars.
Canvas Sky()
{
    Canvas c(1024, 768, 0);
    c.Gradient(0xFF0A1030, 0xFF402050);
    for (int i = 0; i < 140; ++i) {
        const float x = Next() * 1024, y = Next() * 520, r = 0.6f + Next() * 1.2f;
        c.Disc(x, y, r, 0xFFFFF8E0);
    }
    return c;
}

// The intro's front layer: a pale moon with a soft rim and two craters.
Canvas Moon()
{
    Canvas c(160, 160, 0);
    c.Disc(80, 80, 76, 0x40FFF0C0);
    c.Disc(80, 80, 66, 0xFFF4ECC8);
    c.Disc(58, 62, 12, 0xFFDCD2B0);
    c.Disc(100, 102, 8, 0xFFDCD2B0);
    return c;
}

// The trail behind flying objects: an endless stream of small warm dots that drift apart and fade.
std::vector<unsigned char> Trail()
{
    std::vector<unsigned char> rec(128, 0);
    const int emission = 90;
    StoreLe32(rec, 4, emission);
    const std::pair<size_t, float> fields[] = {
        {8, -1.0f},                                           // lifetime: endless
        {12, 0.4f}, {16, 0.8f},                               // particle life
        {20, 0.0f}, {24, 6.2831853f},                         // direction, spread: all round
        {32, 10.0f}, {36, 30.0f},                             // speed
        {64, 0.5f}, {68, 0.1f}, {72, 0.2f},                   // size start, end, variation
        {88, 1.0f}, {92, 0.95f}, {96, 0.6f}, {100, 1.0f},     // colour start
        {104, 1.0f}, {108, 0.6f}, {112, 0.2f}, {116, 0.0f},   // colour end
        {124, 0.2f},                                          // alpha variation
    };
    for (auto [at, value] : fields) StoreFloatLe(rec, at, value);
    return rec;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    for (const char* dir : {"Data/Textures/Wind", "Data/Textures/Movies", "Data/Particles"})
        fs::create_directories(*root / dir);
    bool ok = Black().SavePng((*root / "Data/Textures/black.png").string());
    ok = Lightning().SavePng((*root / "Data/Textures/lightning.png").string()) && ok;
    ok = Leaf(0xFFC86420, 0xFF7A3810).SavePng((*root / "Data/Textures/Wind/leaf_a.png").string()) && ok;
    ok = Leaf(0xFFD8A830, 0xFF8A6010).SavePng((*root / "Data/Textures/Wind/leaf_b.png").string()) && ok;
    ok = Sky().SavePng((*root / "Data/Textures/Movies/intro_sky.png").string()) && ok;
    ok = Moon().SavePng((*root / "Data/Textures/Movies/intro_moon.png").string()) && ok;
    ok = WriteFileBytes(*root / "Data/Particles/trail.psi", Trail()) && ok;
    return FinishRun(ok);
}
