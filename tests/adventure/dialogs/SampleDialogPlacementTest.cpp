// The sample game's hidden-object dialogs show what they hold where a player sees it: every phrase of a
// character dialogue on the screen, a promt in the middle of it, an award's medal inside the award dialog, a guided
// hint's text within its width and readable on its window, the level end's Continue under the middle of its dialog,
// no dialog's button over the HUD.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "AchievementList.h"
#include "AdventureDialogs.h"
#include "BitmapFont.h"
#include "CDialogsDialog.h"
#include "CLevelEndDialog.h"
#include "CText.h"
#include "CXDialog.h"
#include "GameParamsFormat.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ImageDecoder.h"
#include "MainResources.h"
#include "PhysicsDialogs.h"
#include "hgeResourceManager.h"
#include "TextHelpers.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

namespace {

// Measures the sample's dialogs against the screen, their own size, the HUD or their pictures,
// using the real layouts and data files. The fixture loads the hiding layout, and SampleMapFiles
// finds the map files that several tests walk through. Some tests run GUI frames and look at the
// live controls, while others read positions from XML and combine them with control sizes. Child
// controls hold positions relative to their dialog, so the dialog's position is added wherever a
// screen position is needed. The achievement list and GameParams are shared by the whole program,
// so the tests that load them put them back at the end.
std::string SampleRoot() { return std::string(GAME_SOURCE_DIR) + "/sample-data/"; }

// The data paths of the files below the sample's Data/Maps in a folder of that name (any, when empty) and of
// that file name (any, when empty), in path order.
std::vector<std::string> SampleMapFiles(const std::string& folder, const std::string& fileName)
{
    // Only the file's immediate parent folder is compared with the folder name, so a file deeper
    // inside a matching folder is not taken.
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(SampleRoot() + "Data/Maps")) {
        if (!entry.is_regular_file()) continue;
        if (!folder.empty() && entry.path().parent_path().filename() != folder) continue;
        if (!fileName.empty() && entry.path().filename() != fileName) continue;
        // Paths are kept relative to the sample root with forward slashes, so they serve both as
        // data paths for the game and, with SampleRoot() in front, as files to open.
        paths.push_back(fs::relative(entry.path(), SampleRoot()).generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of checks and failures the
    // same from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class SampleDialogPlacement : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // The dialog classes are registered before the layout is loaded, because the layout makes
        // its dialogs by class name and the tests cast the controls to those classes.
        RegisterAdventureDialogs();
        RegisterPhysicsDialogs();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on the layout being there.
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    }
};

}  // namespace

// Plays each dialogue script in the one shared dialog and computes from the font, the alignment
// and the text rectangle where each new phrase lands on the screen.
TEST_F(SampleDialogPlacement, EveryPhraseOfTheCharacterDialoguesIsDrawnWithinTheScreen)
{
    std::vector<std::string> scripts;
    for (const std::string& path : SampleMapFiles("Dialogs", ""))
        if (fs::path(path).extension() == ".xml") scripts.push_back(path);
    ASSERT_FALSE(scripts.empty());

    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        auto* dialog = dynamic_cast<CDialogsDialog*>(FindGuiControl(kLayoutHiding, "dialog_dialogs"));
        ASSERT_NE(dialog, nullptr);
        dialog->SetScriptPath(script);
        dialog->Open();
        int phrasesSeen = 0;
        std::string last;
        // A script gets 900 frames to play to its end. One that needs more is still visible
        // afterwards and fails the last check of the loop.
        RunGuiFrames(60 * 15, {}, [&](int) {
            if (dialog->GetDialogsState() != CDialogsDialog::kShowing) return;
            const std::string at =
                std::to_string(dialog->GetDialogIndex()) + "." + std::to_string(dialog->GetConversationIndex());
            // The key joins the dialog and conversation indexes, such as "0.2", so a phrase that
            // stays up for many frames is measured and counted once, on the first frame it is seen
            // showing.
            if (at == last) return;
            last = at;
            ++phrasesSeen;
            for (const char* name : {"pers_text", "all_text"}) {
                auto* text = dynamic_cast<CText*>(dialog->GetChild(name));
                // A phrase need not use both labels, so an absent, hidden or empty one is passed
                // over.
                if (!text || !text->IsVisible() || text->GetText().empty()) continue;
                BitmapFont* font = text->GetActiveFont();
                // Inside the lambda a failed ASSERT leaves only this frame's callback; the frames
                // and the checks after them still run.
                ASSERT_NE(font, nullptr);
                const GuiRect r = text->GetTextRect();
                const float width = font->GetStringWidth(text->GetText().c_str(), false);
                // A child's place is kept from its dialog's.
                float left = dialog->GetX() + text->GetX() + static_cast<float>(r.left);
                // The rectangle's right serves as the width to align in. With a right of 400 and a
                // phrase 100 wide, centring moves the left edge by 200 - 50 = 150, and right
                // alignment moves it by 300.
                if (text->GetAlign() == CText::kAlignCenter) left += static_cast<float>(r.right) / 2 - width / 2;
                if (text->GetAlign() == CText::kAlignRight) left += static_cast<float>(r.right) - width;
                EXPECT_GE(left, 0.0f) << at << " " << name << ": " << text->GetText();
                EXPECT_LE(left + width, static_cast<float>(kGuiScreenWidth)) << at << " " << name << ": " << text->GetText();
                const float top = dialog->GetY() + text->GetY() + static_cast<float>(r.top);
                EXPECT_GE(top, 0.0f) << at << " " << name;
                EXPECT_LE(top + font->GetHeight(), static_cast<float>(kGuiScreenHeight)) << at << " " << name;
            }
        });
        // Without this count, a script that never reached the showing state would pass with
        // nothing measured.
        EXPECT_GT(phrasesSeen, 0) << "the dialogue was played";
        EXPECT_FALSE(dialog->IsVisible()) << "the dialogue ended";
    }
}

