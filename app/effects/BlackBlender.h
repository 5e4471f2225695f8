#pragma once
// The full-screen black fade. Covering raises the black to opaque, reports that the screen is black (the
// covered report), uncovers by itself and reports again when it is done; scenes and dialogs switch what is
// shown behind the covered report. Reports go out on the fader channel with the blender as source.
#include "hgeSprite.h"

class CBlackBlender {
public:
    static constexpr int kIdle = 0;
    static constexpr int kCovering = 1;
    static constexpr int kUncovering = 2;
    static constexpr int kDone = 3;  // the done report goes out at the next update

    static constexpr float kFadeSpeed = 300.0f;  // alpha per second, both ways
    static constexpr const char* kSpriteName = "spt_black_2";

    CBlackBlender() { Reset(); }

    // Idle, no sprite, transparent, nothing pending.
    void Reset();
    // Takes "spt_black_2" of the main resource set; false when the set or the sprite is missing.
    bool Init();
    // From black: opaque and uncovering, with the covered report at once unless silent. Otherwise covering
    // from transparent.
    void Start(bool fromBlack, bool silent);
    // Idle and transparent; nothing will be reported.
    void Stop();
    // dt is not used: the fade steps by the engine's frame time.
    void Update(float dt);
    void Render();

    // Follows another fade's alpha (0 to 255); the state stays.
    void SetAlpha(float alpha) { alpha_ = alpha; }
    int GetState() const { return state_; }
    float GetAlpha() const { return alpha_; }

private:
    int state_;
    hgeSprite* sprite_;
    bool coveredPending_;
    float alpha_;
    // Counts starts and stops, so an update sees when a report's subscriber restarted or stopped the fade.
    unsigned runs_ = 0;
};
