#pragma once
// A sprite whose texture rectangle steps through a strip of frames at a fixed rate, with a random start
// delay. Frames lie side by side from the first frame's rectangle and go on at the texture's left edge on
// the next row of frames when a row is full.
#include "hgeSprite.h"

// Mode bits.
constexpr int HGEANIM_FWD = 0;
constexpr int HGEANIM_REV = 1;
constexpr int HGEANIM_PINGPONG = 2;
constexpr int HGEANIM_NOPINGPONG = 0;
constexpr int HGEANIM_LOOP = 4;
constexpr int HGEANIM_NOLOOP = 0;

class FrameAnimation : public hgeSprite {
public:
    // What swapping one animation between several users saves and restores.
    struct Playback {
        int frame = 0;
        int direction = 1;
        bool playing = false;
        float sinceLastFrame = -1.0f;
        float delayCountdown = 0.0f;
    };

    FrameAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h);

    void Play();
    void Stop() { bPlaying = false; }
    void Resume() { bPlaying = true; }
    void Update(float deltaTime);
    bool IsPlaying() const { return bPlaying; }

    void SetMode(int mode, bool resetFrame = true);
    void SetSpeed(float fps);
    void SetFrame(int n);
    void SetFrames(int n) { nFrames = n < 1 ? 1 : n; }
    void SetStartDelay(float minDelay, float maxDelay);
    // Re-cuts the current frame to w x h texture pixels from its top-left corner; the size on screen stays.
    void SetFrameRegion(float ignoredX, float ignoredY, float w, float h);
    // Re-cuts the current frame to the w x h texture pixels that start (left, top) into it; SetFrame puts the
    // whole frame back.
    void SetFrameCrop(float left, float top, float w, float h);
    // Keeps the current frame when flipping.
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    int GetMode() const { return nMode; }
    float GetSpeed() const { return fSpeed > 0 ? 1.0f / fSpeed : 0.0f; }
    int GetFrame() const { return nCurFrame; }
    int GetFrames() const { return nFrames; }
    int GetDirection() const { return nDelta; }
    float GetMinDelay() const { return fMinDelay; }
    float GetMaxDelay() const { return fMaxDelay; }

    Playback GetPlayback() const { return {nCurFrame, nDelta, bPlaying, fSinceLastFrame, fDelay}; }
    void SetPlayback(const Playback& p);

private:
    // The texture rectangle of frame n, false when the frame size or the texture leave none.
    bool FrameRect(int n, float& fx, float& fy);
    void StopAtEnd();

    float fDelay = 0;
    float fMinDelay = 0, fMaxDelay = 0;
    int orig_width = 0;  // the texture's full width in pixels
    bool bPlaying = false;
    float fSpeed = 0;  // seconds per frame; 0 never steps
    float fSinceLastFrame = -1.0f;
    int nMode = HGEANIM_LOOP;
    int nDelta = 1;
    int nFrames = 1;
    int nCurFrame = 0;
    float firstX = 0, firstY = 0;
};
