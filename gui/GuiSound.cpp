/*
 * Resolves the name to a sound id, then reads the profile's volume, and plays only when both
 * succeed.
 */
#include "GuiSound.h"

#include <string>

#include "CurrentProfile.h"
#include "ShellState.h"
#include "SoundManager.h"

void PlayGuiSound(std::string_view name)
{
    if (name.empty()) return;
    const SoundId id = SoundManager::GetSoundId(std::string(name).c_str());
    if (id == -1) return;
    CurrentProfileSettings settings;
    if (!ReadCurrentProfileSettings(&settings)) return;
    // Without focus the sound still starts, but at volume 0.
    const int volume = WindowFocused ? settings.sound_volume : 0;
    SoundManager::SetVolume(id, volume, false);
    SoundManager::Play(id, false, volume);
}
