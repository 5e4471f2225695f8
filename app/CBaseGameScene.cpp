/*
 * Loads layout 0 after the base Init; a base failure stops first.
 */
#include "CBaseGameScene.h"

#include "ShellServices.h"

bool CBaseGameScene::Init(const char* resourceScript)
{
    if (!CBaseGameInitializatorScene::Init(resourceScript)) return false;
    ShellGui::LoadLayout(0);
    return true;
}
