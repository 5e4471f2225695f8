/*
 * Gives the shared player block index its one definition, starting at 0.
 */
#include "PlayerBlockIndex.h"

int32_t CurrentPlayerIndex = 0;
