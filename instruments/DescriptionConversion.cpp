/*
 * Converts a physics world with its bodies, shapes and joints into plain description records, and
 * turns such records back into engine objects. Capture functions copy live values into a record;
 * Build functions fill the definitions from which the engine creates an object; Apply functions
 * then write onto the created object the state its definition did not carry. Restoring therefore
 * runs in the order build, create, apply, with bodies before the joints that hang on them.
 * CaptureWorld reads the engine side itself and leaves the entity side to hooks.
 * CapturePhysicsScene joins the view, one world and the instrument counts into one scene record.
 */
#include "DescriptionConversion.h"

#include <algorithm>
#include <cstdint>

#include "CBodyEntity.h"
#include "CJointEntity.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2BroadPhase.h"
#include "b2CircleShape.h"
#include "b2DistanceJoint.h"
#include "b2PolyShape.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

CaptureErrorReporter& Reporter()
{
    // A local static is built at the first call, so the reporter can be set at any time, even
    // while other globals are being initialised.
    static CaptureErrorReporter reporter;
    return reporter;
}

void ReportCaptureError(const std::string& caption, const std::string& text)
{
    // An installed reporter takes the message instead of the log; with neither a reporter nor the
    // engine, the message is dropped.
    if (Reporter()) {
        Reporter()(caption, text);
    } else if (g_Hge) {
        g_Hge->System_Log("%s: %s", caption.c_str(), text.c_str());
    }
}

// A description's identity as the body keeps it: its low 32 bits.
int32 IdentityValue(const void* identity)
{
    // With 64-bit pointers 0x123456789 becomes 0x23456789. Null becomes 0, so a body without a
    // parent gets a saveParentId of 0.
    return static_cast<int32>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(identity)));
}

CBaseEntity* JointUserEntity(const PhysJoint& joint)
{
    // The const is cast away only because the lookup takes a plain pointer; the callers here just
    // read the entity.
    return GetJointEntity(const_cast<PhysJoint*>(&joint));
}

// The game side of a captured body: its entity and material number, defaults without an entity.
void CaptureBodyGameSide(const b2Body& body, TBodyDesc* desc)
{
    const CBodyEntity* entity = GetBodyEntity(const_cast<b2Body*>(&body));
    // CaptureBody has already reset the entity record and the material number, so leaving here
    // keeps nothing from the body captured before.
    if (!entity) return;
    desc->material_id = entity->materialId;
    CaptureEntityDesc(&desc->entity, *entity);
}

void CaptureJointGameSide(const PhysJoint& joint, TJointDesc* desc)
{
    if (const CBaseEntity* entity = JointUserEntity(joint)) CaptureEntityDesc(&desc->entity, *entity);
}

// A joint definition takes one world point, but the two anchors may lie slightly apart. Anchors at
// (10, 0) and (12, 0) give (11, 0); ApplyJointDesc later puts both local anchors back.
b2Vec2 AnchorMidpoint(const b2Body* body1, const b2Vec2& local1, const b2Body* body2, const b2Vec2& local2)
{
    return 0.5f * (body1->LocalToWorld(local1) + body2->LocalToWorld(local2));
}

}  // namespace

void CaptureShape(const PhysShape& shape, TShapeDesc* desc)
{
    if (!desc) return;
    *desc = TShapeDesc();
    desc->type = shape.type;
    desc->pos = shape.position;
    desc->R = shape.R;
    desc->friction = shape.friction;
    desc->restitution = shape.restitution;
    desc->max_radius = shape.maxRadius;
    desc->CBits = shape.categoryBits;
    desc->MBits = shape.maskBits;
    desc->group_index = shape.groupIndex;
    desc->user_data = shape.userData;
    // Only the data block of the shape's own kind is filled; the other keeps its defaults, and a
    // type that is neither circle nor polygon leaves both so.
    if (shape.type == e_circleShape) {
        const auto& circle = static_cast<const CircleShape&>(shape);
        desc->data_circle.local_pos = circle.localPosition;
        desc->data_circle.radius = circle.radius;
    } else if (shape.type == e_polyShape) {
        const auto& poly = static_cast<const PolyShape&>(shape);
        desc->data_poly.Vertices.assign(poly.vertices, poly.vertices + poly.vertexCount);
    }
}

