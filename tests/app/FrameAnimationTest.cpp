// The frame animation: frame layout in the texture, the eight modes, start delays, and a capture of the modes.
#include <gtest/gtest.h>

#include <vector>

#include "EngineGlobal.h"
#include "FrameAnimation.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

HTEXTURE SolidTexture(int w, int h, DWORD color)
{
    HTEXTURE t = g_Hge->Texture_Create(w, h);
    DWORD* p = g_Hge->Texture_Lock(t, false);
    for (int i = 0; i < w * h; ++i) p[i] = color;
    g_Hge->Texture_Unlock(t);
    return t;
}

// The frames shown by successive updates of one frame time each, the first entry before any update.
std::vector<int> Sequence(int mode, int frames, int steps)
{
    HTEXTURE tex = SolidTexture(frames * 4, 4, 0xFFFFFFFF);
    FrameAnimation anim(tex, frames, 10, 0, 0, 4, 4);
    anim.SetMode(mode);
    anim.Play();
    std::vector<int> shown{anim.GetFrame()};
    anim.Update(0.0f);  // the first update after Play starts the clock
    for (int i = 0; i < steps; ++i) {
        anim.Update(0.1f);
        shown.push_back(anim.IsPlaying() ? anim.GetFrame() : -1 - anim.GetFrame());
    }
    g_Hge->Texture_Free(tex);
    return shown;
}

class FrameAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadless(64, 64); }
};

TEST_F(FrameAnimationTest, ModesStepStopAndTurnAsTheirBitsSay)
{
    // -1 - n: stopped on frame n.
    struct Case {
        int mode;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, -4, -4}},
        {1, {3, 2, 1, 0, -1, -1}},
        {2, {0, 1, 2, 3, 2, 1, 0, -1}},
        {3, {3, 2, 1, 0, 1, 2, 3, -4}},
        {4, {0, 1, 2, 3, 0, 1}},
        {5, {3, 2, 1, 0, 3, 2}},
        {6, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
        {7, {3, 2, 1, 0, 1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Sequence(c.mode, 4, static_cast<int>(c.frames.size()) - 1), c.frames);
    }
}

TEST_F(FrameAnimationTest, ManyStepsInOneUpdateEndWhereSingleStepsDo)
{
    // Rates and times in powers of two, so the step count is exact: one update of k steps against k updates
    // of one step.
    for (int mode = 0; mode < 8; ++mode) {
        for (int k : {1, 2, 4, 8, 16, 64, 1024}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << k << " steps");
            HTEXTURE tex = SolidTexture(16, 4, 0xFFFFFFFF);
            FrameAnimation anim(tex, 4, 8.0f * k, 0, 0, 4, 4);
            anim.SetMode(mode);
            anim.Play();
            anim.Update(0.0f);
            anim.Update(0.125f);
            const int shown = anim.IsPlaying() ? anim.GetFrame() : -1 - anim.GetFrame();
            EXPECT_EQ(shown, Sequence(mode, 4, k).back());
            g_Hge->Texture_Free(tex);
        }
    }
}

TEST_F(FrameAnimationTest, AHugeRateStillEndsItsUpdate)
{
    HTEXTURE tex = SolidTexture(16, 4, 0xFFFFFFFF);
    for (float fps : {1e9f, 3.4e38f}) {
        for (int mode = 0; mode < 8; ++mode) {
            FrameAnimation anim(tex, 4, fps, 0, 0, 4, 4);
            anim.SetMode(mode);
            anim.Play();
            anim.Update(0.0f);
            for (int i = 0; i < 3; ++i) anim.Update(1.0f / 60);  // each returns: before, the first never did
            EXPECT_GE(anim.GetFrame(), 0);
            EXPECT_LT(anim.GetFrame(), 4);
            if (!(mode & HGEANIM_LOOP)) {
                EXPECT_FALSE(anim.IsPlaying()) << "mode " << mode << " reaches its end";
            }
        }
    }
    g_Hge->Texture_Free(tex);
}

