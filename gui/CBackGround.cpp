/*
 * Turns a release of the left button over a selectable background into a click. Update compares
 * the button with its state on the previous call, and on a release inside the picture it stores
 * this control in a pointer shared by the whole class. Render then draws the selection sprite over
 * the hovered and the stored background.
 */
#include "CBackGround.h"

#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "MainResources.h"
#include "ScalarText.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

CBackGround* g_selected = nullptr;

}  // namespace

CBackGround::~CBackGround()
{
    // Tested first so that destroying one background leaves another's selection in place.
    if (g_selected == this) g_selected = nullptr;
}

bool CBackGround::Init()
{
    CBaseGui::Init();
    if (const std::string selected = GetParam("selected"); !selected.empty()) {
        int value = 0;
        TextToValue(selected.c_str(), &value);
        selectable_ = value != 0;
    }
    const std::string sprite = GetParam("select_spt");
    selectSprite_ = MainResources && !sprite.empty() ? MainResources->GetSprite(sprite.c_str()) : nullptr;
    return true;
}

void CBackGround::Update(float dt)
{
    CBaseGui::Update(dt);
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    if (!down && wasDown_ && selectable_) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        if (HitTest(mx, my)) {
            // Stored before the event goes out, so a subscriber calling GetSelected already gets
            // this control.
            g_selected = this;
            FireEvent(kGuiClick);
        }
    }
    wasDown_ = down;
}

void CBackGround::Render()
{
    CBaseGui::Render();
    if (!selectable_ || !selectSprite_) return;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    if (enabled_ && HitTest(mx, my)) DrawSprite(selectSprite_, x_, y_, 0.0f, scale_, scale_);
    if (g_selected == this) DrawSprite(selectSprite_, x_, y_, 0.0f, scale_, scale_);
}

CBackGround* CBackGround::GetSelected()
{
    return g_selected;
}

void CBackGround::ResetSelectedForTesting()
{
    g_selected = nullptr;
}
