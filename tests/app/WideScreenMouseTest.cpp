// A mouse at the window pixel where a sprite shows hits that sprite, in a window and in wide-screen full
// screen. The mouse comes from real window events, through the engine's loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "EngineGlobal.h"
#include "ImageTools.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

constexpr float kSpriteX = 600, kSpriteY = 300, kSize = 16;

struct MouseRun {
    std::unique_ptr<hgeSprite> sprite;
    int frame = 0;
    int windowX = 0, windowY = 0;  // where the sprite shows, in window pixels
    float mouseX = 0, mouseY = 0;  // the virtual mouse after the move
    bool found = false;
    bool hit = false, missBeside = true;
    int probe = 0;  // 0: on the sprite, 1: beside it
};
MouseRun* g_run = nullptr;

void PushMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(g_Hge->System_GetState(HGE_HWND)));
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

bool HitNow()
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    g_run->mouseX = mx;
    g_run->mouseY = my;
    hgeVector p(mx - kSpriteX, my - kSpriteY);
    return SpriteHitTest(g_run->sprite.get(), &p, 0, 0.5f, false);
}

bool Frame()
{
    MouseRun& r = *g_run;
    ++r.frame;
    if (r.frame == 3) {
        // Where did the sprite land in the last frame? Its pixels are the only red ones.
        std::vector<DWORD> px;
        int w = 0, h = 0;
        g_Hge->System_ReadPixels(px, w, h);
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[static_cast<size_t>(y) * w + x] == 0xFFFF0000u) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        r.found = n > 0;
        if (!r.found) return true;
        int ww = 0, wh = 0;
        g_Hge->System_GetWindowSize(&ww, &wh);
        // The back buffer fills the window: back-buffer pixels scale to window pixels.
        r.windowX = static_cast<int>(static_cast<double>(sx) / n * ww / w);
        r.windowY = static_cast<int>(static_cast<double>(sy) / n * wh / h);
        PushMotion(r.windowX, r.windowY);
    } else if (r.frame == 4) {
        r.hit = HitNow();
        PushMotion(r.windowX + static_cast<int>(kSize * 2), r.windowY);
    } else if (r.frame == 5) {
        r.missBeside = !HitNow();
        return true;
    }
    return false;
}

bool Render()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    SetUpWideScreen();
    g_run->sprite->Render(kSpriteX, kSpriteY);
    g_Hge->Gfx_EndScene();
    return false;
}

void RunAt(const char* desktop, bool windowed, MouseRun& r)
{
    setenv("GAME_DESKTOP", desktop, 1);
    ViewTransform::Reset();
    hgeEngine* hge = RestartHeadless(1024, 768, windowed);
    int w = 0, h = 0;
    ComputeWindowSize(&w, &h);
    ScreenSize = {w, h};
    HTEXTURE tex = hge->Texture_Create(static_cast<int>(kSize), static_cast<int>(kSize));
    DWORD* p = hge->Texture_Lock(tex, false);
    for (int i = 0; i < kSize * kSize; ++i) p[i] = 0xFFFF0000u;
    hge->Texture_Unlock(tex);
    r.sprite = std::make_unique<hgeSprite>(tex, 0, 0, kSize, kSize);
    g_run = &r;
    hge->System_SetState(HGE_FRAMEFUNC, Frame);
    hge->System_SetState(HGE_RENDERFUNC, Render);
    hge->System_Start();
    hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
    hge->System_SetState(HGE_RENDERFUNC, static_cast<hgeCallback>(nullptr));
    r.sprite.reset();
    hge->Texture_Free(tex);
    g_run = nullptr;
    unsetenv("GAME_DESKTOP");
    RestartHeadless(64, 64, true);
    ViewTransform::Reset();
}

TEST(WideScreenMouse, MouseOverTheSpriteHitsItInAWindowAndInWideFullScreen)
{
    struct Case {
        const char* desktop;
        bool windowed;
        float offset;
    };
    const Case cases[] = {{"1920x1080", true, 0}, {"1920x1080", false, 128}, {"1680x1050", false, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop << (c.windowed ? " windowed" : " full screen"));
        MouseRun r;
        RunAt(c.desktop, c.windowed, r);
        ASSERT_TRUE(r.found) << "the sprite was not drawn";
        EXPECT_TRUE(r.hit) << "virtual mouse " << r.mouseX << ", " << r.mouseY << " from window pixel " << r.windowX
                           << ", " << r.windowY;
        EXPECT_TRUE(r.missBeside);
        EXPECT_FLOAT_EQ(WideScreenOffset, 0);  // reset after the run
    }
}

}  // namespace
