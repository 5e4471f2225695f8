#pragma once
// Small animations that draw one sprite in a changing way, owned by the objects that show them: blinking, a
// one-way alpha change, scaling about the centre, and the fly-away of found objects and bought inventions
// (grow, pulse, fly to a target with a particle trail, fade out). Owners update and draw them every frame
// and release them before they drop them; they are destroyed through the base.
#include <memory>
#include <string>

#include "GadgetRenderRecord.h"
#include "hgeSprite.h"
#include "hgeVector.h"

class ParticleSystem;

class CSpriteEffect {
public:
    CSpriteEffect() = default;
    explicit CSpriteEffect(hgeSprite* sprite) : sprite(sprite) {}
    virtual ~CSpriteEffect() = default;

    virtual void Update(float dt);
    // Draws the sprite at the world position with the rotation and the scale on both axes; with a record,
    // writes where it drew and the sprite's colour into it.
    virtual void Render(float x, float y, float rotation, GadgetRenderRecord* record, float scale);
    virtual bool IsFinished() const;
    virtual void Release();

    hgeSprite* sprite = nullptr;  // not owned
};

// The shared state of the two alpha effects; the owner fills every field.
class CAlphaEffect : public CSpriteEffect {
public:
    using CSpriteEffect::CSpriteEffect;

    float firstAlpha = 0.0f;
    float secondAlpha = 0.0f;
    float currentAlpha = 0.0f;
    float speed = 0.0f;  // alpha per second
    int phase = 0;

protected:
    // The sprite's colour on all corners: the current alpha over the sprite's own red, green and blue.
    void ApplyAlpha();
};

// Swings the alpha between the first and the second value for as long as it is updated.
class CWinkingEffect : public CAlphaEffect {
public:
    using CAlphaEffect::CAlphaEffect;
    void Update(float dt) override;
};

// Moves the alpha once to the second value: the owner sets the target and phase 1 to start a change.
class COnEffect : public CAlphaEffect {
public:
    using CAlphaEffect::CAlphaEffect;
    void Update(float dt) override;
};

// Draws the sprite at a percentage of its size about its centre; finished from its first update on.
class CScaleEffect : public CSpriteEffect {
public:
    static constexpr int kFinished = 3;

    CScaleEffect(hgeSprite* sprite, float a, float b) : CSpriteEffect(sprite), a(a), b(b) {}

    void Update(float dt) override;
    void Render(float x, float y, float rotation, GadgetRenderRecord* record, float scale) override;
    bool IsFinished() const override;

    int state = 0;
    float a = 0.0f, b = 0.0f;  // kept for the owner
    float scalePercent = 0.0f;  // set by the owner
    int counter = 0;
};

// The fly-away: grows to its peak, pulses, flies to the target with its trail, vanishes on arrival; the trail
// stops there and is given back three seconds later. Copies share the trail, which goes back to the particle
// registry once, when the last copy lets go of it.
class CScaleFadeEffect : public CSpriteEffect {
public:
    static constexpr int kGrowing = 0;
    static constexpr int kFlying = 1;
    static constexpr int kPulsingDown = 2;
    static constexpr int kPulsingUp = 3;
    static constexpr int kArrived = 4;

    static constexpr float kFadeInSpeed = 300.0f;     // alpha per second, in every state
    static constexpr float kVanishSpeed = 500.0f;     // alpha per second against it once arrived
    static constexpr float kFlightSpeed = 3.0f;       // point speed: 999 units per second
    static constexpr float kPulseTime = 2.0f;         // seconds of pulse clock, counted down at 1 a second
    static constexpr float kTrailAfterlife = 3.0f;    // seconds the stopped trail lives on
    static constexpr float kDefaultTargetX = -60.0f;  // where found objects fly without a target
    static constexpr float kDefaultTargetY = 680.0f;

    // scaleFactor: the peak size (1.4 is 140 %); speed: the growth runs at speed / 3 and the pulse at
    // speed / 10 percentage points a second; with a particle name and an owner the trail is taken from the
    // particle registry and fired; without a target the default one.
    CScaleFadeEffect(hgeSprite* sprite, float scaleFactor, float speed, float unused, const char* particleName,
                     const void* particleOwner, const hgeVector* target, float pulseDepth, float alpha,
                     float trailOffsetX, float trailOffsetY);

    void Update(float dt) override;
    void Render(float x, float y, float rotation, GadgetRenderRecord* record, float scale) override;
    bool IsFinished() const override;
    // Lets go of the trail.
    void Release() override;

    // Set by the owner after construction.
    hgeVector position;
    bool newItem = false;
    std::string itemName;
    bool worldCoordinates = true;  // false: drawn in screen units

    int GetState() const { return state_; }
    float GetScalePercent() const { return scale_; }
    float GetAlpha() const { return alpha_; }
    ParticleSystem* GetTrail() const { return trail_.get(); }

private:
    float trailTime_ = 0.0f;
    float targetScale_ = 150.0f;
    float speed_ = 0.5f;
    float scale_ = 100.0f;
    float pulseTime_ = 0.0f;
    std::shared_ptr<ParticleSystem> trail_;
    hgeVector target_{kDefaultTargetX, kDefaultTargetY};
    float pulseDepth_ = 0.0f;
    float alpha_ = 0.0f;
    hgeVector trailOffset_;
    int state_ = kGrowing;
};
