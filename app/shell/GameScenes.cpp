/*
 * Turns a scene kind into a new object owned by the caller. Only the constructor runs here;
 * loading is left to the scene's Init.
 */
#include "GameScenes.h"

#include "CAuthorizeScene.h"
#include "CBaseGameScene.h"
#include "CHidingObjectsScene.h"
#include "CNextLocationScene.h"
#include "CSplashScene.h"

std::unique_ptr<CBaseScene> MakeGameScene(int kind)
{
    switch (kind) {
    case 1: return std::make_unique<CAuthorizeScene>();
    case 2: return std::make_unique<CBaseGameScene>();
    case 3: return std::make_unique<CSplashScene>();
    case 4: return std::make_unique<CHidingObjectsScene>();
    case 5: return std::make_unique<CNextLocationScene>();
    default: return nullptr;
    }
}
