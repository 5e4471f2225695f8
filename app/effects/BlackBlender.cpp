/*
 * Runs the fade as a small state machine that Start sets going and Update steps. Covering leads to
 * uncovering, then to done and back to idle, with GUI events fired on the way. Subscribers may
 * call Start or Stop from inside an event, so state is settled before firing.
 */
#include "BlackBlender.h"

#include "GuiEventHook.h"
#include "MainResources.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "hgeResourceManager.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kClear = 0.0f;

}  // namespace

void CBlackBlender::Reset()
{
    state_ = kIdle;
    sprite_ = nullptr;
    alpha_ = 0.0f;
    coveredPending_ = false;
}

bool CBlackBlender::Init()
{
    hgeSprite* sprite = MainResources ? MainResources->GetSprite(kSpriteName) : nullptr;
    if (!sprite) return false;
    sprite_ = sprite;
    alpha_ = 0.0f;
    return true;
}

void CBlackBlender::Start(bool fromBlack, bool silent)
{
    ++runs_;
    coveredPending_ = false;
    if (fromBlack) {
        alpha_ = kOpaque;
        state_ = kUncovering;
        if (!silent) FireGuiEvent(kFadeEventChannel, kFadeCoveredEvent, this);
    } else {
        alpha_ = kClear;
        state_ = kCovering;
    }
}

void CBlackBlender::Stop()
{
    ++runs_;
    state_ = kIdle;
    alpha_ = 0.0f;
    coveredPending_ = false;
}

void CBlackBlender::Update(float)
{
    switch (state_) {
    case kCovering:
        if (!MoveToward(&alpha_, &kOpaque, kFadeSpeed)) {
            state_ = kUncovering;
            // The report waits for the next update, which leaves room for a draw at full black
            // first. At 300 per second, covering takes 255 / 300 = 0.85 seconds.
            coveredPending_ = true;
        }
        break;
    case kUncovering:
        if (coveredPending_) {
            coveredPending_ = false;
            const unsigned run = runs_;
            FireGuiEvent(kFadeEventChannel, kFadeCoveredEvent, this);
            // A subscriber that stopped or restarted the fade decides what happens next; uncovering on
            // regardless would report done for a fade that was stopped.
            if (runs_ != run) break;
        }
        if (!MoveToward(&alpha_, &kClear, kFadeSpeed)) state_ = kDone;
        break;
    case kDone:
        // Idle is set before the event, so a subscriber that calls Start here keeps its new state.
        state_ = kIdle;
        FireGuiEvent(kFadeEventChannel, kFadeDoneEvent, this);
        break;
    default: break;
    }
}

void CBlackBlender::Render()
{
    if (!sprite_) return;
    const DWORD colour = static_cast<DWORD>(static_cast<int>(alpha_)) << 24 | 0x00FFFFFFu;
    DrawSprite(sprite_, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, colour);
}
