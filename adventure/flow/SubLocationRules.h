#pragma once
// The opening rules of sub-locations: the texts of each sub-location's "enable_work_dependes", parsed into one
// table by BuildSubLocationRules and evaluated against the current profile's progress. The location map draws
// places and passages open or closed by them, the find game asks them before an entrance leads anywhere, and
// the game flow before it follows a game's request for another sub-location.
#include <cstdint>
#include <map>
#include <vector>

#include "LocationFormat.h"

struct GameResult;

// Sub-location n -> rule kind -> its rules in file order.
using SubLocationRuleTable = std::map<int32_t, std::map<int, std::vector<SubLocationRule>>>;

// The one table, refilled by every build (tests read it).
const SubLocationRuleTable& SubLocationRules();

// Empties the table and fills it from the location's sub-locations.
void BuildSubLocationRules(const TLocation& location);

// Whether sub-location n of the location is open for the current profile. False when the location has no
// sub-location n; true when n has no rules (moodAllowed left as the caller set it). Otherwise the first rule
// that fails, by kind and then in order, gives false; *moodAllowed then tells whether a mood rule closed it.
bool CheckSubLocationRules(int32_t n, const TLocation& location, bool* moodAllowed = nullptr);

// One rule against the current profile (false without one); a failing mood rule clears *moodAllowed.
bool TestSubLocationRule(int kind, const SubLocationRule& rule, bool* moodAllowed);

// Whether the result stands at the last game of sub-location n of CurrentLocation: only a result of a
// finished sub-location (either flag) can.
bool IsLastGameOfSubLocation(int32_t n, const GameResult& result);
