// gen_museum_data <sample-data folder>: the pictures of the sample game's museum, the location of the find
// game's variants and special objects: the sheet of its objects (64 x 64 each, 8 x 3, transparent around them and
// opaque at their centre, where a click finds them) with the silhouettes of the first eight in a fourth row, the
// hall, the twin pictures of the differences, the cellar, the location map (its halls painted in and named), the close-up window of the cabinet
// with its button, the lantern's darkness, the magnifier's and the glass's rims; and the guided hints' window and
// arrow (Data/Textures/Hints/). Deterministic, so the committed files can be checked against a fresh run.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "Canvas.h"
#include "MapArt.h"
#include "SampleDataOutput.h"

namespace {

constexpr int kCell = 64;
constexpr int kColumns = 8;
constexpr int kObjects = 24;
constexpr int kSilhouettes = 8;
// Pale, so that it stands out of the HUD's dark panel that the list lies on.
constexpr uint32_t kSilhouette = 0xFFE8DCC0;

uint32_t Shade(uint32_t colour, float t)
{
    return Lerp(colour, t < 0 ? 0xFF000000 : 0xFFFFFFFF, std::fabs(t));
}

void Ellipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            if (x < 0 || y < 0 || x >= c.Width() || y >= c.Height()) continue;
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = dx * dx + dy * dy;
            if (d <= 1.0f) c.At(x, y) = Shade(colour, 0.3f * (-dx - dy) * 0.5f - (d > 0.8f ? 0.2f : 0.0f));
        }
}

void Box(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    c.FillRect(x, y, w, h, colour);
    c.Frame(x, y, w, h, 2, Shade(colour, -0.4f));
}

// A triangle pointing up (or down), filled row by row.
void Triangle(Canvas& c, int cx, int top, int height, int halfBase, bool up, uint32_t colour)
{
    for (int i = 0; i < height; ++i) {
        const int half = halfBase * (up ? i : height - 1 - i) / height;
        c.FillRect(cx - half, top + i, 2 * half + 1, 1, Shade(colour, i / (3.0f * height)));
    }
}

