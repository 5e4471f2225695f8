/*
 * Starts set, so no load counts as running until one clears it.
 */
#include "LevelLoading.h"

std::atomic<bool> LevelLoadedFlag{true};
