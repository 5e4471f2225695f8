// gen_sample_art <sample-data folder>: draws every picture of the sample game. The output is deterministic,
// so the committed files can be checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SampleDataOutput.h"

namespace {

struct Picture {
    const char* path;
    std::function<Canvas()> draw;
};

Canvas Splash(uint32_t top, uint32_t bottom, uint32_t mark)
{
    Canvas c(1024, 768);
    c.Gradient(top, bottom);
    c.Disc(512, 330, 150, mark);
    c.Ring(512, 330, 190, 12, 0xFFFFFFFF);
    c.FillRect(312, 560, 400, 24, 0xFFFFFFFF);
    c.FillRect(362, 600, 300, 12, 0xC0FFFFFF);
    return c;
}

// Blends the colour over every pixel of the triangle, with four samples a pixel for smooth edges.
void Triangle(Canvas& c, float ax, float ay, float bx, float by, float cx, float cy, uint32_t color)
{
    auto side = [](float px, float py, float x0, float y0, float x1, float y1) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const float area = side(cx, cy, ax, ay, bx, by);
    const int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx}))), x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int y0 = static_cast<int>(std::floor(std::min({ay, by, cy}))), y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                const float px = x + 0.25f + 0.5f * (s % 2), py = y + 0.25f + 0.5f * (s / 2);
                const float w0 = side(px, py, bx, by, cx, cy), w1 = side(px, py, cx, cy, ax, ay),
                            w2 = side(px, py, ax, ay, bx, by);
                if ((w0 * area >= 0) && (w1 * area >= 0) && (w2 * area >= 0)) ++inside;
            }
            if (!inside) continue;
            const uint32_t a = static_cast<uint32_t>(std::lround((color >> 24) * inside / 4.0f));
            c.Blend(x, y, (color & 0x00FFFFFF) | (a << 24));
        }
    }
}

// The cursors, 32 x 32 cells on one texture, five to a row in the order of the cursor table; the hot spots that
// Data/main.res gives them are marked in the comments.
constexpr uint32_t kOutline = 0xFF101010;

// An arrow with its tip at (x + 1, y + 1).
void Arrow(Canvas& c, int x, int y, uint32_t fill)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    Triangle(c, fx + 1, fy + 1, fx + 1, fy + 25, fx + 18, fy + 18, kOutline);
    c.FillRect(x + 8, y + 16, 5, 13, kOutline);
    Triangle(c, fx + 3, fy + 5, fx + 3, fy + 21, fx + 14, fy + 17, fill);
    c.FillRect(x + 9, y + 17, 3, 11, fill);
}

// The main menu's background: an evening sky over two hills and a lake.
Canvas MenuBack()
{
    Canvas c(1024, 768);
    c.Gradient(0xFF14213D, 0xFFE08E45);
    c.Disc(780, 300, 70, 0xFFFFE8B0);
    c.Disc(250, 900, 520, 0xFF2D4A2B);
    c.Disc(850, 980, 560, 0xFF1F3A22);
    c.FillRect(0, 640, 1024, 128, 0xFF22405A);
    for (int i = 0; i < 12; ++i) c.FillRect(80 + i * 80, 680 + (i % 3) * 20, 40, 3, 0x80FFFFFF);
    return c;
}

Canvas Cursors()
{
    Canvas c(160, 64, 0);
    Arrow(c, 0, 0, 0xFFFFFFFF);    // 0 default, hot spot (1, 1)
    Arrow(c, 32, 0, 0xFFA0A0A0);   // 1 custom (stands for the system cursor; never shown)
    c.FillRect(64 + 14, 4, 5, 24, kOutline);  // 2 line, hot spot (16, 16)
    c.FillRect(64 + 15, 5, 3, 22, 0xFFFFFFFF);
    c.FillRect(64 + 9, 4, 15, 3, kOutline);
    c.FillRect(64 + 9, 25, 15, 3, kOutline);
    Arrow(c, 96, 0, 0xFF60A0FF);   // 3 link, hot spot (1, 1)
    c.Ring(128 + 16, 16, 12, 3, 0xFFE03030);  // 4 shot, hot spot (16, 16)
    c.FillRect(128 + 15, 1, 2, 10, 0xFFE03030);
    c.FillRect(128 + 15, 21, 2, 10, 0xFFE03030);
    c.FillRect(128 + 1, 15, 10, 2, 0xFFE03030);
    c.FillRect(128 + 21, 15, 10, 2, 0xFFE03030);
    // 5 transition: an arrow pointing up, hot spot (16, 2).
    Triangle(c, 16, 33, 2, 48, 30, 48, kOutline);
    Triangle(c, 16, 36, 5, 47, 27, 47, 0xFF40D040);
    c.FillRect(10, 48, 12, 14, kOutline);
    c.FillRect(12, 48, 8, 12, 0xFF40D040);
    // 6 hand: a pointing finger over the palm, hot spot (12, 2).
    c.FillRect(32 + 9, 33, 7, 16, kOutline);
    c.FillRect(32 + 10, 34, 5, 15, 0xFFF0C8A0);
    c.Disc(32 + 16, 54, 9, kOutline);
    c.Disc(32 + 16, 54, 8, 0xFFF0C8A0);
    // 7 hand take: a closed fist, hot spot (16, 16).
    c.Disc(64 + 16, 48, 11, kOutline);
    c.Disc(64 + 16, 48, 10, 0xFFF0C8A0);
    for (int i = 0; i < 3; ++i) c.FillRect(64 + 9 + 5 * i, 40, 1, 8, kOutline);
    // 8 hand use: the palm with a spark, hot spot (16, 16).
    c.Disc(96 + 14, 50, 10, kOutline);
    c.Disc(96 + 14, 50, 9, 0xFFF0C8A0);
    c.Disc(96 + 25, 38, 5, 0xFFFFE040);
    c.Ring(96 + 25, 38, 6, 2, 0xFFFF9000);
    // 9 search magnifier: a lens and its handle, hot spot (13, 13).
    c.Ring(128 + 13, 45, 10, 3, kOutline);
    c.Disc(128 + 13, 45, 8, 0x6090C0FF);
    Triangle(c, 128 + 19, 54, 128 + 22, 51, 128 + 31, 60, kOutline);
    Triangle(c, 128 + 19, 54, 128 + 28, 63, 128 + 31, 60, kOutline);
    return c;
}

const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> list = {
        {"branding/01_studio.png", [] { return Splash(0xFF1B2A49, 0xFF3E5C8A, 0xFFE0A030); }},
        {"branding/02_engine.png", [] { return Splash(0xFF2B1B3A, 0xFF6A3E7A, 0xFF40C0A0); }},
        {"Data/Textures/cursors.png", Cursors},
        {"Data/Textures/menu_back.png", MenuBack},
    };
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    int failures = 0;
    for (const Picture& p : Pictures()) {
        if (!WriteOutput(*root / p.path, [&](const fs::path& out) { return p.draw().SavePng(out.string()); }))
            ++failures;
    }
    std::printf("%zu pictures\n", Pictures().size() - failures);
    return failures ? 1 : 0;
}