// Object i drawn in the cell whose top-left corner is (ox, oy), about its centre.
void DrawObject(Canvas& c, int index, int ox, int oy)
{
    const float cx = ox + 32.0f, cy = oy + 32.0f;
    switch (index) {
    case 0:  // amphora
        Ellipse(c, cx, cy + 6, 18, 20, 0xFFC06030);
        c.FillRect(ox + 26, oy + 6, 12, 14, 0xFFA85028);
        c.Ring(ox + 20, oy + 20, 6, 3, 0xFFA85028);
        c.Ring(ox + 44, oy + 20, 6, 3, 0xFFA85028);
        break;
    case 1:  // statuette
        Ellipse(c, cx, oy + 14, 8, 9, 0xFFD8D0C0);
        Box(c, ox + 24, oy + 22, 16, 28, 0xFFD8D0C0);
        Box(c, ox + 16, oy + 50, 32, 10, 0xFF908878);
        break;
    case 2:  // coin
        c.Disc(cx, cy, 22, 0xFFD0A020);
        c.Ring(cx, cy, 18, 2, 0xFFF0D060);
        c.FillRect(ox + 28, oy + 22, 8, 20, 0xFFF0D060);
        break;
    case 3:  // gem
        Triangle(c, ox + 32, oy + 10, 18, 22, true, 0xFF30C0E0);
        Triangle(c, ox + 32, oy + 28, 26, 22, false, 0xFF2090C0);
        break;
    case 4:  // scroll
        Box(c, ox + 14, oy + 16, 36, 32, 0xFFF0E0B0);
        c.Disc(ox + 14, cy, 8, 0xFFC8B080);
        c.Disc(ox + 50, cy, 8, 0xFFC8B080);
        for (int i = 0; i < 4; ++i) c.FillRect(ox + 20, oy + 22 + i * 6, 24, 2, 0xFF706040);
        break;
    case 5:  // oil lamp
        Ellipse(c, cx, cy + 8, 24, 12, 0xFF908040);
        Ellipse(c, ox + 52, oy + 30, 6, 8, 0xFFFFB030);
        c.Ring(ox + 12, cy + 6, 7, 3, 0xFF908040);
        break;
    case 6:  // helmet
        Ellipse(c, cx, cy, 24, 22, 0xFFA0A8B0);
        c.FillRect(ox + 20, oy + 30, 24, 6, 0xFF303840);
        c.FillRect(ox + 30, oy + 8, 4, 48, 0xFF808890);
        break;
    case 7:  // shield
        Ellipse(c, cx, cy, 26, 26, 0xFF804020);
        c.Disc(cx, cy, 8, 0xFFD0B040);
        c.Ring(cx, cy, 22, 3, 0xFFD0B040);
        break;
    case 8:  // key
        c.Ring(ox + 20, cy, 10, 5, 0xFFE0C040);
        c.FillRect(ox + 28, oy + 29, 28, 6, 0xFFE0C040);
        c.FillRect(ox + 46, oy + 35, 4, 10, 0xFFE0C040);
        c.FillRect(ox + 38, oy + 35, 4, 8, 0xFFE0C040);
        break;
    case 9:  // chest
        Box(c, ox + 8, oy + 24, 48, 30, 0xFF8A5A2A);
        Ellipse(c, cx, oy + 24, 24, 12, 0xFF9A6A3A);
        c.FillRect(ox + 28, oy + 30, 8, 10, 0xFFD0B040);
        break;
    case 10:  // left half of the urn, its cut edge right of the cell's centre
        Ellipse(c, ox + 50, cy, 24, 26, 0xFF4080C0);
        c.FillRect(ox + 50, oy, kCell - 50, kCell, 0x00000000);
        break;
    case 11:  // right half of the urn
        Ellipse(c, ox + 14, cy, 24, 26, 0xFF4080C0);
        c.FillRect(ox, oy, 14, kCell, 0x00000000);
        break;
    case 12:  // the urn, whole
        Ellipse(c, cx, cy, 24, 26, 0xFF4080C0);
        c.Ring(cx, cy, 14, 3, 0xFFE0E8F0);
        break;
    case 13:  // torch
        c.FillRect(ox + 28, oy + 24, 8, 36, 0xFF6A4A2A);
        Ellipse(c, cx, oy + 16, 12, 14, 0xFFFF9020);
        Ellipse(c, cx, oy + 18, 6, 8, 0xFFFFE080);
        break;
    case 14:  // door
        Box(c, ox + 12, oy + 4, 40, 56, 0xFF6A4020);
        c.Frame(ox + 18, oy + 10, 28, 44, 2, 0xFF4A2810);
        c.Disc(ox + 42, cy, 3, 0xFFD0B040);
        break;
    case 15:  // cabinet
        Box(c, ox + 6, oy + 6, 52, 52, 0xFF7A5A3A);
        c.FillRect(ox + 31, oy + 8, 2, 48, 0xFF4A3420);
        c.Disc(ox + 27, cy, 3, 0xFFD0B040);
        c.Disc(ox + 37, cy, 3, 0xFFD0B040);
        break;
    case 16:  // rune, of the hidden layer
        c.Disc(cx, cy, 24, 0xFF402080);
        c.FillRect(ox + 30, oy + 14, 4, 36, 0xFFB0FF60);
        c.FillRect(ox + 20, oy + 22, 24, 4, 0xFFB0FF60);
        c.FillRect(ox + 22, oy + 38, 20, 4, 0xFFB0FF60);
        break;
    case 17:  // ring
        c.Ring(cx, cy + 4, 16, 6, 0xFFE0C040);
        c.Disc(cx, cy + 4, 10, 0xFFF0D878);  // the lining, so the middle is solid
        Triangle(c, ox + 32, oy + 6, 14, 8, true, 0xFFE03060);
        break;
    case 18:  // brooch
        Ellipse(c, cx, cy, 22, 16, 0xFF30A060);
        Ellipse(c, cx, cy, 10, 7, 0xFFF0F0F0);
        break;
    case 19:  // dagger
        c.FillRect(ox + 30, oy + 4, 4, 36, 0xFFC8D0D8);
        c.FillRect(ox + 20, oy + 38, 24, 5, 0xFF806020);
        c.FillRect(ox + 29, oy + 43, 6, 16, 0xFF5A3A18);
        break;
    case 20:  // star
        Triangle(c, ox + 32, oy + 6, 30, 24, true, 0xFFFFD040);
        Triangle(c, ox + 32, oy + 22, 30, 24, false, 0xFFFFD040);
        break;
    case 21:  // necklace: the scroll's ribbon and the ring together
        c.Ring(cx, cy, 20, 3, 0xFFE0C040);
        c.Disc(cx, cy + 20, 7, 0xFFE03060);
        c.Disc(cx, cy, 9, 0xFFE0C040);  // the clasp in the middle
        break;
    case 22:  // crown
        Box(c, ox + 10, oy + 30, 44, 20, 0xFFE0B020);
        for (int i = 0; i < 3; ++i) Triangle(c, ox + 16 + i * 16, oy + 12, 18, 7, true, 0xFFE0B020);
        c.Disc(cx, oy + 40, 5, 0xFFE03060);
        break;
    case 23:  // mask
        Ellipse(c, cx, cy, 24, 20, 0xFFF0E0D0);
        Ellipse(c, ox + 22, cy - 2, 6, 4, 0xFF202020);
        Ellipse(c, ox + 42, cy - 2, 6, 4, 0xFF202020);
        break;
    default:
        break;
    }
}

