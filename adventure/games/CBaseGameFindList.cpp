// The game base's find list: the candidates of the "finds" parameter, the choice of the listed types, the
// HUD list box of what is left to find, and the tests the find kinds make on every click.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>

#include "CBaseGame.h"
#include "CBaseListBox.h"
#include "CWorldObject.h"
#include "EngineGlobal.h"
#include "FindList.h"
#include "HiddenObjectWorld.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "RulePieces.h"
#include "ShellState.h"
#include "TextHelpers.h"
#include "Utilities.h"

namespace {

// Looks at the type alone, so an entry with a count below 1 still makes its type a candidate.
bool IsCandidate(const std::vector<FindEntry>& candidates, const std::string& type)
{
    return std::any_of(candidates.begin(), candidates.end(), [&](const FindEntry& c) { return c.first == type; });
}

}  // namespace

int CurrentMood()
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return kDefaultMood;
    const auto& records = profile->progress.location_records;
    auto record = records.find(CurrentPlayerIndex);
    return record == records.end() ? kDefaultMood : record->second.mood;
}

// Both ends belong to the range: limits 2 and 5 accept moods 2 to 5. An object without a
// description is out of range.
bool IsInMoodRange(const CWorldObject* object)
{
    const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
    if (!desc) return false;
    const int mood = CurrentMood();
    return desc->min_emotion <= mood && mood <= desc->max_emotion;
}

// Replaces the candidates and rebuilds the list from them. In free play the text is ignored and
// findCount is overwritten; otherwise findCount must already hold its value, since BuildFindList
// sizes the list by it.
void CBaseGame::SetFinds(const std::string& finds)
{
    mandatoryFinds.clear();
    optionalFinds.clear();
    if (FreePlayMode) {
        // Every type of the scene, but the decor and the parts of composites.
        std::map<std::string, int32_t> counts;
        for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
            for (const CWorldObject* object : field.objects) {
                const THidingObjectDesc* desc = object->GetDescription();
                if (desc && object->combiMutex < 1 && !desc->decor) ++counts[desc->type];
            }
        optionalFinds.assign(counts.begin(), counts.end());
        findCount = kFreePlayFindCount;
    } else {
        ParseFindsText(finds, &mandatoryFinds, &optionalFinds);
    }
    BuildFindList();
}

// Appends to both vectors, so the caller clears them first. "cup#3*" becomes a mandatory cup with
// count 3, as atoi stops at the star, and "cup#3" an optional one; a piece without '#' is skipped.
void CBaseGame::ParseFindsText(const std::string& finds, std::vector<FindEntry>* mandatory,
                               std::vector<FindEntry>* optional)
{
    for (const std::string& piece : SplitRulePieces(finds)) {
        const size_t hash = piece.find('#');
        if (hash == std::string::npos) continue;
        const FindEntry entry(piece.substr(0, hash), std::atoi(piece.c_str() + hash + 1));
        (piece.back() == '*' ? mandatory : optional)->push_back(entry);
    }
}

