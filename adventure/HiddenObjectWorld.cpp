#include "HiddenObjectWorld.h"

#include "WorldDrawHooks.h"

void HiddenObjectWorld::Render()
{
}

void InstallHiddenObjectWorldDrawing()
{
    HiddenObjectWorldHooks hooks;
    hooks.render = &HiddenObjectWorld::Render;
    InstallHiddenObjectWorldHooks(hooks);
}
