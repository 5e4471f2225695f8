// Buttons, check boxes and backgrounds read the mouse themselves; here the mouse is scripted through the
// real engine, headless, and the GUI runs as the shell runs it.
#include "CBackGround.h"
#include "CButton.h"
#include "CCheckBox.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "HintReports.h"

namespace {

constexpr uint32_t kStateColours[] = {0xFF202080, 0xFF2080FF, 0xFF802020, 0xFFFF8020, 0xFF606060};

// Tests write their layout as text: Button and Sprites build the controls, Load adds the text to
// vfs_ under the layout's own file name and loads it, and Find then looks in the current layout,
// so Load has to come first.
class Buttons : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        for (int s = 0; s < 5; ++s) AddSprite("spt_state" + std::to_string(s), 80, 40, kStateColours[s]);
    }
    static std::string Sprites(int count)
    {
        std::string s = "<sprites>";
        for (int i = 0; i < count; ++i) s += "<spt>spt_state" + std::to_string(i) + "</spt>";
        return s + "</sprites>";
    }
    // A box-shaped button 80 x 40 at (x, y).
    static std::string Button(const std::string& name, float x, float y, const std::string& extra = "", int sets = 5)
    {
        // At (100, 100) a button covers x 100 to 180 and y 100 to 140, which puts the (140, 120)
        // used by many tests at its centre.
        return Ctrl("<type>Button</type><name>" + name + "</name><pos x=\"" + std::to_string(x) + "\" y=\"" +
                    std::to_string(y) + "\"/><width>80</width><height>40</height><subtype>box</subtype>" + extra +
                    Sprites(sets));
    }
    void Load(const std::string& ctrls, int layout = kLayoutSplash)
    {
        vfs_.Add(GuiLayoutFile(layout), LayoutFile(ctrls));
        ASSERT_TRUE(LoadGuiLayout(layout));
    }
    template <class T = CButton>
    static T* Find(const char* name)
    {
        return dynamic_cast<T*>(FindGuiControl(GuiManager::GetCurrentLayout(), name));
    }
};

}  // namespace

TEST_F(Buttons, APlainButtonClicksOnReleaseWhereverTheMouseThenIs)
{
    Load(Button("b", 100, 100));
    CButton* b = Find("b");
    ASSERT_NE(b, nullptr);
    EventCounter events;
    events.Watch(b, {kGuiClick, kGuiMouseEnter});
    std::vector<int> states;
    // The callback runs once a frame, and its first entry already shows the move scripted for
    // frame 1.
    RunGuiFrames(5, {MoveAt(1, 140, 120), PressAt(2), MoveAt(3, 400, 400), ReleaseAt(4)},
                 [&](int) { states.push_back(b->GetState()); });
    // Over the button, pressed, still pressed with the mouse away at (400, 400), then back to
    // normal with the release out there, which still counts as the click.
    EXPECT_EQ(states, (std::vector<int>{CButton::kStateHover, CButton::kStatePressed, CButton::kStatePressed,
                                        CButton::kStateNormal, CButton::kStateNormal}));
    EXPECT_EQ(events[kGuiMouseEnter], 1);
    EXPECT_EQ(events[kGuiClick], 1);
    EXPECT_EQ(b->GetImageSetIndex(), CButton::kStateNormal) << "each state shows its own picture";
}

TEST_F(Buttons, APressThatBeginsOutsideNeitherHighlightsNorClicks)
{
    Load(Button("b", 100, 100));
    CButton* b = Find("b");
    EventCounter events;
    events.Watch(b, {kGuiClick, kGuiMouseEnter});
    std::vector<int> states;
    RunGuiFrames(4, {MoveAt(1, 20, 20), PressAt(1), MoveAt(2, 140, 120), ReleaseAt(3)},
                 [&](int) { states.push_back(b->GetState()); });
    // In frame 2 the mouse is over the button but was pressed at (20, 20), so the state stays
    // normal; the release in frame 3 lets the hover in without a click.
    EXPECT_EQ(states, (std::vector<int>{CButton::kStateNormal, CButton::kStateNormal, CButton::kStateHover,
                                        CButton::kStateHover}));
    EXPECT_EQ(events[kGuiClick], 0);
    EXPECT_EQ(events[kGuiMouseEnter], 1) << "the hover comes once the button is up";
}

