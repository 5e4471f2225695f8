// The slider (a bar and its handle button) and the tool tip (a modeless dialog that keeps itself on screen).
#include "CButton.h"
#include "CRichText.h"
#include "CStatusCheck.h"
#include "CToolTip.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "hgeSprite.h"

namespace {

// Builds small layouts in the in-memory file system, loads them and checks the resulting control
// through scripted mouse input or direct calls. Sprites are added in SetUp, before Load reads a
// layout that names them, and Load takes a flag that leaves parts out to test the incomplete
// control. The slider tests follow one value through pointer position, percent, handle place, bar
// width and event count. The tool tip tests follow the description's wrapped height into the body
// height, and from there into the screen limits and the places of the pictures.
class Sliders : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        AddSprite("spt_bar", 256, 20, 0xFF30A030);
        AddSprite("spt_handle", 20, 20, 0xFFFFFFFF);
        // The id 5 has to match act_but_id in the slider's layout; that is how the slider finds
        // its handle.
        vfs_.Add("Data/Test/handle.xml",
                 LayoutFile(Ctrl("<type>Button</type><name>handle</name><id>5</id><width>20</width><height>20</height>"
                                 "<subtype>box</subtype><sprites><spt>spt_handle</spt></sprites>")));
    }
    // A bar 200 wide at (100, 100), its handle at 30 percent.
    CStatusCheck* Load(bool withHandle)
    {
        // Without the external file act_but_id still says 5, but no control has that id, so the
        // slider is left without a handle.
        const std::string handle = withHandle ? "<ext_path>Data/Test/handle.xml</ext_path>" : "";
        vfs_.Add(GuiLayoutFile(kLayoutSplash),
                 LayoutFile(Ctrl("<type>StatusCheck</type><name>slider</name><pos x=\"100\" y=\"100\"/><width>200</width>"
                                 "<height>20</height><act_but_id>5</act_but_id><cur_pos_per>30</cur_pos_per>"
                                 "<width_edge>4</width_edge><sprites><spt>spt_bar</spt></sprites>" + handle)));
        // Load returns a pointer, and a fatal gtest assertion needs a void function, so a failure
        // is recorded here and the tests go on with the returned pointer.
        EXPECT_TRUE(LoadGuiLayout(kLayoutSplash));
        auto* slider = dynamic_cast<CStatusCheck*>(FindGuiControl(kLayoutSplash, "slider"));
        // Watching starts after the load, so setting the initial 30 percent is not among the
        // counted events.
        events_.Watch(slider, {kGuiSliderChanged});
        return slider;
    }
    static float BarWidth(CStatusCheck* slider)
    {
        float x = 0, y = 0, w = 0, h = 0;
        // The slider shows part of its bar by cutting the sprite's texture rectangle, so the width
        // of that rectangle tells how much is visible.
        slider->GetCurrentImageSet()->frames[0].sprite->GetTextureRect(&x, &y, &w, &h);
        return w;
    }
    EventCounter events_;
};

}  // namespace

TEST_F(Sliders, AClickOnTheBarsMiddleGivesFiftyWithOneEvent)
{
    CStatusCheck* slider = Load(true);
    ASSERT_NE(slider->GetHandle(), nullptr);
    EXPECT_EQ(slider->GetValue(), 30);
    // The handle's place counts from the bar's left end: 30 percent of 200 is 60.
    EXPECT_FLOAT_EQ(slider->GetHandle()->GetX(), 60);
    // The pointer at 200 is 100 into the bar that starts at 100, and 100 of 200 is 50 percent.
    RunGuiFrames(4, ClickAt(1, 200, 110));
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(events_[kGuiSliderChanged], 1);
    EXPECT_FLOAT_EQ(slider->GetHandle()->GetX(), 100);
    // 100 up to the handle plus the width_edge of 4.
    EXPECT_FLOAT_EQ(BarWidth(slider), 104) << "the bar shows up to the handle and its edge";
    RunGuiFrames(4, ClickAt(1, 200, 110));
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(events_[kGuiSliderChanged], 1) << "the same place again changes nothing";
}