// Takes each promt's position from the XML and the size from the loaded dialog, since ShowPromt
// moves the dialog to the promt's position without the layout's own place mattering.
TEST_F(SampleDialogPlacement, EveryPromtOfTheLocationsStandsInTheMiddleOfTheScreen)
{
    CBaseGui* promt = FindGuiControl(kLayoutHiding, "promt_dialog");
    ASSERT_NE(promt, nullptr);
    const std::vector<std::string> files = SampleMapFiles("", "Promts.xml");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((SampleRoot() + file).c_str())) << file;
        for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("promt"); p; p = p->NextSiblingElement("promt")) {
            const TiXmlElement* pos = p->FirstChildElement("position");
            ASSERT_NE(pos, nullptr) << file;
            const float x = std::stof(pos->FirstChildElement("x")->GetText());
            const float y = std::stof(pos->FirstChildElement("y")->GetText());
            SCOPED_TRACE(file + " " + p->FirstChildElement("token")->GetText());
            // Only the horizontal middle is required; vertically the promt just has to fit on the
            // screen. The tolerance of one pixel leaves room for odd widths, where a whole x puts
            // the middle half a pixel off.
            EXPECT_NEAR(x + static_cast<float>(promt->GetWidth()) / 2, kGuiScreenWidth / 2.0f, 1.0f);
            EXPECT_GE(y, 0.0f);
            EXPECT_LE(y + static_cast<float>(promt->GetHeight()), static_cast<float>(kGuiScreenHeight));
        }
    }
}

// Puts each medal into each award dialog in turn, without opening it, and compares the picture's
// edges with the dialog's size.
TEST_F(SampleDialogPlacement, EveryAwardMedalIsDrawnInsideTheAwardDialog)
{
    ASSERT_TRUE(AchievementList::Instance().Load());
    const std::vector<std::string> names = {"first_find", "sharp_eye", "treasure_hunter"};
    for (int n = 1; n <= 6; ++n) {
        auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, ("find_global_obj_dialog" + std::to_string(n)).c_str()));
        // The dialogs are numbered from 1 to 6, and a number that the layout does not have is
        // skipped.
        if (!dialog) continue;
        CAnimObject* picture = dialog->GetChild("Data_Spt");
        ASSERT_NE(picture, nullptr);
        for (const std::string& name : names) {
            SCOPED_TRACE("dialog " + std::to_string(n) + " " + name);
            const AchievementRecord* record = AchievementList::Instance().Find(name);
            ASSERT_NE(record, nullptr);
            ASSERT_NE(record->sprite, nullptr);
            // As the award places it; a child's place is kept from its dialog's.
            picture->SetSprite(record->sprite);
            picture->SetPos2(record->dlg_x, record->dlg_y);
            float hotX = 0, hotY = 0;
            record->sprite->GetHotSpot(&hotX, &hotY);
            // A sprite is drawn with its hot spot on the control's position, so the hot spot is
            // subtracted to get the top left corner. A position of 150 with a hot spot of 40
            // starts at 110. The result is relative to the dialog, which is why it is compared
            // with 0 and the dialog's own width and height.
            const float left = picture->GetX() - hotX, top = picture->GetY() - hotY;
            EXPECT_GE(left, 0.0f);
            EXPECT_GE(top, 0.0f);
            EXPECT_LE(left + record->sprite->GetWidth(), static_cast<float>(dialog->GetWidth()));
            EXPECT_LE(top + record->sprite->GetHeight(), static_cast<float>(dialog->GetHeight()));
        }
    }
    // The records and their sprites are used up to here, so the shared list is released only after
    // the last dialog.
    AchievementList::Instance().Release();
}

