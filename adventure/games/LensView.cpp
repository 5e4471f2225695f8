/*
 * Draws the scene a second time into an off-screen target and paints a round, enlarged cut of that
 * picture on the screen. Init must come first, as it looks up the target the other steps use. Each
 * frame AfterUpdate refreshes the picture through DrawScene, and the game's render pass then takes
 * the position from LensPointer and passes a part of the picture to DrawRoundPart. Without a
 * usable target both drawing steps do nothing.
 */
#include "LensView.h"

#include <cmath>

#include "CBaseGame.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "HiddenObjectWorld.h"
#include "ModalDialogStack.h"
#include "RenderTargetList.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

void LensView::Init(const CBaseGame& game)
{
    width = static_cast<float>(game.GetParamInt("width"));
    height = static_cast<float>(game.GetParamInt("height"));
    dx = static_cast<float>(game.GetParamInt("dx"));
    dy = static_cast<float>(game.GetParamInt("dy"));
    target_ = RenderTargetList::Find(kTargetName);
    if (target_ && target_->sprite) target_->sprite->SetBlendMode(kTargetBlend);
}

LensView::~LensView()
{
    if (target_) RenderTargetList::ReleaseStorage(kTargetName);
}

bool LensView::HasTarget() const
{
    return target_ && target_->target && target_->sprite;
}

bool LensView::PointerOverScene()
{
    // The mouse position is in screen coordinates while the fields are looked up in world
    // coordinates, so it is converted first.
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    const hgeVector screen(x, y);
    hgeVector world;
    ViewTransform::ScreenToWorld(&world, &screen);
    return IsModalDialogStackEmpty() && HiddenObjectWorld::Instance().FieldRectAt(world.x, world.y);
}

void LensView::AfterUpdate(bool glass)
{
    CursorSet::SelectCursor(PointerOverScene() ? kCursorNone : kCursorDefault);
    DrawScene(glass);
}

bool LensView::LensPointer(float* x, float* y)
{
    if (!PointerOverScene()) return false;
    CursorSet::SelectCursor(kCursorNone);
    GetVirtualMousePos(x, y);
    return true;
}

void LensView::DrawScene(bool glass)
{
    // A failed begin returns before either flag is raised, so no flag is left standing and no end
    // call goes without its begin.
    if (!HasTarget() || !g_Hge || !g_Hge->Gfx_BeginScene(target_->target)) return;
    g_Hge->Gfx_Clear(kTargetClear);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // A game's Render that is reached from these passes sees the flag and returns, so the lens is
    // not painted into the picture it is cut from.
    drawingView_ = true;
    if (glass) world.glassView = true;
    SceneBackground::Render();
    SceneManager::RenderBack();
    SceneManager::RenderOverlay();
    drawingView_ = false;
    if (glass) world.glassView = false;
    g_Hge->Gfx_EndScene();
}

void LensView::DrawRoundPart(float x, float y, float w, float h, float atX, float atY, float scale)
{
    if (!HasTarget() || !g_Hge) return;
    hgeSprite* sprite = target_->sprite.get();
    const HTEXTURE texture = sprite->GetTexture();
    const float textureW = static_cast<float>(g_Hge->Texture_GetWidth(texture));
    const float textureH = static_cast<float>(g_Hge->Texture_GetHeight(texture));
    // The texture sizes are divisors below, so zero sizes must stop here.
    if (textureW <= 0 || textureH <= 0 || w <= 0 || h <= 0) return;
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    // A fan of thin slices about the middle: the picture's own pixels, so inside the lens it is what the square
    // would show.
    constexpr int kSlices = 64;
    // The part's middle in texels and on the screen. With tx 0, x 10, w 100, atX 200 and scale 2,
    // texel 60 lands on screen x 300, and the radius is 50 texels but 100 on the screen.
    const float centreU = tx + x + w / 2, centreV = ty + y + h / 2;
    const float centreX = atX + w * scale / 2, centreY = atY + h * scale / 2;
    hgeTriple slice;
    slice.tex = texture;
    slice.blend = sprite->GetBlendMode();
    for (hgeVertex& v : slice.v) {
        v.col = sprite->GetColor();
        v.z = sprite->GetZ();
    }
    const auto place = [&](hgeVertex& v, float cosine, float sine) {
        v.x = centreX + cosine * w * scale / 2;
        v.y = centreY + sine * h * scale / 2;
        v.tx = (centreU + cosine * w / 2) / textureW;
        v.ty = (centreV + sine * h / 2) / textureH;
    };
    place(slice.v[0], 0, 0);
    for (int i = 0; i < kSlices; ++i) {
        // A slice ends at the angle the next one starts from, computed by the same expression, so
        // neighbours share their edge without a gap.
        const float a0 = 6.2831853f * i / kSlices, a1 = 6.2831853f * (i + 1) / kSlices;
        place(slice.v[1], std::cos(a0), std::sin(a0));
        place(slice.v[2], std::cos(a1), std::sin(a1));
        g_Hge->Gfx_RenderTriple(&slice);
    }
}
