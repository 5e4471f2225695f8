// Dialogs and the modal dialog stack: opening with the grow-and-settle animation, the freeze of the layout
// beneath, closing by the OK and cancel children and by Enter, the stack's operations, and the layout aid's
// picking.
#include <cmath>

#include "CButton.h"
#include "CXDialog.h"
#include "GuiEventHook.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "ParticleSystem.h"
#include "ShellState.h"
#include "hgeResourceManager.h"

namespace {

// Every test here builds its own main menu layout as text with the helpers below, loads it through
// Load() and looks its dialogs up by name. No game data is read, so each position used in a click
// or a pixel check follows from the numbers in this class.
class Dialogs : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        AddSprite("spt_panel", 200, 100, 0xFF304050);
        AddSprite("spt_button", 60, 30, 0xFF2080FF);
        // This child layout is shared by all dialogs made with Dialog(). Positions in it count
        // from the dialog's own corner, and the ids 1 and 2 are what ok_id and cancel_id in
        // Dialog() refer to, so both sides must change together.
        vfs_.Add("Data/Test/dialog.xml",
                 LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><width>200</width><height>100</height>"
                                 "<sprites><spt>spt_panel</spt></sprites>") +
                            Button("ok", 1, 20) + Button("cancel", 2, 120)));
    }
    static std::string Button(const char* name, int id, int x)
    {
        return Ctrl(std::string("<type>Button</type><name>") + name + "</name><id>" + std::to_string(id) +
                    "</id><pos x=\"" + std::to_string(x) + "\" y=\"60\"/><width>60</width><height>30</height>"
                    "<subtype>box</subtype><sprites><spt>spt_button</spt></sprites>");
    }
    // A dialog at (400, 300) whose OK child (id 1) sits at (420, 360) and cancel child (id 2) at (520, 360).
    static std::string Dialog(const std::string& name, const std::string& extra = "")
    {
        return Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>" + name +
                    "</name><pos x=\"400\" y=\"300\"/><width>200</width><height>100</height><ok_id>1</ok_id>"
                    "<cancel_id>2</cancel_id><ext_path>Data/Test/dialog.xml</ext_path>" + extra);
    }
    // A dialog loaded without these elements starts open and on the modal stack, so tests that
    // call Open() themselves load it with them.
    static std::string Hidden() { return "<visible>0</visible><enable>0</enable>"; }
    // The button covers x 100 to 160 and y 100 to 130, well away from the dialog at (400, 300). A
    // click at (120, 110) can therefore be stopped only by the modal freeze, not by a dialog lying
    // over it.
    static std::string Under()
    {
        return Ctrl("<type>Button</type><name>under</name><pos x=\"100\" y=\"100\"/><width>60</width><height>30</height>"
                    "<subtype>box</subtype><sprites><spt>spt_button</spt></sprites>");
    }
    void Load(const std::string& ctrls)
    {
        vfs_.Add(GuiLayoutFile(kLayoutMainMenu), LayoutFile(ctrls));
        // A fatal assertion leaves only Load(), not the test that called it, so the test body
        // still runs on after a failed load.
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    }
    // The cast gives null for a control of another class, and callers use the result without
    // checking it. The name must therefore be that of a CXDialog in the loaded layout.
    static CXDialog* Find(const char* name) { return dynamic_cast<CXDialog*>(FindGuiControl(kLayoutMainMenu, name)); }
};

}  // namespace

