/*
 * Holds the shared step record in a function-local static, created on first use.
 */
#include "b2TimeStep.h"

PhysTimeStep& CurrentTimeStep()
{
    static PhysTimeStep step;
    return step;
}
