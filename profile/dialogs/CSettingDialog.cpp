/*
 * Connects the settings controls with the current profile along two paths. The sliders and the two
 * display boxes act on the profile at once through the free callbacks, while the play-back and
 * relax-mode boxes are read only when the dialog closes. Open fills the controls and notes the
 * display flags, and Close either stores a full set of settings or puts those flags back. The
 * profile is looked up anew at each use, and without one the callbacks do nothing.
 */
#include "CSettingDialog.h"

#include "CCheckBox.h"
#include "CStatusCheck.h"
#include "CText.h"
#include "GuiEventRegistry.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "TextHelpers.h"

namespace {

constexpr const char* kMusicPerc = "music_perc";
constexpr const char* kMusicSlider = "music_status_check";
constexpr const char* kSoundPerc = "sound_perc";
constexpr const char* kSoundSlider = "sound_status_check";

// Controls fire with themselves as source, as the base class.
int SliderValue(void* source)
{
    // The void pointer has to become a CBaseGui again first; cast straight to the derived class it
    // would be wrong wherever the base part starts at another address.
    return static_cast<CStatusCheck*>(static_cast<CBaseGui*>(source))->GetValue();
}

bool BoxChecked(void* source)
{
    return static_cast<CCheckBox*>(static_cast<CBaseGui*>(source))->IsChecked();
}

// A box the layout lacks counts as not ticked, so Close can read all four the same way.
bool IsChecked(const CCheckBox* box)
{
    return box && box->IsChecked();
}

void OnMusicMoved(void* source, void*)
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) profile->SetMusicVolume(SliderValue(source));
}

void OnSoundMoved(void* source, void*)
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) profile->SetEffectsVolume(SliderValue(source));
}

void OnCustomCursorToggled(void* source, void*)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    // Set before ApplySettings, which takes no arguments and works from the profile itself.
    profile->settings.custom_cursor = BoxChecked(source);
    profile->ApplySettings();
}

// The render function sets the window mode from the profile every frame, so the display follows at once.
void OnFullScreenToggled(void* source, void*)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    profile->settings.full_screen = BoxChecked(source);
    profile->ApplySettings();
}

void SubscribeToggle(CBaseGui* box, CSettingDialog* dialog, GuiEventCallback callback)
{
    // The callbacks cast their source to CCheckBox unchecked, so a control that is missing or of
    // another class must never be subscribed.
    if (!dynamic_cast<CCheckBox*>(box)) return;
    // Both codes lead to the same callback, which reads the box's state itself and so needs no
    // separate handling for ticking and unticking.
    for (int code : {kGuiClick, kGuiUnlatched}) GuiEventRegistry::Subscribe(kControlEventChannel, code, box, dialog, callback);
}

}  // namespace

CStatusCheck* CSettingDialog::GetMusicSlider() const
{
    // Gives null when the child is no slider; Init, Open and Close check for that.
    return dynamic_cast<CStatusCheck*>(GetChildById(musicSliderId_));
}

CStatusCheck* CSettingDialog::GetSoundSlider() const
{
    return dynamic_cast<CStatusCheck*>(GetChildById(soundSliderId_));
}

CCheckBox* CSettingDialog::GetCheckBox(const char* name) const
{
    return dynamic_cast<CCheckBox*>(GetChild(name));
}

bool CSettingDialog::Init()
{
    if (!CXDialog::Init()) return false;
    musicPercId_ = GetChildId(kMusicPerc);
    musicSliderId_ = GetChildId(kMusicSlider);
    soundPercId_ = GetChildId(kSoundPerc);
    soundSliderId_ = GetChildId(kSoundSlider);
    if (CStatusCheck* music = GetMusicSlider())
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiSliderChanged, music, this, OnMusicMoved);
    if (CStatusCheck* sound = GetSoundSlider())
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiSliderChanged, sound, this, OnSoundMoved);
    SubscribeToggle(GetChild(kSettingCustomCursorBox), this, OnCustomCursorToggled);
    SubscribeToggle(GetChild(kSettingFullScreenBox), this, OnFullScreenToggled);
    return true;
}

