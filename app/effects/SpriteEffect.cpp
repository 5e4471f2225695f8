/*
 * Steps the alpha, scale and place of borrowed sprites and draws them. Mostly Update moves the
 * values and Render only reads them, but the fly-away needs both calls to get through its states:
 * Update grows and pulses the sprite, Render carries it to the target and notices the arrival, and
 * Update then runs down the trail's remaining time. The step helpers return false once the target
 * value is reached, and the state changes hang on that.
 */
#include "SpriteEffect.h"

#include <atomic>

#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr float kClear = 0.0f;

// Ids of the trails under their owners, counted across every effect of the run.
std::atomic<int> g_trailIds{0};

DWORD AlphaOver(float alpha, DWORD colour)
{
    // Clamped before the cast and the shift: 300 would otherwise lose its top bits and come out as
    // 44. The fraction is cut off, so 127.9 gives 127.
    const int a = alpha < 0.0f ? 0 : alpha > 255.0f ? 255 : static_cast<int>(alpha);
    return static_cast<DWORD>(a) << 24 | (colour & 0x00FFFFFFu);
}

}  // namespace

void CSpriteEffect::Update(float) {}

void CSpriteEffect::Render(float x, float y, float rotation, GadgetRenderRecord* record, float scale)
{
    if (!sprite) return;
    DrawSpriteAtWorld(sprite, x, y, rotation, scale, scale);
    if (record) *record = {x, y, rotation, sprite->GetColor()};
}

bool CSpriteEffect::IsFinished() const
{
    return true;
}

void CSpriteEffect::Release() {}

void CAlphaEffect::ApplyAlpha()
{
    sprite->SetColor(AlphaOver(currentAlpha, sprite->GetColor()));
}

void CWinkingEffect::Update(float)
{
    if (!sprite) return;
    if (phase == 0) {
        if (!MoveToward(&currentAlpha, &firstAlpha, speed)) phase = 1;
    } else if (phase == 1) {
        if (!MoveToward(&currentAlpha, &secondAlpha, speed)) phase = 0;
    }
    ApplyAlpha();
}

void COnEffect::Update(float)
{
    if (!sprite) return;
    if (phase == 1 && !MoveToward(&currentAlpha, &secondAlpha, speed)) phase = 0;
    ApplyAlpha();
}

void CScaleEffect::Update(float)
{
    state = kFinished;
}

void CScaleEffect::Render(float x, float y, float rotation, GadgetRenderRecord* record, float)
{
    if (!sprite) return;
    const float d = scalePercent / 100.0f;
    // Half of the lost size goes to each side: a sprite 100 wide at 80 percent starts 10 further
    // right and covers x + 10 to x + 90.
    const float px = x + (1.0f - d) * sprite->GetWidth() / 2.0f;
    const float py = y + (1.0f - d) * sprite->GetHeight() / 2.0f;
    DrawSpriteAtWorld(sprite, px, py, rotation, d, d);
    if (record) {
        record->x = px;
        record->y = py;
        record->rotation = rotation;
    }
}

bool CScaleEffect::IsFinished() const
{
    return state == kFinished;
}

CScaleFadeEffect::CScaleFadeEffect(hgeSprite* sprite, float scaleFactor, float speed, float, const char* particleName,
                                   const void* particleOwner, const hgeVector* target, float pulseDepth, float alpha,
                                   float trailOffsetX, float trailOffsetY)
    : CSpriteEffect(sprite), targetScale_(scaleFactor * 100.0f), speed_(speed), pulseDepth_(pulseDepth),
      alpha_(alpha), trailOffset_(trailOffsetX, trailOffsetY)
{
    if (target) target_ = *target;
    if (particleName && particleOwner) {
        // The new id makes a key that no earlier trail has. With a repeated key the registry would
        // hand back the earlier trail, and two effects would move the same one.
        ParticleSystem* trail =
            ParticleRegistry::CreateParticleEffect(particleName, particleOwner, ++g_trailIds, true);
        if (trail) {
            trail_.reset(trail, [](ParticleSystem* p) { ParticleRegistry::ReleaseParticleEffect(p); });
            if (trail->info.sprite) trail->info.sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
            trail->Fire();
        }
    }
    if (sprite) sprite->SetColor(0xFFFFFFFF);
}

