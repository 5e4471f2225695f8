#pragma once
// The find games' lines of the run's trace (GAME_TRACE): "<frame> <event> <details>", names as the data writes
// them.
#include <string>

#include "EngineGlobal.h"

inline void TraceFindEvent(const char* event, const std::string& details)
{
    if (g_Hge) g_Hge->System_Trace(event, details.c_str());
}
