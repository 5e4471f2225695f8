/*
 * Keeps one live physics world in static members and carries it from creation through stepping and
 * clearing to deletion. Bodies and joints made here carry an entity in userData, and the destroy
 * functions delete that entity before the engine object goes. A frame goes through
 * StepPhysicsWorld, which first empties bodiesToDestroy, then ticks abilities and advances the
 * engine in fixed steps. Destroying a body schedules its relatives in that same set, so a whole
 * tree goes over several passes. Stored body pointers are checked against the world's list before
 * they are used.
 */
#include "PhysicsWorldHolder.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "CJointEntity.h"
#include "PhysicsDrawing.h"
#include "ShapeDefGeometry.h"
#include "TrialBodyOverlap.h"
#include "ViewTransform.h"
#include "WorldStateBlock.h"
#include "WorldDrawHooks.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2Joint.h"
#include "b2MouseJoint.h"
#include "b2PrismaticJoint.h"
#include "b2Shape.h"
#include "b2ShapeDef.h"
#include "b2World.h"

PhysWorld* PhysicsWorldHolder::world = nullptr;
b2Body* PhysicsWorldHolder::groundBody = nullptr;
bool PhysicsWorldHolder::stopped = true;
bool PhysicsWorldHolder::debugDraw = false;
MouseJoint* PhysicsWorldHolder::dragJoint1 = nullptr;
MouseJoint* PhysicsWorldHolder::dragJoint2 = nullptr;
b2Vec2 PhysicsWorldHolder::dragOffset;
std::set<b2Body*> PhysicsWorldHolder::bodiesToDestroy;

namespace {

constexpr float kJointPickTolerance = 10.0f;
constexpr float kPointQueryHalfSize = 0.5f;

struct CategoryBits {
    uint16 category;
    uint16 mask;
    int16 group;
    bool noDensity;  // static kinds
};

// Kinds 0 to 4; kind 5 leaves a definition as it is.
constexpr CategoryBits kKindBits[] = {
    {0x0001, 0x0FFF, 0, true},  {0x0008, 0x0004, 0, true}, {0x0004, 0x03FD, 0, false},
    {0x0002, 0x0001, -1, false}, {0x8000, 0x0000, 0, true},
};

// Time not yet used up by whole steps, carried from frame to frame. The idle one grows on every
// frame, the run one only while the simulation runs.
float idleStepAccumulator = 0.0f;
float runStepAccumulator = 0.0f;
// One listener without state of its own serves every world, so it can outlive each of them.
Cb2CustomListener g_listener;

// userData is a void pointer, so it must have been stored as a CBaseEntity* for this cast to be
// right. Setting it to null through the reference keeps a later check of the same slot from
// deleting the entity twice.
void DeleteEntity(void*& userData)
{
    delete static_cast<CBaseEntity*>(userData);
    userData = nullptr;
}

bool NearAnchors(const b2Vec2& p, const PhysJoint* joint)
{
    return b2Distance(p, joint->AnchorPoint1()) <= kJointPickTolerance ||
           b2Distance(p, joint->AnchorPoint2()) <= kJointPickTolerance;
}

// Each joint type has its own handle shape; types without a case, such as the drag joints, cannot
// be picked.
bool JointHit(PhysJoint* joint, const b2Vec2& p)
{
    switch (joint->type) {
    case e_prismaticJoint: {
        auto* slider = static_cast<PrismaticJoint*>(joint);
        // The axis is stored in the first body's frame and turns with it, so it is rotated into
        // world space first.
        const b2Vec2 axis = b2Mul(slider->body1->R, slider->localXAxis1);
        const CJointEntity* entity = GetJointEntity(joint);
        const float shift = entity ? entity->jointData : 0.0f;
        const b2Vec2 anchor = slider->AnchorPoint1();
        // The handle is the travel range laid along the axis from the first anchor. With a shift
        // of 50 and limits -100 and 200 it runs from -50 to 250 along the axis.
        const b2Vec2 from = anchor + (shift + slider->lowerTranslation) * axis;
        const b2Vec2 to = anchor + (shift + slider->upperTranslation) * axis;
        return DistanceToSegment(p, from, to) <= kJointPickTolerance || NearAnchors(p, joint);
    }
    case e_distanceJoint: {
        auto* rod = static_cast<DistanceJoint*>(joint);
        // A spring is picked across its own width, a stiff rod within the common tolerance of 10.
        const float tolerance = rod->stiffness > 0.0f ? rod->springWidth : kJointPickTolerance;
        return DistanceToSegment(p, rod->AnchorPoint1(), rod->AnchorPoint2()) <= tolerance || NearAnchors(p, joint);
    }
    case e_revoluteJoint:
        return b2Distance(p, joint->AnchorPoint1()) <= kJointPickTolerance;
    default:
        return false;
    }
}

// One prototype end is enough, so a joint between a prototype and an ordinary body also counts.
bool IsPrototypeJoint(const PhysJoint* joint)
{
    return (joint->body1 && joint->body1->prototype) || (joint->body2 && joint->body2->prototype);
}

bool IsStopped()
{
    return PhysicsWorldHolder::stopped;
}

CBaseEntity* BodyUserEntity(b2Body* body)
{
    return body ? static_cast<CBaseEntity*>(body->userData) : nullptr;
}

void RenderEntity(CBaseEntity* entity)
{
    entity->Render();
}

// By draw priority, then in the order the bodies were made, so one frame draws like the next.
void RenderWorldBodies()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    // Static so that the storage is reused from frame to frame; the pointers in it are only good
    // for this call.
    static std::vector<CBodyEntity*> drawn;
    drawn.clear();
    for (b2Body* b = world->bodyList; b; b = b->next)
        if (CBodyEntity* entity = GetBodyEntity(b); entity && !b->prototype) drawn.push_back(entity);
    std::sort(drawn.begin(), drawn.end(), [](const CBodyEntity* a, const CBodyEntity* b) {
        if (a->renderPriority != b->renderPriority) return a->renderPriority < b->renderPriority;
        // std::sort does not keep equal elements in order, so without the serial, bodies of equal
        // priority could swap places between frames.
        return a->body->serial < b->body->serial;
    });
    for (CBodyEntity* entity : drawn) entity->Render();
}

}  // namespace