// Works in stages: draw the candidates, give them the places still free, replace their counts by
// what is placed in the scene, trim the total to findCount, then fill the box. The draw is random,
// so a second call may list other types. Without a list box findList stays empty.
void CBaseGame::BuildFindList()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    shownInstances = 0;
    findList.clear();
    if (findListBox) {
        findListBox->Clear();
        std::vector<FindEntry> mandatory, optional;
        for (const FindEntry& entry : mandatoryFinds)
            if (IsFindable(entry)) mandatory.push_back(entry);
        for (const FindEntry& entry : optionalFinds)
            if (IsFindable(entry)) optional.push_back(entry);
        // Optional types are dropped at random until no more than findCount remain; mandatory ones
        // take no part in this draw.
        while (static_cast<int64_t>(optional.size()) > findCount) {
            const int last = static_cast<int>(optional.size()) - 1;
            optional.erase(optional.begin() + EngineRandomInt(0, last));
        }
        // Only the first entry changes places, possibly with itself; the others keep their order.
        if (optional.size() >= 2) std::swap(optional[0], optional[EngineRandomInt(0, static_cast<int>(optional.size()) - 1)]);
        // The mandatory entries go first, in reverse order.
        for (const FindEntry& entry : mandatory) optional.insert(optional.begin(), entry);

        std::vector<FindEntry> candidates = mandatoryFinds;
        candidates.insert(candidates.end(), optionalFinds.begin(), optionalFinds.end());
        // Only finds of the list's own types take its places: a key or a revealed secret found on the way does
        // not, or a restored game would lose rows it still has to find.
        int64_t found = 0;
        for (const auto& [type, count] : foundCounts)
            if (IsCandidate(candidates, type)) found += count;
        // A candidate of no count takes no place; one without a description takes a place unlisted.
        int64_t skipped = 0;
        // The limit grows with each skipped entry so that it costs no place. With findCount 5 and
        // 2 found, indexes 0 to 2 are read; one skip among them extends this to index 3, and three
        // entries are still considered.
        for (size_t i = 0; i < optional.size() && static_cast<int64_t>(i) < skipped + findCount - found; ++i) {
            const bool uncounted = std::any_of(candidates.begin(), candidates.end(), [&](const FindEntry& c) {
                return c.first == optional[i].first && c.second < 1;
            });
            if (uncounted) {
                ++skipped;
                continue;
            }
            if (world.GetDescriptionByType(optional[i].first.c_str())) findList.push_back(optional[i]);
        }
    }
    // This counts distinct types, not finds: with findCount 3, finds of three candidate types
    // empty the list, however many of each were found.
    int64_t foundTypes = 0;
    for (const auto& [type, count] : foundCounts)
        if (IsCandidate(mandatoryFinds, type) || IsCandidate(optionalFinds, type)) ++foundTypes;
    if (foundTypes >= findCount) findList.clear();
    for (FindEntry& entry : findList)
        if (const THidingObjectDesc* desc = world.GetDescriptionByType(entry.first.c_str())) {
            // The count from the parameter gives way to the number in the scene: "cup#2" with four
            // cups placed becomes 4.
            int32_t placed = 0;
            CountInstances(desc, &placed);
            entry.second = placed;
        }
    // More instances than there are to find: taken away one by one from the back.
    int64_t total = 0;
    for (const FindEntry& entry : findList) total += entry.second;
    // For findCount 5 and counts 3, 2, 4 the excess is 4: the last entry falls to 1 in three steps
    // and is erased in the fourth, leaving 3 and 2. Finds already made are not subtracted here;
    // FillFindListBox does that.
    for (int64_t excess = total - findCount; excess > 0; --excess) {
        auto it = std::find_if(findList.rbegin(), findList.rend(), [](const FindEntry& e) { return e.second > 0; });
        if (it == findList.rend()) break;
        if (it->second > 1)
            --it->second;
        else
            findList.erase(std::next(it).base());
    }
    FillFindListBox();
}

// Rebuilds the rows from findList without drawing again, so the chosen types stay. The box and
// listedDescriptions are cleared together because each row carries an index into that vector.
void CBaseGame::FillFindListBox()
{
    if (!findListBox) return;
    shownInstances = 0;
    foundInList = 0;
    findListBox->Clear();
    listedDescriptions.clear();
    findListBox->SetDrawnItemLimit(GetActiveCount());
    // A set, so a type that is both optional and mandatory has its finds added once.
    std::set<std::string> candidateTypes;
    for (const FindEntry& entry : optionalFinds) candidateTypes.insert(entry.first);
    for (const FindEntry& entry : mandatoryFinds) candidateTypes.insert(entry.first);
    for (const std::string& type : candidateTypes)
        if (auto found = foundCounts.find(type); found != foundCounts.end()) foundInList += found->second;
    if (foundInList >= findCount) return;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const FindEntry& entry : findList) {
        // AddFindListRow raises shownInstances, which ends the loop once the rows cover what is
        // left to find.
        if (shownInstances >= findCount - foundInList) break;
        if (const THidingObjectDesc* desc = world.GetDescriptionByType(entry.first.c_str()))
            AddFindListRow(desc, findListBox, entry.second);
    }
    if (g_Hge) {
        std::string rows;
        for (const THidingObjectDesc* desc : listedDescriptions) rows += (rows.empty() ? "" : ",") + desc->name;
        g_Hge->System_Trace("find-list", rows.c_str());
    }
}

