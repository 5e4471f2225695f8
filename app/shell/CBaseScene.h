#pragma once
// The base of the five scenes: the scene's resource set, its decoration animations and movies from an
// animation list, and the ten operations through which the shell drives a scene.
#include <memory>
#include <vector>

#include "AnimationManager.h"
#include "Engine.h"
#include "SceneAnimationsFormat.h"

class hgeResourceManager;
class MoviePlayer;
class hgeSprite;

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
    static constexpr const char* kDefaultBackSprite = "spt_back_default";
    static constexpr const char* kDefaultBackTexture = "GrayBG";

    bool Init(const char* resourceScript) override;
    void Release() override;

protected:
    // The default background of the scene's own resource set, when the background has no texture yet.
    void ApplyDefaultBackground();
    // Shows a sprite and texture of the scene's own resource set as the background, whatever was shown, and
    // keeps them to be forgotten before the set is freed.
    void UseOwnBackground(hgeSprite* back, HTEXTURE texture);
    // Before the set is freed: a background still showing its sprite or texture is cleared, so that no later
    // scene draws them once freed.
    void ForgetOwnBackground();

private:
    hgeSprite* ownBack_ = nullptr;
    HTEXTURE ownTexture_ = 0;
};

class CBaseGameInitializatorScene : public CBaseInitializatorScene {};
