// gen_gui_data <sample-data folder>: the pictures of the sample game's menus: the buttons of the main menu,
// its dialogs and the splash in their five (the skip button three) states, the menu panel, the dialog panel,
// the larger panels of the profile, records and achievements dialogs, the settings dialog's panel, sliders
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

// A page of the history comics (1024 x 768): a sky of its own colours over dark hills, a moon or a sun,
// and as many stars as its number.
Canvas HistoryPage(int n)
{
    struct Sky {
        uint32_t top, bottom, light;
        float lightX, lightY;
    };
    constexpr Sky kSkies[] = {
        {0xFF101840, 0xFFE07830, 0xFFFFD080, 760, 520},
        {0xFF050818, 0xFF402060, 0xFFF0F0E0, 300, 180},
        {0xFF6080C0, 0xFFF0B0C0, 0xFFFFF0A0, 520, 600},
    };
    const Sky& sky = kSkies[(n - 1) % 3];
    Canvas c(1024, 768);
    c.Gradient(sky.top, sky.bottom);
    c.Disc(sky.lightX, sky.lightY, 70, sky.light);
    for (int i = 0; i < n * 3; ++i) c.Disc(80.0f + 140.0f * i, 90.0f + 40.0f * (i % 3), 4, 0xFFFFFFF0);
    c.Disc(200, 1100, 520, 0xFF142018);
    c.Disc(820, 1180, 560, 0xFF0C160F);
    c.Frame(0, 0, 1024, 768, 6, 0xFFD8B050);
    return c;
}

// A help page (600 x 400): a light sheet with a picture box and lines of "text"; its number shows as dots.
Canvas HelpPage(int n)
{
    Canvas c(600, 400);
    c.Gradient(0xFFF4ECD8, 0xFFE0D4B8);
    c.FillRect(30, 30, 200, 150, 0xFF5080B0 + static_cast<uint32_t>(n) * 0x002010);
    c.Disc(130, 105, 40, 0xFFF0E070);
    for (int line = 0; line < 8; ++line) c.FillRect(260, 40 + line * 20, 300 - (line % 3) * 40, 8, 0xFF605848);
    for (int line = 0; line < 6; ++line) c.FillRect(30, 220 + line * 20, 530 - (line % 2) * 90, 8, 0xFF605848);
    for (int i = 0; i < n; ++i) c.Disc(280.0f + 24.0f * i, 370, 7, 0xFFB03020);
    c.Frame(0, 0, 600, 400, 3, 0xFF907850);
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
        save(Plate(240, 44, kButtonStates[s].body, kButtonStates[s].border, 14), "menu_button_" + std::to_string(s) + ".png");
        save(Plate(120, 40, kButtonStates[s].body, kButtonStates[s].border, 10), "dialog_button_" + std::to_string(s) + ".png");
    }
    for (int s = 0; s < 3; ++s)
        save(Plate(140, 40, kButtonStates[s].body, kButtonStates[s].border, 20), "skip_button_" + std::to_string(s) + ".png");
    save(Panel(300, 640), "menu_panel.png");
    save(Panel(440, 220), "dialog_panel.png");
    save(Panel(440, 300), "profile_panel.png");
    save(Panel(640, 420), "records_panel.png");
    // The settings dialog: its panel, the sliders' track, filled bar and handle, and the check boxes.
    save(Panel(480, 360), "setting_panel.png");
    save(Plate(200, 16, 0xFF101820, 0xFF506070, 7), "slider_track.png");
    save(Plate(200, 16, 0xFF3A9A50, 0xFFC8F0C0, 7), "slider_bar.png");
    for (int s = 0; s < 3; ++s)
        save(Plate(16, 28, kButtonStates[s].body, kButtonStates[s].border, 6), "slider_handle_" + std::to_string(s) + ".png");
    // The history comics' pages and the help's panel and pages.
    fs::create_directories(*root / "Data/Textures/History");
    fs::create_directories(*root / "Data/Textures/Help");
    for (int n = 1; n <= 3; ++n) {
        ok = HistoryPage(n).SavePng((*root / ("Data/Textures/History/page_" + std::to_string(n) + ".png")).string()) && ok;
        ok = HelpPage(n).SavePng((*root / ("Data/Textures/Help/page_" + std::to_string(n) + ".png")).string()) && ok;
    }
    save(Panel(640, 500), "help_panel.png");
    for (int s = 0; s < 5; ++s)
        save(CheckBox(28, kButtonStates[s], s == 2 || s == 3), "check_box_" + std::to_string(s) + ".png");
    save(Panel(640, 480), "achievements_panel.png");
    // The tool tip: a top and a bottom edge and a body stretched to the text's height.
    save(Plate(260, 16, 0xF0303A48, 0xFFD8B050, 6), "tip_edge.png");
    Canvas body(260, 240, 0xF0303A48);
    body.FillRect(0, 0, 1, 240, 0xFFD8B050);
    body.FillRect(259, 0, 1, 240, 0xFFD8B050);
    save(body, "tip_body.png");
    const fs::path medals = *root / "Data/Textures/Achievements";
    fs::create_directories(medals);
    ok = Medal(0xFFF0C030, 0xFF8A6410).SavePng((medals / "gold.png").string()) && ok;
    ok = Medal(0xFFD0D4DC, 0xFF6C7078).SavePng((medals / "silver.png").string()) && ok;
    ok = Medal(0xFFC07838, 0xFF6A3A14).SavePng((medals / "bronze.png").string()) && ok;
    return FinishRun(ok);
}
