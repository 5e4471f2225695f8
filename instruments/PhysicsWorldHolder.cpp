#include "PhysicsWorldHolder.h"

#include "CBaseEntity.h"
#include "WorldDrawHooks.h"

bool PhysicsWorldHolder::stopped = true;
bool PhysicsWorldHolder::debugDraw = false;

namespace {

bool IsStopped()
{
    return PhysicsWorldHolder::stopped;
}

void RenderEntity(CBaseEntity* entity)
{
    entity->Render();
}

}  // namespace

void InstallPhysicsModeDrawing()
{
    PhysicsModeHooks hooks;
    hooks.isSimulationStopped = &IsStopped;
    hooks.getBodyEntity = &GetBodyEntity;
    hooks.renderEntity = &RenderEntity;
    InstallPhysicsModeHooks(hooks);
}
