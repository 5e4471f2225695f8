// The tutorial pages on a real profile in a user data folder of the test's own, the page file in memory,
// driven through the real engine, headless: choosing pages by game type and by object name, what a page fills
// in, and showing each page once per profile.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AdventureDialogs.h"
#include "AnimationManager.h"
#include "FrameAnimation.h"
#include "CText.h"
#include "CTutorialDialog.h"
#include "GameParamsFormat.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "TestUserData.h"
#include "MainResources.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "TutorialPagesShown.h"
#include "UserDataFolder.h"
#include "hgeResourceManager.h"

namespace fs = std::filesystem;

namespace {

// Builds one <tutorial> element. The description is derived from the caption ("Swap" gives "About
// Swap"), so a test can check both texts from one string. With no sprite given, the sprite_back
// element is still there but empty. The values go in unescaped, so they must not contain XML
// markup characters.
std::string Page(int type, const char* object, const char* caption, const char* sprite = "")
{
    return "<tutorial><game_type>" + std::to_string(type) + "</game_type><inventory_obj>" + object +
           "</inventory_obj><text_caption>" + caption + "</text_caption><text_description>About " + caption +
           "</text_description><sprite_back>" + sprite + "</sprite_back></tutorial>";
}

class TutorialDialog : public GuiMemoryTest {
protected:
    // The order matters: the dialog classes are registered before a layout names them, and the
    // user data folder is made before ProfileManager::Startup, so that the profile lands in the
    // test's own folder.
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        RegisterAdventureDialogs();
        ASSERT_TRUE(userData_.Make("tutorial_dialog"));
        ProfileManager::Startup();
        // The pictures live in the main resource set, as the game keeps them.
        AddSprite("spt_swap", 300, 200, 0xFF2060A0);
        AddSprite("spt_bomb", 320, 180, 0xFFA04020);
        // The sample resource file is read from the source tree and the sprites' own script is
        // appended to it. The text is copied at this point, so a sprite added after it would be
        // missing from the main set.
        std::ifstream sample(std::string(GAME_SOURCE_DIR) + "/sample-data/Data/main.res", std::ios::binary);
        vfs_.Add("Data/main.res", std::string((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>()) +
                                      "\n" + script_);
        // The global is a raw pointer, so the old manager is deleted before the new one takes its
        // place. Sprites have to be fetched after this, since those of the old manager go with it.
        delete MainResources;
        MainResources = new hgeResourceManager("Data/main.res");
        // The dialog's child layout, whose controls are found by name. The background gets no
        // picture here, so a picture seen later comes from a page.
        vfs_.Add("Data/Test/tutorial.xml",
                 LayoutFile(Ctrl("<type>BackGround</type><name>MainBackGround</name><width>10</width><height>10</height>") +
                            Ctrl("<type>Text</type><name>text_caption</name><width>300</width><height>20</height>"
                                 "<font_name>fnt_main</font_name>") +
                            Ctrl("<type>Text</type><name>text_desc</name><pos x=\"0\" y=\"40\"/><width>300</width>"
                                 "<height>20</height><font_name>fnt_main</font_name>")));
    }
    // The layout goes first, while the profile folder and the engine it was loaded with are still
    // there; the base class is taken down last.
    void TearDown() override
    {
        GuiManager::UnloadCurrentLayout();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }
    // Stores the pages and a layout holding the dialog, then loads the layout. The dialog reads
    // its pages while it loads, so the page file has to be in place before LoadGuiLayout. The
    // result is null if the control is not a CTutorialDialog, which callers assert against. The
    // layout owns the dialog, so the pointer is dead after UnloadCurrentLayout.
    CTutorialDialog* Load(const std::string& pages)
    {
        vfs_.Add(kTutorialPath, "<Tutorial_Desc><Array>" + pages + "</Array></Tutorial_Desc>");
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<class_name>CTutorialDialog</class_name><type>Dialog</type><name>tutorial_splash</name>"
                                 "<pos x=\"200\" y=\"200\"/><width>400</width><height>300</height><visible>0</visible>"
                                 "<enable>0</enable><ext_path>Data/Test/tutorial.xml</ext_path>")));
        EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
        return dynamic_cast<CTutorialDialog*>(FindGuiControl(kLayoutHiding, "tutorial_splash"));
    }
    // The cast is not checked: the named child must exist and be a CText.
    static std::string Text(CTutorialDialog* dialog, const char* child)
    {
        return dynamic_cast<CText*>(dialog->GetChild(child))->GetText();
    }
    // Gives the first frame's sprite, or null when the background has no image set or an empty
    // one. Tests compare it by pointer with the sprite the main resource set returns for a name.
    static hgeSprite* Background(CTutorialDialog* dialog)
    {
        GuiImageSet* set = dialog->GetChild(kTutorialBackground)->GetCurrentImageSet();
        return set && !set->frames.empty() ? set->frames[0].sprite : nullptr;
    }

    TestUserData userData_;
};

}  // namespace

