// The close-up window's dialog: active only while it is the one open dialog, and every close forgets the place it
// showed.
#include "CSubSubLocationDialog.h"
#include "CXDialog.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"

namespace {

// The close-up window, in a layout of its own.
class CloseUpWindow : public GuiMemoryTest {
protected:
    // Puts two dialogs into one layout, both hidden and disabled until a test opens them, and
    // finds them again by name. The casts also check that each class name made an object of its
    // own type. The function returns void because the ASSERT macros return from it without a
    // value.
    void Load()
    {
        auto dialog = [](const char* cls, const char* name) {
            return Ctrl(std::string("<class_name>") + cls + "</class_name><type>Dialog</type><name>" + name +
                        "</name><width>100</width><height>100</height><visible>0</visible><enable>0</enable>");
        };
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(dialog("CSubSubLocationDialog", kSubSubLocationDialogName) + dialog("CXDialog", "other")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        window_ = dynamic_cast<CSubSubLocationDialog*>(FindGuiControl(kLayoutHiding, kSubSubLocationDialogName));
        other_ = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "other"));
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(other_, nullptr);
    }
    CSubSubLocationDialog* window_ = nullptr;
    CXDialog* other_ = nullptr;
};

}  // namespace

TEST_F(CloseUpWindow, IsActiveOnlyWhileItIsTheOnlyOpenDialog)
{
    Load();
    EXPECT_EQ(FindActiveSubSubLocationDialog(), nullptr);
    window_->Open();
    EXPECT_EQ(FindActiveSubSubLocationDialog(), window_);
    // The second dialog is refused while the window is open, so the top of the stack stays the
    // window. The reverse order works: with the other dialog opened first, the window goes on top
    // of it and the stack holds two.
    other_->Open();
    EXPECT_EQ(GetTopModalDialog(), window_) << "no other dialog opens over it";
    window_->Close(true);
    other_->Open();
    window_->Open();
    EXPECT_EQ(GetModalDialogStack().size(), 2u);
    EXPECT_EQ(FindActiveSubSubLocationDialog(), nullptr) << "not while another dialog is open too";
}

TEST_F(CloseUpWindow, EveryCloseForgetsThePlace)
{
    Load();
    // The number -1 stands for no place, both before the first opening and after each close.
    EXPECT_EQ(window_->GetWindowNumber(), -1);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        window_->Open();
        window_->SetWindowNumber(3);
        // A new counter in each pass starts from zero, so the count of 1 belongs to this close
        // alone.
        EventCounter events;
        events.Watch(window_, {ok ? kGuiDialogOk : kGuiDialogCancel});
        window_->Close(ok);
        EXPECT_EQ(events[ok ? kGuiDialogOk : kGuiDialogCancel], 1);
        EXPECT_EQ(window_->GetWindowNumber(), -1);
    }
}
