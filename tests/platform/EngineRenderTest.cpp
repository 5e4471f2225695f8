// The real engine, headless: what is drawn lands in the back buffer and in captures.
#include "Engine.h"
#include "ImageDecoder.h"
#include "hgeSprite.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

hgeEngine* g_hge = nullptr;
HTEXTURE g_white = 0, g_black = 0;
HTARGET g_target = 0;

constexpr int kSize = 64;

// The pixels lie row after row without padding, so (12, 12) is element 12 * 64 + 12 = 780. This
// holds only for a picture kSize wide; the 16-pixel render target has to be indexed by hand.
DWORD Pixel(const std::vector<DWORD>& px, int x, int y)
{
    return px[static_cast<size_t>(y) * kSize + x];
}

// Compares the four 8-bit channels one by one, since a difference of the whole numbers would mean
// nothing. The default tolerance leaves room for rounding in blending: 0x7F passes for 0x80. Pass
// 0 where the pixels must be copied exactly.
void ExpectColor(DWORD got, DWORD want, const char* what, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - b), tolerance) << what << ": got " << std::hex << got << " want " << want;
    }
}

HTEXTURE SolidTexture(DWORD color)
{
    HTEXTURE t = g_hge->Texture_Create(4, 4);
    DWORD* p = g_hge->Texture_Lock(t, false);
    for (int i = 0; i < 16; ++i) p[i] = color;
    g_hge->Texture_Unlock(t);
    return t;
}

// The corners run from the top left to the right, down and back to the left, with the texture
// coordinates in the same order, so the whole texture covers the quad once. Callers that want it
// repeated change tx afterwards. A tex of 0 draws the plain vertex colour.
hgeQuad Quad(float x, float y, float w, float h, HTEXTURE tex, DWORD color, int blend)
{
    hgeQuad q{};
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i]};
    q.tex = tex;
    q.blend = blend;
    return q;
}

// The test picture: black ground; a white texture tinted half-transparent red; black texture with colour add;
// an untextured additive quad; a render target filled green drawn back through a sprite; a blue line.
void DrawScene()
{
    // The target is filled in a scene of its own before the back buffer's scene begins, because
    // the sprite below reads it as a texture.
    g_hge->Gfx_BeginScene(g_target);
    g_hge->Gfx_Clear(0xFF00FF00);
    g_hge->Gfx_EndScene();

    g_hge->Gfx_BeginScene();
    g_hge->Gfx_Clear(0xFF000000);
    // The order of the draws decides the result. Red at alpha 0x80 over black gives 0xFF800000,
    // and the later additive green on its top left quarter turns that into 0xFF80FF00. Drawn the
    // other way round, the red would halve the green.
    hgeQuad tinted = Quad(0, 0, 16, 16, g_white, 0x80FF0000, BLEND_DEFAULT);
    g_hge->Gfx_RenderQuad(&tinted);
    hgeQuad added = Quad(16, 0, 16, 16, g_black, 0xFF204080, BLEND_COLORADD | BLEND_ALPHABLEND);
    g_hge->Gfx_RenderQuad(&added);
    hgeQuad glow = Quad(0, 0, 8, 8, 0, 0xFF00FF00, BLEND_COLORMUL | BLEND_ALPHAADD);
    g_hge->Gfx_RenderQuad(&glow);
    hgeSprite fromTarget(g_hge->Target_GetTexture(g_target), 0, 0, 16, 16);
    fromTarget.Render(32, 32);
    g_hge->Gfx_RenderLine(0, 60, 63, 60, 0xFF0000FF);
    g_hge->Gfx_EndScene();
}

// Each sample lies inside one area of DrawScene: (12, 12) is in the tinted quad but outside the 8
// by 8 glow, (4, 4) is in both, and (40, 40) is in the sprite covering 32 to 47. Moving anything
// in DrawScene means moving its sample here. The same check serves direct readback and the
// captured file.
void CheckScene(const std::vector<DWORD>& px)
{
    ExpectColor(Pixel(px, 12, 12), 0xFF800000, "tinted, alpha-blended quad");
    ExpectColor(Pixel(px, 4, 4), 0xFF80FF00, "additive quad over the tinted one");
    ExpectColor(Pixel(px, 20, 8), 0xFF204080, "colour add on a black texture");
    ExpectColor(Pixel(px, 40, 40), 0xFF00FF00, "render target drawn back");
    ExpectColor(Pixel(px, 30, 30), 0xFF000000, "outside every quad");
    ExpectColor(Pixel(px, 10, 60), 0xFF0000FF, "line");
    ExpectColor(Pixel(px, 10, 59), 0xFF000000, "beside the line");
}

