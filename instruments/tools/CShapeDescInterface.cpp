/*
 * Edits shape definitions with the pointer, as whole shapes or by a single polygon vertex. HitTest
 * or SetParam chooses the definition, Grab decides whether one of its vertices is held, and Drag
 * then moves that vertex or the whole shape. Edits mark WorldStateBlock dirty.
 */
#include "CShapeDescInterface.h"

#include "ShapeDefGeometry.h"
#include "WorldStateBlock.h"
#include "b2ShapeDef.h"

bool g_ToolAlternateMode = false;

void CShapeDescInterface::Drag(float x, float y)
{
    DragStep(x, y);
    if (!g_ToolHeldLatch || !PickedDef()) return;
    if (vertexDef && vertexIndex >= 0 && vertexIndex < vertexDef->vertexCount) {
        // Vertices are stored in the polygon's own frame, so the world drag is turned back by its
        // rotation: at a quarter turn a drag of (0, 5) becomes (5, 0).
        vertexDef->vertices[vertexIndex] += b2MulT(b2Mat22(vertexDef->localRotation), dragDelta);
        WorldStateBlock::dirty = true;
        return;
    }
    PickedDef()->localPosition += dragDelta;
    WorldStateBlock::dirty = true;
}

void CShapeDescInterface::Release()
{
    if (g_ToolAlternateMode)
        ReleaseAlternate();
    else
        ReleaseNormal();
}

void CShapeDescInterface::DeleteSelected()
{
    if (WorldStateBlock::RemoveShapeDef(PickedDef())) pickedObject = nullptr;
    vertexDef = nullptr;
    vertexIndex = -1;
}

bool CShapeDescInterface::HitTest(float x, float y)
{
    const b2Vec2 point(x, y);
    b2PolyDef* poly = nullptr;
    // Vertices are tried first, so a vertex wins over a shape lying under the same point.
    const int vertex = WorldStateBlock::PickPolyDefVertex(point, &poly, true);
    if (vertex >= 0) {
        pickedObject = poly;
        return true;
    }
    b2ShapeDef* def = WorldStateBlock::PickShapeDef(point, nullptr, true);
    pickedObject = def;
    return def != nullptr;
}

void CShapeDescInterface::SetParam(int kind, int* value)
{
    void* userData = value ? value : nullptr;
    switch (kind) {
    case ShapeToolParam::CreateBox:
        pickedObject = WorldStateBlock::CreateBoxDef(userData, position, b2Vec2(kNewShapeSize, kNewShapeSize));
        break;
    case ShapeToolParam::CreateCircle:
        pickedObject = WorldStateBlock::CreateCircleDef(userData, position, kNewShapeSize);
        break;
    case ShapeToolParam::CreatePolygon:
        pickedObject = WorldStateBlock::CreatePolyDef(userData, position, kNewShapeSize);
        break;
    case ShapeToolParam::AddVertex:
        if (b2ShapeDef* def = PickedDef(); def && def->type == e_polyShape) {
            auto* poly = static_cast<b2PolyDef*>(def);
            // Position first, then rotation, takes the world point into the polygon's frame: with
            // no rotation, (110, 50) on a polygon at (100, 50) becomes (10, 0).
            AddPolyDefVertex(poly, b2MulT(b2Mat22(poly->localRotation), position - poly->localPosition), true);
            WorldStateBlock::dirty = true;
        }
        break;
    default:
        break;
    }
}

void CShapeDescInterface::ReleaseNormal()
{
    vertexDef = nullptr;
    vertexIndex = -1;
}

void CShapeDescInterface::ReleaseAlternate()
{
    ReleaseNormal();
}

void CShapeDescInterface::Commit()
{
    if (b2ShapeDef* def = PickedDef()) RepairShapeDef(def);
    WorldStateBlock::dirty = true;
}

void CShapeDescInterface::Grab()
{
    vertexDef = nullptr;
    vertexIndex = WorldStateBlock::PickPolyDefVertex(position, &vertexDef, true);
    // A vertex of a polygon other than the picked one is let go, so the drag moves the picked
    // shape instead.
    if (vertexIndex < 0 || vertexDef != PickedDef()) {
        vertexDef = nullptr;
        vertexIndex = -1;
    }
    dragDelta.SetZero();
}

void CShapeDescInterface::Wheel(int steps)
{
    b2ShapeDef* def = PickedDef();
    if (!def || steps == 0) return;
    angle = static_cast<float>(steps) * CBodyDescInterface::kWheelStepAngle;
    if (def->userData)
        WorldStateBlock::RotateShapeDefs(angle, def);
    else
        def->localRotation += angle;
    WorldStateBlock::dirty = true;
}
