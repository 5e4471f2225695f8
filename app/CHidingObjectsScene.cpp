/*
 * Loads layout 2 after the base Init; a base failure stops first.
 */
#include "CHidingObjectsScene.h"

#include "ShellServices.h"

bool CHidingObjectsScene::Init(const char* resourceScript)
{
    if (!CBaseGameInitializatorScene::Init(resourceScript)) return false;
    ShellGui::LoadLayout(2);
    return true;
}
