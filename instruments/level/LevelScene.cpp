#include "LevelScene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "CLinkAbility.h"
#include "DescriptionConversion.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "LevelSceneCheck.h"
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

// One body of the description, standing where the description puts it, with its entity and abilities.
b2Body* BuildOne(const TBodyDesc& desc, InstrumentTemplate* bodyTemplate)
{
    static const auto slots = std::make_unique<ShapeSlots>();
    BodyDef def;
    BuildBodyDef(desc, &def, slots->circles, slots->polys);
    b2Body* body = CreateBodyWithEntity(&def);
    if (!body) return nullptr;
    ApplyBodyDesc(desc, body);
    // The shapes go where the description puts the body, not where the definition made it.
    body->SetCenterPose(desc.pos, desc.rot);
    body->position0 = desc.pos0;
    body->rotation0 = desc.rot0;
    body->saved = 1;
    AttachBodyAbilities(body, bodyTemplate);
    return body;
}

void LinkTo(const std::map<const void*, b2Body*>& built, const void* partner, b2Body* body)
{
    if (!partner) return;
    const auto linked = built.find(partner);
    if (linked != built.end()) body->linkedBody = linked->second;
}

struct LocalBody {
    const void* id;
    b2Body* body;
};

// What a body of the level carries inside its own record: the joints with the bodies they may name, and the
// links of its parts, set once every body is there.
struct NestedJoints {
    const std::vector<TJointDesc>* joints;
    std::vector<LocalBody> scope;
};
struct NestedParts {
    std::vector<NestedJoints> joints;
    std::vector<std::pair<const void*, b2Body*>> links;
};

b2Body* ResolveNested(const std::vector<LocalBody>& scope, const std::map<const void*, b2Body*>& built,
                      const TWorldDesc& world, const b2Body* identity)
{
    for (const LocalBody& b : scope)
        if (b.id && b.id == identity) return b.body;
    return Resolve(built, world, identity);
}

// A body written with its own bodies inside (a compound instrument as its body file has it): the children are
// built as the instrument library would make them, each under its parent and with its own template's abilities,
// or the compound comes back without its parts; the joints of the record wait until every body is there.
void BuildNestedBodies(b2Body* parent, const TBodyDesc& desc, const std::string& instrument, int depth,
                       std::map<const void*, b2Body*>* built, std::vector<LocalBody>* scope, NestedParts* nested)
{
    if (depth > kMaxInstrumentDepth) return;
    CBodyEntity* parentEntity = GetBodyEntity(parent);
    for (size_t k = 0; k < desc.bodies.size(); ++k) {
        TBodyDesc child = desc.bodies[k];
        InstrumentTemplate* t = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(child.type_name) : nullptr;
        if (!t && g_InstrumentLibrary) {
            // The body file's own name for the part: the library keeps it under the name it gave it.
            child.type_name = ChildTemplateName(instrument, static_cast<int>(k), depth);
            t = g_InstrumentLibrary->FindTemplate(child.type_name);
        }
        b2Body* body = BuildOne(child, t);
        if (!body) continue;
        if (CBodyEntity* entity = GetBodyEntity(body); entity && parentEntity)
            entity->renderPriority = parentEntity->renderPriority;
        body->parentBody = parent;
        parent->childBodies.push_back(body);
        if (child.id && !built->count(child.id)) (*built)[child.id] = body;
        if (child.save_linker_body_id) nested->links.emplace_back(child.save_linker_body_id, body);
        scope->push_back({child.id, body});
        BuildNestedBodies(body, child, instrument, depth + 1, built, scope, nested);
    }
    if (!desc.joints.empty()) nested->joints.push_back({&desc.joints, *scope});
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

bool BuildPhysicsScene(const TB2Scene& scene, const char* source)
{
    PhysWorld* live = PhysicsWorldHolder::world;
    if (!live || scene.Physics.Worlds.empty()) return false;
    std::string problem;
    if (!CheckPhysicsScene(scene, &problem)) {
        if (g_Hge) g_Hge->System_Log("Physics scene %s is refused: %s", source ? source : "(none)", problem.c_str());
        return false;
    }
    const TWorldDesc& world = scene.Physics.Worlds.front();
    live->goalPoint.Set(world.final_gl_x, world.final_gl_y);
    live->goalRadius = world.final_radius;
    live->initiatorName = world.initiator_name;

    std::map<const void*, b2Body*> built;
    NestedParts nested;
    for (const TBodyDesc& desc : world.Bodies) {
        if (IsGroundDesc(world, desc)) continue;
        b2Body* body = BuildOne(desc, g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(desc.type_name) : nullptr);
        if (!body) continue;
        if (desc.id) built[desc.id] = body;
        if (!desc.bodies.empty() || !desc.joints.empty()) {
            std::vector<LocalBody> scope{{desc.id, body}};
            BuildNestedBodies(body, desc, desc.type_name, 0, &built, &scope, &nested);
        }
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
        LinkTo(built, desc.save_linker_body_id, body);
    }
    for (const auto& [partner, body] : nested.links) LinkTo(built, partner, body);
    // The gadgets took no partner at their making: the links are set only now.
    for (const auto& [id, body] : built) RestoreBodyLinks(body);
    for (const TJointDesc& jd : world.Joints) {
        b2Body* body1 = Resolve(built, world, jd.id_body1);
        b2Body* body2 = Resolve(built, world, jd.id_body2);
        if (body1 != body2) CreateJointFromDesc(jd, body1, body2);
    }
    // The joints written inside a body: its own bodies first, then the level's.
    for (const NestedJoints& n : nested.joints) {
        for (const TJointDesc& jd : *n.joints) {
            b2Body* body1 = ResolveNested(n.scope, built, world, jd.id_body1);
            b2Body* body2 = ResolveNested(n.scope, built, world, jd.id_body2);
            if (body1 != body2) CreateJointFromDesc(jd, body1, body2);
        }
    }
    SetCounts(scene.Instruments);
    return true;
}

bool LoadPhysicsLevelScene(const char* path)
{
    TB2Scene scene;
    std::string problem;
    if (!path || !*path || !LoadPhysicsSceneDocument(path, &scene, &problem)) {
        if (g_Hge)
            g_Hge->System_Log("Physics level scene %s cannot be read%s%s", path ? path : "(none)",
                              problem.empty() ? "" : ": ", problem.c_str());
        return false;
    }
    return BuildPhysicsScene(scene, path);
}
