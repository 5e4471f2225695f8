#pragma once
// The text form of scripted input, one event a line:
//   <frame> move <x> <y>          mouse position in engine screen units (the virtual screen's, in a window)
//   <frame> press|release left|right|middle
//   <frame> wheel <n>
//   <frame> keydown|keyup <SDL key name>   e.g. Escape, Return, Left, A, F5, "Left Shift"
//   <frame> text <UTF-8 text>     typed characters, one reaches the game per frame
//   <frame> focus lost|gained     the window loses or regains the input focus
// Empty lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

#include "Engine.h"

// keyFromName maps an SDL key name to the engine's key code (0 unknown). False with a message naming the
// first bad line.
bool ParseInputScript(const std::string& text, int (*keyFromName)(const char*), std::vector<ScriptedInput>& out,
                      std::string& error);