TEST_F(Dialogs, TheOpenAnimationGrowsForAboutHalfASecondAndSettlesInAFrameOrFive)
{
    // effect_active gives this dialog its animation. Dialogs loaded with Hidden() alone are idle
    // as soon as Open() returns, as the stack test below relies on.
    Load(Dialog("d", Hidden() + "<effect_active>1</effect_active>"));
    CXDialog* d = Find("d");
    ASSERT_EQ(d->GetState(), CXDialog::kStateIdle);
    d->Open();
    EXPECT_EQ(d->GetState(), CXDialog::kStateGrowing);
    EXPECT_FLOAT_EQ(d->GetAnimationValue(), 1.0f);
    EXPECT_EQ(GetTopModalDialog(), d);
    std::vector<int> states;
    float peak = 0;
    // 45 frames are 0.75 seconds. Growing and settling need about 33 frames together, so the
    // dialog is idle again well before the run ends. The state is noted once per frame, which lets
    // the counts below stand for durations.
    RunGuiFrames(45, {}, [&](int) {
        states.push_back(d->GetState());
        peak = std::max(peak, d->GetAnimationValue());
    });
    const auto frames = [&](int state) { return static_cast<int>(std::count(states.begin(), states.end(), state)); };
    // Growing covers 119 percent: 119 / 250 * 60 is 28.56 frames, and with a tolerance of one
    // frame 28 or 29 pass.
    const float fps = 60.0f;
    // 1 to 120 percent at 250 per second, then back to 100.
    EXPECT_LE(std::abs(frames(CXDialog::kStateGrowing) - (120.0f - 1.0f) / 250.0f * fps), 1.0f);
    // Settling covers 20 percent: 20 / 250 * 60 is 4.8 frames, so 4 or 5 pass.
    EXPECT_LE(std::abs(frames(CXDialog::kStateSettling) - 20.0f / 250.0f * fps), 1.0f);
    // A frame adds 250 / 60, about 4.17 percent. Starting from 1, 28 steps reach about 117.7 and a
    // 29th would reach 121.8, so a peak of exactly 120 shows that the value is cut off at the
    // limit instead of overshooting it.
    EXPECT_FLOAT_EQ(peak, 120.0f);
    EXPECT_EQ(d->GetState(), CXDialog::kStateIdle) << "back to the state it was opened from";
    EXPECT_FLOAT_EQ(d->GetAnimationValue(), 100.0f);
    EXPECT_FLOAT_EQ(d->GetDialogAlpha(), 255.0f);
    EXPECT_EQ(d->GetScale(), 1.0f);
    EXPECT_TRUE(d->IsVisible());
    EXPECT_EQ(GetTopModalDialog(), d) << "still open";
}

TEST_F(Dialogs, AModalDialogFreezesTheLayoutBeneath)
{
    Load(Under() + Dialog("d", Hidden()));
    auto* under = dynamic_cast<CButton*>(FindGuiControl(kLayoutMainMenu, "under"));
    EventCounter events;
    events.Watch(under, {kGuiClick, kGuiMouseEnter});
    // Two frames let the light rise above its start, so that the later check for an unchanged
    // value compares with a light that was really moving.
    RunGuiFrames(2, {});
    const float light = under->GetLight();
    EXPECT_GT(light, 0.0f) << "an idle button's light grows";

    Find("d")->Open();
    RunGuiFrames(6, ClickAt(1, 120, 110));
    EXPECT_EQ(under->GetState(), CButton::kStateNormal) << "no highlight";
    EXPECT_EQ(events[kGuiClick] + events[kGuiMouseEnter], 0);
    EXPECT_EQ(under->GetLight(), light) << "the decorative light stands still";

    // The dialog's OK child closes it with OK; the layout moves again.
    EventCounter closes;
    closes.Watch(Find("d"), {kGuiDialogOk, kGuiDialogCancel});
    // The point lies inside the OK child, which covers x 420 to 480 and y 360 to 390.
    RunGuiFrames(4, ClickAt(1, 440, 370));
    EXPECT_EQ(closes[kGuiDialogOk], 1);
    EXPECT_EQ(closes[kGuiDialogCancel], 0);
    EXPECT_FALSE(Find("d")->IsVisible());
    EXPECT_FALSE(Find("d")->IsEnabled());
    EXPECT_TRUE(IsModalDialogStackEmpty());
    // This is the same click that had no effect under the dialog. The counter has stayed at 0
    // until here, so the single click event below comes from this run alone.
    RunGuiFrames(4, ClickAt(1, 120, 110));
    EXPECT_EQ(events[kGuiClick], 1);
    EXPECT_GT(under->GetLight(), light);
}

