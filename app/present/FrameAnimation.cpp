/*
 * Keeps a current frame number and turns it into a texture rectangle whenever it changes. Update
 * collects elapsed time, converts it into whole steps and applies them one by one, letting the
 * mode bits decide at either end whether to wrap, turn round or stop. The frame changes go through
 * SetFrame and FrameRect, which also wraps the number into range, so callers may pass one past the
 * end or below zero.
 */
#include "FrameAnimation.h"

#include <algorithm>
#include <cmath>

FrameAnimation::FrameAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h)
{
    orig_width = tex ? hge->Texture_GetWidth(tex, true) : 0;
    firstX = x;
    firstY = y;
    nFrames = nframes < 1 ? 1 : nframes;
    // SetFrame comes last because FrameRect reads the texture width, the first corner and the
    // frame count set above.
    SetSpeed(fps);
    SetFrame(0);
}

void FrameAnimation::SetSpeed(float fps)
{
    // A rate of zero or below never steps (it would otherwise spin forever in Update).
    fSpeed = fps > 0 && std::isfinite(fps) ? 1.0f / fps : 0.0f;
}

void FrameAnimation::SetStartDelay(float minDelay, float maxDelay)
{
    fMinDelay = minDelay;
    fMaxDelay = maxDelay;
    // The delay is drawn here and again when a run ends, because Play does not draw one itself.
    fDelay = hge->Random_Float(minDelay, maxDelay);
}

void FrameAnimation::SetMode(int mode, bool resetFrame)
{
    nMode = mode;
    // The direction is reset even when the current frame is kept.
    nDelta = (mode & HGEANIM_REV) ? -1 : 1;
    if (resetFrame) SetFrame((mode & HGEANIM_REV) ? nFrames - 1 : 0);
}

void FrameAnimation::Play()
{
    bPlaying = true;
    // -1 marks a run that has not begun: the first Update past the delay sets it to 0 instead of
    // adding its own time.
    fSinceLastFrame = -1.0f;
    SetMode(nMode, true);
}

void FrameAnimation::SetPlayback(const Playback& p)
{
    bPlaying = p.playing;
    nDelta = p.direction;
    fSinceLastFrame = p.sinceLastFrame;
    fDelay = p.delayCountdown;
    SetFrame(p.frame);
}

void FrameAnimation::StopAtEnd()
{
    bPlaying = false;
    fDelay = hge->Random_Float(fMinDelay, fMaxDelay);
}

void FrameAnimation::Update(float deltaTime)
{
    if (!bPlaying) return;
    fDelay -= deltaTime;
    if (fDelay > 0) return;
    if (fSinceLastFrame == -1.0f) {
        fSinceLastFrame = 0.0f;
        fDelay = hge->Random_Float(fMinDelay, fMaxDelay);
    } else {
        fSinceLastFrame += deltaTime;
    }
    if (fSpeed <= 0) return;
    if (fSinceLastFrame < fSpeed) return;
    // The steps owed, counted at once: at a huge rate subtracting one step's time no longer changes the sum,
    // and stepping one by one would never end. Past a whole number of cycles of every mode the frame repeats,
    // so only the steps beyond them are taken.
    double steps = std::floor(static_cast<double>(fSinceLastFrame) / fSpeed);
    // The remainder is kept so the rate does not drift: at 0.1 seconds per frame, 0.25 seconds
    // gives 2 steps and leaves 0.05.
    fSinceLastFrame = static_cast<float>(std::fmod(static_cast<double>(fSinceLastFrame), fSpeed));
    if (!(fSinceLastFrame >= 0 && fSinceLastFrame < fSpeed)) fSinceLastFrame = 0;
    if (!(nMode & HGEANIM_LOOP)) {
        steps = std::min(steps, 2.0 * nFrames + 2);  // enough to reach the end from anywhere
    } else {
        const double cycle = (nMode & HGEANIM_PINGPONG) ? 2.0 * std::max(1, nFrames - 1) : nFrames;
        // With 4 frames in ping-pong a cycle is 6 steps, so 100 owed steps become 6 + 4 = 10.
        if (steps > 2 * cycle) steps = cycle + std::fmod(steps, cycle);
    }
    for (long long owed = static_cast<long long>(steps); owed > 0; --owed) {
        // A plain forward loop changes nothing here and lets SetFrame wrap the number to 0. A
        // reversed ping-pong without loop began at the last frame, so reaching it again completes
        // the run.
        if (nCurFrame + nDelta == nFrames) {
            switch (nMode) {
            case HGEANIM_FWD | HGEANIM_NOLOOP:
            case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_NOLOOP: StopAtEnd(); break;
            case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_NOLOOP:
            case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
            case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP: nDelta = -nDelta; break;
            default: break;
            }
        } else if (nCurFrame + nDelta < 0) {
            switch (nMode) {
            case HGEANIM_REV | HGEANIM_NOLOOP:
            case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_NOLOOP: StopAtEnd(); break;
            case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_NOLOOP:
            case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
            case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP: nDelta = -nDelta; break;
            default: break;
            }
        }
        // Leaving before SetFrame keeps the end frame showing after a stop.
        if (!bPlaying) break;
        SetFrame(nCurFrame + nDelta);
    }
}

bool FrameAnimation::FrameRect(int n, float& fx, float& fy)
{
    const int w = static_cast<int>(std::lround(width));
    if (w == 0) return false;
    if (width > static_cast<float>(orig_width)) width = static_cast<float>(orig_width);
    const int columns = orig_width / w;
    n %= nFrames;
    if (n < 0) n += nFrames;
    // The wrapped number is stored here, so asking for a rectangle also makes n the current frame.
    nCurFrame = n;

    fx = firstX + static_cast<float>(n) * width;
    fy = firstY;
    if (fx > static_cast<float>(orig_width) - width) {
        // Takes off the frames that fit on the first row, then counts from the left edge. In a 256
        // wide texture with 64 wide frames starting at x 128, frame 3 becomes 3 - 2 = 1, so it
        // lies at x 64 on the second row.
        n -= static_cast<int>(std::lround(static_cast<float>(orig_width) - firstX)) / w;
        if (columns == 0) return false;
        fx = static_cast<float>(n % columns) * width;
        fy = firstY + static_cast<float>(n / columns + 1) * height;
    }
    return true;
}

void FrameAnimation::SetFrame(int n)
{
    float fx = 0, fy = 0;
    if (FrameRect(n, fx, fy)) SetTextureCoords(fx, fy, fx + width, fy + height);
}

void FrameAnimation::SetFrameRegion(float, float, float w, float h)
{
    float fx = 0, fy = 0;
    if (FrameRect(nCurFrame, fx, fy)) SetTextureCoords(fx, fy, fx + w, fy + h);
}

void FrameAnimation::SetFrameCrop(float left, float top, float w, float h)
{
    float fx = 0, fy = 0;
    if (FrameRect(nCurFrame, fx, fy)) SetTextureCoords(fx + left, fy + top, fx + left + w, fy + top + h);
}

void FrameAnimation::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    hgeSprite::SetFlip(bX, bY, bHotSpot);
    // Cuts the whole frame again, so an earlier region or crop is lost.
    SetFrame(nCurFrame);
}