void PhysicsWorldHolder::ResetStepAccumulators()
{
    idleStepAccumulator = 0.0f;
    runStepAccumulator = 0.0f;
}

int UnitsPerMetre()
{
    return kUnitsPerMetre;
}

float DoubleUnitsPerMetre()
{
    return kDoubleUnitsPerMetre;
}

// The box is centred on x = 0 and has a tenth of its height below y = 0. A world of 4000 by 2000
// gives the corners (-2000, -200) and (2000, 1800).
b2Vec2 WorldBoxLower()
{
    return b2Vec2(-0.5f * ViewTransform::physicsWorldWidth, -0.1f * ViewTransform::physicsWorldHeight);
}

b2Vec2 WorldBoxUpper()
{
    return b2Vec2(0.5f * ViewTransform::physicsWorldWidth, 0.9f * ViewTransform::physicsWorldHeight);
}

void Cb2CustomListener::OnBodyJointRemoved(PhysJoint*)
{
}

// DestroyJointWithEntity has already set userData to null when it removes a joint, so the entity
// is deleted here only for joints that go by another way. The drag slots are compared by address
// and emptied, or they would point at a removed joint.
void Cb2CustomListener::OnJointRemoved(PhysJoint* joint)
{
    if (!joint) return;
    if (joint->userData) DeleteEntity(joint->userData);
    if (joint == PhysicsWorldHolder::dragJoint1) PhysicsWorldHolder::dragJoint1 = nullptr;
    if (joint == PhysicsWorldHolder::dragJoint2) PhysicsWorldHolder::dragJoint2 = nullptr;
}

int32 Cb2CustomListener::OnBodyOutOfBounds(b2Body*)
{
    return 0;
}

void CreatePhysicsWorld()
{
    // A second world would leak the first with every entity on it.
    if (PhysicsWorldHolder::world) DestroyPhysicsWorlds();
    b2AABB box;
    box.minVertex = WorldBoxLower();
    box.maxVertex = WorldBoxUpper();
    // 1000 units per metre times about -0.981 gives roughly -981 units per second squared,
    // pointing down the y axis.
    const b2Vec2 gravity(0.0f, static_cast<float>(UnitsPerMetre()) * kGravityPerUnit);
    PhysicsWorldHolder::world = new PhysWorld(box, gravity, true);
    PhysicsWorldHolder::world->SetEventListener(&g_listener);
    // The level's ground: what joints to body id 0 pin to, kept by every clear. It has no shapes, carries no
    // entity and is not saved as a body; a capture names it as the world's original ground.
    BodyDef ground;
    ground.name = kLevelGroundName;
    b2Body* body = PhysicsWorldHolder::world->AddBody(&ground);
    if (body) {
        body->name = kLevelGroundName;
        body->saved = 0;
    }
    PhysicsWorldHolder::groundBody = body;
}

