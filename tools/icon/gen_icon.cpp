// gen_icon <folder> <name> <size>...: draws the game's desktop icon, a magnifying glass over a golden star on an
// evening sky, at each size into <folder>/<size>x<size>/apps/<name>.png (the icon theme's layout). Each size is
// drawn from the shapes, not scaled from another, so the small ones stay sharp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageDecoder.h"

namespace {

struct Colour {
    float r, g, b, a;  // straight alpha, 0..1
};

Colour Hex(uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
}

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints src over dst, both straight alpha.
Colour Over(Colour dst, Colour src)
{
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
}

// The picture on the unit square (y down): the colour at one point.
bool InRoundedSquare(float x, float y, float inset, float radius)
{
    const float lo = inset + radius, hi = 1 - inset - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return dx * dx + dy * dy <= radius * radius;
}

bool InStar(float x, float y, float cx, float cy, float outer, float inner)
{
    // A point is inside when it lies inside the triangle fan of the ten corners around the centre.
    const float dx = x - cx, dy = y - cy;
    const float kPi = 3.14159265f;
    float angle = std::atan2(dx, -dy);  // 0 straight up, clockwise
    if (angle < 0) angle += 2 * kPi;
    const float step = kPi / 5;
    const int k = static_cast<int>(angle / step);
    const float a0 = k * step, a1 = (k + 1) * step;
    const float r0 = k % 2 == 0 ? outer : inner, r1 = k % 2 == 0 ? inner : outer;
    const float x0 = r0 * std::sin(a0), y0 = -r0 * std::cos(a0), x1 = r1 * std::sin(a1), y1 = -r1 * std::cos(a1);
    // Same side of the edge (x0,y0)-(x1,y1) as the centre.
    const float side = (x1 - x0) * (dy - y0) - (y1 - y0) * (dx - x0);
    const float centre = (x1 - x0) * (0 - y0) - (y1 - y0) * (0 - x0);
    return side * centre >= 0;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * vx, y - ay - t * vy);
}

Colour Sample(float x, float y)
{
    Colour c{0, 0, 0, 0};
    if (!InRoundedSquare(x, y, 0.03f, 0.18f)) return c;
    // The evening sky of the main menu, a hill and the moon.
    c = Mix(Hex(0xFF14213D), Hex(0xFFE08E45), std::clamp((y - 0.05f) / 0.9f, 0.0f, 1.0f));
    if (std::hypot(x - 0.78f, y - 0.22f) < 0.1f) c = Hex(0xFFFFE8B0);
    if (std::hypot(x - 0.3f, y - 1.45f) < 0.62f) c = Hex(0xFF2D4A2B);
    if (!InRoundedSquare(x, y, 0.06f, 0.15f)) c = Over(c, Hex(0x40000000));  // a soft rim

    const float lx = 0.42f, ly = 0.44f, lens = 0.25f;
    // The handle, from the lens's rim down to the lower right.
    const float hd = SegmentDistance(x, y, lx + 0.2f, ly + 0.2f, 0.86f, 0.86f);
    if (hd < 0.075f) c = Mix(Hex(0xFF5A3418), Hex(0xFF9A5E2E), std::clamp(0.5f + (x - y) * 3.0f, 0.0f, 1.0f));
    const float d = std::hypot(x - lx, y - ly);
    if (d < lens) {
        // The glass shows the star larger and the sky lighter.
        c = Over(c, Hex(0xA0C8E4F4));
        if (InStar(x, y, lx, ly + 0.01f, 0.19f, 0.08f)) c = Mix(Hex(0xFFFFD54A), Hex(0xFFF0A020), (y - ly + 0.19f) / 0.38f);
        if (std::hypot(x - lx + 0.13f, y - ly + 0.11f) < 0.045f) c = Over(c, Hex(0xC0FFFFFF));  // a glint
    }
    if (d >= lens - 0.005f && d < lens + 0.05f) c = Mix(Hex(0xFFE9D9A6), Hex(0xFF8C6A2A), std::clamp((y - ly) / lens * 0.5f + 0.5f, 0.0f, 1.0f));
    return c;
}

std::vector<uint32_t> Draw(int size)
{
    constexpr int kSamples = 4;  // per side, per pixel
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            const uint32_t alpha = byte(a / (kSamples * kSamples));
            const uint32_t rgb = a > 0 ? byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a) : 0;
            pixels[static_cast<size_t>(py) * size + px] = alpha << 24 | rgb;
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <folder> <name> <size>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end || size < 8 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 2;
        }
        const std::string edge = std::to_string(size);
        const std::filesystem::path file = folder / (edge + "x" + edge) / "apps" / (name + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const std::vector<uint32_t> pixels = Draw(static_cast<int>(size));
        if (!WritePngArgb(file.string(), pixels.data(), static_cast<int>(size), static_cast<int>(size))) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
