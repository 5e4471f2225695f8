// gen_gadget_data <sample-data folder>: the gadgets of the sample game's physics levels. It draws their pictures
// (one sheet of instrument sprites, one of panel icons, the frames of the explosion, belt and glow animations,
// the crate's fragments), writes the resource scripts that declare them with the rectangles it packed (the
// gadgets' own, Gadgets.res, is included by the instruments' Instruments.res), and
// writes every gadget's body file with masses and inertias worked out for the game's shape density of 100.
// Deterministic, so the committed files can be checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SampleDataOutput.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;
// MassOf multiplies it by a shape's area, so the crate of 50 x 50 weighs 100 x 2500 = 250000. The
// masses, forces and blast powers written out as numbers in Gadgets are of that same order, so a
// change here shifts the balance against those that are not derived from it.
constexpr float kDensity = 100.0f;  // the density the game gives the shapes of a body with mass

// --- Drawing -------------------------------------------------------------------------------------------------

// A filled convex polygon, anti-aliased along its edges by 4 x 4 sampling.
void Polygon(Canvas& c, const std::vector<std::pair<float, float>>& pts, uint32_t color)
{
    // The box starts inside out, so the first point sets all four limits, and an empty list leaves
    // it inverted and the loops below run zero times.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& [x, y] : pts) {
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    // An even-odd test: each edge that a ray from the point toward larger x crosses flips the
    // answer. It does not depend on the order of winding, and it also fills outlines that are not
    // convex, such as the transformer's lightning bolt.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // The first comparison also guards the division: on a level edge yi equals yj, both
            // sides give the same answer and the quotient is not worked out. Since one end counts
            // with > and the other does not, a corner shared by two edges is not counted twice for
            // a ray passing through it.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    // The casts cut toward zero, so the box is widened by a pixel on each side to be certain of
    // the partly covered pixels at the rim; those without a hit are skipped further down.
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y)
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            // Sixteen sample points, at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            if (!hits) continue;
            // The share of covered samples scales the colour's own alpha: an opaque colour with 8
            // of 16 samples inside gives 255 x 8 / 16 = 127.5, rounded to 128. The colour bits
            // stay as they are, only the top byte is replaced before blending.
            const uint32_t a = static_cast<uint32_t>(std::lround((color >> 24) * hits / 16.0f));
            c.Blend(x, y, (color & 0x00FFFFFF) | (a << 24));
        }
}