// Every drawn pixel of a cell in one dark colour, its outline kept.
void Silhouette(Canvas& c, int fromX, int fromY, int toX, int toY)
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (c.At(fromX + x, fromY + y) >> 24) c.At(toX + x, toY + y) = kSilhouette;
}

Canvas ObjectSheet()
{
    Canvas c(kColumns * kCell, 4 * kCell, 0x00000000);
    for (int i = 0; i < kObjects; ++i) DrawObject(c, i, (i % kColumns) * kCell, (i / kColumns) * kCell);
    for (int i = 0; i < kSilhouettes; ++i) Silhouette(c, i * kCell, 0, i * kCell, 3 * kCell);
    return c;
}

// The hall's wall and floor with its arches and plinths, the scene behind most games.
void Hall(Canvas& c, int left, int top, int width, int height, uint32_t wall)
{
    for (int y = top; y < top + height; ++y)
        c.FillRect(left, y, width, 1, Shade(wall, 0.25f * (y - top) / height - 0.1f));
    const int floorTop = top + height * 2 / 3;
    for (int y = floorTop; y < top + height; ++y)
        c.FillRect(left, y, width, 1, Shade(0xFF6A5040, -0.3f * (y - floorTop) / (top + height - floorTop)));
    for (int x = left + width / 8; x < left + width; x += width / 4) {
        c.FillRect(x - 40, top + height / 6, 80, floorTop - top - height / 6, Shade(wall, -0.15f));
        c.Disc(static_cast<float>(x), static_cast<float>(top + height / 6), 40, Shade(wall, -0.15f));
        c.FillRect(x - 30, floorTop - 30, 60, 30, 0xFF9A8A78);
    }
}

Canvas HallPicture()
{
    Canvas c(1024, 768, 0xFF000000);
    Hall(c, 0, 0, 1024, 768, 0xFFB8A890);
    return c;
}

// Two framed copies of one painting: the differences are objects placed on one of them only.
Canvas TwinPictures()
{
    Canvas c(1024, 768, 0xFF302820);
    for (int left : {40, 534}) {
        c.FillRect(left - 10, 90, 470, 540, 0xFFB08030);
        Hall(c, left, 100, 450, 520, 0xFF90A8B8);
        c.Disc(static_cast<float>(left + 330), 180.0f, 36, 0xFFF0E0A0);
    }
    return c;
}

Canvas CellarPicture()
{
    Canvas c(1024, 768, 0xFF000000);
    Hall(c, 0, 0, 1024, 768, 0xFF706860);
    for (int y = 40; y < 560; y += 48)
        for (int x = (y / 48 % 2) * 40; x < 1024; x += 80) c.Frame(x, y, 80, 48, 1, 0xFF585048);
    return c;
}