namespace {

// The picture file of a sprite of a resource script: its texture's "filename"; empty when not found.
std::string SpritePictureFile(const std::string& script, const std::string& sprite)
{
    std::ifstream in(SampleRoot() + script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    // The pattern expects texture to be the first entry of the sprite's block. The name goes into
    // the expression as it is, so it must hold no characters with a special meaning there.
    if (!std::regex_search(text, m, std::regex("Sprite\\s+" + sprite + "\\s*\\{\\s*texture\\s*=\\s*(\\w+)"))) return {};
    // The name is copied out because the next search overwrites m.
    const std::string texture = m[1];
    if (!std::regex_search(text, m, std::regex("Texture\\s+" + texture + "\\s*\\{\\s*filename\\s*=\\s*\"([^\"]+)\"")))
        return {};
    return m[1];
}

// Weighted brightness from 0 to 255 that ignores alpha. The weights add up to 1, so white gives
// 255, and pure green gives about 150.
float Luminance(uint32_t argb)
{
    return 0.299f * static_cast<float>((argb >> 16) & 0xFF) + 0.587f * static_cast<float>((argb >> 8) & 0xFF) +
           0.114f * static_cast<float>(argb & 0xFF);
}

}  // namespace

// Reads each step's hint_desc from the hints files, measures its text in the named font, and
// compares the brightness of the picture behind it with the colour of the live text control.
TEST_F(SampleDialogPlacement, EveryGuidedHintTextFitsItsWidthAndStandsOutFromItsWindow)
{
    CBaseGui* window = FindGuiControl(kLayoutHiding, "hint_splash");
    ASSERT_NE(window, nullptr);
    auto* text = dynamic_cast<CText*>(window->GetChild("text_desc"));
    ASSERT_NE(text, nullptr);
    // The colour comes from the layout's control, so this one value is compared with the windows
    // of all steps.
    const float textLuminance = Luminance(text->GetColor());

    const std::vector<std::string> files = SampleMapFiles("", "hints.xml");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((SampleRoot() + file).c_str())) << file;
        // The hints' pictures are declared beside their behaviour.
        const std::string resources = fs::path(file).replace_filename("hints.res").generic_string();
        int steps = 0;
        // TiXmlHandle carries a missing element through the chain as null, so a file without
        // blocks simply gives no rounds, and the step count after the loop reports it.
        for (TiXmlElement* block = TiXmlHandle(doc.RootElement()).FirstChildElement("Blocks").FirstChildElement("Block").ToElement();
             block; block = block->NextSiblingElement("Block")) {
            for (TiXmlElement* s = TiXmlHandle(block).FirstChildElement("steps").FirstChildElement("step").ToElement(); s;
                 s = s->NextSiblingElement("step")) {
                ++steps;
                TiXmlHandle desc = TiXmlHandle(s).FirstChildElement("hint_desc");
                // A missing or empty element counts as 0. A step without text_width therefore
                // fails the width check as soon as its text has any width.
                auto number = [&](TiXmlHandle h) {
                    const TiXmlElement* e = h.ToElement();
                    return e && e->GetText() ? std::stoi(e->GetText()) : 0;
                };
                const TiXmlElement* words = desc.FirstChildElement("text").ToElement();
                const TiXmlElement* fontName = desc.FirstChildElement("font").ToElement();
                ASSERT_TRUE(words && fontName && fontName->GetText()) << file;
                BitmapFont* font = MainResources->GetFont(fontName->GetText());
                ASSERT_NE(font, nullptr) << fontName->GetText();
                std::string ansi;
                // The text is converted before it is measured, because a letter that takes two
                // bytes in UTF-8 would otherwise be measured as two characters.
                Utf8ToAnsi(words->GetText() ? words->GetText() : "", &ansi);
                SCOPED_TRACE(file + ": " + ansi);
                const int left = number(desc.FirstChildElement("text_local_pos").FirstChildElement("x"));
                const int top = number(desc.FirstChildElement("text_local_pos").FirstChildElement("y"));
                const int width = number(desc.FirstChildElement("text_width"));
                const int height = number(desc.FirstChildElement("text_height"));
                // The whole text is measured as one line; no wrapping is allowed for.
                EXPECT_LE(font->GetStringWidth(ansi.c_str(), false), static_cast<float>(width));

                const TiXmlElement* back = desc.FirstChildElement("back_spt").ToElement();
                // A step without a window picture has had its width checked already and has no
                // background to compare with.
                if (!back || !back->GetText()) continue;
                const std::string picture = SpritePictureFile(resources, back->GetText());
                ASSERT_FALSE(picture.empty()) << back->GetText();
                std::ifstream in(SampleRoot() + picture, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                ImageArgb image;
                ASSERT_TRUE(DecodeImageArgb(bytes.data(), bytes.size(), image)) << picture;
                // The mean brightness of the window's picture under one line of the text.
                float sum = 0;
                int count = 0;
                // The sampled band is one line high at most and stops at the picture's edge. With
                // top 20, text height 60, a font 18 high and a picture 100 high, rows 20 to 37 are
                // read.
                const int bottom = std::min(top + std::min(height, static_cast<int>(font->GetHeight())), image.height);
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < std::min(left + width, image.width); ++x) {
                        // The text's local position is used directly as a pixel position in the
                        // picture file, whose pixels are stored row by row.
                        sum += Luminance(image.pixels[static_cast<size_t>(y) * image.width + x]);
                        ++count;
                    }
                // A text area that lies wholly outside the picture gives no pixels; stopping here
                // also keeps the mean below from dividing by zero.
                ASSERT_GT(count, 0);
                // The difference counts in either direction, so dark text on a light window passes
                // too. For white text, at 255, the mean must be below 155.
                EXPECT_GT(std::abs(sum / static_cast<float>(count) - textLuminance), 100.0f) << picture;
            }
        }
        EXPECT_GT(steps, 0) << file;
    }
}

