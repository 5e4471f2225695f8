#include "InstallLayout.h"

// The build sets these from the install layout; the defaults are the usual prefix layout.
#ifndef GAME_VERSION
#define GAME_VERSION "0.0.0"
#endif
#ifndef GAME_MODULE_DIR_FROM_PROGRAM
#define GAME_MODULE_DIR_FROM_PROGRAM "../lib/hidden-adventure"
#endif
#ifndef GAME_DATA_DIR_FROM_PROGRAM
#define GAME_DATA_DIR_FROM_PROGRAM "../share/hidden-adventure"
#endif

std::string ProgramVersion()
{
    return GAME_VERSION;
}

std::string InstalledModuleFolder(const std::string& programFolder)
{
    return programFolder + GAME_MODULE_DIR_FROM_PROGRAM "/";
}

std::string InstalledDataFolder(const std::string& programFolder)
{
    return programFolder + GAME_DATA_DIR_FROM_PROGRAM "/";
}
