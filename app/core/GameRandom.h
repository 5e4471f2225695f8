#pragma once
// The game's own random generator for shuffles and choices: values 0 to 32767, seeded from the millisecond
// clock. In a headless run the clock is the engine's and the start seed comes from GAME_SEED, so runs repeat.
#include <cstdint>

constexpr int kGameRandomMax = 32767;

// The next value, 0 to 32767. Safe from any thread.
int NextGameRandom();

void SeedGameRandom(uint32_t seed);

// Milliseconds of the clock the reseed uses: the real monotonic clock, or in a headless run the engine's timer
// offset by GAME_SEED.
uint32_t GameRandomClock();