// A thick segment as a polygon.
void Line(Canvas& c, float x1, float y1, float x2, float y2, float width, uint32_t color)
{
    // The four corners are the two ends moved half the width to either side along the normal. From
    // (20, 40) to (38, 40) at width 3 the normal is (0, 1.5), so the polygon covers y 38.5 to
    // 41.5. The ends are cut square and do not reach past the given points.
    const float dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // A segment without length has no direction, and the normal would divide by zero.
    if (len <= 0) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon(c, {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, color);
}

void Box(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t rim)
{
    // The fill goes first because the rim covers the same rectangle's edge; the other way round
    // the fill would paint over it.
    c.FillRect(x, y, w, h, fill);
    c.Frame(x, y, w, h, 2, rim);
}

// A toothed wheel about its centre.
void Gear(Canvas& c, float r, int teeth, uint32_t body, uint32_t rim)
{
    // The centre comes from the canvas, not from the caller, so a gear needs a canvas of its own
    // with half its side above r: 24 on 50 x 50, 29 on 60 x 60, 11.5 on 24 x 24.
    const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
    for (int i = 0; i < teeth; ++i) {
        const float a = 2 * kPi * i / teeth;
        // The teeth are short stubs from r - 6 out to r. They are drawn before the body disc of
        // radius r - 5, which hides their inner ends and leaves them standing out 5 from it.
        Line(c, cx + std::cos(a) * (r - 6), cy + std::sin(a) * (r - 6), cx + std::cos(a) * r, cy + std::sin(a) * r,
             5.0f, rim);
    }
    c.Disc(cx, cy, r - 5, body);
    c.Ring(cx, cy, r - 5, 2.5f, rim);
    c.Disc(cx, cy, r * 0.3f, rim);
    for (int i = 0; i < 3; ++i) {
        // Three spokes a third of a turn apart, ending at r - 8 and so inside the ring. They come
        // after the disc, which would cover them.
        const float a = 2 * kPi * i / 3 + 0.5f;
        Line(c, cx, cy, cx + std::cos(a) * (r - 8), cy + std::sin(a) * (r - 8), 3.0f, rim);
    }
}

// --- Sprites -------------------------------------------------------------------------------------------------

struct SpriteArt {
    // The name is the link between the lists: main compares it with the sprite and render block
    // names of the bodies to choose the sheet and to find the picture for an icon, and it is
    // written to the resource script as it stands. A rename has to be made in both places.
    std::string name;
    int w, h;
    float hotX, hotY;  // a negative value stands for the middle
    // Gets a transparent canvas of exactly w x h. It may run more than once, for the sheet and
    // again for the panel icon, so it must draw the same picture each time and keep no state
    // between the runs.
    std::function<void(Canvas&)> draw;
    // The part of the picture its panel icon shows (all of it when the width is 0): a gadget drawn with its beam
    // shows only itself on the panel.
    int iconX = 0, iconY = 0, iconW = 0, iconH = 0;
};

// Colours hold their alpha in the top byte. The palette is opaque throughout; the translucent
// parts spell their colour out with a lower top byte.
constexpr uint32_t kSteel = 0xFF8A94A6, kSteelDark = 0xFF4A5262, kWood = 0xFF9A6230, kWoodDark = 0xFF5A3418;
constexpr uint32_t kRed = 0xFFD03A2A, kYellow = 0xFFF0C830, kGreen = 0xFF40C060, kBlue = 0xFF3A7AD8;
constexpr uint32_t kViolet = 0xFF9050D0, kBlack = 0xFF141418, kWhite = 0xFFF4F4F8, kCopper = 0xFFC87838;

// A fan and, on its blowing side, its air stream: streaks that thin out with the distance.
void FanPicture(Canvas& c, bool right)
{
    const int fan = right ? 0 : 424;  // the fan's box, 16 wide
    // x is the distance from the picture's edge at the fan, not yet a column. For the left fan it
    // is mirrored in the width of 440, so x = 40 lands on column 399, and the same fade and
    // streaks serve both directions.
    for (int x = 40; x < 420; ++x) {
        const int px = right ? x : 440 - 1 - x;
        const float fade = 1.0f - (x - 40) / 380.0f;
        // The haze over the full height of 80 falls from alpha 40 beside the fan to about 10 at
        // the far end.
        c.FillRect(px, 0, 1, 80, (static_cast<uint32_t>(10 + 30 * fade) << 24) | 0xC8E8FF);
        for (int k = 0; k < 5; ++k) {
            const int y = 10 + k * 15;
            const uint32_t alpha = static_cast<uint32_t>(50 + 150 * fade);
            // Each streak is 26 columns drawn and 20 left out of a period of 46. The shift of 23
            // per row is half a period, so the gaps of one row stand beside the streaks of the
            // next.
            if ((x + k * 23) % 46 < 26) c.FillRect(px, y, 1, 2, (alpha << 24) | 0xE8F4FF);
        }
    }
    Box(c, fan, 24, 16, 32, kSteel, kSteelDark);
    if (right) {
        Polygon(c, {{18, 26}, {36, 40}, {18, 54}}, 0xC03A7AD8);
        Line(c, 20, 40, 38, 40, 3, kBlue);
    } else {
        // The same nozzle mirrored at 440: 18 becomes 422 and 36 becomes 404. A change on one side
        // has to be carried over to the other by hand.
        Polygon(c, {{422, 26}, {404, 40}, {422, 54}}, 0xC03A7AD8);
        Line(c, 420, 40, 402, 40, 3, kBlue);
    }
}

// How far a laser's drawn line of fire reaches from its nose.
constexpr int kLaserSightLength = 560;

void LaserSight(Canvas& c)
{
    // The nose is at the right end, x = kLaserSightLength, and the far end at 0. Dashes of 8 with
    // gaps of 6 grow from alpha 30 at the far end to about 180 at the nose, in rows 11 and 12, the
    // middle of a picture 24 high.
    for (int x = 0; x < kLaserSightLength; ++x) {
        if (x % 14 >= 8) continue;
        const float fade = static_cast<float>(x) / kLaserSightLength;
        c.FillRect(x, 11, 1, 2, (static_cast<uint32_t>(30 + 150 * fade) << 24) | 0xFF5040);
    }
}

// The gadgets' pictures, each with its size, hotspot and drawing code, some with the part an icon
// shows. Within a drawing later calls lie over earlier ones. The sequence of the entries is also
// their sequence on the sheets, as main splits the list without sorting it and Pack keeps the
// order, so moving an entry moves rectangles in Gadgets.res.
std::vector<SpriteArt> InstrumentSprites()
{
    return {
        {"spt_lever_base", 80, 16, -1, -1, [](Canvas& c) { Box(c, 0, 2, 80, 14, kSteel, kSteelDark); }},
        {"spt_lever_on", 64, 32, -1, -1,
         [](Canvas& c) {
             // The arm leans right from its pivot at (32, 28) when on; the off picture mirrors it
             // in the width of 64, so the knob at 54 stands at 10. The sides agree with the pads
             // of the lever's body, where the right one switches on.
             Line(c, 32, 28, 54, 6, 6, kSteelDark);
             c.Disc(54, 6, 5, kGreen);
             c.Disc(32, 28, 4, kSteelDark);
         }},
        {"spt_lever_off", 64, 32, -1, -1,
         [](Canvas& c) {
             Line(c, 32, 28, 10, 6, 6, kSteelDark);
             c.Disc(10, 6, 5, kRed);
             c.Disc(32, 28, 4, kSteelDark);
         }},
        {"spt_switch_base", 50, 16, -1, -1, [](Canvas& c) { Box(c, 0, 2, 50, 14, kSteel, kSteelDark); }},
        {"spt_switch_button", 40, 12, -1, -1, [](Canvas& c) { Box(c, 0, 0, 40, 12, kRed, 0xFF801810); }},
        {"spt_teleport_in", 80, 56, -1, -1,
         [](Canvas& c) {
             Polygon(c, {{0, 0}, {14, 0}, {26, 56}, {14, 56}}, kViolet);
             Polygon(c, {{66, 0}, {80, 0}, {66, 56}, {54, 56}}, kViolet);
             c.Disc(40, 30, 22, 0x806030A0);
         }},
        {"spt_teleport_out", 64, 24, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 64, 14, kViolet, 0xFF502080);
             Polygon(c, {{16, 14}, {48, 14}, {40, 24}, {24, 24}}, 0xFFB080F0);
         }},
        {"spt_teleport_glow", 64, 64, -1, -1, [](Canvas& c) { c.Ring(32, 32, 30, 6, 0xFFE0C0FF); }},
        {"spt_teleport_line", 32, 4, 0, -1, [](Canvas& c) { c.FillRect(0, 1, 32, 2, 0xC0C090FF); }},
        {"spt_black_hole", 64, 64, -1, -1,
         [](Canvas& c) {
             c.Disc(32, 32, 31, 0xFF402060);
             c.Disc(32, 32, 24, 0xFF201030);
             c.Disc(32, 32, 15, kBlack);
         }},
        {"spt_crate", 50, 50, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 50, 50, kWood, kWoodDark);
             Line(c, 4, 4, 46, 46, 5, kWoodDark);
             Line(c, 46, 4, 4, 46, 5, kWoodDark);
         }},
        {"spt_dynamite", 16, 48, -1, -1,
         [](Canvas& c) {
             Box(c, 1, 4, 14, 44, kRed, 0xFF801810);
             c.FillRect(7, 0, 2, 6, 0xFF303030);
         }},
        {"spt_mine", 40, 16, -1, -1,
         [](Canvas& c) {
             Polygon(c, {{0, 16}, {40, 16}, {32, 4}, {8, 4}}, kSteelDark);
             c.FillRect(16, 0, 8, 5, kSteel);
         }},
        {"spt_mine_light", 10, 10, -1, -1, [](Canvas& c) { c.Disc(5, 5, 4.5f, kRed); }},
        {"spt_rocket", 24, 60, -1, -1,
         [](Canvas& c) {
             Box(c, 4, 0, 16, 52, kWhite, kSteelDark);
             Polygon(c, {{4, 40}, {0, 60}, {8, 52}}, kRed);
             Polygon(c, {{20, 40}, {24, 60}, {16, 52}}, kRed);
         }},
        {"spt_rocket_nose", 20, 20, -1, -1, [](Canvas& c) { Polygon(c, {{0, 20}, {20, 20}, {10, 0}}, kRed); }},
        // The emitter with its beam below it, as wide and as long as the beam that lifts (half width 40, 400
        // long from the emitter's middle), so the player sees where to aim it.
        {"spt_antigrav", 80, 416, 40, 10,
         [](Canvas& c) {
             // The beam loses strength with the distance, from alpha 72 under the emitter to about
             // 16 at its end. Its length and width repeat the 400 and 40 among the parameters of
             // the antigrav body, so a new beam size has to be entered in both.
             for (int y = 20; y < 410; ++y) {
                 const float fade = 1.0f - (y - 20) / 390.0f;
                 const uint32_t a = static_cast<uint32_t>(16 + 56 * fade);
                 c.FillRect(0, y, 80, 1, (a << 24) | 0x60E0E0);
                 const uint32_t ripple = static_cast<uint32_t>(40 + 90 * fade);
                 // Ripples 3 rows high every 26 rows, counted from the top of the beam.
                 if ((y - 20) % 26 < 3) c.FillRect(8, y, 64, 1, (ripple << 24) | 0xA0F8F8);
             }
             c.FillRect(0, 20, 2, 390, 0x6060E0E0);
             c.FillRect(78, 20, 2, 390, 0x6060E0E0);
             Box(c, 20, 0, 40, 12, kSteel, kSteelDark);
             Polygon(c, {{28, 12}, {52, 12}, {46, 20}, {34, 20}}, 0xFF60E0E0);
         },
         20, 0, 40, 20},
        {"spt_gravity_block", 50, 50, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 50, 50, kSteelDark, kBlack);
             Polygon(c, {{25, 38}, {13, 16}, {37, 16}}, kYellow);
         }},
        {"spt_magnet", 40, 40, -1, -1,
         [](Canvas& c) {
             c.Ring(20, 16, 16, 10, kRed);
             c.FillRect(0, 14, 40, 6, 0);
             c.FillRect(4, 16, 10, 24, kRed);
             c.FillRect(26, 16, 10, 24, kRed);
             c.FillRect(4, 32, 10, 8, kSteel);
             c.FillRect(26, 32, 10, 8, kSteel);
         }},
        {"spt_iron_ball", 40, 40, -1, -1,
         [](Canvas& c) {
             c.Disc(20, 20, 19.5f, kSteelDark);
             c.Disc(15, 14, 6, kSteel);
         }},
        // Each fan with the air stream it blows, 80 wide and 400 long from the fan's middle.
        {"spt_fan_left", 440, 80, 420, 40, [](Canvas& c) { FanPicture(c, false); }, 400, 20, 40, 40},
        {"spt_fan_right", 440, 80, 20, 40, [](Canvas& c) { FanPicture(c, true); }, 0, 20, 40, 40},
        {"spt_chain_segment", 24, 6, -1, -1, [](Canvas& c) { Box(c, 0, 0, 24, 6, kSteel, kSteelDark); }},
        {"spt_chain_shadow", 24, 6, -1, -1, [](Canvas& c) { c.FillRect(0, 0, 24, 6, 0x60000000); }},
        {"spt_chain_end", 14, 14, -1, -1, [](Canvas& c) { c.Ring(7, 7, 6.5f, 3, kSteelDark); }},
        {"spt_transformer", 40, 40, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 40, 40, 0xFF607080, kSteelDark);
             // Six corners of a shape that is not convex; the even-odd test of Polygon fills it
             // correctly.
             Polygon(c, {{22, 4}, {10, 22}, {19, 22}, {16, 36}, {30, 16}, {21, 16}}, kYellow);
         }},
        {"spt_cable", 16, 4, 0, -1, [](Canvas& c) { c.FillRect(0, 0, 16, 4, 0xFF202020); }},
        {"spt_plug", 16, 12, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 10, 12, kBlack, kSteelDark);
             c.FillRect(10, 2, 6, 2, kCopper);
             c.FillRect(10, 8, 6, 2, kCopper);
         }},
        {"spt_socket_plug", 16, 12, -1, -1, [](Canvas& c) { Box(c, 0, 0, 16, 12, kBlack, kSteelDark); }},
        {"spt_socket_glow", 40, 40, -1, -1, [](Canvas& c) { c.Ring(20, 20, 19, 4, 0xFFFFF080); }},
        {"spt_socket", 30, 30, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 30, 30, kWhite, kSteel);
             c.Disc(10, 15, 3, kBlack);
             c.Disc(20, 15, 3, kBlack);
         }},
        {"spt_socket_on", 30, 30, -1, -1, [](Canvas& c) { c.Disc(15, 15, 14, 0xC0FFE040); }},
        {"spt_engine", 60, 50, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 60, 50, 0xFF506070, kSteelDark);
             for (int i = 0; i < 4; ++i) c.FillRect(8 + i * 12, 8, 6, 34, kSteelDark);
         }},
        {"spt_engine_gear", 50, 50, -1, -1, [](Canvas& c) { Gear(c, 24, 10, kCopper, 0xFF704010); }},
        {"spt_gear", 60, 60, -1, -1, [](Canvas& c) { Gear(c, 29, 12, kYellow, 0xFF806010); }},
        {"spt_gear_pin", 12, 12, -1, -1, [](Canvas& c) { c.Disc(6, 6, 5.5f, kSteelDark); }},
        {"spt_conveyor", 300, 20, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 300, 20, 0xFF303438, kBlack);
             for (int x = 8; x < 300; x += 16) c.FillRect(x, 3, 6, 3, kSteel);
         }},
        {"spt_roller", 24, 24, -1, -1, [](Canvas& c) { Gear(c, 11.5f, 8, kSteel, kSteelDark); }},
        // The lift's rail, 350 long, with its stops, and the platform that rides it.
        {"spt_lift_rail", 24, 352, -1, -1,
         [](Canvas& c) {
             c.FillRect(6, 0, 4, 352, kSteelDark);
             c.FillRect(14, 0, 4, 352, kSteelDark);
             for (int y = 8; y < 352; y += 24) c.FillRect(6, y, 12, 3, kSteel);
             Box(c, 0, 0, 24, 8, kSteel, kSteelDark);
             Box(c, 0, 344, 24, 8, kSteel, kSteelDark);
         }},
        {"spt_lift_platform", 120, 14, -1, -1,
         [](Canvas& c) {
             Box(c, 0, 0, 120, 14, kYellow, 0xFF806010);
             for (int x = 6; x < 120; x += 14) Line(c, x, 12, x + 8, 2, 3, 0xFF806010);
         }},
        // The bob with its two rods running to the pin, 220 to its right; its panel icon shows the bob and the
        // rods' start.
        {"spt_pendulum_bob", 256, 64, 32, 32,
         [](Canvas& c) {
             // The rods meet at x = 252, which is the hotspot at 32 plus the 220 that the bob
             // hangs from its pin in Gadgets. If that distance changes, this number and the
             // picture's width must follow, or the drawn rods miss the pin. The disc drawn
             // afterwards hides the rods' near ends.
             Line(c, 32, 4, 252, 32, 4, kSteelDark);
             Line(c, 32, 60, 252, 32, 4, kSteelDark);
             c.Disc(32, 32, 30, kSteel);
             c.Ring(32, 32, 30, 3, kSteelDark);
             c.Disc(24, 24, 7, 0xFFC8D0DC);
         },
         0, 0, 104, 64},
        {"spt_pendulum_pin", 20, 20, -1, -1,
         [](Canvas& c) {
             c.Disc(10, 10, 9.5f, kSteelDark);
             c.Disc(10, 10, 4, kSteel);
         }},
        // Each laser with its line of fire dotted out from its nose, the way its beam will go.
        {"spt_laser", 40 + kLaserSightLength, 24, kLaserSightLength + 20, 12,
         [](Canvas& c) {
             // The hotspot at 580 is the middle of the laser itself, which fills x 560 to 600.
             // That matches the half width of 20 of its collision box, with the nose 20 to the
             // left of the body's place and the sight reaching on from there.
             LaserSight(c);
             Box(c, kLaserSightLength + 6, 0, 34, 24, kSteelDark, kBlack);
             c.FillRect(kLaserSightLength, 8, 8, 8, kRed);
         },
         kLaserSightLength, 0, 40, 24},
        {"spt_laser_timer", 40 + kLaserSightLength, 24, kLaserSightLength + 20, 12,
         [](Canvas& c) {
             LaserSight(c);
             Box(c, kLaserSightLength + 6, 0, 34, 24, 0xFF304060, kBlack);
             c.FillRect(kLaserSightLength, 8, 8, 8, kRed);
             c.Disc(kLaserSightLength + 26, 12, 5, kYellow);
         },
         kLaserSightLength, 0, 40, 24},
        {"spt_laser_beam", 16, 6, 0, -1,
         [](Canvas& c) {
             c.FillRect(0, 0, 16, 6, 0x90FF4030);
             c.FillRect(0, 2, 16, 2, 0xFFFFD0C0);
         }},
        {"spt_mirror", 8, 50, -1, -1,
         [](Canvas& c) {
             c.FillRect(0, 0, 4, 50, 0xFFD8F0FF);
             c.FillRect(4, 0, 4, 50, kSteelDark);
         }},
    };
}

