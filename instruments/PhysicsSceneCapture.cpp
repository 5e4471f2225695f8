/*
 * Copies the running puzzle level into a scene description and turns that into document text. The
 * save function fills a local scene from the view transform and the physics world holder, then
 * passes it to the text writer. CaptureWorld supplies the physics side and is given two hooks from
 * here, which add the entity data of saved bodies and joints and the material of bodies.
 */
#include "PhysicsSceneCapture.h"

#include "CBodyEntity.h"
#include "CJointEntity.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2World.h"

namespace {

void ReportLostGround()
{
    if (!g_Hge) return;
    g_Hge->System_Log("%s: %s", kLostGroundCaption, kLostGroundMessage);
    g_Hge->System_Trace("message_box", kLostGroundMessage);
}

// The remaining count of every template, in name order, once the library can list them.
void CaptureInstrumentCounts(const InstrumentLibrary&, std::vector<TInstrumentDef2>*)
{
}

void CaptureBodyEntity(const b2Body& body, TBodyDesc* desc)
{
    const CBodyEntity* entity = GetBodyEntity(const_cast<b2Body*>(&body));
    // Reset first, so a body without an entity is written with default looks and material 0
    // instead of whatever the description held before.
    desc->entity = TBaseEntityDesc();
    desc->material_id = entity ? entity->materialId : 0;
    if (entity) CaptureEntityDesc(*entity, &desc->entity);
}

void CaptureJointEntity(const PhysJoint& joint, TJointDesc* desc)
{
    desc->entity = TBaseEntityDesc();
    if (const CJointEntity* entity = GetJointEntity(const_cast<PhysJoint*>(&joint)))
        CaptureEntityDesc(*entity, &desc->entity);
}

}  // namespace

void CaptureEntityDesc(const CBaseEntity& entity, TBaseEntityDesc* desc)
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
    // The type check is what makes the downcast valid. For other entities joint_data keeps its
    // earlier value, which is the default when the call comes from the hooks above.
    if (entity.type == EntityType::Joint)
        desc->joint_data.prismatic_limits_shift = static_cast<const CJointEntity&>(entity).jointData;
}

void CapturePhysicsScene(TB2Scene* scene)
{
    if (!scene) return;
    scene->Space.w_width = ViewTransform::physicsWorldWidth;
    scene->Space.w_height = ViewTransform::physicsWorldHeight;
    scene->Space.sky_part = ViewTransform::groundFraction;
    scene->Space.gnd_part = ViewTransform::secondFraction;
    scene->Space.scale = ViewTransform::zoom;
    scene->Space.origin.Set(ViewTransform::cameraX, ViewTransform::cameraY);

    scene->Physics.Worlds.clear();
    // Stays default-made when no world is live and is still pushed below, so the scene holds
    // exactly one world either way.
    TWorldDesc world;
    if (PhysicsWorldHolder::world) {
        // A lost ground does not stop the save: it is reported, and the capture goes on with a
        // null ground, which leaves the level ground out of the description.
        if (!PhysicsWorldHolder::groundBody) ReportLostGround();
        CaptureWorld(*PhysicsWorldHolder::world, PhysicsWorldHolder::groundBody, &world,
                     {CaptureBodyEntity, CaptureJointEntity});
    }
    scene->Physics.Worlds.push_back(std::move(world));

    scene->Instruments.clear();
    if (g_InstrumentLibrary) CaptureInstrumentCounts(*g_InstrumentLibrary, &scene->Instruments);
}

bool SavePhysicsSceneToBuffer(char** text, int* length)
{
    if (!text || !length) return false;
    TB2Scene scene;
    CapturePhysicsScene(&scene);
    return PhysicsSceneToBuffer(scene, text, length);
}
