/*
 * Paints the pictures of the physics levels, their buttons and panels and the level map, and saves
 * them as PNG files below a root folder. Each drawing function returns a finished Canvas and
 * shares no state with the others; FillPolygon supplies the slanted shapes that Canvas has no call
 * for. WritePhysicsArt runs them in turn, makes the small icons from the full-size pictures or
 * their colours, and saves through one lambda that gathers success in a single flag. Its name
 * tables must stay in the order of the glyph numbers the button functions switch on.
 */
#include "PhysicsSampleArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Plates.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

// A filled convex polygon, anti-aliased by four samples a pixel.
void FillPolygon(Canvas& c, const std::vector<std::pair<float, float>>& points, uint32_t colour)
{
    // The bounds start inverted, so an empty list of points leaves both pixel loops without a
    // step.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (auto [x, y] : points) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Even-odd test: each edge crossed to the right of the sample flips the answer, which
            // also fills the arrow's concave outline. The first condition holds only when the
            // edge's ends differ in height, so the division never meets zero, and it counts a
            // corner shared by two edges correctly.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y)
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            int hits = 0;
            for (float sy : {0.25f, 0.75f})
                for (float sx : {0.25f, 0.75f}) hits += inside(x + sx, y + sy);
            if (!hits) continue;
            // Alpha follows the number of samples hit: two of four in an opaque colour give 255 *
            // 2 / 4 = 127.
            const uint32_t a = static_cast<uint32_t>(((colour >> 24) & 0xFF) * hits / 4);
            c.Blend(x, y, (colour & 0x00FFFFFF) | (a << 24));
        }
}

// Wood, stone or metal bars: a plate with grain lines along it.
Canvas Bar(int w, int h, uint32_t body, uint32_t line)
{
    Canvas c = Plate(w, h, body, Lerp(body, 0xFF000000, 0.45f), std::min(w, h) * 0.3f);
    // The two lines lie at one and two thirds of the height: y 6 and 13 for a bar 20 high.
    for (int k = 1; k < 3; ++k)
        for (int x = 4; x < w - 4; ++x) c.Blend(x, h * k / 3, (line & 0x00FFFFFF) | 0x60000000);
    // Cross strokes are for lying bars only. At a width of 200 they fall at x 25, 75, 125 and 175.
    if (w >= h)
        for (int x = w / 8; x < w; x += w / 4) c.FillRect(x, 2, 2, h - 4, (line & 0x00FFFFFF) | 0x90000000);
    return c;
}

Canvas BallPicture(int size)
{
    Canvas c(size, size, 0);
    const float r = size / 2.0f;
    // The discs go from large to small, so the dark one remains as a rim 2.5 pixels wide and the
    // pale highlight sits on top, up and to the left.
    c.Disc(r, r, r - 0.5f, 0xFF8A3010);
    c.Disc(r, r, r - 3.0f, 0xFFE06020);
    c.Disc(r * 0.7f, r * 0.7f, r * 0.35f, 0x70FFE0A0);
    // A stripe shows the ball turn.
    for (int x = 3; x < size - 3; ++x)
        for (int y = static_cast<int>(r) - 2; y < static_cast<int>(r) + 2; ++y) c.Blend(x, y, 0xA0FFF0C0);
    return c;
}

Canvas CratePicture(int size)
{
    Canvas c = Plate(size, size, 0xFFB07838, 0xFF5A3810, 4);
    c.Frame(6, 6, size - 12, size - 12, 4, 0xFF6A4418);
    // Two diagonal braces of 4 x 4 blocks, the second mirroring the first: at size 80, i = 6 puts
    // the blocks at x 6..9 and 70..73, the frame's outer edges.
    for (int i = 6; i < size - 6; ++i) {
        c.FillRect(i, i, 4, 4, 0xFF6A4418);
        c.FillRect(size - 10 - i + 6, i, 4, 4, 0xFF6A4418);
    }
    return c;
}

Canvas PivotPicture()
{
    // The seesaw's triangle: 120 wide, 120 high, its centroid 40 above the base.
    Canvas c(120, 120, 0);
    FillPolygon(c, {{0, 120}, {120, 120}, {60, 0}}, 0xFF4A5060);
    // The smaller triangle inside the first leaves the darker colour showing as a border.
    FillPolygon(c, {{12, 114}, {108, 114}, {60, 14}}, 0xFF7A8498);
    c.Disc(60, 20, 7, 0xFF303440);
    return c;
}

