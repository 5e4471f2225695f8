#pragma once
// The two forms of the puzzle mode's bodies, shapes and joints: live engine objects and their description
// records. Descriptions become definitions (Build*) that the world turns into objects, which then take the rest
// of the description (Apply*); live objects are captured back into descriptions (Capture*), up to the whole
// physics scene of a level save.
#include <functional>
#include <string>

#include "BodyFormat.h"
#include "JointFormat.h"
#include "PhysicsSceneFormat.h"

class CBaseEntity;
class PhysJoint;
class PhysShape;
class PhysWorld;
struct BodyDef;
struct DistanceJointDef;
struct JointDef;
struct PrismaticJointDef;
struct RevoluteJointDef;
struct b2Body;
struct b2CircleDef;
struct b2PolyDef;
struct b2ShapeDef;

// Shapes of a body description built with mass get this density; a body of mass 0 gets massless shapes.
inline constexpr float kDescriptionShapeDensity = 100.0f;

// The physics side of a live shape, body and joint. A body capture leaves "entity", "material_id" (the game
// side's to fill), "category", "speed_calc", "bodies" and "joints" as they were; a joint's entity is left default.
void CaptureShape(const PhysShape& shape, TShapeDesc* desc);
void CaptureBody(const b2Body& body, TBodyDesc* desc);
void CaptureJoint(const PhysJoint& joint, TJointDesc* desc);

// Where a world capture hands over the game side of each saved body and joint (entity, material number); either
// may be empty, leaving the default entity.
struct PhysicsCaptureHooks {
    std::function<void(const b2Body&, TBodyDesc*)> body;
    std::function<void(const PhysJoint&, TJointDesc*)> joint;
};

// Captures a world: its settings and goal, every body with the save mark that is no instrument prototype, and
// every joint between two such bodies or between one and the level's ground, oldest first. levelGround is the
// level's ground body of the physics world holder; null (the holder lost it, which its caller reports) or a body
// of another world writes no level ground.
void CaptureWorld(const PhysWorld& world, const b2Body* levelGround, TWorldDesc* desc,
                  const PhysicsCaptureHooks& hooks = {});

void CaptureShapeDesc(TShapeDesc* desc, const PhysShape& shape);
// The circle or polygon definition filled from the description, or null (nothing written) for another type.
b2ShapeDef* BuildShapeDef(const TShapeDesc& desc, b2CircleDef* circle, b2PolyDef* poly, const b2Vec2& bodyPosition,
                          float bodyRotation, bool massless);

void CaptureEntityDesc(TBaseEntityDesc* desc, const CBaseEntity& entity);
// Radius, current render block, abilities and events (and a joint entity's joint data), then the entity loads
// its sprites. The sprite names, render blocks, explosion and priority come from the instrument template.
void ApplyEntityDesc(const TBaseEntityDesc& desc, CBaseEntity* entity);

void CaptureBodyDesc(TBodyDesc* desc, const b2Body& body);
// Fills a fresh definition (its user data kept as the caller set it) with shape i in circle slot i or polygon
// slot i; the arrays hold kMaxBodyShapes entries each.
void BuildBodyDef(const TBodyDesc& desc, BodyDef* def, b2CircleDef* circles, b2PolyDef* polys);
// Onto a body just created from the same description: names, engine state, actions, save identities, flags
// and, with an entity, its material and looks.
void ApplyBodyDesc(const TBodyDesc& desc, b2Body* body);

void CaptureJointDesc(TJointDesc* desc, const PhysJoint& joint);
// The definition of the description's kind, between the two live bodies; null for another kind. The
// definitions come default-made from the caller.
JointDef* BuildJointDef(const TJointDesc& desc, RevoluteJointDef* revolute, DistanceJointDef* distance,
                        PrismaticJointDef* prismatic, b2Body* body1, b2Body* body2);
// Onto the joint just created: island byte, anchors and the solver's state, the entity.
void ApplyJointDesc(const TJointDesc& desc, PhysJoint* joint);
// The joint of the description between the two live bodies in the holder's world, with its entity and the
// description applied; null for a kind of no definition or a missing body.
PhysJoint* CreateJointFromDesc(const TJointDesc& desc, b2Body* body1, b2Body* body2);

// Saved bodies and the joints between them, oldest first, with their entities. A holder without its ground
// body reports the capture error once and writes no level ground.
void CaptureWorldDesc(TWorldDesc* desc, const PhysWorld& world);
// The view, exactly one world (the holder's; an empty one without a world) and the instrument counts.
void CapturePhysicsScene(TB2Scene* scene);

// Where the capture error goes, as caption and text; the default writes it to the engine's log, since a modal
// box would stall the frame thread. An empty function puts the default back.
using CaptureErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;
void SetCaptureErrorReporter(CaptureErrorReporter reporter);
inline constexpr const char* kCaptureErrorCaption = "Error";
inline constexpr const char* kLostGroundText = "Земля убита! Убить уровень и создать заново!!";
