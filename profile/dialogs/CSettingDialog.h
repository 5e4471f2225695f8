#pragma once
// The settings dialog: the current profile's music and sound volumes on two sliders with percent labels, and
// its full-screen, own-cursor, play-back and relax-mode flags on four check boxes. Volumes and the two display
// flags take effect while the player moves them; OK stores everything in the profile and writes its settings
// file, cancel gives back the full screen and cursor of the opening and applies the stored settings again.
#include "CXDialog.h"

class CCheckBox;
class CStatusCheck;
class CText;

class CSettingDialog : public CXDialog {
public:
    void Render() override;
    bool Init() override;
    void Close(bool ok) override;
    // The controls take the current profile's values (the layout's stay without a profile).
    void Open() override;

    CStatusCheck* GetMusicSlider() const;
    CStatusCheck* GetSoundSlider() const;
    CCheckBox* GetCheckBox(const char* name) const;

private:
    void ShowPercent(int labelId, int sliderId, int* shown);

    int musicPercId_ = -1;
    int musicSliderId_ = -1;
    int soundPercId_ = -1;
    int soundSliderId_ = -1;
    // The values the labels show, so a label's text changes only when its slider's value does.
    int musicShown_ = -1;
    int soundShown_ = -1;
    // The current profile when the dialog opened (only compared, never followed) and its display flags then.
    const void* openedProfile_ = nullptr;
    bool openedFullScreen_ = false;
    bool openedCustomCursor_ = false;
};

// The check boxes of the four flags.
inline constexpr const char* kSettingFullScreenBox = "ch_fullscreen";
inline constexpr const char* kSettingCustomCursorBox = "ch_custom_cur";
inline constexpr const char* kSettingPlayBackBox = "ch_play_back";
inline constexpr const char* kSettingRelaxModeBox = "ch_relax_mode";
