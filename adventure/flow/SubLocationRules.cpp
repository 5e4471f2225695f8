/*
 * Keeps one table of parsed opening rules and answers from it whether a sub-location is open.
 * BuildSubLocationRules must run for a location before CheckSubLocationRules is asked about it,
 * because the check uses its location argument just to confirm that n exists. All rules of a
 * sub-location must hold, and TestSubLocationRule reads the current profile anew for each one.
 * IsLastGameOfSubLocation does not use the table; it looks at CurrentLocation.
 */
#include "SubLocationRules.h"

#include <cstdlib>

#include "GameFlowGlobals.h"
#include "GameResult.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"

namespace {

SubLocationRuleTable g_rules;

int Number(const std::string& text)
{
    return std::atoi(text.c_str());
}

}  // namespace

const SubLocationRuleTable& SubLocationRules()
{
    return g_rules;
}

void BuildSubLocationRules(const TLocation& location)
{
    g_rules.clear();
    for (const TSubLocation& sub : location.Location) {
        // An entry appears only when a rule is pushed, so a sub-location without rules has none
        // and counts as open.
        for (SubLocationRule& rule : ParseOpeningRules(sub.enable_work_dependes))
            g_rules[sub.n][rule.kind].push_back(std::move(rule));
    }
}

bool CheckSubLocationRules(int32_t n, const TLocation& location, bool* moodAllowed)
{
    if (!location.FindSubLocation(n)) return false;
    auto entry = g_rules.find(n);
    if (entry == g_rules.end()) return true;
    bool mood = true;
    for (const auto& [kind, rules] : entry->second) {
        for (const SubLocationRule& rule : rules) {
            // Each test first resets mood to true and the loop stops at the first failure, so a
            // false mood can come only from the rule that failed.
            if (!TestSubLocationRule(kind, rule, &mood)) {
                if (moodAllowed) *moodAllowed = mood;
                return false;
            }
        }
    }
    if (moodAllowed) *moodAllowed = mood;
    return true;
}

bool TestSubLocationRule(int kind, const SubLocationRule& rule, bool* moodAllowed)
{
    if (moodAllowed) *moodAllowed = true;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return false;
    const ProfileProgress& p = profile->progress;
    const std::string& value = rule.value;
    switch (kind) {
    case OpeningRuleKind::SubLocation: {
        auto it = p.game_results.find(Number(value));
        return it != p.game_results.end() && it->second.sub_location_flag2;
    }
    case OpeningRuleKind::Game: {
        auto it = p.game_results.find(Number(rule.first));
        // The stored game must be past the given one: for a second part of 2, a stored 3 passes
        // and a stored 2 does not, unless sub_location_flag2 is set.
        return it != p.game_results.end() && (Number(rule.second) < it->second.game || it->second.sub_location_flag2);
    }
    case OpeningRuleKind::SubGame:
        if (!rule.second.empty()) {
            // With a second part given, the first is ignored and a link in any one result is
            // enough.
            const int index = Number(rule.second);
            for (const auto& [key, result] : p.game_results)
                if (result.linked_games.count(index)) return true;
            return false;
        }
        return p.done_game_names.count(rule.first) > 0;
    case OpeningRuleKind::Window: return p.item_flags.count(value) > 0;
    case OpeningRuleKind::FinishWindow: {
        // Unlike Window, which needs just the key, this kind also needs its flag to be true.
        auto it = p.item_flags.find(value);
        return it != p.item_flags.end() && it->second;
    }
    case OpeningRuleKind::MinEmotion:
    case OpeningRuleKind::MaxEmotion: {
        auto record = p.location_records.find(CurrentPlayerIndex);
        const int mood = record == p.location_records.end() ? LocationRecord().mood : record->second.mood;
        const bool holds = kind == OpeningRuleKind::MinEmotion ? mood >= Number(value) : mood <= Number(value);
        if (!holds && moodAllowed) *moodAllowed = false;
        return holds;
    }
    default: return false;
    }
}

bool IsLastGameOfSubLocation(int32_t n, const GameResult& result)
{
    if (!result.sub_location_flag1 && !result.sub_location_flag2) return false;
    for (const TSubLocation& sub : CurrentLocation.Location) {
        if (sub.n != n || sub.Games.empty()) continue;
        for (const TGame& game : sub.Games) {
            if (game.n != result.game) continue;
            // Compared by address, so the position in the list decides: in games 4, 7, 9 a result
            // at 9 is the last and one at 7 is not.
            if (&game == &sub.Games.back()) return true;
            break;
        }
    }
    return false;
}
