// The comics and the paged help, driven through the engine: pages turned by clicks and by time, the fades
// through black, closing with OK whichever way they close, and the help's page buttons.
#include <fstream>
#include <iterator>
#include <memory>

#include "CButton.h"
#include "CComicsDialog.h"
#include "CGlobalHelpDialog.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "hgeResourceManager.h"

namespace {

// The fader's sprite comes from the sample's main resource set, the pages from the test's own.
class FadingDialogs : public GuiMemoryTest {
protected:
    // The fader's picture is copied byte for byte from the sample data into the test's file
    // system. The page sprites have plain, distinct colours, so one pixel tells which page is
    // drawn. The blue one also differs in size, 80 by 40 against 64 by 48, which lets the help
    // tests see the page control resized.
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        std::ifstream black(std::string(GAME_SOURCE_DIR) + "/sample-data/Data/Textures/black.png", std::ios::binary);
        vfs_.Add("Data/Textures/black.png",
                 std::string((std::istreambuf_iterator<char>(black)), std::istreambuf_iterator<char>()));
        UseSampleServices();
        AddSprite("page_red", 64, 48, 0xFFFF0000);
        AddSprite("page_green", 64, 48, 0xFF00FF00);
        AddSprite("page_blue", 80, 40, 0xFF0000FF);
        AddSprite("spt_button", 40, 30, 0xFFFFFFFF);
    }
    // The pages' sprites belong to pages_, so the dialog that draws them is unloaded before the
    // resources are released.
    void TearDown() override
    {
        GuiManager::UnloadCurrentLayout();
        pages_.reset();
        GuiMemoryTest::TearDown();
    }
    static std::string DialogEntry(const char* cls, const char* name, const std::string& extra = "")
    {
        return Ctrl(std::string("<class_name>") + cls + "</class_name><type>Dialog</type><name>" + name +
                    "</name><width>1024</width><height>768</height><visible>0</visible><enable>0</enable>" + extra);
    }
    // Loads a fresh comics dialog and a fresh resource set for its pages. Assigning pages_
    // releases the previous set, so a test that calls this in a loop unloads the old layout first.
    // It returns a value and so uses EXPECT instead of ASSERT; callers check the result for null.
    CComicsDialog* LoadComics()
    {
        vfs_.Add(GuiLayoutFile(kLayoutHiding), LayoutFile(DialogEntry("CComicsDialog", "comics_dialog")));
        EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
        auto* comics = dynamic_cast<CComicsDialog*>(FindGuiControl(kLayoutHiding, "comics_dialog"));
        if (comics) events_.Watch(comics, {kGuiDialogOk, kGuiDialogCancel});
        pages_ = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
        return comics;
    }
    // The colour drawn at the screen's top-left corner, where every page is drawn.
    static DWORD Corner() { return LastScreen()[static_cast<size_t>(10) * kGuiScreenWidth + 10] | 0xFF000000; }

    std::unique_ptr<hgeResourceManager> pages_;
    EventCounter events_;
};

}  // namespace

TEST_F(FadingDialogs, ComicsWithoutPagesCloseAtOnceWithOk)
{
    // Two ways to end up with no page: no names at all, and names that the resource set lacks.
    const std::vector<std::vector<std::string>> cases = {{}, {"no_such_page", "nor_this"}};
    for (const auto& names : cases) {
        SCOPED_TRACE(names.size());
        CComicsDialog* comics = LoadComics();
        ASSERT_NE(comics, nullptr);
        comics->SetPages(names, pages_.get());
        comics->Open();
        EXPECT_EQ(events_[kGuiDialogOk], 1);
        EXPECT_EQ(events_[kGuiDialogCancel], 0);
        EXPECT_FALSE(comics->IsVisible());
        EXPECT_TRUE(IsModalDialogStackEmpty());
        GuiManager::UnloadCurrentLayout();
        // Sets the counts back to zero, so that the next pass can again expect exactly one OK.
        events_.Reset();
    }
}

