#pragma once
// The geometry of shape definitions: polygon definitions kept convex, counter-clockwise and centred.
// PLACEHOLDER until the overlap queries and shape-definition geometry are built: the repair leaves the
// definition as it is.
struct b2ShapeDef;

void RepairShapeDef(b2ShapeDef* def);
