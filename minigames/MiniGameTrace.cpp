#include "MiniGameTrace.h"

#include "EngineGlobal.h"

void TraceMiniGame(const char* event, const std::string& details)
{
    if (!g_Hge) return;
    std::string line = details;
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    g_Hge->System_Trace(event, line.c_str());
}
