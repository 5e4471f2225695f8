// The virtual screen: the wide-screen choice per display, the view conversions and the physics mapping.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineGlobal.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"

namespace {

// Checks how the virtual screen is sized for a display and how points pass between world, screen
// and mouse coordinates. The state is global: ScreenSize, the wide-screen offset and scale, and
// ViewTransform's static zoom, camera and world size. Each test therefore starts from Reset, and
// TearDown also puts back the environment, the engine's screen states and the drawing transform.
// For the wide screen the order is ComputeWindowSize, ScreenSize, the windowed state, then
// SetUpWideScreen, which works from them. InitWorldSize switches the conversions to the physics
// mapping and ReleaseWorldSize switches them back.
class ViewTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        ViewTransform::Reset();
    }
    void TearDown() override
    {
        unsetenv("GAME_DESKTOP");
        g_Hge->System_SetState(HGE_WINDOWED, true);
        g_Hge->System_SetState(HGE_SCREENWIDTH, 64);
        g_Hge->System_SetState(HGE_SCREENHEIGHT, 64);
        g_Hge->Gfx_SetTransform();
        ViewTransform::Reset();
    }
};

TEST_F(ViewTransformTest, ScreenAspectsGiveWidthOffsetAndScale)
{
    struct Case {
        const char* desktop;
        bool windowed;
        int width;
        float offset, scale;
    };
    // A display wider than 3:2 gets width 1280, with scale 1024 / 1280 = 0.8 and offset (1280 -
    // 1024) / 2 = 128. The 3840x1080 row keeps that width and scale but has offset 640, half the
    // width.
    const Case cases[] = {
        {"1024x768", false, 1024, 0, 1.0f},     // 4:3
        {"1280x1024", false, 1024, 0, 1.0f},    // 5:4
        {"1440x960", false, 1024, 0, 1.0f},     // 3:2 is not wider than 3:2
        {"1680x1050", false, 1280, 128, 0.8f},  // 16:10
        {"1920x1080", false, 1280, 128, 0.8f},  // 16:9
        {"3840x1080", false, 1280, 640, 0.8f},  // twice as wide as high and more
        {"1920x1080", true, 1024, 0, 1.0f},     // a window is always 1024 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop << (c.windowed ? " windowed" : " full screen"));
        setenv("GAME_DESKTOP", c.desktop, 1);
        int w = 0, h = 0;
        ComputeWindowSize(&w, &h);
        // The window size is 1024 x 768 for every desktop here; widening is left to
        // SetUpWideScreen.
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 768);
        // SetUpWideScreen writes the chosen width into ScreenSize, so each case has to put the
        // plain size back first.
        ScreenSize = {w, h};
        g_Hge->System_SetState(HGE_WINDOWED, c.windowed);
        SetUpWideScreen();
        EXPECT_EQ(ScreenSize.width, c.width);
        EXPECT_EQ(g_Hge->System_GetState(HGE_SCREENWIDTH), c.width);
        EXPECT_EQ(g_Hge->System_GetState(HGE_SCREENHEIGHT), 768);
        EXPECT_EQ(ViewTransform::screenWidth, c.width);
        EXPECT_FLOAT_EQ(ViewTransform::widthCopy, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(WideScreenOffset, c.offset);
        EXPECT_FLOAT_EQ(WideScreenScale, c.scale);
    }
}

TEST_F(ViewTransformTest, WideScreenDrawsThroughTheShiftAndScale)
{
    setenv("GAME_DESKTOP", "1920x1080", 1);
    int w = 0, h = 0;
    ComputeWindowSize(&w, &h);
    ScreenSize = {w, h};
    g_Hge->System_SetState(HGE_WINDOWED, false);
    int cw = 0, ch = 0;
    std::vector<DWORD> px = Capture(
        [&] {
            SetUpWideScreen();
            // At x = -100 the line is left of the 1024-wide picture, so it shows only if the
            // transform shifts it in: -80 + 102.4 = 22.4, where 102.4 is the offset 128 times 0.8.
            g_Hge->Gfx_RenderLine(-100, 10, -100, 20, 0xFFFF0000);  // lands at -100 * 0.8 + 102.4
        },
        &cw, &ch);
    // The back buffer keeps its start-up size; the drawing transform makes the wide screen fit it.
    ASSERT_EQ(cw, 64);
    // Stays -1 when row 15 has no red pixel, which then fails the comparison below.
    int found = -1;
    for (int x = 0; x < cw; ++x)
        if (px[15 * static_cast<size_t>(cw) + x] == 0xFFFF0000u) found = x;
    EXPECT_NEAR(found, -100 * 0.8 + 102.4, 1.5);
}

TEST_F(ViewTransformTest, ConversionsBetweenScreenAndWorld)
{
    // The camera is subtracted in x but added in y: x = 2 * 5 - 10 = 0 and y = 2 * 7 + (-20) = -6.
    ViewTransform::zoom = 2;
    ViewTransform::cameraX = 10;
    ViewTransform::cameraY = -20;
    hgeVector world(5, 7), screen, back;
    ViewTransform::WorldToScreen(&screen, &world);
    EXPECT_FLOAT_EQ(screen.x, 0);
    EXPECT_FLOAT_EQ(screen.y, -6);
    ViewTransform::ScreenToWorld(&back, &screen);
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 7);
    hgeVector delta(3, 4);
    // The step is added to the camera as it is, not multiplied by the zoom of 2: 10 + 3 = 13 and
    // -20 + 4 = -16.
    ViewTransform::Scroll(&delta);
    EXPECT_FLOAT_EQ(ViewTransform::cameraX, 13);
    EXPECT_FLOAT_EQ(ViewTransform::cameraY, -16);
}

