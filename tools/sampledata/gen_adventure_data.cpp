// gen_adventure_data <sample-data folder>: the pictures of the sample game's hidden-object locations: the one
// sheet of the sixteen findable objects (64 x 64 each, 4 x 4, transparent around them, each opaque at its
// centre, where a click finds it), the scenes of the three locations (a garden, a library, an attic), the
// location map, the HUD panel, the loading view's canvas and bar, the time bar's three parts, the hint gauge's
// three parts, the spark of the time bar and the portrait of the character dialogue. Deterministic, so the
// committed files can be checked against a fresh run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Canvas.h"
#include "SampleDataOutput.h"

namespace {

constexpr int kCell = 64;
constexpr float kPi = 3.14159265f;

void Rect(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    c.FillRect(x, y, w, h, colour);
    c.Frame(x, y, w, h, 1, Shade(colour, -0.4f));
}

// The sixteen objects, each drawn in its cell about the cell's centre (ox + 32, oy + 32).
void DrawObject(Canvas& c, int index, int ox, int oy)
{
    const float cx = ox + 32.0f, cy = oy + 32.0f;
    switch (index) {
    case 0:  // apple
        Blob(c, cx, cy + 3, 22, 20, 0xFFD02828);
        c.FillRect(ox + 31, oy + 6, 3, 10, 0xFF5A3A18);
        Blob(c, cx + 9, oy + 12, 7, 4, 0xFF40A040);
        break;
    case 1:  // bell
        for (int y = 0; y < 40; ++y) c.FillRect(ox + 30 - y / 2, oy + 12 + y, 4 + y, 1, Shade(0xFFE0B030, y / 80.0f));
        c.FillRect(ox + 8, oy + 50, 48, 5, 0xFFB08020);
        c.Disc(cx, oy + 58, 4, 0xFF906010);
        c.Ring(cx, oy + 9, 4, 2, 0xFFB08020);
        break;
    case 2:  // book
        Rect(c, ox + 8, oy + 14, 48, 36, 0xFF3050A0);
        c.FillRect(ox + 12, oy + 46, 44, 4, 0xFFF0E8D0);
        c.FillRect(ox + 20, oy + 24, 28, 4, 0xFFE0C060);
        break;
    case 3:  // candle
        Rect(c, ox + 24, oy + 20, 16, 38, 0xFFF0EEDC);
        c.FillRect(ox + 31, oy + 14, 2, 6, 0xFF202020);
        Blob(c, cx, oy + 10, 5, 8, 0xFFFFB030);
        break;
    case 4:  // clock
        c.Disc(cx, cy, 26, 0xFF805030);
        c.Disc(cx, cy, 21, 0xFFF4F0E0);
        c.FillRect(ox + 31, oy + 16, 2, 17, 0xFF202020);
        c.FillRect(ox + 31, oy + 31, 12, 2, 0xFF202020);
        break;
    case 5:  // cup
        Rect(c, ox + 14, oy + 18, 30, 32, 0xFF40A0C0);
        c.Ring(ox + 48, cy + 2, 8, 4, 0xFF40A0C0);
        c.FillRect(ox + 10, oy + 50, 38, 4, 0xFF2A7890);
        break;
    case 6:  // feather
        for (int i = 0; i < 44; ++i) {
            const float t = i / 44.0f;
            Blob(c, ox + 12 + i, oy + 52 - i, 3 + 6 * std::sin(t * kPi), 3 + 6 * std::sin(t * kPi), 0xFF70B0E8);
        }
        for (int i = 0; i < 50; ++i) c.At(ox + 8 + i, oy + 56 - i) = 0xFF205080;
        break;
    case 7:  // hat
        Rect(c, ox + 18, oy + 12, 28, 34, 0xFF303038);
        c.FillRect(ox + 6, oy + 44, 52, 8, 0xFF303038);
        c.FillRect(ox + 18, oy + 36, 28, 5, 0xFFB02020);
        break;
    case 8:  // key
        c.Ring(ox + 16.0f, cy, 11.0f, 5.0f, 0xFFD8B040);
        c.FillRect(ox + 24, oy + 29, 34, 7, 0xFFD8B040);
        c.FillRect(ox + 46, oy + 36, 5, 9, 0xFFD8B040);
        c.FillRect(ox + 54, oy + 36, 4, 7, 0xFFD8B040);
        break;
    case 9:  // lamp
        for (int y = 0; y < 22; ++y) c.FillRect(ox + 22 - y / 2, oy + 10 + y, 20 + y, 1, Shade(0xFFE8D070, -y / 80.0f));
        c.FillRect(ox + 30, oy + 32, 4, 18, 0xFF605040);
        c.FillRect(ox + 18, oy + 50, 28, 6, 0xFF605040);
        break;
    case 10:  // mask
        Blob(c, cx, cy, 26, 20, 0xFFE0E0F0);
        Blob(c, cx - 10, cy - 3, 6, 5, 0xFF202030);
        Blob(c, cx + 10, cy - 3, 6, 5, 0xFF202030);
        c.FillRect(ox + 22, oy + 42, 20, 3, 0xFFC03050);
        break;
    case 11:  // pear
        Blob(c, cx, cy + 8, 18, 18, 0xFFB8D040);
        Blob(c, cx, cy - 8, 11, 13, 0xFFB8D040);
        c.FillRect(ox + 31, oy + 6, 3, 9, 0xFF5A3A18);
        break;
    case 12:  // shell
        for (int r = 24; r > 2; r -= 4) c.Disc(cx - (24 - r) / 3.0f, cy, static_cast<float>(r), Shade(0xFFF0B090, (r % 8) ? -0.15f : 0.1f));
        break;
    case 13:  // sword
        for (int i = 0; i < 40; ++i) c.FillRect(ox + 14 + i, oy + 46 - i, 5, 5, 0xFFC8CCD8);
        c.FillRect(ox + 6, oy + 46, 18, 5, 0xFF8A5A20);
        c.FillRect(ox + 12, oy + 40, 5, 18, 0xFF8A5A20);
        break;
    case 14:  // the amulet's left half
        c.Disc(ox + 44, cy, 22, 0xFF30B090);
        c.FillRect(ox + 44, oy, 20, kCell, 0);
        c.Disc(ox + 40, cy, 8, 0xFFE0E060);
        break;
    case 15:  // the amulet's right half
        c.Disc(ox + 20, cy, 22, 0xFF30B090);
        c.FillRect(ox, oy, 20, kCell, 0);
        c.Disc(ox + 24, cy, 8, 0xFFE0E060);
        break;
    default: break;
    }
}

Canvas Objects()
{
    Canvas c(4 * kCell, 4 * kCell, 0);
    for (int i = 0; i < 16; ++i) DrawObject(c, i, (i % 4) * kCell, (i / 4) * kCell);
    return c;
}

// A scene of the given sky, ground and horizon, with a few shapes of its own.
Canvas Scene(uint32_t top, uint32_t middle, uint32_t ground, int horizon, const std::function<void(Canvas&)>& extra)
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = y < horizon ? Lerp(top, middle, static_cast<float>(y) / horizon)
                                     : Lerp(ground, Shade(ground, -0.5f), static_cast<float>(y - horizon) / (768 - horizon));
    extra(c);
    return c;
}