void CaptureBody(const b2Body& body, TBodyDesc* desc)
{
    if (!desc) return;
    // A body's address serves as its identity. Joint records store the same addresses in id_body1
    // and id_body2, which is how a joint is matched to its bodies after loading.
    void* const identity = const_cast<b2Body*>(&body);
    desc->id = identity;
    desc->save_id = identity;
    desc->type_name = body.typeName;
    desc->name = body.name;
    desc->ang_damping = body.angularDamping;
    desc->ang_velocity = body.angularVelocity;
    desc->center = body.center;
    desc->flags = body.flags;
    desc->force = body.force;
    desc->I = body.I;
    desc->invI = body.invI;
    desc->invMass = body.invMass;
    desc->lin_damping = body.linearDamping;
    desc->lin_velocity = body.linearVelocity;
    desc->mass = body.mass;
    desc->pos = body.position;
    desc->pos0 = body.position0;
    desc->R = body.R;
    desc->rot = body.rotation;
    desc->rot0 = body.rotation0;
    desc->sleep_time = body.sleepTime;
    desc->torque = body.torque;
    // Parent and linked body are recorded by identity too, so they can be compared with the
    // save_id of other records.
    desc->save_parrent_id = body.parentBody;
    desc->save_linker_body_id = body.linkedBody;
    desc->body_static = body.bodyStatic != 0;
    desc->enable = body.enable != 0;
    desc->mirror = body.mirror != 0;
    desc->actions.clear();
    // Actions are stored by name and turned back into indices by ApplyBodyDesc. The range test
    // keeps the name table from being read outside its bounds.
    for (int index : body.actions)
        if (index >= 0 && index < kBodyActionCount) desc->actions.emplace_back(kBodyActionNames[index]);
    // The entity part is cleared here and filled by a later step, CaptureBodyGameSide, so a record
    // used for several bodies does not carry one body's entity over to the next.
    desc->entity = TBaseEntityDesc();
    desc->material_id = 0;
    desc->Shapes.clear();
    for (const PhysShape* shape = body.shapeList; shape; shape = shape->next) {
        // The record is added first and filled in place, which spares a copy of its vertex list.
        desc->Shapes.emplace_back();
        CaptureShape(*shape, &desc->Shapes.back());
    }
}

