// Textures from images in memory, the colour key, the sprite hit test and cutting pieces along a mask.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "ImageDecoder.h"
#include "ImageTools.h"
#include "PresentTestUtil.h"

namespace {

std::string PngBytes(const std::vector<uint32_t>& pixels, int w, int h)
{
    ScratchFolder folder;
    folder.WritePng("img.png", pixels, w, h);
    std::ifstream f("img.png", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<DWORD> Pixels(HTEXTURE tex)
{
    int w = g_Hge->Texture_GetWidth(tex), h = g_Hge->Texture_GetHeight(tex);
    DWORD* p = g_Hge->Texture_Lock(tex, true);
    std::vector<DWORD> out(p, p + static_cast<size_t>(w) * h);
    g_Hge->Texture_Unlock(tex);
    return out;
}

class ImageToolsTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadless(64, 64); }
};

TEST_F(ImageToolsTest, TexturesFromMemoryAndTheirFailures)
{
    std::string png = PngBytes({0x80112233}, 1, 1);
    ImageInfo info;
    HTEXTURE tex = CreateTextureFromMemory(png.data(), static_cast<int>(png.size()), &info);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(info.Width, 1);
    EXPECT_EQ(info.Height, 1);
    EXPECT_EQ(Pixels(tex), std::vector<DWORD>{0x80112233});
    g_Hge->Texture_Free(tex);
    EXPECT_EQ(CreateTextureFromMemory(nullptr, 10, &info), 0u);
    EXPECT_EQ(CreateTextureFromMemory(png.data(), static_cast<int>(png.size()) / 2, &info), 0u);
}

TEST_F(ImageToolsTest, ColourKeyClearsOnlyTheExactColour)
{
    HTEXTURE tex = g_Hge->Texture_Create(3, 1);
    DWORD* p = g_Hge->Texture_Lock(tex, false);
    p[0] = 0xFFFFFFFF;
    p[1] = 0xFFFEFFFF;
    p[2] = 0x80FFFFFF;  // alpha does not count
    g_Hge->Texture_Unlock(tex);
    ClearColorKey(tex, 1, 1, 1);
    EXPECT_EQ(Pixels(tex), (std::vector<DWORD>{0, 0xFFFEFFFF, 0}));
    g_Hge->Texture_Free(tex);
}

TEST_F(ImageToolsTest, HitTestReadsTheSpritesOwnRectangleOfASharedSheet)
{
    // A sheet of two 4 x 4 sprites side by side: the left one opaque, the right one a ring with a clear centre
    // and a clear top-left corner.
    HTEXTURE tex = g_Hge->Texture_Create(8, 4);
    DWORD* p = g_Hge->Texture_Lock(tex, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4, centre = (x == 5 || x == 6) && (y == 1 || y == 2), corner = x == 4 && y == 0;
            p[y * 8 + x] = (!right || !(centre || corner)) ? 0xFFFFFFFF : 0x00FFFFFF;
        }
    g_Hge->Texture_Unlock(tex);
    hgeSprite left(tex, 0, 0, 4, 4);
    hgeSprite ring(tex, 4, 0, 4, 4);
    struct Case {
        float x, y;
        bool leftHit, ringHit;
    } const cases[] = {{0.5f, 0.5f, true, false}, {1.5f, 1.5f, true, false}, {3.5f, 0.5f, true, true},
                       {0.5f, 3.5f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const hgeVector pt(c.x, c.y);
        EXPECT_EQ(SpriteHitTest(&left, &pt, 0, 0.5f, false), c.leftHit);
        EXPECT_EQ(SpriteHitTest(&ring, &pt, 0, 0.5f, false), c.ringHit);
    }
    // Flipped, the clear corner of the ring shows at the other side.
    ring.SetFlip(true, false);
    const hgeVector topRight(3.5f, 0.5f), topLeft(0.5f, 0.5f);
    EXPECT_FALSE(SpriteHitTest(&ring, &topRight, 0, 0.5f, false));
    EXPECT_TRUE(SpriteHitTest(&ring, &topLeft, 0, 0.5f, false));
    g_Hge->Texture_Free(tex);
}

TEST_F(ImageToolsTest, HitTestBoundsThresholdsAndRotation)
{
    HTEXTURE tex = g_Hge->Texture_Create(4, 2);
    DWORD* p = g_Hge->Texture_Lock(tex, false);
    const DWORD alphas[8] = {0xFF, 127, 128, 0, 0, 0, 0, 0xFF};
    for (int i = 0; i < 8; ++i) p[i] = (alphas[i] << 24) | 0xFFFFFF;
    g_Hge->Texture_Unlock(tex);
    hgeSprite spr(tex, 0, 0, 4, 2);
    struct Case {
        float x, y, threshold;
        bool rectOnly, hit;
    };
    const Case cases[] = {
        {0, 0, 1.0f, false, true},   {1, 0, 0.5f, false, false}, {2.9f, 0.5f, 0.5f, false, true},
        {3, 0, 0.1f, false, false},  {3, 0, 0.1f, true, true},   {4, 0, 0.0f, true, false},
        {-0.1f, 0, 0.0f, true, false}, {0, 2, 0.0f, true, false}, {3.5f, 1.5f, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.threshold << " " << c.rectOnly);
        hgeVector pt(c.x, c.y);
        EXPECT_EQ(SpriteHitTest(&spr, &pt, 0, c.threshold, c.rectOnly), c.hit);
    }
    // Turned half round about its hot spot (its centre), the opaque last pixel lies where the first was.
    spr.SetHotSpot(2, 1);
    hgeVector first(0.5f, 0.5f);
    EXPECT_TRUE(SpriteHitTest(&spr, &first, 3.14159265f, 1.0f, false));
    EXPECT_FALSE(SpriteHitTest(nullptr, &first, 0, 0, true));
    hgeSprite untextured(0, 0, 0, 4, 2);
    EXPECT_FALSE(SpriteHitTest(&untextured, &first, 0, 0, true));

    // A sprite larger than its texture reports no hit beyond the texture instead of reading past it.
    hgeSprite larger(tex, 0, 0, 16, 16);
    hgeVector outside(10, 10);
    EXPECT_FALSE(SpriteHitTest(&larger, &outside, 0, 0.0f, false));
    EXPECT_TRUE(SpriteHitTest(&larger, &outside, 0, 0.0f, true));
    g_Hge->Texture_Free(tex);
}

// A mask of two white squares side by side, split by a black line one pixel wide, inside a black frame; and a
// white square too small to make a piece, and one just large enough.
struct MaskFixture {
    static constexpr int W = 30, H = 12;
    std::vector<uint32_t> mask = std::vector<uint32_t>(W * H, 0xFF000000u);
    std::vector<uint32_t> picture = std::vector<uint32_t>(W * H);
    MaskFixture()
    {
        for (int y = 1; y <= 8; ++y)
            for (int x = 1; x <= 15; ++x)
                if (x != 8) mask[y * W + x] = 0xFFFFFFFFu;  // squares 1..7 and 9..15, line at 8
        for (int y = 1; y <= 3; ++y)
            for (int x = 18; x <= 20; ++x) mask[y * W + x] = 0xFFFFFFFFu;  // 3 x 3: with its border 5 x 5
        for (int y = 1; y <= 4; ++y)
            for (int x = 23; x <= 26; ++x) mask[y * W + x] = 0xFFFFFFFFu;  // 4 x 4: with its border 6 x 6
        for (int i = 0; i < W * H; ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i);
    }
};

TEST_F(ImageToolsTest, MaskCutGivesPiecesThatShareTheirBorderLine)
{
    MaskFixture f;
    std::string mask = PngBytes(f.mask, f.W, f.H), picture = PngBytes(f.picture, f.W, f.H);
    PieceMap pieces;
    ASSERT_TRUE(CutPiecesByMask(mask.data(), static_cast<int>(mask.size()), picture.data(),
                                static_cast<int>(picture.size()), nullptr, 0, &pieces));
    ASSERT_EQ(pieces.size(), 3u);  // the 5 x 5 piece is dropped, the 6 x 6 one kept
    auto left = pieces.find({0, 0}), right = pieces.find({8, 0}), small = pieces.find({22, 0});
    ASSERT_NE(left, pieces.end());
    ASSERT_NE(right, pieces.end());
    ASSERT_NE(small, pieces.end());
    EXPECT_EQ(g_Hge->Texture_GetWidth(small->second->GetTexture()), 6);
    g_Hge->Texture_Free(small->second->GetTexture());
    delete small->second;
    pieces.erase(small);
    for (auto& [corner, spr] : pieces) {
        SCOPED_TRACE(corner.x);
        HTEXTURE tex = spr->GetTexture();
        ASSERT_EQ(g_Hge->Texture_GetWidth(tex), 9);  // 7 coloured pixels and the border on both sides
        ASSERT_EQ(g_Hge->Texture_GetHeight(tex), 10);
        float x, y, w, h;
        spr->GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 8);
        std::vector<DWORD> px = Pixels(tex);
        const int lineColumn = corner.x == 0 ? 8 : 0;  // the shared line, in piece coordinates
        for (int row = 1; row <= 8; ++row) {
            DWORD want = 0xFF000000u | static_cast<uint32_t>(row * f.W + 8);
            EXPECT_EQ(px[static_cast<size_t>(row) * 9 + lineColumn], want) << row;
        }
        // The corner pixels of the border are not 4-neighbours of the region: they stay as created.
        EXPECT_EQ(px[0], 0u);
        EXPECT_EQ(px[5 * 9 + 4], 0xFF000000u | static_cast<uint32_t>(5 * f.W + corner.x + 4));
        g_Hge->Texture_Free(tex);
        delete spr;
    }
}

TEST_F(ImageToolsTest, MaskCutWithShadingTakesItsRedAsAlpha)
{
    MaskFixture f;
    std::vector<uint32_t> shading(f.W * f.H, 0xFF808080u);
    std::string mask = PngBytes(f.mask, f.W, f.H), picture = PngBytes(f.picture, f.W, f.H);
    std::string shade = PngBytes(shading, f.W, f.H);
    PieceMap pieces;
    ASSERT_TRUE(CutPiecesByMask(mask.data(), static_cast<int>(mask.size()), picture.data(),
                                static_cast<int>(picture.size()), shade.data(), static_cast<int>(shade.size()),
                                &pieces));
    ASSERT_EQ(pieces.size(), 3u);
    for (auto& [corner, spr] : pieces) {
        std::vector<DWORD> px = Pixels(spr->GetTexture());
        if (corner.x > 16) {
            g_Hge->Texture_Free(spr->GetTexture());
            delete spr;
            continue;
        }
        EXPECT_EQ(GETA(px[4 * 9 + 4]), 0x80u);
        // The top half is brightened by 1 - 128/255.
        EXPECT_GT(GETR(px[2 * 9 + 4]), GETR(0xFF000000u | static_cast<uint32_t>(2 * f.W + corner.x + 4)));
        g_Hge->Texture_Free(spr->GetTexture());
        delete spr;
    }
}

TEST_F(ImageToolsTest, MaskCutRefusesMissingAndMismatchedImages)
{
    MaskFixture f;
    std::string mask = PngBytes(f.mask, f.W, f.H);
    std::string narrow = PngBytes(std::vector<uint32_t>(10 * f.H, 0xFFFFFFFFu), 10, f.H);
    PieceMap pieces;
    EXPECT_FALSE(CutPiecesByMask(nullptr, 0, mask.data(), static_cast<int>(mask.size()), nullptr, 0, &pieces));
    EXPECT_FALSE(CutPiecesByMask(mask.data(), static_cast<int>(mask.size()), nullptr, 0, nullptr, 0, &pieces));
    EXPECT_FALSE(CutPiecesByMask(mask.data(), static_cast<int>(mask.size()), narrow.data(),
                                 static_cast<int>(narrow.size()), nullptr, 0, &pieces));
    EXPECT_FALSE(CutPiecesByMask(mask.data(), 20, mask.data(), static_cast<int>(mask.size()), nullptr, 0, &pieces));
    // A shading image of another size is left out: the pieces keep the picture's alpha.
    ASSERT_TRUE(CutPiecesByMask(mask.data(), static_cast<int>(mask.size()), mask.data(),
                                static_cast<int>(mask.size()), narrow.data(), static_cast<int>(narrow.size()),
                                &pieces));
    EXPECT_EQ(pieces.size(), 3u);
    for (auto& [corner, spr] : pieces) {
        EXPECT_EQ(GETA(Pixels(spr->GetTexture())[4 * g_Hge->Texture_GetWidth(spr->GetTexture()) + 3]), 0xFFu);
        g_Hge->Texture_Free(spr->GetTexture());
        delete spr;
    }
}

}  // namespace

TEST_F(ImageToolsTest, APictureOverThePixelCapIsNotLoadedAndTheLogSaysWhy)
{
    ScratchFolder folder;
    // Only the header of a 16384 x 16384 picture: it is refused before anything of it is decoded.
    std::string header(18, '\0');
    header[2] = 2;
    header[13] = 0x40;
    header[15] = 0x40;
    header[16] = 32;
    folder.Write("huge.tga", header);
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&](const char* line) { log.emplace_back(line); });
    EXPECT_EQ(g_Hge->Texture_Load("huge.tga"), 0u);
    g_Hge->System_SetLogSink(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("huge.tga"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("16384 x 16384"), std::string::npos) << log[0];
}
