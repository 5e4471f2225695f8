// The bitmap font: reading descriptions, measuring, alignment, the reveal, and captures of the sample font.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BitmapFont.h"
#include "EngineGlobal.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

// Glyphs on a white texture: A (1 + 10 + 2), B (0 + 8 + 1), C (1 + 5 + 1, its second line), '=' (6), '?' (7).
const char* const kDescription =
    "[HGEFONT]\n"
    "Bitmap=glyphs.png\n"
    "\n"
    "Char=\"A\",0,0,10,12,1,2\r\n"
    "Char=42,10,0,8,12,0,1\n"
    "Char=\"=\",18,0,6,12,0,0\n"
    "Char=43,0,0,4,12,0,0\n"
    "Char=43,20,0,5,14,1,1\n"
    "Char=3F,0,0,7,12,0,0\n"
    "Char=100,0,0,9,30,9,9\n"
    "Char 44,0,0,1,1,1,1\n"
    "Char=45,0,0\n";

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 32);
        folder_ = std::make_unique<ScratchFolder>();
        folder_->WritePng("fonts/glyphs.png", std::vector<uint32_t>(32 * 16, 0xFFFFFFFFu), 32, 16);
        folder_->Write("fonts/test.fnt", kDescription);
    }
    void TearDown() override { folder_.reset(); }
    std::unique_ptr<ScratchFolder> folder_;
};

TEST_F(BitmapFontTest, ReadsGlyphsAndTheirSpacing)
{
    BitmapFont font("fonts\\test.fnt");  // the texture is found with either separator
    ASSERT_NE(font.GetTexture(), 0u);
    ASSERT_TRUE(font.GetSprite('A'));
    EXPECT_FLOAT_EQ(font.GetSprite('A')->GetWidth(), 10);
    EXPECT_FLOAT_EQ(font.GetPreWidth('A'), 1);
    EXPECT_FLOAT_EQ(font.GetPostWidth('A'), 2);
    ASSERT_TRUE(font.GetSprite('='));  // a quoted "=" is the glyph, not a second separator
    EXPECT_FLOAT_EQ(font.GetSprite('=')->GetWidth(), 6);
    EXPECT_FLOAT_EQ(font.GetSprite('C')->GetWidth(), 5);  // the later line wins
    EXPECT_FALSE(font.GetSprite('D'));                     // no equals sign
    EXPECT_TRUE(font.GetSprite('E'));                      // missing values are 0
    EXPECT_FLOAT_EQ(font.GetSprite('E')->GetWidth(), 0);
    EXPECT_FLOAT_EQ(font.GetHeight(), 14);  // the code 0x100 is passed over, so 30 never counts
}

TEST_F(BitmapFontTest, MeasuresLinesWithTheQuestionMarkForMissingGlyphs)
{
    BitmapFont font("fonts/test.fnt");
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB", false), 22);
    EXPECT_FLOAT_EQ(font.GetStringWidth("Ax", false), 13 + 7);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB\n\nCCCC", false), 22);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB\n\nCCCC", true), 28);
    EXPECT_FLOAT_EQ(font.GetStringWidth("", true), 0);
    font.SetScale(2);
    font.SetProportion(1.5f);
    font.SetTracking(1);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB", false), (22 + 2) * 3);
}

TEST_F(BitmapFontTest, WithoutQuestionMarkAMissingGlyphAddsNothing)
{
    folder_->Write("fonts/noq.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10,12,1,2\n");
    BitmapFont font("fonts/noq.fnt");
    EXPECT_FLOAT_EQ(font.GetStringWidth("AxA", false), 26);
    float px = 0, py = 0;
    font.Render(0, 0, HGETEXT_LEFT, "AxA", 1, 255, &px, &py);
    EXPECT_FLOAT_EQ(px, 13);  // the byte without glyph reports where the pen stands
}

TEST_F(BitmapFontTest, AlignmentStartsThePenWhereTheRoundingSays)
{
    BitmapFont font("fonts/test.fnt");
    struct Case {
        float tracking;
        int align;
        float penAfterA;  // "A" rendered at x = 200 with the reveal of index 0
    };
    const Case cases[] = {
        {90.2f, HGETEXT_CENTER, 200 - 52 + 103.2f},  // 51.6 rounds to 52
        {88.0f, HGETEXT_CENTER, 200 - 50 + 101.0f},  // 50.5 rounds to the even 50
        {90.2f, HGETEXT_RIGHT, 200.0f},
        {90.2f, HGETEXT_LEFT, 200 + 103.2f},
        {90.2f, 3, 200 + 103.2f},                      // 3 counts as left
        {90.2f, 4 | HGETEXT_RIGHT, 200.0f},            // higher bits are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        font.SetTracking(c.tracking);
        float px = 0, py = 0;
        font.Render(200, 10, c.align, "A", 0, -1, &px, &py);
        EXPECT_NEAR(px, c.penAfterA, 1e-3);
        EXPECT_FLOAT_EQ(py, 10);
    }
}

