// Sprite drawing: temporary colour, additive glow, world coordinates, stretched lines, and a capture of them.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

class SpriteDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kDrawWidth, kDrawHeight);
        // The view is global state that several tests change. Resetting it here and in TearDown
        // keeps one test's zoom or camera from shifting the pixels of another.
        ViewTransform::Reset();
        // White takes on exactly the colour a sprite is drawn with, so expected pixels can be
        // written as the drawing colour itself.
        white_ = MakeTexture(8, 8, [](int, int) { return 0xFFFFFFFFu; });
        // A picture that shows rotation and cutting: a gradient with a dark corner mark.
        picture_ = MakeTexture(32, 16, [](int x, int y) {
            if (x < 4 && y < 4) return 0xFF202020u;
            return 0xFF000000u | static_cast<DWORD>(x * 8) << 16 | static_cast<DWORD>(y * 16) << 8 | 0xA0u;
        });
        // A ramp along x: red is twice the column.
        ramp_ = MakeTexture(128, 4, [](int x, int) { return 0xFF0000FFu | static_cast<DWORD>(x * 2) << 16; });
    }
    void TearDown() override
    {
        for (HTEXTURE t : {white_, picture_, ramp_}) g_Hge->Texture_Free(t);
        ViewTransform::Reset();
    }

    // Keeps the width of the captured frame, which At needs to find a pixel. Call Draw before At,
    // and use At with the pixels of the latest capture.
    std::vector<DWORD> Draw(const std::function<void()>& draw)
    {
        return Capture(draw, &width_);
    }
    DWORD At(const std::vector<DWORD>& px, int x, int y) const { return PixelAt(px, width_, x, y); }

    HTEXTURE white_ = 0, picture_ = 0, ramp_ = 0;
    int width_ = 0;
};

}  // namespace

TEST_F(SpriteDrawingTest, ColourAndGlowAreTemporaryAndTheSpriteKeepsItsOwn)
{
    hgeSprite sprite(white_, 0, 0, 8, 8);
    const DWORD corners[4] = {0xFF112233, 0x80445566, 0xFF778899, 0x40AABBCC};
    // Four different corners, because a drawing function that saved one colour and put it back on
    // all of them would pass with a sprite of a single colour.
    for (int i = 0; i < 4; ++i) sprite.SetColor(corners[i], i);
    // Differs from the mode a new sprite starts with, so restoring a fixed default instead of the
    // saved mode would be noticed.
    sprite.SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);
    const SpriteGlow glow{2, 64, 0x0000FF};
    Draw([&] { DrawSprite(&sprite, 10, 10, 0.3f, 1.5f, 0, 0xFF400000u, &glow); });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.GetColor(i), corners[i]) << i;
    EXPECT_EQ(sprite.GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);
    float x, y, w, h;
    sprite.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 8.0f);
    EXPECT_EQ(h, 8.0f);
}

