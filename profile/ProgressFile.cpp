// The progress file NAME.save in the profile's folder: the version text, then the fields of the progress in a
// fixed order. Collections are a count and their elements, maps and sets in ascending order.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "EngineGlobal.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "UserDataFolder.h"

// Looks the record up and inserts one with the default values when there is none, so a call meant
// just to read can add a record that the next save then writes.
LocationRecord& ProfileProgress::GetLocationRecord(int32_t playerIndex)
{
    auto it = location_records.find(playerIndex);
    if (it == location_records.end()) {
        LocationRecord fresh;
        // The file stores this id and not the map's key, and the reader files the record under it.
        // Left at 0, the record of block 3 would come back as that of block 0.
        fresh.id = playerIndex;
        it = location_records.emplace(playerIndex, std::move(fresh)).first;
    }
    return it->second;
}

// Takes one piece of the item from the current player block and answers true just when that was
// the last one. With a count of 2 the first call leaves 1 and answers false, the second erases the
// entry and answers true. An item that is not there also gives false, so false does not mean that
// pieces are left.
bool PlayerProfile::ConsumeLocationItem(const std::string& itemName)
{
    std::map<std::string, int32_t>& inventory = progress.GetLocationRecord(CurrentPlayerIndex).inventory;
    auto it = inventory.find(itemName);
    if (it == inventory.end()) return false;
    if (--it->second > 0) return false;
    inventory.erase(it);
    return true;
}