// The museum's map: a floor plan of its nine halls, three rows of three where its rooms file puts the places,
// each hall's picture in it and its name below.
Canvas MapPicture(const std::filesystem::path& root)
{
    MapLook look;
    look.title = "The museum";
    look.paper = 0xFFE4DED2;
    look.paperEdge = 0xFFBEB4A4;
    look.frame = 0xFF5A4A3A;
    look.joinPlaces = false;
    look.ground = [](Canvas& c) {
        // The halls' walls and the corridors between them.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) c.Frame(150 + col * 260, 140 + row * 180, 200, 164, 3, 0xFFA89A84);
        for (int row = 0; row < 3; ++row) c.FillRect(350, 210 + row * 180, 60, 24, 0xFFD4CCBC);
        for (int row = 0; row < 3; ++row) c.FillRect(610, 210 + row * 180, 60, 24, 0xFFD4CCBC);
        for (int col = 0; col < 3; ++col) c.FillRect(238 + col * 260, 304, 24, 16, 0xFFD4CCBC);
        for (int col = 0; col < 3; ++col) c.FillRect(238 + col * 260, 484, 24, 16, 0xFFD4CCBC);
    };
    using Paint = std::function<void(Canvas&, float, float)>;
    const Paint pictures[] = {
        [](Canvas& c, float x, float y) {  // silhouettes: a vase's shape, pale on dark
            c.Disc(x, y, 30, 0xFF302A24);
            Ellipse(c, x, y + 6, 12, 14, 0xFFE8DCC0);
            c.FillRect(static_cast<int>(x) - 5, static_cast<int>(y) - 18, 10, 14, 0xFFE8DCC0);
        },
        [](Canvas& c, float x, float y) {  // golden things
            for (int i = 0; i < 3; ++i) c.Disc(x - 14 + i * 14, y + 4 - (i % 2) * 10, 11, 0xFFE0B030);
        },
        [](Canvas& c, float x, float y) {  // differences: two frames
            c.Frame(static_cast<int>(x) - 32, static_cast<int>(y) - 18, 28, 36, 3, 0xFFB08830);
            c.Frame(static_cast<int>(x) + 4, static_cast<int>(y) - 18, 28, 36, 3, 0xFFB08830);
            c.Disc(x + 18, y, 5, 0xFFC03030);
        },
        [](Canvas& c, float x, float y) {  // the dark hall: a lantern's light in the dark
            c.Disc(x, y, 40, 0xFF101010);
            c.Disc(x + 6, y - 4, 16, 0xFFE8C870);
        },
        [](Canvas& c, float x, float y) {  // pairs: two gems alike
            for (int i = 0; i < 2; ++i) Ellipse(c, x - 14 + i * 28, y, 11, 14, 0xFF40B0E0);
        },
        [](Canvas& c, float x, float y) {  // the magnifier
            c.Ring(x - 6, y - 6, 20, 5, 0xFF806040);
            for (int i = 0; i < 14; ++i) c.Disc(x + 10 + i, y + 10 + i, 4, 0xFF604020);
        },
        [](Canvas& c, float x, float y) {  // the glass: a rune shown by it
            c.Ring(x, y, 26, 3, 0xFF70A0C0);
            c.FillRect(static_cast<int>(x) - 2, static_cast<int>(y) - 16, 4, 32, 0xFF6040A0);
            c.FillRect(static_cast<int>(x) - 10, static_cast<int>(y) - 8, 20, 4, 0xFF6040A0);
        },
        [](Canvas& c, float x, float y) {  // the storeroom: its chest
            c.FillRect(static_cast<int>(x) - 26, static_cast<int>(y) - 8, 52, 30, 0xFF7A5030);
            c.FillRect(static_cast<int>(x) - 26, static_cast<int>(y) - 18, 52, 12, 0xFF5A3820);
            c.FillRect(static_cast<int>(x) - 4, static_cast<int>(y) - 4, 8, 10, 0xFFD8B040);
        },
        [](Canvas& c, float x, float y) {  // the cellar: stairs going down
            for (int i = 0; i < 4; ++i)
                c.FillRect(static_cast<int>(x) - 28 + i * 12, static_cast<int>(y) - 20 + i * 10, 56 - i * 12, 8, 0xFF6A5A48);
        },
    };
    const char* const names[] = {"Silhouettes", "Golden things", "Differences", "The dark hall", "Pairs",
                                 "The magnifier", "The glass", "The storeroom", "The cellar"};
    std::vector<MapPlace> places;
    for (int i = 0; i < 9; ++i) places.push_back({190 + (i % 3) * 260, 150 + (i / 3) * 180, names[i], pictures[i]});
    return LocationMap(root, look, places);
}

