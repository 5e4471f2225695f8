#pragma once
// The joint-definition tool: picks the joint definitions of the tool state block, moves them, turns a rod into
// a spring and back, and deletes them. Not registered in the game.
#include "ToolManager.h"

struct JointDef;

class CJointDefDescInterface : public CBaseInterface {
public:
    static constexpr float kPickRadius = 10.0f;

    CJointDefDescInterface() { toolType = ToolType::JointDefinition; }

    void Drag(float x, float y) override;
    void Release() override;
    void DeleteSelected() override;
    bool HitTest(float x, float y) override;
    void Commit() override;
    void Grab() override;
    void Wheel(int steps) override;

    JointDef* PickedDef() const { return static_cast<JointDef*>(pickedObject); }
};
