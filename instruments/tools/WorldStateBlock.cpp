/*
 * Keeps shape definitions, joint definitions and force records in fixed static arrays that are
 * edited, picked and emptied through the functions here. A definition belongs to the block once it
 * is added, and the block deletes it. The shape array is kept without gaps, the joint array may
 * hold null entries so that indices stay put, and force records are also linked into a list per
 * body entity, so their addresses matter. ApplyForces turns the records into forces and impulses
 * and then drops the impulses. Editing calls set dirty, and Reset empties everything and clears
 * it.
 */
#include "WorldStateBlock.h"

#include <cmath>

#include "CBodyEntity.h"
#include "ShapeDefGeometry.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2ShapeDef.h"

bool WorldStateBlock::dirty = false;
b2Vec2 WorldStateBlock::pinnedPoints_[kMaxPinnedPoints];
int WorldStateBlock::pinnedCount_ = 0;
b2ShapeDef* WorldStateBlock::shapeDefs_[kMaxShapeDefs] = {};
int WorldStateBlock::shapeCount_ = 0;
JointDef* WorldStateBlock::jointDefs_[kMaxJointDefs] = {};
int WorldStateBlock::jointCount_ = 0;
ForceRecord WorldStateBlock::forces_[kMaxForceRecords];
int WorldStateBlock::forceCount_ = 0;
int WorldStateBlock::nextGroupId_ = 0;

namespace {

constexpr float kSpringMinStiffness = 0.1f;
constexpr float kSpringMaxStiffness = 1.0f;
constexpr float kSpringWidthScale = 54.0f;
constexpr float kSpringMinWidth = 6.0f;
constexpr float kToggledSpringStiffness = 0.5f;
// Answer of the nearest-distance searches when there is nothing to measure.
constexpr float kFarAway = 1e8f;
constexpr float kVertexSearchStart = 10000.0f;

// The world application point and the pushing vector of a record, as ApplyForces uses them.
void RecordArrow(const ForceRecord& r, b2Vec2* from, b2Vec2* push)
{
    // The point is in the body's frame. The vector of a FixedForce is already in world axes, while
    // other kinds turn with the body: at a quarter turn a vector (1, 0) pushes along (1, 0) in the
    // first case and (0, 1) in the second.
    const b2Body* body = r.body;
    *from = body->position + b2Mul(body->R, r.point);
    if (r.kind == ForceKind::FixedForce)
        *push = r.vector;
    else
        *push = body->position + b2Mul(body->R, r.point + r.vector) - *from;
}

void Unlink(ForceRecord* record)
{
    CBodyEntity* entity = GetBodyEntity(record->body);
    if (!entity) return;
    // Walking the links rather than the records lets the head be removed like any other entry.
    for (ForceRecord** link = &entity->forceRecords; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            break;
        }
    }
    record->next = nullptr;
}

bool HasUserData(const b2ShapeDef* def, const b2ShapeDef* filter)
{
    if (!def || def->type != e_polyShape || !def->userData) return false;
    // With a filter, only definitions with the same userData pointer match; a filter without
    // userData matches nothing.
    return !filter || def->userData == filter->userData;
}

float WrapTurn(float angle)
{
    // The result lies within one turn on either side of zero, and an angle already in that range
    // is left alone: 7 becomes about 0.72, while -3 stays -3.
    const float turn = 2.0f * b2_pi;
    while (angle > turn) angle -= turn;
    while (angle < -turn) angle += turn;
    return angle;
}

}  // namespace

void DeleteJointDefOfKind(JointDef* def)
{
    if (!def) return;
    // Each definition is deleted as its own class, so nothing depends on the base class having a
    // virtual destructor. A prismatic pin in userData lies in pinnedPoints_ and is not freed.
    switch (def->type) {
    case e_revoluteJoint: delete static_cast<RevoluteJointDef*>(def); break;
    case e_prismaticJoint: delete static_cast<PrismaticJointDef*>(def); break;
    case e_distanceJoint: delete static_cast<DistanceJointDef*>(def); break;
    default: break;  // the block makes no other kind
    }
}

