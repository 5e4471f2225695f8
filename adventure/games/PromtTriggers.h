#pragma once
// The triggers of a game's promts, by the kind number a "promts" piece names: after some seconds, when an
// object of a name is found, when a number of objects has been found.
#include <string_view>

namespace PromtTrigger {
constexpr int Time = 0;
constexpr int Find = 1;
constexpr int Count = 2;
}  // namespace PromtTrigger

inline constexpr const char* PromtTriggerNames[] = {"time", "find", "count"};

// The kind of a trigger name (exact), -1 for none.
int PromtTriggerKind(std::string_view name);

// The shown-once key of a promt: player block, sub-location, game, token.
inline constexpr const char* kPromtKeyFormat = "%s_%d_%d_%s";
inline constexpr const char* kPromtDialogName = "promt_dialog";
