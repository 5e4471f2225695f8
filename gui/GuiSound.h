#pragma once
// The sounds of buttons and dialogs, by name, at the current profile's sound volume while the window has the
// focus and silent otherwise; nothing without a current profile or for a name the sound manager lacks.
#include <string_view>

void PlayGuiSound(std::string_view name);