// Returning false keeps the engine's loop running, so a test using this function needs another way
// to stop, such as GAME_FRAMES. The frame functions further down return true to end their run.
bool FrameFunc()
{
    return false;
}

bool RenderFunc()
{
    DrawScene();
    return false;
}

// Holds the set-up shared by the window tests. Start is called by the tests themselves instead of
// being a SetUp override, so that a test can put run options into the environment first. The
// engine and its three drawing resources are file-wide because the plain callback functions can't
// receive them as arguments.
class EngineHeadless : public ::testing::Test {
protected:
    void Start()
    {
        setenv("GAME_HEADLESS", "1", 1);
        g_hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_hge, nullptr);
        // The size and the windowed state are set before System_Initiate, which creates the back
        // buffer; a width set later leaves that buffer as it is, as the last test here shows.
        g_hge->System_SetState(HGE_SCREENWIDTH, kSize);
        g_hge->System_SetState(HGE_SCREENHEIGHT, kSize);
        g_hge->System_SetState(HGE_WINDOWED, true);
        ASSERT_TRUE(g_hge->System_Initiate()) << g_hge->System_GetErrorMessage();
        g_white = SolidTexture(0xFFFFFFFF);
        g_black = SolidTexture(0xFF000000);
        g_target = g_hge->Target_Create(16, 16, false, true);
        ASSERT_NE(g_target, 0u);
    }
    void TearDown() override
    {
        // The environment outlives a test, so the options are removed even when no engine was
        // made; otherwise a later test in this process would inherit the capture and the frame
        // limit.
        unsetenv("GAME_CAPTURE");
        unsetenv("GAME_FRAMES");
        if (!g_hge) return;
        // Resources go back while the engine is still up, then comes the shutdown, and the
        // reference is released last. Clearing the pointer lets the next TearDown tell that there
        // is nothing to free if its own hgeCreate fails.
        g_hge->Target_Free(g_target);
        g_hge->Texture_Free(g_white);
        g_hge->Texture_Free(g_black);
        g_hge->System_Shutdown();
        g_hge->Release();
        g_hge = nullptr;
    }
};

}  // namespace

TEST_F(EngineHeadless, DrawsQuadsBlendModesTargetsAndLines)
{
    Start();
    DrawScene();
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
    CheckScene(px);

    // The target's own pixels read back through a lock.
    DWORD* tp = g_hge->Texture_Lock(g_hge->Target_GetTexture(g_target), true);
    ASSERT_NE(tp, nullptr);
    // The target is 16 pixels wide, so the row step is 16 and not kSize. Texel (5, 5) is element
    // 85.
    ExpectColor(tp[5 * 16 + 5], 0xFF00FF00, "target pixels through a lock");
    g_hge->Texture_Unlock(g_hge->Target_GetTexture(g_target));
}