// The crate's fragments, in the explosion's order: the first is the centre piece.
std::vector<SpriteArt> DebrisSprites()
{
    std::vector<SpriteArt> pieces;
    for (int i = 0; i < 5; ++i) {
        // The lambda takes i by value because it runs long after the loop has ended, when
        // DrawSheet calls it. The pieces are one triangle turned by 1.1 radians from each to the
        // next; its corners lie 7 and 6 from the middle at (8, 8), so it stays within the 16 x 16
        // cell at whatever angle.
        pieces.push_back({"spt_crate_piece_" + std::to_string(i + 1), 16, 16, -1, -1, [i](Canvas& c) {
                              const float a = i * 1.1f;
                              Polygon(c,
                                      {{8 + 7 * std::cos(a), 8 + 7 * std::sin(a)},
                                       {8 + 7 * std::cos(a + 2.2f), 8 + 7 * std::sin(a + 2.2f)},
                                       {8 + 6 * std::cos(a + 4.0f), 8 + 6 * std::sin(a + 4.0f)}},
                                      i == 0 ? kWoodDark : kWood);
                          }});
    }
    return pieces;
}

// Packs the sprites in rows on a sheet of the given width; each rectangle's place is stored with the sprite.
struct Packed {
    // A copy of the sprite, drawing code included, so the packed list stays valid when the list it
    // was made from is gone, as with the temporary one of DebrisSprites.
    SpriteArt art;
    int x, y;
};

// Fills rows from left to right in the given order, without sorting or turning. A sprite wider
// than the sheet is not refused but placed at x = 0 and reaches past the edge, so the caller has
// to choose a width that takes the widest one. The height returned is the used one, without a gap
// at the end; the callers round it up to a power of two.
std::vector<Packed> Pack(const std::vector<SpriteArt>& sprites, int width, int* height)
{
    std::vector<Packed> out;
    int x = 0, y = 0, row = 0;
    for (const SpriteArt& s : sprites) {
        // Icons of 48 on a sheet 256 wide: the fifth starts at 200 and ends at 248, the sixth
        // would end at 298 and so opens a new row at y = 48 + 2 = 50.
        if (x + s.w > width) {
            x = 0;
            y += row + 2;
            row = 0;
        }
        out.push_back({s, x, y});
        // Two clear columns part neighbours, and two clear rows part the rows above. The gap after
        // the last sprite of a row is not counted in the test for room.
        x += s.w + 2;
        row = std::max(row, s.h);
    }
    *height = y + row;
    return out;
}

// The smallest power of two not below n: 248 gives 256, 256 stays 256, and 1 or less gives 1. n
// must not exceed 2 to the 30th, beyond which the doubling leaves the range of int.
int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Each sprite is drawn on a canvas of its own and then copied, so drawing code works from (0, 0)
// and what it paints cannot reach a neighbour. The copy assigns the pixels instead of blending
// them, which keeps their alpha as drawn. The sheet has to hold every packed rectangle, so width
// and height must come from the same Pack call.
Canvas DrawSheet(const std::vector<Packed>& packed, int width, int height)
{
    Canvas sheet(width, height, 0);
    for (const Packed& p : packed) {
        Canvas cell(p.art.w, p.art.h, 0);
        p.art.draw(cell);
        for (int y = 0; y < p.art.h; ++y)
            for (int x = 0; x < p.art.w; ++x) sheet.At(p.x + x, p.y + y) = cell.At(x, y);
    }
    return sheet;
}

// One line of resource script per sprite, taking the rectangle from the packing. The texture name
// must be declared in the same script, which main does before it adds these lines.
std::string SpriteLines(const std::vector<Packed>& packed, const std::string& texture)
{
    std::string text;
    for (const Packed& p : packed) {
        // Only a negative value asks for the middle; 0 is a real hotspot at the edge, as the cable
        // and the beam use it. The lever's base, 80 x 16 with -1, -1, gets hotspot 40, 8.
        const float hx = p.art.hotX < 0 ? p.art.w / 2.0f : p.art.hotX;
        const float hy = p.art.hotY < 0 ? p.art.h / 2.0f : p.art.hotY;
        char line[256];
        // snprintf cuts a longer line off at 255 characters, and its closing brace and line break
        // with it, so sprite and texture names have to stay well short of that.
        std::snprintf(line, sizeof(line), "Sprite %s { texture = %s rect = %d, %d, %d, %d hotspot = %g, %g }\n",
                      p.art.name.c_str(), texture.c_str(), p.x, p.y, p.art.w, p.art.h, hx, hy);
        text += line;
    }
    return text;
}

// A panel icon of the size of the bodies' icons (kIconSize square, framed as theirs are): the sprite fitted into
// it within a margin of 2 with its proportions, centred; shrunk with a box filter, enlarged pixel by pixel.
constexpr int kIconSize = 48;
Canvas Icon(const SpriteArt& whole)
{
    // The whole picture is drawn first even if the icon shows a part, because the drawing code
    // knows only the full picture's coordinates.
    Canvas picture(whole.w, whole.h, 0);
    whole.draw(picture);
    SpriteArt art = whole;
    Canvas full = picture;
    // The part is cut out into a canvas of its own, and art takes its size, so the fitting below
    // treats it like a complete sprite. The part must lie inside the picture.
    if (whole.iconW > 0) {
        art.w = whole.iconW, art.h = whole.iconH;
        full = Canvas(art.w, art.h, 0);
        for (int y = 0; y < art.h; ++y)
            for (int x = 0; x < art.w; ++x) full.At(x, y) = picture.At(whole.iconX + x, whole.iconY + y);
    }
    constexpr int kFit = kIconSize - 4;
    // The smaller of the two ratios, so that the longer side fits. The emitter's part of 40 x 20
    // gives min(44 / 40, 44 / 20) = 1.1 and becomes 44 x 22, placed at (2, 13).
    const float scale = std::min(static_cast<float>(kFit) / art.w, static_cast<float>(kFit) / art.h);
    // At least one pixel each way, so that a very thin sprite does not vanish when the product is
    // cut to 0.
    const int w = std::max(1, static_cast<int>(art.w * scale)), h = std::max(1, static_cast<int>(art.h * scale));
    Canvas icon(kIconSize, kIconSize, 0);
    const int ox = (kIconSize - w) / 2, oy = (kIconSize - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sum of the alphas first, then the three colour channels weighted with alpha.
            double acc[4] = {0, 0, 0, 0};
            int n = 0;
            // The source pixels that fall under this icon pixel. Shrinking the crate from 50 to 44
            // gives a scale of 0.88, and column 7 then covers source columns 7 and 8. When
            // enlarging the span can be empty; the lower limit of one beyond the start makes it a
            // single pixel, which is repeated.
            const int y0 = std::min(art.h - 1, static_cast<int>(y / scale)), x0 = std::min(art.w - 1, static_cast<int>(x / scale));
            const int y1 = std::max(y0 + 1, std::min(art.h, static_cast<int>((y + 1) / scale)));
            const int x1 = std::max(x0 + 1, std::min(art.w, static_cast<int>((x + 1) / scale)));
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = full.At(sx, sy);
                    const double a = (p >> 24) / 255.0;
                    acc[0] += a;
                    // Without the weight the transparent pixels, whose colour is 0, would darken
                    // the rim of the sprite.
                    acc[1] += a * ((p >> 16) & 0xFF);
                    acc[2] += a * ((p >> 8) & 0xFF);
                    acc[3] += a * (p & 0xFF);
                    ++n;
                }
            // Nothing visible under this pixel: it stays transparent, and the division by the sum
            // of alphas below is avoided.
            if (!n || acc[0] <= 0) continue;
            // Colour is divided by the sum of alphas, alpha by the number of pixels. One opaque
            // red pixel beside an empty one thus gives the same red at alpha 128, not a darker
            // red.
            const auto ch = [&](int i) { return static_cast<uint32_t>(std::lround(acc[i] / acc[0])); };
            const uint32_t a = static_cast<uint32_t>(std::lround(acc[0] / n * 255));
            icon.At(ox + x, oy + y) = (a << 24) | (ch(1) << 16) | (ch(2) << 8) | ch(3);
        }
    // Drawn last and one pixel wide, within the margin of 2 that the fitted sprite leaves free.
    icon.Frame(0, 0, kIconSize, kIconSize, 1, 0x80FFFFFF);
    return icon;
}

// --- Animation frames -------------------------------------------------------------------------------------------

struct Strip {
    // Written to the script as the animation's name, with the prefix it has here.
    std::string name;   // of the animation part
    // For a strip drawn frame by frame, w times frames must not pass the sheet's width of 512, as
    // main copies the frames side by side with no check.
    int w, h, frames;   // frame size and count, side by side
    float fps;
    bool loop;
    std::function<void(Canvas&, int frame)> draw;
    // draw then gets a canvas as wide as the sheet and is called a single time, with frame 0; it
    // has to go by the canvas's width, not by w.
    bool wholeRow = false;  // drawn once over the sheet's width, its frames cut from it
};

// The sequence sets where each strip lies on the frames' sheet, as main stacks them from the top
// in this order.
std::vector<Strip> AnimationStrips()
{
    return {
        {"anm_explosion", 64, 64, 6, 15, false,
         [](Canvas& c, int f) {
             // The blast grows from radius 8 to 30.5 in the sixth frame, still inside the half
             // frame of 32, while its alpha falls from 255 to 65. More frames or a larger step
             // would cut the disc at the frame's edge, and from the eighth frame the alpha would
             // drop below 0 and wrap.
             const float r = 8 + f * 4.5f;
             const uint32_t a = static_cast<uint32_t>(255 - f * 38) << 24;
             c.Disc(32, 32, r, a | 0x00FF8020);
             c.Disc(32, 32, r * 0.6f, a | 0x00FFE060);
         }},
        // A strand is drawn as long as the belt, cut from its frame on: the row goes on over the whole sheet.
        // The studs come every 10, so the second frame, 48 on, shows them moved on by 2.
        {"anm_belt_strand", 48, 6, 2, 10, true,
         [](Canvas& c, int) {
             c.FillRect(0, 0, c.Width(), 6, 0xFF202020);
             for (int x = 0; x < c.Width(); x += 10) c.FillRect(x, 2, 4, 2, kSteel);
         },
         true},
        {"anm_belt_end", 12, 12, 1, 1, true, [](Canvas& c, int) { c.Disc(6, 6, 5, 0xFF202020); }},
        {"anm_belt_start", 16, 16, 2, 10, true,
         [](Canvas& c, int f) {
             // The stud jumps from the left of the ring to the right between the two frames, so
             // the looped pair looks like turning.
             c.Ring(8, 8, 7.5f, 3, 0xFF202020);
             c.Disc(8 + (f ? 3.f : -3.f), 8, 1.5f, kSteel);
         }},
        {"anm_laser_timer_glow", 16, 16, 4, 8, true,
         [](Canvas& c, int f) { c.Disc(8, 8, 3.0f + f * 1.5f, static_cast<uint32_t>(255 - f * 50) << 24 | 0x00FFE040); }},
    };
}

// --- Body files ---------------------------------------------------------------------------------------------

