/*
 * Picks a joint at a point and deletes it, once the stored handle has been found in the world's
 * joint list.
 */
#include "CJointDescInterface.h"

#include "CShapeDescInterface.h"
#include "PhysicsWorldHolder.h"
#include "b2Joint.h"
#include "b2World.h"

namespace {

// Compares addresses without reading through the handle, so a stale one gives false.
bool InWorld(const PhysJoint* joint)
{
    if (!joint || !PhysicsWorldHolder::world) return false;
    for (const PhysJoint* j = PhysicsWorldHolder::world->jointList; j; j = j->next)
        if (j == joint) return true;
    return false;
}

}  // namespace

void CJointDescInterface::Release()
{
    if (g_ToolAlternateMode)
        ReleaseAlternate();
    else
        ReleaseNormal();
}

void CJointDescInterface::DeleteSelected()
{
    if (InWorld(PickedJoint())) DestroyJointWithEntity(PickedJoint());
    // Cleared even when the joint was not found, so no dead handle stays picked.
    pickedObject = nullptr;
}

bool CJointDescInterface::HitTest(float x, float y)
{
    pickedObject = FindJointAtPoint(b2Vec2(x, y));
    return pickedObject != nullptr;
}

void CJointDescInterface::Wheel(int)
{
}
