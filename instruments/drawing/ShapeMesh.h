#pragma once
// The debug outline of a body: a band along the inside of each circle and polygon of the body, in the body's
// frame about its centre of mass, made once at the body's first ability tick and drawn by its entity at the
// body's pose while the debug-draw flag is set.
#include <vector>

#include "Engine.h"
#include "b2Math.h"

class PhysShape;
struct b2Body;

// How far the band reaches inside the outline.
inline constexpr float kShapeBandWidth = 4.0f;
// Circles get one band segment per this much of their circumference.
inline constexpr float kCircleSegmentLength = 3.0f;

struct ShapeMesh {
    // Each quad's vertices in the body's frame; drawn with z 0.5, no texture, blend mode 2.
    std::vector<hgeQuad> bandQuads;

    // Every quad placed at the pose through the view transform and drawn in the colour.
    void Render(const b2Vec2& position, float angle, DWORD colour) const;
};

// Empties the mesh, then adds the band of each of the body's shapes in shape-list order.
void BuildShapeMeshes(ShapeMesh& mesh, b2Body* body);
// Adds the band of one shape: circles and polygons; other shape types get none.
void BuildShapeMesh(ShapeMesh& mesh, const PhysShape* shape);

// What the body entity calls; both tolerate null.
void FreeShapeMeshes(ShapeMesh* meshes);
void DrawShapeMeshes(const ShapeMesh* meshes, const b2Vec2& position, float angle, DWORD colour);
