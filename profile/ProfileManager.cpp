#include "ProfileManager.h"

#include "CurrentProfile.h"

namespace {

PlayerProfile* g_current = nullptr;

bool ReadCurrentSettings(CurrentProfileSettings* out)
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return false;
    const ProfileSettings& s = profile->settings;
    out->music_volume = s.music_volume;
    out->sound_volume = s.sound_volume;
    out->full_screen = s.full_screen;
    out->custom_cursor = s.custom_cursor;
    out->relax_mode = s.relax_mode;
    return true;
}

}  // namespace

void ProfileManager::Startup()
{
    SetCurrentProfileReader(ReadCurrentSettings);
}

PlayerProfile* ProfileManager::GetCurrentProfile()
{
    return g_current;
}

void ProfileManager::SetCurrentProfileForTesting(PlayerProfile* profile)
{
    g_current = profile;
}
