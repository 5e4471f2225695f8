#include "ProfileManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    UserFolderLock lock;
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

bool ProfileManager::Startup()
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
        std::string holder;
        if (s.lock.Folder() != s.userData && !s.lock.Acquire(s.userData, &holder)) {
            LogProfileProblem("The user data folder %s is in use by another copy of the game%s%s%s; this copy "
                              "does not start, so that neither writes over the other's profiles",
                              s.userData.c_str(), holder.empty() ? "" : " (process ", holder.c_str(),
                              holder.empty() ? "" : ")");
            s.userData.clear();
            return false;
        }
        CreateFolder(ProfilesFolder());
    }
    LoadRanks(kRankTablePath);
    if (!s.userData.empty()) ScanProfileFolder(ProfilesFolder().c_str(), nullptr, kScanRecordSettings);

    if (LoadAllProfiles()) {
        SelectProfile(ReadOptionsFile());
        GetCurrentProfile();
        WriteOptionsFile();
        return true;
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
    return true;
}

void ProfileManager::ReleaseUserFolder()
{
    ManagerState& s = State();
    s.lock.Release();
    s.userData.clear();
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
    if (!name || !rankName || !IsAcceptedProfileName(name)) return;
    PlayerProfile profile;
    if (!profile.InitProfile(name, rankName)) return;
    // A profile whose file could not be written (the save said why in the log) would be gone at the next
    // start: it is not offered as made.
    std::error_code ec;
    if (!State().userData.empty() && !fs::is_regular_file(SettingsFilePath(profile.name), ec)) return;
    State().profiles.insert_or_assign(profile.name, std::move(profile));
}

namespace {

// The player's files of a profile folder that go along with a rename: NAME.save, NAME.level and the copies
// kept of damaged files, that is every file named NAME.<something> but the settings file.
std::vector<std::string> FilesToMove(const std::string& folder, const std::string& stem)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > stem.size() + 1 && name.compare(0, stem.size() + 1, stem + ".") == 0 &&
            name != stem + kSettingsFileExtension && it->is_regular_file(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Moves without ever replacing a file already at the target.
bool MoveFile(const std::string& from, const std::string& to)
{
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

}  // namespace

bool ProfileManager::RenameProfile(const std::string& oldName, const std::string& newName)
{
    ManagerState& s = State();
    auto& profiles = s.profiles;
    if (profiles.count(newName) || !profiles.count(oldName) || !IsAcceptedProfileName(newName))
        return false;
    PlayerProfile copy = profiles.at(oldName);
    copy.name = newName;
    if (!s.userData.empty()) {
        const std::string oldFolder = ProfileFolder(oldName);
        const std::string newFolder = ProfileFolder(newName);
        const std::string oldStem = fs::path(oldFolder).filename().string();
        const std::string newStem = fs::path(newFolder).filename().string();
        std::error_code ec;
        const bool folderWasThere = fs::exists(newFolder, ec);
        // The old folder goes only once the new settings file is in place, and the saved progress moves with
        // the profile: progress not loaded this run is otherwise lost.
        if (!copy.WriteProfileFile()) {
            if (!folderWasThere) fs::remove(newFolder, ec);  // only when empty
            return false;
        }
        std::vector<std::pair<std::string, std::string>> moved;
        for (const std::string& name : FilesToMove(oldFolder, oldStem)) {
            const std::string from = oldFolder + "/" + name;
            const std::string to = newFolder + "/" + newStem + name.substr(oldStem.size());
            if (MoveFile(from, to)) {
                moved.emplace_back(from, to);
                continue;
            }
            // Half a move would leave two profiles, each with part of the files: everything goes back.
            LogProfileProblem("Cannot rename the profile \"%s\": %s cannot be moved to %s (%s); nothing was renamed",
                              oldName.c_str(), from.c_str(), to.c_str(), std::strerror(errno));
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) MoveFile(it->second, it->first);
            unlink(SettingsFilePath(newName).c_str());
            if (!folderWasThere) fs::remove(newFolder, ec);
            return false;
        }
        DeleteProfileFolder(profiles.at(oldName));
    }
    profiles.erase(oldName);
    profiles.insert_or_assign(newName, std::move(copy));
    // The renamed profile stays the current one, in memory and for the next start.
    if (s.currentName == oldName) {
        s.currentName = newName;
        WriteOptionsFile();
    }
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
            // Only the folder's own NAME.prf: "NAME.prf.save" or a kept damaged copy is no settings file.
            if (folderName && name == std::string(folderName) + kSettingsFileExtension)
                State().settingsPaths[folderName] = full;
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

std::string ProfileManager::FolderName(const std::string& name)
{
    const std::string utf8 = FolderNameInUtf8(name);
    if (utf8 == name) return name;
    // A folder an earlier build named in the code page is read where it is, unless a UTF-8 one is there.
    const std::string profiles = ProfilesFolder();
    std::error_code ec;
    if (!profiles.empty() && !fs::exists(profiles + "/" + utf8, ec) && fs::is_directory(profiles + "/" + name, ec))
        return name;
    return utf8;
}

std::string ProfileManager::ProfileFolder(const std::string& name)
{
    const std::string profiles = ProfilesFolder();
    return profiles.empty() ? std::string() : profiles + "/" + FolderName(name);
}

std::string ProfileManager::ProfileFilePath(const std::string& name, const char* extension)
{
    const std::string profiles = ProfilesFolder();
    if (profiles.empty()) return std::string();
    const std::string folder = FolderName(name);
    return profiles + "/" + folder + "/" + folder + extension;
}

std::string ProfileManager::SettingsFilePath(const std::string& name)
{
    return ProfileFilePath(name, kSettingsFileExtension);
}

std::string ProfileManager::ProgressFilePath(const std::string& name)
{
    return ProfileFilePath(name, kProgressFileExtension);
}

bool ProfileManager::CreateFolder(const std::string& path)
{
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    const int error = errno;
    struct stat st;
    if (error == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = error == EEXIST ? ENOTDIR : error;  // for the caller's log line
    return false;
}

void ProfileManager::SetCurrentProfileForTesting(PlayerProfile* profile)
{
    State().testProfile = profile;
}

void ProfileManager::ResetForTesting()
{
    State() = ManagerState();
}
