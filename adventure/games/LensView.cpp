#include "LensView.h"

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
    if (!HasTarget() || !g_Hge || !g_Hge->Gfx_BeginScene(target_->target)) return;
    g_Hge->Gfx_Clear(kTargetClear);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    drawingView_ = true;
    if (glass) world.glassView = true;
    SceneBackground::Render();
    SceneManager::RenderBack();
    SceneManager::RenderOverlay();
    drawingView_ = false;
    if (glass) world.glassView = false;
    g_Hge->Gfx_EndScene();
}

void LensView::DrawPart(float x, float y, float w, float h, float atX, float atY, float scale)
{
    if (!HasTarget()) return;
    hgeSprite* sprite = target_->sprite.get();
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    sprite->SetTextureRect(tx + x, ty + y, w, h);
    sprite->RenderEx(atX, atY, 0.0f, scale, scale);
    sprite->SetTextureRect(tx, ty, tw, th);
}
