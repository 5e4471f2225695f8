/*
 * Counts entities as they are made and destroyed, and walks an entity's ability list to draw or
 * search it.
 */
#include "CBaseEntity.h"

#include "CBaseAbility.h"

namespace {

int g_live = 0;
// Only ever rises, so a changed value tells a caller that some entity was deleted in between.
int g_deleted = 0;

}  // namespace

CBaseEntity::CBaseEntity(int t) : type(t)
{
    ++g_live;
}

CBaseEntity::~CBaseEntity()
{
    // Reset one by one because a vector's own destruction promises no element order.
    for (std::unique_ptr<CBaseAbility>& ability : abilities) ability.reset();
    --g_live;
    ++g_deleted;
}

void CBaseEntity::Update(float)
{
}

int CBaseEntity::LiveCount()
{
    return g_live;
}

int CBaseEntity::DeletedCount()
{
    return g_deleted;
}

void RenderAbilities(CBaseEntity* entity)
{
    if (!entity) return;
    for (size_t i = 0; i < entity->abilities.size(); ++i)
        if (entity->abilities[i]) entity->abilities[i]->Render();
}

CBaseAbility* FindAbilityOfType(const CBaseEntity* entity, int kind)
{
    if (!entity) return nullptr;
    for (const std::unique_ptr<CBaseAbility>& ability : entity->abilities)
        if (ability && ability->kind == kind) return ability.get();
    return nullptr;
}
