// gen_adventure_data <sample-data folder>: the pictures of the sample game's hidden-object locations: the one
// sheet of the sixteen findable objects (64 x 64 each, 4 x 4, transparent around them, each opaque at its
// centre, where a click finds it), the scenes of the three locations (a garden, a library, an attic), their
// maps (each its places painted in and named, from the fonts of Data/Fonts), the empty map the map dialog shows
// without one, the marks of a place's states, the hint of a map's first visit, the HUD panel, the plate behind the stage text, the inventory's
// strip, the loading view's
// canvas and bar, the time bar's three parts, the hint gauge's three parts, the spark of the time bar and the
// portrait of the character dialogue. Deterministic, so the committed files can be checked against a fresh run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Canvas.h"
#include "FontText.h"
#include "MapArt.h"
#include "Plates.h"
#include "SampleDataOutput.h"

namespace fs = std::filesystem;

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

// The maps of the three find-game locations: two places each, where their rooms files put them.
void Tree(Canvas& c, float cx, float cy, float scale)
{
    c.FillRect(static_cast<int>(cx - 3 * scale), static_cast<int>(cy), static_cast<int>(6 * scale),
               static_cast<int>(18 * scale), 0xFF5A3A18);
    Blob(c, cx, cy - 4 * scale, 16 * scale, 14 * scale, 0xFF2E6A28);
}

Canvas GardenMap(const fs::path& root)
{
    MapLook look;
    look.title = "The garden";
    look.paper = 0xFFE4E0B0;
    look.paperEdge = 0xFFB8C088;
    look.ground = [](Canvas& c) {
        for (int i = 0; i < 14; ++i) Blob(c, 60.0f + i * 70, 610.0f + (i % 3) * 12, 34, 18, 0xFF8AA860);
        for (int i = 0; i < 10; ++i) Blob(c, 80.0f + i * 96, 180.0f + (i % 2) * 20, 22, 14, 0xFF9AB070);
    };
    return LocationMap(root, look,
                       {{210, 280, "The orchard",
                         [](Canvas& c, float cx, float cy) {
                             Tree(c, cx - 18, cy - 4, 1.0f);
                             Tree(c, cx + 18, cy + 6, 1.0f);
                             Blob(c, cx + 2, cy - 14, 5, 5, 0xFFD02828);
                         }},
                        {690, 280, "The pond", [](Canvas& c, float cx, float cy) {
                             Blob(c, cx, cy + 6, 36, 20, 0xFF5A8ABA);
                             Blob(c, cx - 8, cy + 2, 14, 6, 0xFF8AB4DA);
                             c.FillRect(static_cast<int>(cx) + 24, static_cast<int>(cy) - 26, 3, 26, 0xFF4A7A30);
                         }}});
}

Canvas LibraryMap(const fs::path& root)
{
    MapLook look;
    look.title = "The library";
    look.paper = 0xFFEAD6B4;
    look.paperEdge = 0xFFC8A880;
    look.frame = 0xFF5A3A22;
    look.ground = [](Canvas& c) {
        for (int i = 0; i < 8; ++i) c.FillRect(40, 150 + i * 60, 944, 3, 0xFFD8C098);
    };
    return LocationMap(root, look,
                       {{210, 280, "The shelves",
                         [](Canvas& c, float cx, float cy) {
                             for (int row = 0; row < 3; ++row) {
                                 c.FillRect(static_cast<int>(cx) - 30, static_cast<int>(cy) - 24 + row * 18, 60, 3, 0xFF3A2212);
                                 for (int b = 0; b < 6; ++b)
                                     c.FillRect(static_cast<int>(cx) - 28 + b * 10, static_cast<int>(cy) - 36 + row * 18, 7,
                                                12, Lerp(0xFF803028, 0xFF305078, ((b + row) % 4) / 3.0f));
                             }
                         }},
                        {690, 280, "The reading desk", [](Canvas& c, float cx, float cy) {
                             c.FillRect(static_cast<int>(cx) - 32, static_cast<int>(cy) + 4, 64, 10, 0xFF6A4022);
                             c.FillRect(static_cast<int>(cx) - 28, static_cast<int>(cy) + 14, 6, 18, 0xFF6A4022);
                             c.FillRect(static_cast<int>(cx) + 22, static_cast<int>(cy) + 14, 6, 18, 0xFF6A4022);
                             c.FillRect(static_cast<int>(cx) - 14, static_cast<int>(cy) - 4, 26, 8, 0xFFF0E8D0);
                             c.Disc(cx + 18, cy - 16, 8, 0xFFE8D070);
                         }}});
}