TEST_F(Dialogs, ADialogOpenedOverAnotherIsDrawnOverIt)
{
    // Two dialogs at one place, told apart by their panels; the one later in the layout is opened first.
    AddSprite("spt_red", 200, 100, 0xFFC02020);
    // This panel has no buttons and its dialog names no ok_id or cancel_id, so the click further
    // down can close only exit_dialog.
    vfs_.Add("Data/Test/red.xml",
             LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><width>200</width><height>100</height>"
                             "<sprites><spt>spt_red</spt></sprites>")));
    Load(Under() + Dialog("exit_dialog", Hidden()) +
         Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>settings</name><pos x=\"400\" y=\"300\"/>"
              "<width>200</width><height>100</height><ext_path>Data/Test/red.xml</ext_path>" + Hidden()));
    // exit_dialog stands earlier in the layout but is opened second. Drawing in layout order would
    // leave the red panel on top, so the colour checks tell stack order from layout order.
    Find("settings")->Open();
    RunGuiFrames(60, {});
    // The pixel (410, 310) lies in the panel near its corner, above the buttons that start at y
    // 360, so it shows the panel's own colour. The mask drops the alpha byte.
    EXPECT_EQ(LastScreen()[310 * kGuiScreenWidth + 410] & 0xFFFFFF, 0xC02020u);
    Find("exit_dialog")->Open();
    RunGuiFrames(60, {});
    EXPECT_EQ(LastScreen()[310 * kGuiScreenWidth + 410] & 0xFFFFFF, 0x304050u) << "the top dialog is seen";
    // Its cancel child, now in sight, closes it and the dialog beneath shows again.
    RunGuiFrames(4, ClickAt(1, 540, 370));
    RunGuiFrames(60, {});
    EXPECT_FALSE(Find("exit_dialog")->IsVisible());
    // Closing the top dialog takes only its own entry off the stack; the dialog beneath stays open
    // and needs no second Open().
    EXPECT_EQ(GetModalDialogStack(), ModalDialogStack{Find("settings")});
    EXPECT_EQ(LastScreen()[310 * kGuiScreenWidth + 410] & 0xFFFFFF, 0xC02020u);
}

TEST_F(Dialogs, ADialogShownByItsLayoutStartsOnTheStack)
{
    Load(Under() + Dialog("shown") + Dialog("hidden", Hidden()));
    EXPECT_EQ(GetModalDialogStack(), ModalDialogStack{Find("shown")});
    // A dialog shown by its layout is in kStateShown, while one opened by code ends in kStateIdle.
    // Open() treats the two differently: it does nothing here, yet it stacks an idle dialog a
    // second time.
    EXPECT_EQ(Find("shown")->GetState(), CXDialog::kStateShown);
    EXPECT_TRUE(IsFocusedControl(Find("shown")));
    Find("shown")->Open();
    EXPECT_EQ(GetModalDialogStack().size(), 1u) << "a shown dialog is not opened again";
    // The stack holds pointers to the layout's dialogs, so unloading has to empty it as well.
    GuiManager::UnloadCurrentLayout();
    EXPECT_TRUE(IsModalDialogStackEmpty());
}