TEST_F(FadingDialogs, AClickTurnsAComicsPageAtOnceAndFourSecondsTurnItToo)
{
    CComicsDialog* comics = LoadComics();
    ASSERT_NE(comics, nullptr);
    comics->SetPages({"page_red", "missing", "page_green", "page_blue"}, pages_.get());
    ASSERT_EQ(comics->GetPages().size(), 3u) << "names the set lacks are skipped";
    comics->Open();
    EXPECT_EQ(events_[kGuiDialogOk], 0);
    // Sixty frames are one second, long enough for the black cover to clear before the corner's
    // colour is read. The move leaves the pointer on the dialog for the clicks that follow, which
    // give only a frame.
    RunGuiFrames(60, {MoveAt(1, 500, 400)});
    EXPECT_EQ(comics->GetPage(), 0);
    EXPECT_EQ(Corner(), 0xFFFF0000u) << "the first page, uncovered";

    std::vector<int> pages;
    // Frames count from 1. The press in frame 1 turns nothing, and the release in frame 3 does,
    // which gives pages 0, 0, 1, 1. The corner is full green right afterwards, so no fade runs
    // between pages.
    RunGuiFrames(4, {PressAt(1), ReleaseAt(3)}, [&](int) { pages.push_back(comics->GetPage()); });
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1})) << "turned in the frame of the release";
    EXPECT_EQ(Corner(), 0xFF00FF00u);

    int turnedAt = -1;
    // Only the first frame that shows page 2 is kept. If the page never turned, turnedAt would
    // stay -1 and the comparison below would fail.
    RunGuiFrames(250, {}, [&](int frame) {
        if (turnedAt < 0 && comics->GetPage() == 2) turnedAt = frame;
    });
    EXPECT_NEAR(turnedAt, 240, 1) << "four seconds at 60 frames a second";
    EXPECT_EQ(events_[kGuiDialogOk], 0);

    // The last page's click starts the fade to black; the dialog closes there, with OK.
    int closedAt = -1;
    // The release is in frame 2. Going from 0 to 255 at 300 a second takes 0.85 seconds, or 51
    // frames, so the close is due near frame 53 and 80 frames leave room for it.
    RunGuiFrames(80, {PressAt(1), ReleaseAt(2)}, [&](int frame) {
        if (closedAt < 0 && events_[kGuiDialogOk] > 0) closedAt = frame;
    });
    EXPECT_EQ(events_[kGuiDialogOk], 1);
    EXPECT_EQ(events_[kGuiDialogCancel], 0);
    EXPECT_NEAR(closedAt, 2 + 255.0f / 300.0f * 60.0f, 3.0f);
    EXPECT_FALSE(comics->IsVisible());
}

TEST_F(FadingDialogs, ClosingRunningComicsFadesOutAndClosesWithOkNeverCancel)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CComicsDialog* comics = LoadComics();
        ASSERT_NE(comics, nullptr);
        comics->SetPages({"page_red", "page_green"}, pages_.get());
        comics->Open();
        RunGuiFrames(10, {});
        comics->Close(ok);
        EXPECT_TRUE(comics->IsVisible()) << "not before the screen is black";
        // The comics stop running at once, though the dialog stays visible until the fade is over.
        // Visibility and this state therefore change at different times.
        EXPECT_EQ(comics->GetComicsState(), CComicsDialog::kIdle);
        // A second Close during the fade must not add a second OK. The 70 frames after it are more
        // than the 51 the fade takes.
        comics->Close(ok);
        RunGuiFrames(70, {});
        EXPECT_EQ(events_[kGuiDialogOk], 1) << "once";
        EXPECT_EQ(events_[kGuiDialogCancel], 0);
        EXPECT_TRUE(IsModalDialogStackEmpty());
        GuiManager::UnloadCurrentLayout();
        events_.Reset();
    }
}