// Opens the level end dialog of both layouts, switches the bonus button off and on, and lets the
// dialog place its OK before measuring it.
TEST_F(SampleDialogPlacement, TheLevelEndsContinueStandsUnderTheMiddleOfItsDialog)
{
    // The dialog moves its OK to the game parameters' place each frame, whether the bonus button shows or not.
    ASSERT_TRUE(LoadGameParams(kGameParamsPath));
    // The fixture loads only the hiding layout, so the physics one is loaded here before its
    // dialog is looked up.
    ASSERT_TRUE(LoadGuiLayout(kLayoutPhysics));
    for (int layout : {kLayoutHiding, kLayoutPhysics}) {
        auto* dialog = dynamic_cast<CLevelEndDialog*>(FindGuiControl(layout, "exit_splash"));
        ASSERT_NE(dialog, nullptr) << "layout " << layout;
        CBaseGui* ok = dialog->GetChild("button_ok");
        ASSERT_NE(ok, nullptr);
        CBaseGui* bonus = dialog->GetChild("button_bonus");
        dialog->Open();
        for (bool shown : {false, true}) {
            // A dialog without a bonus button is checked only in the state without it.
            if (shown && !bonus) continue;
            SCOPED_TRACE("layout " + std::to_string(layout) + (shown ? ", bonus shown" : ", no bonus"));
            // Visibility is set after Open and before the frames, so the dialog's own update sees
            // the state under test when it moves the OK.
            if (bonus) bonus->SetVisible(shown);
            RunGuiFrames(2, {});
            // The names read crosswise: with the bonus button shown the OK is expected at
            // default_continue_pos, and with it hidden at bonus_continue_pos.
            const hgeVector& place = shown ? GameParams.default_continue_pos : GameParams.bonus_continue_pos;
            // This shows that the dialog really moved the button. Otherwise the checks below could
            // pass on the place the layout gave it.
            ASSERT_FLOAT_EQ(ok->GetX(), place.x) << "placed from the game parameters";
            // A child's place is kept from its dialog's.
            const float middle = static_cast<float>(ok->GetX()) + static_cast<float>(ok->GetWidth()) / 2;
            EXPECT_NEAR(middle, static_cast<float>(dialog->GetWidth()) / 2, 1.0f);
            EXPECT_LE(ok->GetY() + static_cast<float>(ok->GetHeight()), static_cast<float>(dialog->GetHeight()));
            // It covers none of the other buttons shown.
            for (const char* other : {"button_replay", "button_bonus"}) {
                CBaseGui* b = dialog->GetChild(other);
                if (!b || !b->IsVisible()) continue;
                // Two rectangles are apart when one ends before or exactly where the other begins
                // on either axis. A button from 200 to 300 and another starting at 300 touch but
                // do not overlap.
                const bool apart = ok->GetX() + ok->GetWidth() <= b->GetX() || b->GetX() + b->GetWidth() <= ok->GetX() ||
                                   ok->GetY() + ok->GetHeight() <= b->GetY() || b->GetY() + b->GetHeight() <= ok->GetY();
                EXPECT_TRUE(apart) << other;
            }
            // A label laid over the button stays centred on it.
            if (CBaseGui* label = dialog->GetChild("button_ok_label")) {
                EXPECT_NEAR(label->GetX() + static_cast<float>(label->GetWidth()) / 2, middle, 1.0f);
            }
        }
    }
    // GameParams is global, so it goes back to its default values for the tests that run after
    // this one.
    GameParams = TGameParams();
}

