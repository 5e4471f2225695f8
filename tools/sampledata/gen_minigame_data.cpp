// gen_minigame_data <sample-data folder>: the pictures of the sample game's mini-games, under
// Data/Textures/MiniGames/: the swap puzzle's picture and the 15-puzzle's numbered tiles, each in the three
// looks of a piece (away from home, at home, under the mouse) stacked in that order; the word search's board in
// its two looks; the letter tiles of the letter rows (normal above, selected below); the jigsaw's picture, back
// plate, two cutting masks and their shading; the memory cards with their turning frames, and each card turning
// face down; the safe's dial states, its button's three looks and its backdrop with the note of its code; the
// location's map (its games painted in and named, the plates of the stage text and the caption); the gems and
// vase of the find-pair scene with their glow; the looks of a place on the workshop's and the manor's maps; the
// line that marks words.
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
#include "DotText.h"
#include "MapArt.h"
#include "SampleDataOutput.h"

namespace {

// A copy of the picture with every pixel passed through the function.
Canvas Tinted(const Canvas& from, const std::function<uint32_t(uint32_t)>& tint)
{
    Canvas out(from.Width(), from.Height(), 0);
    for (int y = 0; y < from.Height(); ++y)
        for (int x = 0; x < from.Width(); ++x) out.At(x, y) = tint(from.At(x, y));
    return out;
}

uint32_t Darker(uint32_t c)
{
    return (c & 0xFF000000u) | (Lerp(c, 0xFF202838u, 0.55f) & 0x00FFFFFFu);
}

uint32_t Brighter(uint32_t c)
{
    return (c & 0xFF000000u) | (Lerp(c, 0xFFFFFFE0u, 0.35f) & 0x00FFFFFFu);
}

// The three looks of a piece picture stacked: away (darker), at home (as drawn), under the mouse (brighter).
Canvas ThreeLooks(const Canvas& picture)
{
    const int w = picture.Width(), h = picture.Height();
    Canvas out(w, 3 * h, 0);
    const Canvas looks[] = {Tinted(picture, Darker), picture, Tinted(picture, Brighter)};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.At(x, k * h + y) = looks[k].At(x, y);
    return out;
}

// A hillside at sunset with a cottage: the swap puzzle's and the jigsaw's picture.
Canvas Landscape(int w, int h)
{
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.At(x, y) = Lerp(0xFF2A4C8Cu, 0xFFF0A060u, static_cast<float>(y) / h);
    c.Disc(w * 0.72f, h * 0.38f, h * 0.12f, 0xFFFFE8A0u);
    for (int x = 0; x < w; ++x) {
        const float hill = h * (0.62f + 0.08f * std::sin(x * 0.021f) + 0.04f * std::sin(x * 0.057f + 1.3f));
        for (int y = static_cast<int>(hill); y < h; ++y)
            c.At(x, y) = Lerp(0xFF4C8A3Cu, 0xFF24501Cu, static_cast<float>(y - hill) / (h - hill + 1));
    }
    const int hx = w / 4, hy = static_cast<int>(h * 0.55f), hw = w / 6;
    c.FillRect(hx, hy, hw, hw * 3 / 4, 0xFFD8C8A0u);
    for (int i = 0; i < hw / 2 + 4; ++i) c.FillRect(hx - 4 + i, hy - i, hw + 8 - 2 * i, 1, 0xFFA03020u);
    c.FillRect(hx + hw / 3, hy + hw / 3, hw / 3, hw * 3 / 4 - hw / 3, 0xFF603818u);
    c.FillRect(hx + hw * 2 / 3 + 2, hy + 6, hw / 4, hw / 5, 0xFF80B0E0u);
    return c;
}

// The 15-puzzle: a board of sixteen tiles of the side, numbered 1 to 15 row by row; the last is the hole.
Canvas TagTiles(int side)
{
    Canvas c(4 * side, 4 * side, 0);
    for (int i = 0; i < 16; ++i) {
        const int x = (i % 4) * side, y = (i / 4) * side;
        if (i == 15) {
            c.FillRect(x, y, side, side, 0xFF283040u);
            c.Frame(x, y, side, side, 2, 0xFF181C24u);
            continue;
        }
        c.FillRect(x, y, side, side, Lerp(0xFFE0C080u, 0xFFC08040u, i / 15.0f));
        c.Frame(x, y, side, side, 3, 0xFF7A4A20u);
        DrawDotText(c, std::to_string(i + 1), x + side / 2.0f, y + side / 2.0f, side / 14, 0xFF402010u);
    }
    return c;
}

// The word search's board: a letter a cell on parchment (dim), and the same lit.
const char* kBoard = "STARBGKMOONOYXKEYLCHESTDLAMPQWRUBYZV";
constexpr int kBoardColumns = 6;

Canvas WordBoard(int side, bool lit)
{
    Canvas c(kBoardColumns * side, kBoardColumns * side, 0);
    for (int i = 0; i < kBoardColumns * kBoardColumns; ++i) {
        const int x = (i % kBoardColumns) * side, y = (i / kBoardColumns) * side;
        c.FillRect(x, y, side, side, lit ? 0xFFF8E070u : 0xFFE8DCC0u);
        c.Frame(x, y, side, side, 1, 0xFFB0A080u);
        DrawDotText(c, std::string(1, kBoard[i]), x + side / 2.0f, y + side / 2.0f, side / 12, lit ? 0xFF803000u : 0xFF404040u);
    }
    return c;
}

// The letter rows' tiles: the letters in a row, normal above and selected below.
const char* kTileLetters = "LAMPSTRKEY";

Canvas LetterTiles(int side)
{
    const int n = static_cast<int>(std::string(kTileLetters).size());
    Canvas c(n * side, 2 * side, 0);
    for (int i = 0; i < n; ++i)
        for (int look = 0; look < 2; ++look) {
            const int x = i * side, y = look * side;
            c.FillRect(x + 2, y + 2, side - 4, side - 4, look ? 0xFFFFD860u : 0xFFC8A878u);
            c.Frame(x + 2, y + 2, side - 4, side - 4, 3, look ? 0xFFB06010u : 0xFF6A4A28u);
            DrawDotText(c, std::string(1, kTileLetters[i]), x + side / 2.0f, y + side / 2.0f, side / 11, 0xFF302010u);
        }
    return c;
}

// A jigsaw cut: cells of the grid with a round knob on every inner edge, alternately out and in; pixels where two
// pieces meet are black (the lines are two pixels wide), the rest white. Region of each pixel first.
std::vector<int> JigsawRegions(int w, int h, int cols, int rows)
{
    const float cw = static_cast<float>(w) / cols, ch = static_cast<float>(h) / rows;
    const float knob = std::min(cw, ch) * 0.14f;
    std::vector<int> region(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int col = std::min(cols - 1, static_cast<int>(x / cw)), row = std::min(rows - 1, static_cast<int>(y / ch));
            const float px = x + 0.5f, py = y + 0.5f;
            // The knobs of the cell's four edges may take the pixel into a neighbour.
            for (int c = 1; c < cols; ++c)
                for (int r = 0; r < rows; ++r) {
                    const float ex = c * cw, cy = (r + 0.5f) * ch;
                    const int dir = (c + r) % 2 ? 1 : -1;  // +1: the left cell's knob juts right
                    if (std::hypot(px - (ex + dir * knob * 0.5f), py - cy) > knob) continue;
                    if (dir > 0 && px >= ex) col = c - 1, row = r;
                    if (dir < 0 && px < ex) col = c, row = r;
                }
            for (int r = 1; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const float ey = r * ch, cx = (c + 0.5f) * cw;
                    const int dir = (c + r) % 2 ? -1 : 1;  // +1: the upper cell's knob juts down
                    if (std::hypot(px - cx, py - (ey + dir * knob * 0.5f)) > knob) continue;
                    if (dir > 0 && py >= ey) col = c, row = r - 1;
                    if (dir < 0 && py < ey) col = c, row = r;
                }
            region[static_cast<size_t>(y) * w + x] = row * cols + col;
        }
    return region;
}

Canvas JigsawMask(int w, int h, int cols, int rows)
{
    const std::vector<int> region = JigsawRegions(w, h, cols, rows);
    Canvas c(w, h, 0xFFFFFFFFu);
    auto at = [&](int x, int y) { return region[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = (x + 1 < w && at(x + 1, y) != at(x, y)) || (x > 0 && at(x - 1, y) != at(x, y)) ||
                              (y + 1 < h && at(x, y + 1) != at(x, y)) || (y > 0 && at(x, y - 1) != at(x, y));
            if (edge) c.At(x, y) = 0xFF000000u;
        }
    return c;
}

// The shading of a cut: opaque everywhere, a little less on the lines, so the pieces' rims are bevelled.
Canvas JigsawShading(const Canvas& mask)
{
    return Tinted(mask, [](uint32_t m) { return (m & 0xFFFFFFu) == 0 ? 0xFFC8C8C8u : 0xFFFFFFFFu; });
}

Canvas JigsawBack(int w, int h)
{
    Canvas c(w, h, 0xFF3A2A1Au);
    c.Frame(0, 0, w, h, 6, 0xFF6A4A2Au);
    c.FillRect(10, 10, w - 20, h - 20, 0xFF1E1610u);
    return c;
}

// Memory cards of the side: three faces (sun, moon, star), the back, and the two frames of turning (the back
// narrowing, then its edge), side by side.
Canvas MemoryCards(int side)
{
    Canvas c(6 * side, side, 0);
    auto card = [&](int i, uint32_t fill) {
        c.FillRect(i * side + 2, 2, side - 4, side - 4, fill);
        c.Frame(i * side + 2, 2, side - 4, side - 4, 3, 0xFF303848u);
    };
    const float m = side / 2.0f;
    card(0, 0xFFF8F0D8u);
    c.Disc(m, m, side * 0.22f, 0xFFF0B020u);
    for (int k = 0; k < 8; ++k)
        c.Disc(m + std::cos(k * 0.785f) * side * 0.32f, m + std::sin(k * 0.785f) * side * 0.32f, side * 0.05f, 0xFFE08010u);
    card(1, 0xFF203060u);
    c.Disc(side + m, m, side * 0.28f, 0xFFF0F0D0u);
    c.Disc(side + m + side * 0.12f, m - side * 0.06f, side * 0.25f, 0xFF203060u);
    card(2, 0xFF402050u);
    for (int k = 0; k < 5; ++k) {
        const float a = -1.5708f + k * 1.2566f;
        c.Disc(2 * side + m + std::cos(a) * side * 0.2f, m + std::sin(a) * side * 0.2f, side * 0.1f, 0xFFFFE060u);
    }
    c.Disc(2 * side + m, m, side * 0.14f, 0xFFFFE060u);
    card(3, 0xFF2A6A4Au);
    for (int k = 0; k < side - 16; k += 10) c.FillRect(3 * side + 8 + k, 8, 4, side - 16, 0xFF3A8A5Au);
    // Turning: the back squeezed to half its width, then to a sliver.
    c.FillRect(4 * side + side / 4, 2, side / 2, side - 4, 0xFF2A6A4Au);
    c.FillRect(5 * side + side / 2 - 3, 2, 6, side - 4, 0xFF2A6A4Au);
    return c;
}

// A memory card turning face down, one row a card (sun, moon, star): its face held for eight frames, so the
// player still sees it beside the card turned up after it, then the face narrowing to its edge, the back
// widening, and the back, where the animation stops.
constexpr int kMemoryHoldFrames = 8;

Canvas MemoryTurns(const Canvas& cards, int side)
{
    const int frames = kMemoryHoldFrames + 4;
    Canvas c(frames * side, 3 * side, 0);
    // Card picture `from` of the sheet into the frame, squeezed about its middle to the share of its width.
    auto put = [&](int from, int frame, int row, float share) {
        const int w = std::max(2, static_cast<int>(side * share));
        const int x0 = (side - w) / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(side - 1, static_cast<int>((x + 0.5f) / w * side));
                c.At(frame * side + x0 + x, row * side + y) = cards.At(from * side + sx, y);
            }
    };
    for (int card = 0; card < 3; ++card) {
        for (int f = 0; f < kMemoryHoldFrames; ++f) put(card, f, card, 1.0f);
        put(card, kMemoryHoldFrames, card, 0.5f);
        put(5, kMemoryHoldFrames + 1, card, 1.0f);  // the sheet's edge-on card
        put(3, kMemoryHoldFrames + 2, card, 0.5f);
        put(3, kMemoryHoldFrames + 3, card, 1.0f);
    }
    return c;
}

// The safe's dial: four states (a wheel showing 0 to 3) side by side.
Canvas Dials(int side)
{
    Canvas c(4 * side, side, 0);
    for (int i = 0; i < 4; ++i) {
        const float cx = i * side + side / 2.0f, cy = side / 2.0f;
        c.Disc(cx, cy, side * 0.46f, 0xFF505864u);
        c.Disc(cx, cy, side * 0.38f, 0xFF8A94A4u);
        const float a = -1.5708f + i * 1.5708f;
        c.Disc(cx + std::cos(a) * side * 0.42f, cy + std::sin(a) * side * 0.42f, side * 0.05f, 0xFFF04030u);
        DrawDotText(c, std::to_string(i), cx, cy, side / 16, 0xFF202428u);
    }
    return c;
}

// The safe's OPEN button in one of its looks (0 idle, 1 pressed, 2 under the mouse). A picture of its own: a
// control shows its sprite from the top-left corner of the texture.
Canvas SafeButton(int look)
{
    const uint32_t fills[] = {0xFF6A5A3Au, 0xFF8A7A4Au, 0xFFB0A060u};
    Canvas c(160, 50, fills[look]);
    c.Frame(0, 0, 160, 50, 3, 0xFF2A2010u);
    DrawDotText(c, "OPEN", 80, 25.0f, 4, 0xFF201808u);
    return c;
}

// The find-pair scene's gems (red, blue, green), their glows, and a vase (a decoration), in a row.
Canvas Gems(int side)
{
    Canvas c(7 * side, side, 0);
    const uint32_t colours[] = {0xFFD02830u, 0xFF3050D8u, 0xFF30B050u};
    for (int k = 0; k < 3; ++k)
        for (int glow = 0; glow < 2; ++glow) {
            const float cx = (glow * 3 + k) * side + side / 2.0f, cy = side / 2.0f;
            if (glow) c.Disc(cx, cy, side * 0.47f, 0x80FFFFA0u);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const float dx = std::fabs(x + 0.5f - side / 2.0f), dy = std::fabs(y + 0.5f - side / 2.0f);
                    if (dx / (side * 0.36f) + dy / (side * 0.42f) > 1.0f) continue;
                    const uint32_t base = glow ? Brighter(colours[k]) : colours[k];
                    c.At((glow * 3 + k) * side + x, y) = Lerp(base, 0xFFFFFFFFu, dy < side * 0.1f && dx < side * 0.1f ? 0.5f : 0.0f);
                }
        }
    const int vx = 6 * side;
    c.Disc(vx + side / 2.0f, side * 0.62f, side * 0.3f, 0xFF9A6A3Au);
    c.FillRect(vx + side / 2 - side / 8, side / 8, side / 4, side / 2, 0xFF9A6A3Au);
    c.FillRect(vx + side / 2 - side / 6, side / 8, side / 3, side / 16, 0xFF6A4A2Au);
    return c;
}