TEST_F(Sliders, DraggingBeyondTheEndStopsAtTheBarsWidth)
{
    CStatusCheck* slider = Load(true);
    // The bar ends at 100 + 200 = 300, so the move to 250 is still on it while 700 and 900 are far
    // beyond. The button is also released out there, which must end the drag all the same.
    RunGuiFrames(8, {MoveAt(1, 170, 110), PressAt(2), MoveAt(4, 250, 110), MoveAt(5, 700, 110), MoveAt(6, 900, 110),
                     ReleaseAt(7)},
                 [&](int frame) {
                     if (frame == 4) {
                         EXPECT_TRUE(slider->IsDragging());
                     }
                 });
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_FLOAT_EQ(slider->GetHandle()->GetX(), 200);
    EXPECT_FALSE(slider->IsDragging());
    // The drag may raise several events, so their number is stored and compared instead of being
    // fixed.
    const int changes = events_[kGuiSliderChanged];
    RunGuiFrames(3, {MoveAt(1, 950, 110)});
    EXPECT_EQ(events_[kGuiSliderChanged], changes);
}

TEST_F(Sliders, WithoutItsHandleTheBarIsFullAndTheValueNeverChanges)
{
    CStatusCheck* slider = Load(false);
    EXPECT_EQ(slider->GetHandle(), nullptr);
    RunGuiFrames(4, ClickAt(1, 200, 110));
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_EQ(events_[kGuiSliderChanged], 0);
    // The full bar is the control's width of 200, not the sprite's 256 and not the 60 that 30
    // percent would give.
    EXPECT_FLOAT_EQ(BarWidth(slider), 200);
}

TEST_F(Sliders, AValueFarOutsideTheBarKeepsTheHandleOnIt)
{
    CStatusCheck* slider = Load(true);
    struct Case {
        int percent;
        float x;
    };
    // The extremes of int would overflow if multiplied by the width as int. The lowest is written
    // as a subtraction because 2147483648 itself does not fit an int. For a value in range, 45
    // percent of 200 is 90.
    for (const Case& c : {Case{2147483647, 200}, Case{-2147483647 - 1, 0}, Case{150, 200}, Case{-20, 0}, Case{45, 90}}) {
        slider->SetValue(c.percent);
        // The value is kept as given, even out of range; it is the handle's place that is limited
        // to 0 to 200.
        EXPECT_EQ(slider->GetValue(), c.percent);
        EXPECT_FLOAT_EQ(slider->GetHandle()->GetX(), c.x) << c.percent;
    }
}

namespace {

// Loads a tip that starts hidden and disabled, with or without its three pictures.
class ToolTips : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        AddSprite("spt_part", 200, 16, 0xFF808080);
    }
    CToolTip* Load(bool withParts)
    {
        std::string parts;
        if (withParts)
            for (const char* name : {"up", "middle", "down"})
                parts += Ctrl(std::string("<type>BackGround</type><name>") + name +
                              "</name><width>200</width><height>16</height><sprites><spt>spt_part</spt></sprites>");
        // The description starts at y 24, below the title, and that offset is part of the body
        // height checked later. Its width of 180 is what makes a longer text wrap.
        vfs_.Add("Data/Test/tip.xml",
                 LayoutFile(parts +
                            Ctrl("<type>Text</type><name>title_text</name><width>200</width><height>20</height>"
                                 "<font_name>fnt_main</font_name>") +
                            Ctrl("<type>RichText</type><name>desc_text</name><pos x=\"0\" y=\"24\"/><width>180</width>"
                                 "<height>200</height><font_name>fnt_main</font_name>")));
        vfs_.Add(GuiLayoutFile(kLayoutSplash),
                 LayoutFile(Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tool_tip</name>"
                                 "<width>200</width><height>100</height><visible>0</visible><enable>0</enable>"
                                 "<ext_path>Data/Test/tip.xml</ext_path>")));
        EXPECT_TRUE(LoadGuiLayout(kLayoutSplash));
        return dynamic_cast<CToolTip*>(FindGuiControl(kLayoutSplash, "tool_tip"));
    }
};

}  // namespace