void StepPhysicsWorld(float dt)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;

    std::set<b2Body*>& pending = PhysicsWorldHolder::bodiesToDestroy;
    static std::vector<b2Body*> batch;
    // Destroying a body can insert its parent and children into the set, so each pass works on a
    // copy. The batch is erased only afterwards: a relative already in it is not queued again, and
    // one newly added waits for the next pass. The loop ends once a pass adds nobody.
    while (!pending.empty()) {
        batch.assign(pending.begin(), pending.end());
        for (b2Body* body : batch) DestroyBodyNow(body);
        for (b2Body* body : batch) pending.erase(body);
    }

    const bool stopped = PhysicsWorldHolder::stopped;
    idleStepAccumulator += dt;
    world->contactManager.simulationStopped = stopped ? 1 : 0;
    // A frame of 0.025 s gives two steps of 0.01 and leaves about 0.005 for the next frame. The
    // loop also drains the time while the simulation runs, only without ticking, so that stopping
    // does not release a burst of saved-up ability ticks.
    while (idleStepAccumulator >= PhysicsStepSeconds) {
        if (stopped) TickBodyAbilities(PhysicsStepSeconds, PhysicsStepIterations);
        idleStepAccumulator -= PhysicsStepSeconds;
    }
    if (stopped) {
        world->Advance(0.0f, PhysicsStepIterations, true);
        return;
    }

    // Reached only while running, so time spent stopped never turns into simulation steps later.
    runStepAccumulator += dt;
    while (runStepAccumulator >= PhysicsStepSeconds) {
        world->Advance(PhysicsStepSeconds, PhysicsStepIterations, false);
        // Abilities tick after the engine step and so work with the positions it has just
        // produced.
        TickBodyAbilities(PhysicsStepSeconds, PhysicsStepIterations);
        runStepAccumulator -= PhysicsStepSeconds;
    }
    // Entities are updated once per frame with the whole dt, not once per fixed step. The next
    // pointer is read before Update, so the walk does not depend on what the update does to this
    // body.
    for (b2Body* b = world->bodyList; b;) {
        b2Body* next = b->next;
        if (CBaseEntity* entity = BodyUserEntity(b)) entity->Update(dt);
        b = next;
    }
}

void ClearPhysicsWorld()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    // The instrument library's prototypes stay, with the joints of their trees: the rewind borrows them.
    for (PhysJoint* j = world->jointList; j;) {
        PhysJoint* next = j->next;
        if (!IsPrototypeJoint(j)) DestroyJointWithEntity(j);
        j = next;
    }
    for (b2Body* b = world->bodyList; b;) {
        b2Body* next = b->next;
        if (b != world->GetGroundBody() && b != PhysicsWorldHolder::groundBody && !b->prototype) DestroyBodyNow(b);
        // Destroying a body may schedule its relatives but takes only this one out of the list.
        b = next;
    }
    TrialBodyOverlap::ForgetSlots();
    // What was scheduled is gone with the rest; kept, the addresses would name the bodies the next level makes
    // in the memory the flush below frees.
    std::set<b2Body*>& pending = PhysicsWorldHolder::bodiesToDestroy;
    // Only entries whose body is still listed survive, as a scheduled prototype would.
    for (auto it = pending.begin(); it != pending.end();)
        it = ValidateWorldBody(*it) ? std::next(it) : pending.erase(it);
    world->Advance(0.0f, 0, false);
}