namespace {

// Fields 2 to 26.
void AppendProgressHead(std::string* bytes, const ProfileProgress& p)
{
    // The fields carry no names or tags in the file, so this order must match ReadProgressHead
    // line for line; a field added or moved on one side alone shifts everything after it.
    AppendProfileString(bytes, p.last_location);
    AppendInt32(bytes, p.money);
    // Play time is stored as a whole number, so the fraction is lost with a save and a load: 12.9
    // seconds come back as 12.
    AppendInt32(bytes, TruncateToInt32(p.play_time));
    AppendInt32(bytes, p.player_index);
    AppendBool(bytes, p.free_play_unlocked);
    AppendBool(bytes, p.hints_enabled);
    AppendInt32(bytes, p.current_sub_location);
    // These four flags are stored as 32-bit numbers, unlike the two written with AppendBool above,
    // and are read back by ReadFlagInt32. The widths must stay as they are for existing files to
    // be readable.
    AppendInt32(bytes, p.lab_notice_shown ? 1 : 0);
    AppendInt32(bytes, p.story_finished ? 1 : 0);
    AppendInt32(bytes, p.match3_kind5_seen ? 1 : 0);
    AppendInt32(bytes, p.match3_kind4_seen ? 1 : 0);
    AppendCountMap(bytes, p.found_type_counts);
    AppendCount(bytes, p.tutorial_pages_shown.size());
    for (int32_t page : p.tutorial_pages_shown) AppendInt32(bytes, page);
    AppendStrings(bytes, p.tutorial_hints_shown);
    AppendStrings(bytes, p.spare_names);
    AppendCountMap(bytes, p.owned_items);
    AppendCount(bytes, p.garden_placements.size());
    for (const GardenPlacement& g : p.garden_placements) {
        AppendProfileString(bytes, g.name);
        // Garden positions lose their fraction too, and the spare member is not written at all.
        AppendInt32(bytes, TruncateToInt32(g.x));
        AppendInt32(bytes, TruncateToInt32(g.y));
        AppendInt32(bytes, g.field_id);
    }
    AppendStrings(bytes, p.help_shown_keys);
    AppendStrings(bytes, p.seen_location_keys);
    AppendCount(bytes, p.location_records.size());
    for (const auto& [index, r] : p.location_records) {
        // The map's key is left out; the id stands for it. The inventory comes last here although
        // it sits in the middle of the struct.
        AppendInt32(bytes, r.id);
        AppendInt32(bytes, r.active_sub_location);
        AppendInt32(bytes, r.time_left);
        AppendInt32(bytes, r.map_room);
        AppendInt32(bytes, r.mood);
        AppendInt32(bytes, r.match3_choice);
        AppendCountMap(bytes, r.inventory);
    }
    AppendStrings(bytes, p.found_type_names);
    AppendCount(bytes, p.item_flags.size());
    for (const auto& [flag, on] : p.item_flags) {
        AppendProfileString(bytes, flag);
        AppendBool(bytes, on);
    }
    AppendInt32(bytes, p.total_score);
    AppendStrings(bytes, p.earned_achievements);
    AppendStrings(bytes, p.shown_promt_keys);
}

// Fields 27 to 29.
void AppendProgressTail(std::string* bytes, const ProfileProgress& p)
{
    AppendCount(bytes, p.global_object_parts.size());
    for (const auto& [object, parts] : p.global_object_parts) {
        AppendProfileString(bytes, object);
        AppendStrings(bytes, parts);
    }
    AppendStrings(bytes, p.done_game_names);
    AppendCount(bytes, p.game_results.size());
    // One table goes through all results of the file, and ReadProgressTail does the same with its
    // own, so both sides must handle the results in the same order.
    ResultStateTable states;
    for (const auto& [key, result] : p.game_results) AppendGameResult(bytes, result, &states);
}

// Reads a flag stored as a 32-bit number: any value but 0 counts as set. The flag keeps its old
// value when the read fails.
bool ReadFlagInt32(ProfileFileReader* file, bool* flag)
{
    int32_t value = 0;
    if (!ReadInt32OrZero(file, &value)) return false;
    *flag = value != 0;
    return true;
}

// The least bytes an element of each collection takes in the file: counts are checked against them.
constexpr long kTextBytes = 4;
// The name takes at least 4 bytes, then come three numbers of 4 bytes: 4 + 12 = 16. A field added
// to the element changes this sum.
constexpr long kGardenBytes = 16;
// Six numbers make 24 bytes, and the count of an empty inventory adds 4.
constexpr long kLocationRecordBytes = 28;
// At least 4 bytes for the name and 1 for the flag.
constexpr long kFlagBytes = 5;
// At least 4 bytes for the object's name and 4 for the count of its parts.
constexpr long kObjectPartsBytes = 8;
constexpr long kPageBytes = 4;

bool ReadLocationRecord(ProfileFileReader* file, ProfileProgress* p)
{
    LocationRecord r;
    if (!ReadInt32OrZero(file, &r.id) || !ReadInt32OrZero(file, &r.active_sub_location) ||
        !ReadInt32OrZero(file, &r.time_left) || !ReadInt32OrZero(file, &r.map_room) ||
        !ReadInt32OrZero(file, &r.mood) || !ReadInt32OrZero(file, &r.match3_choice))
        return false;
    // A record replaces the whole record of its id, and only once it was read whole.
    if (!ReadCountMap(file, &r.inventory) || !file->Intact()) return false;
    // The id is copied out first, so the key does not depend on a record that is being moved away.
    const int32_t id = r.id;
    p->location_records.insert_or_assign(id, std::move(r));
    return true;
}

// Fields 2 to 26; the scalars replace the members, the collections add to them.
bool ReadProgressHead(ProfileFileReader* file, ProfileProgress* p)
{
    // The file holds a whole number while the member is a float, so the value takes a detour
    // through this variable.
    int32_t playTime = 0;
    if (!ReadNewProfileString(file, &p->last_location) || !ReadInt32OrZero(file, &p->money) ||
        !ReadInt32OrZero(file, &playTime))
        return false;
    p->play_time = static_cast<float>(playTime);
    if (!ReadInt32OrZero(file, &p->player_index) || !ReadBoolOrFalse(file, &p->free_play_unlocked) ||
        !ReadBoolOrFalse(file, &p->hints_enabled) || !ReadInt32OrZero(file, &p->current_sub_location) ||
        !ReadFlagInt32(file, &p->lab_notice_shown) || !ReadFlagInt32(file, &p->story_finished) ||
        !ReadFlagInt32(file, &p->match3_kind5_seen) || !ReadFlagInt32(file, &p->match3_kind4_seen) ||
        !ReadCountMap(file, &p->found_type_counts))
        return false;
    // The lists are emptied before reading because push_back would otherwise double them whenever
    // the file is loaded again over the same progress. Sets and maps cannot double, but they keep
    // entries that the file does not have.
    p->tutorial_pages_shown.clear();
    if (!ReadElements(file, kPageBytes, [&] {
            int32_t page = 0;
            // An element is added just when its reads succeeded and the file is still intact, so a
            // half-read one stays out. The other collections below follow the same rule.
            if (!ReadInt32OrZero(file, &page) || !file->Intact()) return false;
            p->tutorial_pages_shown.push_back(page);
            return true;
        }))
        return false;
    p->tutorial_hints_shown.clear();
    if (!ReadElements(file, kTextBytes, [&] {
            std::string name;
            if (!ReadNewProfileString(file, &name) || !file->Intact()) return false;
            p->tutorial_hints_shown.push_back(std::move(name));
            return true;
        }))
        return false;
    if (!ReadStringSet(file, &p->spare_names) || !ReadCountMap(file, &p->owned_items)) return false;
    p->garden_placements.clear();
    if (!ReadElements(file, kGardenBytes, [&] {
            GardenPlacement g;
            int32_t x = 0;
            int32_t y = 0;
            const bool read = ReadNewProfileString(file, &g.name) && ReadInt32OrZero(file, &x) &&
                              ReadInt32OrZero(file, &y) && ReadInt32OrZero(file, &g.field_id);
            if (!read || !file->Intact()) return false;
            g.x = static_cast<float>(x);
            g.y = static_cast<float>(y);
            p->garden_placements.push_back(std::move(g));
            return true;
        }))
        return false;
    if (!ReadStringSet(file, &p->help_shown_keys) || !ReadStringSet(file, &p->seen_location_keys) ||
        !ReadElements(file, kLocationRecordBytes, [&] { return ReadLocationRecord(file, p); }) ||
        !ReadStringSet(file, &p->found_type_names))
        return false;
    if (!ReadElements(file, kFlagBytes, [&] {
            std::string flag;
            bool on = false;
            if (!ReadNewProfileString(file, &flag) || !ReadBoolOrFalse(file, &on) || !file->Intact()) return false;
            // When a flag's name occurs twice in the file, the later value wins.
            p->item_flags.insert_or_assign(std::move(flag), on);
            return true;
        }))
        return false;
    // The total score comes after the large collections, so damage in one of those leaves the
    // score that the progress held before the reading.
    return ReadInt32OrZero(file, &p->total_score) && ReadStringSet(file, &p->earned_achievements) &&
           ReadStringSet(file, &p->shown_promt_keys);
}

// Fields 27 to 29.
bool ReadProgressTail(ProfileFileReader* file, ProfileProgress* p)
{
    if (!ReadElements(file, kObjectPartsBytes, [&] {
            std::string object;
            std::set<std::string> parts;
            if (!ReadNewProfileString(file, &object) || !ReadStringSet(file, &parts) || !file->Intact())
                return false;
            // The set of parts is read whole and then replaces the object's old set; it is not
            // merged with it, unlike the sets read straight into the progress.
            p->global_object_parts.insert_or_assign(std::move(object), std::move(parts));
            return true;
        }))
        return false;
    if (!ReadStringSet(file, &p->done_game_names)) return false;
    ResultStateTable states;
    return ReadElements(file, kMinGameResultBytes, [&] {
        GameResult result;
        if (!ReadGameResult(file, &result, &states) || !file->Intact()) return false;
        // The writer is not given the map's key, so finding the place for the result is left to
        // RestoreGameResult, which gets the whole map.
        RestoreGameResult(&p->game_results, result);
        return true;
    });
}

}  // namespace

