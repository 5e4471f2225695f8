#include "CBaseAbility.h"

#include <vector>

#include "CBodyEntity.h"
#include "PhysicsWorldHolder.h"
#include "ShapeMesh.h"
#include "b2Body.h"
#include "b2World.h"

void CBaseAbility::Update(float)
{
}

void CBaseAbility::Init()
{
}

void CBaseAbility::Render()
{
}

void AttachBodyAbilities(b2Body*, InstrumentTemplate*)
{
}

namespace {

bool EntityAlive(PhysWorld* world, const CBodyEntity* entity)
{
    for (b2Body* b = world->bodyList; b; b = b->next)
        if (GetBodyEntity(b) == entity) return true;
    return false;
}

}  // namespace

void TickBodyAbilities(float dt, int)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    // Collected first: an ability's Update may destroy bodies and so change the body list.
    static std::vector<CBodyEntity*> ticked;
    ticked.clear();
    for (b2Body* b = world->bodyList; b; b = b->next) {
        CBodyEntity* entity = GetBodyEntity(b);
        if (!entity) continue;
        if (!entity->shapeMeshes) entity->shapeMeshes = BuildShapeMeshes(b);
        if (BodyKind(b) != BodyKindCode::Ghost && !b->prototype) ticked.push_back(entity);
    }
    for (size_t i = 0; i < ticked.size(); ++i) {
        // An entity deleted by an earlier ability in this tick is skipped.
        CBodyEntity* entity = ticked[i];
        if (!EntityAlive(world, entity)) continue;
        for (size_t a = 0; a < entity->abilities.size(); ++a) {
            const int deletedBefore = CBaseEntity::DeletedCount();
            if (entity->abilities[a]) entity->abilities[a]->Update(dt);
            // The ability may have destroyed its own body, and with it the entity.
            if (CBaseEntity::DeletedCount() != deletedBefore && !EntityAlive(world, entity)) break;
        }
    }
}
