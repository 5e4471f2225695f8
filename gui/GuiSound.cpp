#include "GuiSound.h"

void PlayGuiSound(std::string_view) {}
