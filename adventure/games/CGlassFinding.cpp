/*
 * Draws the normal scene, then lays a round cut of the lens view over it at the pointer, with the
 * glass sprite on top.
 */
#include "CGlassFinding.h"

#include "HiddenObjectWorld.h"
#include "MainResources.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

CGlassFinding::~CGlassFinding()
{
    // The flag sits on the shared world, which outlives this game.
    HiddenObjectWorld::Instance().glassView = false;
}

bool CGlassFinding::Init()
{
    CFindObject::Init();
    view.Init(*this);
    const std::string name = GetParam("glass");
    glass = MainResources && !name.empty() ? MainResources->GetSprite(name.c_str()) : nullptr;
    return true;
}

bool CGlassFinding::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    view.AfterUpdate(true);
    return flying;
}

void CGlassFinding::Render()
{
    // While the view is being drawn, neither scene nor glass is added.
    if (view.DrawingView()) return;
    CFindObject::Render();
    float x = 0, y = 0;
    if (!LensView::LensPointer(&x, &y)) return;
    const float w = view.width, h = view.height;
    // The hidden layer shows within the round glass only, not in the square's corners.
    view.DrawRoundPart(x - w / 2 + view.dx, y - h / 2 + view.dy, w, h, x - w / 2 + view.dx, y - h / 2 + view.dy,
                       1.0f);
    // Alpha fills the top byte: 100 gives 0x64FFFFFF, a see-through glass in its own colours.
    const DWORD colour = (static_cast<DWORD>(glassAlpha) << 24) | 0x00FFFFFFu;
    if (glass) DrawSprite(glass, x, y, 0.0f, 1.0f, 1.0f, colour);
}