TEST_F(Buttons, ALatchingButtonUnlatchesOnlyOnAPressThatBeganOverIt)
{
    Load(Button("latch", 100, 100, "<subsubtype>pressed</subsubtype>"));
    CButton* b = Find("latch");
    ASSERT_TRUE(b->IsLatching());
    EventCounter events;
    events.Watch(b, {kGuiClick, kGuiUnlatched});

    RunGuiFrames(4, {MoveAt(1, 140, 120), PressAt(2), ReleaseAt(3)});
    EXPECT_EQ(events[kGuiClick], 1) << "latched on the release";
    EXPECT_EQ(b->GetState(), CButton::kStatePressedHover);
    EXPECT_FALSE(b->IsActive()) << "under the mouse the decorative light fades";

    // Pressed outside, released over it: stays latched.
    RunGuiFrames(4, {MoveAt(1, 20, 20), PressAt(2), MoveAt(3, 140, 120), ReleaseAt(4)});
    EXPECT_EQ(events[kGuiUnlatched], 0);
    EXPECT_EQ(b->GetState(), CButton::kStatePressedHover);

    // Pressed and released over it: comes up.
    RunGuiFrames(3, {PressAt(1), ReleaseAt(2)});
    // This script has no move: the mouse still rests at (140, 120), where the one before left it.
    EXPECT_EQ(events[kGuiUnlatched], 1);
    // Still the click from the first script, so coming up sends kGuiUnlatched and no second click.
    EXPECT_EQ(events[kGuiClick], 1);
    EXPECT_EQ(b->GetState(), CButton::kStateHover);
}

TEST_F(Buttons, WithThreePicturesThePressedButtonUnderTheMouseReportsStateThreeShowingPictureTwo)
{
    Load(Button("three", 100, 100, "", 3));
    CButton* b = Find("three");
    RunGuiFrames(3, {MoveAt(1, 140, 120), PressAt(2)});
    // Three sets give the pictures 0 to 2, so state 3 has none of its own and the pressed picture
    // stands in.
    EXPECT_EQ(b->GetState(), CButton::kStatePressedHover);
    EXPECT_EQ(b->GetImageSetIndex(), CButton::kStatePressed);
}

TEST_F(Buttons, HitShapes)
{
    // Opaque only in its right half.
    std::vector<uint32_t> half(80 * 40, 0x00000000);
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 80; ++x) half[static_cast<size_t>(y) * 80 + x] = 0xFFFFFFFF;
    AddPictureSprite("spt_half", half, 80, 40);
    const std::string halfSprite = "<sprites><spt>spt_half</spt></sprites>";
    auto entry = [&](const std::string& name, const std::string& extra) {
        // The control is 100 wide but its picture only 80, so a test of the shape and a test of
        // the pixels can give different answers at the same point.
        return Ctrl("<type>Button</type><name>" + name + "</name><pos x=\"100\" y=\"100\"/><width>100</width>"
                    "<height>40</height>" + extra + halfSprite);
    };
    const std::string ctrls = entry("circle", "") + entry("box", "<subtype>box</subtype><client_width>50</client_width>") +
                              entry("standart", "<subtype>box</subtype><standart>1</standart>") +
                              entry("special", "<subtype>box</subtype><special>1</special>") +
                              entry("first", "<subtype>box</subtype><first_frame_test>1</first_frame_test>");
    struct Case {
        const char* what;
        int layout;
        const char* button;
        float x, y;
        bool hit;
    };
    // The circle is centred on (150, 120) with radius 50: (150, 71) is 49 away and hits, (200.5,
    // 120) is 50.5 away and misses. The box ends at 100 + 50 = 150. For the pixel tests x = 110 is
    // column 10, transparent; 150 and 170 are columns 50 and 70, opaque; 195 is column 95, past
    // the picture's 80.
    const Case cases[] = {
        {"a circle reaches half the width from the centre, above the picture too", kLayoutSplash, "circle", 150, 71, true},
        {"just beyond half the width", kLayoutSplash, "circle", 200.5f, 120, false},
        {"the box's right edge counts", kLayoutSplash, "box", 150, 140, true},
        {"the box is the client width", kLayoutSplash, "box", 151, 120, false},
        {"the main menu tests the pixels: transparent", kLayoutMainMenu, "box", 110, 120, false},
        {"the main menu tests the pixels: opaque", kLayoutMainMenu, "box", 150, 120, true},
        {"standart buttons of the main menu keep their shape", kLayoutMainMenu, "standart", 110, 120, true},
        {"special buttons test the pixels everywhere", kLayoutSplash, "special", 110, 120, false},
        {"special buttons test the pixels everywhere: opaque", kLayoutSplash, "special", 170, 120, true},
        {"outside the picture's frame", kLayoutSplash, "special", 195, 120, false},
    };
    // The same five buttons are loaded under both layouts, because the layout changes the rule: at
    // (110, 120) the box button would hit by its shape, but the main menu looks at its pixels and
    // misses.
    for (int layout : {kLayoutSplash, kLayoutMainMenu}) {
        GuiManager::ResetForTesting();
        Load(ctrls, layout);
        for (const Case& c : cases) {
            if (c.layout != layout) continue;
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Find(c.button)->HitTest(c.x, c.y), c.hit);
        }
    }
    // Without a selected picture a button has no shape at all, unless it tests the first set.
    CButton* first = Find("first");
    first->SetState(7);
    // The button has one picture set, so state 7 selects none; with first_frame_test the index
    // falls back to 0 while the state keeps the 7 it was given.
    EXPECT_EQ(first->GetImageSetIndex(), 0);
    EXPECT_EQ(first->GetState(), 7);
}

