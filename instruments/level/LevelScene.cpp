#include "LevelScene.h"

#include <map>
#include <memory>

#include "CBaseAbility.h"
#include "CLinkAbility.h"
#include "DescriptionConversion.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

// The definitions a body is built from; kept, since a level start builds many bodies one after another.
struct ShapeSlots {
    b2CircleDef circles[kMaxBodyShapes];
    b2PolyDef polys[kMaxBodyShapes];
};

b2Body* Resolve(const std::map<const void*, b2Body*>& built, const TWorldDesc& world, const b2Body* identity)
{
    if (identity == kNoBodyIdentity) return nullptr;
    // Body id 0 is the level's ground, as in the instrument files.
    if (identity == kGroundBodyIdentity || identity == world.id_original_gnd) return PhysicsWorldHolder::groundBody;
    if (identity == world.id_generic_gnd) return PhysicsWorldHolder::world->GetGroundBody();
    const auto it = built.find(identity);
    return it == built.end() ? nullptr : it->second;
}

bool IsGroundDesc(const TWorldDesc& world, const TBodyDesc& body)
{
    return (world.id_generic_gnd && body.id == world.id_generic_gnd) ||
           (world.id_original_gnd && body.id == world.id_original_gnd);
}

void SetCounts(const std::vector<TInstrumentDef2>& instruments)
{
    if (!g_InstrumentLibrary) return;
    for (auto& [name, t] : g_InstrumentLibrary->templates) t->remainingCount = 0;
    for (const TInstrumentDef2& instrument : instruments)
        if (InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(instrument.Name))
            t->remainingCount = instrument.Count;
}

}  // namespace

bool BuildPhysicsScene(const TB2Scene& scene)
{
    PhysWorld* live = PhysicsWorldHolder::world;
    if (!live || scene.Physics.Worlds.empty()) return false;
    const TWorldDesc& world = scene.Physics.Worlds.front();
    live->goalPoint.Set(world.final_gl_x, world.final_gl_y);
    live->goalRadius = world.final_radius;
    live->initiatorName = world.initiator_name;

    static const auto slots = std::make_unique<ShapeSlots>();
    std::map<const void*, b2Body*> built;
    for (const TBodyDesc& desc : world.Bodies) {
        if (IsGroundDesc(world, desc)) continue;
        BodyDef def;
        BuildBodyDef(desc, &def, slots->circles, slots->polys);
        b2Body* body = CreateBodyWithEntity(&def);
        if (!body) continue;
        ApplyBodyDesc(desc, body);
        // The shapes go where the description puts the body, not where the definition made it.
        body->SetCenterPose(desc.pos, desc.rot);
        body->position0 = desc.pos0;
        body->rotation0 = desc.rot0;
        body->saved = 1;
        AttachBodyAbilities(body, g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(desc.type_name) : nullptr);
        if (desc.id) built[desc.id] = body;
    }
    for (const TBodyDesc& desc : world.Bodies) {
        const auto self = built.find(desc.id);
        if (!desc.id || self == built.end()) continue;
        b2Body* body = self->second;
        if (desc.save_parrent_id) {
            const auto parent = built.find(desc.save_parrent_id);
            if (parent != built.end() && parent->second != body) {
                body->parentBody = parent->second;
                parent->second->childBodies.push_back(body);
            }
        }
        if (desc.save_linker_body_id) {
            const auto linked = built.find(desc.save_linker_body_id);
            if (linked != built.end()) body->linkedBody = linked->second;
        }
    }
    // The gadgets took no partner at their making: the links are set only now.
    for (const auto& [id, body] : built) RestoreBodyLinks(body);
    for (const TJointDesc& jd : world.Joints) {
        b2Body* body1 = Resolve(built, world, jd.id_body1);
        b2Body* body2 = Resolve(built, world, jd.id_body2);
        if (body1 != body2) CreateJointFromDesc(jd, body1, body2);
    }
    SetCounts(scene.Instruments);
    return true;
}

bool LoadPhysicsLevelScene(const char* path)
{
    TB2Scene scene;
    if (!path || !*path || !LoadPhysicsSceneDocument(path, &scene)) {
        if (g_Hge) g_Hge->System_Log("Physics level scene %s cannot be read", path ? path : "(none)");
        return false;
    }
    return BuildPhysicsScene(scene);
}