TEST_F(EngineHeadless, CapturesTheFrameNamedInTheRunOptions)
{
    std::string file = "/tmp/engine_capture_" + std::to_string(::getpid()) + ".png";
    // The value is a frame number, a colon and the file to write, here frame 2. The run goes on to
    // frame 3, so the capture has to come from the middle of the run and not from its end.
    setenv("GAME_CAPTURE", ("2:" + file).c_str(), 1);
    setenv("GAME_FRAMES", "3", 1);
    Start();
    g_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_hge->System_SetState(HGE_RENDERFUNC, RenderFunc);
    // System_Start returns only when the loop has ended, so the frame count and the file can be
    // checked right after it. FrameFunc never asks to stop; the limit of 3 frames does.
    ASSERT_TRUE(g_hge->System_Start());
    EXPECT_EQ(g_hge->System_GetFrame(), 3);
    EXPECT_FLOAT_EQ(g_hge->Timer_GetDelta(), 1.0f / 60.0f);

    std::ifstream f(file, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageArgb img;
    ASSERT_TRUE(DecodeImageArgb(png.data(), png.size(), img));
    ASSERT_EQ(img.width, kSize);
    // Decoding the PNG and running the same colour checks covers the way from the back buffer
    // through the file, including channel order and which row comes first.
    CheckScene(img.pixels);
    std::remove(file.c_str());
}

TEST_F(EngineHeadless, TransformScalesAndShiftsWhatFollows)
{
    Start();
    g_hge->Gfx_BeginScene();
    g_hge->Gfx_Clear(0xFF000000);
    // A point x lands at 2 * x + 8, so the quad from 0 to 8 covers 8 to 24. The samples at 4 and
    // 25 lie just outside that span, 9 and 22 inside. Had the shift been doubled too, the quad
    // would start at 16 and the sample at 9 would fail.
    g_hge->Gfx_SetTransform(0, 0, 8, 0, 0, 2, 1);  // double width, then 8 to the right
    hgeQuad q = Quad(0, 0, 8, 8, 0, 0xFFFFFFFF, BLEND_DEFAULT);
    g_hge->Gfx_RenderQuad(&q);
    // Without arguments the call puts the plain transform back, so the doubling does not carry
    // over into later draws.
    g_hge->Gfx_SetTransform();
    g_hge->Gfx_EndScene();
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
    ExpectColor(Pixel(px, 4, 4), 0xFF000000, "left of the shifted quad");
    ExpectColor(Pixel(px, 9, 4), 0xFFFFFFFF, "start of the quad");
    ExpectColor(Pixel(px, 22, 4), 0xFFFFFFFF, "end of the doubled quad");
    ExpectColor(Pixel(px, 25, 4), 0xFF000000, "past the doubled quad");
}

// A texture drawn texel for pixel is sampled without filtering; the same texture drawn stretched, or repeated
// past its edge, right after it in the same scene must still be filtered and wrapped.
TEST_F(EngineHeadless, TexelForPixelCopyLeavesStretchedAndRepeatedDrawsFilteredAndWrapped)
{
    Start();
    HTEXTURE stripes = g_hge->Texture_Create(4, 4);
    DWORD* p = g_hge->Texture_Lock(stripes, false);
    for (int i = 0; i < 16; ++i) p[i] = (i % 2) ? 0xFFFFFFFF : 0xFF000000;  // black, white, black, white
    g_hge->Texture_Unlock(stripes);

    g_hge->Gfx_BeginScene();
    g_hge->Gfx_Clear(0xFF0000FF);
    hgeQuad copy = Quad(0, 0, 4, 4, stripes, 0xFFFFFFFF, BLEND_DEFAULT);
    g_hge->Gfx_RenderQuad(&copy);
    hgeQuad stretched = Quad(8, 8, 32, 4, stripes, 0xFFFFFFFF, BLEND_DEFAULT);
    g_hge->Gfx_RenderQuad(&stretched);
    // Eight pixels for a tx range of 0 to 2 over four texels is still one texel to a pixel, so
    // size alone does not tell this draw from a plain copy. If the edge were clamped, pixels 4 to
    // 7 would all show the last white column, and the black expected at 4 and 6 would be missing.
    hgeQuad repeated = Quad(0, 16, 8, 4, stripes, 0xFFFFFFFF, BLEND_DEFAULT);
    repeated.v[1].tx = repeated.v[2].tx = 2.0f;  // the stripes twice, a texel to a pixel
    g_hge->Gfx_RenderQuad(&repeated);
    g_hge->Gfx_EndScene();
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
    g_hge->Texture_Free(stripes);

    // The tolerance is 0 because a copy without filtering has to reproduce the texels exactly.
    for (int x = 0; x < 4; ++x)
        ExpectColor(Pixel(px, x, 1), (x % 2) ? 0xFFFFFFFF : 0xFF000000, "texel for pixel", 0);
    // Pixel 15 of the stretched quad lies 0.4375 of the way from the black texel's centre to the white one's.
    const int grey = static_cast<int>(Pixel(px, 15, 9) & 0xFF);
    // The expected grey is 0.4375 * 255, about 0x70, and the bounds leave room for the precision
    // of the filter. Taking the nearest texel would give plain black here, which the lower bound
    // catches.
    EXPECT_GT(grey, 0x50) << "stretched draw filtered";
    EXPECT_LT(grey, 0x90) << "stretched draw filtered";
    for (int x = 0; x < 8; ++x)
        ExpectColor(Pixel(px, x, 17), (x % 2) ? 0xFFFFFFFF : 0xFF000000, "repeated past the edge");
}

// A texture opaque in some rows only, copied texel for pixel over blue: its opaque rows show as they are, its
// translucent row blends, also after a lock has changed which rows are translucent.
TEST_F(EngineHeadless, CopiedTextureOpaqueInSomeRowsBlendsOnlyItsTranslucentRows)
{
    Start();
    HTEXTURE rows = g_hge->Texture_Create(4, 4);
    const DWORD kRowColors[4] = {0xFFFFFFFF, 0xFF000000, 0x80FF0000, 0xFF00FF00};
    DWORD* p = g_hge->Texture_Lock(rows, false);
    for (int i = 0; i < 16; ++i) p[i] = kRowColors[i / 4];
    g_hge->Texture_Unlock(rows);
    // Alpha 0x80 keeps 0x80 of the red and lets 0x7F of the blue ground through, while the back
    // buffer stays opaque.
    const DWORD kRedOverBlue = 0xFF80007F;
    struct Case {
        const char* what;
        DWORD firstRow;     // written into the texture's first row before the frame
        DWORD want[4];      // each row as it shows over blue
    };
    // The cases build on each other and must stay in this order, since one texture goes through
    // all of them. The last one turns the row opaque again, so anything remembered about the
    // translucent rows has to follow a change in both directions.
    const Case cases[] = {
        {"as uploaded", 0xFFFFFFFF, {0xFFFFFFFF, 0xFF000000, kRedOverBlue, 0xFF00FF00}},
        {"first row made translucent", 0x80FF0000, {kRedOverBlue, 0xFF000000, kRedOverBlue, 0xFF00FF00}},
        {"first row opaque again", 0xFFFFFFFF, {0xFFFFFFFF, 0xFF000000, kRedOverBlue, 0xFF00FF00}},
    };
    for (const Case& c : cases) {
        // Locks only the first row, 4 texels wide and 1 high. The other three rows must keep their
        // uploaded colours, so each pass also checks that a partial lock leaves them alone.
        p = g_hge->Texture_Lock(rows, false, 0, 0, 4, 1);
        ASSERT_NE(p, nullptr);
        for (int x = 0; x < 4; ++x) p[x] = c.firstRow;
        g_hge->Texture_Unlock(rows);
        g_hge->Gfx_BeginScene();
        g_hge->Gfx_Clear(0xFF0000FF);
        hgeQuad copy = Quad(8, 8, 4, 4, rows, 0xFFFFFFFF, BLEND_DEFAULT);
        g_hge->Gfx_RenderQuad(&copy);
        g_hge->Gfx_EndScene();
        std::vector<DWORD> px;
        int w = 0, h = 0;
        ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ExpectColor(Pixel(px, 8 + x, 8 + y), c.want[y], c.what);
        ExpectColor(Pixel(px, 8, 12), 0xFF0000FF, "below the quad");
    }
    g_hge->Texture_Free(rows);
}

TEST_F(EngineHeadless, ScriptedInputArrivesAtItsFrame)
{
    Start();
    // An entry gives the frame, the kind, the position, the key, the wheel and the text; fields a
    // kind does not use stay 0 or empty. Two entries may share a frame, as the move and the press
    // do, and both must have arrived when frame 2 is looked at.
    g_hge->Input_Script({{2, ScriptedInput::Move, 10, 20, 0, 0, ""},
                         {2, ScriptedInput::Press, 0, 0, HGEK_LBUTTON, 0, ""},
                         {3, ScriptedInput::Text, 0, 0, 0, 0, "ab"},
                         {4, ScriptedInput::KeyDown, 0, 0, HGEK_ESCAPE, 0, ""}});
    struct Seen {
        float x = -1, y = -1;
        bool lDownEdge = false, lHeld3 = false;
        int chars[6] = {};
        bool escEdge4 = false, escHeld5 = false;
    };
    // The frame function is passed as a plain function pointer, so its lambda can't capture and
    // writes into static storage. Statics keep their values if the test is repeated in one
    // process, hence the reset on the next line.
    static Seen seen;
    seen = Seen();
    static auto frame = +[]() -> bool {
        int f = g_hge->System_GetFrame();
        if (f == 2) {
            g_hge->Input_GetMousePos(&seen.x, &seen.y);
            seen.lDownEdge = g_hge->Input_KeyDown(HGEK_LBUTTON);
        }
        // In the frame after the press the button still counts as held, but the key-down edge is
        // gone; an edge lasts a single frame.
        if (f == 3) seen.lHeld3 = g_hge->Input_GetKeyState(HGEK_LBUTTON) && !g_hge->Input_KeyDown(HGEK_LBUTTON);
        // The array is indexed by frame number and ends at 5, so the guard keeps the write inside
        // it. The text of frame 3 gives 'a' there and leaves 'b' for frame 4. Escape goes down in
        // frame 4 but its character queues behind 'b' and is read in frame 5.
        if (f <= 5) seen.chars[f] = g_hge->Input_GetChar();
        if (f == 4) seen.escEdge4 = g_hge->Input_KeyDown(HGEK_ESCAPE) && g_hge->Input_GetKey() == HGEK_ESCAPE;
        if (f == 5) seen.escHeld5 = g_hge->Input_GetKeyState(HGEK_ESCAPE);
        return f >= 5;
    };
    g_hge->System_SetState(HGE_FRAMEFUNC, frame);
    ASSERT_TRUE(g_hge->System_Start());
    EXPECT_FLOAT_EQ(seen.x, 10);
    EXPECT_FLOAT_EQ(seen.y, 20);
    EXPECT_TRUE(seen.lDownEdge);
    EXPECT_TRUE(seen.lHeld3);
    // One typed character per frame; Escape types its control character as on the original platform.
    EXPECT_EQ(seen.chars[3], 'a');
    EXPECT_EQ(seen.chars[4], 'b');
    EXPECT_EQ(seen.chars[5], 27);
    EXPECT_TRUE(seen.escEdge4);
    EXPECT_TRUE(seen.escHeld5);
}

TEST_F(EngineHeadless, InputResetLetsGoOfHeldKeysAndDropsTheScriptStillToCome)
{
    Start();
    g_hge->Input_Script({{1, ScriptedInput::KeyDown, 0, 0, HGEK_CTRL, 0, ""},
                         {1, ScriptedInput::Press, 0, 0, HGEK_LBUTTON, 0, ""},
                         {6, ScriptedInput::KeyDown, 0, 0, HGEK_RIGHT, 0, ""},
                         {6, ScriptedInput::Text, 0, 0, 0, 0, "x"}});
    // Static for the sake of the lambda, which can't capture. stopAt lets the same function end
    // the first run at frame 2 and the second at frame 10.
    static int stopAt = 0;
    static bool heldBefore = false, anyHeldAfter = false, typedAfter = false;
    heldBefore = anyHeldAfter = typedAfter = false;
    static auto frame = +[]() -> bool {
        const int f = g_hge->System_GetFrame();
        if (f == 2) heldBefore = g_hge->Input_GetKeyState(HGEK_CTRL) && g_hge->Input_GetKeyState(HGEK_LBUTTON);
        if (f > 2) {
            // The results are gathered over all later frames, so a key that showed up for a single
            // frame would still be noticed. The edge is asked for as well as the held state.
            for (int key : {HGEK_CTRL, HGEK_LBUTTON, HGEK_RIGHT})
                anyHeldAfter = anyHeldAfter || g_hge->Input_GetKeyState(key) || g_hge->Input_KeyDown(key);
            typedAfter = typedAfter || g_hge->Input_GetChar() != 0 || *g_hge->Input_GetText() != '\0';
        }
        return f >= stopAt;
    };
    g_hge->System_SetState(HGE_FRAMEFUNC, frame);
    // Ending at frame 2 leaves the entries for frame 6 still waiting when Input_Reset is called.
    // The second run then goes past frame 6, where they would have shown up had they survived.
    stopAt = 2;
    ASSERT_TRUE(g_hge->System_Start());
    ASSERT_TRUE(heldBefore) << "both held until something lets go of them";
    g_hge->Input_Reset();
    stopAt = 10;
    ASSERT_TRUE(g_hge->System_Start());
    EXPECT_FALSE(anyHeldAfter) << "nothing held after the reset, and the key scripted for later never comes";
    EXPECT_FALSE(typedAfter);
}

TEST_F(EngineHeadless, QuickClickIsSeenDownForAFrameThenUp)
{
    Start();
    // Press and release of the button, then of Escape, all reaching the window between two frames.
    static auto push = +[](Uint32 type, bool button) {
        SDL_Event e{};
        e.type = type;
        if (button) {
            e.button.button = SDL_BUTTON_LEFT;
        } else {
            e.key.keysym.sym = SDLK_ESCAPE;
        }
        SDL_PushEvent(&e);
    };
    struct Seen {
        bool lDown = false, lHeld = false, lUp = false, escDown = false, escHeld = false, escUp = false;
    };
    static Seen seen[6];
    for (Seen& s : seen) s = Seen();
    static auto frame = +[]() -> bool {
        int f = g_hge->System_GetFrame();
        // Indexed by frame number without a guard: the run has to end at frame 5, the last
        // element. Raising the limit in the return below means enlarging the array too.
        Seen& s = seen[f];
        s.lDown = g_hge->Input_KeyDown(HGEK_LBUTTON);
        s.lHeld = g_hge->Input_GetKeyState(HGEK_LBUTTON);
        s.lUp = g_hge->Input_KeyUp(HGEK_LBUTTON);
        s.escDown = g_hge->Input_KeyDown(HGEK_ESCAPE);
        s.escHeld = g_hge->Input_GetKeyState(HGEK_ESCAPE);
        s.escUp = g_hge->Input_KeyUp(HGEK_ESCAPE);
        // All four events are queued during frame 1, so the window gets them together before frame
        // 2. They are spread out so that no press is lost: button down in frame 2, button up with
        // Escape down in frame 3, Escape up in frame 4, and nothing in frame 5.
        if (f == 1) {
            push(SDL_MOUSEBUTTONDOWN, true);
            push(SDL_MOUSEBUTTONUP, true);
            push(SDL_KEYDOWN, false);
            push(SDL_KEYUP, false);
        }
        return f >= 5;
    };
    g_hge->System_SetState(HGE_FRAMEFUNC, frame);
    ASSERT_TRUE(g_hge->System_Start());
    EXPECT_TRUE(seen[2].lDown && seen[2].lHeld && !seen[2].lUp);
    EXPECT_FALSE(seen[2].escDown || seen[2].escHeld);  // waits behind the held release, in order
    EXPECT_TRUE(seen[3].lUp && !seen[3].lHeld && !seen[3].lDown);
    EXPECT_TRUE(seen[3].escDown && seen[3].escHeld && !seen[3].escUp);
    EXPECT_TRUE(seen[4].escUp && !seen[4].escHeld);
    EXPECT_FALSE(seen[5].lDown || seen[5].lUp || seen[5].escDown || seen[5].escUp);
}

TEST_F(EngineHeadless, DeviceLossCallsBothFunctionsAndEmptiesTargets)
{
    Start();
    // Each callback stores the next number of a shared counter, so 1 and 2 prove both the order
    // and that each ran once. A second lost call would have left a 3.
    static int order = 0, lostAt = 0, restoredAt = 0;
    order = lostAt = restoredAt = 0;
    g_hge->System_SetState(HGE_DEVICELOSTFUNC, +[]() { lostAt = ++order; return true; });
    g_hge->System_SetState(HGE_GFXRESTOREFUNC, +[]() { restoredAt = ++order; return true; });
    // Fills the target with green before the loss, so that the transparent black read back
    // afterwards shows it was emptied and not merely never drawn.
    DrawScene();
    g_hge->System_SimulateDeviceLoss();
    EXPECT_EQ(lostAt, 1);
    EXPECT_EQ(restoredAt, 2);
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h, g_target));
    ExpectColor(px[5 * 16 + 5], 0x00000000, "target after the loss");
    // The target still draws.
    DrawScene();
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
    // The white and black textures are not made again in between, so a passing check also shows
    // that ordinary textures keep their content over the loss; only targets have to be redrawn.
    CheckScene(px);
}

