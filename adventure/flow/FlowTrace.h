#pragma once
// The game flow's lines of the run's trace (GAME_TRACE): "<frame> <event> <details>", names as the data writes
// them.
#include "EngineGlobal.h"

inline void TraceFlowEvent(const char* event, const char* details)
{
    if (g_Hge) g_Hge->System_Trace(event, details);
}
