#pragma once
// The short black pause between two locations of the story: frees the finished location, empties the
// profile's progress record in memory (the next location reads it back from the file) and asks for the
// hidden-object scene again, which loads the next location.
#include "BlackBlender.h"
#include "CBaseScene.h"

class CNextLocationScene : public CBaseScene {
public:
    static constexpr float kPauseEnd = 1.0f;  // the timer's target, reached at 1.0 per second

    // The script is not used: the scene builds no resource set.
    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderBack() override;

    float Timer() const { return timer_; }
    const CBlackBlender& Fade() const { return fade_; }

private:
    CBlackBlender fade_;
    float timer_ = 0.0f;
};