// The backdrop behind the mini-games: a quiet study wall.
Canvas Backdrop()
{
    Canvas c(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            c.At(x, y) = Lerp(0xFF3A3040u, 0xFF1E1822u, y / 768.0f) + ((x / 64 + y / 64) % 2 ? 0x00020202u : 0);
    return c;
}

// The backdrop behind the safe: the study wall with a note pinned beside the dials that tells their numbers as
// pips, left to right: two, none, three.
Canvas SafeBackdrop()
{
    Canvas c = Backdrop();
    const int x = 640, y = 190, w = 280, h = 236;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Blend(x + 8 + i, y + 8 + j, 0x70000000u);
    c.FillRect(x, y, w, h, 0xFFEFE3C2u);
    c.Frame(x, y, w, h, 2, 0xFFB8A070u);
    c.Disc(x + w / 2.0f, y + 14.0f, 7, 0xFFC03028u);
    DrawDotText(c, "THE CODE", x + w / 2.0f, y + 46.0f, 3, 0xFF3A2A1Au);
    const int pips[3] = {2, 0, 3};
    for (int k = 0; k < 3; ++k) {
        const int bx = x + 20 + 85 * k, by = y + 78;
        c.Frame(bx, by, 70, 70, 3, 0xFF3A2A1Au);
        // Pips as on a die: two on a diagonal, three on the diagonal through the middle.
        const float at[3][2] = {{18, 18}, {52, 52}, {35, 35}};
        for (int p = 0; p < pips[k]; ++p) c.Disc(bx + at[p][0], by + at[p][1], 8, 0xFF3A2A1Au);
    }
    DrawDotText(c, "LEFT TO RIGHT", x + w / 2.0f, y + 190.0f, 2, 0xFF3A2A1Au);
    return c;
}

// The map of the mini-games location: a games table with the eight games, four on each of two rows where the
// places of the location's map lie, each its picture and its name below.
Canvas MiniGameMap(const std::filesystem::path& root)
{
    MapLook look;
    look.title = "Mini-games";
    look.paper = 0xFFE4E8D4;
    look.paperEdge = 0xFFB4C0A0;
    look.frame = 0xFF3A5030;
    look.joinPlaces = false;
    using Paint = std::function<void(Canvas&, float, float)>;
    const Paint pictures[] = {
        [](Canvas& c, float x, float y) {  // swap puzzle: tiles out of place
            for (int i = 0; i < 4; ++i)
                c.FillRect(static_cast<int>(x) - 26 + (i % 2) * 28, static_cast<int>(y) - 26 + (i / 2) * 28, 24, 24,
                           Lerp(0xFF5A9A48u, 0xFF7AB0E0u, ((i * 3) % 4) / 3.0f));
        },
        [](Canvas& c, float x, float y) {  // 15-puzzle: a grid with a hole
            for (int i = 0; i < 8; ++i)
                if (i != 5) c.FillRect(static_cast<int>(x) - 30 + (i % 4) * 15, static_cast<int>(y) - 14 + (i / 4) * 15, 13, 13, 0xFFB08850u);
        },
        [](Canvas& c, float x, float y) {  // word search: letters with a line through
            for (int i = 0; i < 9; ++i) c.FillRect(static_cast<int>(x) - 24 + (i % 3) * 18, static_cast<int>(y) - 24 + (i / 3) * 18, 12, 12, 0xFFF4E8C8u);
            for (int i = 0; i < 40; ++i) c.Disc(x - 20 + i, y - 20 + i, 2, 0xFFC03030u);
        },
        [](Canvas& c, float x, float y) {  // letter rows
            for (int row = 0; row < 2; ++row)
                for (int i = 0; i < 4; ++i) c.FillRect(static_cast<int>(x) - 30 + i * 15, static_cast<int>(y) - 14 + row * 18, 12, 14, 0xFFE0C080u);
        },
        [](Canvas& c, float x, float y) {  // jigsaw: a piece with its knob
            c.FillRect(static_cast<int>(x) - 18, static_cast<int>(y) - 18, 36, 36, 0xFF5080C0u);
            c.Disc(x + 22, y, 8, 0xFF5080C0u);
            c.Disc(x, y - 22, 8, 0xFF5080C0u);
        },
        [](Canvas& c, float x, float y) {  // find pairs: a gem and its twin
            c.Disc(x - 14, y, 12, 0xFFD04070u);
            c.Disc(x + 14, y, 12, 0xFFD04070u);
        },
        [](Canvas& c, float x, float y) {  // memory: cards face down and one up
            for (int i = 0; i < 3; ++i) c.FillRect(static_cast<int>(x) - 32 + i * 22, static_cast<int>(y) - 16, 18, 30, i == 1 ? 0xFFF4E8C8u : 0xFF3A5A9Au);
            c.Disc(x, y - 1, 5, 0xFFC03030u);
        },
        [](Canvas& c, float x, float y) {  // the safe: its dial
            c.FillRect(static_cast<int>(x) - 28, static_cast<int>(y) - 28, 56, 56, 0xFF6A6E74u);
            c.Disc(x, y, 18, 0xFFB0B4B8u);
            c.FillRect(static_cast<int>(x) - 2, static_cast<int>(y) - 16, 4, 14, 0xFF303438u);
        },
    };
    const char* const names[] = {"Swap puzzle", "15-puzzle", "Word search", "Letter rows",
                                 "Jigsaw",      "Find pairs", "Memory",     "The safe"};
    std::vector<MapPlace> places;
    for (int i = 0; i < 8; ++i) places.push_back({122 + 220 * (i % 4), 230 + 240 * (i / 4), names[i], pictures[i]});
    return LocationMap(root, look, places);
}

// The line drawn along found words: white, its edges softer.
Canvas WordLine()
{
    Canvas c(16, 8, 0);
    for (int y = 0; y < 8; ++y) {
        const uint32_t a = y == 0 || y == 7 ? 0x60u : (y == 1 || y == 6 ? 0xB0u : 0xFFu);
        for (int x = 0; x < 16; ++x) c.At(x, y) = a << 24 | 0xFFFFFFu;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path folder = *root / "Data/Textures/MiniGames";
    const Canvas mask1 = JigsawMask(300, 200, 3, 2);
    const Canvas mask2 = JigsawMask(300, 200, 4, 3);
    const std::pair<const char*, Canvas> pictures[] = {
        {"puzzle.png", ThreeLooks(Landscape(300, 300))},
        {"tag.png", ThreeLooks(TagTiles(80))},
        {"words.png", [] {
             Canvas both(360, 720, 0);
             for (int look = 0; look < 2; ++look) {
                 Canvas board = WordBoard(60, look == 1);
                 for (int y = 0; y < 360; ++y)
                     for (int x = 0; x < 360; ++x) both.At(x, look * 360 + y) = board.At(x, y);
             }
             return both;
         }()},
        {"letters.png", LetterTiles(56)},
        {"jigsaw_picture.png", Landscape(300, 200)},
        {"jigsaw_back.png", JigsawBack(320, 220)},
        {"jigsaw_mask1.png", mask1},
        {"jigsaw_blur1.png", JigsawShading(mask1)},
        {"jigsaw_mask2.png", mask2},
        {"jigsaw_blur2.png", JigsawShading(mask2)},
        {"memory.png", MemoryCards(100)},
        {"memory_turns.png", MemoryTurns(MemoryCards(100), 100)},
        {"safe_dials.png", Dials(100)},
        {"safe_button_idle.png", SafeButton(0)},
        {"safe_button_on.png", SafeButton(1)},
        {"safe_button_over.png", SafeButton(2)},
        {"gems.png", Gems(64)},
        {"backdrop.png", Backdrop()},
        {"safe_backdrop.png", SafeBackdrop()},
        {"map.png", MiniGameMap(*root)},
        {"word_line.png", WordLine()},
    };
    bool ok = true;
    for (const auto& [name, picture] : pictures)
        ok = WriteOutput(folder / name, [&picture = picture](const fs::path& out) { return picture.SavePng(out.string()); }) && ok;
    return FinishRun(ok);
}