TEST_F(Dialogs, EnterClosesTheFocusedDialogByItsUsableChild)
{
    struct Case {
        const char* what;
        bool okUsable, cancelUsable, focused;
        int expected;  // the close event, -1 none
    };
    // The first row also fixes the precedence: when both children are usable, Enter means OK and
    // no cancel event follows.
    const Case cases[] = {
        {"OK usable", true, true, true, kGuiDialogOk},
        {"only cancel usable", false, true, true, kGuiDialogCancel},
        {"neither usable", false, false, true, -1},
        {"not focused", true, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing. Clearing the registry as well drops the subscriptions
        // that the previous case's counter made, before that case's dialog is replaced by a new
        // one.
        GuiManager::ResetForTesting();
        GuiEventRegistry::Clear();
        Load(Under() + Dialog("d", Hidden()));
        CXDialog* d = Find("d");
        d->Open();
        // A child can be unusable in two ways and the cases cover both: OK is disabled but still
        // visible, cancel is invisible but not disabled.
        if (!c.okUsable) d->GetOkControl()->SetEnabled(false);
        if (!c.cancelUsable) d->GetCancelControl()->SetVisible(false);
        // The dialog stays on top of the stack and only the focus moves away, so this case shows
        // that Enter goes by the focus and not by the stack.
        if (!c.focused) SetFocusedControl(FindGuiControl(kLayoutMainMenu, "under"));
        EventCounter closes;
        closes.Watch(d, {kGuiDialogOk, kGuiDialogCancel});
        RunGuiFrames(2, {KeyAt(1, HGEK_ENTER)});
        EXPECT_EQ(closes[kGuiDialogOk], c.expected == kGuiDialogOk ? 1 : 0);
        EXPECT_EQ(closes[kGuiDialogCancel], c.expected == kGuiDialogCancel ? 1 : 0);
        EXPECT_EQ(IsModalDialogStackEmpty(), c.expected != -1);
    }
}

TEST_F(Dialogs, TheStackKeepsWhatCloseModalDialogsIsToldToKeep)
{
    Load(Dialog("a", Hidden()) + Dialog("b", Hidden()) + Dialog("c", Hidden()));
    CXDialog *a = Find("a"), *b = Find("b"), *c = Find("c");
    EventCounter closes;
    for (CXDialog* d : {a, b, c}) closes.Watch(d, {kGuiDialogOk, kGuiDialogCancel});
    a->Open();
    b->Open();
    a->Open();  // without an animation a is idle again, so it is stacked twice
    c->Open();
    EXPECT_EQ(GetModalDialogStack(), (ModalDialogStack{a, b, a, c}));
    // Both entries of a survive and keep their order, so {a, b, a, c} becomes {a, a}. The others
    // are hidden and disabled as well as taken off the stack.
    CloseModalDialogs(a);
    EXPECT_EQ(GetModalDialogStack(), (ModalDialogStack{a, a}));
    EXPECT_FALSE(b->IsVisible() || b->IsEnabled() || c->IsVisible() || c->IsEnabled());
    EXPECT_TRUE(a->IsVisible() && a->IsEnabled());
    // With null there is nothing to keep, so both entries of a go at once and a is hidden.
    CloseModalDialogs(nullptr);
    EXPECT_TRUE(IsModalDialogStackEmpty());
    EXPECT_FALSE(a->IsVisible());
    // Closing through the stack is silent, unlike closing by a child or by Enter. Code that waits
    // for an OK or cancel event hears nothing from it.
    EXPECT_EQ(closes[kGuiDialogOk] + closes[kGuiDialogCancel], 0) << "no close events";

    a->Open();
    b->Open();
    RemoveModalDialog(b);
    EXPECT_TRUE(IsFocusedControl(a)) << "the new top takes the focus";
    // Null is ignored by both calls: no empty entry is pushed, and the entry of a stays.
    PushModalDialog(nullptr);
    RemoveModalDialog(nullptr);
    EXPECT_EQ(GetModalDialogStack(), ModalDialogStack{a});
}

TEST_F(Dialogs, WhileTheSubSubLocationDialogIsTheOnlyOneOpenNoOtherOpens)
{
    // The rule goes by the dialog's name, so the layout has to use this very constant. The refused
    // dialog is neither stacked nor shown.
    Load(Dialog(kSubSubLocationDialogName, Hidden()) + Dialog("other", Hidden()));
    Find(kSubSubLocationDialogName)->Open();
    Find("other")->Open();
    EXPECT_EQ(GetModalDialogStack().size(), 1u);
    EXPECT_FALSE(Find("other")->IsVisible());
}

TEST_F(Dialogs, TheFaderClosesADialogThatWaitsForBlack)
{
    Load(Dialog("d", Hidden()));
    CXDialog* d = Find("d");
    d->Open();
    EventCounter closes;
    closes.Watch(d, {kGuiDialogOk});
    // Only the address of this variable matters: it serves as the event's source, and Subscribe()
    // and FireGuiEvent() must be given the same one. The dialog is passed as the listener, which
    // is how the callback knows what to close.
    int fader = 0;
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &fader, d, CloseDialogOnFadeBlack);
    FireGuiEvent(kFadeEventChannel, kFadeCoveredEvent, &fader);
    EXPECT_EQ(closes[kGuiDialogOk], 1);
    EXPECT_TRUE(IsModalDialogStackEmpty());
}

