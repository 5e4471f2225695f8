// gen_manor_data <sample-data folder>: the pictures of the sample game's manor, the location of two players
// (Data/Textures/Manor/): the sheet of its objects (64 x 64 each, 8 x 3, opaque at their centre, where a click
// finds them), the candle's flickering frames, the two layers of the fireplace's movie, the hall, the gallery, the
// study, the kitchen with the swap puzzle's tile picture in three looks, the maps of both players, the comics
// pages told before and after the hall's games and at the manor's end, the tutorial pages (Data/Textures/Tutorial/),
// the collection board's pictures of the crest's halves, and the HUD's pause and player buttons in their five
// states (Data/Textures/Gui/). Deterministic, so the committed files can be checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "DotText.h"
#include "MapArt.h"
#include "Plates.h"
#include "SampleDataOutput.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCell = 64;
constexpr int kColumns = 8;
constexpr int kObjects = 17;

void Ellipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour)
{
    Blob(c, cx, cy, rx, ry, colour);
}

void Box(Canvas& c, int x, int y, int w, int h, uint32_t colour)
{
    c.FillRect(x, y, w, h, colour);
    c.Frame(x, y, w, h, 2, Shade(colour, -0.4f));
}

// A line of discs from one point to another: strokes of any slope.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t colour)
{
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / (r * 0.5f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour);
    }
}

// The crest: a shield parted in blue and red with a gold rim; each half is one of the collection's parts.
void Crest(Canvas& c, float cx, float cy, float scale, int half)
{
    for (int y = -26; y <= 26; ++y)
        for (int x = -22; x <= 22; ++x) {
            const float fy = static_cast<float>(y), fx = static_cast<float>(x);
            const float edge = fy < 8 ? 22.0f : 22.0f - (fy - 8.0f) * 1.2f;
            if (std::fabs(fx) > edge) continue;
            if ((half == 0 && x > 0) || (half == 1 && x < 0)) continue;
            const bool rim = std::fabs(fx) > edge - 3 || y < -23;
            const uint32_t colour = rim ? 0xFFE0B020 : (x < 0 ? 0xFF2850A8 : 0xFFB02830);
            const int size = static_cast<int>(std::ceil(scale)) + (scale > 1.0f ? 1 : 0);
            c.FillRect(static_cast<int>(cx + fx * scale), static_cast<int>(cy + fy * scale), size, size, colour);
        }
    if (half != 1) c.Disc(cx - 10 * scale, cy - 4 * scale, 5 * scale, 0xFFF0E0A0);
    if (half != 0) c.Disc(cx + 10 * scale, cy - 4 * scale, 5 * scale, 0xFFF0E0A0);
}