ForceRecord* WorldStateBlock::AddForceRecord(b2Body* body, const b2Vec2& point, const b2Vec2& vector, int kind,
                                             int linked, bool marked, int groupId, int part)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (forceCount_ >= kMaxForceRecords || !entity) return nullptr;
    ForceRecord& r = forces_[forceCount_++];
    r = ForceRecord();
    r.kind = kind;
    r.linked = linked;
    r.body = body;
    r.point = point;
    r.vector = vector;
    r.marked = marked;
    r.groupId = groupId;
    r.part = part;
    // Newest first in the entity's list. The record is linked by address, so slots must not be
    // moved without rebuilding the lists, as ClearForces does.
    r.next = entity->forceRecords;
    entity->forceRecords = &r;
    dirty = true;
    return &r;
}

void WorldStateBlock::ForgetBody(b2Body* body)
{
    if (!body) return;
    for (int i = 0; i < forceCount_; ++i)
        if (forces_[i].body == body) {
            // The slot stays, without a body, until ClearForces next rebuilds the array, so the
            // other records keep their addresses.
            forces_[i].body = nullptr;
            forces_[i].next = nullptr;
        }
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->forceRecords = nullptr;
}

ForceRecord* WorldStateBlock::LastForceRecord()
{
    return forceCount_ > 0 ? &forces_[forceCount_ - 1] : nullptr;
}

ForceRecord* WorldStateBlock::ForceRecordAt(int index)
{
    return index >= 0 && index < forceCount_ ? &forces_[index] : nullptr;
}

void WorldStateBlock::RemoveLastForceRecord()
{
    ForceRecord* last = LastForceRecord();
    if (!last) return;
    Unlink(last);
    *last = ForceRecord();
    --forceCount_;
    dirty = true;
}

void WorldStateBlock::RemoveForceRecord(ForceRecord* record)
{
    if (!record) return;
    Unlink(record);
    // The slot is kept rather than closed up, so pointers to the other records stay valid.
    record->body = nullptr;
    record->next = nullptr;
    record->point.SetZero();
    record->vector.SetZero();
    dirty = true;
}

ForceRecord* WorldStateBlock::PickForceRecord(float x, float y)
{
    const b2Vec2 p(x, y);
    // From the newest back, so of overlapping arrows the last one added is picked.
    for (int i = forceCount_ - 1; i >= 0; --i) {
        const ForceRecord& r = forces_[i];
        if (!r.body) continue;
        b2Vec2 from, push;
        RecordArrow(r, &from, &push);
        if (DistanceToSegment(p, from, from + push) <= kForcePickDistance) return &forces_[i];
    }
    return nullptr;
}

void WorldStateBlock::ApplyForces()
{
    for (int i = 0; i < forceCount_; ++i) {
        const ForceRecord& r = forces_[i];
        // A marked record pushes nothing itself; it serves the linked records of its group as
        // their strength.
        if (r.marked || !r.body) continue;
        b2Vec2 at, push;
        RecordArrow(r, &at, &push);
        r.body->flags &= ~b2Body::e_sleepFlag;
        r.body->sleepTime = 0.0f;
        float factor = 1.0f;
        // The length of the first marked record of the same group scales a linked one: a marked
        // vector (3, 4) gives factor 5. Without such a record the factor stays 1.
        if (r.linked == 1) {
            for (int k = 0; k < forceCount_; ++k)
                if (forces_[k].marked && forces_[k].groupId == r.groupId) {
                    factor = forces_[k].vector.Length();
                    break;
                }
        }
        const b2Vec2 force = (factor * kForceScale) * push;
        if (r.kind == ForceKind::Impulse)
            r.body->AddImpulse(force, at);
        else
            r.body->ApplyForce(force, at);
    }
    // Impulses act once, while the other kinds remain for the next call.
    ClearForces(false);
}