Canvas BucketPicture()
{
    // Walls 20 wide and 120 high on a bottom of 180 x 20; the body's origin is the bottom's middle.
    Canvas c(180, 130, 0);
    const uint32_t tin = 0xFF3A7A50, rim = 0xFF1C4028;
    // The dark parts are painted whole before the lighter ones, each inset by 3 pixels. The insets
    // overlap in the corners, so the lighter colour runs unbroken from wall to bottom; painting
    // wall by wall would leave dark seams.
    c.FillRect(0, 110, 180, 20, rim);
    c.FillRect(0, 10, 20, 120, rim);
    c.FillRect(160, 10, 20, 120, rim);
    c.FillRect(3, 113, 174, 14, tin);
    c.FillRect(3, 13, 14, 114, tin);
    c.FillRect(163, 13, 14, 114, tin);
    // FillRect replaces pixels instead of blending, so these bands keep the alpha 0x40 and the
    // inside of the bucket stays see-through.
    for (int y = 30; y < 110; y += 20) c.FillRect(20, y, 140, 2, 0x403A7A50);
    return c;
}

Canvas ZonePicture()
{
    Canvas c(240, 140, 0x4040C060);
    c.Frame(0, 0, 240, 140, 3, 0xC040C060);
    // Slanted stripes start 140 pixels left of the picture, its height, so that they also fill the
    // lower left corner; Blend drops the parts outside. The fill's alpha of 0x40 is larger than
    // the stripes' 0x30 and stays.
    for (int x = -140; x < 240; x += 24)
        for (int k = 0; k < 140; ++k) c.Blend(x + k, k, 0x3080F0A0);
    return c;
}

Canvas FloorPicture()
{
    Canvas c(1024, 40);
    c.Gradient(0xFF5A8030, 0xFF3A2A18);
    // Tufts of grass whose height varies by formula, so each run gives the same picture: x 0, 6,
    // 12, 18 and 24 give heights 5, 7, 9, 6 and 8, then the pattern repeats.
    for (int x = 0; x < 1024; x += 6) c.FillRect(x, 0, 3, 5 + (x * 7) % 5, 0xFF7AA040);
    return c;
}

// The sky of the levels: a day gradient, two clouds and far hills above the ground line (y 729.6).
Canvas LevelBackground()
{
    Canvas c(1024, 768);
    c.Gradient(0xFF5890D0, 0xFFD8ECF8);
    for (auto [x, y, r] : {std::tuple{180.0f, 140.0f, 36.0f}, {230.0f, 130.0f, 48.0f}, {280.0f, 150.0f, 34.0f},
                           {640.0f, 90.0f, 30.0f}, {690.0f, 80.0f, 40.0f}, {730.0f, 96.0f, 28.0f}})
        c.Disc(x, y, r, 0xE0FFFFFF);
    // The hills are the tops of huge discs centred below the picture: 1100 - 480 puts the first
    // crest at y 620, 1150 - 560 the second at 590. Blend drops everything under the lower edge.
    c.Disc(150, 1100, 480, 0xFF90B878);
    c.Disc(700, 1150, 560, 0xFF7CA868);
    return c;
}

// The help picture: a ball over a ramp and a basket.
Canvas HelpPicture()
{
    Canvas c(300, 200);
    c.Gradient(0xFFF4ECD8, 0xFFE0D4B8);
    // The ramp falls from y 80 on the left to 130 on the right and ends 20 pixels before the
    // basket, so the picture reads as a path for the ball.
    FillPolygon(c, {{30, 80}, {170, 130}, {168, 140}, {28, 90}}, 0xFF5A6A8A);
    c.Disc(60, 50, 20, 0xFFE06020);
    c.FillRect(190, 120, 80, 8, 0xFF1C4028);
    c.FillRect(190, 60, 8, 68, 0xFF1C4028);
    c.FillRect(262, 60, 8, 68, 0xFF1C4028);
    c.Frame(0, 0, 300, 200, 3, 0xFF907850);
    return c;
}

