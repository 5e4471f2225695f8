#pragma once
// The real engine, headless, as the benchmarks of this folder drive it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "EngineGlobal.h"

// Starts g_Hge headless on a 1024 x 768 back buffer; false, with the benchmark marked failed, when it cannot.
inline bool StartHeadlessEngine(benchmark::State& state)
{
    setenv("GAME_HEADLESS", "1", 1);
    g_Hge = hgeCreate(HGE_VERSION);
    g_Hge->System_SetState(HGE_SCREENWIDTH, 1024);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, 768);
    g_Hge->System_SetState(HGE_WINDOWED, true);
    if (!g_Hge->System_Initiate()) {
        state.SkipWithError("no engine");
        return false;
    }
    return true;
}

// Waits for the drawing to finish once, so the last frames are not left queued.
inline void FinishDrawing()
{
    std::vector<DWORD> px;
    int w = 0, h = 0;
    g_Hge->System_ReadPixels(px, w, h);
}

inline void StopHeadlessEngine()
{
    g_Hge->System_Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}