void CaptureJoint(const PhysJoint& joint, TJointDesc* desc)
{
    if (!desc) return;
    desc->id = const_cast<PhysJoint*>(&joint);
    desc->type = joint.type;
    desc->id_body1 = joint.body1;
    desc->id_body2 = joint.body2;
    desc->collide_connected = joint.collideConnected != 0;
    desc->island_flag = joint.islandFlag != 0;
    // The three kind blocks are reset before one is filled, so a reused record holds no values of
    // another joint kind.
    desc->entity = TBaseEntityDesc();
    desc->data_revolute = TRevoluteJointDesc();
    desc->data_distance = TDistanceJointDesc();
    desc->data_prismatic = TPrismaticJointDesc();
    switch (joint.type) {
    case e_revoluteJoint: {
        const auto& j = static_cast<const RevoluteJoint&>(joint);
        TRevoluteJointDesc& d = desc->data_revolute;
        d.loc_anchor1 = j.localAnchor1;
        d.loc_anchor2 = j.localAnchor2;
        d.enable_limit = j.enableLimit != 0;
        d.lower_ang = j.lowerAngle;
        d.upper_ang = j.upperAngle;
        d.enable_motor = j.enableMotor != 0;
        d.motor_max_torque = j.maxMotorTorque;
        d.motor_speed = j.motorSpeed;
        // The limit state and the impulses are the solver's running state. BuildJointDef does not
        // pass them on; ApplyJointDesc writes them to the finished joint so that the solver goes
        // on from where it was.
        d.limit_state = j.limitState;
        d.ptp_impulse = j.pointImpulse;
        d.motor_impulse = j.motorImpulse;
        d.limit_impulse = j.limitImpulse;
        d.limit_pos_impulse = j.limitPositionImpulse;
        break;
    }
    case e_prismaticJoint: {
        const auto& j = static_cast<const PrismaticJoint&>(joint);
        TPrismaticJointDesc& d = desc->data_prismatic;
        d.loc_anchor1 = j.localAnchor1;
        d.loc_anchor2 = j.localAnchor2;
        d.loc_Xaxis1 = j.localXAxis1;
        // Despite its name this field holds the Y axis of body 1, and ApplyJointDesc writes it
        // back to that same member.
        d.loc_Yaxis2 = j.localYAxis1;
        d.enable_limit = j.enableLimit != 0;
        d.lower_trans = j.lowerTranslation;
        d.upper_trans = j.upperTranslation;
        d.enable_motor = j.enableMotor != 0;
        d.motor_max_force = j.maxMotorForce;
        d.motor_speed = j.motorSpeed;
        d.limit_state = j.limitState;
        d.limit_impulse = j.limitImpulse;
        d.limit_pos_impulse = j.limitPositionImpulse;
        d.linear_mass = j.linearMass;
        d.linear_impulse = j.linearImpulse;
        d.angular_mass = j.angularMass;
        d.angular_impulse = j.angularImpulse;
        d.motor_mass = j.motorMass;
        d.motor_impulse = j.motorImpulse;
        break;
    }
    case e_distanceJoint: {
        const auto& j = static_cast<const DistanceJoint&>(joint);
        TDistanceJointDesc& d = desc->data_distance;
        d.loc_anchor1 = j.localAnchor1;
        d.loc_anchor2 = j.localAnchor2;
        // The length is not passed through the joint definition either; ApplyJointDesc sets it
        // afterwards.
        d.length = j.length;
        d.stiffness = j.stiffness;
        d.springWidth = j.springWidth;
        d.springSegments = j.springSegments;
        d.dmpRatio = j.dampingRatio;
        d.gamma = j.gamma;
        d.bias = j.bias;
        d.impulse = j.impulse;
        d.mass = j.mass;
        break;
    }
    // A joint of another type keeps just the common fields, and BuildJointDef returns null for its
    // record.
    default:
        break;
    }
}