namespace {

// A help dialog whose child layout holds the page control and the two page buttons.
class HelpDialog : public FadingDialogs {
protected:
    // The page control starts at 10 by 10, unlike any page, so a size that matches the page proves
    // it was resized to the picture.
    void SetUp() override
    {
        FadingDialogs::SetUp();
        vfs_.Add("Data/Test/help.xml",
                 LayoutFile(Ctrl("<type>BackGround</type><name>MainBackGround</name><width>10</width><height>10</height>") +
                            Button("button_next", 3, 200) + Button("button_prev", 4, 100)));
    }
    static std::string Button(const char* name, int id, int x)
    {
        return Ctrl(std::string("<type>Button</type><name>") + name + "</name><id>" + std::to_string(id) +
                    "</id><pos x=\"" + std::to_string(x) + "\" y=\"600\"/><width>40</width><height>30</height>"
                    "<subtype>box</subtype><sprites><spt>spt_button</spt></sprites>");
    }
    // The dialog reads this file while its layout loads, so a test has to call this before Load.
    void PagesFile(const std::string& pages)
    {
        vfs_.Add(kHelpPagesPath, "<pages><resources>Data/Test/gui.res</resources>" + pages + "</pages>");
    }
    static std::string Page(const char* name) { return std::string("<page><name>") + name + "</name></page>"; }
    CGlobalHelpDialog* Load()
    {
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(DialogEntry("CGlobalHelpDialog", "help_global", "<ext_path>Data/Test/help.xml</ext_path>")));
        EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
        auto* help = dynamic_cast<CGlobalHelpDialog*>(FindGuiControl(kLayoutHiding, "help_global"));
        if (help) events_.Watch(help, {kGuiDialogOk, kGuiDialogCancel});
        return help;
    }
    // Which page buttons show, as "next" and "prev" in that order.
    static std::string Buttons(CGlobalHelpDialog* help)
    {
        std::string shown;
        for (const char* name : {"button_next", "button_prev"}) {
            CBaseGui* b = help->GetChild(name);
            // A button counts only when it is both visible and enabled. Adding 7 to the name skips
            // the prefix "button_", so "button_next" gives "next", and both buttons together give
            // "next prev".
            if (b && b->IsVisible() && b->IsEnabled()) shown += std::string(shown.empty() ? "" : " ") + (name + 7);
        }
        return shown;
    }
};

}  // namespace

TEST_F(HelpDialog, SeveralPagesStartWithOnlyNextAndEndWithOnlyPrev)
{
    // Five entries make three pages: the name missing from the resources and the entry without a
    // name are both dropped, and the page numbers run on without gaps.
    PagesFile(Page("page_red") + Page("not_declared") + "<page/>" + Page("page_green") + Page("page_blue"));
    CGlobalHelpDialog* help = Load();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->GetPages().size(), 3u);
    help->Open();
    CBaseGui* page = help->GetChild("MainBackGround");
    // Each row is the state expected after one turn. The first row is checked without a turn,
    // because Open alone has to produce it. The repeated rows at both ends show that a turn past
    // the first or last page changes nothing.
    const struct {
        bool forward;
        int page;
        const char* buttons;
        int width;
        int height;
    } steps[] = {
        {true, 0, "next", 64, 48},  // the state after Open
        {true, 1, "next prev", 64, 48},
        {true, 2, "prev", 80, 40},
        {true, 2, "prev", 80, 40},  // nowhere past the last page
        {false, 1, "next prev", 64, 48},
        {false, 0, "next", 64, 48},
        {false, 0, "next", 64, 48},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) help->TurnPage(steps[i].forward);
        EXPECT_EQ(help->GetPage(), steps[i].page);
        EXPECT_EQ(Buttons(help), steps[i].buttons);
        // The count stays at 1 through all turns because a new page replaces the old image set and
        // is not added to it.
        ASSERT_EQ(page->GetImageSetCount(), 1u);
        EXPECT_EQ(page->GetCurrentImageSet()->frames[0].sprite, help->GetPages()[static_cast<size_t>(steps[i].page)]);
        EXPECT_EQ(page->GetWidth(), steps[i].width);
        EXPECT_EQ(page->GetHeight(), steps[i].height);
    }
}

