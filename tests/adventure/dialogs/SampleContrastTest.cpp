// The sample game's texts are readable: the game draws them white (a layout gives a text no colour of its own),
// and what lies behind each one, as the layouts and the pictures put it there, is dark enough for a contrast of
// at least 4.5:1. Checked on the pictures themselves, where the layouts place the texts: the button labels on
// every state of every button, the dialogs' texts on their panels (which are opaque, so nothing beneath shows
// through), the HUD's on its panel, the stage text on its plate, and every location map's stage text and caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ImageDecoder.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

namespace {

constexpr double kReadable = 4.5;

std::string SampleRoot() { return std::string(GAME_SOURCE_DIR) + "/sample-data/"; }

std::string ReadFile(const std::string& relative)
{
    std::ifstream in(SampleRoot() + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ImageArgb ReadPicture(const std::string& relative)
{
    const std::string bytes = ReadFile(relative);
    ImageArgb image;
    if (!bytes.empty()) DecodeImageArgb(bytes.data(), bytes.size(), image);
    return image;
}

double Linear(uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(uint32_t argb)
{
    return 0.2126 * Linear((argb >> 16) & 0xFF) + 0.7152 * Linear((argb >> 8) & 0xFF) + 0.0722 * Linear(argb & 0xFF);
}

struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// White text's contrast against the region of the picture: against the luminance that 99 of 100 of the region's
// opaque pixels stay at or below (a few light pixels of a frame's edge or a sparkle do not count). 0 when the
// region holds no opaque pixel.
double WhiteContrast(const ImageArgb& image, Region r)
{
    std::vector<double> lights;
    for (int y = std::max(0, r.y); y < std::min(image.height, r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(image.width, r.x + r.width); ++x) {
            const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            if ((p >> 24) >= 0xC0) lights.push_back(RelativeLuminance(p));
        }
    if (lights.empty()) return 0.0;
    std::sort(lights.begin(), lights.end());
    const double light = lights[std::min(lights.size() - 1, lights.size() * 99 / 100)];
    return 1.05 / (light + 0.05);
}

// The file of each sprite a resource script declares, with the sprite's rectangle in it.
struct SpritePicture {
    std::string file;
    Region rect;
};
std::map<std::string, SpritePicture> SpritesOf(const std::string& script)
{
    const std::string text = ReadFile(script);
    std::map<std::string, std::string> textures;
    const std::regex texture(R"(Texture\s+(\w+)\s*\{\s*filename\s*=\s*"([^"]+)\")");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), texture); it != std::sregex_iterator(); ++it)
        textures[(*it)[1]] = (*it)[2];
    std::map<std::string, SpritePicture> sprites;
    const std::regex sprite(R"(Sprite\s+(\w+)\s*\{\s*texture\s*=\s*(\w+)\s+rect\s*=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sprite); it != std::sregex_iterator(); ++it)
        sprites[(*it)[1]] = {textures[(*it)[2]],
                             {std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5]), std::stoi((*it)[6])}};
    return sprites;
}

struct LayoutControl {
    std::string type, name, sprite, defaultText;
    int x = 0, y = 0, width = 0, height = 0, align = 0;
};

int Child(const TiXmlElement* e, const char* name)
{
    const TiXmlElement* c = e->FirstChildElement(name);
    return c && c->GetText() ? std::atoi(c->GetText()) : 0;
}

struct Layout {
    std::string resources;
    std::vector<LayoutControl> controls;
};
Layout ReadLayout(const std::string& file)
{
    Layout layout;
    TiXmlDocument doc;
    const std::string text = ReadFile(file);
    doc.Parse(text.c_str());
    const TiXmlElement* root = doc.RootElement();
    if (!root) return layout;
    if (const TiXmlElement* r = root->FirstChildElement("Resources"); r && r->GetText()) layout.resources = r->GetText();
    const TiXmlElement* ctrls = root->FirstChildElement("ctrls");
    for (const TiXmlElement* c = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; c; c = c->NextSiblingElement("ctrl")) {
        LayoutControl control;
        if (const TiXmlElement* t = c->FirstChildElement("type"); t && t->GetText()) control.type = t->GetText();
        if (const TiXmlElement* n = c->FirstChildElement("name"); n && n->GetText()) control.name = n->GetText();
        if (const TiXmlElement* p = c->FirstChildElement("pos")) {
            p->QueryIntAttribute("x", &control.x);
            p->QueryIntAttribute("y", &control.y);
        }
        control.width = Child(c, "width");
        control.height = Child(c, "height");
        control.align = Child(c, "align");
        if (const TiXmlElement* s = c->FirstChildElement("sprites"))
            if (const TiXmlElement* spt = s->FirstChildElement("spt"); spt && spt->GetText()) control.sprite = spt->GetText();
        layout.controls.push_back(control);
    }
    return layout;
}

// Where a text control's words stand in its rectangle: a line of the font's height from its top; centred words
// in the middle half of its width, others in the left two thirds (the texts of the sample are shorter).
Region TextRegion(const LayoutControl& text, int dx, int dy)
{
    const int h = std::min(text.height, 22);  // the main font's line
    if (text.align == 2) return {dx + text.x + text.width / 4, dy + text.y, text.width / 2, h};
    if (text.align == 1) return {dx + text.x + text.width / 3, dy + text.y, text.width * 2 / 3, h};
    return {dx + text.x, dy + text.y, text.width * 2 / 3, h};
}

bool IsText(const LayoutControl& c) { return c.type == "Text" || c.type == "RichText"; }

}  // namespace

TEST(SampleContrast, ButtonLabelsAreReadableInEveryStateOfEveryButton)
{
    const std::vector<std::string> families = {"Data/Textures/Gui/menu_button_", "Data/Textures/Gui/dialog_button_",
                                               "Data/Textures/Gui/skip_button_", "Data/Textures/Gui/Physics/bar_button_"};
    for (const std::string& family : families)
        for (int state = 0; state < 5; ++state) {
            const std::string file = family + std::to_string(state) + ".png";
            if (!fs::exists(SampleRoot() + file)) continue;
            SCOPED_TRACE(file);
            const ImageArgb image = ReadPicture(file);
            ASSERT_GT(image.width, 0);
            // The label's line across the button's middle.
            const Region label{image.width / 8, image.height / 4, image.width * 3 / 4, image.height / 2};
            EXPECT_GE(WhiteContrast(image, label), kReadable);
        }
}

// Each dialog's layout with the panel its texts lie on: every text of the layout checked where it stands on the
// panel (texts standing off the panel, as a button's label on the button, are the buttons' test's).
TEST(SampleContrast, DialogTextsAreReadableOnTheirPanels)
{
    const std::vector<std::string> layouts = {
        "Data/Gui/Authorize/setting_dialog.xml",     "Data/Gui/Authorize/profile_dialog.xml",
        "Data/Gui/Authorize/records.xml",            "Data/Gui/Authorize/achievements_dialog.xml",
        "Data/Gui/Authorize/exit_dialog.xml",        "Data/Gui/Authorize/offer_dialog.xml",
        "Data/Gui/Authorize/mini_games_dialog.xml",  "Data/Gui/Hiding/help.xml",
        "Data/Gui/Hiding/level_end.xml",             "Data/Gui/Hiding/end_location.xml",
        "Data/Gui/Hiding/award.xml",                 "Data/Gui/Hiding/collection.xml",
        "Data/Gui/Hiding/alert.xml",                 "Data/Gui/Hiding/exit_dialog.xml",
    };
    for (const std::string& file : layouts) {
        SCOPED_TRACE(file);
        const Layout layout = ReadLayout(file);
        ASSERT_FALSE(layout.controls.empty());
        const std::map<std::string, SpritePicture> sprites = SpritesOf(layout.resources);
        const auto panel = std::find_if(layout.controls.begin(), layout.controls.end(), [&](const LayoutControl& c) {
            return c.type == "BackGround" && sprites.count(c.sprite);
        });
        ASSERT_NE(panel, layout.controls.end()) << "no panel";
        const SpritePicture& picture = sprites.at(panel->sprite);
        const ImageArgb image = ReadPicture(picture.file);
        ASSERT_GT(image.width, 0) << picture.file;
        // Nothing beneath the dialog shows through its panel (within the rounded corners).
        int clear = 0;
        for (int y = 16; y < image.height - 16; ++y)
            for (int x = 16; x < image.width - 16; ++x) clear += (image.pixels[static_cast<size_t>(y) * image.width + x] >> 24) != 0xFF;
        EXPECT_EQ(clear, 0) << picture.file << ": pixels the menu beneath shows through";
        int checked = 0;
        for (const LayoutControl& text : layout.controls) {
            if (!IsText(text)) continue;
            const Region r = TextRegion(text, picture.rect.x - panel->x, picture.rect.y - panel->y);
            if (r.x < 0 || r.y < 0 || r.x + r.width > image.width || r.y + r.height > image.height) continue;
            SCOPED_TRACE(text.name);
            EXPECT_GE(WhiteContrast(image, r), kReadable);
            ++checked;
        }
        EXPECT_GT(checked, 0) << "no text on the panel";
    }
}

TEST(SampleContrast, TheHudsTextsAreReadableOnItsPanelAndTheStageTextOnItsPlate)
{
    const std::map<std::string, SpritePicture> sprites = SpritesOf("Data/Gui/Hiding/Hiding.res");
    const Layout scene = ReadLayout("Data/Gui/Hiding/main.xml");
    const Layout hud = ReadLayout("Data/Gui/Hiding/hud.xml");
    std::map<std::string, LayoutControl> byName;
    for (const LayoutControl& c : scene.controls) byName[c.name] = c;
    ASSERT_TRUE(byName.count("right_menu") && byName.count("level_name") && byName.count("level_name_plate"));
    const ImageArgb panel = ReadPicture(sprites.at(byName["right_menu"].sprite).file);
    ASSERT_GT(panel.width, 0);
    for (const LayoutControl& text : hud.controls) {
        if (!IsText(text)) continue;
        SCOPED_TRACE(text.name);
        EXPECT_GE(WhiteContrast(panel, TextRegion(text, 0, 0)), kReadable);
    }
    const LayoutControl& plate = byName["level_name_plate"];
    const ImageArgb plateImage = ReadPicture(sprites.at(plate.sprite).file);
    ASSERT_GT(plateImage.width, 0);
    EXPECT_GE(WhiteContrast(plateImage, TextRegion(byName["level_name"], -plate.x, -plate.y)), kReadable);
}

// Every location's map picture under the map dialog's stage text and under the caption, which stands at the
// places' text position.
TEST(SampleContrast, EveryLocationMapsStageTextAndCaptionAreReadable)
{
    const Layout dialog = ReadLayout("Data/Gui/Hiding/map_dialog.xml");
    std::map<std::string, LayoutControl> byName;
    for (const LayoutControl& c : dialog.controls) byName[c.name] = c;
    ASSERT_TRUE(byName.count("level_name") && byName.count("desc_name"));
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(SampleRoot() + "Data/Maps")) {
        const std::string location = entry.path().filename().string();
        const std::string rooms = "Data/Maps/" + location + "/Global_Map.xml";
        if (!fs::exists(SampleRoot() + rooms)) continue;
        SCOPED_TRACE(location);
        TiXmlDocument doc;
        const std::string text = ReadFile(rooms);
        doc.Parse(text.c_str());
        const TiXmlElement* room = doc.RootElement() ? doc.RootElement()->FirstChildElement("Rooms") : nullptr;
        room = room ? room->FirstChildElement("room") : nullptr;
        ASSERT_NE(room, nullptr);
        const TiXmlElement* back = room->FirstChildElement("back_sprite");
        const std::map<std::string, SpritePicture> sprites = SpritesOf("Data/Maps/" + location + "/main.res");
        ASSERT_TRUE(back && back->GetText() && sprites.count(back->GetText())) << "the location's own map picture";
        const ImageArgb map = ReadPicture(sprites.at(back->GetText()).file);
        ASSERT_GT(map.width, 0);
        EXPECT_GE(WhiteContrast(map, TextRegion(byName["level_name"], 0, 0)), kReadable) << "the stage text";
        const TiXmlElement* places = room->FirstChildElement("location");
        for (const TiXmlElement* s = places ? places->FirstChildElement("sub") : nullptr; s; s = s->NextSiblingElement("sub")) {
            LayoutControl caption = byName["desc_name"];
            const TiXmlElement* at = s->FirstChildElement("text_position");
            ASSERT_NE(at, nullptr);
            caption.x = Child(at, "x");
            caption.y = Child(at, "y");
            EXPECT_GE(WhiteContrast(map, TextRegion(caption, 0, 0)), kReadable) << "the caption of place " << Child(s, "n");
        }
        ++maps;
    }
    EXPECT_GE(maps, 6);
}
