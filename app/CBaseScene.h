#pragma once
// The base of the five scenes: the scene's resource set, its decoration animations and movies from an
// animation list, and the ten operations through which the shell drives a scene.
#include <memory>
#include <vector>

#include "AnimationManager.h"
#include "SceneAnimationsFormat.h"

class hgeResourceManager;
class MoviePlayer;

class CBaseScene {
public:
    struct AnimationSlot {
        AnimationHandle handle = kNoAnimation;
        int state = 0;  // 0 waiting, 1 playing
        float delay = 0.0f;
        bool under_gui = false;
    };

    CBaseScene();
    virtual ~CBaseScene();
    CBaseScene(const CBaseScene&) = delete;
    CBaseScene& operator=(const CBaseScene&) = delete;

    virtual bool Init(const char* resourceScript);
    virtual void Update(float dt);
    virtual void RenderBack();
    virtual void RenderFront();
    virtual void RenderOverlay() {}
    virtual void Release();
    virtual void UpdateWhileLoading(float) {}
    virtual void RenderWhileLoading() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}

    bool LoadAnimations(const char* path);

    hgeResourceManager* Resources() const { return resources_.get(); }
    const std::vector<AnimationSlot>& Slots() const { return slots_; }
    size_t MovieCount() const { return movies_.size(); }

protected:
    void RenderSlots(bool underGui);

    std::unique_ptr<hgeResourceManager> resources_;
    TSceneAnimations animations_;
    std::vector<AnimationSlot> slots_;
    std::vector<std::unique_ptr<MoviePlayer>> movies_;
};

// Scenes that start with the default background when none is set yet.
class CBaseInitializatorScene : public CBaseScene {
public:
    bool Init(const char* resourceScript) override;
};

class CBaseGameInitializatorScene : public CBaseInitializatorScene {};
