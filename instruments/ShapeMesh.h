#pragma once
// The debug outlines of a body's shapes, drawn by its entity while the debug-draw flag is set.
// PLACEHOLDER until the physics drawing is built: no meshes are made and nothing is drawn.
#include "Engine.h"
#include "b2Math.h"

struct b2Body;

struct ShapeMesh {};

// The meshes of the body's shapes; null when there is nothing to draw.
ShapeMesh* BuildShapeMeshes(b2Body* body);
void FreeShapeMeshes(ShapeMesh* meshes);
// At the body's position and angle, in the colour given.
void DrawShapeMeshes(const ShapeMesh* meshes, const b2Vec2& position, float angle, DWORD colour);