// Can be called without a world: the pointers and the pending set are reset either way.
void DestroyPhysicsWorlds()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (world) {
        WorldStateBlock::ClearForces(true);
        // The engine frees its joints and bodies without a word to the listener: their entities go here.
        for (PhysJoint* j = world->jointList; j; j = j->next)
            if (j->userData) DeleteEntity(j->userData);
        // Bodies already taken out of the world wait in the removal list until the engine frees
        // them, and may still hold an entity.
        for (b2Body* list : {world->bodyList, world->removalList})
            for (b2Body* b = list; b; b = b->next)
                if (b->userData) DeleteEntity(b->userData);
        delete world;
    }
    PhysicsWorldHolder::world = nullptr;
    PhysicsWorldHolder::groundBody = nullptr;
    PhysicsWorldHolder::dragJoint1 = nullptr;
    PhysicsWorldHolder::dragJoint2 = nullptr;
    // Addresses of the old world must not name bodies of the next one.
    PhysicsWorldHolder::bodiesToDestroy.clear();
    TrialBodyOverlap::ForgetSlots();
}

b2Body* CreateBodyWithEntity(const BodyDef* def)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    b2Body* body = world ? world->AddBody(def) : nullptr;
    if (!body) return nullptr;
    // The cast to the base class comes before the pointer turns into void*, matching the cast in
    // DeleteEntity.
    body->userData = static_cast<CBaseEntity*>(new CBodyEntity(body));
    return body;
}

PhysJoint* CreateJointWithEntity(const JointDef* def)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    PhysJoint* joint = world ? world->AddJoint(def) : nullptr;
    if (!joint) return nullptr;
    joint->userData = static_cast<CBaseEntity*>(new CJointEntity(joint));
    return joint;
}

// The entity goes first and leaves userData null, so a listener called during RemoveJoint finds
// nothing to delete.
void DestroyJointWithEntity(PhysJoint* joint)
{
    if (!joint || !PhysicsWorldHolder::world) return;
    if (joint->userData) DeleteEntity(joint->userData);
    PhysicsWorldHolder::world->RemoveJoint(joint);
}

void DestroyBodyNow(b2Body* body)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    // Turns away null, stale pointers and a missing world alike, so world needs no check of its
    // own below. It also makes a second call for the same body do nothing.
    if (!ValidateWorldBody(body)) return;
    if (body->userData) {
        // Force records must not outlive their body.
        if (const CBodyEntity* entity = GetBodyEntity(body); entity && entity->forceRecords)
            WorldStateBlock::ForgetBody(body);
        DeleteEntity(body->userData);
        // The joints are gathered first because destroying one changes the node list being walked.
        std::set<PhysJoint*> joints;
        for (JointNode* node = body->jointList; node; node = node->next) joints.insert(node->joint);
        for (PhysJoint* joint : joints) DestroyJointWithEntity(joint);
    }
    // Relatives are scheduled rather than destroyed here, so a parent and child that name each
    // other cannot recurse.
    for (b2Body* child : body->childBodies)
        if (ValidateWorldBody(child)) ScheduleBodyDestroy(child);
    // Read before RemoveBody, while the body's fields are still in place.
    b2Body* parent = body->parentBody;
    world->RemoveBody(body);
    if (ValidateWorldBody(parent)) ScheduleBodyDestroy(parent);
}

// The set absorbs repeated requests, and DestroyBodyNow checks each entry, so one that has gone
// stale by then is passed over.
void ScheduleBodyDestroy(b2Body* body)
{
    PhysicsWorldHolder::bodiesToDestroy.insert(body);
}

bool IsScheduledForDestroy(b2Body* body)
{
    return PhysicsWorldHolder::bodiesToDestroy.count(body) != 0;
}

// Compares addresses and never reads through the argument, so a dangling pointer may be passed.
// The cost is a walk of the whole body list. A new body at the same address passes too; the
// BodyRef overload tells them apart.
b2Body* ValidateWorldBody(b2Body* body)
{
    if (!body || !PhysicsWorldHolder::world) return nullptr;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (b == body) return body;
    return nullptr;
}

BodyRef::BodyRef(b2Body* b) : body(b), serial(b ? b->serial : 0)
{
}

b2Body* ValidateWorldBody(const BodyRef& ref)
{
    b2Body* body = ValidateWorldBody(ref.body);
    // A reference stored with serial 7 gives null once a body with serial 12 lives at that
    // address.
    return body && body->serial == ref.serial ? body : nullptr;
}

b2Body* FindBodyByName(const char* name)
{
    if (!name || !*name || !PhysicsWorldHolder::world) return nullptr;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (b->name == name && !b->prototype) return b;
    return nullptr;
}

