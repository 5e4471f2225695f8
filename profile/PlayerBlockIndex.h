#pragma once
// The active player block of the game flow (`CurrentPlayerIndex`), defined with the profiles, which read it
// (the inventory of the block, the time recorded with a game result); the game flow sets it.
#include <cstdint>

extern int32_t CurrentPlayerIndex;
