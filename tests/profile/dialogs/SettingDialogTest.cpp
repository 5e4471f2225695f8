// The settings dialog of the sample main menu, driven through the engine with a real current profile in a
// user data folder of the test's own: what it shows when it opens, what takes effect while it is open, what
// OK stores and writes and what cancel restores.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CCheckBox.h"
#include "CStatusCheck.h"
#include "CSettingDialog.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "SoundManager.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Where the sample dialog's parts are on the screen (the dialog stands at (272, 204)).
constexpr float kMusicBarX = 432, kMusicBarY = 288;  // the music bar's left end, mid-height
// The sound bar has the same left end as the music bar and lies 50 lower. The bars are 200 wide,
// so one percent is 2 pixels.
constexpr float kSoundBarX = 432, kSoundBarY = 338;
// These pairs are x and y, in the order in which Click reads them.
constexpr float kFullScreenBox[] = {326, 390};
constexpr float kCustomCursorBox[] = {536, 390};
constexpr float kOkButton[] = {422, 520};
constexpr float kCancelButton[] = {602, 520};

// A missing file reads as an empty string, so a test that compares contents first has to make sure
// that there were some.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture for the sample layout with one real profile, "Tester". It changes state of the whole
// process (the environment, the game parameters and the profile manager), which TearDown has to
// put back.
class SettingsDialog : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // mkdtemp replaces the six X in place, so it needs a buffer it may write to, and the
        // string holds the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "settings_dialog_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Set before Startup, so that the profile is made in the test's folder and not in the
        // player's own.
        setenv(kUserDataVariable, folder_.c_str(), 1);
        savedParams_ = GameParams;
        GameParams.default_player_name = "Tester";
        GameParams.default_settings = {60, 40, false, false};
        // Drops the profiles an earlier test may have left. Startup then makes "Tester" from the
        // defaults above, which therefore have to be set first.
        ProfileManager::ResetForTesting();
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        profile_->ApplySettings();
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        dialog_ = dynamic_cast<CSettingDialog*>(FindGuiControl(kLayoutMainMenu, "setting_dialog"));
        ASSERT_NE(dialog_, nullptr);
        events_.Watch(dialog_, {kGuiDialogOk, kGuiDialogCancel});
        // The music reaches the profile's volume before a test begins.
        Run(90, {});
    }
    // The controls go before the profiles they work on, and the folder goes last. The error code
    // keeps a failed removal from throwing.
    void TearDown() override
    {
        SampleGuiTest::TearDown();
        ProfileManager::ResetForTesting();
        GameParams = savedParams_;
        unsetenv(kUserDataVariable);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Frames as the shell runs them: the GUI, then the sound fades.
    static void Run(int frames, const std::vector<ScriptedInput>& script)
    {
        // A volume changes gradually, so without the sound update after a frame the music would
        // stay at its old level.
        RunGuiFrames(frames, script, [](int) { SoundManager::Update(g_Hge->Timer_GetDelta()); });
    }
    void OpenAndSettle()
    {
        dialog_->Open();
        // Gives the opening time to finish, with the pointer kept away from the dialog; the state
        // check below fails if 45 frames are too few.
        Run(45, {MoveAt(1, 1000, 20)});
        ASSERT_EQ(dialog_->GetState(), CXDialog::kStateIdle);
        ASSERT_EQ(GetTopModalDialog(), dialog_);
    }
    static void Click(const float* at) { Run(6, ClickAt(1, at[0], at[1])); }
    static void ClickBar(float x, float y) { Run(6, ClickAt(1, x, y)); }
    std::string Prf() const { return folder_ + "/Profiles/Tester/Tester.prf"; }
    // A missing label gives a text of its own, so a failure can be told from a label that is
    // empty.
    static std::string Label(CSettingDialog* dialog, const char* name)
    {
        auto* label = dynamic_cast<CText*>(dialog->GetChild(name));
        return label ? label->GetText() : "(none)";
    }
    // The device volume the mixer gets for a volume of 0..100.
    static int Device(int volume) { return volume == 0 ? 0 : volume / 2 + 50; }

    std::string folder_;
    TGameParams savedParams_;
    // Borrowed from the manager; the test that resets the manager does not use it afterwards.
    PlayerProfile* profile_ = nullptr;
    CSettingDialog* dialog_ = nullptr;
    EventCounter events_;
};

}  // namespace