// Object i drawn in the cell whose top-left corner is (ox, oy), about its centre.
void DrawObject(Canvas& c, int index, int ox, int oy)
{
    const float cx = ox + 32.0f, cy = oy + 32.0f;
    switch (index) {
    case 0:  // goblet
        Ellipse(c, cx, oy + 18, 18, 14, 0xFFD0A030);
        c.FillRect(ox + 29, oy + 28, 6, 20, 0xFFB08020);
        Ellipse(c, cx, oy + 52, 14, 5, 0xFFB08020);
        break;
    case 1:  // quill
        Stroke(c, ox + 14, oy + 56, ox + 46, oy + 10, 2, 0xFF605040);
        for (int i = 0; i < 9; ++i) Ellipse(c, ox + 40 - i * 2.5f, oy + 14 + i * 3.5f, 9 - i * 0.6f, 3, 0xFFF0F0F0);
        break;
    case 2:  // spectacles
        c.Ring(ox + 18, cy, 11, 3, 0xFF404040);
        c.Ring(ox + 46, cy, 11, 3, 0xFF404040);
        c.Disc(ox + 18, cy, 8, 0xA0C0E0F0);
        c.Disc(ox + 46, cy, 8, 0xA0C0E0F0);
        c.FillRect(ox + 26, oy + 29, 12, 6, 0xFF404040);
        break;
    case 3:  // teapot
        Ellipse(c, cx, cy + 6, 20, 16, 0xFFE8E8F0);
        Ellipse(c, cx, oy + 20, 8, 4, 0xFFD0D0E0);
        Stroke(c, ox + 50, oy + 36, ox + 60, oy + 26, 3, 0xFFD0D0E0);
        c.Ring(ox + 10, cy + 6, 7, 3, 0xFFD0D0E0);
        c.Disc(cx, cy + 6, 5, 0xFF3060C0);
        break;
    case 4:  // globe
        c.Disc(cx, cy - 4, 22, 0xFF3070C0);
        Ellipse(c, cx - 6, cy - 10, 8, 6, 0xFF40A050);
        Ellipse(c, cx + 8, cy + 2, 7, 9, 0xFF40A050);
        c.FillRect(ox + 30, oy + 48, 4, 8, 0xFF806040);
        c.FillRect(ox + 20, oy + 56, 24, 4, 0xFF806040);
        break;
    case 5:  // violin
        Ellipse(c, cx, oy + 44, 14, 12, 0xFFA05020);
        Ellipse(c, cx, oy + 26, 11, 10, 0xFFA05020);
        c.FillRect(ox + 30, oy + 4, 4, 22, 0xFF402010);
        c.FillRect(ox + 27, oy + 36, 10, 3, 0xFF402010);
        break;
    case 6:  // hourglass
        c.FillRect(ox + 14, oy + 6, 36, 5, 0xFF805030);
        c.FillRect(ox + 14, oy + 53, 36, 5, 0xFF805030);
        for (int y = 0; y < 42; ++y) {
            const int half = 3 + std::abs(y - 21) * 14 / 21;
            c.FillRect(ox + 32 - half, oy + 11 + y, 2 * half, 1, y < 21 ? 0x90E0F0FF : 0xFFE0C060);
        }
        break;
    case 7:  // music box
        Box(c, ox + 8, oy + 26, 48, 28, 0xFF7A3A5A);
        Box(c, ox + 8, oy + 16, 48, 10, 0xFF9A5A7A);
        c.FillRect(ox + 26, oy + 34, 12, 8, 0xFFE0C040);
        Stroke(c, ox + 58, oy + 40, ox + 62, oy + 32, 2, 0xFFE0C040);
        break;
    case 8:  // fuse
        c.Disc(cx - 4, cy + 8, 18, 0xFF303038);
        Stroke(c, cx + 8, cy - 6, cx + 18, cy - 22, 2, 0xFFC0A060);
        c.Disc(cx + 19, cy - 24, 5, 0xFFFFA020);
        c.Disc(cx + 19, cy - 24, 2.5f, 0xFFFFF0A0);
        break;
    case 9:  // left half of the crest
        Crest(c, cx + 10, cy, 1.0f, 0);
        break;
    case 10:  // right half of the crest
        Crest(c, cx - 10, cy, 1.0f, 1);
        break;
    case 11:  // portrait
        Box(c, ox + 10, oy + 6, 44, 52, 0xFFB08030);
        c.FillRect(ox + 15, oy + 11, 34, 42, 0xFF405060);
        Ellipse(c, cx, oy + 26, 8, 10, 0xFFE8C8A0);
        Ellipse(c, cx, oy + 48, 13, 8, 0xFF603040);
        break;
    case 12:  // vase
        Ellipse(c, cx, cy + 6, 16, 20, 0xFF30A0A0);
        c.FillRect(ox + 26, oy + 8, 12, 14, 0xFF208080);
        Ellipse(c, cx, cy + 6, 10, 3, 0xFFF0E0A0);
        break;
    case 13:  // candlestick (without its candle)
        Ellipse(c, cx, oy + 56, 16, 5, 0xFFC0A040);
        c.FillRect(ox + 29, oy + 22, 6, 34, 0xFFC0A040);
        Ellipse(c, cx, oy + 22, 10, 4, 0xFFC0A040);
        break;
    case 14:  // telescope
        Stroke(c, ox + 10, oy + 44, ox + 52, oy + 18, 6, 0xFF806040);
        Stroke(c, ox + 40, oy + 25, ox + 56, oy + 15, 8, 0xFFC0A040);
        Stroke(c, ox + 28, oy + 36, ox + 22, oy + 60, 2, 0xFF403020);
        Stroke(c, ox + 28, oy + 36, ox + 38, oy + 60, 2, 0xFF403020);
        break;
    case 15:  // inkwell
        Box(c, ox + 16, oy + 30, 32, 24, 0xFF202840);
        c.FillRect(ox + 26, oy + 22, 12, 8, 0xFF303850);
        Stroke(c, ox + 34, oy + 24, ox + 50, oy + 4, 2, 0xFFF0F0F0);
        break;
    case 16:  // bust
        Ellipse(c, cx, oy + 20, 10, 12, 0xFFE0DCD0);
        Ellipse(c, cx, oy + 42, 18, 10, 0xFFD0CCC0);
        Box(c, ox + 20, oy + 50, 24, 10, 0xFF908878);
        break;
    default:
        break;
    }
}

