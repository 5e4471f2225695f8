// Sprite effects: the alpha effects, the scale effect's placement, and the fly-away with its trail: its phases,
// its timing and the ownership of the trail across copies and moves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"
#include "SpriteEffect.h"
#include "ViewTransform.h"

namespace {

constexpr float kDt = 1.0f / 60;

class SpriteEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(kDt);
        ViewTransform::Reset();
        texture_ = g_Hge->Texture_Create(100, 100);
        DWORD* p = g_Hge->Texture_Lock(texture_, false);
        const int tw = g_Hge->Texture_GetWidth(texture_);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) p[y * tw + x] = 0xFFFFFFFF;
        g_Hge->Texture_Unlock(texture_);
        sprite_ = std::make_unique<hgeSprite>(texture_, 0, 0, 100, 100);
        sprite_->SetColor(0xFF336699);
    }
    void TearDown() override
    {
        sprite_.reset();
        g_Hge->Texture_Free(texture_);
        ViewTransform::Reset();
    }

    HTEXTURE texture_ = 0;
    std::unique_ptr<hgeSprite> sprite_;
};

TEST_F(SpriteEffectTest, WinkingSwingsTheAlphaAndKeepsTheSpritesColour)
{
    CWinkingEffect wink(sprite_.get());
    wink.firstAlpha = 0;
    wink.secondAlpha = 255;
    wink.currentAlpha = 255;
    wink.speed = 255;
    // Down to the first alpha, up to the second and back to phase 0: one blink in about two seconds.
    int frames = 0, phaseChanges = 0, phase = wink.phase;
    while (phaseChanges < 2 && frames < 600) {
        wink.Update(kDt);
        ++frames;
        EXPECT_EQ(sprite_->GetColor(), static_cast<DWORD>(static_cast<int>(wink.currentAlpha)) << 24 | 0x336699u);
        if (wink.phase != phase) ++phaseChanges, phase = wink.phase;
    }
    EXPECT_NEAR(frames * kDt, 2.0f, 2 * kDt);
    EXPECT_EQ(wink.currentAlpha, 255.0f);

    // The one-way effect moves only when started, and stays.
    COnEffect on(sprite_.get());
    on.currentAlpha = 40;
    on.secondAlpha = 200;
    on.speed = 400;
    on.Update(kDt);
    EXPECT_EQ(on.currentAlpha, 40.0f);
    on.phase = 1;
    for (int i = 0; i < 60; ++i) on.Update(kDt);
    EXPECT_EQ(on.phase, 0);
    EXPECT_EQ(on.currentAlpha, 200.0f);
    EXPECT_EQ(sprite_->GetColor(), 0xC8336699u);

    CWinkingEffect none;  // no sprite: nothing moves
    none.speed = 100;
    none.Update(kDt);
    EXPECT_EQ(none.phase, 0);
}

TEST_F(SpriteEffectTest, ScaleEffectDrawsAboutTheSpritesCentre)
{
    CScaleEffect effect(sprite_.get(), 1, 2);
    EXPECT_FALSE(effect.IsFinished());
    effect.Update(kDt);
    EXPECT_TRUE(effect.IsFinished());
    effect.scalePercent = 50;
    GadgetRenderRecord record;
    int w = 0;
    const std::vector<DWORD> px = Capture([&] { effect.Render(10, 0, 0, &record, 7.0f); }, &w);
    // A 100 x 100 sprite at half size, 25 in from where it would start: x 35 to 84, y 25 to 74.
    EXPECT_EQ(record.x, 35.0f);
    EXPECT_EQ(record.y, 25.0f);
    auto lit = [&](int x, int y) { return (px[y * w + x] & 0xFF) > 0; };
    EXPECT_TRUE(lit(35, 25));
    EXPECT_TRUE(lit(84, 74));
    EXPECT_FALSE(lit(34, 50));
    EXPECT_FALSE(lit(85, 50));
    EXPECT_FALSE(lit(60, 24));
    EXPECT_FALSE(lit(60, 75));

    // The base draws at the position and reports the sprite's colour.
    CSpriteEffect plain(sprite_.get());
    plain.Render(3, 4, 0.5f, &record, 1);
    EXPECT_EQ(record.x, 3.0f);
    EXPECT_EQ(record.rotation, 0.5f);
    EXPECT_EQ(record.colour, 0xFF336699u);
    EXPECT_TRUE(plain.IsFinished());
}

// The fly-away with a trail from the particle registry.
class ScaleFadeTest : public SpriteEffectTest {
protected:
    void SetUp() override
    {
        SpriteEffectTest::SetUp();
        std::string psi(128, '\0');
        psi[4] = 50;
        psi.replace(8, 4, "\x00\x00\x80\xBF", 4);   // endless
        psi.replace(12, 4, "\x00\x00\x80\x3F", 4);  // particles live a second
        psi.replace(16, 4, "\x00\x00\x80\x3F", 4);
        folder_.Write("Data/trail.psi", psi);
        folder_.Write("Data/Scripts/Particles/main.res", "Sprite spt_dot { rect = 0, 0, 2, 2 }\n"
                                                         "Particle par_trail { filename = \"Data/trail.psi\" "
                                                         "sprite = spt_dot }\n");
        ParticleRegistry::Release();
        ParticleRegistry::LoadParticleEffects();
    }
    void TearDown() override
    {
        ParticleRegistry::Release();
        SpriteEffectTest::TearDown();
    }
    // The found-object effect flying to (60, 20).
    std::unique_ptr<CScaleFadeEffect> FoundObject()
    {
        const hgeVector target(60, 20);
        return std::make_unique<CScaleFadeEffect>(sprite_.get(), 1.4f, 350.5f, 0.0f, "par_trail", &owner_, &target,
                                                  10.0f, 255.0f, 0.0f, 0.0f);
    }
    // One frame as an owner runs it: update, then draw at the object's place.
    static void Frame(CSpriteEffect& e) { e.Update(kDt), e.Render(0, 0, 0, nullptr, 1); }