TEST_F(SettingsDialog, OpeningShowsTheProfilesSettingsAndThePercentages)
{
    // Set before the opening, because that is when the dialog copies the profile's settings into
    // its controls.
    profile_->settings.music_volume = 30;
    profile_->settings.sound_volume = 85;
    profile_->settings.full_screen = true;
    profile_->settings.play_back = true;
    OpenAndSettle();
    ASSERT_NE(dialog_->GetMusicSlider(), nullptr);
    ASSERT_NE(dialog_->GetSoundSlider(), nullptr);
    EXPECT_EQ(dialog_->GetMusicSlider()->GetValue(), 30);
    EXPECT_EQ(dialog_->GetSoundSlider()->GetValue(), 85);
    // The handle's x is relative to the bar: 30 * 200 / 100 = 60.
    EXPECT_FLOAT_EQ(dialog_->GetMusicSlider()->GetHandle()->GetX(), 60.0f) << "30 percent of the 200-wide bar";
    EXPECT_EQ(Label(dialog_, "music_perc"), "30%");
    EXPECT_EQ(Label(dialog_, "sound_perc"), "85%");
    const struct {
        const char* box;
        bool checked;
    } boxes[] = {{kSettingFullScreenBox, true},
                 {kSettingCustomCursorBox, false},
                 {kSettingPlayBackBox, true},
                 {kSettingRelaxModeBox, false}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        ASSERT_NE(dialog_->GetCheckBox(b.box), nullptr);
        EXPECT_EQ(dialog_->GetCheckBox(b.box)->IsChecked(), b.checked);
    }
}

TEST_F(SettingsDialog, TheMusicSliderChangesTheMusicWhileOpenAndCancelRestoresIt)
{
    const char* music = "DefaultBackMusic";
    // Device(60) is 60 / 2 + 50 = 80. For 75 the division drops the half, which gives 37 + 50 =
    // 87.
    ASSERT_EQ(OwnChannelVolume(music), Device(60));
    OpenAndSettle();
    // 150 pixels along a bar of 200 is 75 percent.
    ClickBar(kMusicBarX + 150, kMusicBarY);
    EXPECT_EQ(dialog_->GetMusicSlider()->GetValue(), 75);
    Run(60, {});
    EXPECT_EQ(OwnChannelVolume(music), Device(75)) << "the music follows the slider";
    EXPECT_EQ(Label(dialog_, "music_perc"), "75%");
    EXPECT_EQ(profile_->settings.music_volume, 60) << "the profile changes only with OK";

    Click(kCancelButton);
    EXPECT_EQ(events_[kGuiDialogCancel], 1);
    EXPECT_FALSE(dialog_->IsVisible());
    Run(60, {});
    EXPECT_EQ(OwnChannelVolume(music), Device(60)) << "back to the stored volume";
    EXPECT_EQ(profile_->settings.music_volume, 60);
}

TEST_F(SettingsDialog, TheFullScreenBoxChangesTheProfileAtOnceAndCancelGivesBackTheModeOfTheOpening)
{
    const std::string stored = ReadFile(Prf());
    // Without this check a missing file would read as empty both times and the later comparison
    // would pass.
    ASSERT_FALSE(stored.empty());
    OpenAndSettle();
    Click(kFullScreenBox);
    EXPECT_TRUE(dialog_->GetCheckBox(kSettingFullScreenBox)->IsChecked());
    EXPECT_TRUE(profile_->settings.full_screen) << "the render function reads it in the same frame";
    Click(kFullScreenBox);
    EXPECT_FALSE(profile_->settings.full_screen) << "unchecking switches back";
    // The third click leaves the mode switched on, so that the cancel has something to undo.
    Click(kFullScreenBox);
    ASSERT_TRUE(profile_->settings.full_screen);

    Click(kCancelButton);
    EXPECT_EQ(events_[kGuiDialogCancel], 1);
    EXPECT_FALSE(profile_->settings.full_screen) << "cancel gives back the window";
    EXPECT_EQ(ReadFile(Prf()), stored) << "nor is the settings file written";

    // Opened in full screen, a cancel after switching it off gives full screen back.
    profile_->settings.full_screen = true;
    // The value to restore is taken at each opening, so the second cancel must give full screen
    // and not the window of the first round.
    OpenAndSettle();
    Click(kFullScreenBox);
    ASSERT_FALSE(profile_->settings.full_screen);
    Click(kCancelButton);
    EXPECT_TRUE(profile_->settings.full_screen);
}

TEST_F(SettingsDialog, TheCursorBoxSelectsTheSystemCursorAtOnceAndCancelGivesBackTheGamesCursor)
{
    OpenAndSettle();
    Click(kCustomCursorBox);
    EXPECT_TRUE(profile_->settings.custom_cursor);
    // The setting works in reverse on the engine: custom_cursor on means that the system pointer
    // is no longer hidden.
    EXPECT_FALSE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the system pointer shows";
    Click(kCustomCursorBox);
    EXPECT_FALSE(profile_->settings.custom_cursor);
    Click(kCustomCursorBox);
    ASSERT_TRUE(profile_->settings.custom_cursor);

    Click(kCancelButton);
    EXPECT_EQ(events_[kGuiDialogCancel], 1);
    EXPECT_FALSE(profile_->settings.custom_cursor);
    EXPECT_TRUE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the game's own cursor again";
}

