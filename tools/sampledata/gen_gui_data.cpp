// gen_gui_data <sample-data folder>: the pictures of the sample game's menus: the buttons of the main menu,
// its dialogs and the splash in their five (the skip button three) states, the menu panel, the dialog panel,
// the larger panels of the profile, records and achievements dialogs (the achievements' with a place for each
// medal), the collection's panel with the amulet's empty place, the settings dialog's panel, sliders
// and check boxes, the help's panel and pages, the history comics' pages, the tool tip's parts and the
// achievement medals. Deterministic, so the committed files can be checked against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "FontText.h"
#include "MapArt.h"
#include "Plates.h"
#include "SampleDataOutput.h"

namespace {

// A check box: a rounded square, ticked in the pressed states.
Canvas CheckBox(int size, const StateColours& colours, bool ticked)
{
    Canvas c = Plate(size, size, colours.body, colours.border, 5);
    if (!ticked) return c;
    // Two strokes of a tick, drawn as discs along each line.
    const float ax = size * 0.25f, ay = size * 0.52f, bx = size * 0.43f, by = size * 0.72f, cx = size * 0.76f,
                cy = size * 0.3f;
    for (int i = 0; i <= 20; ++i) {
        const float t = i / 20.0f;
        c.Disc(ax + (bx - ax) * t, ay + (by - ay) * t, size * 0.08f, 0xFFFFF4C0);
        c.Disc(bx + (cx - bx) * t, by + (cy - by) * t, size * 0.08f, 0xFFFFF4C0);
    }
    return c;
}

// The story the history comics tell, a page each.
constexpr const char* kHistoryTexts[] = {
    "Long ago the keeper of the old garden broke the amulet of his house in two, so that no thief could ever take "
    "it whole.",
    "He hid one half among the flowers of his garden and gave the other to the town museum, where it lies among "
    "a thousand other things.",
    "Today the keeper is old. He asks you to find both halves again, and everything else the years have hidden "
    "on the way.",
};

// A page of the history comics (1024 x 768): a sky of its own colours over dark hills, a moon or a sun, as many
// stars as its number, and its part of the story on a dark plate along the bottom.
Canvas HistoryPage(const std::filesystem::path& root, int n)
{
    struct Sky {
        uint32_t top, bottom, light;
        float lightX, lightY;
    };
    constexpr Sky kSkies[] = {
        {0xFF101840, 0xFFE07830, 0xFFFFD080, 760, 420},
        {0xFF050818, 0xFF402060, 0xFFF0F0E0, 300, 180},
        {0xFF6080C0, 0xFFF0B0C0, 0xFFFFF0A0, 520, 400},
    };
    const Sky& sky = kSkies[(n - 1) % 3];
    Canvas c(1024, 768);
    c.Gradient(sky.top, sky.bottom);
    c.Disc(sky.lightX, sky.lightY, 70, sky.light);
    for (int i = 0; i < n * 3; ++i) c.Disc(80.0f + 140.0f * i, 90.0f + 40.0f * (i % 3), 4, 0xFFFFFFF0);
    c.Disc(200, 1100, 520, 0xFF142018);
    c.Disc(820, 1180, 560, 0xFF0C160F);
    // Each page its picture: the keeper with the broken amulet, the two halves going their ways, the keeper
    // waiting at his gate.
    if (n == 1) {
        Blob(c, 512, 470, 60, 90, 0xFF3A2A50);
        Blob(c, 512, 360, 34, 38, 0xFFE8C8A0);
        c.Disc(470, 450, 16, 0xFF30B090);
        c.Disc(556, 450, 16, 0xFF30B090);
        c.FillRect(509, 430, 6, 40, 0xFF0C160F);
    } else if (n == 2) {
        c.Disc(300, 470, 20, 0xFF30B090);
        c.FillRect(300, 450, 20, 40, 0xFF142018);
        for (int i = 0; i < 12; ++i) c.Disc(330.0f + i * 25, 470.0f - i * 6, 3, 0xC0F0E0A0);
        c.Disc(724, 400, 20, 0xFF30B090);
        c.FillRect(704, 380, 20, 40, 0xFF0C160F);
        c.FillRect(660, 300, 130, 130, 0xFF5A5060);
        c.FillRect(650, 290, 150, 14, 0xFF7A7080);
        c.FillRect(700, 370, 50, 60, 0xFF201820);
    } else {
        c.FillRect(300, 330, 16, 160, 0xFF3A2A20);
        c.FillRect(420, 330, 16, 160, 0xFF3A2A20);
        c.FillRect(300, 330, 136, 12, 0xFF3A2A20);
        Blob(c, 368, 440, 34, 60, 0xFF3A2A50);
        Blob(c, 368, 368, 22, 24, 0xFFE8C8A0);
    }
    c.Frame(0, 0, 1024, 768, 6, 0xFFD8B050);
    Canvas plate = Plate(920, 150, 0xFF182430, 0xFFD8B050, 14);
    for (int y = 0; y < plate.Height(); ++y)
        for (int x = 0; x < plate.Width(); ++x) c.Blend(52 + x, 590 + y, plate.At(x, y));
    const FontText& title = SampleFont(root, "Data/Fonts/fnt_title.fnt");
    const FontText& text = SampleFont(root, "Data/Fonts/fnt_main.fnt");
    title.Draw(c, n == 1 ? "The broken amulet" : n == 2 ? "Two halves" : "The search", 80, 604, 0xFFF0D890);
    text.DrawWrapped(c, kHistoryTexts[(n - 1) % 3], 80, 648, 864, 0xFFFFFFFF, 26);
    return c;
}

// What the help says, a page each: its title and its text.
struct HelpText {
    const char* title;
    const char* text;
};
constexpr HelpText kHelpTexts[] = {
    {"Finding things",
     "The list at the bottom names what to find. Click a thing in the picture to take it: it leaves the list and "
     "pays points and money. Wrong clicks are counted, and too many cost time. Stuck? Hint shows where one is."},
    {"The map",
     "Each location has a map of its places. A gold ring is a place to play, a grey one is still closed, a green "
     "tick marks a place you have done. A place may play in rounds; going on to a second round opens Free play "
     "in the main menu."},
    {"Shop and collection",
     "Finds and finished games pay money. The shop sells plants and ornaments for your garden, the laboratory "
     "inventions and the elixir. The amulet's two halves lie in different places: find both for your collection."},
    {"The levels' map",
     "The physics levels lie on five islands. A cloud hides an island you have not reached; the marker stands at "
     "your level. Point at an island to see how many of its levels are won. OK goes on to the level, Menu back to "
     "the main menu."},
    {"A physics level",
     "Drag an instrument from the panel on the right into the picture and move it with the mouse. Turn it with the "
     "wheel or the ring of buttons around it. The triangle, Go, starts the run; Stop, in its place, rewinds it. "
     "Refresh brings the level back as it began."},
};
constexpr int kHelpPages = static_cast<int>(sizeof kHelpTexts / sizeof kHelpTexts[0]);

// A help page (600 x 400): a light sheet with a picture of what the page tells, its title and its text in dark
// ink; its number shows as dots at the foot.
Canvas HelpPage(const std::filesystem::path& root, int n)
{
    Canvas c(600, 400);
    c.Gradient(0xFFF4ECD8, 0xFFE0D4B8);
    // The picture, 200 x 150 at the top left.
    Canvas picture(200, 150);
    if (n == 1) {
        picture.Gradient(0xFF6AA8E0, 0xFF4A8A38);
        Blob(picture, 70, 80, 26, 24, 0xFFD02828);
        picture.Ring(110, 70, 36, 7, 0xFF805030);
        picture.Disc(110, 70, 29, 0x50FFFFFF);
        for (int i = 0; i < 16; ++i) picture.Disc(136.0f + i * 2, 96.0f + i * 2, 5, 0xFF5A3A18);
    } else if (n == 2) {
        // A place done (its tick), one to play and one still closed.
        picture.Gradient(0xFF3A4A3A, 0xFF2A3A2A);
        for (int i = 0; i < 3; ++i) picture.Ring(40.0f + 60 * i, 75, 24, 5, i == 2 ? 0xFF808890 : 0xFFE0B040);
        DrawTick(picture, 40, 75, 22, 0xFF40C060);
        for (int i = 0; i < 8; ++i) picture.Disc(68.0f + i * 3.2f, 75.0f, 1.5f, 0xFFE0D0A0);
    } else if (n == 4) {
        // The levels' map small: five islands, all but the first under clouds, the marker's path on the first.
        picture.Gradient(0xFF2C5A88, 0xFF1A2E50);
        struct Island {
            float x, y;
            uint32_t colour;
        };
        const Island islands[5] = {{66, 103, 0xFF6A9A50}, {133, 103, 0xFF8AAA58}, {33, 42, 0xFF9A8850},
                                   {100, 42, 0xFF7A9A70}, {167, 42, 0xFFA09060}};
        for (const Island& island : islands) {
            picture.Disc(island.x, island.y, 27, 0xFF3A4A30);
            picture.Disc(island.x, island.y, 24, island.colour);
        }
        for (int i = 1; i < 5; ++i)
            for (int k = 0; k < 3; ++k)
                picture.Disc(islands[i].x - 12 + 12 * k, islands[i].y + (k == 1 ? -6 : 2), 14, 0xFFE8ECF0);
        for (int i = 0; i < 6; ++i) picture.Disc(50.0f + i * 6.0f, 108.0f - i * 2.0f, 1.8f, 0xFFF0E0A0);
        picture.Disc(84, 96, 7, 0xFF6A3A10);
        picture.Disc(84, 96, 5, 0xFFF0C030);
    } else if (n == 5) {
        // A level small: the ball above a ramp placed and turned, the basket, the panel with its instruments and Go.
        picture.Gradient(0xFFB8D8F0, 0xFFE8E0C8);
        picture.FillRect(0, 138, 200, 12, 0xFF6A5030);
        picture.FillRect(150, 0, 50, 150, 0xFF24303C);
        picture.Frame(150, 0, 50, 150, 2, 0xFF8A7440);
        for (int i = 0; i < 3; ++i) picture.Frame(158, 10 + 30 * i, 34, 24, 2, 0xFF8A9AB0);
        Blob(picture, 175, 22, 7, 7, 0xFFE06020);
        for (int k = 0; k < 12; ++k) picture.FillRect(162 + 2 * k, 80 - k, 2, 3 + k, 0xFF7A8498);
        picture.FillRect(161, 50, 28, 6, 0xFFA07040);
        // Go: a green button with its triangle.
        picture.Disc(175, 124, 14, 0xFF2A7A3A);
        for (int k = 0; k < 14; ++k) picture.FillRect(170 + k / 2, 117 + k / 2, 1, 14 - 2 * (k / 2), 0xFFFFFFFF);
        Blob(picture, 34, 30, 11, 11, 0xFFE06020);
        for (int i = 0; i < 40; ++i) picture.Disc(24.0f + i * 2.2f, 60.0f + i * 0.9f, 3, 0xFF4A5A7A);
        picture.FillRect(104, 126, 36, 5, 0xFF1C4028);
        picture.FillRect(104, 100, 5, 30, 0xFF1C4028);
        picture.FillRect(135, 100, 5, 30, 0xFF1C4028);
        for (int k = 0; k < 5; ++k) picture.Disc(50.0f + k * 8.0f, 48.0f + k * 3.0f, 1.5f, 0xFF404040);
    } else {
        picture.Gradient(0xFF503828, 0xFF302018);
        picture.Disc(50, 60, 24, 0xFFE0B030);
        picture.Disc(50, 60, 17, 0xFFF0C840);
        picture.Disc(130, 80, 22, 0xFF30B090);
        picture.FillRect(130, 50, 30, 60, 0xFF302018);
        picture.Disc(160, 80, 22, 0xFF30B090);
        picture.FillRect(138, 50, 22, 60, 0xFF302018);
        Blob(picture, 60, 120, 14, 10, 0xFFD04070);
    }
    picture.Frame(0, 0, 200, 150, 2, 0xFF907850);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) c.At(30 + x, 30 + y) = picture.At(x, y);
    const HelpText& page = kHelpTexts[(n - 1) % kHelpPages];
    const FontText& title = SampleFont(root, "Data/Fonts/fnt_title.fnt");
    const FontText& text = SampleFont(root, "Data/Fonts/fnt_main.fnt");
    constexpr uint32_t kInk = 0xFF2A2118;
    title.Draw(c, page.title, 250, 34, 0xFF6A2A18);
    text.DrawWrapped(c, page.text, 250, 84, 320, kInk, 24);
    for (int i = 0; i < n; ++i) c.Disc(280.0f + 24.0f * i, 370, 7, 0xFFB03020);
    c.Frame(0, 0, 600, 400, 3, 0xFF907850);
    return c;
}

