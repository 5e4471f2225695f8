#pragma once
// Where a sprite effect drew: the physics gadgets hand one to their effects and keep what comes back for the
// replay of a level.
#include <cstdint>

struct GadgetRenderRecord {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    uint32_t colour = 0;
};
