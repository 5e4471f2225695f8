/*
 * Holds one global copy of the hook table, whose pointers are null until installation.
 */
#include "PhysicsSceneHooks.h"

namespace {

PhysicsSceneHooks g_hooks;

}  // namespace

void InstallPhysicsSceneHooks(const PhysicsSceneHooks& hooks)
{
    g_hooks = hooks;
}

const PhysicsSceneHooks& GetPhysicsSceneHooks()
{
    return g_hooks;
}

void ResetPhysicsSceneHooks()
{
    g_hooks = {};
}