void WorldStateBlock::ClearForces(bool all)
{
    // Without impulses nothing is rebuilt, so record addresses survive the call; otherwise earlier
    // record pointers and indices must be looked up again.
    if (!all) {
        bool impulse = false;
        for (int i = 0; i < forceCount_ && !impulse; ++i) impulse = forces_[i].kind == ForceKind::Impulse;
        if (!impulse) return;
    }
    // Kept in a fixed array, never allocated: the frame function runs this.
    static ForceRecord kept[kMaxForceRecords];
    int keptCount = 0;
    for (int i = 0; i < forceCount_; ++i) {
        ForceRecord& r = forces_[i];
        // The heads are cleared here because AddForceRecord below links the kept records anew; an
        // old head would point into reused slots.
        if (CBodyEntity* entity = GetBodyEntity(r.body)) entity->forceRecords = nullptr;
        if (!all && r.kind != ForceKind::Impulse && r.body) kept[keptCount++] = r;
        r = ForceRecord();
    }
    forceCount_ = 0;
    for (int i = 0; i < keptCount; ++i) {
        const ForceRecord& r = kept[i];
        AddForceRecord(r.body, r.point, r.vector, r.kind, r.linked, r.marked, r.groupId, r.part);
    }
    dirty = true;
}

bool WorldStateBlock::AddShapeDef(b2ShapeDef* def)
{
    // On false the caller still owns the definition. A definition must be added once only, since
    // each entry is deleted.
    if (!def || shapeCount_ >= kMaxShapeDefs) return false;
    shapeDefs_[shapeCount_++] = def;
    dirty = true;
    return true;
}

bool WorldStateBlock::RemoveLastShapeDef()
{
    if (shapeCount_ <= 0) return false;
    delete shapeDefs_[--shapeCount_];
    shapeDefs_[shapeCount_] = nullptr;
    dirty = true;
    return true;
}

bool WorldStateBlock::RemoveShapeDef(b2ShapeDef* def)
{
    for (int i = 0; i < shapeCount_; ++i) {
        if (shapeDefs_[i] != def) continue;
        delete def;
        // Later entries move down one place, which keeps the order the pickers rely on but changes
        // their indices.
        for (int k = i; k + 1 < shapeCount_; ++k) shapeDefs_[k] = shapeDefs_[k + 1];
        shapeDefs_[--shapeCount_] = nullptr;
        dirty = true;
        return true;
    }
    return false;
}

b2ShapeDef* WorldStateBlock::LastShapeDef()
{
    return shapeCount_ > 0 ? shapeDefs_[shapeCount_ - 1] : nullptr;
}

b2ShapeDef* WorldStateBlock::ShapeDefAt(int index)
{
    return index >= 0 && index < shapeCount_ ? shapeDefs_[index] : nullptr;
}

void WorldStateBlock::MoveShapeDefs(const b2Vec2& delta, const b2ShapeDef* filter)
{
    for (int i = 0; i < shapeCount_; ++i)
        if (HasUserData(shapeDefs_[i], filter)) shapeDefs_[i]->localPosition += delta;
    dirty = true;
}

void WorldStateBlock::RotateShapeDefs(float angle, const b2ShapeDef* filter)
{
    // Taken as a copy before the loop, since the filter may itself be turned; it then stays in
    // place and only its angle changes.
    const b2Vec2 centre = filter ? filter->localPosition : AverageShapeDefPosition(nullptr);
    const b2Mat22 turn(angle);
    for (int i = 0; i < shapeCount_; ++i) {
        b2ShapeDef* def = shapeDefs_[i];
        if (!HasUserData(def, filter)) continue;
        def->localPosition = centre + b2Mul(turn, def->localPosition - centre);
        def->localRotation = WrapTurn(def->localRotation + angle);
    }
    dirty = true;
}

b2Vec2 WorldStateBlock::AverageShapeDefPosition(const b2ShapeDef* filter)
{
    if (filter) return filter->localPosition;
    b2Vec2 sum;
    int count = 0;
    for (int i = 0; i < shapeCount_; ++i) {
        if (!HasUserData(shapeDefs_[i], nullptr)) continue;
        sum += shapeDefs_[i]->localPosition;
        ++count;
    }
    return count > 0 ? (1.0f / static_cast<float>(count)) * sum : b2Vec2();
}

