#pragma once
// The joint tool: picks a live joint of the world by its handle and deletes it. Not registered in the game.
#include "ToolManager.h"

class CJointDescInterface : public CBaseInterface {
public:
    CJointDescInterface() { toolType = ToolType::Joint; }

    void Release() override;
    void DeleteSelected() override;
    bool HitTest(float x, float y) override;
    void Wheel(int steps) override;

    PhysJoint* PickedJoint() const { return static_cast<PhysJoint*>(pickedObject); }
};