void CaptureWorld(const PhysWorld& world, const b2Body* levelGround, TWorldDesc* desc,
                  const PhysicsCaptureHooks& hooks)
{
    if (!desc) return;
    desc->allow_sleep = world.allowSleep != 0;
    desc->gravity = world.gravity;
    desc->final_gl_x = world.goalPoint.x;
    desc->final_gl_y = world.goalPoint.y;
    desc->final_radius = world.goalRadius;
    desc->initiator_name = world.initiatorName;
    desc->worldAABB = world.broadPhase ? world.broadPhase->GetWorldBox() : b2AABB();

    // The lists run newest first; turned round, the oldest comes first. One scratch record serves every body,
    // so what a body capture does not set keeps the constructor's values.
    desc->Bodies.clear();
    TBodyDesc scratch;
    for (const b2Body* body = world.bodyList; body; body = body->next) {
        // The instrument library makes its prototypes itself; a saved scene holding them would double them.
        if (!body->saved || body->prototype) continue;
        CaptureBody(*body, &scratch);
        // The hook must run after CaptureBody, which resets the entity and material fields the
        // hook fills in.
        if (hooks.body) hooks.body(*body, &scratch);
        // A copy is stored, because the next body overwrites the scratch record.
        desc->Bodies.push_back(scratch);
    }
    std::reverse(desc->Bodies.begin(), desc->Bodies.end());
    desc->Joints.clear();
    // The level ground counts only if it belongs to this world; otherwise it is treated as absent
    // and its identity is recorded as null.
    const b2Body* ground = levelGround && levelGround->world == &world ? levelGround : nullptr;
    // Accepts a body that gets a record, and also the level ground, which joints may hang on even
    // when it is not saved itself. When ground is null the last test cannot match, since b is not
    // null by then.
    const auto kept = [ground](const b2Body* b) { return b && ((b->saved && !b->prototype) || b == ground); };
    for (const PhysJoint* joint = world.jointList; joint; joint = joint->next) {
        // A joint with an end that is not kept would name a body the record does not describe. A
        // joint from a body to itself is left out as well.
        if (!kept(joint->body1) || !kept(joint->body2) || joint->body1 == joint->body2) continue;
        TJointDesc captured;
        CaptureJoint(*joint, &captured);
        // As with bodies, the hook comes after the plain capture, which resets the entity record.
        if (hooks.joint) hooks.joint(*joint, &captured);
        desc->Joints.push_back(std::move(captured));
    }

    // The joint list was also read newest first, so this puts the oldest joint in front.
    std::reverse(desc->Joints.begin(), desc->Joints.end());

    // Both grounds are recorded by identity, so a joint tied to one of them can be matched even if
    // that ground has no body record.
    desc->id_generic_gnd = world.groundBody;
    desc->id_original_gnd = const_cast<b2Body*>(ground);
}

void SetCaptureErrorReporter(CaptureErrorReporter reporter)
{
    // Setting an empty reporter sends later messages to the engine log again.
    Reporter() = std::move(reporter);
}

void CaptureShapeDesc(TShapeDesc* desc, const PhysShape& shape)
{
    CaptureShape(shape, desc);
}

// Fills the caller's circle or polygon definition and returns a pointer into it, so that storage
// must outlive the use of the result. Returns null for an unknown type or when no storage was
// passed for the shape's kind.
b2ShapeDef* BuildShapeDef(const TShapeDesc& desc, b2CircleDef* circle, b2PolyDef* poly, const b2Vec2& bodyPosition,
                          float bodyRotation, bool massless)
{
    b2ShapeDef* def = nullptr;
    if (desc.type == e_circleShape && circle) {
        *circle = b2CircleDef();
        // A circle's recorded position is already relative to the body, so unlike the polygon's it
        // needs no conversion.
        circle->localPosition = desc.data_circle.local_pos;
        circle->radius = desc.data_circle.radius;
        def = circle;
    } else if (desc.type == e_polyShape && poly) {
        *poly = b2PolyDef();
        // The recorded position is in world space, so the body's position is subtracted and its
        // rotation undone. For a body at (100, 50) turned by a quarter turn and a shape at (100,
        // 60), the difference (0, 10) becomes (10, 0).
        poly->localPosition = b2MulT(b2Mat22(bodyRotation), desc.pos - bodyPosition);
        // The engine holds no more vertices than this; the rest of a longer list is dropped.
        const int count = std::min(static_cast<int>(desc.data_poly.Vertices.size()), b2_maxPolyVertices);
        for (int i = 0; i < count; ++i) poly->vertices[i] = desc.data_poly.Vertices[i];
        poly->vertexCount = count;
        def = poly;
    } else {
        return nullptr;
    }
    def->categoryBits = desc.CBits;
    def->maskBits = desc.MBits;
    def->groupIndex = desc.group_index;
    def->friction = desc.friction;
    def->restitution = desc.restitution;
    def->userData = desc.user_data;
    def->localRotation = 0.0f;
    // In Box2D a shape of zero density adds no mass, so a body recorded with mass 0 is created
    // immovable. For other bodies one common density is enough, because ApplyBodyDesc overwrites
    // the computed mass and inertia with the recorded values.
    def->density = massless ? 0.0f : kDescriptionShapeDensity;
    return def;
}

