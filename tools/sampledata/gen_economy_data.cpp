// gen_economy_data <sample-data folder>: the pictures of the sample game's shop, garden, laboratory and free-play
// map: the shop's screen with its list column and garden bed; the goods sheet (seven pictures of 64 x 64 in the
// top row, their 40 x 40 icons below); the laboratory's room; the inventions sheet (five pictures of 96 x 96,
// their 48 x 48 icons below); the free-play map of locations and the three looks of a place on it (open, under
// the mouse, closed). Deterministic, so the committed files can be checked against a fresh run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Canvas.h"
#include "DotText.h"
#include "Plates.h"
#include "SampleDataOutput.h"

namespace {

constexpr float kPi = 3.14159265f;

// The shop's garden bed, as Data/Scripts/Shoping/Garden.xml gives it.
constexpr int kBedLeft = 400, kBedTop = 140, kBedRight = 980, kBedBottom = 620;
// The free-play map's places, as Data/Maps/Global_Map_Locations.xml gives them.
constexpr int kPlaceWidth = 200, kPlaceHeight = 140;
constexpr int kPlaceTop = 300;
constexpr int kPlaceLefts[] = {112, 412, 712};
const char* const kPlaceNames[] = {"GARDEN", "LIBRARY", "ATTIC"};

// A flower of petals round a heart on a stem, in a box of side s at (ox, oy).
void Flower(Canvas& c, int ox, int oy, int s, int petals, uint32_t petal, uint32_t heart)
{
    const float cx = ox + s / 2.0f, cy = oy + s * 0.38f, r = s * 0.17f;
    c.FillRect(ox + s / 2 - 1, static_cast<int>(cy), 3, s - static_cast<int>(cy - oy) - 2, 0xFF2E7A2E);
    Blob(c, ox + s * 0.36f, oy + s * 0.78f, s * 0.12f, s * 0.05f, 0xFF3C963C);
    for (int k = 0; k < petals; ++k) {
        const float a = 2 * kPi * k / petals;
        Blob(c, cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.75f, r * 0.75f, petal);
    }
    Blob(c, cx, cy, r * 0.7f, r * 0.7f, heart);
}

// The seven goods in a box of side s: rose, tulip, sunflower, daisy, gnome, fountain, killer (a spade).
void Goods(Canvas& c, int index, int ox, int oy, int s)
{
    const float f = s / 64.0f;
    auto X = [&](float v) { return static_cast<int>(ox + v * f); };
    auto Y = [&](float v) { return static_cast<int>(oy + v * f); };
    switch (index) {
    case 0: Flower(c, ox, oy, s, 7, 0xFFD02838, 0xFF901020); break;
    case 1:
        c.FillRect(X(31), Y(26), std::max(2, X(34) - X(31)), Y(62) - Y(26), 0xFF2E7A2E);
        Blob(c, ox + 32 * f, oy + 20 * f, 13 * f, 15 * f, 0xFFF0C020);
        c.FillRect(X(20), Y(6), X(44) - X(20), Y(14) - Y(6), 0);
        Blob(c, ox + 24 * f, oy + 10 * f, 5 * f, 8 * f, 0xFFF0C020);
        Blob(c, ox + 40 * f, oy + 10 * f, 5 * f, 8 * f, 0xFFF0C020);
        break;
    case 2: Flower(c, ox, oy, s, 12, 0xFFF8D020, 0xFF6A4010); break;
    case 3: Flower(c, ox, oy, s, 9, 0xFFF8F8F0, 0xFFE8C030); break;
    case 4:  // gnome: a red cap over a round face and a blue coat
        Blob(c, ox + 32 * f, oy + 46 * f, 16 * f, 16 * f, 0xFF3050A0);
        Blob(c, ox + 32 * f, oy + 28 * f, 10 * f, 10 * f, 0xFFF0C8A0);
        for (int y = 0; y < static_cast<int>(20 * f); ++y)
            c.FillRect(X(32) - y / 2, Y(2) + y, y + 1, 1, 0xFFC02020);
        Blob(c, ox + 32 * f, oy + 38 * f, 8 * f, 5 * f, 0xFFF4F4F4);
        break;
    case 5:  // fountain: a basin with water rising from it
        Blob(c, ox + 32 * f, oy + 50 * f, 26 * f, 9 * f, 0xFF8C8C94);
        Blob(c, ox + 32 * f, oy + 48 * f, 20 * f, 5 * f, 0xFF4A90D0);
        c.FillRect(X(29), Y(18), X(35) - X(29), Y(46) - Y(18), 0xFF9C9CA4);
        for (int k = 0; k < 5; ++k) c.Disc(ox + (20 + 6 * k) * f, oy + (12 + (k % 2) * 4) * f, 3 * f, 0xFF70B8F0);
        break;
    default:  // killer: a spade
        c.FillRect(X(30), Y(4), X(34) - X(30), Y(36) - Y(4), 0xFF8A5A2A);
        c.FillRect(X(24), Y(4), X(40) - X(24), Y(9) - Y(4), 0xFF8A5A2A);
        for (int y = 0; y < static_cast<int>(24 * f); ++y) {
            const int half = static_cast<int>((12 - std::max(0.0f, y / f - 14) * 1.1f) * f);
            c.FillRect(X(32) - half, Y(36) + y, 2 * half, 1, Shade(0xFFA8ACB4, -y / (60 * f)));
        }
        break;
    }
}

Canvas GoodsSheet()
{
    Canvas c(448, 104, 0);
    for (int i = 0; i < 7; ++i) {
        Goods(c, i, i * 64, 0, 64);
        Goods(c, i, i * 64, 64, 40);
    }
    return c;
}

// The shop's screen: a dark wooden wall, the list column on the left, the garden bed on the right.
Canvas ShopPanel()
{
    Canvas c(1024, 768, 0);
    c.Gradient(0xFF3A2614, 0xFF20140A);
    for (int x = 0; x < 1024; x += 64) c.FillRect(x, 0, 2, 768, 0xFF2A1A0C);
    const Canvas column = Panel(320, 600);
    for (int y = 0; y < column.Height(); ++y)
        for (int x = 0; x < column.Width(); ++x) c.Blend(30 + x, 80 + y, column.At(x, y));
    c.FillRect(kBedLeft - 8, kBedTop - 8, kBedRight - kBedLeft + 16, kBedBottom - kBedTop + 16, 0xFF6A4A2A);
    for (int y = kBedTop; y < kBedBottom; ++y)
        for (int x = kBedLeft; x < kBedRight; ++x) {
            const uint32_t soil = ((x * 7 + y * 13) % 11 == 0) ? 0xFF3A2410 : 0xFF5A3A1E;
            c.At(x, y) = Lerp(soil, 0xFF4A2E16, ((y - kBedTop) % 40) / 80.0f);
        }
    c.Frame(kBedLeft - 8, kBedTop - 8, kBedRight - kBedLeft + 16, kBedBottom - kBedTop + 16, 3, 0xFFD8B050);
    DrawDotText(c, "GARDEN", (kBedLeft + kBedRight) / 2.0f, 110, 4, 0xFFD8B050);
    DrawDotText(c, "MONEY", 480, 662, 3, 0xFFD8B050);
    DrawDotText(c, "SCORE", 480, 702, 3, 0xFFD8B050);
    return c;
}

// The five inventions in a box of side s: lens, microscope, chronometer, globe, elixir.
void Invention(Canvas& c, int index, int ox, int oy, int s)
{
    const float f = s / 96.0f;
    const float cx = ox + s / 2.0f;
    switch (index) {
    case 0:  // lens on a stand
        c.FillRect(static_cast<int>(cx - 3 * f), static_cast<int>(oy + 50 * f), static_cast<int>(6 * f) + 1,
                   static_cast<int>(36 * f), 0xFF806030);
        c.FillRect(static_cast<int>(cx - 20 * f), static_cast<int>(oy + 84 * f), static_cast<int>(40 * f),
                   static_cast<int>(8 * f) + 1, 0xFF806030);
        c.Disc(cx, oy + 34 * f, 24 * f, 0xFFB08840);
        c.Disc(cx, oy + 34 * f, 19 * f, 0xFF9CD0F0);
        Blob(c, cx - 7 * f, oy + 27 * f, 6 * f, 4 * f, 0xFFE8F6FF);
        break;
    case 1:  // microscope
        c.FillRect(static_cast<int>(ox + 18 * f), static_cast<int>(oy + 82 * f), static_cast<int>(60 * f),
                   static_cast<int>(10 * f), 0xFF303840);
        c.FillRect(static_cast<int>(ox + 58 * f), static_cast<int>(oy + 30 * f), static_cast<int>(10 * f),
                   static_cast<int>(54 * f), 0xFF404A54);
        for (int k = 0; k < static_cast<int>(56 * f); ++k)
            c.FillRect(static_cast<int>(ox + (28 + k / f * 0.45f) * f), static_cast<int>(oy + (8 * f + k)),
                       static_cast<int>(12 * f), 1, 0xFF6A7C8C);
        c.FillRect(static_cast<int>(ox + 26 * f), static_cast<int>(oy + 64 * f), static_cast<int>(40 * f),
                   static_cast<int>(5 * f) + 1, 0xFF202830);
        break;
    case 2:  // chronometer
        c.Disc(cx, oy + 50 * f, 40 * f, 0xFFB08840);
        c.Disc(cx, oy + 50 * f, 34 * f, 0xFFF4F0E0);
        for (int k = 0; k < 12; ++k) {
            const float a = 2 * kPi * k / 12;
            c.Disc(cx + std::cos(a) * 28 * f, oy + 50 * f + std::sin(a) * 28 * f, 2.5f * f, 0xFF403020);
        }
        c.FillRect(static_cast<int>(cx - 1), static_cast<int>(oy + 26 * f), 3, static_cast<int>(24 * f), 0xFF202020);
        c.FillRect(static_cast<int>(cx), static_cast<int>(oy + 49 * f), static_cast<int>(20 * f), 3, 0xFF202020);
        break;
    case 3:  // globe on its stand
        c.FillRect(static_cast<int>(cx - 22 * f), static_cast<int>(oy + 86 * f), static_cast<int>(44 * f),
                   static_cast<int>(8 * f), 0xFF806030);
        c.FillRect(static_cast<int>(cx - 2 * f), static_cast<int>(oy + 72 * f), static_cast<int>(4 * f) + 1,
                   static_cast<int>(16 * f), 0xFF806030);
        c.Disc(cx, oy + 42 * f, 32 * f, 0xFF3070C0);
        Blob(c, cx - 10 * f, oy + 34 * f, 12 * f, 9 * f, 0xFF48A048);
        Blob(c, cx + 12 * f, oy + 52 * f, 9 * f, 12 * f, 0xFF48A048);
        c.Ring(cx, oy + 42 * f, 36 * f, 3 * f, 0xFFB08840);
        break;
    default:  // elixir: a round flask of green
        c.FillRect(static_cast<int>(cx - 7 * f), static_cast<int>(oy + 8 * f), static_cast<int>(14 * f),
                   static_cast<int>(30 * f), 0xC0D8E8F0);
        c.FillRect(static_cast<int>(cx - 9 * f), static_cast<int>(oy + 4 * f), static_cast<int>(18 * f),
                   static_cast<int>(8 * f), 0xFF8A5A2A);
        c.Disc(cx, oy + 62 * f, 30 * f, 0xC0D8E8F0);
        c.Disc(cx, oy + 66 * f, 25 * f, 0xFF40D070);
        Blob(c, cx - 10 * f, oy + 56 * f, 6 * f, 4 * f, 0xFFC8FFD8);
        break;
    }
}

Canvas InventionSheet()
{
    Canvas c(480, 144, 0);
    for (int i = 0; i < 5; ++i) {
        Invention(c, i, i * 96, 0, 96);
        Invention(c, i, i * 96, 96, 48);
    }
    return c;
}

// The laboratory: a stone wall with shelves and a long table on which the inventions will stand.
Canvas LaboratoryRoom()
{
    Canvas c(1024, 768, 0);
    c.Gradient(0xFF40464E, 0xFF24282E);
    for (int y = 0; y < 560; y += 40)
        for (int x = ((y / 40) % 2) * 40; x < 1024; x += 80) c.Frame(x, y, 80, 40, 1, 0xFF30343A);
    for (int shelf : {120, 230}) {
        c.FillRect(60, shelf, 300, 10, 0xFF6A4A2A);
        c.FillRect(660, shelf, 300, 10, 0xFF6A4A2A);
        for (int k = 0; k < 6; ++k) {
            Blob(c, 90 + k * 48, shelf - 16, 10, 16, Lerp(0xFF8040A0, 0xFF40A080, k / 5.0f));
            Blob(c, 690 + k * 48, shelf - 14, 12, 14, Lerp(0xFFC08030, 0xFF3080C0, k / 5.0f));
        }
    }
    c.FillRect(60, 450, 904, 26, 0xFF7A5630);
    c.FillRect(60, 476, 904, 8, 0xFF4A3218);
    for (int leg : {90, 500, 910}) c.FillRect(leg, 484, 24, 110, 0xFF5A3E20);
    c.FillRect(0, 594, 1024, 174, 0xFF1A1C20);
    DrawDotText(c, "LABORATORY", 512, 40, 5, 0xFFD8B050);
    DrawDotText(c, "MONEY", 760, 622, 3, 0xFFD8B050);
    DrawDotText(c, "PRICE", 760, 662, 3, 0xFFD8B050);
    return c;
}

// The free-play map: a parchment with a framed plate for each location, its name painted on.
Canvas LocationsMap()
{
    Canvas c(1024, 768, 0);
    c.Gradient(0xFFE8D8B0, 0xFFC8B088);
    for (int i = 0; i < 3; ++i) {
        const int x = kPlaceLefts[i], y = kPlaceTop;
        c.FillRect(x, y, kPlaceWidth, kPlaceHeight, Lerp(0xFF6A9A5A, 0xFF8A6A4A, i / 2.0f));
        c.Frame(x, y, kPlaceWidth, kPlaceHeight, 4, 0xFF5A3A18);
        DrawDotText(c, kPlaceNames[i], x + kPlaceWidth / 2.0f, y + kPlaceHeight + 24.0f, 4, 0xFF5A3A18);
        if (i == 0) {  // trees
            for (int k = 0; k < 3; ++k) {
                c.FillRect(x + 42 + k * 58, y + 80, 8, 40, 0xFF6A4A2A);
                Blob(c, x + 46.0f + k * 58, y + 62.0f, 24, 26, 0xFF3C8A3C);
            }
        } else if (i == 1) {  // book spines on a shelf
            for (int k = 0; k < 9; ++k)
                c.FillRect(x + 26 + k * 17, y + 40 + (k % 3) * 6, 14, 70 - (k % 3) * 6,
                           Lerp(0xFFA03030, 0xFF3050A0, (k % 4) / 3.0f));
            c.FillRect(x + 20, y + 110, 160, 8, 0xFF5A3A18);
        } else {  // a roof with a round window
            for (int r = 0; r < 60; ++r) c.FillRect(x + 100 - r * 3 / 2, y + 30 + r, r * 3, 1, 0xFF6A3A22);
            c.Disc(x + 100.0f, y + 70.0f, 14, 0xFFF0E0A0);
        }
    }
    c.FillRect(kPlaceLefts[0] + kPlaceWidth, kPlaceTop + kPlaceHeight / 2 - 3, kPlaceLefts[1] - kPlaceLefts[0] - kPlaceWidth,
               6, 0xFF8A6A3A);
    c.FillRect(kPlaceLefts[1] + kPlaceWidth, kPlaceTop + kPlaceHeight / 2 - 3, kPlaceLefts[2] - kPlaceLefts[1] - kPlaceWidth,
               6, 0xFF8A6A3A);
    DrawDotText(c, "FREE PLAY", 512, 120, 7, 0xFF5A3A18);
    return c;
}

// The looks of a place, side by side: open (a light rim), under the mouse (a bright rim and glow), closed
// (a grey veil with a lock).
Canvas PlaceMarks()
{
    Canvas c(3 * kPlaceWidth, kPlaceHeight, 0);
    c.Frame(0, 0, kPlaceWidth, kPlaceHeight, 3, 0xC0FFF0C0);
    for (int y = 0; y < kPlaceHeight; ++y)
        for (int x = 0; x < kPlaceWidth; ++x) c.At(kPlaceWidth + x, y) = 0x40FFF0A0;
    c.Frame(kPlaceWidth, 0, kPlaceWidth, kPlaceHeight, 6, 0xFFFFE060);
    for (int y = 0; y < kPlaceHeight; ++y)
        for (int x = 0; x < kPlaceWidth; ++x) c.At(2 * kPlaceWidth + x, y) = 0xB0505050;
    const float lx = 2.5f * kPlaceWidth, ly = kPlaceHeight / 2.0f;
    c.Ring(lx, ly - 10, 16, 5, 0xFF303030);
    c.FillRect(static_cast<int>(lx) - 22, static_cast<int>(ly) - 6, 44, 34, 0xFF303030);
    c.Disc(lx, ly + 8, 5, 0xFF909090);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<std::filesystem::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const std::filesystem::path data = *root / "Data" / "Textures";
    bool ok = true;
    const auto save = [&](const std::filesystem::path& path, const Canvas& canvas) {
        ok = WriteOutput(path, [&](const std::filesystem::path& out) { return canvas.SavePng(out.string()); }) && ok;
    };
    save(data / "Shop" / "shop_panel.png", ShopPanel());
    save(data / "Shop" / "goods.png", GoodsSheet());
    save(data / "Lab" / "laboratory.png", LaboratoryRoom());
    save(data / "Lab" / "inventions.png", InventionSheet());
    save(data / "Adventure" / "locations_map.png", LocationsMap());
    save(data / "Adventure" / "location_marks.png", PlaceMarks());
    return FinishRun(ok);
}