TEST_F(ToolTips, ATipNearTheCornerIsKeptOnTheScreen)
{
    CToolTip* tip = Load(true);
    ASSERT_NE(tip, nullptr);
    // The whole tip stays on the screen: its top and bottom pictures (16 each) with the body between them.
    tip->SetPos2(1000, 700);
    EXPECT_FLOAT_EQ(tip->GetX(), 1024 - 200);
    // The limits are 824 across and 636 down, the latter with the layout's height of 100 as the
    // body.
    EXPECT_FLOAT_EQ(tip->GetY(), 768 - 16 - 100 - 16);
    tip->SetPos2(-5, -7);
    EXPECT_FLOAT_EQ(tip->GetX(), 0);
    EXPECT_FLOAT_EQ(tip->GetY(), 0);

    CBaseGui* desc = tip->SetDescription("one two three four five six seven eight nine ten eleven twelve");
    ASSERT_NE(desc, nullptr);
    auto* rich = dynamic_cast<CRichText*>(desc);
    // More than one row proves that the text wrapped, so the height below really depends on the
    // description.
    ASSERT_GT(rich->GetLines().size(), 1u);
    EXPECT_FLOAT_EQ(tip->GetBodyHeight(), 24 + rich->GetTextHeight());
    // The tip is placed again after its height changed. 760 lies beyond the limit whatever the
    // body height, so the result is the limit itself.
    tip->SetPos2(1000, 760);
    EXPECT_FLOAT_EQ(tip->GetY(), 768 - 16 - tip->GetBodyHeight() - 16) << "the body height, not the control's";
}

TEST_F(ToolTips, TheTipIsModelessAndNeverTakesThePointer)
{
    CToolTip* tip = Load(true);
    tip->SetTitle("Title");
    EXPECT_EQ(dynamic_cast<CText*>(tip->GetChild("title_text"))->GetText(), "Title");
    tip->Open();
    // An empty stack shows that Open did not make the tip a modal dialog.
    EXPECT_TRUE(IsModalDialogStackEmpty());
    EXPECT_TRUE(tip->IsVisible() && tip->IsEnabled());
    EXPECT_TRUE(IsFocusedControl(tip));
    // The point is well inside the tip's 200 by 100 area, and the hit test still has to miss.
    EXPECT_FALSE(tip->HitTest(tip->GetX() + 10, tip->GetY() + 10));
    tip->SetDescription("a@b@c");
    // One frame is run before the pictures are measured against the new three-row body.
    RunGuiFrames(1, {});
    CBaseGui *up = tip->GetChild("up"), *middle = tip->GetChild("middle"), *down = tip->GetChild("down");
    // The picture's height is a whole number, so the fraction of the body height is cut off.
    EXPECT_EQ(middle->GetHeight(), static_cast<int>(tip->GetBodyHeight()));
    EXPECT_FLOAT_EQ(middle->GetY(), static_cast<float>(up->GetHeight()));
    // The pictures are stacked without gaps: the top one ends at 16, the middle starts there, and
    // the bottom one starts at 16 plus the middle's height.
    EXPECT_FLOAT_EQ(down->GetY(), static_cast<float>(up->GetHeight() + middle->GetHeight()));
    tip->Close(true);
    EXPECT_FALSE(tip->IsVisible() || tip->IsEnabled());
}

TEST_F(ToolTips, WithoutItsPartsTheDescriptionChangesNothing)
{
    CToolTip* tip = Load(false);
    EXPECT_EQ(tip->SetDescription("text"), nullptr);
    EXPECT_FLOAT_EQ(tip->GetBodyHeight(), 100);
    // The description control exists here too, but without the pictures the text is not even
    // handed to it.
    EXPECT_TRUE(dynamic_cast<CRichText*>(tip->GetChild("desc_text"))->GetLines().empty());
}
