/*
 * Only files the request; the calling code carries on after the return.
 */
#include "GoToMainMenu.h"

#include "SceneManager.h"

void GoToMainMenu()
{
    SceneManager::RequestScene(kSceneMainMenu, false);
}