Canvas ObjectSheet()
{
    Canvas c(kColumns * kCell, 3 * kCell, 0x00000000);
    for (int i = 0; i < kObjects; ++i) DrawObject(c, i, (i % kColumns) * kCell, (i / kColumns) * kCell);
    return c;
}

// The candle on its stick, its flame in four flickering frames of 48 x 96 side by side.
Canvas CandleFrames()
{
    Canvas c(4 * 48, 96, 0x00000000);
    const float sway[] = {0.0f, 2.5f, -1.5f, 1.5f};
    const float tall[] = {1.0f, 1.15f, 0.9f, 1.08f};
    for (int f = 0; f < 4; ++f) {
        const float cx = f * 48 + 24.0f;
        Ellipse(c, cx, 90, 16, 5, 0xFFC0A040);
        c.FillRect(static_cast<int>(cx) - 3, 58, 6, 32, 0xFFC0A040);
        c.FillRect(static_cast<int>(cx) - 6, 30, 12, 30, 0xFFF4ECD8);
        c.FillRect(static_cast<int>(cx), 24, 1, 6, 0xFF302010);
        for (int r = 0; r < 3; ++r) {
            const float h = (16 - r * 4) * tall[f];
            Ellipse(c, cx + sway[f] * (1.0f + r * 0.3f), 22 - h * 0.5f, 6.0f - r * 1.5f, h * 0.6f,
                    r == 0 ? 0xFFFF8020 : (r == 1 ? 0xFFFFC040 : 0xFFFFF8C0));
        }
    }
    return c;
}

// The fireplace's movie: a warm glow that fades in and the flames that grow and sway above the logs.
Canvas FireGlow()
{
    Canvas c(220, 140, 0x00000000);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 220; ++x) {
            const float d = std::hypot((x - 110.0f) / 110.0f, (y - 100.0f) / 90.0f);
            if (d < 1.0f) c.At(x, y) = static_cast<uint32_t>((1.0f - d) * 150.0f) << 24 | 0xFF9030;
        }
    return c;
}

Canvas FireFlames()
{
    Canvas c(140, 110, 0x00000000);
    for (int k = 0; k < 5; ++k) {
        const float x = 22.0f + k * 24.0f, h = 40.0f + (k % 2 ? 30.0f : 10.0f) + (k == 2 ? 20.0f : 0.0f);
        Ellipse(c, x, 100 - h * 0.5f, 14, h * 0.55f, 0xFFFF6010);
        Ellipse(c, x, 104 - h * 0.4f, 8, h * 0.4f, 0xFFFFB030);
        Ellipse(c, x, 106 - h * 0.25f, 4, h * 0.2f, 0xFFFFF0B0);
    }
    return c;
}