void CaptureEntityDesc(TBaseEntityDesc* desc, const CBaseEntity& entity)
{
    if (!desc) return;
    desc->body_sprite = CapturedSpriteName(entity.bodySpriteName);
    desc->shadow_sprite = CapturedSpriteName(entity.shadowSpriteName);
    desc->icon_sprite = CapturedSpriteName(entity.iconSpriteName);
    desc->setting_radius = entity.settingRadius;
    desc->used_render_blocks = entity.currentRenderBlock;
    desc->explode = entity.explosionName;
    desc->abilities = entity.abilityDescs;
    desc->body_events = entity.bodyEvents;
    desc->render_blocks = entity.renderBlockDescs;
    desc->render_prior = entity.renderPriority;
    // Only a joint entity has this value, and the type tag is what makes the downcast valid. For
    // other entities the record's field is left alone.
    if (entity.type == EntityType::Joint)
        desc->joint_data.prismatic_limits_shift = static_cast<const CJointEntity&>(entity).jointData;
}

void ApplyEntityDesc(const TBaseEntityDesc& desc, CBaseEntity* entity)
{
    if (!entity) return;
    entity->settingRadius = desc.setting_radius;
    // Must be set before LoadSprites, which changes an index of -1 to 0 once a block is built. Set
    // afterwards, a recorded -1 would stay and no block would be drawn.
    entity->currentRenderBlock = desc.used_render_blocks;
    entity->abilityDescs = desc.abilities;
    entity->bodyEvents = desc.body_events;
    if (entity->type == EntityType::Joint)
        static_cast<CJointEntity*>(entity)->jointData = desc.joint_data.prismatic_limits_shift;
    // Reads the sprite names and block descriptions already on the entity; this function does not
    // copy them from the record, so the caller has to set them first.
    entity->LoadSprites();
}

void CaptureBodyDesc(TBodyDesc* desc, const b2Body& body)
{
    if (!desc) return;
    CaptureBody(body, desc);
    // Has to follow CaptureBody, which clears the fields written here.
    CaptureBodyGameSide(body, desc);
}

// Shape i uses slot i of the array for its kind: for a circle, a polygon and a circle these are
// circles[0], polys[1] and circles[2]. Each array that is passed must therefore have a slot for
// each shape, up to kMaxBodyShapes. The definition refers to these slots, so they must live until
// the body is created.
void BuildBodyDef(const TBodyDesc& desc, BodyDef* def, b2CircleDef* circles, b2PolyDef* polys)
{
    if (!def) return;
    // A template's definition is built again for every child instance: the slots start empty each time.
    void* const userData = def->userData;
    *def = BodyDef();
    // The user data set by the caller is carried across the reset.
    def->userData = userData;
    def->position = desc.pos;
    def->rotation = desc.rot;
    def->linearVelocity = desc.lin_velocity;
    def->angularVelocity = desc.ang_velocity;
    // The body is created without damping; ApplyBodyDesc sets the recorded values later.
    def->linearDamping = 0.0f;
    def->angularDamping = 0.0f;
    def->allowSleep = (desc.flags & kBodyFlagAllowSleep) ? 1 : 0;
    def->isSleeping = (desc.flags & kBodyFlagAsleep) ? 1 : 0;
    def->preventRotation = (desc.I == 0.0f && desc.invI == 0.0f) ? 1 : 0;
    def->name = desc.type_name;

    const bool massless = desc.mass == 0.0f;
    // Shapes beyond kMaxBodyShapes are dropped.
    const int count = std::min(static_cast<int>(desc.Shapes.size()), kMaxBodyShapes);
    for (int i = 0; i < count; ++i) {
        b2ShapeDef* shape = BuildShapeDef(desc.Shapes[i], circles ? circles + i : nullptr, polys ? polys + i : nullptr,
                                          desc.pos, desc.rot, massless);
        // A shape that gave no definition is skipped, and the ones after it are still added.
        if (shape) def->AddShape(shape);
    }
}