TEST(EngineWithoutWindow, AnswersTimerRandomAndTexturesBeforeStart)
{
    hgeEngine* hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge, nullptr);
    // A version number the engine does not accept gives null and takes no reference, so one
    // Release at the end is enough.
    EXPECT_EQ(hgeCreate(0x170), nullptr);
    hge->System_SetFrameTime(0.02f);
    EXPECT_FLOAT_EQ(hge->Timer_GetDelta(), 0.02f);
    // The same seed must deal the same number again. The loop below then checks the ranges, whose
    // bounds both belong to the allowed values, and a range of a single value such as 5 to 5 is
    // permitted.
    hge->Random_Seed(42);
    int a = hge->Random_Int(0, 9);
    hge->Random_Seed(42);
    EXPECT_EQ(hge->Random_Int(0, 9), a);
    for (int i = 0; i < 1000; ++i) {
        int r = hge->Random_Int(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 3);
        float f = hge->Random_Float(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(hge->Random_Int(5, 5), 5);
    // Textures made before (or beside) the window: a loader thread does this.
    HTEXTURE t = hge->Texture_Create(3, 2);
    EXPECT_EQ(hge->Texture_GetWidth(t), 3);
    EXPECT_EQ(hge->Texture_GetHeight(t), 2);
    // The lock covers x 1 to 2 in row 1, and its pointer starts at that region, so p[0] is texel
    // (1, 1). Under a lock of the whole 3-wide texture the same texel is element 1 * 3 + 1 = 4.
    DWORD* p = hge->Texture_Lock(t, false, 1, 1, 2, 1);
    ASSERT_NE(p, nullptr);
    p[0] = 0x11223344;
    hge->Texture_Unlock(t);
    p = hge->Texture_Lock(t, true);
    EXPECT_EQ(p[1 * 3 + 1], 0x11223344u);
    hge->Texture_Unlock(t);
    EXPECT_EQ(hge->Texture_Lock(t, true, 2, 0, 2, 1), nullptr);  // past the right edge
    hge->Texture_Free(t);
    // Asking a freed texture for its width gives 0. Likewise, a scene can't begin before
    // System_Initiate, and Gfx_BeginScene says so by returning false.
    EXPECT_EQ(hge->Texture_GetWidth(t), 0);
    EXPECT_FALSE(hge->Gfx_BeginScene());
    hge->Release();
}

// A loader thread's draws neither move the main thread's numbers nor depend on when they happen: a seeded run
// deals alike whatever the two threads' timing.
TEST(EngineWithoutWindow, AnotherThreadDrawsFromItsOwnSeededStream)
{
    hgeEngine* hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge, nullptr);
    auto draw = [hge](int n) {
        std::vector<int> v;
        // The wide range makes it practically impossible for two different streams to agree on 50
        // numbers by chance, which the inequality checks below rely on.
        for (int i = 0; i < n; ++i) v.push_back(hge->Random_Int(0, 1 << 30));
        return v;
    };
    // Each call starts a new thread and joins it before returning, so v is never touched by two
    // threads at once, and each call stands for a different loader thread.
    auto drawOnThread = [&draw](int n) {
        std::vector<int> v;
        std::thread([&] { v = draw(n); }).join();
        return v;
    };
    hge->Random_Seed(7);
    const std::vector<int> mainAlone = draw(50);
    hge->Random_Seed(7);
    // The loader draws between the seeding and the main thread's numbers. With one shared stream
    // mainAfter would begin at the 51st number and differ from mainAlone.
    const std::vector<int> loaderFirst = drawOnThread(50);
    const std::vector<int> mainAfter = draw(50);
    const std::vector<int> loaderSecond = drawOnThread(50);
    EXPECT_EQ(mainAfter, mainAlone) << "the loader took numbers from the main thread's stream";
    EXPECT_NE(loaderFirst, mainAlone);
    EXPECT_NE(loaderSecond, loaderFirst) << "each thread has a stream of its own";
    // Seeded again, with the main thread's draws placed otherwise: the threads get the same numbers.
    hge->Random_Seed(7);
    // Shifts the main thread by 13 numbers before any other thread draws. The threads' streams
    // depend on the seed and on which thread comes first after it, so the first must match
    // loaderFirst and the second loaderSecond.
    draw(13);
    EXPECT_EQ(drawOnThread(50), loaderFirst);
    EXPECT_EQ(drawOnThread(50), loaderSecond);
    hge->Release();
}

TEST_F(EngineHeadless, ScreenSizeSetWhileRunningKeepsTheBackBuffer)
{
    Start();
    g_hge->System_SetState(HGE_SCREENWIDTH, 80);
    // The state reports the new width although the buffer stays at 64, so code that needs the real
    // size of the picture has to take it from System_ReadPixels.
    EXPECT_EQ(g_hge->System_GetState(HGE_SCREENWIDTH), 80);
    ASSERT_TRUE(g_hge->Gfx_BeginScene());
    g_hge->Gfx_Clear(0xFF0000FF);
    g_hge->Gfx_EndScene();
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(g_hge->System_ReadPixels(px, w, h));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
}