float WorldStateBlock::NearestShapeDefVertex(const b2Vec2& point, const b2PolyDef* excluded, bool onlyWithUserData,
                                             b2Vec2* worldVertex, b2PolyDef** definition)
{
    // The outputs are written only when a vertex is found, so on kFarAway they keep what the
    // caller put there.
    float best = kFarAway;
    for (int i = 0; i < shapeCount_; ++i) {
        b2ShapeDef* def = shapeDefs_[i];
        if (!def || def->type != e_polyShape || def == excluded) continue;
        if (onlyWithUserData && !def->userData) continue;
        auto* poly = static_cast<b2PolyDef*>(def);
        const b2Mat22 turn(poly->localRotation);
        for (int v = 0; v < poly->vertexCount; ++v) {
            const b2Vec2 at = poly->localPosition + b2Mul(turn, poly->vertices[v]);
            const float d = b2Distance(point, at);
            if (d >= best) continue;
            best = d;
            if (worldVertex) *worldVertex = at;
            if (definition) *definition = poly;
        }
    }
    return best;
}

b2ShapeDef* WorldStateBlock::PickShapeDef(const b2Vec2& point, const int* type, bool includeUserData)
{
    for (int i = shapeCount_ - 1; i >= 0; --i) {
        b2ShapeDef* def = shapeDefs_[i];
        if (!def || (type && def->type != *type) || (!includeUserData && def->userData)) continue;
        // In the definition's own frame a turned box becomes an upright one, so comparing each
        // coordinate with its extent is enough.
        const b2Vec2 local = b2MulT(b2Mat22(def->localRotation), point - def->localPosition);
        switch (def->type) {
        case e_circleShape:
            if (local.Length() <= static_cast<b2CircleDef*>(def)->radius) return def;
            break;
        case e_boxShape: {
            const b2Vec2 e = static_cast<b2BoxDef*>(def)->extents;
            if (std::fabs(local.x) <= e.x && std::fabs(local.y) <= e.y) return def;
            break;
        }
        case e_polyShape:
            if (PolyDefContainsPoint(static_cast<b2PolyDef*>(def), local)) return def;
            break;
        default: break;
        }
    }
    return nullptr;
}

int WorldStateBlock::PickPolyDefVertex(const b2Vec2& point, b2PolyDef** definition, bool includeUserData)
{
    float best = kVertexSearchStart;
    int found = -1;
    for (int i = 0; i < shapeCount_; ++i) {
        b2ShapeDef* def = shapeDefs_[i];
        if (!def || def->type != e_polyShape || (!includeUserData && def->userData)) continue;
        auto* poly = static_cast<b2PolyDef*>(def);
        const b2Mat22 turn(poly->localRotation);
        for (int v = 0; v < poly->vertexCount; ++v) {
            const float d = b2Distance(point, poly->localPosition + b2Mul(turn, poly->vertices[v]));
            if (d >= best) continue;
            best = d;
            found = v;
            if (definition) *definition = poly;
        }
    }
    // The definition may have been set to the nearest polygon even when that is out of reach, so
    // use it only if the answer is not -1.
    return best <= kShapePickVertexDistance ? found : -1;
}

b2ShapeDef* WorldStateBlock::CreateBoxDef(void* userData, const b2Vec2& position, const b2Vec2& extents)
{
    auto* def = new b2BoxDef();
    def->userData = userData;
    def->localPosition = position;
    def->extents = extents;
    if (AddShapeDef(def)) return def;
    // With the list full the block has not taken the definition, so it is freed here.
    delete def;
    return nullptr;
}

b2ShapeDef* WorldStateBlock::CreateCircleDef(void* userData, const b2Vec2& position, float radius)
{
    auto* def = new b2CircleDef();
    def->userData = userData;
    def->localPosition = position;
    def->radius = radius;
    if (AddShapeDef(def)) return def;
    delete def;
    return nullptr;
}