TEST_F(SpriteDrawingTest, GlowAddsItsPassesInTheGlowColour)
{
    hgeSprite sprite(white_, 0, 0, 8, 8);
    struct Case {
        const char* what;
        SpriteGlow glow;
        DWORD expected;  // over black, the sprite in colour 0xFF400000
    };
    // Each pass adds the glow colour scaled by alpha / 255: blue 255 at alpha 64 gives 0x40, and
    // two passes give 0x80. Alpha 300 must be clamped; cut to eight bits it would be 44 and green
    // would reach only 0x2C.
    const Case cases[] = {
        {"no passes", {0, 64, 0x0000FF}, 0xFF400000},
        {"one pass", {1, 64, 0x0000FF}, 0xFF400040},
        {"two passes", {2, 64, 0x0000FF}, 0xFF400080},
        {"the glow colour's own alpha is not used", {1, 64, 0x000000FF | 0x20000000}, 0xFF400040},
        {"alpha above 255 counts as 255", {1, 300, 0x00FF00}, 0xFF40FF00},
        {"a negative count draws nothing more", {-3, 64, 0x0000FF}, 0xFF400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DWORD> px = Draw([&] { DrawSprite(&sprite, 10, 10, 0, 1, 0, 0xFF400000u, &c.glow); });
        // At scale 1 the sprite covers 10 to 17, so 13 is inside. Pixel 19 must stay black because
        // the glow passes have the size of the sprite and do not spread.
        EXPECT_TRUE(NearColour(At(px, 13, 13), c.expected));
        EXPECT_TRUE(NearColour(At(px, 19, 13), 0xFF000000));
    }
}

TEST_F(SpriteDrawingTest, VerticalScaleZeroMeansTheHorizontalOne)
{
    hgeSprite sprite(white_, 0, 0, 8, 8);
    std::vector<DWORD> px = Draw([&] {
        DrawSprite(&sprite, 0, 0, 0, 2, 0);
        DrawSprite(&sprite, 40, 0, 0, 2, 1);
    });
    // Eight texels at scale 2 end at pixel 15 in both directions. The second sprite, with an
    // explicit vertical scale of 1, spans 40 to 55 across but only rows 0 to 7.
    EXPECT_TRUE(NearColour(At(px, 15, 15), 0xFFFFFFFF));
    EXPECT_TRUE(NearColour(At(px, 16, 15), 0xFF000000));
    EXPECT_TRUE(NearColour(At(px, 55, 7), 0xFFFFFFFF));
    EXPECT_TRUE(NearColour(At(px, 55, 8), 0xFF000000));
    DrawSprite(nullptr, 0, 0, 0, 1, 0);  // nothing, no crash
}

TEST_F(SpriteDrawingTest, WorldPositionsGoThroughTheViewAndScaleWithItsZoom)
{
    hgeSprite sprite(white_, 0, 0, 8, 8);
    struct Case {
        float zoom, cameraX, cameraY;
        int left, top, size;  // on screen
    };
    // Screen = (zoom x - camera x, zoom y + camera y) for the world point (10, 10).
    const Case cases[] = {{1, 0, 0, 10, 10, 8}, {2, 4, -2, 16, 18, 16}, {0.5f, -20, 30, 25, 35, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Second case: 2 * 10 - 4 = 16 and 2 * 10 - 2 = 18, size 8 * 2 = 16. Third: 5 + 20 = 25
        // and 5 + 30 = 35, size 4. The camera is subtracted in x but added in y, and is not scaled
        // by the zoom.
        ViewTransform::zoom = c.zoom;
        ViewTransform::cameraX = c.cameraX;
        ViewTransform::cameraY = c.cameraY;
        std::vector<DWORD> px = Draw([&] { DrawSpriteAtWorld(&sprite, 10, 10, 0, 1, 0, 0xFFFF0000u); });
        // The first and last covered pixels are lit and their neighbours outside are black, which
        // fixes place and size to the pixel.
        EXPECT_TRUE(NearColour(At(px, c.left, c.top), 0xFFFF0000));
        EXPECT_TRUE(NearColour(At(px, c.left + c.size - 1, c.top + c.size - 1), 0xFFFF0000));
        EXPECT_TRUE(NearColour(At(px, c.left + c.size, c.top), 0xFF000000));
        EXPECT_TRUE(NearColour(At(px, c.left, c.top + c.size), 0xFF000000));
        EXPECT_TRUE(NearColour(At(px, c.left - 1, c.top), 0xFF000000));
    }
    EXPECT_EQ(sprite.GetColor(), 0xFFFFFFFFu);
}

TEST_F(SpriteDrawingTest, LineStretchesTheTextureRectangleFromAToB)
{
    // The sprite shows 16 columns of a texture 128 wide. The line needs 70, so the texture must
    // have columns beyond the sprite's own rectangle.
    hgeSprite sprite(ramp_, 0, 0, 16, 4);
    // Straight down: turned by a quarter, 70 texture columns long, the sprite's height across.
    std::vector<DWORD> px = Draw([&] { DrawSpriteLine(&sprite, 10, 10, 10, 80); });
    // One texel per pixel along the line: row 12 is column 2 with red 4, row 75 is column 65 with
    // red 130. Scaling the 16 columns up instead would never give a red above 30.
    EXPECT_TRUE(NearColour(At(px, 8, 12), 0xFF0004FF, 6));   // column 2
    EXPECT_TRUE(NearColour(At(px, 8, 75), 0xFF8200FF, 6));   // column 65
    EXPECT_TRUE(NearColour(At(px, 8, 81), 0xFF000000));
    // After the quarter turn the four rows lie to the left of the line, on x 6 to 9. Pixels 11 and
    // 5 are just off either side.
    EXPECT_TRUE(NearColour(At(px, 11, 40), 0xFF000000));
    EXPECT_TRUE(NearColour(At(px, 5, 40), 0xFF000000));
    float x, y, w, h;
    sprite.GetTextureRect(&x, &y, &w, &h);
    // The rectangle was widened to the length of the line only for the draw; left at 70, the next
    // ordinary draw of the sprite would be far too wide.
    EXPECT_EQ(w, 16.0f);
    EXPECT_EQ(h, 4.0f);
    EXPECT_EQ(sprite.GetWidth(), 16.0f);
}

TEST_F(SpriteDrawingTest, CaptureOfColourGlowWorldAndLineDrawing)
{
    hgeSprite sprite(picture_, 0, 0, 32, 16);
    // The hot spot is the middle of the picture, so the positions below are centres and the turned
    // sprites rotate in place.
    sprite.SetHotSpot(16, 8);
    const SpriteGlow glow{2, 96, 0xFF4000};
    std::vector<DWORD> px = Draw([&] {
        DrawSprite(&sprite, 24, 14, 0, 1, 0);
        DrawSprite(&sprite, 72, 14, 0.4f, 1, 0, 0xFF80FFC0u);
        DrawSprite(&sprite, 108, 14, 0, 0.5f, 1, std::nullopt, &glow);
        // The view is read at each draw, so these assignments affect only the calls after them.
        // World (20, 40) lands at (24, 46); at zoom 2, (34, 30) lands at (72, 66).
        ViewTransform::cameraX = -4;
        ViewTransform::cameraY = 6;
        DrawSpriteAtWorld(&sprite, 20, 40, 0, 1, 0, 0xC0FFFFFFu);
        ViewTransform::zoom = 2;
        DrawSpriteAtWorld(&sprite, 34, 30, -0.2f, 1, 0);
        ViewTransform::zoom = 1;
        ViewTransform::cameraX = ViewTransform::cameraY = 0;
        DrawSpriteLine(&sprite, 98, 44, 112, 70, 0xFFFFFF80u);
    });
    ExpectMatchesReference(px, width_, kDrawHeight, "sprite_drawing.png");
}