// Collision bits: the game's kinds of shape.
struct Bits {
    // Written as CBits and MBits: category is the bit a shape stands for, mask the bits it
    // touches.
    int category, mask;
};
constexpr Bits kStaticForDynamic{8, 4};   // a placed static gadget: touches only the moving bodies
// The mask 1021 is 1023 without 2, so it holds the bits of static gadgets (8) and of other moving
// bodies (4) but not that of the mouths (2). Moving bodies therefore rest on gadgets and on each
// other, while a mouth is no obstacle to them.
constexpr Bits kDynamic{4, 1021};         // a moving body
constexpr Bits kMouth{2, 1};              // what falls in is taken (teleports, belts, sensors)
constexpr Bits kGhost{32768, 0};          // touches nothing
constexpr Bits kFirstTrigger{8, 10};
constexpr Bits kSecondTrigger{8, 11};

// Decides which of the sizes below count: a circle uses r, a box ex and ey, and the others are
// ignored.
struct ShapeSpec {
    bool circle = false;
    float x = 0, y = 0;     // in the body's frame
    float ex = 0, ey = 0;   // half extents of a box
    float r = 0;            // radius of a circle
    Bits bits = kDynamic;
    float friction = 0.5f, restitution = 0.0f;
};

// Takes half sizes, so a picture 80 x 16 is matched by BoxShape(40, 8, ...). The place is the
// shape's middle in the body's frame, with y growing upward, the opposite of the pictures' rows.
ShapeSpec BoxShape(float ex, float ey, Bits bits, float x = 0, float y = 0)
{
    ShapeSpec s;
    s.ex = ex, s.ey = ey, s.bits = bits, s.x = x, s.y = y;
    return s;
}

ShapeSpec CircleShape(float r, Bits bits, float x = 0, float y = 0)
{
    ShapeSpec s;
    s.circle = true, s.r = r, s.bits = bits, s.x = x, s.y = y;
    return s;
}

struct AbilitySpec {
    std::string name;
    // The place in the list is the parameter's number: entry 0 is written as param1. An empty
    // string holds a place without being written, so entries must not be dropped to tidy the list
    // up.
    std::vector<std::string> params;
    // A 0 here means the element is left out of the file.
    float radius = 0, dx = 0, dy = 0;
};

// A hinge (type 1), a slider (2) or a rod (3).
struct JointSpec {
    int type = 1;
    // Anchors are given in the frame of the body they belong to, the first in body 1's, the second
    // in body 2's.
    int body1 = 0, body2 = 0;  // body ids; 0xFFFFFFFF for one no instance has (the chain's own joints)
    float ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
    bool motor = false;
    float torque = 0, speed = 0;  // a slider's torque is its motor's force
    bool limit = false;
    float lower = 0, upper = 0;  // a slider's travel
    float axisX = 1, axisY = 0;  // a slider's axis in body 1's frame
};

struct BodySpec {
    // For the outermost body the type is also the file's name, so two entries of Gadgets must not
    // share one, or the later file would replace the earlier. An empty name is written as the
    // type.
    std::string type, name, comment;
    // Joints refer to bodies by this number. The gadget itself keeps 1, so children have to be
    // given others, distinct within the gadget.
    int id = 1;
    bool isStatic = true;
    float x = 0, y = 0;  // the body's place (children: relative to the instrument's origin)
    // A static body ignores it, since MassOf returns before reading it.
    float mass = -1;     // -1: from the shapes at the game's density
    bool enable = true;
    int category = 0;    // panel category; 0 for none (child bodies, the debris)
    std::string sprite, icon, explode;
    // The first one is the look the body starts with, the last one is what main takes for the
    // panel icon when the body has no sprite of its own.
    std::vector<std::string> blocks;  // one active body sprite per render block
    float settingRadius = 0;
    std::vector<ShapeSpec> shapes;
    std::vector<AbilitySpec> abilities;
    // Children are complete descriptions and may be nested; WriteBody and main's search for
    // sprites both go down through them.
    std::vector<BodySpec> children;
    std::vector<JointSpec> joints;
    std::vector<std::string> actions;
};

struct MassInfo {
    float mass = 0, inertia = 0;
};

// Adds up the shapes' masses and their moments of inertia about the body's origin. Each shape
// gives its own moment, m r² / 2 for a disc and m (w² + h²) / 12 for a box, and m d² for its
// distance from the origin. The crate: 250000 x (2500 + 2500) / 12, about 1.04167e+08.
MassInfo MassOf(const BodySpec& b)
{
    MassInfo m;
    // Mass and inertia 0 are how a static body is described; its shapes are not looked at.
    if (b.isStatic) return m;
    float total = 0, inertia = 0;
    for (const ShapeSpec& s : b.shapes) {
        const float area = s.circle ? kPi * s.r * s.r : 4 * s.ex * s.ey;
        const float sm = kDensity * area;
        const float own = s.circle ? sm * s.r * s.r / 2 : sm * (4 * s.ex * s.ex + 4 * s.ey * s.ey) / 12;
        total += sm;
        inertia += own + sm * (s.x * s.x + s.y * s.y);
    }
    // A given mass keeps the shape and only scales the inertia with it. The pendulum's bob, a disc
    // of radius 30 set to 1500000, ends at 1500000 x 900 / 2 = 6.75e+08. Without shapes total is
    // 0, so the given mass is not used and the division is avoided.
    if (b.mass >= 0 && total > 0) {
        inertia *= b.mass / total;
        total = b.mass;
    }
    m.mass = total;
    m.inertia = inertia;
    return m;
}

// Six significant digits, with an exponent once the number needs more: 250000 stays as it is,
// 1500000 becomes 1.5e+06. What reads the files has to accept that form, and finer differences are
// lost.
std::string Num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", v);
    return buf;
}

// Eight hexadecimal digits with leading zeros: the first joint's 100 is written 00000064, and -1
// taken as unsigned gives FFFFFFFF.
std::string Id(unsigned v)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%08X", v);
    return buf;
}

std::string Pad(int depth)
{
    return std::string(static_cast<size_t>(depth) * 4, ' ');
}

// The text goes in unchanged, without escaping, so names and parameters must not hold characters
// that mean something in XML, such as < or &.
void Add(std::string& out, int depth, const std::string& line)
{
    out += Pad(depth) + line + "\n";
}

void Rotation(std::string& out, int d)
{
    // The identity, column by column: bodies and shapes are written unturned, and no description
    // has an angle.
    Add(out, d, "<R>");
    Add(out, d + 1, "<clmn1 x=\"1\" y=\"0\" />");
    Add(out, d + 1, "<clmn2 x=\"0\" y=\"1\" />");
    Add(out, d, "</R>");
}