TEST_F(Buttons, DisabledButtonsShowStateFourAndIgnoreTheMouse)
{
    Load(Button("b", 100, 100));
    CButton* b = Find("b");
    EventCounter events;
    events.Watch(b, {kGuiClick, kGuiMouseEnter});
    b->SetEnabled(false);
    // Checked before a frame runs: disabling has to change state and picture at once.
    EXPECT_EQ(b->GetState(), CButton::kStateDisabled);
    EXPECT_EQ(b->GetImageSetIndex(), CButton::kStateDisabled);
    EXPECT_FALSE(b->IsActive());
    RunGuiFrames(4, {MoveAt(1, 140, 120), PressAt(2), ReleaseAt(3)});
    EXPECT_EQ(events[kGuiClick] + events[kGuiMouseEnter], 0);
    b->SetEnabled(true);
    EXPECT_EQ(b->GetState(), CButton::kStateNormal);
    b->SetState(CButton::kStateHover);
    // A second enable must not reset the state to normal, as the enable above did for the disabled
    // button.
    b->SetEnabled(true);
    EXPECT_EQ(b->GetState(), CButton::kStateHover) << "enabling an enabled button keeps its state";
}

TEST_F(Buttons, OverlappingButtonsBothSeeTheClickUnlessOneIgnoresTheMouse)
{
    // The point (150, 120) lies in all three: under covers x 100 to 180, over 120 to 200 and deaf
    // 110 to 190, with y ranges that also contain 120.
    Load(Button("under", 100, 100) + Button("over", 120, 110) + Button("deaf", 110, 105));
    Find("deaf")->SetReacts(false);
    EventCounter events;
    events.Watch(Find("under"), {kGuiClick});
    events.Watch(Find("over"), {kGuiClick});
    events.Watch(Find("deaf"), {kGuiClick, kGuiMouseEnter});
    RunGuiFrames(4, ClickAt(1, 150, 120));
    EXPECT_EQ(events[kGuiClick], 2);
    // Only deaf is watched for this event, so the 0 speaks for deaf alone.
    EXPECT_EQ(events[kGuiMouseEnter], 0);
    EXPECT_EQ(Find("deaf")->GetState(), CButton::kStateNormal);
}

TEST_F(Buttons, RadioGroupsKeepOneChecked)
{
    // Check boxes by class and by type; two more in the child layout of another control.
    std::string boxes;
    // a and c have mutex 1, b has 2 and free has 0, so the clicks below can tell a shared number
    // from a merely non-zero one.
    for (auto [name, x, mutex] : {std::tuple{"a", 100, 1}, {"b", 200, 2}, {"c", 300, 1}, {"free", 400, 0}})
        boxes += Ctrl(std::string("<class_name>CCheckBox</class_name><type>CheckBox</type><name>") + name +
                      "</name><pos x=\"" + std::to_string(x) + "\" y=\"100\"/><width>80</width><height>40</height>"
                      "<mutex>" + std::to_string(mutex) + "</mutex>" + Sprites(5));
    std::string inner;
    for (auto [name, x] : {std::pair{"inner_a", 0}, {"inner_b", 100}})
        inner += Ctrl(std::string("<type>CheckBox</type><name>") + name + "</name><pos x=\"" + std::to_string(x) +
                      "\" y=\"0\"/><width>80</width><height>40</height><mutex>1</mutex>" + Sprites(5));
    vfs_.Add("Data/Test/box.xml", LayoutFile(inner));
    Load(boxes + Ctrl("<type>BackGround</type><name>holder</name><pos x=\"100\" y=\"300\"/><ext_path>Data/Test/box.xml</ext_path>"));
    auto* a = Find<CCheckBox>("a");
    auto* b = Find<CCheckBox>("b");
    auto* c = Find<CCheckBox>("c");
    auto* free = Find<CCheckBox>("free");
    auto* innerA = dynamic_cast<CCheckBox*>(FindGuiControl(kLayoutSplash, "holder")->GetChild("inner_a"));
    ASSERT_TRUE(a && b && c && free && innerA);
    // The keys give neither subtype nor subsubtype: the box shape and the latching come from the
    // check box class.
    EXPECT_EQ(a->GetHitShape(), CButton::kShapeBox);
    EXPECT_TRUE(a->IsLatching()) << "forced, whatever the keys say";
    innerA->SetChecked(true);

    RunGuiFrames(4, ClickAt(1, 140, 120));
    EXPECT_TRUE(a->IsChecked());
    RunGuiFrames(4, ClickAt(1, 240, 120));
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked()) << "any non-zero mutex is one group";
    RunGuiFrames(4, ClickAt(1, 240, 120));
    EXPECT_TRUE(b->IsChecked()) << "clicking the checked member leaves it checked";
    RunGuiFrames(4, ClickAt(1, 440, 120));
    EXPECT_TRUE(free->IsChecked());
    EXPECT_TRUE(b->IsChecked()) << "a box without a mutex is no member";
    RunGuiFrames(4, ClickAt(1, 440, 120));
    EXPECT_FALSE(free->IsChecked()) << "and unchecks by a click";
    EXPECT_TRUE(innerA->IsChecked()) << "a group in another container is another group";

    c->SetEnabled(false);
    // The order matters: SetEnabled(false) puts the box in the disabled state, which this
    // overwrites with the pressed one, and pressed counts as checked.
    c->SetState(CButton::kStatePressed);
    // Checking a from code unchecks b as a click would, but passes over c, so two members are
    // checked at the end.
    a->SetChecked(true);
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked()) << "disabled members are left alone";
}