// A room: its wall to a panelled dado, a floor of boards, a window and the room's own furniture.
Canvas Room(uint32_t wall, uint32_t floor, int variant)
{
    Canvas c(1024, 768, 0xFF000000);
    const int floorTop = 470;
    for (int y = 0; y < floorTop; ++y) c.FillRect(0, y, 1024, 1, Shade(wall, -0.25f * y / floorTop));
    for (int x = 0; x < 1024; x += 128) c.FillRect(x, 0, 6, floorTop, Shade(wall, -0.2f));
    c.FillRect(0, floorTop - 90, 1024, 90, Shade(wall, -0.3f));
    for (int x = 20; x < 1024; x += 110) c.Frame(x, floorTop - 80, 90, 70, 3, Shade(wall, -0.45f));
    for (int y = floorTop; y < 768; ++y) c.FillRect(0, y, 1024, 1, Shade(floor, -0.35f * (y - floorTop) / (768 - floorTop)));
    for (int y = floorTop + 24; y < 768; y += 36) c.FillRect(0, y, 1024, 2, Shade(floor, -0.5f));
    switch (variant) {
    case 0:  // the hall: a fireplace in the middle, a tall window to the left, a cabinet to the right
        c.FillRect(80, 80, 160, 240, 0xFF203050);
        c.Frame(80, 80, 160, 240, 8, 0xFF5A4030);
        c.FillRect(156, 80, 8, 240, 0xFF5A4030);
        Box(c, 392, 210, 240, 260, 0xFF8A7A6A);
        c.FillRect(422, 260, 180, 210, 0xFF181010);
        c.FillRect(372, 196, 280, 18, 0xFF6A5A4A);
        for (int i = 0; i < 3; ++i) Box(c, 440 + i * 50, 440, 48, 16, 0xFF5A3A20);
        Box(c, 760, 140, 200, 330, 0xFF6A4A2A);
        for (int y = 200; y < 470; y += 90) c.FillRect(770, y, 180, 8, 0xFF4A3018);
        break;
    case 1:  // the gallery: three empty frames on the wall and a bench
        for (int i = 0; i < 3; ++i) {
            c.FillRect(120 + i * 300, 90, 180, 220, Shade(wall, 0.15f));
            c.Frame(120 + i * 300, 90, 180, 220, 10, 0xFFB08030);
        }
        Box(c, 360, 420, 300, 40, 0xFF6A4A2A);
        break;
    case 2:  // the study: a desk, shelves of books, a window
        Box(c, 320, 330, 380, 40, 0xFF7A5030);
        c.FillRect(340, 370, 20, 100, 0xFF5A3820);
        c.FillRect(660, 370, 20, 100, 0xFF5A3820);
        for (int row = 0; row < 3; ++row) {
            c.FillRect(40, 100 + row * 110, 220, 10, 0xFF5A3820);
            for (int b = 0; b < 10; ++b)
                c.FillRect(46 + b * 21, 40 + row * 110, 18, 60, Lerp(0xFF803030, 0xFF305080, (b * 37 % 10) / 10.0f));
        }
        c.FillRect(780, 70, 180, 200, 0xFF304870);
        c.Frame(780, 70, 180, 200, 8, 0xFF5A4030);
        c.Disc(900, 130, 20, 0xFFF0F0D0);
        break;
    default:  // the kitchen: a range, shelves with pots
        Box(c, 100, 260, 260, 210, 0xFF505058);
        c.FillRect(130, 300, 200, 120, 0xFF202024);
        for (int i = 0; i < 4; ++i) Ellipse(c, 520 + i * 110, 170, 36, 26, Lerp(0xFFB06030, 0xFF808890, i / 3.0f));
        c.FillRect(460, 200, 460, 10, 0xFF5A3820);
        break;
    }
    return c;
}

// The kitchen's still life, the swap puzzle's picture (300 x 300): a table with bread, a jug and apples.
Canvas StillLife()
{
    Canvas c(300, 300, 0);
    for (int y = 0; y < 300; ++y) c.FillRect(0, y, 300, 1, Lerp(0xFF5A4A3A, 0xFF3A2A1A, y / 300.0f));
    c.FillRect(0, 190, 300, 110, 0xFF8A5A30);
    c.FillRect(0, 190, 300, 8, 0xFFA87040);
    Ellipse(c, 90, 160, 60, 34, 0xFFD09040);
    Ellipse(c, 200, 130, 34, 60, 0xFF4070B0);
    c.Ring(240, 120, 18, 6, 0xFF4070B0);
    c.Disc(70, 230, 22, 0xFFC02820);
    c.Disc(120, 240, 20, 0xFF60A030);
    c.Disc(250, 236, 24, 0xFFC02820);
    return c;
}

// The swap puzzle's three looks stacked: away from home (darker), at home, under the mouse (lighter).
Canvas ThreeLooks(const Canvas& picture)
{
    const int w = picture.Width(), h = picture.Height();
    Canvas out(w, 3 * h, 0);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.At(x, k * h + y) = k == 1 ? picture.At(x, y) : Shade(picture.At(x, y), k == 0 ? -0.35f : 0.25f);
    return out;
}

// A player's map of the manor, drawn like every location's: old paper with the player's rooms painted in (each
// an object of its room: object i of the sheet) and named below, joined by the corridor, the title below the
// stage text's plate and the caption's plate at the foot; the marks of a place's state are the adventure's.
struct MapRoom {
    int left;  // the place's "position" x in the rooms file (every room at y 285)
    std::string name;
    int object;
};