Canvas AtticMap(const fs::path& root)
{
    MapLook look;
    look.title = "The attic";
    look.paper = 0xFFE0D8DC;
    look.paperEdge = 0xFFB0A4B0;
    look.frame = 0xFF4A3A48;
    look.ground = [](Canvas& c) {
        for (int i = 0; i < 12; ++i) c.FillRect(60 + i * 80, 140, 8, 500, 0xFFCCC0C8);
    };
    return LocationMap(root, look,
                       {{210, 280, "The old trunk",
                         [](Canvas& c, float cx, float cy) {
                             c.FillRect(static_cast<int>(cx) - 30, static_cast<int>(cy) - 12, 60, 36, 0xFF7A5030);
                             c.FillRect(static_cast<int>(cx) - 30, static_cast<int>(cy) - 20, 60, 10, 0xFF5A3820);
                             c.FillRect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 6, 8, 10, 0xFFD8B040);
                         }},
                        {690, 280, "The round window", [](Canvas& c, float cx, float cy) {
                             c.Disc(cx, cy, 30, 0xFF4A3A48);
                             c.Disc(cx, cy, 25, 0xFF18142A);
                             c.Disc(cx + 8, cy - 8, 8, 0xFFE8E8D0);
                             c.FillRect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 25, 3, 50, 0xFF4A3A48);
                             c.FillRect(static_cast<int>(cx) - 25, static_cast<int>(cy) - 1, 50, 3, 0xFF4A3A48);
                         }}});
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

// The inventory's strip: four slots of 70 in a dark plate, each framed where its icon goes (the icon's top
// left at the slot's corner, four in from the plate's).
Canvas InventoryStrip()
{
    Canvas c = Plate(280, 72, 0xFF182430, 0xFFD8B050, 10, 0.08f);
    for (int i = 0; i < 4; ++i) {
        c.FillRect(3 + 70 * i, 3, 66, 66, 0xFF0E161E);
        c.Frame(3 + 70 * i, 3, 66, 66, 1, 0xFF8A7440);
    }
    return c;
}

// The hint a location's map shows the first time it opens, over the darkened map where its name stands.
Canvas MapHint(const fs::path& root)
{
    Canvas c = Plate(520, 56, 0xFF182430, 0xFFD8B050, 14, 0.08f);
    SampleFont(root, "Data/Fonts/fnt_main.fnt").DrawCentred(c, "A new map: click a place in a gold ring to play it.", 260, 16, 0xFFFFFFFF);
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
        {"map.png", [&] { return LocationMap(*root, MapLook(), {}); }},
        {"garden_map.png", [&] { return GardenMap(*root); }},
        {"library_map.png", [&] { return LibraryMap(*root); }},
        {"attic_map.png", [&] { return AtticMap(*root); }},
        {"place_marks.png", PlaceMarks},
        {"map_hint.png", [&] { return MapHint(*root); }},
        {"hud_panel.png", [] { return Panel(1024, 128, 0xFF302418, 0xFFD8B050); }},
        {"stage_plate.png", [] { return Plate(560, 40, 0xFF182430, 0xFFD8B050, 14, 0.08f); }},
        // The level end's panel, between the HUD's top row (the shop button's foot, y 96) and its panel (y 640).
        {"level_end_panel.png", [] { return Plate(800, 528, 0xFF182430, 0xFFD8B050, 14); }},
        {"inventory_strip.png", InventoryStrip},
        {"loading_canvas.png", [] { return Panel(420, 60, 0xFF182430, 0xFFD8B050); }},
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
