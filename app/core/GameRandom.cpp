#include "GameRandom.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "EngineGlobal.h"

namespace {

// GAME_SEED when set, else 1.
uint32_t StartSeed()
{
    const char* s = std::getenv("GAME_SEED");
    return s && *s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 1u;
}

std::atomic<uint32_t> g_state{StartSeed()};

uint32_t Step(uint32_t state)
{
    return state * 214013u + 2531011u;
}

}  // namespace

int NextGameRandom()
{
    // A linear congruential generator whose bits 16 to 30 make the value; the update is one atomic step so the
    // loader thread and the main thread never share a half-written state.
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = Step(state);
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & kGameRandomMax);
}

void SeedGameRandom(uint32_t seed)
{
    g_state.store(seed, std::memory_order_relaxed);
}

uint32_t GameRandomClock()
{
    if (g_Hge && g_Hge->System_IsHeadless())
        return StartSeed() + static_cast<uint32_t>(static_cast<double>(g_Hge->Timer_GetTime()) * 1000.0);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