Canvas MapPicture(const fs::path& root, const std::vector<MapRoom>& rooms, const std::string& title)
{
    MapLook look;
    look.title = title;
    look.paper = 0xFFE4D2A8;
    look.paperEdge = 0xFFC4AC80;
    look.frame = 0xFF8A6A3A;
    look.path = 0xFF9A7A4A;
    std::vector<MapPlace> places;
    for (const MapRoom& room : rooms) {
        const int object = room.object;
        places.push_back({room.left, 285, room.name, [object](Canvas& c, float cx, float cy) {
                              DrawObject(c, object, static_cast<int>(cx) - kCell / 2, static_cast<int>(cy) - kCell / 2);
                          }});
    }
    return LocationMap(root, look, places);
}

// A full-screen comics page: a panel with its scene and a caption box.
Canvas ComicsPage(int page)
{
    Canvas c(1024, 768, 0xFF101018);
    c.Frame(40, 40, 944, 688, 6, 0xFFE0D0B0);
    const uint32_t skies[] = {0xFF203060, 0xFF604030, 0xFF302040, 0xFF406080, 0xFF805020};
    for (int y = 52; y < 560; ++y) c.FillRect(52, y, 920, 1, Lerp(skies[page % 5], 0xFF101018, (y - 52) / 560.0f));
    switch (page) {
    case 0:  // the manor at night, a carriage arrives
        Box(c, 300, 200, 420, 300, 0xFF403848);
        for (int i = 0; i < 5; ++i) c.FillRect(330 + i * 80, 260, 40, 60, i == 2 ? 0xFFFFD060 : 0xFF202030);
        for (int y = 0; y < 90; ++y) c.FillRect(512 - 30 - y * 2.6f, 110 + y, 60 + static_cast<int>(y * 5.2f), 1, 0xFF2A2230);
        c.FillRect(470, 400, 84, 100, 0xFF2A1A10);
        c.Disc(545, 452, 4, 0xFFD0B040);
        for (int i = 0; i < 5; ++i) c.FillRect(330 + i * 80, 340, 40, 40, i % 2 ? 0xFFFFD060 : 0xFF202030);
        c.Disc(860, 120, 40, 0xFFF0F0D0);
        DrawDotText(c, "THE MANOR", 512, 640, 6, 0xFFF0E0C0);
        break;
    case 1:  // a letter: the crest is lost
        Box(c, 340, 120, 340, 400, 0xFFF0E8D0);
        for (int i = 0; i < 8; ++i) c.FillRect(380, 170 + i * 36, 260, 4, 0xFF706050);
        Crest(c, 512, 460, 1.2f, 2);
        DrawDotText(c, "FIND THE CREST", 512, 640, 6, 0xFFF0E0C0);
        break;
    case 2:  // the hall lit again
        Box(c, 392, 260, 240, 260, 0xFF8A7A6A);
        c.FillRect(422, 300, 180, 220, 0xFF181010);
        Ellipse(c, 512, 470, 60, 40, 0xFFFF8020);
        DrawDotText(c, "THE HALL IS IN ORDER", 512, 640, 5, 0xFFF0E0C0);
        break;
    case 3:  // the crest on the wall
        Crest(c, 512, 300, 4.0f, 2);
        DrawDotText(c, "THE CREST IS HOME", 512, 640, 6, 0xFFF0E0C0);
        break;
    default:  // the end: the carriage leaves at dawn
        for (int y = 380; y < 560; ++y) c.FillRect(52, y, 920, 1, 0xFF405030);
        Box(c, 640, 330, 140, 70, 0xFF502818);
        c.Disc(660, 410, 18, 0xFF202020);
        c.Disc(760, 410, 18, 0xFF202020);
        c.Disc(200, 180, 60, 0xFFFFD080);
        DrawDotText(c, "THE END", 512, 640, 7, 0xFFF0E0C0);
        break;
    }
    return c;
}

// A tutorial page's back (480 x 320): dark under the caption and the text the dialog writes in white, with a
// picture of what the page explains at its right.
Canvas TutorialPage(int kind)
{
    Canvas c = Panel(480, 320);
    if (kind == 0) {
        const uint32_t gems[] = {0xFFD02040, 0xFF20A050, 0xFF2050D0};
        for (int i = 0; i < 3; ++i) c.Disc(360.0f + i * 34, 230.0f, 14, gems[i]);
        Stroke(c, 360, 262, 428, 262, 2, 0xFFFFF0A0);
    } else {
        DrawObject(c, 8, 360, 200);
    }
    return c;
}

