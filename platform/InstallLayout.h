#pragma once
// What the installed program is called and where it keeps its module and its data, relative to its own
// folder, so an installed game runs from any prefix without a variable.
#include <string>

inline constexpr const char* kProgramName = "hidden-adventure";
inline constexpr const char* kGameTitle = "Hidden Adventure";

std::string ProgramVersion();

// The folder of the installed modules for a program in programFolder (with a trailing '/').
std::string InstalledModuleFolder(const std::string& programFolder);

// The folder of the installed game data for a program in programFolder (with a trailing '/').
std::string InstalledDataFolder(const std::string& programFolder);
