#pragma once
// What the description tools edit, in one static block: a selection of shape definitions, a list of joint
// definitions, a pool of pinned points and the force records the frame function applies to the bodies while a
// level runs. Every change of the lists sets the dirty flag. In the game no tool is registered to fill them, so
// ApplyForces finds an empty list every frame.
#include "b2Math.h"

struct DistanceJointDef;
struct JointDef;
struct b2Body;
struct b2PolyDef;
struct b2ShapeDef;

namespace ForceKind {
enum : int { Impulse = 0, TurningForce = 1, FixedForce = 2 };
}

struct ForceRecord {
    int kind = ForceKind::Impulse;
    int linked = 0;  // 1: the strength is scaled by the length of the group's marked record
    b2Body* body = nullptr;
    b2Vec2 point;   // application point in body coordinates
    b2Vec2 vector;  // body coordinates for a turning force, world coordinates for a fixed one
    ForceRecord* next = nullptr;  // the next record of the same body; its entity keeps the head
    bool marked = false;          // not applied; carries its group's length
    int groupId = -1;
    int part = -1;  // which end of a group: 1 or 2
};

class WorldStateBlock {
public:
    static constexpr int kMaxPinnedPoints = 528;
    static constexpr int kMaxShapeDefs = 63;
    static constexpr int kMaxJointDefs = 511;
    static constexpr int kMaxForceRecords = 256;
    static constexpr float kForceScale = 2000.0f;        // DoubleUnitsPerMetre
    static constexpr float kForcePickDistance = 10.0f;   // an arrow this near a point is picked
    static constexpr float kShapePickVertexDistance = 20.0f;
    static constexpr float kMinPrismaticPickLength = 100.0f;

    // Force records. Null when the list is full or the body has no entity.
    static ForceRecord* AddForceRecord(b2Body* body, const b2Vec2& point, const b2Vec2& vector, int kind, int linked,
                                       bool marked, int groupId, int part);
    static void ForgetBody(b2Body* body);
    static ForceRecord* LastForceRecord();
    static void RemoveLastForceRecord();
    static void RemoveForceRecord(ForceRecord* record);
    // From the last record to the first, the first whose arrow passes near the point.
    static ForceRecord* PickForceRecord(float x, float y);
    // Once per frame while the simulation runs: every record's push; impulses then go, forces stay.
    static void ApplyForces();
    static void ClearForces(bool all);
    static int ForceRecordCount() { return forceCount_; }
    static ForceRecord* ForceRecordAt(int index);
    static int NextGroupId() { return nextGroupId_++; }

    // Shape definitions, owned by the block.
    static bool AddShapeDef(b2ShapeDef* def);
    static bool RemoveLastShapeDef();
    // Deletes a selected definition; false when it is not selected.
    static bool RemoveShapeDef(b2ShapeDef* def);
    static b2ShapeDef* LastShapeDef();
    static int ShapeDefCount() { return shapeCount_; }
    static b2ShapeDef* ShapeDefAt(int index);
    static void MoveShapeDefs(const b2Vec2& delta, const b2ShapeDef* filter);
    static void RotateShapeDefs(float angle, const b2ShapeDef* filter);
    static b2Vec2 AverageShapeDefPosition(const b2ShapeDef* filter);
    static float NearestShapeDefVertex(const b2Vec2& point, const b2PolyDef* excluded, bool onlyWithUserData,
                                       b2Vec2* worldVertex, b2PolyDef** definition);
    static b2ShapeDef* PickShapeDef(const b2Vec2& point, const int* type, bool includeUserData);
    static int PickPolyDefVertex(const b2Vec2& point, b2PolyDef** definition, bool includeUserData);
    static b2ShapeDef* CreateBoxDef(void* userData, const b2Vec2& position, const b2Vec2& extents);
    static b2ShapeDef* CreateCircleDef(void* userData, const b2Vec2& position, float radius);
    static b2ShapeDef* CreatePolyDef(void* userData, const b2Vec2& position, float halfSize);

    // Joint definitions, owned by the block; a deleted one leaves a null slot.
    static bool AddJointDef(JointDef* def);
    static int IndexOfJointDef(const JointDef* def);
    static bool DeleteJointDef(int index);
    static JointDef* LastJointDef();
    static int JointDefCount() { return jointCount_; }
    static JointDef* JointDefAt(int index);
    static JointDef* NewRevoluteJointDef(const b2Vec2& anchor);
    static JointDef* NewPrismaticJointDef(const b2Vec2& anchor, const b2Vec2& pin, const b2Vec2& axis, float lower,
                                          float upper);
    static JointDef* NewDistanceJointDef(const b2Vec2& anchor1, const b2Vec2& anchor2);
    static JointDef* PickJointDef(const b2Vec2& point, float radius);
    static float NearestRevoluteAnchor(const b2Vec2& point);
    static void MoveJointDef(JointDef* def, const b2Vec2& delta);
    // The drawn spring of a distance definition from its stiffness and anchors.
    static void UpdateSpringLook(DistanceJointDef* def);
    // A rod becomes a spring of stiffness 0.5 and back.
    static void ToggleSpring(DistanceJointDef* def);

    static int PinnedPointCount() { return pinnedCount_; }
    static bool dirty;

    // Everything back to empty, the definitions freed (tests and the end of the program).
    static void Reset();

private:
    static b2Vec2 pinnedPoints_[kMaxPinnedPoints];
    static int pinnedCount_;
    static b2ShapeDef* shapeDefs_[kMaxShapeDefs];
    static int shapeCount_;
    static JointDef* jointDefs_[kMaxJointDefs];
    static int jointCount_;
    static ForceRecord forces_[kMaxForceRecords];
    static int forceCount_;
    static int nextGroupId_;
};

// Deletes a joint definition by its kind (the definitions have no virtual destructor).
void DeleteJointDefOfKind(JointDef* def);
