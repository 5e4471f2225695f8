#pragma once

#include "b2Settings.h"

struct PhysTimeStep
{
    float dt = 0.0f;
    float inv_dt = 0.0f;
    int32 iterations = 0;
    // This step's dt times the previous step's inverse dt.
    float dtRatio = 0.0f;
};

// The one record shared by all worlds, written at the start of every step.
PhysTimeStep& CurrentTimeStep();