void ApplyBodyDesc(const TBodyDesc& desc, b2Body* body)
{
    if (!body) return;
    body->typeName = desc.type_name;
    body->name = desc.name;

    body->angularDamping = desc.ang_damping;
    body->linearDamping = desc.lin_damping;
    body->center = desc.center;
    // Only the bits in the mask come from the record; the others stay as the engine set them. With
    // a mask of 0110, body flags 1011 and recorded flags 0100, the result is 1101.
    body->flags = (body->flags & ~kDescribedBodyFlags) | (desc.flags & kDescribedBodyFlags);
    body->force = desc.force;
    // Replaces the mass values the engine worked out from the shapes' common density.
    body->I = desc.I;
    body->invI = desc.invI;
    body->invMass = desc.invMass;
    body->mass = desc.mass;
    body->position = desc.pos;
    body->position0 = desc.pos0;
    // The matrix and the angle are both copied, not derived from each other, so a record edited by
    // hand must keep the two in agreement.
    body->R = desc.R;
    body->rotation = desc.rot;
    body->rotation0 = desc.rot0;
    body->sleepTime = desc.sleep_time;
    body->torque = desc.torque;

    body->actions.clear();
    for (const std::string& action : desc.actions) {
        const int index = FindBodyAction(action);
        // An action name that is not known gives a negative index and is left out.
        if (index >= 0) body->actions.insert(index);
    }

    // These are kept as plain numbers. The parentBody and linkedBody pointers are not set here,
    // since the bodies they name may not exist yet.
    body->saveId = IdentityValue(desc.save_id);
    body->saveParentId = IdentityValue(desc.save_parrent_id);
    body->saveLinkerBodyId = IdentityValue(desc.save_linker_body_id);
    body->bodyStatic = desc.body_static ? 1 : 0;
    body->enable = desc.enable ? 1 : 0;
    body->mirror = desc.mirror ? 1 : 0;

    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    entity->materialId = desc.material_id;
    // The looks belong to the instrument: a body takes them from its template, whatever its own record says.
    const InstrumentTemplate* t = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(desc.type_name) : nullptr;
    // With no template of this name, the entity keeps the looks it already has.
    if (t) {
        const TBaseEntityDesc& looks = t->description.entity;
        entity->renderBlockDescs = looks.render_blocks;
        entity->bodySpriteName = looks.body_sprite;
        entity->shadowSpriteName = looks.shadow_sprite;
        entity->iconSpriteName = looks.icon_sprite;
        entity->explosionName = looks.explode;
        entity->renderPriority = looks.render_prior;
    }
    // Has to come after the looks are copied, because it ends by loading sprites and building
    // blocks from those names and descriptions.
    ApplyEntityDesc(desc.entity, entity);
}

void CaptureJointDesc(TJointDesc* desc, const PhysJoint& joint)
{
    if (!desc) return;
    CaptureJoint(joint, desc);
    // Has to follow CaptureJoint, which resets the entity record.
    CaptureJointGameSide(joint, desc);
}