void CScaleFadeEffect::Update(float dt)
{
    if (!sprite) return;
    MoveToward(&alpha_, &kOpaque, kFadeInSpeed);
    switch (state_) {
    case kGrowing:
        if (!MoveToward(&scale_, &targetScale_, speed_ / 3.0f)) {
            state_ = kPulsingDown;
            pulseTime_ = kPulseTime;
        }
        break;
    case kPulsingDown: {
        const float low = targetScale_ - pulseDepth_;
        if (!MoveToward(&scale_, &low, speed_ / 10.0f)) state_ = kPulsingUp;
        // Tested last, so a clock that has run out beats the turn upwards. Only this state starts
        // the flight: when time runs out on the way up, the sprite first returns to its peak.
        if (!MoveToward(&pulseTime_, &kClear, 1.0f)) state_ = kFlying;
        break;
    }
    case kPulsingUp:
        if (!MoveToward(&scale_, &targetScale_, speed_ / 10.0f)) state_ = kPulsingDown;
        MoveToward(&pulseTime_, &kClear, 1.0f);
        break;
    default: break;
    }
    if (trail_) trail_->Update(dt);
    if (state_ == kArrived) {
        trailTime_ -= dt;
        if (trailTime_ <= 0.0f) trail_.reset();
    }
}

void CScaleFadeEffect::Render(float x, float y, float rotation, GadgetRenderRecord* record, float)
{
    if (!sprite) return;
    const float e = scale_ / 100.0f;
    if (state_ == kFlying) {
        // Arrival also waits for full alpha, so a sprite that gets there early stays at the target
        // until its fade-in is done.
        if (!MovePointToward(&position, &target_, kFlightSpeed) && alpha_ >= kOpaque) {
            trailTime_ = kTrailAfterlife;
            state_ = kArrived;
            if (trail_) trail_->Stop(false);
        }
    } else {
        position = hgeVector(x, y);
    }
    // Update still adds 300 a second, so the net loss is 200 and the trail fades from 255 in about
    // 1.3 seconds.
    if (state_ == kArrived) MoveToward(&alpha_, &kClear, kVanishSpeed);
    const DWORD colour = AlphaOver(alpha_, sprite->GetColor());
    const float w = sprite->GetWidth(), h = sprite->GetHeight();
    const hgeVector p(position.x + (1.0f - e) * w / 2.0f, position.y + (1.0f - e) * h / 2.0f);
    if (trail_) {
        // The shift in p and this one add up to half the unscaled size whatever e is, so the trail
        // does not shake with the pulse.
        hgeVector at(p.x + e * w / 2.0f, p.y + e * h / 2.0f);  // the sprite's centre
        if (worldCoordinates) {
            // The trail is placed in screen units, hence the conversion; the offset is added after
            // it and so is in screen units too.
            const hgeVector world = at;
            ViewTransform::WorldToScreen(&at, &world);
        }
        at += trailOffset_;
        trail_->MoveTo(at.x, at.y, true);
        trail_->Render(static_cast<int>(alpha_));
    }
    if (state_ != kArrived) {
        if (worldCoordinates)
            DrawSpriteAtWorld(sprite, p.x, p.y, rotation, e, e, colour);
        else
            DrawSprite(sprite, p.x, p.y, rotation, e, e, colour);
    }
    if (record) {
        record->x = p.x;
        record->y = p.y;
        record->rotation = rotation;
    }
}

bool CScaleFadeEffect::IsFinished() const
{
    return state_ == kArrived;
}

void CScaleFadeEffect::Release()
{
    trail_.reset();
}
