/*
 * Defines the shared shell values; focus is assumed until a callback reports otherwise.
 */
#include "ShellState.h"

std::atomic<bool> WindowFocusFlag{true};
std::atomic<float> LoadingProgress{0.0f};
BitmapFont* GuiDebugFont = nullptr;