b2ShapeDef* WorldStateBlock::CreatePolyDef(void* userData, const b2Vec2& position, float halfSize)
{
    auto* def = new b2PolyDef();
    def->userData = userData;
    def->localPosition = position;
    // Counter-clockwise, the order polygon definitions keep: half size 5 gives (-5, -5), (5, -5),
    // (5, 5), (-5, 5).
    for (const b2Vec2& corner : {b2Vec2(-halfSize, -halfSize), b2Vec2(halfSize, -halfSize), b2Vec2(halfSize, halfSize),
                                 b2Vec2(-halfSize, halfSize)})
        def->vertices[def->vertexCount++] = corner;
    RepairShapeDef(def);
    if (AddShapeDef(def)) return def;
    delete def;
    return nullptr;
}

bool WorldStateBlock::AddJointDef(JointDef* def)
{
    if (!def || jointCount_ >= kMaxJointDefs) return false;
    jointDefs_[jointCount_++] = def;
    dirty = true;
    return true;
}

int WorldStateBlock::IndexOfJointDef(const JointDef* def)
{
    // Null entries are gaps left by DeleteJointDef, so a null argument must not match them.
    for (int i = 0; i < jointCount_; ++i)
        if (def && jointDefs_[i] == def) return i;
    return -1;
}

bool WorldStateBlock::DeleteJointDef(int index)
{
    if (index < 0 || index >= jointCount_ || !jointDefs_[index]) return false;
    DeleteJointDefOfKind(jointDefs_[index]);
    jointDefs_[index] = nullptr;
    // Only the last slot is given back. Of three definitions, deleting index 1 leaves the count at
    // 3 with a gap; deleting index 2 then makes it 2, and LastJointDef passes over the gap to
    // index 0.
    if (index == jointCount_ - 1) --jointCount_;
    dirty = true;
    return true;
}

JointDef* WorldStateBlock::LastJointDef()
{
    for (int i = jointCount_ - 1; i >= 0; --i)
        if (jointDefs_[i]) return jointDefs_[i];
    return nullptr;
}

JointDef* WorldStateBlock::JointDefAt(int index)
{
    return index >= 0 && index < jointCount_ ? jointDefs_[index] : nullptr;
}

JointDef* WorldStateBlock::NewRevoluteJointDef(const b2Vec2& anchor)
{
    auto* def = new RevoluteJointDef();
    def->anchorPoint = anchor;
    if (AddJointDef(def)) return def;
    delete def;
    return nullptr;
}

JointDef* WorldStateBlock::NewPrismaticJointDef(const b2Vec2& anchor, const b2Vec2& pin, const b2Vec2& axis,
                                                float lower, float upper)
{
    auto* def = new PrismaticJointDef();
    def->anchorPoint = anchor;
    def->axis = axis;
    def->lowerTranslation = lower;
    def->upperTranslation = upper;
    def->enableLimit = 1;
    if (!AddJointDef(def)) {
        delete def;
        return nullptr;
    }
    // The pin is stored after the definition is accepted, so a refused one uses no slot. At
    // kMaxPinnedPoints the joint is still made, only without a pin; slots are not reused before
    // Reset.
    if (!(anchor == pin) && pinnedCount_ < kMaxPinnedPoints) {
        pinnedPoints_[pinnedCount_] = pin;
        def->userData = &pinnedPoints_[pinnedCount_++];
    }
    return def;
}

JointDef* WorldStateBlock::NewDistanceJointDef(const b2Vec2& anchor1, const b2Vec2& anchor2)
{
    auto* def = new DistanceJointDef();
    def->anchorPoint1 = anchor1;
    def->anchorPoint2 = anchor2;
    def->length = b2Distance(anchor1, anchor2);
    def->stiffness = 0.0f;
    UpdateSpringLook(def);
    if (AddJointDef(def)) return def;
    delete def;
    return nullptr;
}