// False means that the progress was not touched: with an empty damage text the file could not be
// opened, otherwise its version was unreadable or another one. True means that reading began, and
// a damage text then tells that the progress holds just what came before the damage. Callers must
// look at both.
bool ReadProgressFile(const std::string& path, ProfileProgress* progress, std::string* damage)
{
    damage->clear();
    ProfileFileReader file;
    if (!file.Open(path)) return false;
    std::string version;
    // The version must match exactly, since the fields can be read in one order only. A file that
    // begins with "2.0" is refused before any field is read.
    if (!ReadNewProfileString(&file, &version) || version != kProgressFileVersion) {
        *damage = file.Failed() ? file.Damage() : "of version \"" + version + "\"";
        return false;
    }
    // The tail is read just after a complete head, as its place in the file depends on all fields
    // before it. Bytes left over after the last field are checked for as well.
    if (ReadProgressHead(&file, progress) && ReadProgressTail(&file, progress)) file.ExpectEnd();
    *damage = file.Damage();
    return true;
}

// Reads or writes the progress file, depending on the argument. The score is set to 0 first and
// follows the total score just on success, so after a failure it stays 0 and a caller that goes on
// must restore it, as CommitProgressChange does. Reading goes straight into the live progress; a
// caller that wants the file's content alone must empty it beforehand.
bool PlayerProfile::SerializeProgress(bool read)
{
    score = 0;
    if (!IsSafeFolderName(name)) return false;
    const std::string folder = ProfileManager::ProfileFolder(name);
    const std::string path = ProfileManager::ProgressFilePath(name);
    if (folder.empty() || path.empty()) return false;

    if (read) {
        std::string damage;
        // A file that cannot be opened, such as that of a new profile, gives no damage text and so
        // leaves no kept copy and no message.
        if (!ReadProgressFile(path, &progress, &damage)) {
            // Whatever it is, the next save would replace it with a fresh progress.
            if (!damage.empty())
                KeepDamagedFile(path, "Progress file " + path + " cannot be read (" + damage + "); nothing was read");
            return false;
        }
        // Also when the damage lies after the total score: the score read stays the player's.
        score = progress.total_score;
        if (!damage.empty())
            KeepDamagedFile(path, "Progress file " + path + " is damaged (" + damage +
                                      "); the progress read before the damage is kept");
        // The rank shown follows the score just read, not the one the settings file last stored.
        UpdateRank();
        return true;
    }

    if (!ProfileManager::CreateFolder(folder)) {
        LogProfileProblem("Cannot save %s: its folder %s cannot be made (%s)", path.c_str(), folder.c_str(),
                          std::strerror(errno));
        return false;
    }
    // The whole content is put together in memory before the file is touched, so the write gets
    // all fields at once.
    std::string bytes;
    AppendProfileString(&bytes, kProgressFileVersion);
    AppendProgressHead(&bytes, progress);
    AppendProgressTail(&bytes, progress);
    if (!WriteFileReplacing(path, bytes)) return false;
    // The rank is worked out from the new score before the settings file is written, so that file
    // does not keep the rank from before this save.
    score = progress.total_score;
    UpdateRank();
    WriteProfileFile();
    if (g_Hge) g_Hge->System_Trace("progress-saved", name.c_str());
    return true;
}

// In free play nothing is read: the game results are dropped, the rest of the progress, money
// included, stays in memory, and the answer is false. Otherwise true may also mean a progress that
// was read only in part.
bool PlayerProfile::LoadProgress()
{
    if (FreePlayMode) {
        progress.game_results.clear();
        return false;
    }
    return SerializeProgress(true);
}

// Does nothing in free play, so its games leave the file alone. The outcome is not passed on; code
// that must know whether the save worked calls SerializeProgress itself.
void PlayerProfile::SaveProgress()
{
    if (!FreePlayMode) SerializeProgress(false);
}