    ScratchFolder folder_;
    int owner_ = 0;
};

TEST_F(ScaleFadeTest, GrowsPulsesFliesAndLetsItsTrailGoThreeSecondsAfterArriving)
{
    std::unique_ptr<CScaleFadeEffect> effect = FoundObject();
    ASSERT_NE(effect->GetTrail(), nullptr);
    EXPECT_GT(effect->GetTrail()->GetAge(), -2.0f);  // fired
    EXPECT_EQ(effect->GetTrail()->info.sprite->GetBlendMode(), 0);  // additive
    EXPECT_EQ(sprite_->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 1u);

    int frame = 0, grownAt = -1, flyingAt = -1, arrivedAt = -1;
    float lowest = 1000, highest = 0;
    while (frame < 60 * 10 && !effect->IsFinished()) {
        Frame(*effect);
        ++frame;
        const int state = effect->GetState();
        if (grownAt < 0 && state != CScaleFadeEffect::kGrowing) grownAt = frame;
        if (grownAt > 0 && flyingAt < 0 && state == CScaleFadeEffect::kFlying) flyingAt = frame;
        if (grownAt > 0 && flyingAt < 0) {
            lowest = std::min(lowest, effect->GetScalePercent());
            highest = std::max(highest, effect->GetScalePercent());
        }
        if (state == CScaleFadeEffect::kArrived) arrivedAt = frame;
    }
    EXPECT_NEAR(grownAt * kDt, 0.34f, 2 * kDt);  // 100 % to 140 % at 116.8 points a second
    // The pulse clock runs out after about a second; a pulse up that is under way then finishes first.
    EXPECT_GE((flyingAt - grownAt) * kDt, 1.0f);
    EXPECT_LE((flyingAt - grownAt) * kDt, 1.0f + 10.0f / 35.05f + 2 * kDt);
    EXPECT_NEAR(lowest, 130.0f, 1.0f);
    EXPECT_EQ(highest, 140.0f);
    ASSERT_GT(arrivedAt, flyingAt);
    EXPECT_LE((arrivedAt - flyingAt) * kDt, 0.2f);  // 999 units a second over some 70 units
    EXPECT_LT(effect->GetTrail()->GetAge(), -1.0f);  // stopped on arrival
    EXPECT_EQ(ParticleRegistry::LiveCount(), 1u);

    // The trail lives on for three seconds, then goes back to the registry and is destroyed.
    int afterlife = 0;
    while (effect->GetTrail() && afterlife < 600) {
        Frame(*effect);
        ++afterlife;
    }
    EXPECT_NEAR(afterlife * kDt, 3.0f, 2 * kDt);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
    EXPECT_TRUE(effect->IsFinished());
}

TEST_F(ScaleFadeTest, WithoutItsTargetReachedItNeverFinishes)
{
    std::unique_ptr<CScaleFadeEffect> effect = FoundObject();
    for (int i = 0; i < 60 * 10; ++i) effect->Update(kDt);  // the flight happens while drawn: never drawn
    EXPECT_EQ(effect->GetState(), CScaleFadeEffect::kFlying);
    EXPECT_FALSE(effect->IsFinished());
    // Without a target it heads for the default one.
    CScaleFadeEffect lost(sprite_.get(), 1.4f, 350.5f, 0, nullptr, nullptr, nullptr, 10, 255, 0, 0);
    EXPECT_EQ(lost.GetTrail(), nullptr);
    for (int i = 0; i < 120; ++i) lost.Update(kDt);
    lost.Render(0, 0, 0, nullptr, 1);
    EXPECT_LT(lost.position.x, 0.0f);
    EXPECT_GT(lost.position.y, 0.0f);
}

TEST_F(ScaleFadeTest, CopiesShareTheTrailAndGiveItBackOnce)
{
    std::vector<std::unique_ptr<CSpriteEffect>> effects;
    std::unique_ptr<CScaleFadeEffect> original = FoundObject();
    ParticleSystem* trail = original->GetTrail();
    ASSERT_NE(trail, nullptr);
    effects.push_back(std::make_unique<CScaleFadeEffect>(*original));             // a copy
    effects.push_back(std::make_unique<CScaleFadeEffect>(std::move(*original)));  // the original, moved
    EXPECT_EQ(original->GetTrail(), nullptr);
    original->Release();  // nothing left to give back
    CScaleFadeEffect assigned = *static_cast<CScaleFadeEffect*>(effects[0].get());
    assigned = *static_cast<CScaleFadeEffect*>(effects[1].get());
    EXPECT_EQ(assigned.GetTrail(), trail);

    // Releasing one copy leaves the trail to the others; it goes back when the last lets go.
    effects[0]->Release();
    for (auto& e : effects) Frame(*e);
    Frame(assigned);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 1u);
    effects.clear();  // destroyed through the base
    EXPECT_EQ(ParticleRegistry::LiveCount(), 1u);
    assigned.Release();
    assigned.Release();
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 0u);
}

}  // namespace
