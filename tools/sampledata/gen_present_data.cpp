// gen_present_data <sample-data folder>: the textures and the particle description that Data/main.res
// declares. Deterministic, so the committed files can be checked against a fresh run.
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

// The sheet: a button (0, 0, 96, 32), a star disc (96, 0, 32, 32), and a strip of four coin frames of 32 x 32
// from (0, 32): a disc whose highlight turns round.
Canvas Sheet()
{
    Canvas c(128, 64, 0);
    c.FillRect(0, 0, 96, 32, 0xFF2E6FB0);
    c.Frame(0, 0, 96, 32, 3, 0xFFFFFFFF);
    c.Disc(112, 16, 14, 0xFFF0C020);
    c.Ring(112, 16, 14, 3, 0xFFFFFFFF);
    const float pi = 3.14159265f;
    for (int f = 0; f < 4; ++f) {
        float cx = 16.0f + 32.0f * f, cy = 48.0f;
        c.Disc(cx, cy, 13, 0xFFD09020);
        float a = f * pi / 2;
        c.Disc(cx + 7 * std::cos(a), cy + 7 * std::sin(a), 4, 0xFFFFF0A0);
    }
    return c;
}

// A soft white dot for particles.
Canvas Dot()
{
    Canvas c(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16.0f;
            float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            c.At(x, y) = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0x00FFFFFFu;
        }
    return c;
}

// A burst of warm sparks: 200 per second for half a second, thrown upward and falling.
std::vector<unsigned char> Sparkle()
{
    std::vector<unsigned char> rec(128, 0);
    const int emission = 200;
    StoreLe32(rec, 4, emission);
    const float fields[] = {
        0.5f,                   // 8 lifetime
        0.6f, 1.2f,             // 12 life min, max
        0.0f, 1.2f,             // 20 direction (up), spread
        0.0f,                   // 28 relative (byte) and padding
        60.0f, 140.0f,          // 32 speed
        80.0f, 160.0f,          // 40 gravity
        -10.0f, 10.0f,          // 48 radial
        -20.0f, 20.0f,          // 56 tangential
        0.6f, 0.1f, 0.3f,       // 64 size start, end, variation
        0.0f, 4.0f, 0.5f,       // 76 spin
        1.0f, 0.9f, 0.4f, 1.0f, // 88 colour start
        1.0f, 0.3f, 0.1f, 0.0f, // 104 colour end
        0.3f, 0.2f,             // 120 colour and alpha variation
    };
    size_t at = 8;
    for (float f : fields) {
        if (at == 28) {
            at += 4;  // the relative flag stays 0
            continue;
        }
        StoreFloatLe(rec, at, f);
        at += 4;
    }
    return rec;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    fs::create_directories(*root / "Data/Textures");
    fs::create_directories(*root / "Data/Particles");
    bool ok = Sheet().SavePng((*root / "Data/Textures/sheet.png").string());
    ok = Dot().SavePng((*root / "Data/Textures/particles.png").string()) && ok;
    ok = WriteFileBytes(*root / "Data/Particles/sparkle.psi", Sparkle()) && ok;
    return FinishRun(ok);
}
