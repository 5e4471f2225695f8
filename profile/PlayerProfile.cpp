#include "PlayerProfile.h"

#include "SoundManager.h"

bool FreePlayMode = false;

void PlayerProfile::ApplySettings()
{
    const SoundId music = SoundManager::GetBackgroundMusicId();
    if (music != -1) {
        SoundManager::SetVolume(music, settings.music_volume, false);
        SoundManager::Play(music, true, settings.music_volume);
    }
}

bool PlayerProfile::LoadProgress()
{
    return false;  // nothing is saved yet
}

void PlayerProfile::WriteProfileFile()
{
}
