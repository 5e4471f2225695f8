#include "CNextLocationScene.h"

#include "Motion.h"
#include "SceneManager.h"
#include "ShellServices.h"

bool CNextLocationScene::Init(const char*)
{
    timer_ = 0.0f;
    // The world keeps its fields, but neither updates nor draws them here; the next scene's placer clears them
    // before it places anything.
    if (Shell().releaseLocation) Shell().releaseLocation();
    if (Shell().currentProfile && Shell().currentProfile(nullptr) && Shell().resetProgress) Shell().resetProgress();
    fade_.Init();
    fade_.Start(true, false);
    return true;
}

void CNextLocationScene::Update(float dt)
{
    fade_.Update(dt);
    // Within 1.0 of its target at the first step, the timer arrives at once: the request follows the creation
    // by one frame.
    if (!MoveToward(&timer_, &kPauseEnd, 1.0f)) SceneManager::RequestScene(kSceneHiddenObject, false);
}

void CNextLocationScene::RenderBack()
{
    fade_.Render();
}
