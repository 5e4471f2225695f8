#pragma once
// The rules of a game's own achievements, by the kind number an "achievements" piece names, and the award
// dialogs, sounds and texts that show them.
#include <string_view>

namespace GameAchievementKind {
constexpr int End = 0;
constexpr int Find = 1;  // never awarded
constexpr int Attentiveness = 2;
constexpr int FalseClicks = 3;
constexpr int FindsAll = 4;
constexpr int Speed = 5;
}  // namespace GameAchievementKind

inline constexpr const char* GameAchievementKinds[] = {"end",         "find",     "attentiveness",
                                                       "false_clicks", "finds_all", "speed"};

// The kind of a rule name (exact), -1 for none.
int GameAchievementKindOf(std::string_view name);

// An award shows the dialog of number kind + 1.
inline constexpr const char* kAwardDialogFormat = "find_global_obj_dialog%d";
// A found part of a global object shows this one.
inline constexpr const char* kGlobalObjectDialogName = "find_global_obj_dialog";
inline constexpr const char* kCongratulationChild = "rich_text_congratulation";
inline constexpr const char* kAwardTextChild = "rich_text_desc";
inline constexpr const char* kAwardSpriteChild = "Data_Spt";
inline constexpr const char* kCongratulationKey = "congratulation";
inline constexpr const char* kAwardSound = "get_achi";
inline constexpr const char* kGlobalPartSound = "find_global_object";
inline constexpr const char* kGlobalObjectFullSound = "find_global_object_full";
// "false_clicks" thresholds of this and more never qualify; "speed" ones of this and more neither.
inline constexpr int kFalseClicksCeiling = 100;
inline constexpr double kSpeedCeiling = 10000.0;
