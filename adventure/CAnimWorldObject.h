#pragma once
// A world object drawn by animations of the animation manager: its description names animation states, each
// with a first and a second list of declarations; the state "idle" gives the two animations it plays. It holds
// still for its start delay, then animates; never hit. The match-3 cell derives from it.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AnimationManager.h"
#include "CWorldObject.h"

class FrameAnimation;

class CAnimWorldObject : public CWorldObject {
public:
    // The state whose animations are played and drawn (the name compares exactly).
    static constexpr const char* kIdleState = "idle";
    // Fading in, the scale climbs to 1 at this many per second.
    static constexpr float kFadeInSpeed = 2.0f;
    static constexpr int kWaiting = 0;
    static constexpr int kAnimating = 1;

    ~CAnimWorldObject() override;

    bool InitByName(const char* name) override;
    bool InitFromDescription(THidingObjectDesc* description) override;
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool HitTest(float x, float y) override;
    void Pulse() override;
    void SetAnimIdle(float seconds) override { idlePause = seconds; }
    float GetAnimIdle() const override { return idlePause; }
    void SetAnimBegin(float seconds) override { startDelay = seconds; }
    float GetAnimBegin() const override { return startDelay; }

    virtual bool CanAnimate();
    virtual float GetFade();
    virtual void CreateAnimations();
    virtual void ReleaseAnimations();

    // Draws the object with part of its frames cut away: percent of the frame width (and height) taken off
    // the side the direction points away from (the left for a direction to the right).
    void SetVisiblePart(float percentX, float percentY, const hgeVector& direction);

    using HandleLists = std::pair<std::vector<AnimationHandle>, std::vector<AnimationHandle>>;
    const std::map<std::string, HandleLists>& States() const { return states_; }

    bool started = false;
    int state = kWaiting;
    float idlePause = 0.0f;
    float startDelay = 0.0f;
    AnimationHandle firstAnimation = kNoAnimation;
    AnimationHandle secondAnimation = kNoAnimation;

private:
    std::map<std::string, HandleLists> states_;
    std::optional<FrameCrop> visibleCrop_;  // set while SetVisiblePart draws
};