Canvas Garden()
{
    return Scene(0xFF6AA8E0, 0xFFC0E0F0, 0xFF4A8A38, 380, [](Canvas& c) {
        Blob(c, 160, 300, 120, 110, 0xFF2E6A28);
        Blob(c, 880, 320, 140, 120, 0xFF2E6A28);
        c.FillRect(150, 380, 24, 140, 0xFF5A3A18);
        c.FillRect(870, 400, 28, 150, 0xFF5A3A18);
        Blob(c, 512, 560, 260, 50, 0xFF6A9AC0);
        c.Disc(900, 90, 40, 0xFFFFF0A0);
    });
}

Canvas Library()
{
    return Scene(0xFF5A3A2A, 0xFF7A5236, 0xFF4A2E1C, 470, [](Canvas& c) {
        for (int shelf = 0; shelf < 3; ++shelf) {
            const int y = 90 + shelf * 120;
            c.FillRect(60, y + 90, 900, 12, 0xFF3A2212);
            for (int b = 0; b < 28; ++b)
                c.FillRect(70 + b * 32, y + 30 + (b * 7) % 20, 26, 60 - (b * 7) % 20,
                           Lerp(0xFF803028, 0xFF305078, static_cast<float>((b * 5 + shelf) % 7) / 6));
        }
        Rect(c, 380, 520, 260, 30, 0xFF6A4022);
    });
}