// One dialog goes through all the steps in order, so each row's expected page and picture also
// depend on the rows before it.
TEST_F(TutorialDialog, PagesAreChosenByTypeOrExactNameAndKeptWhenNoneMatches)
{
    // Pages 0 to 3. The object names deliberately differ from the captions, and "Key" and "key"
    // differ only in case, so a match by caption or without regard to case would pick the wrong
    // page.
    CTutorialDialog* dialog = Load(Page(3, "bomb", "Swap", "spt_swap") + Page(3, "Key", "Second three") +
                                   Page(5, "key", "Bombs", "spt_bomb") + Page(7, "", "Plain"));
    ASSERT_NE(dialog, nullptr) << "made by its class name";
    ASSERT_EQ(dialog->GetPages().size(), 4u);
    // No page is chosen by loading alone; -1 stands until the first successful choice.
    EXPECT_EQ(dialog->GetCurrentPage(), -1);
    const struct {
        bool byType;
        int type;
        const char* name;
        bool found;
        int page;
        const char* caption;
        const char* sprite;  // null: the page before's picture stays
    } steps[] = {
        {true, 3, "", true, 0, "Swap", "spt_swap"},  // the first of two pages of type 3
        {true, 5, "", true, 2, "Bombs", "spt_bomb"},
        {true, 9, "", false, 2, "Bombs", "spt_bomb"},  // no such type: the page stays
        {false, 0, "key", true, 2, "Bombs", "spt_bomb"},
        {false, 0, "Key", true, 1, "Second three", "spt_bomb"},  // case counts; no picture of its own
        {false, 0, "KEY", false, 1, "Second three", "spt_bomb"},
        {true, 7, "", true, 3, "Plain", "spt_bomb"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Adds the row's index to a failure message, as the checks are the same for every row.
        SCOPED_TRACE(i);
        const auto& s = steps[i];
        EXPECT_EQ(s.byType ? dialog->ShowTutorialPageByType(s.type) : dialog->ShowTutorialPageByName(s.name), s.found);
        EXPECT_EQ(dialog->GetCurrentPage(), s.page);
        EXPECT_EQ(Text(dialog, kTutorialCaption), s.caption);
        EXPECT_EQ(Text(dialog, kTutorialDescription), std::string("About ") + s.caption);
        EXPECT_EQ(Background(dialog), MainResources->GetSprite(s.sprite));
    }
}

// Three bad files: none at all, one with another root element, and one cut off before its closing
// tags. Each must make LoadPages fail and leave the list empty, even though the last two contain a
// readable page of type 3.
TEST_F(TutorialDialog, AMissingOrForeignFileLeavesNoPages)
{
    for (const std::string& file : {std::string(), std::string("<Tutorial><Array>") + Page(3, "", "Swap") + "</Array></Tutorial>",
                                    std::string("<Tutorial_Desc><Array>") + Page(3, "", "Swap")}) {
        SCOPED_TRACE(file);
        // The dialog is made with a valid but empty page file first; only then is the file swapped
        // and LoadPages called directly, so its return value can be checked.
        CTutorialDialog* dialog = Load("");
        ASSERT_NE(dialog, nullptr);
        if (file.empty()) vfs_.Remove(kTutorialPath);
        else vfs_.Add(kTutorialPath, file);
        EXPECT_FALSE(dialog->LoadPages(kTutorialPath));
        EXPECT_TRUE(dialog->GetPages().empty());
        EXPECT_FALSE(dialog->ShowTutorialPageByType(3));
        // Each round loads a new dialog, so the old layout is removed before the next one.
        GuiManager::UnloadCurrentLayout();
    }
}

// Follows two pages through opening, refusal, closing, saving and a change of profile. Pages
// opened by type and by name are remembered in two separate lists of the progress.
TEST_F(TutorialDialog, EachPageOpensOncePerProfileAndIsRememberedInItsProgress)
{
    CTutorialDialog* dialog = Load(Page(3, "bomb", "Swap", "spt_swap") + Page(5, "key", "Bombs", "spt_bomb"));
    ASSERT_NE(dialog, nullptr);
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Closes the dialog and runs two frames before the modal stack is checked. A failed ASSERT in
    // here leaves only the lambda, not the test.
    auto closeAll = [&] {
        dialog->Close(true);
        RunGuiFrames(2, {});
        ASSERT_TRUE(IsModalDialogStackEmpty());
    };

    EXPECT_FALSE(OpenTutorialPageOnceByType(dialog, 9)) << "no page of that type";
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(profile->progress.tutorial_pages_shown.empty()) << "a page never shown is not remembered";

    EXPECT_TRUE(OpenTutorialPageOnceByType(dialog, 3));
    EXPECT_EQ(GetTopModalDialog(), dialog);
    EXPECT_EQ(Text(dialog, kTutorialCaption), "Swap");
    // Already open: a second page cannot be shown over it, so it is not counted as seen.
    EXPECT_FALSE(OpenTutorialPageOnceByName(dialog, "key"));
    EXPECT_TRUE(profile->progress.tutorial_hints_shown.empty());
    // This page is closed after thirty frames, the next one straight after opening, so both an
    // early and a late close are covered.
    RunGuiFrames(30, {});
    closeAll();

    EXPECT_FALSE(OpenTutorialPageOnceByType(dialog, 3)) << "seen once";
    EXPECT_FALSE(dialog->IsVisible());
    // The same page that was refused while the first was open; it opens now because the refusal
    // left no record.
    EXPECT_TRUE(OpenTutorialPageOnceByName(dialog, "key"));
    EXPECT_EQ(Text(dialog, kTutorialCaption), "Bombs");
    closeAll();
    EXPECT_FALSE(OpenTutorialPageOnceByName(dialog, "key"));
    // The page opened by name is also of type 5, yet only 3 is listed here: what is recorded is
    // the key used to open the page.
    EXPECT_EQ(profile->progress.tutorial_pages_shown, (std::vector<int32_t>{3}));
    EXPECT_EQ(profile->progress.tutorial_hints_shown, (std::vector<std::string>{"key"}));

    // Written with the progress and read back, the pages stay seen; another profile has seen none.
    ASSERT_TRUE(profile->SerializeProgress(false));
    // The progress in memory is blanked between writing (false) and reading (true), so what comes
    // back can only be from the file.
    profile->progress = ProfileProgress();
    ASSERT_TRUE(profile->SerializeProgress(true));
    EXPECT_FALSE(OpenTutorialPageOnceByType(dialog, 3));
    EXPECT_FALSE(OpenTutorialPageOnceByName(dialog, "key"));
    ProfileManager::CreateProfile("Other", "");
    ProfileManager::SelectProfile("Other");
    ASSERT_EQ(ProfileManager::GetCurrentProfile()->name, "Other");
    EXPECT_TRUE(OpenTutorialPageOnceByType(dialog, 3));
    closeAll();

    ProfileManager::ResetForTesting();
    // Type 5 has not been opened by type under either profile, so the refusal comes from the lack
    // of a profile and not from a page already seen.
    EXPECT_FALSE(OpenTutorialPageOnceByType(dialog, 5)) << "no current profile";
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(TutorialDialog, APagesAnimationRunsWhileItIsShownAndGoesWithTheDialog)
{
    // Copies the sample animation files into the in-memory file system under the same paths, since
    // the engine reads them from there.
    for (const char* path : {"Data/Scripts/Animations/Animations.xml", "Data/Scripts/Animations/coin_spin.xml",
                             "Data/Scripts/Animations/cursor_anim.xml", "Data/Scripts/Animations/Animations.res",
                             "Data/Textures/sheet.png", "Data/Textures/anim_cursor.png"}) {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
        vfs_.Add(path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    // The animations have to be declared before the dialog loads, because the pages already hold
    // their handles once Load returns.
    AnimationManager::LoadAnimations("Data/Scripts/Animations/Animations.xml");
    auto withAnimation = [](int type, const char* anim) {
        return "<tutorial><game_type>" + std::to_string(type) + "</game_type><anim_name>" + anim + "</anim_name></tutorial>";
    };
    CTutorialDialog* dialog = Load(withAnimation(3, "coin_spin") + withAnimation(4, "not_declared") +
                                   withAnimation(5, "cursor_anim"));
    ASSERT_NE(dialog, nullptr);
    // The handles are copied out of the pages because they are still queried after the dialog is
    // gone.
    const AnimationHandle coin = dialog->GetPages()[0].anim_handle;
    const AnimationHandle cursor = dialog->GetPages()[2].anim_handle;
    ASSERT_NE(AnimationManager::GetCurrentPart(coin), nullptr);
    // A page naming an undeclared animation is still loaded, but its handle leads to no animation
    // part.
    EXPECT_EQ(AnimationManager::GetCurrentPart(dialog->GetPages()[1].anim_handle), nullptr);

    ASSERT_TRUE(dialog->ShowTutorialPageByType(3));
    dialog->Open();
    // Past the delayed start: only the shown page's animation moves on.
    RunGuiFrames(100, {});
    EXPECT_NE(AnimationManager::GetCurrentPart(coin)->GetFrame(), 0);
    EXPECT_EQ(AnimationManager::GetCurrentPart(cursor)->GetFrame(), 0);

    GuiManager::UnloadCurrentLayout();
    EXPECT_EQ(AnimationManager::GetCurrentPart(coin), nullptr) << "the pages' animations go with the dialog";
    EXPECT_EQ(AnimationManager::GetCurrentPart(cursor), nullptr);
    // The manager's state is global and outlives the fixture, so it is cleared for the tests that
    // follow.
    AnimationManager::Reset();
}
