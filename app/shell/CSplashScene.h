#pragma once
// The first scene: the pictures of the folder "branding", one after another, each fading in from black,
// held and fading out; then the main menu.
#include <memory>
#include <vector>

#include "CBaseScene.h"
#include "Engine.h"
#include "hgeSprite.h"

class CBaseGui;

class CSplashScene : public CBaseScene {
public:
    static constexpr int kStart = 0;
    static constexpr int kShowing = 1;
    static constexpr int kDone = 4;
    static constexpr int kFadingIn = 0;
    static constexpr int kFadingOut = 1;
    static constexpr int kHolding = 2;
    static constexpr float kFadeSpeed = 500.0f;  // alpha per second
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr const char* kBrandingPattern = "branding/*.*";

    ~CSplashScene() override;
    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderBack() override;
    void RenderFront() override;
    void Release() override;

    // Every file of the pattern's folder, in name order, that loads as a texture becomes a picture.
    void LoadBranding(const char* pattern);

    int State() const { return state_; }
    int Phase() const { return phase_; }
    float Alpha() const { return alpha_; }
    int PictureIndex() const { return index_; }
    size_t PictureCount() const { return pictures_.size(); }

private:
    struct Picture {
        HTEXTURE texture = 0;
        std::unique_ptr<hgeSprite> sprite;
    };
    static void OnSkipClicked(void* source, void* listener);
    void FreePictures();

    int state_ = kStart;
    std::vector<Picture> pictures_;
    int index_ = 0;
    int phase_ = kFadingIn;
    float alpha_ = 0.0f;
    float hold_ = 0.0f;
    CBaseGui* skip_ = nullptr;
};