// A dialog over the scene leaves the HUD at the foot of the screen readable: none of its buttons (those it shows
// only at times too, like the level end's Bonus and Replay) lies over the HUD's panel. The location maps are
// left out: each covers the whole screen, the HUD with it.
TEST_F(SampleDialogPlacement, NoButtonOfASceneDialogLiesOverTheHud)
{
    // These are control names in the hiding layout; a dialog that covers the whole screen has to
    // be listed here or its buttons may be reported.
    const std::set<std::string> coverTheScreen = {"global_map_dialog", "global_map_dialog_locations"};
    CBaseGui* hud = FindGuiControl(kLayoutHiding, "right_menu");
    ASSERT_NE(hud, nullptr);
    // The HUD panel is a control of the layout itself, not a dialog's child, so its position is
    // already a screen position.
    const float hudLeft = hud->GetX(), hudTop = hud->GetY();
    const float hudRight = hudLeft + static_cast<float>(hud->GetWidth());
    const float hudBottom = hudTop + static_cast<float>(hud->GetHeight());
    GuiLayout* layout = GuiManager::GetLayout(kLayoutHiding);
    ASSERT_NE(layout, nullptr);
    int buttons = 0;
    for (const auto& control : layout->controls) {
        if (control->GetType() != kGuiTypeDialog || coverTheScreen.count(control->GetName())) continue;
        GuiLayout* children = control->GetChildLayout();
        if (!children) continue;
        for (const auto& child : children->controls) {
            // Check boxes are clickable like buttons and are held to the same rule. Visibility is
            // not asked about, so buttons hidden at load are measured too.
            if (child->GetType() != kGuiTypeButton && child->GetType() != kGuiTypeCheckBox) continue;
            ++buttons;
            // A child's place is kept from its dialog's.
            const float left = control->GetX() + child->GetX(), top = control->GetY() + child->GetY();
            // The button needs to clear the panel on one side only, and sharing an edge counts as
            // clear.
            const bool apart = left + static_cast<float>(child->GetWidth()) <= hudLeft || hudRight <= left ||
                               top + static_cast<float>(child->GetHeight()) <= hudTop || hudBottom <= top;
            EXPECT_TRUE(apart) << control->GetName() << " " << child->GetName() << " at (" << left << ", " << top
                               << ")";
        }
    }
    // Guards against a pass with nothing measured, for example if no dialog had a child layout.
    EXPECT_GT(buttons, 0);
}

