#include "CLupaFinding.h"

#include <cstdlib>

#include "MainResources.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kLupaSprite = "spt_lupa";

}  // namespace

bool CLupaFinding::Init()
{
    CFindObject::Init();
    view.Init(*this);
    // A missing (or unusable) scale keeps the default: the part shown is the lens's size over the scale.
    const float read = std::strtof(GetParam("scale").c_str(), nullptr);
    if (read > 0.0f) scale = read;
    lupa = MainResources ? MainResources->GetSprite(kLupaSprite) : nullptr;
    return true;
}

bool CLupaFinding::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    view.AfterUpdate(false);
    return flying;
}

void CLupaFinding::Render()
{
    if (view.DrawingView()) return;
    CFindObject::Render();
    float x = 0, y = 0;
    if (!LensView::LensPointer(&x, &y)) return;
    const float s = scale;
    const float w = view.width, h = view.height;
    // Cut to the round lens: the square's corners would stand out of its frame.
    view.DrawRoundPart(x + (view.dx - w) / s, y + (view.dy - h) / s, w / s, h / s, x - w + view.dx, y - h + view.dy,
                       s);
    if (lupa) DrawSprite(lupa, x, y, 0.0f, 1.0f, 1.0f);
}