// The achievements panel: three empty round slots where the medals go, so what is still to earn shows (the
// dialog draws the earned medals over them; their names stand below in the layout). The slots' middles are the
// medals' places of Data/Scripts/Game/Achievements/main.xml less the dialog's corner (192, 144).
Canvas AchievementsPanel()
{
    Canvas c = Panel(640, 480);
    for (float x : {160.0f, 320.0f, 480.0f}) {
        c.Disc(x, 186, 38, 0xFF0C1218);
        c.Ring(x, 186, 38, 3, 0xFF8A7440);
        c.Ring(x, 186, 30, 1, 0xFF44505C);
    }
    return c;
}

// A medal: a gold, silver or bronze disc with a darker rim and a light spot, transparent around it.
Canvas Medal(uint32_t body, uint32_t rim)
{
    Canvas c(64, 64, 0);
    c.Disc(32, 32, 30, rim);
    c.Disc(32, 32, 25, body);
    c.Ring(32, 32, 18, 2, rim);
    c.Disc(24, 24, 5, 0x80FFFFFF);
    return c;
}

// The collection's panel: the keeper's amulet as an empty place, its two halves' outline dashed, where the board
// puts the halves found (Data/Scripts/Global_Object/Global_Object.xml: the amulet's middle at (320, 212)).
Canvas CollectionPanel(const std::filesystem::path& root)
{
    Canvas c = Panel(640, 420);
    c.Disc(320, 212, 44, 0xFF0C1218);
    c.Ring(320, 212, 44, 3, 0xFF8A7440);
    for (int i = 0; i < 36; i += 2) {
        const float a0 = i * 6.2831853f / 36, a1 = (i + 1) * 6.2831853f / 36;
        for (int k = 0; k <= 6; ++k) {
            const float a = a0 + (a1 - a0) * k / 6;
            c.Disc(320 + 22 * std::cos(a), 212 + 22 * std::sin(a), 1.3f, 0xFFB8B0A0);
        }
    }
    for (int y = 190; y < 234; y += 6) c.Disc(320, static_cast<float>(y), 1.3f, 0xFFB8B0A0);
    const FontText& text = SampleFont(root, "Data/Fonts/fnt_main.fnt");
    text.DrawCentred(c, "The keeper's amulet", 320, 120, 0xFFF0D890);
    text.DrawCentred(c, "Find both halves to make it whole:", 320, 270, 0xFFFFFFFF);
    text.DrawCentred(c, "one lies in the garden, one in the museum.", 320, 294, 0xFFFFFFFF);
    return c;
}

