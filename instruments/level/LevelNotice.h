#pragma once
// A line the physics layout shows the player for a few seconds above the level: a lost run, a map the editor
// saved or loaded. It goes in the layout's text "notice_text"; without that control nothing is shown.
#include <string>

inline constexpr const char* kNoticeControl = "notice_text";
inline constexpr float kNoticeSeconds = 3.0f;
// Seconds of a notice that stays until it is hidden.
inline constexpr float kNoticeUntilHidden = -1.0f;

// The text, shown from now for the seconds given.
void ShowLevelNotice(const std::string& text, float seconds = kNoticeSeconds);
// Counts the time down and hides the text when it is over; every frame of the physics scene.
void UpdateLevelNotice(float dt);
void HideLevelNotice();
// The notice's text while it shows; empty otherwise.
std::string LevelNoticeText();
// A translated text by its key; the words given when the translation has none.
std::string TranslatedOr(const char* key, const char* words);
