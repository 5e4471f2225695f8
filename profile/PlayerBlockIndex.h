#pragma once
// PLACEHOLDER until the game flow is built: the active player block of the game flow (`CurrentPlayerIndex`),
// defined here so the profile can reach it. The game flow takes the definition over and sets it.
#include <cstdint>

extern int32_t CurrentPlayerIndex;
