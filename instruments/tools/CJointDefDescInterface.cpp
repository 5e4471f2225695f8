/*
 * Edits the joint definitions held by WorldStateBlock, with pickedObject carrying the choice
 * between calls: HitTest sets it, and dragging, deletion and the wheel then act on it.
 */
#include "CJointDefDescInterface.h"

#include "CShapeDescInterface.h"
#include "WorldStateBlock.h"
#include "b2DistanceJoint.h"

void CJointDefDescInterface::Drag(float x, float y)
{
    DragStep(x, y);
    if (g_ToolHeldLatch && PickedDef()) WorldStateBlock::MoveJointDef(PickedDef(), dragDelta);
}

void CJointDefDescInterface::Release()
{
    if (g_ToolAlternateMode)
        ReleaseAlternate();
    else
        ReleaseNormal();
}

void CJointDefDescInterface::DeleteSelected()
{
    // The pick is dropped only when the deletion succeeds.
    if (WorldStateBlock::DeleteJointDef(WorldStateBlock::IndexOfJointDef(PickedDef()))) pickedObject = nullptr;
}

bool CJointDefDescInterface::HitTest(float x, float y)
{
    pickedObject = WorldStateBlock::PickJointDef(b2Vec2(x, y), kPickRadius);
    return pickedObject != nullptr;
}

void CJointDefDescInterface::Commit()
{
    WorldStateBlock::dirty = true;
}

void CJointDefDescInterface::Grab()
{
    dragDelta.SetZero();
}

void CJointDefDescInterface::Wheel(int steps)
{
    JointDef* def = PickedDef();
    // The type check must come before the cast. The number of steps does not count: 3 steps toggle
    // once, like 1.
    if (def && steps != 0 && def->type == e_distanceJoint)
        WorldStateBlock::ToggleSpring(static_cast<DistanceJointDef*>(def));
}
