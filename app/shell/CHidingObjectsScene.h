#pragma once
// Scene kind 4: the hidden-object adventure. It hosts the game flow and the scene editor of the adventure
// (reached through the shell's table), shows a loading view with a bar while one worker thread initialises
// both, then hands every update and render pass to the game flow. With unpacked data the key E switches the
// editor on and off.
#include "BlackBlender.h"
#include "CBaseScene.h"

class hgeSprite;

class CHidingObjectsScene : public CBaseGameInitializatorScene {
public:
    static constexpr int kLayout = 2;
    static constexpr const char* kCanvasSprite = "spt_canvas_loading";
    static constexpr const char* kBarSprite = "spt_canvas_loading_line";
    static constexpr const char* kLoadingBackSprite = "spt_loading_back";
    static constexpr const char* kLoadingBackTexture = "tex_back_loading";
    static constexpr const char* kEditingText = "Editing Mode( Change - E )";
    static constexpr const char* kPlayingText = "Play Mode( Change - E )";
    // What the loader reports as it goes.
    static constexpr float kProgressFlow = 60.0f;
    static constexpr float kProgressEditor = 95.0f;
    static constexpr float kProgressDone = 100.0f;

    CHidingObjectsScene();
    ~CHidingObjectsScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderBack() override;
    void RenderFront() override;
    void RenderOverlay() override;
    void Release() override;
    void UpdateWhileLoading(float dt) override;
    void RenderWhileLoading() override;

    // The worker thread's function.
    static void LoaderThread(CHidingObjectsScene* scene);

    bool Editing() const { return editing_; }
    const CBlackBlender& Fade() const { return fade_; }

private:
    void ToggleEditor();

    CBlackBlender fade_;
    bool editing_ = false;
    bool keyEWasDown_ = false;
    bool flowMade_ = false;
    int holdFrames_ = 0;  // GAME_LOAD_FRAMES
    int loadStartFrame_ = 0;
    hgeSprite* canvas_ = nullptr;
    hgeSprite* bar_ = nullptr;
};
