/*
 * Leaves every definition unchanged and accepts null, since it reads nothing.
 */
#include "ShapeDefGeometry.h"

void RepairShapeDef(b2ShapeDef*)
{
}