// Fills the one definition that matches the record's type and returns a pointer to it, or null if
// the caller passed none for that type. Both bodies must already have their recorded position and
// rotation, because the anchors and the axis are converted to world space through them.
JointDef* BuildJointDef(const TJointDesc& desc, RevoluteJointDef* revolute, DistanceJointDef* distance,
                        PrismaticJointDef* prismatic, b2Body* body1, b2Body* body2)
{
    // The anchors are placed through the bodies; without both there is no joint to make.
    if (!body1 || !body2) return nullptr;
    JointDef* def = nullptr;
    switch (desc.type) {
    case e_revoluteJoint: {
        if (!revolute) return nullptr;
        const TRevoluteJointDesc& d = desc.data_revolute;
        revolute->anchorPoint = AnchorMidpoint(body1, d.loc_anchor1, body2, d.loc_anchor2);
        revolute->enableLimit = d.enable_limit ? 1 : 0;
        revolute->lowerAngle = d.lower_ang;
        revolute->upperAngle = d.upper_ang;
        revolute->enableMotor = d.enable_motor ? 1 : 0;
        revolute->motorTorque = d.motor_max_torque;
        revolute->motorSpeed = d.motor_speed;
        def = revolute;
        break;
    }
    case e_prismaticJoint: {
        if (!prismatic) return nullptr;
        const TPrismaticJointDesc& d = desc.data_prismatic;
        prismatic->anchorPoint = AnchorMidpoint(body1, d.loc_anchor1, body2, d.loc_anchor2);
        // The axis is recorded in the frame of body 1 and the definition wants it in world space.
        // If body 1 is turned by a quarter turn, a local axis of (1, 0) becomes (0, 1).
        prismatic->axis = b2Mul(body1->R, d.loc_Xaxis1);
        prismatic->enableLimit = d.enable_limit ? 1 : 0;
        prismatic->lowerTranslation = d.lower_trans;
        prismatic->upperTranslation = d.upper_trans;
        prismatic->enableMotor = d.enable_motor ? 1 : 0;
        prismatic->motorForce = d.motor_max_force;
        prismatic->motorSpeed = d.motor_speed;
        def = prismatic;
        break;
    }
    case e_distanceJoint: {
        if (!distance) return nullptr;
        const TDistanceJointDesc& d = desc.data_distance;
        // The two anchors stay separate here, unlike for the other kinds, because the distance
        // between them is what this joint holds.
        distance->anchorPoint1 = body1->LocalToWorld(d.loc_anchor1);
        distance->anchorPoint2 = body2->LocalToWorld(d.loc_anchor2);
        distance->stiffness = d.stiffness;
        distance->dampingRatio = d.dmpRatio;
        distance->springWidth = d.springWidth;
        distance->springSegments = d.springSegments;
        def = distance;
        break;
    }
    default:
        return nullptr;
    }
    def->body1 = body1;
    def->body2 = body2;
    def->collideConnected = desc.collide_connected ? 1 : 0;
    return def;
}

void ApplyJointDesc(const TJointDesc& desc, PhysJoint* joint)
{
    if (!joint) return;
    joint->islandFlag = desc.island_flag ? 1 : 0;
    // Only the block of the joint's own kind means anything.
    if (desc.type == joint->type) {
        switch (joint->type) {
        case e_revoluteJoint: {
            auto* j = static_cast<RevoluteJoint*>(joint);
            const TRevoluteJointDesc& d = desc.data_revolute;
            // The joint was made from the midpoint of the anchors, so the exact local anchors are
            // put back here. Without this a small gap between them would be lost on each save and
            // load.
            j->localAnchor1 = d.loc_anchor1;
            j->localAnchor2 = d.loc_anchor2;
            j->limitState = d.limit_state;
            j->pointImpulse = d.ptp_impulse;
            j->motorImpulse = d.motor_impulse;
            j->limitImpulse = d.limit_impulse;
            j->limitPositionImpulse = d.limit_pos_impulse;
            break;
        }
        case e_prismaticJoint: {
            auto* j = static_cast<PrismaticJoint*>(joint);
            const TPrismaticJointDesc& d = desc.data_prismatic;
            j->localAnchor1 = d.loc_anchor1;
            j->localAnchor2 = d.loc_anchor2;
            // The recorded axes replace those the joint derived from its world axis at creation.
            j->localXAxis1 = d.loc_Xaxis1;
            j->localYAxis1 = d.loc_Yaxis2;
            j->limitState = d.limit_state;
            j->limitImpulse = d.limit_impulse;
            j->limitPositionImpulse = d.limit_pos_impulse;
            j->linearMass = d.linear_mass;
            j->linearImpulse = d.linear_impulse;
            j->angularMass = d.angular_mass;
            j->angularImpulse = d.angular_impulse;
            j->motorMass = d.motor_mass;
            j->motorImpulse = d.motor_impulse;
            break;
        }
        case e_distanceJoint: {
            auto* j = static_cast<DistanceJoint*>(joint);
            const TDistanceJointDesc& d = desc.data_distance;
            // 0 keeps the length the joint measured between its anchors.
            if (d.length > 0.0f) j->length = d.length;
            j->gamma = d.gamma;
            j->bias = d.bias;
            j->impulse = d.impulse;
            j->mass = d.mass;
            break;
        }
        default:
            break;
        }
    }
    // Done even when the types differ, since the entity record does not depend on the joint's
    // kind.
    if (CJointEntity* entity = GetJointEntity(joint)) ApplyEntityDesc(desc.entity, entity);
}

