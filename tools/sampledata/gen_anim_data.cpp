// gen_anim_data <sample-data folder>: the frames of the sample game's declared animations that no other
// picture holds: the animated cursor, six frames of 32 x 32 side by side (an arrow whose tip sparkles, the
// sparkle growing and fading over the cycle). Deterministic, so the committed file can be checked against a
// fresh run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Canvas.h"
#include "SampleDataOutput.h"

namespace {

constexpr int kFrames = 6;
constexpr int kFrameSize = 32;

// Whether (px, py) lies inside the triangle a b c (either winding).
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy)
{
    auto side = [](float x0, float y0, float x1, float y1, float x, float y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    const float d1 = side(ax, ay, bx, by, px, py);
    const float d2 = side(bx, by, cx, cy, px, py);
    const float d3 = side(cx, cy, ax, ay, px, py);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// An arrow with its tip at (ox + 1, oy + 1), outlined in dark blue.
void Arrow(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < kFrameSize; ++y) {
        for (int x = 0; x < kFrameSize; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const bool outer = InTriangle(px, py, 1, 1, 1, 25, 18, 18) ||
                               (px > 6 && px < 12 && py > 14 && py < 29 && px - 6 > (py - 14) * 0.3f);
            const bool inner = InTriangle(px, py, 2.5f, 4.5f, 2.5f, 21.5f, 14.5f, 16.8f) ||
                               (px > 7.5f && px < 10.5f && py > 16 && py < 27.5f);
            if (inner)
                c.At(ox + x, oy + y) = 0xFFF4F0E0;
            else if (outer)
                c.At(ox + x, oy + y) = 0xFF1B2A49;
        }
    }
}

Canvas Cursor()
{
    Canvas c(kFrames * kFrameSize, kFrameSize, 0);
    const float pi = 3.14159265f;
    for (int f = 0; f < kFrames; ++f) {
        // Each frame is drawn on its own and copied into the strip, so nothing of it shows in the frame before;
        // the sparkle at its largest still ends inside the frame's top left corner, round, not cut flat.
        Canvas frame(kFrameSize, kFrameSize, 0);
        Arrow(frame, 0, 0);
        const float t = static_cast<float>(f) / kFrames;
        const float radius = 2.0f + 2.0f * std::sin(t * pi);
        const auto alpha = static_cast<uint32_t>(std::lround(255 * (1.0f - 0.6f * t)));
        frame.Disc(4.5f, 4.5f, radius, (alpha << 24) | 0x00FFD040);
        frame.Disc(4.5f, 4.5f, radius * 0.4f, 0xFFFFFFFF);
        for (int y = 0; y < kFrameSize; ++y)
            for (int x = 0; x < kFrameSize; ++x) c.At(f * kFrameSize + x, y) = frame.At(x, y);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const auto draw = [](const fs::path& out) { return Cursor().SavePng(out.string()); };
    if (!WriteOutput(*root / "Data/Textures/anim_cursor.png", draw)) return 1;
    std::printf("done\n");
    return 0;
}