// The close-up window of the cabinet: shelves inside its frame.
Canvas WindowPicture()
{
    Canvas c(320, 240, 0xFF5A3A20);
    c.FillRect(12, 12, 296, 216, 0xFF9A7A5A);
    for (int y = 80; y < 228; y += 70) c.FillRect(12, y, 296, 8, 0xFF6A4A2A);
    c.Frame(0, 0, 320, 240, 4, 0xFF3A2410);
    return c;
}

// The window's close button in its three states: active, under the mouse, pressed.
Canvas CloseButtons()
{
    Canvas c(120, 40, 0x00000000);
    const uint32_t colours[] = {0xFFB03020, 0xFFE04030, 0xFF802010};
    for (int i = 0; i < 3; ++i) {
        c.Disc(i * 40 + 20.0f, 20.0f, 18, colours[i]);
        for (int d = -8; d <= 8; ++d) {
            c.FillRect(i * 40 + 20 + d - 1, 20 + d - 1, 3, 3, 0xFFFFFFFF);
            c.FillRect(i * 40 + 20 + d - 1, 20 - d - 1, 3, 3, 0xFFFFFFFF);
        }
    }
    return c;
}

// The lantern: clear in a soft circle about its middle, black beyond, 128 wide so that at sixteen times its
// size it covers the screen from any pointer.
Canvas LanternPicture()
{
    constexpr int kSize = 128;
    Canvas c(kSize, kSize, 0xFF000000);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
            const float t = std::clamp((d - 6.0f) / 6.0f, 0.0f, 1.0f);
            c.At(x, y) = static_cast<uint32_t>(t * 255.0f + 0.5f) << 24;
        }
    return c;
}

// A rim for the magnifier (with its handle) or the glass, its middle clear.
Canvas RimPicture(int size, bool handle, uint32_t colour)
{
    Canvas c(size, size, 0x00000000);
    const float r = size / 2.0f - (handle ? 20.0f : 4.0f);
    const float centre = handle ? r + 4.0f : size / 2.0f;
    c.Ring(centre, centre, r, 6, colour);
    if (handle)
        for (int i = 0; i < 28; ++i) c.Disc(centre + (r + i) * 0.7071f, centre + (r + i) * 0.7071f, 5, Shade(colour, -0.3f));
    return c;
}

Canvas HintWindow()
{
    Canvas c(400, 160, 0x00000000);
    // Dark under the text, which the hint window draws in white.
    c.FillRect(8, 8, 384, 144, 0xF0283446);
    c.Frame(8, 8, 384, 144, 4, 0xFF8A6A3A);
    c.Disc(40, 40, 20, 0xFFE0B040);
    c.FillRect(37, 28, 6, 16, 0xFF6A4A2A);
    c.Disc(40, 52, 3, 0xFF6A4A2A);
    return c;
}

Canvas HintArrow()
{
    Canvas c(56, 32, 0x00000000);
    c.FillRect(0, 12, 36, 8, 0xFFE04020);
    for (int i = 0; i < 20; ++i) c.FillRect(36 + i, i * 16 / 20, 1, 32 - 2 * (i * 16 / 20), 0xFFE04020);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<std::filesystem::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const std::filesystem::path folder = *root / "Data/Textures/Museum";
    bool ok = true;
    auto write = [&](const char* name, const Canvas& canvas) {
        ok = WriteOutput(folder / name, [&](const std::filesystem::path& path) { return canvas.SavePng(path.string()); }) && ok;
    };
    write("objects.png", ObjectSheet());
    write("hall.png", HallPicture());
    write("twin.png", TwinPictures());
    write("cellar.png", CellarPicture());
    write("map.png", MapPicture(*root));
    write("window.png", WindowPicture());
    write("close_buttons.png", CloseButtons());
    write("lantern.png", LanternPicture());
    write("lupa.png", RimPicture(176, true, 0xFF806040));
    write("glass.png", RimPicture(136, false, 0xFF70A0C0));
    const std::filesystem::path hints = *root / "Data/Textures/Hints";
    for (const auto& [name, canvas] : {std::pair<const char*, Canvas>{"window.png", HintWindow()}, {"arrow.png", HintArrow()}})
        ok = WriteOutput(hints / name, [&canvas = canvas](const std::filesystem::path& path) { return canvas.SavePng(path.string()); }) && ok;
    return FinishRun(ok);
}
