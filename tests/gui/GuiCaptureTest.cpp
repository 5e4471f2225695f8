// The sample game's menus as the engine draws them, headless, compared with reference captures.
#include "CButton.h"
#include "CCheckBox.h"
#include "CSettingDialog.h"
#include "CStatusCheck.h"
#include "CText.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"

namespace {

// A capture can match its reference only if each run draws the same pixels. The seed, the two
// texts and the frame counts are therefore all fixed, and changing any of them can call for new
// reference pictures.
class SampleCaptures : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // Particles draw from the engine's random numbers: every capture starts from the same ones.
        g_Hge->Random_Seed(1);
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        dynamic_cast<CText*>(FindGuiControl(kLayoutMainMenu, "name_welcome"))->SetText("Player");
        dynamic_cast<CText*>(FindGuiControl(kLayoutMainMenu, "rank_text"))->SetText("Novice");
    }
};

}  // namespace

TEST_F(SampleCaptures, TheMainMenu)
{
    // Long enough for the name to be revealed and its trail to die out.
    RunGuiFrames(150, {MoveAt(1, 1000, 20)});
    ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, "main_menu.png");
}

TEST_F(SampleCaptures, AButtonInEachState)
{
    auto* play = dynamic_cast<CButton*>(FindGuiControl(kLayoutMainMenu, "Play"));
    ASSERT_NE(play, nullptr);
    // With its reactions off the button keeps the state set by hand; otherwise the frame run below
    // could change it before it is drawn.
    play->SetReacts(false);
    // The loop needs the state constants to be consecutive from normal to disabled. The number is
    // part of the picture's name, so renumbering them pairs states with the wrong pictures.
    for (int state = CButton::kStateNormal; state <= CButton::kStateDisabled; ++state) {
        SCOPED_TRACE(state);
        play->SetState(state);
        RunGuiFrames(1, {MoveAt(1, 1000, 20)});
        ExpectRegionMatchesReference(LastScreen(), 392, 150, 240, 44, "button_state_" + std::to_string(state) + ".png");
    }
}

TEST_F(SampleCaptures, TheExitDialogGrowingAndOpen)
{
    auto* exit = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutMainMenu, "exit_dialog"));
    ASSERT_NE(exit, nullptr);
    RunGuiFrames(150, {MoveAt(1, 1000, 20)});
    exit->Open();
    // At 250 percent per second 12 frames bring the dialog to about 51 percent, the middle of its
    // growth. The 30 frames further down carry it past settling.
    RunGuiFrames(12, {});
    ASSERT_EQ(exit->GetState(), CXDialog::kStateGrowing);
    ExpectRegionMatchesReference(LastScreen(), 252, 234, 520, 300, "exit_dialog_growing.png");
    RunGuiFrames(30, {});
    ASSERT_EQ(exit->GetState(), CXDialog::kStateIdle);
    ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, "exit_dialog_open.png");
}

TEST_F(SampleCaptures, TheSettingsDialogOpen)
{
    auto* settings = dynamic_cast<CSettingDialog*>(FindGuiControl(kLayoutMainMenu, "setting_dialog"));
    ASSERT_NE(settings, nullptr);
    RunGuiFrames(150, {MoveAt(1, 1000, 20)});
    settings->Open();
    // The values are set after Open(), so nothing that opening does to these controls can replace
    // them in the picture.
    settings->GetMusicSlider()->SetValue(75);
    settings->GetSoundSlider()->SetValue(20);
    settings->GetCheckBox(kSettingFullScreenBox)->SetChecked(true);
    settings->GetCheckBox(kSettingRelaxModeBox)->SetChecked(true);
    RunGuiFrames(45, {});
    ASSERT_EQ(settings->GetState(), CXDialog::kStateIdle);
    ExpectRegionMatchesReference(LastScreen(), 272, 204, 480, 360, "setting_dialog_open.png");
}
