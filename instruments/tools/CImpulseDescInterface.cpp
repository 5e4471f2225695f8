/*
 * Turns a mouse drag on a picked body into a force record, and rescales or deletes existing
 * records. Begin notes the body and the start point, and the release makes a record in
 * WorldStateBlock from the way to the mouse. pickedObject holds the current record, whether just
 * made or found by HitTest, and DeleteSelected and Wheel act on it.
 */
#include "CImpulseDescInterface.h"

#include "CShapeDescInterface.h"
#include "PhysicsWorldHolder.h"
#include "WorldStateBlock.h"
#include "b2Body.h"

namespace {

constexpr float kWheelScaleStep = 0.1f;

b2Body* BodyToolBody()
{
    if (!g_ToolManager) return nullptr;
    for (CBaseInterface* tool : g_ToolManager->tools)
        if (tool->toolType == ToolType::Body) return ValidateWorldBody(static_cast<b2Body*>(tool->pickedObject));
    return nullptr;
}

}  // namespace

void CImpulseDescInterface::Begin(float x, float y)
{
    targetBody = BodyToolBody();
    start.Set(x, y);
    started = targetBody != nullptr;
}

void CImpulseDescInterface::Release()
{
    if (g_ToolAlternateMode)
        ReleaseAlternate();
    else
        ReleaseNormal();
}

void CImpulseDescInterface::ReleaseNormal()
{
    // A release without a Begin, or a second one, does nothing. The body is checked again because
    // it may have been removed during the drag.
    b2Body* body = started ? ValidateWorldBody(targetBody) : nullptr;
    started = false;
    if (!body) return;
    if (g_ToolManager) position = g_ToolManager->mouse;
    const b2Vec2 push = position - start;
    if (b2Dot(push, push) <= 0.0f) return;
    const b2Vec2 point = body->WorldToLocal(start);
    // A FixedForce keeps its world direction; other kinds are stored in the body's frame and turn
    // with it. On a body turned by 90 degrees a push of (0, 10) is stored as (10, 0).
    const b2Vec2 vector = recordKind == ForceKind::FixedForce ? push : b2MulT(body->R, push);
    pickedObject = WorldStateBlock::AddForceRecord(body, point, vector, recordKind, 0, false, -1, -1);
}

void CImpulseDescInterface::DeleteSelected()
{
    ForceRecord* record = PickedRecord();
    if (!record) return;
    if (record->linked == 1 || record->marked) {
        // Copied first, because the loop removes the picked record along with the rest of its
        // group.
        const int group = record->groupId;
        for (int i = 0; i < WorldStateBlock::ForceRecordCount(); ++i) {
            ForceRecord* r = WorldStateBlock::ForceRecordAt(i);
            if (r->body && r->groupId == group) WorldStateBlock::RemoveForceRecord(r);
        }
    } else {
        WorldStateBlock::RemoveForceRecord(record);
    }
    pickedObject = nullptr;
}

bool CImpulseDescInterface::HitTest(float x, float y)
{
    pickedObject = WorldStateBlock::PickForceRecord(x, y);
    return pickedObject != nullptr;
}

void CImpulseDescInterface::SetParam(int kind, int* value)
{
    (void)value;
    if (kind >= ForceKind::Impulse && kind <= ForceKind::FixedForce) recordKind = kind;
}

void CImpulseDescInterface::Commit()
{
    WorldStateBlock::dirty = true;
}

void CImpulseDescInterface::Wheel(int steps)
{
    ForceRecord* record = PickedRecord();
    if (!record || steps == 0) return;
    // Two steps up give a factor of 1.2, three down 0.7. Ten or more down would give zero or less,
    // erasing or reversing the push, so the vector is then left as it is.
    const float scale = 1.0f + kWheelScaleStep * static_cast<float>(steps);
    if (scale > 0.0f) record->vector *= scale;
    WorldStateBlock::dirty = true;
}