// A done place shows its done mark over itself: the mark of each place of every location map is drawn at its
// transition's sprite position, which a place that leaves it out has at the screen's corner.
TEST_F(SampleDialogPlacement, EveryMapsDoneMarkStandsOnItsPlace)
{
    int marks = 0;
    for (const std::string& file : SampleMapFiles("", "Global_Map.xml")) {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((SampleRoot() + file).c_str())) << file;
        // A missing element reads as 0, the same as a real 0, so the mark's element is asserted
        // separately before its numbers are used.
        auto number = [](const TiXmlElement* parent, const char* name) {
            const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
            return e && e->GetText() ? std::stof(e->GetText()) : 0.0f;
        };
        for (const TiXmlElement* room = TiXmlHandle(doc.RootElement()).FirstChildElement("Rooms").FirstChildElement("room").ToElement();
             room; room = room->NextSiblingElement("room")) {
            const TiXmlElement* places = room->FirstChildElement("location");
            for (const TiXmlElement* s = places ? places->FirstChildElement("sub") : nullptr; s; s = s->NextSiblingElement("sub")) {
                const TiXmlElement* transition = s->FirstChildElement("transition");
                // A place without a transition or without a sprite_select has no mark to draw and
                // is not counted.
                if (!transition || !transition->FirstChildElement("sprite_select")) continue;
                ++marks;
                SCOPED_TRACE(file + " place " + std::to_string(static_cast<int>(number(s, "n"))));
                const TiXmlElement* at = s->FirstChildElement("position");
                const TiXmlElement* rect = s->FirstChildElement("rect");
                const TiXmlElement* mark = transition->FirstChildElement("sprite_position");
                ASSERT_NE(mark, nullptr) << "the mark has a place of its own";
                const float x = number(mark, "x"), y = number(mark, "y");
                // The rect is relative to the place's position: a position of 300 with a left of
                // -20 and a right of 40 covers 280 to 340. If the rect is missing, both edges
                // coincide and no mark can lie inside, so the check fails.
                const float left = number(at, "x") + number(rect, "left"), top = number(at, "y") + number(rect, "top");
                const float right = number(at, "x") + number(rect, "right"), bottom = number(at, "y") + number(rect, "bottom");
                // Left and top edges belong to the place, right and bottom edges do not. The point
                // tested is the mark's position, not its whole picture.
                EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom) << "mark at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(marks, 0);
}

// The level end's panel leaves the HUD in sight around it: the HUD at the foot and the collection and shop
// buttons and the inventory strip at the top, each of the layout's controls standing on the screen as a game
// starts, lie clear of every picture of the dialog.
TEST_F(SampleDialogPlacement, TheLevelEndsPanelCoversNoneOfTheHud)
{
    // The dialog is never opened and no frames run, so its place and the visibility of the
    // controls are those the layout gave them at load.
    auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "exit_splash"));
    ASSERT_NE(dialog, nullptr);
    GuiLayout* layout = GuiManager::GetLayout(kLayoutHiding);
    ASSERT_NE(layout, nullptr);
    GuiLayout* children = dialog->GetChildLayout();
    ASSERT_NE(children, nullptr);
    int pictures = 0;
    for (const auto& picture : children->controls) {
        // Only background pictures make up the panel here; the dialog's buttons and texts are not
        // compared.
        if (picture->GetType() != kGuiTypeBackGround) continue;
        ++pictures;
        // A child's place is kept from its dialog's.
        const float left = dialog->GetX() + picture->GetX(), top = dialog->GetY() + picture->GetY();
        const float right = left + static_cast<float>(picture->GetWidth());
        const float bottom = top + static_cast<float>(picture->GetHeight());
        for (const auto& control : layout->controls) {
            const int type = control->GetType();
            // Other types, dialogs among them, are passed over, so exit_splash is not compared
            // with the dialogs that share its layout.
            if (type != kGuiTypeButton && type != kGuiTypeMultiElement && type != kGuiTypeBackGround) continue;
            // Controls that are hidden when the layout is loaded are not in sight at the start, so
            // the panel may cover them.
            if (!control->IsVisible()) continue;
            const float cl = control->GetX(), ct = control->GetY();
            const float cr = cl + static_cast<float>(control->GetWidth());
            const float cb = ct + static_cast<float>(control->GetHeight());
            const bool apart = right <= cl || cr <= left || bottom <= ct || cb <= top;
            EXPECT_TRUE(apart) << picture->GetName() << " covers " << control->GetName() << " at (" << cl << ", "
                               << ct << ")";
        }
    }
    // A dialog without any background child would otherwise pass unchecked.
    EXPECT_GT(pictures, 0);
}