TEST_F(Dialogs, PickingFindsOpenDialogsFirstThenTheLayoutWhereItWasDrawn)
{
    // This button fills the top left 20 x 20 of its holder. With the layout's offset of (50, 50)
    // the holder is drawn from (350, 150), so (355, 155) hits both while (420, 210) hits the
    // holder alone.
    vfs_.Add("Data/Test/inner.xml", LayoutFile(Ctrl("<type>Button</type><name>inner</name><pos x=\"0\" y=\"0\"/>"
                                                    "<width>20</width><height>20</height><subtype>box</subtype>"
                                                    "<sprites><spt>spt_button</spt></sprites>")));
    vfs_.Add(GuiLayoutFile(kLayoutMainMenu),
             LayoutFile(Under() +
                            Ctrl("<type>BackGround</type><name>holder</name><pos x=\"300\" y=\"100\"/><width>100</width>"
                                 "<height>100</height><ext_path>Data/Test/inner.xml</ext_path>") +
                            Ctrl("<type>Button</type><name>hidden</name><pos x=\"100\" y=\"100\"/><width>60</width>"
                                 "<height>30</height><visible>0</visible>") +
                            Dialog("d", Hidden()),
                        50, 50));
    ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    // PickControl() goes by where controls were drawn, so a frame has to run before the first
    // pick.
    RunGuiFrames(1, {});
    CBaseGui* found = nullptr;
    EXPECT_FALSE(GuiManager::PickControl(110, 110, kLayoutMainMenu, &found)) << "drawn 50 further on";
    EXPECT_EQ(found, nullptr);
    // With the offset the button is drawn over x 150 to 210 and y 150 to 180, which holds (160,
    // 160) but not (110, 110).
    EXPECT_TRUE(GuiManager::PickControl(160, 160, kLayoutMainMenu, &found));
    EXPECT_EQ(found->GetName(), "under") << "the invisible button on top is skipped";
    EXPECT_TRUE(GuiManager::PickControl(355, 155, kLayoutMainMenu, &found));
    EXPECT_EQ(found->GetName(), "inner") << "a child layout wins over its owner";
    EXPECT_TRUE(GuiManager::PickControl(420, 210, kLayoutMainMenu, &found));
    EXPECT_EQ(found->GetName(), "holder");
    EXPECT_FALSE(GuiManager::PickControl(500, 400, kLayoutMainMenu, &found)) << "dialogs of the layout are skipped";

    Find("d")->Open();
    RunGuiFrames(1, {});
    // The OK child is drawn at 400 + 50 + 20 = 470 and 300 + 50 + 60 = 410, so (480, 420) falls
    // inside it.
    EXPECT_TRUE(GuiManager::PickControl(480, 420, kLayoutMainMenu, &found));
    EXPECT_EQ(found->GetName(), "ok") << "the open dialog's children come first, drawn with the offset";

    // The type passed here is one to leave out, not one to look for: leaving out dialogs finds the
    // button, and leaving out buttons finds nothing at the same point.
    EXPECT_TRUE(GuiManager::FindControlAt(120, 110, kLayoutMainMenu, kGuiTypeDialog, &found));
    EXPECT_EQ(found->GetName(), "under") << "tested where the control stands, without the offset";
    EXPECT_FALSE(GuiManager::FindControlAt(120, 110, kLayoutMainMenu, kGuiTypeButton, &found));
}