TEST_F(Buttons, ASelectableBackgroundBecomesTheSelectedOneWhenClicked)
{
    Load(Ctrl("<type>BackGround</type><name>pick</name><pos x=\"100\" y=\"100\"/><width>80</width><height>40</height>"
              "<selected>1</selected>") +
         Ctrl("<type>BackGround</type><name>plain</name><pos x=\"300\" y=\"100\"/><width>80</width><height>40</height>"));
    auto* pick = Find<CBackGround>("pick");
    auto* plain = Find<CBackGround>("plain");
    EventCounter events;
    events.Watch(pick, {kGuiClick});
    events.Watch(plain, {kGuiClick});
    EXPECT_EQ(pick->GetSelectionSprite(), nullptr);
    RunGuiFrames(4, ClickAt(1, 340, 120));
    EXPECT_EQ(CBackGround::GetSelected(), nullptr);
    RunGuiFrames(4, ClickAt(1, 140, 120));
    EXPECT_EQ(CBackGround::GetSelected(), pick);
    EXPECT_EQ(events[kGuiClick], 1);
    // pick and plain are destroyed here and must not be used afterwards; the last check asks only
    // the class for its selection.
    GuiManager::UnloadCurrentLayout();
    EXPECT_EQ(CBackGround::GetSelected(), nullptr) << "a destroyed background is no longer the selected one";
}

namespace {

class SampleButtons : public SampleGuiTest {};

std::vector<std::string> g_reported;

void RecordReport(const std::string& name)
{
    g_reported.push_back(name);
}

}  // namespace

TEST_F(SampleButtons, AMenuClickPlaysTheButtonsSoundsAndReportsItsUniqueName)
{
    ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    auto* exitButton = dynamic_cast<CButton*>(FindGuiControl(kLayoutMainMenu, "Exit"));
    ASSERT_NE(exitButton, nullptr);
    EventCounter events;
    events.Watch(exitButton, {kGuiClick});
    HintReportReceivers receivers;
    receivers.buttonClick = RecordReport;
    // An empty set is installed after the clicks, so that RecordReport gets no reports from later
    // tests.
    InstallHintReportReceivers(receivers);
    g_reported.clear();
    // Plays before this point are subtracted, and both clicks come after it, so the totals also
    // show that the transparent corner played nothing.
    const int over = PlayCount("menu_btn_rollover"), press = PlayCount("menu_btn_press"), click = PlayCount("button_click");
    // The corner of the picture is transparent: the main menu tests the pixels.
    RunGuiFrames(4, ClickAt(1, 393, 151));
    EXPECT_EQ(events[kGuiClick], 0);
    RunGuiFrames(4, ClickAt(1, 512, 640));
    InstallHintReportReceivers({});
    EXPECT_EQ(events[kGuiClick], 1);
    // The click leaves the button in state 0, so the mouse still over it enters it once more.
    EXPECT_EQ(PlayCount("menu_btn_rollover"), over + 2);
    EXPECT_EQ(PlayCount("menu_btn_press"), press + 1);
    EXPECT_EQ(PlayCount("button_click"), click + 1);
    // The report carries menu_exit, not the name Exit the control is found by, and arrives once
    // for the two clicks.
    EXPECT_EQ(g_reported, std::vector<std::string>{"menu_exit"});
}
