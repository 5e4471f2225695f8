#include "ProfileManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "CurrentProfile.h"
#include "GameParamsFormat.h"
#include "LevelSaveFile.h"
#include "ProfileFile.h"
#include "TextHelpers.h"
#include "UserDataFolder.h"
#include "XmlDocument.h"

namespace fs = std::filesystem;

namespace {

struct ManagerState {
    std::vector<ProfileRank> ranks;
    std::map<std::string, std::string> settingsPaths;  // profile folder name -> its settings file
    std::map<std::string, PlayerProfile> profiles;
    std::string currentName;
    std::string userData;
    PlayerProfile* testProfile = nullptr;
};

ManagerState& State()
{
    static ManagerState state;
    return state;
}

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

const TiXmlElement* FirstChild(const TiXmlElement& parent, const char* name)
{
    return parent.FirstChildElement(name);
}

int32_t ParseScore(const char* text)
{
    if (!text) return 0;
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void ProfileManager::Startup()
{
    ManagerState& s = State();
    s.ranks.clear();
    s.settingsPaths.clear();
    s.profiles.clear();
    s.currentName.clear();
    s.userData = GetUserDataFolder();
    SetCurrentProfileReader(ReadCurrentSettings);

    if (!s.userData.empty()) {
        // The data folder of a fresh account may not exist yet.
        std::error_code ec;
        fs::create_directories(s.userData, ec);
        CreateFolder(ProfilesFolder());
    }
    LoadRanks(kRankTablePath);
    if (!s.userData.empty()) ScanProfileFolder(ProfilesFolder().c_str(), nullptr, kScanRecordSettings);

    if (LoadAllProfiles()) {
        SelectProfile(ReadOptionsFile());
        GetCurrentProfile();
        WriteOptionsFile();
        return;
    }
    // An empty rank table gives the first profile no rank name.
    const std::string rank = s.ranks.empty() ? std::string() : s.ranks.front().name;
    const std::string& name = GameParams.default_player_name;
    CreateProfile(name.c_str(), rank.c_str());
    if (s.profiles.empty() && IsSafeFolderName(name)) {
        // No file could be written: the game still needs a player, kept for this run only.
        PlayerProfile unsaved;
        unsaved.name = name;
        unsaved.rank_name = rank;
        unsaved.ApplyDefaultSettings();
        s.profiles.insert_or_assign(name, std::move(unsaved));
    }
    s.currentName = name;
    WriteOptionsFile();
}

PlayerProfile* ProfileManager::GetCurrentProfile()
{
    ManagerState& s = State();
    if (s.testProfile) return s.testProfile;
    if (s.profiles.empty()) return nullptr;
    if (!s.currentName.empty()) {
        auto it = s.profiles.find(s.currentName);
        if (it != s.profiles.end()) return &it->second;
    }
    auto first = s.profiles.begin();
    s.currentName = first->first;
    return &first->second;
}

PlayerProfile* ProfileManager::FindProfile(const std::string& name)
{
    auto& profiles = State().profiles;
    auto it = profiles.find(name);
    return it == profiles.end() ? nullptr : &it->second;
}

PlayerProfile* ProfileManager::FindCurrentProfile()
{
    PlayerProfile* profile = FindProfile(State().currentName);
    if (!profile) State().currentName.clear();
    return profile;
}

void ProfileManager::SelectProfile(const std::string& name)
{
    ManagerState& s = State();
    s.currentName.clear();
    if (name.empty() || !FindProfile(name)) return;
    s.currentName = name;
    WriteOptionsFile();
}

void ProfileManager::CreateProfile(const char* name, const char* rankName)
{
    if (!name || !rankName || !IsSafeFolderName(name)) return;
    PlayerProfile profile;
    if (!profile.InitProfile(name, rankName)) return;
    // A profile whose file could not be written (the save said why in the log) would be gone at the next
    // start: it is not offered as made.
    std::error_code ec;
    if (!State().userData.empty() && !fs::is_regular_file(SettingsFilePath(profile.name), ec)) return;
    State().profiles.insert_or_assign(profile.name, std::move(profile));
}

bool ProfileManager::RenameProfile(const std::string& oldName, const std::string& newName)
{
    auto& profiles = State().profiles;
    if (profiles.count(newName) || !profiles.count(oldName) || !IsSafeFolderName(newName)) return false;
    PlayerProfile copy = profiles.at(oldName);
    copy.name = newName;
    const bool onDisk = !State().userData.empty();
    if (onDisk) {
        // The old folder goes only once the new settings file is in place, and the saved progress moves with
        // the profile: progress not loaded this run is otherwise lost.
        if (!copy.WriteProfileFile()) {
            std::error_code ec;
            fs::remove(ProfileFolder(newName), ec);  // only when empty
            return false;
        }
        std::error_code ec;
        bool moved = true;
        if (fs::is_regular_file(ProgressFilePath(oldName), ec)) {
            fs::rename(ProgressFilePath(oldName), ProgressFilePath(newName), ec);
            moved = !ec;
        }
        // The physics levels' save goes along too, or the player starts them again.
        if (moved && fs::is_regular_file(LevelSaveFilePath(oldName), ec)) {
            fs::rename(LevelSaveFilePath(oldName), LevelSaveFilePath(newName), ec);
            moved = !ec;
        }
        if (moved) DeleteProfileFolder(profiles.at(oldName));
    }
    profiles.erase(oldName);
    profiles.insert_or_assign(newName, std::move(copy));
    return true;
}

void ProfileManager::DeleteProfile(const std::string& name)
{
    auto& profiles = State().profiles;
    auto it = profiles.find(name);
    if (it == profiles.end()) return;
    DeleteProfileFolder(it->second);
    profiles.erase(it);
}

void ProfileManager::DeleteProfileFolder(const PlayerProfile& profile)
{
    // Only names that stay inside the profiles folder ever reach the map; a test's own record may not.
    if (!IsSafeFolderName(profile.name)) return;
    const std::string folder = ProfileFolder(profile.name);
    if (!folder.empty()) DeleteFolderTree(folder);
}

void ProfileManager::DeleteFolderTree(const std::string& path)
{
    // A profile folder that is a link goes itself; the folder it points to is not the profile's.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        unlink(path.c_str());
        return;
    }
    ScanProfileFolder(path.c_str(), nullptr, kScanDelete);
}

void ProfileManager::ScanProfileFolder(const char* path, const char* folderName, int mode)
{
    if (!path) return;
    std::string folder = path;
    while (!folder.empty() && (folder.back() == '*' || folder.back() == '/')) folder.pop_back();
    if (folder.empty()) return;  // never the root folder

    // Entries in name order, so "the last one found" is the same on every file system.
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().string() < b.path().filename().string();
              });

    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name == "." || name == ".." || name == ".svn") continue;
        const std::string full = folder + "/" + name;
        const fs::file_status status = entry.symlink_status(ec);
        if (ec) continue;
        if (fs::is_symlink(status)) {
            // A link is removed itself, never what it points to.
            if (mode == kScanDelete) unlink(full.c_str());
            continue;
        }
        if (fs::is_directory(status)) {
            if (mode == kScanDelete || (mode == kScanRecordSettings && !folderName))
                ScanProfileFolder(full.c_str(), name.c_str(), mode);
            continue;
        }
        if (name == "Thumbs.db" || name == kOptionsFileName) continue;
        if (mode == kScanRecordSettings) {
            if (folderName && name.find(".prf") != std::string::npos) State().settingsPaths[folderName] = full;
        } else if (mode == kScanDelete) {
            unlink(full.c_str());
        }
    }
    if (mode == kScanDelete) rmdir(folder.c_str());
}