PhysJoint* CreateJointFromDesc(const TJointDesc& desc, b2Body* body1, b2Body* body2)
{
    // One definition of each kind is made because the type is known only at run time. The result
    // of BuildJointDef points into one of them, so they must stay alive until the joint is
    // created.
    RevoluteJointDef revolute;
    DistanceJointDef distance;
    PrismaticJointDef prismatic;
    const JointDef* def = BuildJointDef(desc, &revolute, &distance, &prismatic, body1, body2);
    if (!def) return nullptr;
    PhysJoint* joint = CreateJointWithEntity(def);
    // Creation may yield no joint; null is then returned with nothing applied.
    if (joint) ApplyJointDesc(desc, joint);
    return joint;
}

void CaptureWorldDesc(TWorldDesc* desc, const PhysWorld& world)
{
    if (!desc) return;
    PhysicsCaptureHooks hooks;
    // The hooks add entity data and material numbers, which CaptureWorld by itself leaves at their
    // defaults.
    hooks.body = &CaptureBodyGameSide;
    hooks.joint = &CaptureJointGameSide;
    const b2Body* levelGround = PhysicsWorldHolder::groundBody;
    // The capture goes on after the report. The ground's identity is then recorded as null, and
    // joints to a ground body that is not saved are left out.
    if (!levelGround) ReportCaptureError(kCaptureErrorCaption, kLostGroundText);
    CaptureWorld(world, levelGround, desc, hooks);
}

void CapturePhysicsScene(TB2Scene* scene)
{
    if (!scene) return;
    TSpaceDesc& space = scene->Space;
    // The view's size, ground shares, zoom and camera position are static values, so they are
    // recorded even when no world exists.
    space.w_width = ViewTransform::physicsWorldWidth;
    space.w_height = ViewTransform::physicsWorldHeight;
    space.sky_part = ViewTransform::groundFraction;
    space.gnd_part = ViewTransform::secondFraction;
    space.scale = ViewTransform::zoom;
    space.origin.Set(ViewTransform::cameraX, ViewTransform::cameraY);

    // One world always, so that a level save has the shape its readers expect.
    scene->Physics.Worlds.assign(1, TWorldDesc());
    // Without a world the single record keeps its default values.
    if (PhysicsWorldHolder::world) CaptureWorldDesc(&scene->Physics.Worlds.front(), *PhysicsWorldHolder::world);

    scene->Instruments.clear();
    // The list was cleared above, so without a library it ends empty and does not keep entries
    // from an earlier capture.
    if (!g_InstrumentLibrary) return;
    for (const auto& [key, t] : g_InstrumentLibrary->templates) {
        TInstrumentDef2 instrument;
        // Only the name and the number left are recorded per instrument; its looks are taken from
        // the library's template when a body is restored.
        instrument.Count = t->remainingCount;
        instrument.Name = t->name;
        scene->Instruments.push_back(std::move(instrument));
    }
}
