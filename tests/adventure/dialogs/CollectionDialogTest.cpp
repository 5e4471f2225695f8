// The collection dialog on a real profile and a board held in memory: only the types found by the time it
// opens are drawn, and its menu button leaves for the main menu.
#include "AdventureDialogs.h"
#include "CGlobalObjectDialog.h"
#include "GlobalObjectFormat.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ProfileManager.h"
#include "SceneManager.h"
#include "TestUserData.h"

namespace {

// Holds what the dialog reads while it loads: a profile, the board of pictures and the child
// layout with the menu button. All of it has to be in place before the layout is loaded.
class CollectionDialog : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        RegisterAdventureDialogs();
        ASSERT_TRUE(userData_.Make("collection"));
        ProfileManager::Startup();
        // Two pictures of one type; the third's sprite is not in the main set. Members in the schema's order.
        vfs_.Add(kGlobalObjectBoardPath,
                 "<Global_Object><Images size=\"3\">"
                 "<image><part_name>key</part_name><sprite>spt_black</sprite><pos><x>10</x><y>20</y></pos></image>"
                 "<image><part_name>key</part_name><sprite>spt_black</sprite><pos><x>40</x><y>20</y></pos></image>"
                 "<image><part_name>cup</part_name><sprite>spt_none</sprite><pos><x>70</x><y>20</y></pos></image>"
                 "</Images></Global_Object>");
        // The dialog's own entry names this file in its ext_path, which is how the button becomes
        // a child that the test can find by name.
        vfs_.Add("Data/Test/board.xml", LayoutFile(Ctrl("<type>Button</type><name>button_Menu</name><width>40</width>"
                                                        "<height>20</height>")));
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<class_name>CGlobalObjectDialog</class_name><type>Dialog</type><name>glob_obj_dlg</name>"
                                 "<width>400</width><height>300</height><visible>0</visible><enable>0</enable>"
                                 "<ext_path>Data/Test/board.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        dialog_ = dynamic_cast<CGlobalObjectDialog*>(FindGuiControl(kLayoutHiding, "glob_obj_dlg"));
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override
    {
        // The layout goes first, while the profile's user data and the base fixture's services
        // still exist for the dialog being destroyed.
        GuiManager::UnloadCurrentLayout();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }

    TestUserData userData_;
    CGlobalObjectDialog* dialog_ = nullptr;
};

}  // namespace

TEST_F(CollectionDialog, OnlyTheTypesFoundByTheOpeningAreShownAndTheMenuButtonLeaves)
{
    // The board is read at load and keeps all three pictures, whatever the profile has found.
    // Shown is the selection from them.
    ASSERT_EQ(dialog_->Images().size(), 3u);
    dialog_->Open();
    EXPECT_TRUE(dialog_->Shown().empty());
    // The progress is changed directly, behind the open dialog's back. Shown is worked out in
    // Open, so it stays empty until the dialog is closed and opened again.
    ProfileManager::GetCurrentProfile()->progress.found_type_names = {"key", "cup"};
    EXPECT_TRUE(dialog_->Shown().empty()) << "not while it stays open";
    dialog_->Close(true);
    dialog_->Open();
    // The type key matches two pictures and cup one, so 2 + 1 = 3 are selected. Selection goes by
    // type name only and does not ask whether a sprite was found.
    ASSERT_EQ(dialog_->Shown().size(), 3u) << "both pictures of a type, and one whose sprite is missing";
    EXPECT_NE(dialog_->Shown()[0]->sprite_object, nullptr);
    EXPECT_EQ(dialog_->Shown()[2]->sprite_object, nullptr) << "kept, never drawn";

    // With the profile gone, the next opening must empty the selection of three left by the one
    // before, and must not read through a null profile.
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    ProfileManager::ResetForTesting();
    dialog_->Close(true);
    dialog_->Open();
    EXPECT_TRUE(dialog_->Shown().empty()) << "no profile, no pictures";

    // The event is fired straight at the button, so no mouse position or frame is needed. The
    // click only has to leave a request for the main menu with the scene manager, and the test
    // reads that request.
    dialog_->GetChild("button_Menu")->FireEvent(kGuiClick);
    EXPECT_EQ(SceneManager::RequestedKind(), kSceneMainMenu);
}