TEST_F(HelpDialog, ThePageButtonsTurnThePagesWhenClicked)
{
    PagesFile(Page("page_red") + Page("page_green"));
    CGlobalHelpDialog* help = Load();
    ASSERT_NE(help, nullptr);
    help->Open();
    RunGuiFrames(60, {});
    // The buttons are 40 by 30 at y 600, next at x 200 and prev at x 100. The points (220, 615)
    // and (120, 615) are their centres.
    RunGuiFrames(6, ClickAt(1, 220, 615));
    EXPECT_EQ(help->GetPage(), 1);
    EXPECT_EQ(Buttons(help), "prev");
    RunGuiFrames(6, ClickAt(1, 120, 615));
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_EQ(Buttons(help), "next");
}

TEST_F(HelpDialog, OnePageOrNoFileShowsNoPageButton)
{
    for (bool file : {true, false}) {
        SCOPED_TRACE(file);
        if (file) PagesFile(Page("page_blue"));
        else vfs_.Remove(kHelpPagesPath);
        CGlobalHelpDialog* help = Load();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetPages().size(), file ? 1u : 0u);
        // Reading the file again reports whether there was one to read. The page count above comes
        // from the reading done during Load.
        EXPECT_EQ(help->LoadPages(kHelpPagesPath), file);
        help->Open();
        // With one page or none there is nowhere to go, so the page number has to stay 0 even when
        // the page list is empty.
        help->TurnPage(true);
        EXPECT_EQ(help->GetPage(), 0);
        EXPECT_EQ(Buttons(help), "");
        GuiManager::UnloadCurrentLayout();
    }
}

TEST_F(HelpDialog, ClosingFadesToBlackAndClosesOnceWithOk)
{
    PagesFile(Page("page_red"));
    CGlobalHelpDialog* help = Load();
    ASSERT_NE(help, nullptr);
    help->Open();
    RunGuiFrames(30, {});
    // The dialog is closed as if cancelled, yet it must report OK. No click comes before the fade
    // here, so the 51 frames are counted from the first frame after this call.
    help->Close(false);
    EXPECT_TRUE(help->IsVisible()) << "not before the screen is black";
    int closedAt = -1;
    RunGuiFrames(120, {}, [&](int frame) {
        if (closedAt < 0 && events_[kGuiDialogOk] > 0) closedAt = frame;
    });
    EXPECT_NEAR(closedAt, 255.0f / 300.0f * 60.0f, 3.0f);
    EXPECT_EQ(events_[kGuiDialogOk], 1);
    EXPECT_EQ(events_[kGuiDialogCancel], 0);
    EXPECT_FALSE(help->IsVisible());
    EXPECT_TRUE(IsModalDialogStackEmpty());
}

TEST_F(HelpDialog, ReloadingThePagesDropsTheShownPageBeforeItsPicturesGo)
{
    PagesFile(Page("page_red") + Page("page_green"));
    CGlobalHelpDialog* help = Load();
    ASSERT_NE(help, nullptr);
    help->Open();
    CBaseGui* page = help->GetChild("MainBackGround");
    ASSERT_EQ(page->GetImageSetCount(), 1u);
    // Loading again releases the resources that the shown page's sprite came from. The page
    // control therefore has to lose its image set within this call, before another frame is drawn.
    ASSERT_TRUE(help->LoadPages(kHelpPagesPath));
    EXPECT_EQ(page->GetImageSetCount(), 0u) << "it would draw a sprite of the released resources";
    // Draws two frames while the control has no picture, to show that the dialog can be drawn in
    // that state.
    RunGuiFrames(2, {});
    // Opening again shows the first page from the newly loaded list, which the comparison with
    // GetPages confirms.
    help->Open();
    EXPECT_EQ(page->GetImageSetCount(), 1u);
    EXPECT_EQ(page->GetCurrentImageSet()->frames[0].sprite, help->GetPages()[0]);
}
