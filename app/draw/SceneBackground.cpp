#include "SceneBackground.h"

#include "EngineGlobal.h"
#include "LevelLoading.h"
#include "ViewTransform.h"
#include "Wind.h"
#include "hgeSprite.h"

namespace {

struct BackgroundState {
    hgeSprite* back = nullptr;
    std::vector<hgeSprite*> extras;
    HTEXTURE texture = 0;
};

BackgroundState g_background;
// The loader thread hands a level's wind over while the main thread may still draw the previous one.
WindSlot g_wind;

}  // namespace

void SceneBackground::SetSprites(hgeSprite* back, const std::vector<hgeSprite*>* extras)
{
    // The loader thread sets the next level's background while the main thread still draws this one.
    if (!LevelLoadedFlag) return;
    if (back) back->SetHotSpot(0, 0);
    g_background.back = back;
    if (extras) g_background.extras = *extras;
}

void SceneBackground::SetTexture(HTEXTURE texture)
{
    g_background.texture = texture;
    Update();
}

void SceneBackground::Forget(hgeSprite* back, HTEXTURE texture)
{
    if (back && g_background.back == back) g_background.back = nullptr;
    if (texture && g_background.texture == texture) g_background.texture = 0;
}

void SceneBackground::ClearExtraSprites()
{
    g_background.extras.clear();
}

void SceneBackground::SetWind(std::unique_ptr<Wind> wind)
{
    g_wind.Replace(std::move(wind));
}

void SceneBackground::Update()
{
    WindSlot::Use use(g_wind);
    if (use.get() && g_Hge) use.get()->UpdateWind(g_Hge->Timer_GetDelta());
}

void SceneBackground::Render()
{
    // The world origin on screen, without zoom.
    const float x = -ViewTransform::cameraX, y = ViewTransform::cameraY;
    if (g_background.back) g_background.back->RenderEx(x, y, 0.0f, 1.0f);
    if (!g_background.extras.empty() && g_Hge) {
        // The extra sprites are drawn pixel for pixel over the back picture.
        const bool filtered = g_Hge->System_GetState(HGE_TEXTUREFILTER);
        g_Hge->System_SetState(HGE_TEXTUREFILTER, false);
        for (hgeSprite* extra : g_background.extras)
            if (extra) extra->RenderEx(x, y, 0.0f, 1.0f);
        g_Hge->System_SetState(HGE_TEXTUREFILTER, filtered);
    }
    WindSlot::Use use(g_wind);
    if (use.get()) use.get()->RenderWind();
}

hgeSprite* SceneBackground::GetBackSprite()
{
    return g_background.back;
}

const std::vector<hgeSprite*>& SceneBackground::GetExtraSprites()
{
    return g_background.extras;
}

Wind* SceneBackground::GetWind()
{
    WindSlot::Use use(g_wind);
    return use.get();
}

HTEXTURE SceneBackground::GetTexture()
{
    return g_background.texture;
}

void SceneBackground::Reset()
{
    g_background = BackgroundState();
    g_wind.Replace(nullptr);
}