TEST_F(Dialogs, APictureChildShowsItsOwnSpriteOfASheetWhetherTheLayoutOrTheCodeGaveIt)
{
    // A sheet of two 32 x 32 pictures side by side: red on the left, green on the right.
    constexpr uint32_t kRed = 0xFFE02020, kGreen = 0xFF20C040;
    // The two colours make a mistake visible: a picture taken from the wrong half of the sheet, or
    // from the whole of it, brings in red where only green is expected.
    std::vector<uint32_t> sheet(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) sheet[static_cast<size_t>(y * 64 + x)] = x < 32 ? kRed : kGreen;
    vfs_.Add("Data/Test/sheet.png", PngBytes(sheet, 64, 32));
    script_ += "Texture tex_sheet { filename = \"Data/Test/sheet.png\" }\n"
               "Sprite spt_left { texture = tex_sheet rect = 0, 0, 32, 32 }\n"
               "Sprite spt_right { texture = tex_sheet rect = 32, 0, 32, 32 }\n";
    // The extended script replaces the file of the same name. It must be in place before Load(),
    // because the child layout looks its sprites up there.
    vfs_.Add("Data/Test/gui.res", script_);
    vfs_.Add("Data/Test/dialog.xml",
             LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><width>200</width><height>100</height>"
                             "<sprites><spt>spt_panel</spt></sprites>") +
                        Ctrl("<type>BackGround</type><name>given</name><pos x=\"20\" y=\"20\"/><width>32</width>"
                             "<height>32</height>") +
                        Ctrl("<type>BackGround</type><name>named</name><pos x=\"120\" y=\"20\"/><width>32</width>"
                             "<height>32</height><sprites><spt>spt_right</spt></sprites>")));
    Load(Dialog("d", Hidden()));
    CXDialog* d = Find("d");
    // The layout gives this child no sprite, so whatever it shows comes from the SetSprite() call
    // below.
    CBaseGui* given = d->GetChild("given");
    ASSERT_NE(given, nullptr);
    hgeSprite* right = d->GetChildLayout()->resources->GetSprite("spt_right");
    ASSERT_NE(right, nullptr);
    // As a game hands a dialog the picture of a found object.
    given->SetSprite(right);
    given->SetImageSet(0);
    d->Open();
    RunGuiFrames(40, {});
    const std::vector<DWORD> screen = LastScreen();
    // The dialog stands at (400, 300); each picture's middle, clear of its edges.
    EXPECT_EQ(PixelsUnlike(screen, 428, 328, 24, 24, kGreen), 0) << "the sprite given by the code";
    EXPECT_EQ(PixelsUnlike(screen, 528, 328, 24, 24, kGreen), 0) << "the sprite named by the layout";
}

namespace {

// These tests run on the sample game's own main menu, whose exit_dialog has the sounds and the
// particle systems that the handmade dialogs above lack.
class SampleDialogs : public SampleGuiTest {};

}  // namespace

TEST_F(SampleDialogs, OpeningAndClosingPlayTheirSoundsForACurrentProfileOnly)
{
    ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    auto* exit = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutMainMenu, "exit_dialog"));
    ASSERT_NE(exit, nullptr);
    // The counts are compared as differences, so sounds played before this point do not matter.
    const int opens = PlayCount("splash_apear"), closes = PlayCount("splash_disapear");
    exit->Open();
    EXPECT_EQ(PlayCount("splash_apear"), opens + 1);
    EXPECT_GT(LastPlayVolume("splash_apear"), 0);
    exit->Close(false);
    EXPECT_EQ(PlayCount("splash_disapear"), closes + 1);

    // Without the window focus the sound still counts as played, but at volume 0.
    WindowFocused = false;
    exit->Open();
    EXPECT_EQ(PlayCount("splash_apear"), opens + 2);
    EXPECT_EQ(LastPlayVolume("splash_apear"), 0) << "silent without the focus";
    exit->Close(true);
    // The flag is global, so it is set back before the next part, which is about the profile
    // alone.
    WindowFocused = true;

    SetTestProfile(false);
    exit->Open();
    exit->Close(true);
    // Without a current profile neither sound is started at all, so both counts stay where the two
    // earlier rounds left them.
    EXPECT_EQ(PlayCount("splash_apear"), opens + 2);
    EXPECT_EQ(PlayCount("splash_disapear"), closes + 2);
}

TEST_F(SampleDialogs, ParticlesRunAroundTheFrameWhileTheEffectLastsAndStopWithoutOne)
{
    ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    auto* exit = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutMainMenu, "exit_dialog"));
    ASSERT_EQ(exit->GetParticleSystems().size(), 2u);
    exit->Open();
    RunGuiFrames(2, {});
    // An age below -1 marks a stopped system; -1 or more means that it is still running.
    for (ParticleSystem* p : exit->GetParticleSystems()) EXPECT_GE(p->GetAge(), -1.0f) << "emitting while it grows";
    // If the dialog grows in about 29 frames, as in the first test, its one second effect ends
    // near frame 89. Frame 62 is still inside it, and frame 122, after the next run, is past it.
    RunGuiFrames(60, {});
    EXPECT_EQ(exit->GetState(), CXDialog::kStateIdle);
    EXPECT_FLOAT_EQ(exit->GetParticleAlpha(), 255.0f);
    // The effect lasts "effect_active" (1) seconds after the dialog has grown.
    RunGuiFrames(60, {});
    for (ParticleSystem* p : exit->GetParticleSystems()) EXPECT_LT(p->GetAge(), -1.0f) << "stopped";
}
