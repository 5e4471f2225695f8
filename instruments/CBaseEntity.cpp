#include "CBaseEntity.h"

#include "b2Body.h"

CBaseEntity::~CBaseEntity() = default;

void CBaseEntity::Render()
{
}

CBaseEntity* GetBodyEntity(b2Body* body)
{
    return body ? static_cast<CBaseEntity*>(body->userData) : nullptr;
}
