/*
 * Turns the mouse position and left button, read in each update, into states, events and sounds.
 * Init reads the shape and latching settings, HitTest decides whether the pointer counts as over
 * the button, and Update compares the button level with wasDown_ to find presses and releases.
 * SetState ties a state to the image set of the same number, and OnClick lets a derived class
 * correct the state afterwards.
 */
#include "CButton.h"

#include <cmath>

#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HintReports.h"
#include "ImageTools.h"
#include "ViewTransform.h"
#include "hgeVector.h"

bool CButton::Init()
{
    CBaseGui::Init();
    // HitTest uses right and bottom as width and height. The client sizes below change the box
    // area only; the circle keeps using rect_.
    clientRect_ = rect_;
    const std::string subtype = GetParam("subtype");
    if (subtype == "circle")
        shape_ = kShapeCircle;
    else if (subtype == "box")
        shape_ = kShapeBox;
    if (GetParam("subsubtype") == "pressed") latching_ = 1;
    if (const std::string w = GetParam("client_width"); !w.empty()) clientRect_.right = ParamInt(w);
    if (const std::string h = GetParam("client_height"); !h.empty()) clientRect_.bottom = ParamInt(h);
    if (const std::string s = GetParam("standart"); !s.empty()) standart_ = ParamInt(s) != 0;
    if (const std::string s = GetParam("special"); !s.empty()) special_ = ParamInt(s) != 0;
    firstFrameTest_ = ParamInt(GetParam("first_frame_test")) != 0;
    overSound_ = GetParam("over_sound");
    pressSound_ = GetParam("press_sound");
    return true;
}

bool CButton::HitTest(float px, float py)
{
    const hgeVector local(px - x_, py - y_);
    const int setIndex = firstFrameTest_ ? 0 : currentSet_;
    const GuiImageSet* set = GetImageSet(setIndex);
    if (!set) return false;
    const bool pixelTest = special_ || (GuiManager::GetCurrentLayout() == kLayoutMainMenu && !standart_);
    // A frame index out of range falls through to the circle or box test.
    if (pixelTest && currentFrame_ >= 0 && currentFrame_ < static_cast<int>(set->frames.size()))
        return SpriteHitTest(set->frames[static_cast<size_t>(currentFrame_)].sprite, &local, 0.0f, kButtonPixelAlpha,
                             false);
    if (shape_ == kShapeCircle) {
        // The radius comes from the width alone: a 64 by 64 button at x 100 has its centre at x
        // 132 and reaches from 100 to 164.
        const float cx = x_ + static_cast<float>(rect_.right / 2), cy = y_ + static_cast<float>(rect_.bottom / 2);
        const float dx = px - cx, dy = py - cy;
        return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(rect_.right) * 0.5f;
    }
    return x_ <= px && px <= x_ + static_cast<float>(clientRect_.right) && y_ <= py &&
           py <= y_ + static_cast<float>(clientRect_.bottom);
}

void CButton::Update(float dt)
{
    CBaseGui::Update(dt);
    if (!reacts_) return;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool hit = HitTest(mx, my);
    if (!wasDown_) pressBeganInside_ = false;
    if (hit && down && !wasDown_) pressBeganInside_ = true;
    // A press that begins elsewhere, or a held button moved over the control, does not highlight it.
    if (down && state_ == kStateNormal) return;

    switch (state_) {
    case kStateNormal:
        if (hit) {
            FireEvent(kGuiMouseEnter);
            SetState(kStateHover);
            PlayGuiSound(overSound_);
        }
        break;
    case kStateHover:
        if (!hit) {
            SetState(kStateNormal);
        } else if (wasDown_ && !down && latching_) {
            // A latching button acts on the release; a plain one goes down on the press and clicks
            // when let go.
            SetState(kStatePressed);
            FireEvent(kGuiClick);
            OnClick(true);
            PlayGuiSound(pressSound_);
            ReportButtonClick(uniqueName_);
        } else if (!wasDown_ && down && !latching_) {
            SetState(kStatePressed);
            PlayGuiSound(pressSound_);
            ReportButtonClick(uniqueName_);
        }
        break;
    case kStatePressed:
    case kStatePressedHover:
        if (hit && imageSets_.size() >= 3)
            SetState(kStatePressedHover);
        else if (!hit)
            SetState(kStatePressed);
        // pressBeganInside_ keeps a press that started elsewhere and was dragged here from
        // unlatching the button.
        if (pressBeganInside_ && hit && wasDown_ && !down && latching_) {
            // The state changes before OnClick runs, so that CCheckBox can put state 2 back from
            // there.
            SetState(kStateNormal);
            FireEvent(kGuiUnlatched);
            OnClick(false);
        } else if (!latching_ && !down) {
            SetState(kStateNormal);
            PlayGuiSound(kButtonClickSound);
            FireEvent(kGuiClick);
            OnClick(true);
        }
        break;
    default:
        break;
    }
    // The early return above skips this, so holding the button in state 0 leaves wasDown_ as it
    // was.
    wasDown_ = down;
}

void CButton::SetEnabled(bool enabled)
{
    const bool wasEnabled = enabled_;
    enabled_ = enabled;
    // Enabling an already enabled button changes nothing, so a latched one stays down; a disabled
    // one comes back unlatched.
    if (!wasEnabled || !enabled) SetState(enabled ? kStateNormal : kStateDisabled);
}

bool CButton::IsActive()
{
    // A plain button held down is in state 2 as well, hence the latching condition.
    return state_ == kStateNormal || (state_ == kStatePressed && latching_);
}

void CButton::OnClick(bool) {}

void CButton::SetState(int state)
{
    SetImageSet(state);
    state_ = state;
}
