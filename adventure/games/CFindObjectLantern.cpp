/*
 * Draws one sprite centred on the pointer before the find game's own drawing, reading the pointer
 * inside Render so the sprite keeps up with it.
 */
#include "CFindObjectLantern.h"

#include "MainResources.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kLanternSprite = "spt_lantern";

}  // namespace

bool CFindObjectLantern::Init()
{
    CFindObject::Init();
    // Without the resource set the pointer stays null and Render skips the darkness.
    lantern = MainResources ? MainResources->GetSprite(kLanternSprite) : nullptr;
    hintAlpha = GetParamInt("hint_alpha");
    return true;
}

void CFindObjectLantern::Render()
{
    GetVirtualMousePos(&lanternX, &lanternY);
    if (lantern) DrawSprite(lantern, lanternX, lanternY, 0.0f, kLanternScale, kLanternScale, kLanternColour);
    CFindObject::Render();
}