TEST_F(BitmapFontTest, RevealDrawsTheCharacterWhiteAtItsAlphaAndStops)
{
    StartHeadless(64, 32);
    BitmapFont font("fonts/test.fnt");
    font.SetColor(0xFFFF0000);
    float px = -1, py = -1;
    auto pixels = Capture([&] { font.Render(0, 0, HGETEXT_LEFT, "AB\nC", 1, 128, &px, &py); });
    EXPECT_FLOAT_EQ(px, 22);
    EXPECT_FLOAT_EQ(py, 0);
    EXPECT_EQ(pixels[5 * 64 + 5], 0xFFFF0000u);  // A in the font colour
    DWORD b = pixels[5 * 64 + 17];               // B white at alpha 128 over black
    EXPECT_NEAR(static_cast<int>(GETR(b)), 128, 2);
    EXPECT_NEAR(static_cast<int>(GETG(b)), 128, 2);
    EXPECT_EQ(pixels[(12 + 5) * 64 + 3], 0xFF000000u);  // C is not drawn
    EXPECT_EQ(font.GetSprite('B')->GetColor(), 0xFFFF0000u);  // the glyph's colour is restored

    // On the line feed the pen at the start of the next line is reported and C is drawn normally.
    pixels = Capture([&] { font.Render(0, 0, HGETEXT_LEFT, "AB\nC", 2, 128, &px, &py); });
    EXPECT_FLOAT_EQ(px, 0);
    EXPECT_FLOAT_EQ(py, 14);
    EXPECT_EQ(pixels[(14 + 5) * 64 + 3], 0xFFFF0000u);
}

TEST_F(BitmapFontTest, SetColorRecoloursEveryGlyph)
{
    BitmapFont font("fonts/test.fnt");
    font.SetColor(0x8000FF00);
    font.SetZ(0.25f);
    font.SetBlendMode(BLEND_COLORADD);
    for (unsigned char c : {'A', 'B', 'C', '=', '?'}) {
        EXPECT_EQ(font.GetSprite(c)->GetColor(3), 0x8000FF00u);
        EXPECT_FLOAT_EQ(font.GetSprite(c)->GetZ(2), 0.25f);
        EXPECT_EQ(font.GetSprite(c)->GetBlendMode(), BLEND_COLORADD);
    }
}

TEST_F(BitmapFontTest, BadDescriptionsGiveEmptyOrPartialFonts)
{
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&](const char* line) { log.emplace_back(line); });
    folder_->Write("fonts/bad.fnt", "[HGEFONT] \nBitmap=glyphs.png\nChar=\"A\",0,0,10,12,1,2\n");
    folder_->Write("fonts/notex.fnt", "[HGEFONT]\nChar=\"A\",0,0,10,12,1,2\nBitmap=none.png\nChar=\"B\",0,0,8,12,0,1\n");
    {
        BitmapFont missing("fonts/missing.fnt");
        EXPECT_EQ(missing.GetTexture(), 0u);
        EXPECT_FLOAT_EQ(missing.GetStringWidth("AB"), 0);
        missing.Render(0, 0, HGETEXT_LEFT, "AB");
        // A missing font says so, naming its file: its texts are not drawn.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("fonts/missing.fnt"), std::string::npos) << log[0];

        BitmapFont bad("fonts/bad.fnt");
        EXPECT_FALSE(bad.GetSprite('A'));
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], "Font fonts/bad.fnt has incorrect format.");

        BitmapFont notex("fonts/notex.fnt");
        EXPECT_TRUE(notex.GetSprite('A'));  // made before the texture line stays
        EXPECT_FALSE(notex.GetSprite('B'));  // reading stops at the texture that cannot be loaded
        EXPECT_EQ(log.back(),
                  "Font fonts/notex.fnt names no picture that can be read (\"Bitmap=\"); its texts are not drawn");

        // A font whose glyph lines are gone draws every text as nothing: it says so.
        folder_->Write("fonts/noglyphs.fnt", "[HGEFONT]\nBitmap=glyphs.png\n");
        BitmapFont noGlyphs("fonts/noglyphs.fnt");
        EXPECT_FLOAT_EQ(noGlyphs.GetStringWidth("AB"), 0);
        EXPECT_EQ(log.back(), "Font fonts/noglyphs.fnt holds no glyph lines (\"Char=\"); its texts are not drawn");
    }
    g_Hge->System_SetLogSink(nullptr);
}

TEST(BitmapFontSample, AlignmentsOfTheMainFontMatchTheReference)
{
    StartHeadless(160, 96);
    InSampleData data;
    hgeResourceManager rm("Data/main.res");
    BitmapFont* font = rm.GetFont("fnt_main");
    ASSERT_TRUE(font);
    ASSERT_NE(font->GetTexture(), 0u);
    int w = 0, h = 0;
    auto pixels = Capture(
        [&] {
            g_Hge->Gfx_RenderLine(80, 0, 80, 96, 0xFF4060A0);
            font->Render(80, 2, HGETEXT_LEFT, "Left");
            font->SetColor(0xFFFFC040);
            font->Render(80, 26, HGETEXT_RIGHT, "Right");
            font->SetColor(0xFF80FF80);
            font->Render(80, 50, HGETEXT_CENTER, "Centre\n\xC4\xE0!");
            font->SetColor(0xFFFFFFFF);
        },
        &w, &h);
    ExpectMatchesReference(pixels, w, h, "font_alignments.png");
}

}  // namespace