// The tool tip's colours: its body and its frame.
constexpr uint32_t kTipBody = 0xFF303A48, kTipFrame = 0xFFD8B050;

// The tool tip's top and bottom, one above the other (16 rows each): the halves of a flat, rounded plate with a
// frame of two pixels, so with the body between them (framed alike at its sides) the tip reads as one card.
Canvas TipCaps()
{
    constexpr int w = 260, h = 32;
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cover = RoundRectCover(x, y, w, h, 6);
            if (cover <= 0) continue;
            const uint32_t colour = Lerp(kTipFrame, kTipBody, RoundRectCover(x - 2, y - 2, w - 4, h - 4, 4));
            c.At(x, y) = (colour & 0x00FFFFFF) | (static_cast<uint32_t>(std::lround(255 * cover)) << 24);
        }
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path dir = *root / "Data/Textures/Gui";
    fs::create_directories(dir);
    bool ok = true;
    auto save = [&](const Canvas& c, const std::string& name) { ok = c.SavePng((dir / name).string()) && ok; };
    for (int s = 0; s < 5; ++s) {
        save(ButtonPlate(240, 44, s, 14), "menu_button_" + std::to_string(s) + ".png");
        save(ButtonPlate(120, 40, s, 10), "dialog_button_" + std::to_string(s) + ".png");
    }
    for (int s = 0; s < 3; ++s)
        save(ButtonPlate(140, 40, s, 20), "skip_button_" + std::to_string(s) + ".png");
    save(Panel(300, 640), "menu_panel.png");
    save(Panel(440, 220), "dialog_panel.png");
    save(Panel(440, 300), "profile_panel.png");
    save(Panel(640, 420), "records_panel.png");
    save(CollectionPanel(*root), "collection_panel.png");
    // The settings dialog: its panel, the sliders' track, filled bar and handle, and the check boxes.
    save(Panel(480, 360), "setting_panel.png");
    save(Plate(200, 16, 0xFF101820, 0xFF506070, 7), "slider_track.png");
    save(Plate(200, 16, 0xFF3A9A50, 0xFFC8F0C0, 7), "slider_bar.png");
    for (int s = 0; s < 3; ++s)
        save(Plate(16, 28, kButtonStates[s].body, kButtonStates[s].border, 6), "slider_handle_" + std::to_string(s) + ".png");
    // The history comics' pages and the help's panel and pages.
    fs::create_directories(*root / "Data/Textures/History");
    fs::create_directories(*root / "Data/Textures/Help");
    for (int n = 1; n <= 3; ++n)
        ok = HistoryPage(*root, n).SavePng((*root / ("Data/Textures/History/page_" + std::to_string(n) + ".png")).string()) && ok;
    for (int n = 1; n <= kHelpPages; ++n)
        ok = HelpPage(*root, n).SavePng((*root / ("Data/Textures/Help/page_" + std::to_string(n) + ".png")).string()) && ok;
    save(Panel(640, 500), "help_panel.png");
    for (int s = 0; s < 5; ++s)
        save(CheckBox(28, kButtonStates[s], s == 2 || s == 3), "check_box_" + std::to_string(s) + ".png");
    save(AchievementsPanel(), "achievements_panel.png");
    // The edge bar of the body-role and save dialogs; the tool tip: its top and bottom and a body stretched to
    // the text's height.
    save(Plate(260, 16, kTipBody, kTipFrame, 6), "tip_edge.png");
    save(TipCaps(), "tip_caps.png");
    Canvas body(260, 240, kTipBody);
    body.FillRect(0, 0, 2, 240, kTipFrame);
    body.FillRect(258, 0, 2, 240, kTipFrame);
    save(body, "tip_body.png");
    const fs::path medals = *root / "Data/Textures/Achievements";
    fs::create_directories(medals);
    ok = Medal(0xFFF0C030, 0xFF8A6410).SavePng((medals / "gold.png").string()) && ok;
    ok = Medal(0xFFD0D4DC, 0xFF6C7078).SavePng((medals / "silver.png").string()) && ok;
    ok = Medal(0xFFC07838, 0xFF6A3A14).SavePng((medals / "bronze.png").string()) && ok;
    return FinishRun(ok);
}
