// gen_object_data <sample-data folder>: the pictures of the objects placed in the sample game's hidden-object
// scene, side by side on one sheet (a star, a key and a chest, 64 x 64 each, transparent around them) and the
// room behind them (1024 x 768: a wall, a floor and a window). Deterministic, so the committed files can be
// checked against a fresh run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Canvas.h"
#include "SampleDataOutput.h"

namespace {

constexpr int kCell = 64;

// A five-pointed star about (cx, cy), gold with a darker rim.
void Star(Canvas& c, float cx, float cy)
{
    const float pi = 3.14159265f;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx) + pi / 2;
            // The outline's radius swings between the points (30) and the notches (13).
            const float t = std::fabs(std::fmod(a * 5 / (2 * pi) + 10.0f, 1.0f) - 0.5f) * 2;
            const float edge = 13.0f + 17.0f * t;
            if (r < edge - 2.5f)
                c.At(x, y) = Lerp(0xFFFFE070, 0xFFE0A020, r / edge);
            else if (r < edge)
                c.At(x, y) = 0xFF905010;
        }
}

// A key lying from left to right: a ring, a shaft and two teeth.
void Key(Canvas& c, int ox)
{
    c.Ring(ox + 16.0f, 32.0f, 11.0f, 5.0f, 0xFFB8BCC8);
    c.FillRect(ox + 26, 29, 32, 6, 0xFFB8BCC8);
    c.FillRect(ox + 46, 35, 5, 9, 0xFFB8BCC8);
    c.FillRect(ox + 54, 35, 4, 7, 0xFFB8BCC8);
    c.FillRect(ox + 26, 29, 32, 2, 0xFFE8ECF4);
}

// A wooden chest with a lid, iron bands and a lock.
void Chest(Canvas& c, int ox)
{
    c.FillRect(ox + 4, 18, 56, 14, 0xFF8A4E22);
    c.FillRect(ox + 4, 32, 56, 26, 0xFF6E3C18);
    c.Frame(ox + 4, 18, 56, 40, 2, 0xFF3A2008);
    c.FillRect(ox + 14, 18, 4, 40, 0xFF50545C);
    c.FillRect(ox + 46, 18, 4, 40, 0xFF50545C);
    c.FillRect(ox + 28, 28, 8, 10, 0xFFD8B040);
}

Canvas Objects()
{
    Canvas c(3 * kCell, kCell, 0);
    Star(c, 32.0f, 33.0f);
    Key(c, kCell);
    Chest(c, 2 * kCell);
    return c;
}

Canvas Room()
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = y < 520 ? Lerp(0xFF3A4A66, 0xFF24304A, y / 520.0f) : Lerp(0xFF5A3E28, 0xFF3A2616, (y - 520) / 248.0f);
    c.FillRect(0, 516, 1024, 6, 0xFF1C140C);
    c.FillRect(380, 90, 260, 200, 0xFF101828);
    c.FillRect(390, 100, 240, 180, 0xFF1E3A6A);
    c.Disc(580, 150, 22, 0xFFF0F0D8);
    c.FillRect(505, 100, 10, 180, 0xFF101828);
    c.FillRect(390, 185, 240, 10, 0xFF101828);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    bool ok = WriteOutput(*root / "Data/Textures/Objects/objects.png",
                          [](const fs::path& out) { return Objects().SavePng(out.string()); });
    ok = WriteOutput(*root / "Data/Textures/Objects/room.png",
                     [](const fs::path& out) { return Room().SavePng(out.string()); }) && ok;
    return FinishRun(ok);
}
