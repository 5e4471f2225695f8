/*
 * Both steps are empty, so calling them changes and draws nothing.
 */
#include "Wind.h"

void Wind::UpdateWind(float)
{
}

void Wind::RenderWind()
{
}