// The row stands for the smallest of count, the instances placed and the finds left. With count 4,
// 3 placed, findCount 6, 2 found and 2 already shown, it stands for 2. No row is added when that
// number is zero or less.
void CBaseGame::AddFindListRow(const THidingObjectDesc* description, CBaseListBox* listBox, int32_t count)
{
    int32_t placed = 0;
    if (!description || !listBox || !CountInstances(description, &placed)) return;
    int32_t k = std::min(count, placed);
    if (k <= 0) return;
    const int32_t left = findCount - foundInList - shownInstances;
    if (k > left) k = left;
    if (k <= 0) return;
    shownInstances += k;
    std::string name;
    // A row without text would not be listed, and the game would count as complete with the object placed.
    Utf8ToAnsi(description->name_desc.empty() ? description->name : description->name_desc, &name);
    const std::string row = k == 1 ? name : std::string(FormatString(kFindRowCountFormat, name.c_str(), k));
    listedDescriptions.push_back(description);
    // The description was pushed just before, so size minus one is its own index, which
    // RowDescription expects back as userValue.
    listBox->AddItem(row, static_cast<int>(listedDescriptions.size()) - 1);
}

// Gives null for a missing box or row and for an index outside listedDescriptions, so callers must
// test the result.
const THidingObjectDesc* CBaseGame::RowDescription(int row) const
{
    if (!findListBox) return nullptr;
    const CListBoxBaseElement* item = const_cast<CBaseListBox*>(findListBox)->GetItem(row);
    if (!item || item->userValue < 0 || item->userValue >= static_cast<int>(listedDescriptions.size())) return nullptr;
    return listedDescriptions[static_cast<size_t>(item->userValue)];
}

// Matches by type, so any instance of a listed type will do. Rows from GetActiveCount() on are not
// matched even if the box holds them.
bool CBaseGame::IsInFindList(const CWorldObject* object)
{
    if (!object || !findListBox) return false;
    const THidingObjectDesc* desc = object->GetDescription();
    if (!desc) return false;
    const int rows = std::min(findListBox->GetItemCount(), GetActiveCount());
    for (int row = 0; row < rows; ++row) {
        const THidingObjectDesc* listed = RowDescription(row);
        if (listed && listed->type == desc->type) return true;
    }
    return false;
}

// One placed instance within the mood range is enough; the entry's count is not looked at.
bool CBaseGame::IsFindable(const FindEntry& entry)
{
    std::vector<CWorldObject*> placed;
    if (!HiddenObjectWorld::Instance().CollectObjectsByType(entry.first, &placed)) return false;
    return std::any_of(placed.begin(), placed.end(), [](const CWorldObject* o) { return IsInMoodRange(o); });
}

// Counts every collected instance whatever the mood, unlike IsFindable. The count is zeroed first,
// so it is 0 whenever the answer is false.
bool CBaseGame::CountInstances(const THidingObjectDesc* description, int32_t* count)
{
    if (count) *count = 0;
    if (!description) return false;
    std::vector<CWorldObject*> placed;
    if (!HiddenObjectWorld::Instance().CollectObjectsByType(description->type, &placed)) return false;
    if (count) *count = static_cast<int32_t>(placed.size());
    return true;
}
