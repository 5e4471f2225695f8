#pragma once
// The numeric GAME_* variables of a run, checked before anything starts: a value that is not a number of the
// right kind ends the run with a message instead of being read as 0 (GAME_FRAMES=abc once ran for ever).
#include <string>

// "" when every numeric GAME_* variable that is set holds a value of its kind; otherwise a message naming
// the variable and its value. `lookup` reads a variable (null when unset); the default reads the environment.
std::string CheckRunOptions(const char* (*lookup)(const char* name) = nullptr);