// A round button of the action ring in one of its five states, with its glyph.
Canvas RingButton(int state, int glyph)
{
    Canvas c(36, 36, 0);
    // state indexes the shared button colours, so it has to be a valid entry; the callers pass 0
    // to 4. The larger disc in the border colour leaves a rim 2.5 pixels wide.
    c.Disc(18, 18, 17.5f, kButtonStates[state].border);
    c.Disc(18, 18, 15, kButtonStates[state].body);
    const uint32_t ink = state == 4 ? 0xFFB0B4B8 : 0xFFFFFFFF;
    switch (glyph) {
    case 0:  // turn left: an arc with its head on the left
    case 1:  // turn right
        // Both turns share this arc and differ only in the head. The angle runs from 27 to 153
        // degrees, and the sine is subtracted because y grows downward, so the arc bulges up and
        // its ends at about x 26 and x 10 meet the heads below.
        for (int k = 0; k <= 24; ++k) {
            const float a = kPi * (0.15f + 0.7f * k / 24.0f);
            c.Disc(18 + 9 * std::cos(a), 20 - 9 * std::sin(a), 1.6f, ink);
        }
        if (glyph == 0)
            FillPolygon(c, {{5, 18}, {14, 18}, {9.5f, 25}}, ink);
        else
            FillPolygon(c, {{22, 18}, {31, 18}, {26.5f, 25}}, ink);
        break;
    case 2:  // switch: a power sign
        c.Ring(18, 19, 8, 2.2f, ink);
        // The bar is painted after the ring and crosses its top.
        c.FillRect(17, 8, 3, 11, ink);
        break;
    case 3:  // delete: a cross
        for (int k = -8; k <= 8; ++k) {
            c.Disc(18.0f + k, 18.0f + k, 1.6f, ink);
            c.Disc(18.0f + k, 18.0f - k, 1.6f, ink);
        }
        break;
    case 4:  // link: two rings
        // The centres are 10 apart with outer radii of 5, so the rings touch at x 18, the button's
        // middle.
        c.Ring(13, 18, 5, 2, ink);
        c.Ring(23, 18, 5, 2, ink);
        break;
    default:  // mirror: two facing triangles
        // The triangles are reflections about x 18, with 4 pixels between their tips.
        FillPolygon(c, {{8, 10}, {16, 18}, {8, 26}}, ink);
        FillPolygon(c, {{28, 10}, {20, 18}, {28, 26}}, ink);
        break;
    }
    return c;
}

// A bar button with a glyph: play (Go), stop or pause.
Canvas GlyphButton(int state, int glyph)
{
    Canvas c = ButtonPlate(100, 36, state, 10);
    const uint32_t ink = state == 4 ? 0xFFB0B4B8 : 0xFFFFFFFF;
    if (glyph == 0)
        FillPolygon(c, {{42, 8}, {62, 18}, {42, 28}}, ink);
    else if (glyph == 1)
        c.FillRect(41, 9, 18, 18, ink);
    else {
        // The two bars lie evenly about x 50, the middle of the 100-wide plate, as the stop square
        // does.
        c.FillRect(40, 9, 7, 18, ink);
        c.FillRect(53, 9, 7, 18, ink);
    }
    return c;
}

// The level-parts map: five regions of land, the clouds that hide them and the markers of the levels.
Canvas MapPicture()
{
    Canvas c(1024, 768);
    c.Gradient(0xFF2E5A88, 0xFF183050);
    const uint32_t lands[] = {0xFF6A9A50, 0xFF8AAA58, 0xFF9A8A50, 0xFF7A9A70, 0xFFA09060};
    // The parts' regions (as the buttons b1 .. b5 of global_map.xml cover them), every circle inside the frame.
    const float places[][2] = {{190, 418}, {534, 418}, {20, 105}, {362, 105}, {704, 105}};
    for (int i = 0; i < 5; ++i) {
        // 150 and 110 are half of the 300 x 220 cloud picture, so a cloud placed at the same
        // corner is centred on its region. The first region's centre is (190 + 150, 418 + 110) =
        // (340, 528).
        const float x = places[i][0] + 150, y = places[i][1] + 110;
        c.Disc(x, y, 140, Lerp(lands[i], 0xFF000000, 0.3f));
        c.Disc(x, y, 128, lands[i]);
    }
    c.Frame(0, 0, 1024, 768, 6, 0xFFD8B050);
    return c;
}

Canvas CloudPicture()
{
    Canvas c(300, 220, 0);
    // Together the discs span x 10 to 290 and y 10 to 220, just within the picture. Where they
    // overlap the alpha stays 0xF8, since Blend keeps the larger one.
    for (auto [x, y, r] : {std::tuple{80.0f, 120.0f, 70.0f}, {150.0f, 90.0f, 80.0f}, {220.0f, 120.0f, 70.0f},
                           {150.0f, 150.0f, 70.0f}})
        c.Disc(x, y, r, 0xF8F0F4F8);
    return c;
}

