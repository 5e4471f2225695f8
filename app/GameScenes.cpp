#include "GameScenes.h"

#include "CAuthorizeScene.h"
#include "CBaseScene.h"
#include "CNextLocationScene.h"
#include "CSplashScene.h"
#include "ShellServices.h"

namespace {

// PLACEHOLDER until the hidden-object scene host and its loader thread are built: the scene's resource set and
// its layout, nothing more.
class CHidingObjectsScene : public CBaseGameInitializatorScene {
public:
    bool Init(const char* resourceScript) override
    {
        if (!CBaseGameInitializatorScene::Init(resourceScript)) return false;
        ShellGui::LoadLayout(2);
        return true;
    }
};

// PLACEHOLDER until the physics scene host is built.
class CBaseGameScene : public CBaseGameInitializatorScene {
public:
    bool Init(const char* resourceScript) override
    {
        if (!CBaseGameInitializatorScene::Init(resourceScript)) return false;
        ShellGui::LoadLayout(0);
        return true;
    }
};

}  // namespace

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
