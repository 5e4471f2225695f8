#pragma once
// The shape tool: picks, moves and turns the shape definitions of the tool state block, adds vertices to a
// polygon definition and makes box, circle and polygon definitions. Not registered in the game.
#include "ToolManager.h"

struct b2PolyDef;
struct b2ShapeDef;

namespace ShapeToolParam {
enum : int { CreateBox = 0, CreateCircle = 1, CreatePolygon = 2, AddVertex = 3 };
}

class CShapeDescInterface : public CBaseInterface {
public:
    static constexpr float kNewShapeSize = 20.0f;  // half extents, radius, half size of a new definition

    CShapeDescInterface() { toolType = ToolType::Shape; }

    void Drag(float x, float y) override;
    void Release() override;
    void DeleteSelected() override;
    bool HitTest(float x, float y) override;
    // kind: ShapeToolParam; the value, when given, is the new definition's user data word.
    void SetParam(int kind, int* value) override;
    void ReleaseNormal() override;
    void ReleaseAlternate() override;
    void Commit() override;
    void Grab() override;
    void Wheel(int steps) override;

    b2ShapeDef* PickedDef() const { return static_cast<b2ShapeDef*>(pickedObject); }

    b2PolyDef* vertexDef = nullptr;  // the polygon whose vertex is held
    int vertexIndex = -1;
};

// Which of the tools' Release operations runs: the alternate one never does in the game.
extern bool g_ToolAlternateMode;