Canvas Dot(int size, uint32_t body, uint32_t rim)
{
    Canvas c(size, size, 0);
    // Half a pixel is taken off the radius to keep the soft edge inside the picture. The rim is 2
    // pixels wide at every size, so a dot of 8 has a body of radius 1.5.
    c.Disc(size / 2.0f, size / 2.0f, size / 2.0f - 0.5f, rim);
    c.Disc(size / 2.0f, size / 2.0f, size / 2.0f - 2.5f, body);
    return c;
}

// The goal marker: an arrow pointing left; drawn turned by three quarters, it points down at its goal.
Canvas ArrowPicture()
{
    Canvas c(44, 30, 0);
    FillPolygon(c, {{44, 9}, {18, 9}, {18, 0}, {0, 15}, {18, 30}, {18, 21}, {44, 21}}, 0xFFE03020);
    FillPolygon(c, {{41, 12}, {15, 12}, {15, 6}, {5, 15}, {15, 24}, {15, 18}, {41, 18}}, 0xFFFF7050);
    return c;
}

// A panel icon of a long bar: the bar across the icon's diagonal in its colours.
Canvas BarIcon(int size, uint32_t body, uint32_t line)
{
    Canvas c(size, size, 0);
    // At size 48 the corners come to about (5.8, 33.6), (33.6, 5.8), (42.2, 14.4) and (14.4,
    // 42.2): a band rising from the lower left to the upper right.
    const float a = size * 0.12f, b = size * 0.88f, half = size * 0.09f;
    FillPolygon(c, {{a, b - half * 2}, {b - half * 2, a}, {b, a + half * 2}, {a + half * 2, b}},
                Lerp(body, 0xFF000000, 0.4f));
    FillPolygon(c, {{a + 2, b - half * 2}, {b - half * 2, a + 2}, {b - 2, a + half * 2}, {a + half * 2, b - 2}}, body);
    for (int k = 0; k < size; ++k) c.Blend(k, size - 1 - k, (line & 0x00FFFFFF) | 0x60000000);
    c.Frame(0, 0, size, size, 1, 0x80FFFFFF);
    return c;
}

// The small pictures of the panel.
Canvas IconOf(const Canvas& picture, int size)
{
    Canvas c(size, size, 0);
    // The smaller ratio keeps the proportions and makes both sides fit, with 2 pixels left on each
    // side for the frame. A picture of 80 x 80 in an icon of 48 gets 44 / 80 = 0.55.
    const float scale = std::min(static_cast<float>(size - 4) / picture.Width(),
                                 static_cast<float>(size - 4) / picture.Height());
    const int w = static_cast<int>(picture.Width() * scale), h = static_cast<int>(picture.Height() * scale);
    const int ox = (size - w) / 2, oy = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Canvas& p = const_cast<Canvas&>(picture);
            // Takes the nearest source pixel without averaging. At scale 0.55 the last column, 43,
            // reads source column 78, still inside the 80.
            c.Blend(ox + x, oy + y, p.At(static_cast<int>(x / scale), static_cast<int>(y / scale)));
        }
    c.Frame(0, 0, size, size, 1, 0x80FFFFFF);
    return c;
}

Canvas OpenMark(bool open)
{
    Canvas c(12, 12, 0);
    // The triangle points down for open and right for closed.
    if (open)
        FillPolygon(c, {{1, 3}, {11, 3}, {6, 10}}, 0xFFF0E0A0);
    else
        FillPolygon(c, {{3, 1}, {10, 6}, {3, 11}}, 0xFFF0E0A0);
    return c;
}

}  // namespace

