#pragma once
// The impulse tool: force records on the body the body tool picked, made by dragging from a point of the body
// (the drag is the push), picked by their arrows and deleted (a linked record with its whole group). Not
// registered in the game.
#include "ToolManager.h"

struct ForceRecord;

class CImpulseDescInterface : public CBaseInterface {
public:
    CImpulseDescInterface() { toolType = ToolType::Impulse; }

    void Release() override;
    void DeleteSelected() override;
    bool HitTest(float x, float y) override;
    // The kind (ForceKind) of the records made next; a null value changes nothing.
    void SetParam(int kind, int* value) override;
    void ReleaseNormal() override;
    void Commit() override;
    void Wheel(int steps) override;

    // Where the push starts, on the body picked by the tool manager's body tool.
    void Begin(float x, float y);

    ForceRecord* PickedRecord() const { return static_cast<ForceRecord*>(pickedObject); }

    int recordKind = 0;
    b2Body* targetBody = nullptr;
    b2Vec2 start;
    bool started = false;
};
