/*
 * Holds the engine pointer and a log hook that tests it per line, so the hook can precede the
 * engine.
 */
#include "EngineGlobal.h"

#include <cstdio>
#include <string>

#include "DataFileLog.h"

hgeEngine* g_Hge = nullptr;

void InstallEngineDataFileLog()
{
    InstallDataFileLog([](const std::string& line) {
        if (g_Hge) g_Hge->System_Log("%s", line.c_str());
        else std::fprintf(stderr, "%s\n", line.c_str());
    });
}
