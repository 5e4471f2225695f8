// The prompt dialog made from a layout by its class name: the prompt's caption and text in its labels,
// converted to the single-byte code page, and the dialog at the prompt's position.
#include "CPromtDialog.h"
#include "CText.h"
#include "DialogueFormat.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"

namespace {

// Builds a dialog from two in-memory layout files and drives it with ShowPromt, reading the
// results back from its child labels and its position. Load writes the files and returns the
// dialog, and Text reads one label. The tests hand over a TPromt before anything is opened, and
// the first then opens the dialog and runs frames to see that its position holds.
class PromtDialogs : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
    }
    CPromtDialog* Load(bool withCaption)
    {
        auto label = [](const char* name, int y) {
            return Ctrl(std::string("<type>Text</type><name>") + name + "</name><pos x=\"10\" y=\"" +
                        std::to_string(y) + "\"/><width>280</width><height>24</height><font_name>fnt_main</font_name>"
                        "<default_text>old</default_text>");
        };
        // Without the caption the child layout holds only desc_text. Both labels start as "old",
        // so a label that was never updated fails the comparison.
        vfs_.Add("Data/Test/promt.xml", LayoutFile((withCaption ? label("caption_text", 10) : "") + label("desc_text", 50)));
        // The dialog's ext_path names the file added above, so both files have to be in place
        // before LoadGuiLayout runs.
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<class_name>CPromtDialog</class_name><type>Dialog</type><name>promt_dialog</name>"
                                 "<pos x=\"10\" y=\"20\"/><width>300</width><height>100</height><visible>0</visible>"
                                 "<enable>0</enable><ext_path>Data/Test/promt.xml</ext_path>")));
        if (!LoadGuiLayout(kLayoutHiding)) return nullptr;
        return dynamic_cast<CPromtDialog*>(FindGuiControl(kLayoutHiding, "promt_dialog"));
    }
    static std::string Text(CPromtDialog* dialog, const char* child)
    {
        // The label must exist and be a CText, since the result of the cast is used at once.
        return dynamic_cast<CText*>(dialog->GetChild(child))->GetText();
    }
};

}  // namespace

TEST_F(PromtDialogs, ShowsTheCaptionAndTextWhereThePromtPlacesIt)
{
    CPromtDialog* dialog = Load(true);
    ASSERT_NE(dialog, nullptr) << "made by its class name";
    TPromt promt;
    promt.caption = "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87";  // "Ключ" in UTF-8
    promt.text = "Find the key";
    promt.position = hgeVector(412.0f, 96.0f);
    dialog->ShowPromt(promt);
    // Four two-byte UTF-8 letters become four single bytes.
    EXPECT_EQ(Text(dialog, "caption_text"), "\xCA\xEB\xFE\xF7") << "in the single-byte code page";
    EXPECT_EQ(Text(dialog, "desc_text"), "Find the key");
    EXPECT_FLOAT_EQ(dialog->GetX(), 412.0f);
    EXPECT_FLOAT_EQ(dialog->GetY(), 96.0f);
    dialog->Open();
    RunGuiFrames(3, {});
    EXPECT_EQ(GetTopModalDialog(), dialog);
    EXPECT_FLOAT_EQ(dialog->GetX(), 412.0f) << "opening keeps the place";
}

TEST_F(PromtDialogs, AMissingLabelIsSkipped)
{
    CPromtDialog* dialog = Load(false);
    ASSERT_NE(dialog, nullptr);
    TPromt promt;
    promt.caption = "Caption";
    promt.text = "Text";
    dialog->ShowPromt(promt);
    EXPECT_EQ(Text(dialog, "desc_text"), "Text");
    // No position was set on this promt, and the layout puts the dialog at x 10, so 50 can only
    // come from ShowPromt.
    EXPECT_FLOAT_EQ(dialog->GetX(), 50.0f) << "the prompt's default place";
}