void CSettingDialog::Open()
{
    CXDialog::Open();
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // Stored even when null, so that a later cancel compares with this opening and not with an
    // earlier one.
    openedProfile_ = profile;
    if (!profile) return;
    const ProfileSettings& s = profile->settings;
    // The boxes write the two display flags into the profile as they are toggled: cancel gives these back.
    openedFullScreen_ = s.full_screen;
    openedCustomCursor_ = s.custom_cursor;
    if (CStatusCheck* music = GetMusicSlider()) music->SetValue(s.music_volume);
    if (CStatusCheck* sound = GetSoundSlider()) sound->SetValue(s.sound_volume);
    const struct {
        const char* name;
        bool value;
    } boxes[] = {{kSettingFullScreenBox, s.full_screen},
                 {kSettingCustomCursorBox, s.custom_cursor},
                 {kSettingPlayBackBox, s.play_back},
                 {kSettingRelaxModeBox, s.relax_mode}};
    for (const auto& b : boxes)
        if (CCheckBox* box = GetCheckBox(b.name)) box->SetChecked(b.value);
}

// Rewrites the label only when the slider differs from *shown. As that starts at -1, a slider at
// 70 makes the first call write "70%", and later calls return early until the value moves.
void CSettingDialog::ShowPercent(int labelId, int sliderId, int* shown)
{
    auto* label = dynamic_cast<CText*>(GetChildById(labelId));
    auto* slider = dynamic_cast<CStatusCheck*>(GetChildById(sliderId));
    if (!label || !slider || slider->GetValue() == *shown) return;
    *shown = slider->GetValue();
    label->SetText(FormatString("%d%%", *shown));
}

void CSettingDialog::Render()
{
    // The labels are updated before the base class draws, so that a frame shows the percentage of
    // its own slider position.
    ShowPercent(musicPercId_, musicSliderId_, &musicShown_);
    ShowPercent(soundPercId_, soundSliderId_, &soundShown_);
    CXDialog::Render();
}

void CSettingDialog::Close(bool ok)
{
    // Read before the close event: a subscriber may take the dialog's layout away.
    ProfileSettings settings;
    const CStatusCheck* music = GetMusicSlider();
    const CStatusCheck* sound = GetSoundSlider();
    settings.music_volume = music ? music->GetValue() : 0;
    settings.sound_volume = sound ? sound->GetValue() : 0;
    settings.full_screen = IsChecked(GetCheckBox(kSettingFullScreenBox));
    settings.custom_cursor = IsChecked(GetCheckBox(kSettingCustomCursorBox));
    settings.play_back = IsChecked(GetCheckBox(kSettingPlayBackBox));
    settings.relax_mode = IsChecked(GetCheckBox(kSettingRelaxModeBox));

    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (ok && profile) {
        // The dialog has no jigsaw controls: the difficulty and the aids stay as the player set them.
        const ProfileSettings& kept = profile->settings;
        // The local settings object starts from its defaults and replaces the profile's whole set,
        // so a field neither read from a control nor copied here would be reset by each OK. A new
        // setting without a control has to join this list.
        settings.jigsaw_difficulty = kept.jigsaw_difficulty;
        settings.jigsaw_image = kept.jigsaw_image;
        settings.jigsaw_picture = kept.jigsaw_picture;
        settings.jigsaw_cells = kept.jigsaw_cells;
        settings.jigsaw_extra = kept.jigsaw_extra;
        // Stored before the OK is fired: its listeners (the jigsaw) read the new settings.
        profile->SetSettings(settings);
        profile->WriteProfileFile();
    }
    CXDialog::Close(ok);
    // Looked up again because a listener of the close event may have changed the current profile.
    if (!ok && (profile = ProfileManager::GetCurrentProfile())) {
        // The saved flags belong to the profile of the opening; a different profile keeps its own.
        if (profile == openedProfile_) {
            profile->settings.full_screen = openedFullScreen_;
            profile->settings.custom_cursor = openedCustomCursor_;
        }
        // Runs for a changed profile too, so that what was tried out in the dialog gives way to
        // the settings of the profile now current.
        profile->ApplySettings();
    }
}
