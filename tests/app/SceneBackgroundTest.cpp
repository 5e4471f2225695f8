// The scene background: which sprites a scene sets, and where they are drawn.
#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "LevelLoading.h"
#include "SceneBackground.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

// The background, the view and the loading flag are global, so they are put back both before and
// after each test.
class SceneBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kDrawWidth, kDrawHeight);
        SceneBackground::Reset();
        ViewTransform::Reset();
        LevelLoadedFlag = true;
        // The left half is one colour and the right half another, so a captured pixel tells which
        // part of the texture was drawn there.
        texture_ = MakeTexture(64, 32, [](int x, int) { return x < 32 ? 0xFF3060A0u : 0xFFA06030u; });
        back_ = std::make_unique<hgeSprite>(texture_, 0, 0, 64, 32);
        extra_ = std::make_unique<hgeSprite>(texture_, 0, 0, 8, 8);
        // Cut from x 32, the right half, so it stands out when drawn over the left half of the
        // back sprite.
        other_ = std::make_unique<hgeSprite>(texture_, 32, 0, 8, 8);
    }
    void TearDown() override
    {
        // The background holds plain pointers to the fixture's sprites, so it lets go of them
        // first; the texture goes last because the sprites use it.
        SceneBackground::Reset();
        ViewTransform::Reset();
        LevelLoadedFlag = true;
        back_.reset();
        extra_.reset();
        other_.reset();
        g_Hge->Texture_Free(texture_);
    }

    HTEXTURE texture_ = 0;
    std::unique_ptr<hgeSprite> back_, extra_, other_;
};

}  // namespace

TEST_F(SceneBackgroundTest, SetSpritesReplacesWhatItIsGivenAndIgnoresEverythingWhileALevelLoads)
{
    // A hot spot other than zero, so that the zeros read back below show that SetSprites cleared
    // it.
    back_->SetHotSpot(5, 6);
    const std::vector<hgeSprite*> extras{extra_.get()}, others{other_.get(), extra_.get()};
    SceneBackground::SetSprites(back_.get(), &extras);
    EXPECT_EQ(SceneBackground::GetBackSprite(), back_.get());
    EXPECT_EQ(SceneBackground::GetExtraSprites(), extras);
    float hx = -1, hy = -1;
    back_->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 0.0f);
    EXPECT_EQ(hy, 0.0f);

    SceneBackground::SetSprites(nullptr, nullptr);  // removes the back sprite, keeps the extras
    EXPECT_EQ(SceneBackground::GetBackSprite(), nullptr);
    EXPECT_EQ(SceneBackground::GetExtraSprites(), extras);

    // With the flag false the call must change nothing at all: neither the stored sprites nor the
    // hot spot of the sprite passed in, which stays at 3.
    LevelLoadedFlag = false;
    other_->SetHotSpot(3, 3);
    SceneBackground::SetSprites(other_.get(), &others);
    EXPECT_EQ(SceneBackground::GetBackSprite(), nullptr);
    EXPECT_EQ(SceneBackground::GetExtraSprites(), extras);
    other_->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 3.0f);

    LevelLoadedFlag = true;
    // The same call now takes effect, and the new list replaces the old one instead of being added
    // to it.
    SceneBackground::SetSprites(other_.get(), &others);
    EXPECT_EQ(SceneBackground::GetBackSprite(), other_.get());
    EXPECT_EQ(SceneBackground::GetExtraSprites(), others);
    SceneBackground::ClearExtraSprites();
    EXPECT_TRUE(SceneBackground::GetExtraSprites().empty());
    SceneBackground::SetTexture(texture_);
    EXPECT_EQ(SceneBackground::GetTexture(), texture_);
}

TEST_F(SceneBackgroundTest, DrawnAtTheWorldOriginWithoutZoomExtrasOverTheBack)
{
    const std::vector<hgeSprite*> extras{other_.get()};
    SceneBackground::SetSprites(back_.get(), &extras);
    // The drawn x is the camera's x negated and the drawn y is the camera's y as it stands, which
    // gives (2, 5).
    ViewTransform::cameraX = -2;
    ViewTransform::cameraY = 5;
    ViewTransform::zoom = 3;  // not applied to the background
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        g_Hge->System_SetState(HGE_TEXTUREFILTER, filtered);
        int w = 0;
        std::vector<DWORD> px = Capture([] { SceneBackground::Render(); }, &w);
        // Render must leave the texture filter as it found it, whether on or off.
        EXPECT_EQ(g_Hge->System_GetState(HGE_TEXTUREFILTER), filtered);
        // The back at (2, 5), 64 x 32: its left half ends at x 33.
        EXPECT_TRUE(NearColour(PixelAt(px, w, 33, 20), 0xFF3060A0));
        EXPECT_TRUE(NearColour(PixelAt(px, w, 34, 20), 0xFFA06030));
        // The last covered pixel: 2 + 64 - 1 = 65 across and 5 + 32 - 1 = 36 down. The next checks
        // fall just outside the right, top and left edges.
        EXPECT_TRUE(NearColour(PixelAt(px, w, 65, 36), 0xFFA06030));
        EXPECT_TRUE(NearColour(PixelAt(px, w, 66, 20), 0xFF000000));
        EXPECT_TRUE(NearColour(PixelAt(px, w, 20, 4), 0xFF000000));
        EXPECT_TRUE(NearColour(PixelAt(px, w, 1, 20), 0xFF000000));
        // The extra sprite (8 x 8 of the back's right colour) over its corner.
        EXPECT_TRUE(NearColour(PixelAt(px, w, 5, 12), 0xFFA06030));
        // The extra starts at (2, 5) too and covers x 2 to 9 and y 5 to 12, so row 13 and column
        // 10 show the back again.
        EXPECT_TRUE(NearColour(PixelAt(px, w, 5, 13), 0xFF3060A0));
        EXPECT_TRUE(NearColour(PixelAt(px, w, 10, 8), 0xFF3060A0));
    }
    g_Hge->System_SetState(HGE_TEXTUREFILTER, false);
}