TEST_F(ViewTransformTest, PhysicsMeshesMapYUpAboveTheGround)
{
    ViewTransform::InitWorldSize(1280, 768);
    EXPECT_EQ(ViewTransform::screenWidth, 1280);
    EXPECT_FLOAT_EQ(ViewTransform::physicsWorldWidth, 13312);
    EXPECT_FLOAT_EQ(ViewTransform::physicsWorldHeight, 10400);
    EXPECT_FLOAT_EQ(ViewTransform::groundFraction, 0.95f);
    EXPECT_FLOAT_EQ(ViewTransform::secondFraction, 0.05f);

    hgeTriple in{};
    in.v[0] = {10, 0, 0.5f, 0xFF112233, 0.25f, 0.75f};
    in.v[1] = {0, 10, 0.5f, 0xFF445566, 1, 0};
    in.tex = 7;
    in.blend = 3;
    hgeTriple out{};
    hgeVector pos(100, 50);
    ViewTransform::TransformTriple(&out, &in, &pos, 3.14159265f / 2);
    // (10, 0) turned a quarter to (0, 10), moved to (100, 60): x from the centre, y up from the ground.
    EXPECT_NEAR(out.v[0].x, 100 + 640, 1e-3);
    // The ground line is at 768 * 0.95 = 729.6, and a point 60 above it lands at 669.6 because
    // screen y grows downwards.
    EXPECT_NEAR(out.v[0].y, 768 * 0.95f - 60, 1e-3);
    // The second corner (0, 10) turns to (-10, 0), which gives x = -10 + 100 + 640 = 730.
    EXPECT_NEAR(out.v[1].x, -10 + 100 + 640, 1e-3);
    EXPECT_EQ(out.v[0].col, 0xFF112233u);
    EXPECT_FLOAT_EQ(out.v[0].ty, 0.75f);
    EXPECT_EQ(out.tex, 7u);
    EXPECT_EQ(out.blend, 3);
}

TEST_F(ViewTransformTest, VirtualMouseTakesTheOffsetOffAndIgnoresNullOutputs)
{
    ScriptedInput move;
    move.kind = ScriptedInput::Move;
    move.x = 300;
    move.y = 40;
    g_Hge->Input_Script({move});
    // Set directly, without SetUpWideScreen, so the result depends on this number alone: 300 - 128
    // = 172.
    WideScreenOffset = 128;
    // The scripted move reaches the engine at the start of a frame; ask for one.
    g_Hge->System_SetState(HGE_FRAMEFUNC, [] { return true; });
    g_Hge->System_Start();
    g_Hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
    float x = -1, y = -1;
    GetVirtualMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 300 - 128);
    EXPECT_FLOAT_EQ(y, 40);
    // With one output null the call writes nothing at all, not even through the valid pointer.
    float untouched = -5;
    GetVirtualMousePos(&untouched, nullptr);
    EXPECT_EQ(untouched, -5);
}

}  // namespace

// In the physics scene sprites, markers and picking share the meshes' mapping: world y up from the ground line,
// x from the screen's middle; leaving the scene gives the hidden-object scenes their own axes back.
TEST_F(ViewTransformTest, PhysicsWorldPointsMapLikeItsMeshesAndBack)
{
    ViewTransform::InitWorldSize(1024, 768);
    ViewTransform::zoom = 2.0f;
    ViewTransform::cameraX = 30.0f;
    ViewTransform::cameraY = -20.0f;
    hgeTriple in{};
    in.v[0] = {15, 40, 0.5f, 0, 0, 0};
    hgeTriple mesh{};
    // A null position means no shift; with angle 0 as well, the corner goes through the zoom,
    // camera and ground mapping only and serves as the reference for WorldToScreen.
    ViewTransform::TransformTriple(&mesh, &in, nullptr, 0.0f);
    const hgeVector world(15, 40);
    hgeVector screen, back;
    ViewTransform::WorldToScreen(&screen, &world);
    EXPECT_NEAR(screen.x, mesh.v[0].x, 1e-3);
    EXPECT_NEAR(screen.y, mesh.v[0].y, 1e-3);
    // In numbers: x = 30 - 30 + 512 = 512, and y = 729.6 - 100 = 629.6.
    EXPECT_NEAR(screen.x, 2 * 15 - 30 + 512, 1e-3);
    EXPECT_NEAR(screen.y, 768 * 0.95f - (2 * 40 + 20), 1e-3);
    ViewTransform::ScreenToWorld(&back, &screen);
    EXPECT_NEAR(back.x, 15, 1e-3);
    EXPECT_NEAR(back.y, 40, 1e-3);

    // Only the world size is given up; zoom and camera stay, so the same point now lands at (0,
    // 60) with y no longer flipped.
    ViewTransform::ReleaseWorldSize();
    ViewTransform::WorldToScreen(&screen, &world);
    EXPECT_FLOAT_EQ(screen.x, 2 * 15 - 30);
    EXPECT_FLOAT_EQ(screen.y, 2 * 40 - 20);
    EXPECT_FLOAT_EQ(ViewTransform::groundFraction, 1.0f);
    EXPECT_FLOAT_EQ(ViewTransform::physicsWorldWidth, 0.0f);
}