// What the profile held when the dialog's OK reached its listeners.
ProfileSettings g_settingsAtOk;
// Tells a callback that ran from one that did not, since the stored settings alone would not show
// it. It is reset before use because it outlives a test.
bool g_heardOk = false;

// A plain function without captures, so it passes on what it saw through the two globals above.
void RememberSettingsAtOk(void*, void*)
{
    g_heardOk = true;
    if (const PlayerProfile* profile = ProfileManager::GetCurrentProfile()) g_settingsAtOk = profile->settings;
}

TEST_F(SettingsDialog, OkStoresEverySettingWritesTheFileAndKeepsTheJigsawOptionsBeforeItsListenersHearIt)
{
    // The difficulty and the cells have no control in this dialog and must come through OK
    // unchanged. Relax mode starts on, so that clearing its box below is a real change.
    profile_->settings.jigsaw_difficulty = 3;
    profile_->settings.jigsaw_cells = false;
    profile_->settings.relax_mode = true;
    std::error_code ec;
    // With the file gone, finding it with the right bytes at the end proves that OK wrote it.
    fs::remove(Prf(), ec);
    // Its address serves as the identity of the subscription, so the listener has to be removed
    // before this variable goes out of scope.
    int listener = 0;
    g_heardOk = false;
    GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogOk, dialog_, &listener, RememberSettingsAtOk);
    OpenAndSettle();
    // 50 of 200 pixels is 25 percent; the click on the left end of the sound bar gives 0.
    ClickBar(kMusicBarX + 50, kMusicBarY);
    ClickBar(kSoundBarX, kSoundBarY);
    Click(kFullScreenBox);
    dialog_->GetCheckBox(kSettingRelaxModeBox)->SetChecked(false);
    dialog_->GetCheckBox(kSettingPlayBackBox)->SetChecked(true);
    // Lets the percentage label catch up before it is read.
    Run(2, {});
    EXPECT_EQ(Label(dialog_, "sound_perc"), "0%");
    Click(kOkButton);
    EXPECT_EQ(events_[kGuiDialogOk], 1);
    EXPECT_EQ(events_[kGuiDialogCancel], 0);

    // Fields not set here keep their defaults, and the comparison covers them too, relax mode
    // among them.
    ProfileSettings expected;
    expected.music_volume = 25;
    expected.sound_volume = 0;
    expected.full_screen = true;
    expected.play_back = true;
    expected.jigsaw_difficulty = 3;
    expected.jigsaw_cells = false;
    EXPECT_EQ(profile_->settings, expected) << "the jigsaw's difficulty and options as the player had them";
    ASSERT_TRUE(g_heardOk);
    EXPECT_EQ(g_settingsAtOk, expected) << "stored before the OK is heard (the jigsaw reads it there)";
    EXPECT_EQ(ReadFile(Prf()), profile_->SettingsFileBytes());
    Run(60, {});
    EXPECT_EQ(OwnChannelVolume("DefaultBackMusic"), Device(25));
    GuiEventRegistry::RemoveListener(&listener);
}

TEST_F(SettingsDialog, WithoutAProfileTheControlsKeepTheLayoutsValuesAndOkOnlyCloses)
{
    const std::string stored = ReadFile(Prf());
    // Takes the current profile away after the fixture has loaded the dialog, so the controls have
    // nothing to show but the layout's values.
    ProfileManager::ResetForTesting();
    const int musicBefore = OwnChannelVolume("DefaultBackMusic");
    OpenAndSettle();
    EXPECT_EQ(dialog_->GetMusicSlider()->GetValue(), 50) << "the layout's value";
    EXPECT_FALSE(dialog_->GetCheckBox(kSettingFullScreenBox)->IsChecked());
    ClickBar(kMusicBarX + 180, kMusicBarY);
    Click(kFullScreenBox);
    Run(60, {});
    // The slider was moved to 90 percent, yet without a profile the music must not follow it.
    EXPECT_EQ(OwnChannelVolume("DefaultBackMusic"), musicBefore);
    Click(kOkButton);
    EXPECT_EQ(events_[kGuiDialogOk], 1);
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(ReadFile(Prf()), stored);
}

TEST_F(SettingsDialog, TheMainMenuLayoutNamesTheDialogsControls)
{
    // The dialog looks up its parts by these names, so renaming one in the layout would cut it off
    // from the code.
    for (const char* name : {"music_perc", "music_status_check", "sound_perc", "sound_status_check",
                             kSettingFullScreenBox, kSettingCustomCursorBox, kSettingPlayBackBox, kSettingRelaxModeBox}) {
        SCOPED_TRACE(name);
        EXPECT_NE(dialog_->GetChild(name), nullptr);
    }
    EXPECT_NE(dialog_->GetOkControl(), nullptr);
    EXPECT_NE(dialog_->GetCancelControl(), nullptr);
}
