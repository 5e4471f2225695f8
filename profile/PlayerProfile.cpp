#include "PlayerProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>


#include "CursorSet.h"
#include "GameParamsFormat.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "SoundManager.h"
#include "UserDataFolder.h"

bool PlayerProfile::InitProfile(const char* profileName, const char* rankName)
{
    if (!profileName || !rankName) return false;
    name = profileName;
    rank_name = rankName;
    ApplyDefaultSettings();
    WriteProfileFile();
    return true;
}

void PlayerProfile::ApplyDefaultSettings()
{
    const TDefSettings& d = GameParams.default_settings;
    settings.music_volume = d.music_volume;
    settings.sound_volume = d.sound_volume;
    settings.full_screen = d.full_screen;
    settings.custom_cursor = d.custom_cursor;
}

void PlayerProfile::ApplySettings()
{
    const SoundId music = SoundManager::GetBackgroundMusicId();
    if (music != -1) {
        SoundManager::SetVolume(music, settings.music_volume, false);
        SoundManager::Play(music, true, settings.music_volume);
    }
    CursorSet::SelectCursor(settings.custom_cursor ? kCursorSystem : kCursorDefault);
}

void PlayerProfile::SetSettings(const ProfileSettings& replacement)
{
    settings = replacement;
    ApplySettings();
}

void PlayerProfile::SetMusicVolume(int volume)
{
    const SoundId music = SoundManager::GetBackgroundMusicId();
    if (music != -1) SoundManager::SetVolume(music, volume, false);
}

void PlayerProfile::SetEffectsVolume(int volume)
{
    SoundManager::SetEffectsVolume(volume);
}

std::string PlayerProfile::SettingsFileBytes() const
{
    std::string bytes;
    bytes.reserve(kSettingsFileFixedBytes + name.size() + rank_name.size());
    AppendProfileString(&bytes, name);
    AppendProfileString(&bytes, rank_name);
    AppendInt32(&bytes, settings.music_volume);
    AppendInt32(&bytes, settings.sound_volume);
    AppendInt32(&bytes, settings.jigsaw_difficulty);
    AppendBool(&bytes, settings.full_screen);
    AppendBool(&bytes, settings.custom_cursor);
    AppendBool(&bytes, settings.relax_mode);
    AppendBool(&bytes, settings.play_back);
    AppendBool(&bytes, settings.jigsaw_image);
    AppendBool(&bytes, settings.jigsaw_picture);
    AppendBool(&bytes, settings.jigsaw_cells);
    AppendBool(&bytes, settings.jigsaw_extra);
    return bytes;
}

bool PlayerProfile::WriteProfileFile()
{
    if (!IsSafeFolderName(name)) return false;
    const std::string folder = ProfileManager::ProfileFolder(name);
    if (folder.empty()) return false;
    if (!ProfileManager::CreateFolder(folder)) {
        LogProfileProblem("Cannot save %s: its folder %s cannot be made (%s)",
                          ProfileManager::SettingsFilePath(name).c_str(), folder.c_str(), std::strerror(errno));
        return false;
    }
    return WriteFileReplacing(ProfileManager::SettingsFilePath(name), SettingsFileBytes());
}

bool PlayerProfile::ReadProfileFile(const char* path)
{
    ApplyDefaultSettings();
    if (!path) return false;
    bool read = false;
    std::string damage;
    {
        ProfileFileReader file;
        if (!file.Open(path)) return false;
        name.clear();
        read = file.ReadProfileString(&name) && file.ReadProfileString(&rank_name) &&
               file.ReadInt32(&settings.music_volume) && file.ReadInt32(&settings.sound_volume) &&
               file.ReadInt32(&settings.jigsaw_difficulty) && file.ReadBool(&settings.full_screen) &&
               file.ReadBool(&settings.custom_cursor) && file.ReadBool(&settings.relax_mode) &&
               file.ReadBool(&settings.play_back) && file.ReadBool(&settings.jigsaw_image) &&
               file.ReadBool(&settings.jigsaw_picture) && file.ReadBool(&settings.jigsaw_cells) &&
               file.ReadBool(&settings.jigsaw_extra);
        if (read) file.ExpectEnd();
        damage = file.Damage();
    }  // closed before it is written back
    if (!read) {
        // Left out, its folder stays; a new profile of that name would write over it.
        KeepDamagedFile(path, std::string("Settings file ") + path + " cannot be read (" + damage +
                                  "); its profile is left out");
        return false;
    }
    // The stored name picks the folder the file is written back to: one that leaves the profiles is refused.
    // Left out, the file could still be written over by a profile made later in its folder: kept aside too.
    if (!IsSafeFolderName(name)) {
        KeepDamagedFile(path, std::string("Settings file ") + path +
                                  " names no profile that may have a folder; it is left out");
        return false;
    }
    // A file that names another profile, whose own settings file is there, would overwrite that profile's
    // data with its own: it is left out, and both files stay as they are.
    const std::filesystem::path own(path);
    std::error_code ec;
    if (own.parent_path() != std::filesystem::path(ProfileManager::ProfileFolder(name)) &&
        std::filesystem::is_regular_file(ProfileManager::SettingsFilePath(name), ec)) {
        KeepDamagedFile(path, std::string("Profile file ") + path + " names the profile \"" + name +
                                  "\", which has a file of its own; not read");
        return false;
    }
    // Completed on disk below: what it held is kept aside first.
    if (!damage.empty())
        KeepDamagedFile(path, std::string("Settings file ") + path + " is damaged (" + damage +
                                  "); the settings it lacks take their defaults");
    // Volumes outside what the controls show, from a damaged or hand-edited file.
    settings.music_volume = std::clamp(settings.music_volume, kMinVolume, kMaxVolume);
    settings.sound_volume = std::clamp(settings.sound_volume, kMinVolume, kMaxVolume);
    settings.jigsaw_difficulty = std::clamp(settings.jigsaw_difficulty, 0, kMaxJigsawDifficulty);
    // Ranked by the saved score: the settings file alone would give every start the lowest rank.
    SerializeProgress(true);
    UpdateRank();
    WriteProfileFile();
    return true;
}

void PlayerProfile::UpdateRank()
{
    const std::vector<ProfileRank>& ranks = ProfileManager::Ranks();
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (it->MinScores <= score) {
            rank_name = it->name;
            return;
        }
    }
}