JointDef* WorldStateBlock::PickJointDef(const b2Vec2& point, float radius)
{
    // From the oldest on, so the first definition in reach wins, not the nearest.
    for (int i = 0; i < jointCount_; ++i) {
        JointDef* def = jointDefs_[i];
        if (!def) continue;
        if (def->type == e_revoluteJoint) {
            if (b2Distance(point, static_cast<RevoluteJointDef*>(def)->anchorPoint) <= radius) return def;
        } else if (def->type == e_prismaticJoint) {
            auto* slider = static_cast<PrismaticJointDef*>(def);
            // A slider with a short or negative upper limit still gets kMinPrismaticPickLength
            // times its axis as a segment to hit.
            const float length = std::fmax(slider->upperTranslation, kMinPrismaticPickLength);
            const b2Vec2 end = slider->anchorPoint + length * slider->axis;
            if (DistanceToSegment(point, slider->anchorPoint, end) <= radius) return def;
            if (slider->userData && b2Distance(point, *static_cast<b2Vec2*>(slider->userData)) <= radius) return def;
        } else if (def->type == e_distanceJoint) {
            auto* rod = static_cast<DistanceJointDef*>(def);
            if (DistanceToSegment(point, rod->anchorPoint1, rod->anchorPoint2) <= radius) return def;
        }
    }
    return nullptr;
}

float WorldStateBlock::NearestRevoluteAnchor(const b2Vec2& point)
{
    float best = kFarAway;
    for (int i = 0; i < jointCount_; ++i) {
        JointDef* def = jointDefs_[i];
        if (def && def->type == e_revoluteJoint)
            best = std::fmin(best, b2Distance(point, static_cast<RevoluteJointDef*>(def)->anchorPoint));
    }
    return best;
}

void WorldStateBlock::MoveJointDef(JointDef* def, const b2Vec2& delta)
{
    if (!def) return;
    if (def->type == e_revoluteJoint) {
        static_cast<RevoluteJointDef*>(def)->anchorPoint += delta;
    } else if (def->type == e_prismaticJoint) {
        auto* slider = static_cast<PrismaticJointDef*>(def);
        slider->anchorPoint += delta;
        if (slider->userData) *static_cast<b2Vec2*>(slider->userData) += delta;
    } else if (def->type == e_distanceJoint) {
        auto* rod = static_cast<DistanceJointDef*>(def);
        // Both ends move alike, so the stored length and the spring look still fit.
        rod->anchorPoint1 += delta;
        rod->anchorPoint2 += delta;
    }
    dirty = true;
}

void WorldStateBlock::UpdateSpringLook(DistanceJointDef* def)
{
    if (!def) return;
    if (def->stiffness == 0.0f) {
        def->springWidth = 0.0f;
        def->springSegments = 0;
        return;
    }
    const float stiffness = b2Clamp(def->stiffness, kSpringMinStiffness, kSpringMaxStiffness);
    // The width runs from 12 at stiffness 0.1 to 66 at 1; stiffness 0.5 gives 0.5 / 0.9 * 54 + 6 =
    // 36.
    def->springWidth = stiffness / (kSpringMaxStiffness - kSpringMinStiffness) * kSpringWidthScale + kSpringMinWidth;
    int segments = static_cast<int>(b2Distance(def->anchorPoint1, def->anchorPoint2) /
                                    (2.0f * std::sqrt(def->springWidth)));
    // The count ends up odd, or 2 at the least: width 36 and distance 200 give 200 / 12, cut to
    // 16, then 15; distance 20 gives 1, raised to 2.
    if (segments % 2 == 0) --segments;
    def->springSegments = segments < 2 ? 2 : segments;
}

void WorldStateBlock::ToggleSpring(DistanceJointDef* def)
{
    if (!def) return;
    // Any stiffness other than 0 is lost when switched off; switching on again gives 0.5.
    def->stiffness = def->stiffness == 0.0f ? kToggledSpringStiffness : 0.0f;
    UpdateSpringLook(def);
    dirty = true;
}

void WorldStateBlock::Reset()
{
    // Needs the bodies of the records still alive, since their entities' lists are cleared through
    // them.
    ClearForces(true);
    nextGroupId_ = 0;
    while (RemoveLastShapeDef()) {
    }
    for (int i = 0; i < jointCount_; ++i) {
        DeleteJointDefOfKind(jointDefs_[i]);
        jointDefs_[i] = nullptr;
    }
    jointCount_ = 0;
    // Only now that the definitions pointing at the pins are gone may the slots be used again.
    pinnedCount_ = 0;
    // Last, because the removals above set it.
    dirty = false;
}