void WriteShape(std::string& out, int d, const BodySpec& b, const ShapeSpec& s)
{
    // The code for the kind of shape, 0 for a circle and 2 for a polygon, has to agree with the
    // data block written further down.
    Add(out, d, std::string("<shape type=\"") + (s.circle ? "0" : "2") + "\">");
    // The body's place plus the shape's offset, in the instrument's frame, whereas a circle's
    // local_pos below stays in the body's frame.
    Add(out, d + 1, "<pos x=\"" + Num(b.x + s.x) + "\" y=\"" + Num(b.y + s.y) + "\" />");
    Rotation(out, d + 1);
    Add(out, d + 1, "<friction>" + Num(s.friction) + "</friction>");
    Add(out, d + 1, "<restitution>" + Num(s.restitution) + "</restitution>");
    // How far the shape reaches from its own middle, for a box the distance to a corner: the
    // lever's base of half size 40 x 8 gives 40.7922.
    const float reach = s.circle ? s.r : std::hypot(s.ex, s.ey);
    Add(out, d + 1, "<max_radius>" + Num(reach) + "</max_radius>");
    Add(out, d + 1, "<CBits>" + std::to_string(s.bits.category) + "</CBits>");
    Add(out, d + 1, "<MBits>" + std::to_string(s.bits.mask) + "</MBits>");
    Add(out, d + 1, "<group_index>0</group_index>");
    Add(out, d + 1, "<user_data>00000000</user_data>");
    if (s.circle) {
        Add(out, d + 1, "<data_circle>");
        Add(out, d + 2, "<local_pos x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" />");
        Add(out, d + 2, "<radius>" + Num(s.r) + "</radius>");
        Add(out, d + 1, "</data_circle>");
    } else {
        Add(out, d + 1, "<data_poly>");
        Add(out, d + 2, "<Vertices size=\"4\">");
        // The corners are about the shape's own middle; the offset in the body is carried by pos
        // alone. They run counterclockwise with y upward, and that order should be kept, as
        // polygon collision code commonly relies on it.
        for (const auto& [vx, vy] : {std::pair{-s.ex, -s.ey}, {s.ex, -s.ey}, {s.ex, s.ey}, {-s.ex, s.ey}})
            Add(out, d + 3, "<vertex x=\"" + Num(vx) + "\" y=\"" + Num(vy) + "\" />");
        Add(out, d + 2, "</Vertices>");
        Add(out, d + 1, "</data_poly>");
    }
    Add(out, d, "</shape>");
}

void WriteJoint(std::string& out, int d, const JointSpec& j, int id)
{
    // Writes the common head, then the data block that belongs to the type: 3 the rod, 2 the
    // slider, and whatever else the hinge. The type number and the block's name must stay in step.
    Add(out, d, "<joint id=\"" + Id(static_cast<unsigned>(id)) + "\">");
    Add(out, d + 1, "<type>" + std::to_string(j.type) + "</type>");
    Add(out, d + 1, "<id_body1>" + Id(static_cast<unsigned>(j.body1)) + "</id_body1>");
    Add(out, d + 1, "<id_body2>" + Id(static_cast<unsigned>(j.body2)) + "</id_body2>");
    Add(out, d + 1, "<collide_connected>0</collide_connected>");
    Add(out, d + 1, "<island_flag>0</island_flag>");
    const std::string anchors = "<loc_anchor1 x=\"" + Num(j.ax1) + "\" y=\"" + Num(j.ay1) + "\" />";
    const std::string anchors2 = "<loc_anchor2 x=\"" + Num(j.ax2) + "\" y=\"" + Num(j.ay2) + "\" />";
    if (j.type == 3) {
        // A rigid rod: its length is the distance between its anchors as laid.
        Add(out, d + 1, "<data_distance>");
        Add(out, d + 2, anchors);
        Add(out, d + 2, anchors2);
        Add(out, d + 2, "<impulse>0</impulse>");
        Add(out, d + 2, "<mass>0</mass>");
        Add(out, d + 1, "</data_distance>");
    } else if (j.type == 2) {
        Add(out, d + 1, "<data_prismatic>");
        Add(out, d + 2, anchors);
        Add(out, d + 2, anchors2);
        Add(out, d + 2, "<loc_Xaxis1 x=\"" + Num(j.axisX) + "\" y=\"" + Num(j.axisY) + "\" />");
        // The axis turned by a quarter: the lift's (0, 1) gives (-1, 0). It follows from the axis,
        // so only the axis is set in a description.
        Add(out, d + 2, "<loc_Yaxis2 x=\"" + Num(-j.axisY) + "\" y=\"" + Num(j.axisX) + "\" />");
        Add(out, d + 2, std::string("<enable_limit>") + (j.limit ? "1" : "0") + "</enable_limit>");
        Add(out, d + 2, "<lower_trans>" + Num(j.lower) + "</lower_trans>");
        Add(out, d + 2, "<upper_trans>" + Num(j.upper) + "</upper_trans>");
        Add(out, d + 2, std::string("<enable_motor>") + (j.motor ? "1" : "0") + "</enable_motor>");
        Add(out, d + 2, "<motor_max_force>" + Num(j.torque) + "</motor_max_force>");
        Add(out, d + 2, "<motor_speed>" + Num(j.speed) + "</motor_speed>");
        // The physics solver's running values, which start at zero because the joint has not
        // carried a load yet.
        for (const char* solver : {"limit_state", "limit_impulse", "limit_pos_impulse", "linear_mass", "linear_impulse",
                                   "angular_mass", "angular_impulse", "motor_mass", "motor_impulse"})
            Add(out, d + 2, std::string("<") + solver + ">0</" + solver + ">");
        Add(out, d + 1, "</data_prismatic>");
    } else {
        Add(out, d + 1, "<data_revolute>");
        Add(out, d + 2, anchors);
        Add(out, d + 2, anchors2);
        Add(out, d + 2, std::string("<enable_limit>") + (j.limit ? "1" : "0") + "</enable_limit>");
        // Both limits are 0 whatever the description's lower and upper say, as those belong to
        // sliders. A hinge with its limit on is therefore held at its starting angle and joins the
        // two bodies rigidly, which is how the rocket keeps its nose straight.
        Add(out, d + 2, "<lower_ang>0</lower_ang>");
        Add(out, d + 2, "<upper_ang>0</upper_ang>");
        Add(out, d + 2, std::string("<enable_motor>") + (j.motor ? "1" : "0") + "</enable_motor>");
        Add(out, d + 2, "<motor_max_torque>" + Num(j.torque) + "</motor_max_torque>");
        Add(out, d + 2, "<motor_speed>" + Num(j.speed) + "</motor_speed>");
        Add(out, d + 2, "<limit_state>0</limit_state>");
        Add(out, d + 2, "<ptp_impulse x=\"0\" y=\"0\" />");
        Add(out, d + 2, "<motor_impulse>0</motor_impulse>");
        Add(out, d + 2, "<limit_impulse>0</limit_impulse>");
        Add(out, d + 2, "<limit_pos_impulse>0</limit_pos_impulse>");
        Add(out, d + 1, "</data_revolute>");
    }
    Add(out, d, "</joint>");
}

// Writes one body and calls itself for the children, two levels deeper. The elements follow a
// fixed sequence that the reading side depends on for its optional members, as the notes below
// say, so a new element must not simply be put in at a convenient place. Children come before the
// joints that refer to them.
void WriteBody(std::string& out, int d, const BodySpec& b)
{
    const MassInfo m = MassOf(b);
    Add(out, d, "<body id=\"" + Id(static_cast<unsigned>(b.id)) + "\">");
    Add(out, d + 1, "<type_name>" + b.type + "</type_name>");
    Add(out, d + 1, "<name>" + (b.name.empty() ? b.type : b.name) + "</name>");
    Add(out, d + 1, "<ang_damping>1</ang_damping>");
    Add(out, d + 1, "<ang_velocity>0</ang_velocity>");
    Add(out, d + 1, "<center x=\"0\" y=\"0\" />");
    // Only the sleep bits are a description's: a body without mass is static by its massless shapes.
    Add(out, d + 1, "<flags>16</flags>");
    Add(out, d + 1, "<force x=\"0\" y=\"0\" />");
    Add(out, d + 1, "<I>" + Num(m.inertia) + "</I>");
    // A static body gets 0 instead of a division by zero; an inverse of 0 is the usual way to say
    // that nothing moves it.
    Add(out, d + 1, "<invI>" + Num(m.inertia > 0 ? 1 / m.inertia : 0) + "</invI>");
    Add(out, d + 1, "<invMass>" + Num(m.mass > 0 ? 1 / m.mass : 0) + "</invMass>");
    Add(out, d + 1, "<lin_damping>1</lin_damping>");
    Add(out, d + 1, "<lin_velocity x=\"0\" y=\"0\" />");
    Add(out, d + 1, "<mass>" + Num(m.mass) + "</mass>");
    // The present and the previous place are the same, so the body starts at rest.
    Add(out, d + 1, "<pos x=\"" + Num(b.x) + "\" y=\"" + Num(b.y) + "\" />");
    Add(out, d + 1, "<pos0 x=\"" + Num(b.x) + "\" y=\"" + Num(b.y) + "\" />");
    Rotation(out, d + 1);
    Add(out, d + 1, "<rot>0</rot>");
    Add(out, d + 1, "<rot0>0</rot0>");
    Add(out, d + 1, "<sleep_time>0</sleep_time>");
    Add(out, d + 1, "<torque>0</torque>");
    Add(out, d + 1, "<material_id>0</material_id>");
    if (b.category) Add(out, d + 1, "<category>" + std::to_string(b.category) + "</category>");
    // Written always: an optional member that is missing while a later one follows reads as empty (off).
    Add(out, d + 1, std::string("<enable>") + (b.enable ? "1" : "0") + "</enable>");
    Add(out, d + 1, "<entity>");
    if (!b.sprite.empty()) Add(out, d + 2, "<body_sprite>" + b.sprite + "</body_sprite>");
    if (!b.icon.empty()) Add(out, d + 2, "<icon_sprite>" + b.icon + "</icon_sprite>");
    // Likewise: without it the render block would read as 0, which turns the beams of the fan and the
    // anti-gravity round. A body with render blocks starts at its first.
    Add(out, d + 2, std::string("<used_render_blocks>") + (b.blocks.empty() ? "-1" : "0") + "</used_render_blocks>");
    if (!b.blocks.empty()) {
        Add(out, d + 2, "<render_blocks size=\"" + std::to_string(b.blocks.size()) + "\">");
        for (const std::string& s : b.blocks) {
            Add(out, d + 3, "<render_block>");
            Add(out, d + 4, "<active_body_sprite>" + s + "</active_body_sprite>");
            Add(out, d + 3, "</render_block>");
        }
        Add(out, d + 2, "</render_blocks>");
    }
    if (b.settingRadius > 0) Add(out, d + 2, "<setting_radius>" + Num(b.settingRadius) + "</setting_radius>");
    if (!b.abilities.empty()) {
        Add(out, d + 2, "<abilities size=\"" + std::to_string(b.abilities.size()) + "\">");
        for (const AbilitySpec& a : b.abilities) {
            Add(out, d + 3, "<ability>");
            Add(out, d + 4, "<name>" + a.name + "</name>");
            if (a.radius) Add(out, d + 4, "<max_radius_effect>" + Num(a.radius) + "</max_radius_effect>");
            // The number comes from the place in the list, not from a count of those written: the
            // rocket's four entries, two of them empty, give param1 and param4.
            for (size_t i = 0; i < a.params.size(); ++i)
                if (!a.params[i].empty())
                    Add(out, d + 4,
                        "<param" + std::to_string(i + 1) + ">" + a.params[i] + "</param" + std::to_string(i + 1) + ">");
            if (a.dx) Add(out, d + 4, "<DX>" + Num(a.dx) + "</DX>");
            if (a.dy) Add(out, d + 4, "<DY>" + Num(a.dy) + "</DY>");
            Add(out, d + 3, "</ability>");
        }
        Add(out, d + 2, "</abilities>");
    }
    if (!b.explode.empty()) Add(out, d + 2, "<explode>" + b.explode + "</explode>");
    Add(out, d + 1, "</entity>");
    Add(out, d + 1, "<Shapes size=\"" + std::to_string(b.shapes.size()) + "\">");
    for (const ShapeSpec& s : b.shapes) WriteShape(out, d + 2, b, s);
    Add(out, d + 1, "</Shapes>");
    if (!b.children.empty()) {
        Add(out, d + 1, "<bodies size=\"" + std::to_string(b.children.size()) + "\">");
        for (const BodySpec& c : b.children) WriteBody(out, d + 2, c);
        Add(out, d + 1, "</bodies>");
    }
    if (!b.joints.empty()) {
        Add(out, d + 1, "<joints size=\"" + std::to_string(b.joints.size()) + "\">");
        // Starts well above the body ids, so the two do not meet in one file. The count begins
        // anew for each body that has joints of its own.
        int id = 100;
        for (const JointSpec& j : b.joints) WriteJoint(out, d + 2, j, id++);
        Add(out, d + 1, "</joints>");
    }
    if (!b.actions.empty()) {
        Add(out, d + 1, "<actions size=\"" + std::to_string(b.actions.size()) + "\">");
        for (const std::string& a : b.actions) Add(out, d + 2, "<action>" + a + "</action>");
        Add(out, d + 1, "</actions>");
    }
    Add(out, d, "</body>");
}

std::string BodyFile(const BodySpec& b)
{
    // The description goes into an XML comment, so it must not contain two hyphens in a row. The
    // header has to come before the root element, which is written at depth 0.
    std::string out = "<?xml version=\"1.0\" ?>\n<!-- " + b.comment + " Written by gen_gadget_data. -->\n";
    WriteBody(out, 0, b);
    return out;
}

// The actions every placed gadget offers, and those it adds.
std::vector<std::string> Actions(std::initializer_list<const char*> extra)
{
    // Rotations first, the gadget's own actions in the order given, delete last. Bodies that
    // cannot be turned, such as the crate, the ball and the chain, set their list directly instead
    // of calling this.
    std::vector<std::string> a = {"leftrotation", "rightrotation"};
    for (const char* e : extra) a.emplace_back(e);
    a.emplace_back("delete");
    return a;
}

// A gear wheel body with its gear ability, for the gear, the engine and the conveyor.
BodySpec Wheel(const std::string& type, int id, float x, float y, float r, Bits bits, const std::string& sprite,
               const std::string& speed)
{
    BodySpec w;
    w.type = type;
    w.id = id;
    w.isStatic = false;
    w.x = x, w.y = y;
    // The sprite is passed to the ability, not set as the body's own. That keeps wheels out of
    // main's list of body looks, so their pictures land on the gadgets' sheet and not in the row
    // of body sprites.
    w.shapes = {CircleShape(r, bits)};
    w.abilities = {{"EOA_PinionAbility", {speed, Num(r - 2), "belt_strand", "belt_end", "belt_start", sprite}}};
    return w;
}

JointSpec Hinge(int body1, int body2, float ax1, float ay1, bool motor = true)
{
    // Only the first body's anchor is given; the second stays at (0, 0), the wheel's middle. The
    // wheel must therefore be placed at the same point that is passed here, as the engine's gear
    // at (0, 50) is, or the joint would start out pulled apart. The motor has torque but speed 0;
    // the turning speed is in the wheel's ability.
    JointSpec j;
    j.body1 = body1, j.body2 = body2, j.ax1 = ax1, j.ay1 = ay1;
    j.motor = motor;
    j.torque = 1e13f;
    return j;
}

// Describes the gadgets one after another and copies each into the list once it is complete, so a
// change made after its push_back has no effect. The sequence also sets the places of the panel
// icons on their sheet. Each comment is copied into the body's file and repeats numbers of the
// parameters, so the two have to be changed together.
std::vector<BodySpec> Gadgets()
{
    std::vector<BodySpec> list;
    const std::string sparkle = "par_sparkle";
    const std::string blastPower = "20000000";

    BodySpec lever;
    lever.type = "lever", lever.category = 3, lever.sprite = "spt_lever_base", lever.icon = "spt_icon_lever";
    lever.comment = "A lever on a static base: a body on its left pad switches off what it is linked to (and itself), "
                    "one on its right pad switches on.";
    lever.settingRadius = 50;
    // The pads stand on the base: it ends at y 8, they cover 8 to 20, the left one x -40 to -12
    // and the right one 12 to 40. The two trigger masks tell them apart, so swapping them would
    // swap off and on.
    lever.shapes = {BoxShape(40, 8, kStaticForDynamic), BoxShape(14, 6, kFirstTrigger, -26, 14),
                    BoxShape(14, 6, kSecondTrigger, 26, 14)};
    lever.abilities = {{"EOA_LeverAbility", {"spt_lever_on", "spt_lever_off"}, 0, 0, 12}};
    lever.actions = Actions({"link", "mirror"});
    list.push_back(lever);

    BodySpec sw;
    sw.type = "switch", sw.category = 3, sw.sprite = "spt_switch_base", sw.icon = "spt_icon_switch";
    sw.comment = "A push button: the first press switches on what it is linked to, a press while on switches off "
                 "after 0.4 seconds once released.";
    sw.settingRadius = 30, sw.enable = false;
    // The trigger is as large as the button's picture, 40 x 12, and sits at y 14 with its lower
    // edge on the base's top at 8. The ability's offset of 14 puts the button at the same height.
    sw.shapes = {BoxShape(25, 8, kStaticForDynamic), BoxShape(20, 6, kFirstTrigger, 0, 14)};
    sw.abilities = {{"EOA_SwitcherAbility", {"spt_switch_button", "4"}, 0, 0, 14}};
    sw.actions = Actions({"link"});
    list.push_back(sw);

    BodySpec tin;
    tin.type = "teleport_in", tin.category = 4, tin.sprite = "spt_teleport_in", tin.icon = "spt_icon_teleport_in";
    tin.comment = "A teleport entrance: what falls into its mouth fades out in half a second and goes to the exit "
                  "it is linked to.";
    tin.settingRadius = 45;
    // The walls stand at x 28 to 40 on either side, and the mouth between them ends at 26, so that
    // a body touching a wall from outside is not taken.
    tin.shapes = {BoxShape(26, 18, kMouth, 0, 4), BoxShape(6, 28, kStaticForDynamic, -34, 0),
                  BoxShape(6, 28, kStaticForDynamic, 34, 0)};
    tin.abilities = {{"EOA_InTeleportAbility", {"0.5", sparkle, "spt_teleport_glow"}}};
    tin.actions = Actions({"link"});
    list.push_back(tin);

    BodySpec tout;
    tout.type = "teleport_out", tout.category = 4, tout.sprite = "spt_teleport_out", tout.icon = "spt_icon_teleport_out";
    tout.comment = "A teleport exit: the bodies an entrance hands over appear just below it and fade in.";
    tout.settingRadius = 35;
    // Covers only the plate at the top of the picture: its rows 0 to 14 of 24 are y 12 down to -2
    // about the middle, hence half height 7 at y 5. The funnel below has no collision shape.
    tout.shapes = {BoxShape(32, 7, kStaticForDynamic, 0, 5)};
    tout.abilities = {{"EOA_OutTeleportAbility", {"0.5", sparkle, "spt_teleport_glow"}, 0, 0, -40}};
    tout.actions = Actions({"link"});
    list.push_back(tout);

    BodySpec hole;
    hole.type = "black_hole", hole.category = 4, hole.sprite = "spt_black_hole", hole.icon = "spt_icon_black_hole";
    hole.comment = "A black hole: what falls into it fades out and is gone.";
    hole.settingRadius = 35;
    hole.shapes = {CircleShape(28, kMouth)};
    hole.abilities = {{"EOA_BlackHoleAbility", {"0.5", sparkle}}};
    hole.actions = Actions({});
    list.push_back(hole);

    BodySpec crate;
    crate.type = "crate", crate.category = 5, crate.sprite = "spt_crate", crate.icon = "spt_icon_crate";
    crate.comment = "A wooden crate that a blast breaks into the fragments of the explosion \"crate\".";
    // The name matches the script crate.res that main writes into Scripts/ExplodeCrash; renaming
    // one means renaming the other.
    crate.isStatic = false, crate.settingRadius = 35, crate.explode = "crate";
    crate.shapes = {BoxShape(25, 25, kDynamic)};
    crate.actions = {"delete"};
    list.push_back(crate);

    BodySpec dyn;
    dyn.type = "dynamite", dyn.category = 5, dyn.sprite = "spt_dynamite", dyn.icon = "spt_icon_dynamite";
    dyn.comment = "A dynamite stick: switched on, its fuse burns for two seconds of the run, then it destroys what "
                  "lies within 150 and pushes what lies within 250.";
    dyn.settingRadius = 30;
    dyn.shapes = {BoxShape(7, 22, kStaticForDynamic)};
    // The 150 is the radius within which it destroys, the 250 among the parameters that within
    // which it pushes, and the last 2 the fuse's seconds. The offset of 24 is the top of the 48
    // high picture, where the fuse is drawn.
    dyn.abilities = {{"EOA_DynamitAbility", {blastPower, "250", "explosion", sparkle, "20", "2"}, 150, 0, 24}};
    dyn.actions = Actions({"action"});
    list.push_back(dyn);

    BodySpec mine;
    mine.type = "mine", mine.category = 5, mine.sprite = "spt_mine", mine.icon = "spt_icon_mine";
    mine.comment = "A mine, switched off: 0.3 seconds after something touches its top it goes off. Switched on it "
                   "is a time bomb of three seconds.";
    mine.settingRadius = 30, mine.enable = false;
    // The touch plate reaches from y 5 to 13 and so stands 7 above the solid part, which ends at
    // 6; a body lying on the mine is bound to touch it.
    mine.shapes = {BoxShape(20, 6, kStaticForDynamic), BoxShape(18, 4, kMouth, 0, 9)};
    mine.abilities = {{"EOA_MineAbility", {blastPower, "220", "explosion", "spt_mine_light", "3", "0.3"}, 130}};
    mine.actions = Actions({"action"});
    list.push_back(mine);

    BodySpec rocket;
    rocket.type = "rocket", rocket.category = 5, rocket.sprite = "spt_rocket", rocket.icon = "spt_icon_rocket";
    rocket.comment = "A rocket: it flies along its nose while switched on, and the dynamite in its nose goes off "
                     "when the nose touches something.";
    rocket.isStatic = false, rocket.settingRadius = 40;
    rocket.shapes = {BoxShape(10, 28, kDynamic)};
    rocket.abilities = {{"EOA_RocketAbility", {"400000", "", "", sparkle}, 0, 0, -30}};
    BodySpec nose;
    nose.type = "rocket_nose", nose.id = 2, nose.isStatic = false, nose.sprite = "spt_rocket_nose";
    nose.y = 30;
    nose.shapes = {BoxShape(9, 9, kDynamic)};
    nose.abilities = {{"EOA_DynamitAbility", {blastPower, "250", "explosion", "", "", "60"}, 150}};
    rocket.children = {nose};
    JointSpec noseJoint;
    // Both anchors name one point: 28 in the rocket's frame, and 30 - 2 = 28 from the nose's. The
    // limit is on, and as a hinge's limits are written as 0, the nose cannot swing.
    noseJoint.body1 = 1, noseJoint.body2 = 2, noseJoint.ay1 = 28, noseJoint.ay2 = -2, noseJoint.limit = true;
    rocket.joints = {noseJoint};
    rocket.actions = Actions({"action"});
    list.push_back(rocket);

    BodySpec anti;
    anti.type = "antigrav", anti.category = 6, anti.sprite = "spt_antigrav", anti.icon = "spt_icon_antigrav";
    anti.comment = "An anti-gravity emitter: the bodies in its beam, 400 long below it, float.";
    anti.settingRadius = 30;
    // Only the emitter collides, not its beam: the box drawn in rows 0 to 12 lies at y 10 to -2
    // about the hotspot in row 10, so half height 6 at y 4.
    anti.shapes = {BoxShape(20, 6, kStaticForDynamic, 0, 4)};
    anti.abilities = {{"EOA_AntiGravAbility", {"400", "40"}}};
    anti.actions = Actions({});
    list.push_back(anti);

    BodySpec grav;
    grav.type = "gravity_block", grav.category = 6, grav.sprite = "spt_gravity_block",
    grav.icon = "spt_icon_gravity_block";
    grav.comment = "A weight that hangs where it is put while switched on and falls when switched off.";
    grav.isStatic = false, grav.settingRadius = 35;
    grav.shapes = {BoxShape(25, 25, kDynamic)};
    grav.abilities = {{"EOA_GravitationAbility", {}}};
    grav.actions = Actions({"action"});
    list.push_back(grav);

    BodySpec magnet;
    magnet.type = "magnet", magnet.category = 6, magnet.sprite = "spt_magnet", magnet.icon = "spt_icon_magnet";
    magnet.comment = "A magnet: it draws the iron balls within 400 that have no nearer magnet.";
    magnet.settingRadius = 30;
    magnet.shapes = {BoxShape(20, 20, kStaticForDynamic)};
    // Its pull grows with the distance: 800000 x 250 draws an iron ball from 250 away at 1.6 g.
    magnet.abilities = {{"EOA_MagnetAbility", {"800000"}, 400}};
    magnet.actions = Actions({});
    list.push_back(magnet);

    BodySpec iron;
    iron.type = "iron_ball", iron.category = 6, iron.sprite = "spt_iron_ball", iron.icon = "spt_icon_iron_ball";
    iron.comment = "An iron ball that magnets draw.";
    iron.isStatic = false, iron.settingRadius = 25;
    iron.shapes = {CircleShape(20, kDynamic)};
    iron.shapes[0].restitution = 0.2f;
    iron.abilities = {{"EOA_MagnetInfluenceAbility", {}}};
    iron.actions = {"delete"};
    list.push_back(iron);

    BodySpec fan;
    fan.type = "fan", fan.category = 6, fan.icon = "spt_icon_fan";
    // The order matters: block 0 is the starting look and blows right, as the description says.
    // The fan has no sprite of its own, so main takes its looks from here.
    fan.blocks = {"spt_fan_right", "spt_fan_left"};
    fan.comment = "A fan: switched on it blows the bodies in its beam, 400 long, away; mirrored it blows the other "
                  "way. Its render block 0 blows to the right.";
    fan.settingRadius = 30;
    fan.shapes = {BoxShape(20, 20, kStaticForDynamic)};
    fan.abilities = {{"EOA_FanAbility", {"400", "40", "100000000"}}};
    fan.actions = Actions({"action", "mirror"});
    list.push_back(fan);

    BodySpec chain;
    chain.type = "chain", chain.category = 6, chain.icon = "spt_icon_chain";
    chain.comment = "A link of the chain: dropped, it waits for the player's click and lays links 24 apart to the "
                    "clicked point, hinged one to the next and fastened at both ends.";
    // The mass is set by hand, above the roughly 11310 that a disc of radius 6 would have at the
    // game's density.
    chain.isStatic = false, chain.mass = 20000, chain.settingRadius = 12;
    chain.shapes = {CircleShape(6, kDynamic)};
    // The empty first entry keeps 24 as the second parameter. It equals the width of the segment's
    // picture, so that links laid at this distance join without a gap.
    chain.abilities = {{"EOA_ChainAbility", {"", "24", "spt_chain_segment", "spt_chain_shadow", "spt_chain_end"}}};
    JointSpec link, fastening;
    // Stored as int this is -1; WriteJoint turns it back into unsigned, so the file reads
    // FFFFFFFF.
    link.body1 = link.body2 = fastening.body1 = fastening.body2 = static_cast<int>(0xFFFFFFFFu);
    chain.joints = {link, fastening};
    chain.actions = {"delete"};
    list.push_back(chain);

    BodySpec tr;
    tr.type = "transformer", tr.category = 7, tr.sprite = "spt_transformer", tr.icon = "spt_icon_transformer";
    tr.comment = "A transformer: its cable is plugged into a socket, which it powers while it is switched on.";
    tr.settingRadius = 30;
    tr.shapes = {BoxShape(20, 20, kStaticForDynamic)};
    tr.abilities = {{"EOA_TransformerAbility",
                     {"spt_cable", "spt_plug", "", "spt_socket_plug", "spt_socket_glow", "20"}, 0, 20, 0}};
    tr.actions = Actions({"action", "link"});
    list.push_back(tr);

    BodySpec socket;
    socket.type = "socket", socket.category = 7, socket.sprite = "spt_socket", socket.icon = "spt_icon_socket";
    socket.comment = "A socket: it lights up and switches its body on while a transformer powers it.";
    socket.settingRadius = 25;
    socket.shapes = {BoxShape(15, 15, kStaticForDynamic)};
    socket.abilities = {{"EOA_SocketAbility", {"spt_socket_on"}}};
    socket.actions = Actions({});
    list.push_back(socket);

    BodySpec engine;
    engine.type = "engine", engine.category = 7, engine.sprite = "spt_engine", engine.icon = "spt_icon_engine";
    engine.comment = "An engine with a gear above it: while a transformer plugged into its socket powers it, the "
                     "gear turns at 3 radians a second.";
    engine.settingRadius = 60;
    engine.shapes = {BoxShape(30, 25, kStaticForDynamic)};
    engine.abilities = {{"EOA_EngineAbility", {"3"}}, {"EOA_SocketAbility", {"spt_socket_on"}}};
    BodySpec engineGear = Wheel("engine_gear", 2, 0, 50, 24, kDynamic, "spt_engine_gear", "3");
    // Starts switched off, unlike the other wheels, since the engine turns it only while powered.
    // At y 50 with radius 24 it clears the engine's top at 25 by 1.
    engineGear.enable = false;
    engine.children = {engineGear};
    engine.joints = {Hinge(1, 2, 0, 50)};
    engine.actions = Actions({"mirror"});
    list.push_back(engine);

    BodySpec gear;
    gear.type = "gear", gear.category = 7, gear.sprite = "spt_gear_pin", gear.icon = "spt_icon_gear";
    gear.comment = "A gear on a pin: switched on it turns at 2 radians a second, and drags a switched-off gear it "
                   "is belted to along.";
    gear.settingRadius = 35;
    // The body that is placed is only the pin, and it collides with nothing; otherwise it would
    // push against the wheel that turns about the same point.
    gear.shapes = {BoxShape(5, 5, kGhost)};
    gear.children = {Wheel("gear_wheel", 2, 0, 0, 29, kDynamic, "spt_gear", "2")};
    gear.joints = {Hinge(1, 2, 0, 0)};
    gear.actions = Actions({"action", "link", "mirror"});
    list.push_back(gear);

    BodySpec conveyor;
    conveyor.type = "conveyor", conveyor.category = 7, conveyor.sprite = "spt_conveyor",
    conveyor.icon = "spt_icon_conveyor";
    conveyor.comment = "A conveyor belt: switched on, or driven by a belt to one of its rollers, it carries what lies "
                       "on it 100 units a second.";
    conveyor.settingRadius = 150;
    // The second box stands 3 beyond the belt's surface, so it notices what the solid first one
    // carries.
    conveyor.shapes = {BoxShape(150, 10, kStaticForDynamic), BoxShape(150, 13, kMouth)};
    conveyor.abilities = {{"EOA_ConveyorAbility", {"0", "", "", "1"}}};
    // 138 is 150 - 12, which sets the rollers flush with the belt's ends. They are ghosts, so
    // cargo rests on the belt and is not caught by them. The hinges below repeat these places.
    conveyor.children = {Wheel("conveyor_roller", 2, -138, 0, 12, kGhost, "spt_roller", "3"),
                         Wheel("conveyor_roller", 3, 138, 0, 12, kGhost, "spt_roller", "3")};
    conveyor.joints = {Hinge(1, 2, -138, 0), Hinge(1, 3, 138, 0)};
    conveyor.actions = Actions({"action", "mirror"});
    list.push_back(conveyor);

    // A lift: a platform on a slider up its rail; at Go its motor carries the platform (and what lies on it) up
    // 300 units, 150 a second, and holds it at the top.
    BodySpec lift;
    lift.type = "lift", lift.category = 7, lift.sprite = "spt_lift_rail", lift.icon = "spt_icon_lift";
    lift.comment = "A lift: its motor carries the platform up its rail 300 units, 150 a second, and holds it there.";
    lift.settingRadius = 60;
    // A ghost, so that the platform can travel along the rail without colliding with it.
    lift.shapes = {BoxShape(6, 175, kGhost)};
    BodySpec platform;
    platform.type = "lift_platform", platform.id = 2, platform.isStatic = false, platform.y = -160;
    platform.sprite = "spt_lift_platform";
    platform.shapes = {BoxShape(60, 7, kDynamic)};
    JointSpec slider;
    // The anchor lies where the platform starts, so its travel counts from 0 there. The upper
    // limit of 300 takes it from y -160 to 140, and at a speed of 150 that lasts two seconds.
    slider.type = 2, slider.body1 = 1, slider.body2 = 2, slider.ax1 = 0, slider.ay1 = -160;
    slider.axisX = 0, slider.axisY = 1;
    slider.limit = true, slider.lower = 0, slider.upper = 300;
    slider.motor = true, slider.torque = 1e10f, slider.speed = 150;
    lift.children = {platform};
    lift.joints = {slider};
    lift.actions = Actions({});
    list.push_back(lift);

    // A pendulum, a machine of the ramp's and the seesaw's group (the forces' group is the editor's longest): a
    // heavy bob held out level, 220 left of its pin, on two rods from the pin to the top and the
    // bottom of the bob; the pair holds the bob square to the pin, so its picture's rods stay on the pin as it
    // swings.
    BodySpec pendulum;
    pendulum.type = "pendulum", pendulum.category = 2, pendulum.sprite = "spt_pendulum_pin",
    pendulum.icon = "spt_icon_pendulum";
    pendulum.comment = "A pendulum: its bob, held out level on two rods from the pin, swings down at Go.";
    pendulum.settingRadius = 40;
    pendulum.shapes = {BoxShape(6, 6, kGhost)};
    BodySpec bob;
    // The mass is set by hand; by its size the bob would weigh only about 282743.
    bob.type = "pendulum_bob", bob.id = 2, bob.isStatic = false, bob.x = -220, bob.mass = 1500000;
    bob.sprite = "spt_pendulum_bob";
    bob.shapes = {CircleShape(30, kDynamic)};
    bob.shapes[0].restitution = 0.3f;
    JointSpec upper, lower;
    upper.type = lower.type = 3;
    upper.body1 = lower.body1 = 1, upper.body2 = lower.body2 = 2;
    // Both rods start at the pin's middle and end at the top and the bottom of the bob, whose
    // radius is 30. Each is about 222.04 long, the hypotenuse of 220 and 30. Changing the radius
    // means changing these anchors.
    upper.ay2 = 30, lower.ay2 = -30;
    pendulum.children = {bob};
    pendulum.joints = {upper, lower};
    pendulum.actions = Actions({});
    list.push_back(pendulum);

    BodySpec laser;
    laser.type = "laser", laser.category = 8, laser.sprite = "spt_laser", laser.icon = "spt_icon_laser";
    laser.comment = "A laser: its beam leaves its nose to the left; the first body it meets is shot, then it waits a "
                    "second.";
    laser.settingRadius = 30;
    // The box ends at x -20, and the ability's offset of -36 lies beyond it on the nose's side,
    // outside the laser's own shape.
    laser.shapes = {BoxShape(20, 12, kStaticForDynamic)};
    laser.abilities = {{"EOA_LazerAbility",
                        {"", "spt_laser_beam", "1", "", sparkle, "0", "", "", "", "explosion"}, 0, -36, 0}};
    laser.actions = Actions({"action", "mirror"});
    list.push_back(laser);

    // Takes over category, setting radius, shape and actions, so this has to stay after the laser
    // is fully set, and a change to those values there changes the timer too.
    BodySpec timer = laser;
    timer.type = "laser_timer", timer.sprite = "spt_laser_timer", timer.icon = "spt_icon_laser_timer";
    timer.comment = "A timer laser: it fires every two seconds, whatever is in its beam.";
    // Its wait ends a second short of its interval and runs at the physics steps' time and the frame's together
    // (about 2.7 a second at 60 frames), so 6.3 is two seconds between shots.
    timer.abilities = {{"EOA_LazerTimerAbility",
                        {"", "spt_laser_beam", "6.3", "", sparkle, "0", "laser_timer_glow", "6", "0", "explosion"}, 0,
                        -36, 0}};
    list.push_back(timer);

    BodySpec mirror;
    mirror.type = "mirror", mirror.category = 8, mirror.sprite = "spt_mirror", mirror.icon = "spt_icon_mirror";
    mirror.comment = "A mirror: its silver face (to the left) reflects a beam and shoots what the reflection meets; a "
                     "beam on its back breaks it.";
    mirror.settingRadius = 30;
    mirror.shapes = {BoxShape(4, 25, kStaticForDynamic)};
    mirror.abilities = {{"EOA_MirrorAbility", {"", "spt_laser_beam", "", "", sparkle, "", "", "", "", "explosion"}}};
    mirror.actions = Actions({"mirror"});
    list.push_back(mirror);

    BodySpec debris;
    // No icon and no category, so main makes no panel picture for it, though it still gets a file
    // of its own, explode_template.xml.
    debris.type = "explode_template";
    debris.comment = "A fragment of a broken body: the explosions make one per sprite of the body's explosion.";
    debris.isStatic = false, debris.mass = 1000000;
    debris.shapes = {CircleShape(6, kDynamic)};
    list.push_back(debris);
    return list;
}

// --- Output --------------------------------------------------------------------------------------------------

bool WriteText(const fs::path& path, const std::string& text)
{
    // Writes to the path handed in by WriteOutput, not to the final one, so that WriteOutput stays
    // in charge of where the bytes go first.
    return WriteOutput(path, [&](const fs::path& out) { return WriteFileBytes(out, text); });
}

bool WritePng(const fs::path& path, const Canvas& canvas)
{
    return WriteOutput(path, [&](const fs::path& out) { return canvas.SavePng(out.string()); });
}

}  // namespace

