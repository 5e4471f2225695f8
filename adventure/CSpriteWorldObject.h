#pragma once
// A world object drawn as its description's sprite: hit by the sprite's opaque pixels, flown away by the
// found effect, and able to play its face-up and face-down animations over the sprite.
#include "AnimationManager.h"
#include "CWorldObject.h"

class hgeSprite;

class CSpriteWorldObject : public CWorldObject {
public:
    // The found effect's fly-away and the pulse.
    static constexpr float kFoundPeakScale = 1.4f;
    static constexpr float kFoundGrowthSpeed = 350.5f;
    static constexpr float kFoundSecondSpeed = 500.0f;
    static constexpr float kFoundScaleDrop = 10.0f;
    static constexpr float kFoundStartAlpha = 255.0f;
    static constexpr const char* kLockedTrail = "yellow";
    static constexpr const char* kOpenedTrail = "red";
    static constexpr float kPulsePercent = 120.0f;
    static constexpr float kPulseSpeed = 700.0f;
    // A pixel counts for the hit test from this alpha fraction on.
    static constexpr float kHitAlphaThreshold = 0.1f;

    ~CSpriteWorldObject() override;

    bool InitByName(const char* name) override;
    bool InitFromDescription(THidingObjectDesc* description) override;
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool HitTest(float x, float y) override;
    void SetPosition(float x, float y) override;
    void StartFoundEffect() override;
    void Pulse() override;
    hgeVector GetPosition() const override;

    float drawnX = 0.0f, drawnY = 0.0f;
    hgeSprite* sprite = nullptr;  // the description's
    AnimationHandle faceUpAnimation = kNoAnimation;
    AnimationHandle faceDownAnimation = kNoAnimation;
    AnimationHandle activeAnimation = kNoAnimation;
    bool worldCoordinates = true;  // false while drawn inside a close-up window
    bool faceUpNow = true;
    bool faceUpWanted = true;
};