Canvas Attic()
{
    return Scene(0xFF30283A, 0xFF504458, 0xFF5A4634, 430, [](Canvas& c) {
        for (int i = 0; i < 12; ++i) c.FillRect(i * 90, 0, 14, 430, 0xFF3A3028);
        c.FillRect(440, 60, 150, 110, 0xFF18142A);
        c.Disc(540, 100, 18, 0xFFE8E8D0);
        Rect(c, 700, 470, 220, 110, 0xFF7A5030);
        Rect(c, 90, 500, 180, 80, 0xFF6A5040);
    });
}

// Parchment with the two places of every location's map, each a ring around a disc.
Canvas Map()
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = Lerp(0xFFE8D8A8, 0xFFC8B080, std::floor(std::hypot(x - 512.0f, y - 384.0f) / 64.0f) / 10.0f);
    c.Frame(16, 16, 992, 736, 6, 0xFF6A4A28);
    for (int i = 0; i < 60; ++i) c.Disc(270 + i * 8.0f, 340 - std::sin(i * 0.1f) * 40.0f, 3, 0xFF8A6A40);
    const float places[][2] = {{270, 340}, {750, 340}};
    for (const auto& p : places) {
        c.Disc(p[0], p[1], 60, 0xFFB08850);
        c.Ring(p[0], p[1], 60, 6, 0xFF6A4A28);
        c.Disc(p[0], p[1], 24, 0xFF8A3A28);
    }
    return c;
}

Canvas Panel(int w, int h, uint32_t body, uint32_t rim)
{
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.At(x, y) = Lerp(body, Shade(body, -0.4f), static_cast<float>(y) / h);
    c.Frame(0, 0, w, h, 3, rim);
    return c;
}

// A vertical bar of one colour, lighter in its middle column.
Canvas Bar(int w, int h, uint32_t colour)
{
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.At(x, y) = Shade(colour, 0.4f * (1.0f - std::fabs(x - w / 2.0f) / (w / 2.0f)) - 0.2f);
    return c;
}

Canvas Portrait()
{
    Canvas c(200, 300, 0);
    Blob(c, 100, 250, 90, 70, 0xFF6A3A8A);
    Blob(c, 100, 120, 55, 65, 0xFFF0C8A0);
    Blob(c, 100, 70, 62, 30, 0xFF503018);
    Blob(c, 78, 118, 7, 9, 0xFF202020);
    Blob(c, 122, 118, 7, 9, 0xFF202020);
    c.FillRect(82, 150, 36, 5, 0xFFA04040);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path out = *root / "Data/Textures/Adventure";
    struct Picture {
        const char* file;
        std::function<Canvas()> make;
    } pictures[] = {
        {"objects.png", Objects},
        {"garden.png", Garden},
        {"library.png", Library},
        {"attic.png", Attic},
        {"map.png", Map},
        {"hud_panel.png", [] { return Panel(1024, 128, 0xE0302418, 0xFFD8B050); }},
        {"loading_canvas.png", [] { return Panel(420, 60, 0xE0182430, 0xFFD8B050); }},
        {"loading_bar.png", [] { return Bar(400, 24, 0xFF50C060); }},
        {"time_green.png", [] { return Bar(20, 100, 0xFF40C050); }},
        {"time_yellow.png", [] { return Bar(20, 100, 0xFFE0C030); }},
        {"time_over.png", [] {
             Canvas c(20, 100, 0);
             c.Frame(0, 0, 20, 100, 2, 0xFFD8B050);
             return c;
         }},
        {"hint_gray.png", [] { return Bar(90, 12, 0xFF707070); }},
        {"hint_green.png", [] { return Bar(90, 12, 0xFF40D060); }},
        {"hint_text.png", [] {
             Canvas c(90, 12, 0);
             c.Frame(0, 0, 90, 12, 1, 0xFFFFFFFF);
             return c;
         }},
        {"bubble.png", [] {
             Canvas c(8, 8, 0);
             c.Disc(4, 4, 3.5f, 0xC0E0FFE0);
             return c;
         }},
        {"portrait.png", Portrait},
    };
    bool ok = true;
    for (const Picture& p : pictures)
        ok = WriteOutput(out / p.file, [&p](const fs::path& path) { return p.make().SavePng(path.string()); }) && ok;
    return FinishRun(ok);
}