bool ProfileManager::LoadAllProfiles()
{
    ManagerState& s = State();
    for (const auto& [folder, path] : s.settingsPaths) {
        PlayerProfile profile;
        if (!profile.ReadProfileFile(path.c_str())) continue;
        std::string name = profile.name;
        s.profiles.insert_or_assign(std::move(name), std::move(profile));
    }
    return !s.profiles.empty();
}

bool ProfileManager::LoadRanks(const char* path)
{
    if (!path) return false;
    std::vector<ProfileRank>& ranks = State().ranks;
    ranks.clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, "Ranks");
    if (!root) return false;
    for (const TiXmlElement* rank = root->FirstChildElement("Rank"); rank; rank = rank->NextSiblingElement("Rank")) {
        const TiXmlElement* name = FirstChild(*rank, "Name");
        const TiXmlElement* score = FirstChild(*rank, "MinScores");
        if (!name || !score) continue;
        ProfileRank entry;
        // An element without text gives an empty name or a score of 0.
        Utf8ToAnsi(name->GetText() ? name->GetText() : "", &entry.name);
        entry.MinScores = ParseScore(score->GetText());
        ranks.push_back(std::move(entry));
    }
    // Equal least scores keep their file order.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const ProfileRank& a, const ProfileRank& b) { return a.MinScores < b.MinScores; });
    return true;
}

std::string ProfileManager::ReadOptionsFile()
{
    const std::string folder = ProfilesFolder();
    if (folder.empty()) return std::string();
    ProfileFileReader file;
    std::string name;
    if (!file.Open(folder + "/" + kOptionsFileName) || !file.ReadProfileString(&name)) return std::string();
    return name;
}

bool ProfileManager::WriteOptionsFile()
{
    const std::string folder = ProfilesFolder();
    if (folder.empty()) return false;
    std::string bytes;
    AppendProfileString(&bytes, State().currentName);
    return WriteFileReplacing(folder + "/" + kOptionsFileName, bytes);
}

const std::vector<ProfileRank>& ProfileManager::Ranks()
{
    return State().ranks;
}

const std::map<std::string, PlayerProfile>& ProfileManager::Profiles()
{
    return State().profiles;
}

const std::string& ProfileManager::CurrentName()
{
    return State().currentName;
}

const std::map<std::string, std::string>& ProfileManager::SettingsFilePaths()
{
    return State().settingsPaths;
}

const std::string& ProfileManager::UserDataFolder()
{
    return State().userData;
}

std::string ProfileManager::ProfilesFolder()
{
    const std::string& u = State().userData;
    return u.empty() ? std::string() : u + "/Profiles";
}

std::string ProfileManager::ProfileFolder(const std::string& name)
{
    const std::string profiles = ProfilesFolder();
    return profiles.empty() ? std::string() : profiles + "/" + name;
}

std::string ProfileManager::SettingsFilePath(const std::string& name)
{
    const std::string folder = ProfileFolder(name);
    return folder.empty() ? std::string() : folder + "/" + name + ".prf";
}

std::string ProfileManager::ProgressFilePath(const std::string& name)
{
    const std::string folder = ProfileFolder(name);
    return folder.empty() ? std::string() : folder + "/" + name + ".save";
}

bool ProfileManager::CreateFolder(const std::string& path)
{
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st;
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ProfileManager::SetCurrentProfileForTesting(PlayerProfile* profile)
{
    State().testProfile = profile;
}

void ProfileManager::ResetForTesting()
{
    State() = ManagerState();
}
