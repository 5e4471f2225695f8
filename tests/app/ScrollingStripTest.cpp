// The main menu's scrolling strip: its step and its second copy.
#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "ScrollingStrip.h"
#include "hgeSprite.h"

namespace {

class ScrollingStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kDrawWidth, kDrawHeight);
        // 2048 wide: red then green.
        texture_ = MakeTexture(2048, 4, [](int x, int) { return x < 1024 ? 0xFFFF0000u : 0xFF00FF00u; });
        sprite_ = std::make_unique<hgeSprite>(texture_, 0, 0, 2048, 4);
    }
    void TearDown() override
    {
        g_Hge->System_SetFrameTime(1.0f / 60);
        sprite_.reset();
        g_Hge->Texture_Free(texture_);
    }

    HTEXTURE texture_ = 0;
    std::unique_ptr<hgeSprite> sprite_;
};

}  // namespace

TEST_F(ScrollingStripTest, MovesLeftAtThirtyUnitsASecondAndStartsAgainAtTheEnd)
{
    g_Hge->System_SetFrameTime(0.5f);
    ScrollingStrip strip;
    strip.Update(0);
    EXPECT_EQ(strip.GetOffset(), -15.0f);
    strip.SetStopped(1);
    strip.Update(0);
    EXPECT_EQ(strip.GetOffset(), -15.0f);
    strip.SetStopped(0);
    strip.SetOffset(-2040);
    strip.Update(0);
    EXPECT_EQ(strip.GetOffset(), 0.0f);
}

TEST_F(ScrollingStripTest, SecondCopyFollowsWhileTheRightEndIsOnScreen)
{
    // Drawn at 1/16 scale: screen pixel x shows the unit 16 x + 8.
    struct Probe {
        int x;
        char colour;  // 'r' the strip's first half, 'g' its second, '.' nothing
    };
    struct Case {
        float offset;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // At -1500 the second copy starts at unit 548 (pixel 34.25).
        {-1500, {{0, 'g'}, {33, 'g'}, {35, 'r'}, {97, 'r'}, {99, 'g'}, {127, 'g'}}},
        // At -1024 the strip still covers the screen's 1024 units: no second copy behind it.
        {-1024, {{0, 'g'}, {63, 'g'}, {64, '.'}, {127, '.'}}},
        {-1000, {{0, 'r'}, {2, 'g'}, {64, 'g'}, {66, '.'}}},
        {0, {{0, 'r'}, {63, 'r'}, {64, 'g'}, {127, 'g'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ScrollingStrip strip;
        strip.SetSprite(sprite_.get());
        strip.SetOffset(c.offset);
        int w = 0;
        std::vector<DWORD> px = Capture(
            [&] {
                g_Hge->Gfx_SetTransform(0, 0, 0, 0, 0, 1.0f / 16, 1);
                strip.Render();
                g_Hge->Gfx_SetTransform();
            },
            &w);
        for (const Probe& p : c.probes) {
            const DWORD rgb = PixelAt(px, w, p.x, 2) & 0xFFFFFF;
            const char shown = rgb == 0xFF0000 ? 'r' : rgb == 0x00FF00 ? 'g' : rgb == 0 ? '.' : '?';
            EXPECT_EQ(shown, p.colour) << "at pixel " << p.x;
        }
    }
    ScrollingStrip empty;  // without a sprite it draws nothing
    empty.SetOffset(-1500);
    std::vector<DWORD> px = Capture([&] { empty.Render(); });
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
}
