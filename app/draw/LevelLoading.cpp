/*
 * Keeps the atomic flags through which loader and main thread signal each other; both load flags
 * start true.
 */
#include "LevelLoading.h"

std::atomic<bool> LevelLoadedFlag{true};
std::atomic<bool> LoaderDoneFlag{true};

namespace {
std::atomic<bool> g_stopRequested{false};
}

bool LevelLoadStopRequested()
{
    return g_stopRequested.load(std::memory_order_acquire);
}

void RequestLevelLoadStop(bool stop)
{
    g_stopRequested.store(stop, std::memory_order_release);
}