bool WritePhysicsArt(const fs::path& root)
{
    bool ok = true;
    const auto save = [&](const Canvas& c, const fs::path& path) {
        fs::create_directories(path.parent_path());
        // SavePng comes first in the condition, so the remaining pictures are still written after
        // one has failed, while ok stays false from then on. Creating the folder reports failure
        // by an exception instead of through ok.
        ok = c.SavePng(path.string()) && ok;
    };
    const fs::path bodies = root / "Data/Textures/Physics";
    // The ball, the crate and the pivot below are kept in variables because their icons are shrunk
    // from the same pictures.
    const Canvas ball = BallPicture(80), crate = CratePicture(80), doska = Bar(200, 20, 0xFFC89050, 0xFF805020);
    const Canvas ramp = Bar(240, 20, 0xFF6A7A9A, 0xFF384258), pivot = PivotPicture();
    save(ball, bodies / "ball.png");
    save(crate, bodies / "box.png");
    save(doska, bodies / "doska.png");
    save(ramp, bodies / "ramp.png");
    save(pivot, bodies / "seesaw.png");
    save(Bar(400, 20, 0xFFB08048, 0xFF704018), bodies / "seesaw_plank.png");
    save(Bar(300, 20, 0xFF8A8A80, 0xFF50504A), bodies / "shelf.png");
    save(Bar(20, 300, 0xFF8A8A80, 0xFF50504A), bodies / "wall.png");
    save(BucketPicture(), bodies / "bucket.png");
    save(ZonePicture(), bodies / "zone.png");
    save(FloorPicture(), bodies / "floor.png");
    save(IconOf(ball, 48), bodies / "icon_ball.png");
    save(IconOf(crate, 48), bodies / "icon_box.png");
    // Long bars get an icon drawn for the purpose: shrunk by IconOf, a bar of 200 x 20 would be
    // only 4 pixels high. The colours repeat those of the full-size bars and have to be changed
    // together with them.
    save(BarIcon(48, 0xFFC89050, 0xFF805020), bodies / "icon_doska.png");
    save(BarIcon(48, 0xFF6A7A9A, 0xFF384258), bodies / "icon_ramp.png");
    save(IconOf(pivot, 48), bodies / "icon_seesaw.png");

    save(LevelBackground(), root / "Data/Textures/Physics/level_back.png");
    save(HelpPicture(), root / "Data/Textures/Physics/level_help.png");

    const fs::path gui = root / "Data/Textures/Gui/Physics";
    // The position in this list is the glyph number RingButton switches on, so reordering one
    // without the other puts pictures under wrong names. Six glyphs in five states make 30 files,
    // from left_rot_0.png to mirror_4.png.
    const char* const glyphs[] = {"left_rot", "right_rot", "action", "delete", "link", "mirror"};
    for (int g = 0; g < 6; ++g)
        for (int s = 0; s < 5; ++s) save(RingButton(s, g), gui / (glyphs[g] + ("_" + std::to_string(s)) + ".png"));
    for (int s = 0; s < 5; ++s)
        save(ButtonPlate(100, 36, s, 10), gui / ("bar_button_" + std::to_string(s) + ".png"));
    // Same rule for GlyphButton: 0 draws the triangle, 1 the square and anything else the two
    // bars.
    const char* const bars[] = {"go", "stop", "pause"};
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 5; ++s) save(GlyphButton(s, g), gui / (bars[g] + ("_" + std::to_string(s)) + ".png"));
    save(Panel(156, 676), gui / "panel.png");
    save(Panel(1024, 52), gui / "top_bar.png");
    save(Panel(520, 380), gui / "help_panel.png");
    save(Panel(800, 580), gui / "level_end_panel.png");
    save(Panel(560, 440), gui / "mini_games_panel.png");
    save(Panel(600, 40), gui / "notice_plate.png");
    // The editor's text fields: the typed text sits inside a dark box.
    save(Plate(264, 36, 0xFF101820, 0xFFD8B050, 6), gui / "edit_field.png");
    save(OpenMark(true), gui / "open_mark.png");
    save(OpenMark(false), gui / "close_mark.png");
    // Only two of the button states are used here: slot_0 takes state 0 and slot_1 takes state 4,
    // the one whose glyphs are drawn in grey on the other buttons.
    for (int s = 0; s < 2; ++s)
        save(ButtonPlate(140, 60, s == 0 ? 0 : 4, 12), gui / ("slot_" + std::to_string(s) + ".png"));
    save(MapPicture(), gui / "map.png");
    save(CloudPicture(), gui / "cloud.png");
    save(Dot(16, 0xFFFFD040, 0xFF805010), gui / "point.png");
    save(Dot(8, 0xFFF0F0F0, 0xFF404040), gui / "point_tiny.png");
    save(Dot(22, 0xFF3070E0, 0xFF102040), gui / "circle_blue.png");
    save(Dot(22, 0xFFE03030, 0xFF401010), gui / "circle_red.png");
    save(Dot(24, 0xFFF0C030, 0xFF705010), gui / "circle_gold.png");
    save(Panel(460, 110), gui / "completed_back.png");
    save(ArrowPicture(), gui / "arrow.png");
    // The constructor's fill colour is the whole picture, so nothing is drawn on it.
    Canvas brown(1024, 768, 0xFF503018);
    save(brown, gui / "brown.png");
    return ok;
}