// Works in an order set by what depends on what: the body descriptions decide which sprite goes on
// which sheet, packing gives the rectangles, and only then can Gadgets.res be written. The
// animation frames, the crate's fragments and the body files follow, each independent of the
// others. Returns 2 when no sample folder is found, otherwise what FinishRun makes of the outcome.
int main(int argc, char** argv)
{
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path data = *root / "Data";
    // Each write below stands before && ok, so it is carried out even after an earlier one has
    // failed, and a single failure still leaves ok false. The other way round the rest would be
    // skipped.
    bool ok = true;

    // The bodies' own sprites in one row at the top of their sheet (a body sprite is cut from its top, so its
    // rectangle must start at texture row 0), the sprites the gadgets draw themselves on a sheet of their own,
    // and the icons of the placeable gadgets.
    const std::vector<BodySpec> gadgets = Gadgets();
    std::vector<std::string> bodyLooks;
    // A std::function, because the lambda has to call itself for the children. The rocket's nose,
    // the lift's platform and the pendulum's bob are named only there.
    std::function<void(const BodySpec&)> collect = [&](const BodySpec& g) {
        if (!g.sprite.empty()) bodyLooks.push_back(g.sprite);
        bodyLooks.insert(bodyLooks.end(), g.blocks.begin(), g.blocks.end());
        for (const BodySpec& c : g.children) collect(c);
    };
    for (const BodySpec& g : gadgets) collect(g);
    const std::vector<SpriteArt> sprites = InstrumentSprites();
    std::vector<SpriteArt> rowSprites, sheetSprites;
    // A sprite that no body names as its look goes to the gadgets' sheet. The order of the list is
    // kept in both halves.
    for (const SpriteArt& s : sprites)
        (std::find(bodyLooks.begin(), bodyLooks.end(), s.name) != bodyLooks.end() ? rowSprites : sheetSprites)
            .push_back(s);
    int rowWidth = 0, rowHeight = 0;
    // Counting the gap after each sprite makes the width large enough for a single row, so that
    // Pack never wraps and each rectangle starts at row 0. The 28 sprites now need 3704, which
    // gives a texture 4096 wide; beyond that it doubles.
    for (const SpriteArt& s : rowSprites) rowWidth += s.w + 2;
    const std::vector<Packed> row = Pack(rowSprites, PowerOfTwo(rowWidth), &rowHeight);
    ok = WritePng(data / "Textures/Instruments/bodies.png", DrawSheet(row, PowerOfTwo(rowWidth), PowerOfTwo(rowHeight))) && ok;
    // The strips a gadget stretches to any length have a texture each, so that the stretch repeats the strip.
    std::vector<SpriteArt> stretched;
    // erase returns the iterator to the next entry, so the loop steps on only when nothing was
    // removed.
    for (auto it = sheetSprites.begin(); it != sheetSprites.end();)
        if (it->name == "spt_laser_beam" || it->name == "spt_cable" || it->name == "spt_teleport_line") {
            stretched.push_back(*it);
            it = sheetSprites.erase(it);
        } else {
            ++it;
        }
    std::string stripLines;
    for (const SpriteArt& s : stretched) {
        int h = 0;
        // Packed into a sheet of exactly its own width, so the strip fills the texture from edge
        // to edge and repeats without a gap. Only the height is rounded up, from 6 to 8 for the
        // beam.
        const std::vector<Packed> one = Pack({s}, s.w, &h);
        // Drops the four characters of spt_, so spt_laser_beam becomes laser_beam.png and
        // tex_laser_beam.
        const std::string file = s.name.substr(4) + ".png";
        ok = WritePng(data / "Textures/Instruments" / file, DrawSheet(one, s.w, PowerOfTwo(h))) && ok;
        const std::string texture = "tex_" + s.name.substr(4);
        stripLines += "Texture " + texture + " { filename = \"Data/Textures/Instruments/" + file + "\" }\n" +
                      SpriteLines(one, texture);
    }
    int sheetHeight = 0;
    // The sprites left here must not be wider than 512; the long pictures, such as the lasers at
    // 600, are body looks and have gone to the row above.
    const std::vector<Packed> packed = Pack(sheetSprites, 512, &sheetHeight);
    ok = WritePng(data / "Textures/Instruments/gadgets.png", DrawSheet(packed, 512, PowerOfTwo(sheetHeight))) && ok;

    // The panel shows an icon from its top left corner, as the list lays its items out.
    std::vector<SpriteArt> icons;
    for (const BodySpec& g : gadgets) {
        if (g.icon.empty()) continue;
        // The body's own sprite, else its last render block, which for the fan is the one blowing
        // left, else the chain's end.
        const std::string picture = !g.sprite.empty() ? g.sprite : !g.blocks.empty() ? g.blocks.back()
                                                                                      : std::string("spt_chain_end");
        // Gadgets whose own sprite would say little on the panel: the gear's and the pendulum's
        // are just their pins, so the wheel and the bob are shown instead.
        const std::string look = g.type == "gear"       ? "spt_gear"
                                 : g.type == "chain"    ? "spt_chain_segment"
                                 : g.type == "pendulum" ? "spt_pendulum_bob"
                                                        : picture;
        for (const SpriteArt& s : sprites)
            if (s.name == look) icons.push_back({g.icon, kIconSize, kIconSize, 0, 0, [s](Canvas& c) {
                                                     // The picture is taken by value and shrunk only when
                                                     // DrawSheet calls this. A look whose name is not in
                                                     // the list adds no icon and no line to the script,
                                                     // so a misspelt name passes without a message.
                                                     Canvas icon = Icon(s);
                                                     for (int y = 0; y < kIconSize; ++y)
                                                         for (int x = 0; x < kIconSize; ++x) c.At(x, y) = icon.At(x, y);
                                                 }});
    }
    int iconHeight = 0;
    // Five icons fit in a row, so the 25 placeable gadgets fill five rows, 248 high, on a texture
    // of 256 x 256. One more opens a sixth row and doubles the height.
    const std::vector<Packed> packedIcons = Pack(icons, 256, &iconHeight);
    ok = WritePng(data / "Textures/Instruments/icons.png", DrawSheet(packedIcons, 256, PowerOfTwo(iconHeight))) && ok;

    std::string res = "; The sprites of the gadgets and their panel icons, which Instruments.res includes. Written by "
                      "gen_gadget_data.\n\n"
                      "Texture tex_gadget_bodies { filename = \"Data/Textures/Instruments/bodies.png\" }\n"
                      "Texture tex_gadgets { filename = \"Data/Textures/Instruments/gadgets.png\" }\n"
                      "Texture tex_gadget_icons { filename = \"Data/Textures/Instruments/icons.png\" }\n\n";
    // Each list goes with the texture it was packed for; a mix-up would still give a valid script,
    // but cut the wrong pictures.
    res += SpriteLines(row, "tex_gadget_bodies") + "\n" + SpriteLines(packed, "tex_gadgets") + "\n" + stripLines + "\n" +
           SpriteLines(packedIcons, "tex_gadget_icons");
    ok = WriteText(data / "Scripts/Objects/Gadgets.res", res) && ok;

    // The animations' frames, one strip per part below the other.
    const std::vector<Strip> strips = AnimationStrips();
    int height = 0;
    // The five strips need 114 rows and 10 of gaps, 124 in all, so the sheet is 512 x 128. The
    // loop below must step down by the same h + 2.
    for (const Strip& s : strips) height += s.h + 2;
    Canvas frames(512, PowerOfTwo(height), 0);
    std::string anims = "; The parts of the gadgets' animations (Animations.xml). Written by gen_gadget_data.\n\n"
                        "Texture tex_gadget_frames { filename = \"Data/Textures/Instruments/frames.png\" }\n\n";
    int y = 0;
    for (const Strip& s : strips) {
        // Drawn once over the full width of the sheet, so the pattern goes on past the last frame,
        // and the loop over single frames is passed over.
        if (s.wholeRow) {
            Canvas row(frames.Width(), s.h, 0);
            s.draw(row, 0);
            for (int j = 0; j < s.h; ++j)
                for (int i = 0; i < row.Width(); ++i) frames.At(i, y + j) = row.At(i, j);
        }
        for (int f = 0; f < s.frames && !s.wholeRow; ++f) {
            Canvas cell(s.w, s.h, 0);
            s.draw(cell, f);
            for (int j = 0; j < s.h; ++j)
                for (int i = 0; i < s.w; ++i) frames.At(f * s.w + i, y + j) = cell.At(i, j);
        }
        char line[256];
        // The rectangle is that of the first frame alone; the others follow to its right by the
        // frame count. The belt's strand gets rect 0, 66, 48, 6 with hotspot 24, 3 and 2 frames.
        std::snprintf(line, sizeof(line),
                      "Animation %s { texture = tex_gadget_frames rect = 0, %d, %d, %d hotspot = %g, %g frames = %d "
                      "fps = %g mode = FORWARD%s }\n",
                      s.name.c_str(), y, s.w, s.h, s.w / 2.0f, s.h / 2.0f, s.frames, s.fps, s.loop ? ", LOOP" : ", NOLOOP");
        anims += line;
        // Only after the line is written, as it carries this strip's y.
        y += s.h + 2;
    }
    ok = WritePng(data / "Textures/Instruments/frames.png", frames) && ok;
    ok = WriteText(data / "Scripts/Animations/Gadgets.res", anims) && ok;

    // The crate's fragments and their resource script.
    int debrisHeight = 0;
    // Five pieces of 16 with their gaps take 90 of the 128 columns, so they stay in one row, 16
    // high.
    const std::vector<Packed> pieces = Pack(DebrisSprites(), 128, &debrisHeight);
    ok = WritePng(data / "Textures/Instruments/crate_pieces.png", DrawSheet(pieces, 128, PowerOfTwo(debrisHeight))) && ok;
    ok = WriteText(data / "Scripts/ExplodeCrash/crate.res",
                   "; The fragments a crate breaks into. Written by gen_gadget_data.\n\n"
                   "Texture tex_crate_pieces { filename = \"Data/Textures/Instruments/crate_pieces.png\" }\n\n" +
                       SpriteLines(pieces, "tex_crate_pieces")) &&
         ok;

    // One file per entry of the list, named by its type; children are written inside their
    // gadget's file, not on their own.
    for (const BodySpec& g : gadgets)
        ok = WriteText(data / "Scripts/Objects/Bodies" / (g.type + ".xml"), BodyFile(g)) && ok;
    return FinishRun(ok);
}