// Box2D lets two shapes touch when each mask holds the other's category. Kind 2 has mask 0x03FD,
// which holds 0x0001, 0x0004 and 0x0008 but not 0x0002, so it meets kinds 0, 1 and 2 and passes
// through kind 3. The shared group -1 also keeps kind 3 shapes from touching each other.
b2ShapeDef* BodyKindFilter(b2ShapeDef* def, int kind)
{
    if (!def || kind < 0 || kind >= BodyKindCode::Other) return def;
    const CategoryBits& bits = kKindBits[kind];
    def->categoryBits = bits.category;
    def->maskBits = bits.mask;
    def->groupIndex = bits.group;
    // Zero density gives no mass, which Box2D treats as a body that does not move.
    if (bits.noDensity) def->density = 0.0f;
    return def;
}

int BodyKindOfCategory(uint16 category)
{
    switch (category) {
    case 0x0001: return BodyKindCode::Ground;
    case 0x0008: return BodyKindCode::StaticForDynamic;
    case 0x0004: return BodyKindCode::Dynamic;
    case 0x0002: return BodyKindCode::GroundOnly;
    default: return BodyKindCode::Other;
    }
}

int BodyKind(const b2Body* body)
{
    if (!body || !body->shapeList) return BodyKindCode::Other;
    return BodyKindOfCategory(body->shapeList->categoryBits);
}

// The group index is left alone, so shapes made as kind 3 keep -1 and go on ignoring each other.
void SetBodyCollisionBits(b2Body* body, uint16 category, uint16 mask)
{
    if (!body) return;
    for (PhysShape* s = body->shapeList; s; s = s->next) {
        s->categoryBits = category;
        s->maskBits = mask;
    }
}

// Looks at all shapes, where BodyKind judges by the first one alone.
bool HasGroundKindShape(const b2Body* body)
{
    if (!body) return false;
    for (const PhysShape* s = body->shapeList; s; s = s->next)
        if (s->categoryBits == kKindBits[BodyKindCode::Ground].category) return true;
    return false;
}

// Works in two stages: a box of one unit around the point collects candidates, then each shape is
// tested exactly. A body with three shapes over the point is reported once.
int BodiesAtPoint(const b2Vec2& point, b2Body** out, int capacity)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world || !out || capacity <= 0) return 0;
    static PhysShape* shapes[kPointQueryCapacity];
    b2AABB box;
    box.minVertex = point - b2Vec2(kPointQueryHalfSize, kPointQueryHalfSize);
    box.maxVertex = point + b2Vec2(kPointQueryHalfSize, kPointQueryHalfSize);
    const int found = world->FindShapesInBox(box, shapes, kPointQueryCapacity);
    int count = 0;
    for (int i = 0; i < found && count < capacity; ++i) {
        if (!shapes[i]->ContainsPoint(point)) continue;
        b2Body* body = shapes[i]->body;
        bool present = false;
        for (int k = 0; k < count && !present; ++k) present = out[k] == body;
        if (!present) out[count++] = body;
    }
    return count;
}

PhysJoint* FindJointAtPoint(const b2Vec2& point)
{
    if (!PhysicsWorldHolder::world) return nullptr;
    for (PhysJoint* j = PhysicsWorldHolder::world->jointList; j; j = j->next)
        if (JointHit(j, point)) return j;
    return nullptr;
}

// The later vertices move down one place. Removing index 1 from A, B, C, D leaves A, C, D, and the
// returned 1 now names C, so a caller's loop can go on from it. An index out of range changes
// nothing.
int RemovePolyVertex(b2PolyDef* def, int index)
{
    if (!def || index < 0 || index >= def->vertexCount) return index;
    for (int i = index; i + 1 < def->vertexCount; ++i) def->vertices[i] = def->vertices[i + 1];
    --def->vertexCount;
    return index;
}

// The hooks read the holder's static members at each call, so they can be installed before a world
// exists and stay valid when it is replaced.
void InstallPhysicsModeDrawing()
{
    PhysicsModeHooks hooks;
    hooks.isSimulationStopped = &IsStopped;
    hooks.getBodyEntity = &BodyUserEntity;
    hooks.renderEntity = &RenderEntity;
    hooks.renderWorld = &RenderWorldBodies;
    hooks.renderDebug = &DrawPhysicsDebug;
    InstallPhysicsModeHooks(hooks);
}
