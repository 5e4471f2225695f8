/*
 * Makes no meshes and draws nothing; freeing null is allowed.
 */
#include "ShapeMesh.h"

ShapeMesh* BuildShapeMeshes(b2Body*)
{
    return nullptr;
}

void FreeShapeMeshes(ShapeMesh* meshes)
{
    delete meshes;
}

void DrawShapeMeshes(const ShapeMesh*, const b2Vec2&, float, DWORD)
{
}