TEST_F(FrameAnimationTest, FramesContinueOnTheNextRowAndWrap)
{
    HTEXTURE tex = SolidTexture(256, 256, 0xFFFFFFFF);
    FrameAnimation anim(tex, 10, 10, 0, 0, 64, 32);
    struct Case {
        int frame, shown;
        float u, v;  // texture coordinates of the top-left corner
    };
    const Case cases[] = {
        {3, 3, 192 / 256.0f, 0},
        {5, 5, 64 / 256.0f, 32 / 256.0f},  // the second row of frames
        {9, 9, 64 / 256.0f, 64 / 256.0f},
        {-1, 9, 64 / 256.0f, 64 / 256.0f},
        {12, 2, 128 / 256.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        anim.SetFrame(c.frame);
        EXPECT_EQ(anim.GetFrame(), c.shown);
        float u0 = 0, v0 = 0;
        // The quad's first vertex carries the top-left texture coordinate.
        struct Peek : FrameAnimation {
            using FrameAnimation::FrameAnimation;
            // Read through a pointer to the protected member: the animation is no Peek to be cast to.
            static void Corner(const FrameAnimation& a, float& u, float& v)
            {
                const auto quad = &Peek::quad;
                u = (a.*quad).v[0].tx;
                v = (a.*quad).v[0].ty;
            }
        };
        Peek::Corner(anim, u0, v0);
        EXPECT_FLOAT_EQ(u0, c.u);
        EXPECT_FLOAT_EQ(v0, c.v);
    }
    g_Hge->Texture_Free(tex);
}

TEST_F(FrameAnimationTest, FrameRegionRecutsTheCurrentFrameFromItsCorner)
{
    HTEXTURE tex = SolidTexture(256, 256, 0xFFFFFFFF);
    struct Peek : FrameAnimation {
        using FrameAnimation::FrameAnimation;
        float U(int i) const { return quad.v[i].tx; }
        float V(int i) const { return quad.v[i].ty; }
    };
    Peek anim(tex, 10, 10, 0, 0, 64, 32);
    anim.SetFrame(5);
    anim.SetFrameRegion(99, 99, 32, 16);
    EXPECT_FLOAT_EQ(anim.U(0), 64 / 256.0f);
    EXPECT_FLOAT_EQ(anim.V(0), 32 / 256.0f);
    EXPECT_FLOAT_EQ(anim.U(2), 96 / 256.0f);
    EXPECT_FLOAT_EQ(anim.V(2), 48 / 256.0f);
    EXPECT_FLOAT_EQ(anim.GetWidth(), 64);  // the size on screen stays
    EXPECT_EQ(anim.GetFrame(), 5);
    anim.SetFlip(true, false);  // flipping keeps the current frame
    EXPECT_FLOAT_EQ(anim.U(0), 128 / 256.0f);
    EXPECT_FLOAT_EQ(anim.U(1), 64 / 256.0f);
    g_Hge->Texture_Free(tex);
}

TEST_F(FrameAnimationTest, DegenerateFrameSizesAreGuarded)
{
    HTEXTURE tex = SolidTexture(64, 16, 0xFFFFFFFF);
    FrameAnimation thin(tex, 8, 10, 0, 0, 0.4f, 16);  // rounds to 0: setting a frame does nothing
    thin.SetFrame(5);
    EXPECT_EQ(thin.GetFrame(), 0);
    FrameAnimation wide(tex, 2, 10, 0, 0, 100, 16);  // wider than the texture: cut to it
    EXPECT_FLOAT_EQ(wide.GetWidth(), 64);
    FrameAnimation none(tex, 0, 0, 0, 0, 16, 16);  // no frames and no rate: never steps, never divides by 0
    none.Play();
    for (int i = 0; i < 5; ++i) none.Update(1.0f);
    EXPECT_EQ(none.GetFrame(), 0);
    FrameAnimation backwards(tex, 4, -5, 0, 0, 16, 16);
    backwards.Play();
    backwards.Update(0);
    backwards.Update(10.0f);
    EXPECT_EQ(backwards.GetFrame(), 0);
    g_Hge->Texture_Free(tex);
}

TEST_F(FrameAnimationTest, StartDelayHoldsTheFirstFrame)
{
    HTEXTURE tex = SolidTexture(16, 4, 0xFFFFFFFF);
    FrameAnimation anim(tex, 4, 8, 0, 0, 4, 4);
    anim.SetStartDelay(1.0f, 1.0f);  // the countdown left from before: 1 s
    anim.SetMode(HGEANIM_LOOP);
    anim.Play();
    int stepsOnFirst = 0;
    for (int i = 0; i < 100 && anim.GetFrame() == 0; ++i) {
        anim.Update(1.0f / 16);
        ++stepsOnFirst;
    }
    // 1 s of the old countdown, 1 s freshly drawn when it ran out, then one frame time of 1/8 s, which
    // starts counting in the update that ends the second delay.
    EXPECT_EQ(stepsOnFirst, 16 + 16 + 1);
    EXPECT_EQ(anim.GetFrame(), 1);
    g_Hge->Texture_Free(tex);
}

TEST_F(FrameAnimationTest, ScriptDeclaresAnimationWithItsModeAndDelays)
{
    InSampleData data;
    MemoryHost host;
    host.files["anim.res"] =
        "Texture t { filename = \"Data/Textures/sheet.png\" }\n"
        "Animation a { texture = t rect = 0, 32, 32, 32 frames = 4 fps = 8 mode = REVERSE, NOLOOP "
        "min_limit = 0.5 max_limit = 2 }";
    hgeResourceManager rm("anim.res", host);
    FrameAnimation* a = rm.GetAnimation("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, rm.GetAnimation("a"));  // one object for every lookup
    EXPECT_EQ(a->GetFrames(), 4);
    EXPECT_EQ(a->GetMode(), HGEANIM_REV);
    EXPECT_EQ(a->GetFrame(), 3);  // the mode was set with the frame reset
    EXPECT_FLOAT_EQ(a->GetSpeed(), 8);
    EXPECT_FLOAT_EQ(a->GetMinDelay(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetMaxDelay(), 2.0f);
    float delay = a->GetPlayback().delayCountdown;
    EXPECT_GE(delay, 0.5f);
    EXPECT_LE(delay, 2.0f);
    EXPECT_EQ(rm.GetAnimation("missing"), nullptr);
}

// Rows: forward, reverse, ping-pong and loop on the sample coin of 4 frames; columns: the frames shown after
// 0 to 3 frame steps, then after 4 and 5 steps.
TEST(FrameAnimationCapture, ModesMatchTheReference)
{
    StartHeadless(192, 128);
    InSampleData data;
    hgeResourceManager rm("Data/main.res");
    FrameAnimation* coin = rm.GetAnimation("anm_coin");
    ASSERT_TRUE(coin);
    int w = 0, h = 0;
    const int modes[] = {HGEANIM_FWD, HGEANIM_REV, HGEANIM_PINGPONG, HGEANIM_LOOP};
    auto pixels = Capture(
        [&] {
            for (int row = 0; row < 4; ++row) {
                coin->SetMode(modes[row]);
                coin->Play();
                coin->Update(0);
                for (int col = 0; col < 6; ++col) {
                    coin->Render(16.0f + 32 * col, 16.0f + 32 * row);
                    coin->Update(1.0f / 8);
                }
            }
        },
        &w, &h);
    ExpectMatchesReference(pixels, w, h, "animation_modes.png");
}

}  // namespace
