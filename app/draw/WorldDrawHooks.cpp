/*
 * Keeps two tables of function pointers and forwards drawing and query calls through them after
 * checking for null.
 */
#include "WorldDrawHooks.h"

namespace {

HiddenObjectWorldHooks g_world;
PhysicsModeHooks g_physics;

}  // namespace

void InstallHiddenObjectWorldHooks(const HiddenObjectWorldHooks& hooks)
{
    // The whole table is copied, so a later install replaces all earlier entries, including with
    // nulls.
    g_world = hooks;
}

void InstallPhysicsModeHooks(const PhysicsModeHooks& hooks)
{
    g_physics = hooks;
}

void ResetWorldDrawHooks()
{
    g_world = {};
    g_physics = {};
}

void RenderHiddenObjectWorld()
{
    if (g_world.render) g_world.render();
}

bool IsPhysicsSimulationStopped()
{
    // A missing hook short-circuits to true.
    return !g_physics.isSimulationStopped || g_physics.isSimulationStopped();
}

CBaseEntity* FindBodyEntity(b2Body* body)
{
    return body && g_physics.getBodyEntity ? g_physics.getBodyEntity(body) : nullptr;
}

void RenderBodyEntity(CBaseEntity* entity)
{
    if (entity && g_physics.renderEntity) g_physics.renderEntity(entity);
}

void RenderPhysicsWorld()
{
    if (g_physics.renderWorld) g_physics.renderWorld();
}

void RenderPhysicsDebug()
{
    if (g_physics.renderDebug) g_physics.renderDebug();
}