// The player buttons' own colours in the five states, Anna's rose and Ben's green, so a player tells the two
// apart at a glance; each dark enough behind the white letter, the hover one lighter, the chosen one darker.
constexpr StateColours kPlayerStates[2][5] = {
    {{0xFF9A2A3A, 0xFFFFD0D8}, {0xFFAA3444, 0xFFFFFFFF}, {0xFF6A1A26, 0xFFF0A0B0}, {0xFF8A2634, 0xFFFFF0A0},
     {0xFF58595C, 0xFFA0A4A8}},
    {{0xFF26703A, 0xFFD0F8D8}, {0xFF2E8040, 0xFFFFFFFF}, {0xFF184A26, 0xFFA0E0B0}, {0xFF226636, 0xFFFFF0A0},
     {0xFF58595C, 0xFFA0A4A8}},
};

// A square button of the HUD in its five states with its mark: two bars (the pause) or a letter, in the
// buttons' blue or in colours of its own.
Canvas HudButton(int w, int h, int state, const std::string& letter, const StateColours* states = kButtonStates)
{
    Canvas c = Plate(w, h, states[state].body, states[state].border, 8.0f);
    const uint32_t mark = state == 4 ? 0xFFB0B4B8 : 0xFFFFFFFF;
    if (letter.empty()) {
        c.FillRect(w / 2 - 9, h / 2 - 10, 6, 20, mark);
        c.FillRect(w / 2 + 3, h / 2 - 10, 6, 20, mark);
    } else {
        DrawDotText(c, letter, w / 2.0f, h / 2.0f, 3, mark);
    }
    return c;
}

// The collection board's pictures of the crest's halves (64 x 64 each, side by side).
Canvas BoardCrest()
{
    Canvas c(128, 64, 0x00000000);
    Crest(c, 42, 32, 1.0f, 0);
    Crest(c, 86, 32, 1.0f, 1);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    std::vector<std::pair<fs::path, Canvas>> pictures;
    const fs::path manor = *root / "Data/Textures/Manor";
    pictures.emplace_back(manor / "objects.png", ObjectSheet());
    pictures.emplace_back(manor / "candle.png", CandleFrames());
    pictures.emplace_back(manor / "fire_glow.png", FireGlow());
    pictures.emplace_back(manor / "fire_flames.png", FireFlames());
    pictures.emplace_back(manor / "hall.png", Room(0xFFA89878, 0xFF7A5A3A, 0));
    pictures.emplace_back(manor / "gallery.png", Room(0xFF8A9AA8, 0xFF6A4A30, 1));
    pictures.emplace_back(manor / "study.png", Room(0xFF8AA080, 0xFF5A4028, 2));
    pictures.emplace_back(manor / "kitchen.png", Room(0xFFC8B890, 0xFF8A6A4A, 3));
    pictures.emplace_back(manor / "tiles.png", ThreeLooks(StillLife()));
    pictures.emplace_back(manor / "map.png",
                          MapPicture(*root, {{160, "Hall", 13}, {440, "Gallery", 11}, {720, "Study", 15}}, "The manor: Anna"));
    pictures.emplace_back(manor / "map_kitchen.png", MapPicture(*root, {{450, "Kitchen", 3}}, "The manor: Ben"));
    for (int page = 0; page < 5; ++page)
        pictures.emplace_back(manor / ("comics_" + std::to_string(page + 1) + ".png"), ComicsPage(page));
    pictures.emplace_back(manor / "board_crest.png", BoardCrest());
    const fs::path tutorial = *root / "Data/Textures/Tutorial";
    pictures.emplace_back(tutorial / "board.png", TutorialPage(0));
    pictures.emplace_back(tutorial / "fuse.png", TutorialPage(1));
    const fs::path gui = *root / "Data/Textures/Gui";
    for (int state = 0; state < 5; ++state) {
        const std::string n = std::to_string(state);
        pictures.emplace_back(gui / ("hud_pause_" + n + ".png"), HudButton(40, 40, state, ""));
        pictures.emplace_back(gui / ("hud_player1_" + n + ".png"), HudButton(56, 40, state, "A", kPlayerStates[0]));
        pictures.emplace_back(gui / ("hud_player2_" + n + ".png"), HudButton(56, 40, state, "B", kPlayerStates[1]));
        pictures.emplace_back(gui / ("hud_settings_" + n + ".png"), HudButton(40, 40, state, "S"));
    }
    bool ok = true;
    for (const auto& entry : pictures) {
        const auto& picture = entry.second;
        ok = WriteOutput(entry.first, [&](const fs::path& out) { return picture.SavePng(out.string()); }) && ok;
    }
    return FinishRun(ok);
}
