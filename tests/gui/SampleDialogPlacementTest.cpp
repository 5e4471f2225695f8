// The sample game's hidden-object dialogs show what they hold where a player sees it: every phrase of a
// character dialogue on the screen, a promt in the middle of it, an award's medal inside the award dialog.
#include <algorithm>
#include <filesystem>

#include "AchievementList.h"
#include "AdventureDialogs.h"
#include "BitmapFont.h"
#include "CDialogsDialog.h"
#include "CText.h"
#include "CXDialog.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

namespace {

// Checks placements against the real sample data: each test finds controls in the hiding layout
// that SetUp loads, feeds them the sample's own scripts, positions or sprites, and works out the
// drawn rectangle by hand to compare with the bounds. Data files are found by walking the folders,
// so a newly added one is covered without touching the tests. The controls are reused from one
// data file to the next, so a dialogue has to end before the following script is opened on the
// same dialog.
std::string SampleRoot() { return std::string(GAME_SOURCE_DIR) + "/sample-data/"; }

// The data paths of the files below the sample's Data/Maps in a folder of that name (any, when empty) and of
// that file name (any, when empty), in path order.
std::vector<std::string> SampleMapFiles(const std::string& folder, const std::string& fileName)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(SampleRoot() + "Data/Maps")) {
        if (!entry.is_regular_file()) continue;
        // Just the immediate parent folder is compared: with "Dialogs", a file in Dialogs/a.xml
        // passes and one in Dialogs/old/a.xml does not.
        if (!folder.empty() && entry.path().parent_path().filename() != folder) continue;
        if (!fileName.empty() && entry.path().filename() != fileName) continue;
        // The path is made relative to the sample root, with forward slashes, because it is handed
        // to SetScriptPath and the root is put in front again where a file is opened directly.
        paths.push_back(fs::relative(entry.path(), SampleRoot()).generic_string());
    }
    // The directory iterator gives no fixed order, so sorting keeps runs and their failure traces
    // comparable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class SampleDialogPlacement : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // The dialog classes are registered before the layout is loaded, since the tests cast the
        // layout's controls to them. A failed assertion here keeps the test body from running.
        RegisterAdventureDialogs();
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    }
};

}  // namespace

TEST_F(SampleDialogPlacement, EveryPhraseOfTheCharacterDialoguesIsDrawnWithinTheScreen)
{
    std::vector<std::string> scripts;
    for (const std::string& path : SampleMapFiles("Dialogs", ""))
        if (fs::path(path).extension() == ".xml") scripts.push_back(path);
    // Without this check a moved or emptied folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(scripts.empty());

    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        auto* dialog = dynamic_cast<CDialogsDialog*>(FindGuiControl(kLayoutHiding, "dialog_dialogs"));
        ASSERT_NE(dialog, nullptr);
        dialog->SetScriptPath(script);
        dialog->Open();
        int phrasesSeen = 0;
        std::string last;
        // At 60 frames a second this gives a dialogue 15 seconds. No input is sent, so it has to
        // advance and close by itself within 900 frames.
        RunGuiFrames(60 * 15, {}, [&](int) {
            if (dialog->GetDialogsState() != CDialogsDialog::kShowing) return;
            // The dot keeps the pairs apart: dialog 1, phrase 12 gives "1.12" and dialog 11,
            // phrase 2 gives "11.2".
            const std::string at =
                std::to_string(dialog->GetDialogIndex()) + "." + std::to_string(dialog->GetConversationIndex());
            // A phrase stays up for many frames; it is counted and measured on the first of them.
            if (at == last) return;
            last = at;
            ++phrasesSeen;
            for (const char* name : {"pers_text", "all_text"}) {
                auto* text = dynamic_cast<CText*>(dialog->GetChild(name));
                if (!text || !text->IsVisible() || text->GetText().empty()) continue;
                BitmapFont* font = text->GetActiveFont();
                // A failed assertion in the lambda leaves just the lambda, so the remaining frames
                // still run.
                ASSERT_NE(font, nullptr);
                const GuiRect r = text->GetTextRect();
                const float width = font->GetStringWidth(text->GetText().c_str(), false);
                // A child's place is kept from its dialog's.
                float left = dialog->GetX() + text->GetX() + static_cast<float>(r.left);
                // The sum takes r.right as the width of the rectangle: 400 wide with a text of 100
                // adds 200 - 50 = 150 when centred, and 300 when aligned right.
                if (text->GetAlign() == CText::kAlignCenter) left += static_cast<float>(r.right) / 2 - width / 2;
                if (text->GetAlign() == CText::kAlignRight) left += static_cast<float>(r.right) - width;
                EXPECT_GE(left, 0.0f) << at << " " << name << ": " << text->GetText();
                EXPECT_LE(left + width, static_cast<float>(kGuiScreenWidth)) << at << " " << name << ": " << text->GetText();
                const float top = dialog->GetY() + text->GetY() + static_cast<float>(r.top);
                EXPECT_GE(top, 0.0f) << at << " " << name;
                EXPECT_LE(top + font->GetHeight(), static_cast<float>(kGuiScreenHeight)) << at << " " << name;
            }
        });
        EXPECT_GT(phrasesSeen, 0) << "the dialogue was played";
        EXPECT_FALSE(dialog->IsVisible()) << "the dialogue ended";
    }
}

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
            // A promt 400 wide must have x near 312, as 312 + 200 = 512. The tolerance of one
            // pixel lets an odd width such as 401 pass with a whole x.
            EXPECT_NEAR(x + static_cast<float>(promt->GetWidth()) / 2, kGuiScreenWidth / 2.0f, 1.0f);
            EXPECT_GE(y, 0.0f);
            // Vertically the promt has to fit and need not be centred.
            EXPECT_LE(y + static_cast<float>(promt->GetHeight()), static_cast<float>(kGuiScreenHeight));
        }
    }
}

TEST_F(SampleDialogPlacement, EveryAwardMedalIsDrawnInsideTheAwardDialog)
{
    ASSERT_TRUE(AchievementList::Instance().Load());
    const std::vector<std::string> names = {"first_find", "sharp_eye", "treasure_hunter"};
    for (int n = 1; n <= 6; ++n) {
        auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, ("find_global_obj_dialog" + std::to_string(n)).c_str()));
        // A number without such a dialog in the layout is passed over.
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
            // A sprite is drawn with its hot spot on the given position, so the top left corner
            // lies before it: position 100 with a hot spot of 32 starts at 68.
            record->sprite->GetHotSpot(&hotX, &hotY);
            const float left = picture->GetX() - hotX, top = picture->GetY() - hotY;
            EXPECT_GE(left, 0.0f);
            EXPECT_GE(top, 0.0f);
            // The position counts from the dialog's corner, so the limit is the dialog's own size
            // and not the screen's.
            EXPECT_LE(left + record->sprite->GetWidth(), static_cast<float>(dialog->GetWidth()));
            EXPECT_LE(top + record->sprite->GetHeight(), static_cast<float>(dialog->GetHeight()));
        }
    }
    // The list is a singleton that outlives the test, so what Load filled is released here.
    AchievementList::Instance().Release();
}
