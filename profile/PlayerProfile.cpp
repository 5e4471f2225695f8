#include "PlayerProfile.h"

#include "CursorSet.h"
#include "SoundManager.h"


void PlayerProfile::ApplySettings()
{
    const SoundId music = SoundManager::GetBackgroundMusicId();
    if (music != -1) {
        SoundManager::SetVolume(music, settings.music_volume, false);
        SoundManager::Play(music, true, settings.music_volume);
    }
    CursorSet::SelectCursor(settings.custom_cursor ? kCursorSystem : kCursorDefault);
}

bool PlayerProfile::LoadProgress()
{
    return false;  // nothing is saved yet
}

void PlayerProfile::WriteProfileFile()
{
}
