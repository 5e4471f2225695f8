/*
 * Maps a percentage to a pixel position of the handle and back. Init reads the layout values and
 * places the handle; from then on Update turns a drag of the handle or a click on the bar into a
 * new value, and Render cuts the bar off at the handle. SetValue moves the handle without firing
 * an event, while ChangeValue fires one and leaves moving the handle to its caller.
 */
#include "CStatusCheck.h"

#include <algorithm>

#include "CButton.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "ScalarText.h"
#include "ViewTransform.h"

namespace {

bool IsPressed(const CButton* button)
{
    return button && (button->GetState() == CButton::kStatePressed || button->GetState() == CButton::kStatePressedHover);
}

// A missing or empty key leaves the value as it was, so the member defaults stand.
void TakeParam(const CBaseGui& control, const char* key, int* value)
{
    if (const std::string text = control.GetParam(key); !text.empty()) TextToValue(text.c_str(), value);
}

}  // namespace

bool CStatusCheck::Init()
{
    CBaseGui::Init();
    TakeParam(*this, "cur_pos_per", &curPosPer_);
    TakeParam(*this, "act_but_id", &actButId_);
    TakeParam(*this, "width_edge", &widthEdge_);
    // GetHandle looks the handle up by actButId_, so the id has to be read before this call.
    SetValue(curPosPer_);
    return true;
}

CButton* CStatusCheck::GetHandle() const
{
    return dynamic_cast<CButton*>(GetChildById(actButId_));
}

void CStatusCheck::SetValue(int percent)
{
    curPosPer_ = percent;
    CButton* handle = GetHandle();
    if (!handle) return;
    // A value from a layout may lie far outside 0..100; the handle stays on its bar (and the pixel stays an int).
    const double width = rect_.right > 0 ? static_cast<double>(rect_.right) : 0.0;
    // With a width of 200, 25 percent gives 50, and 150 percent is held at 200.
    const double x = std::clamp(width / 100.0 * static_cast<double>(percent), 0.0, width);
    handle->SetPos2(static_cast<float>(static_cast<int>(x)), handle->GetY());
}

void CStatusCheck::ChangeValue(int percent)
{
    if (percent == curPosPer_) return;
    // Stored before the event fires, so a subscriber that calls GetValue gets the new value.
    curPosPer_ = percent;
    FireEvent(kGuiSliderChanged);
}

void CStatusCheck::Update(float dt)
{
    CButton* handle = GetHandle();
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    // A bar of no width has no positions to map the pointer onto.
    if (handle && rect_.right > 0) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        const float width = static_cast<float>(rect_.right);
        const bool pressed = IsPressed(handle);
        if (!dragging_) {
            // A drag starts only on the frame in which the handle turns pressed. wasDown_ does the
            // same for bar clicks: a button pressed elsewhere and then moved onto the bar changes
            // nothing.
            if (pressed && !handleWasPressed_) {
                grabX_ = mx;
                grabY_ = my;
                dragging_ = true;
            } else if (!pressed && down && !wasDown_ && HitTest(mx, my)) {
                ChangeValue(static_cast<int>((mx - x_) / width * 100.0f));
                // The handle keeps the exact pixel while the value is cut to a whole percent: a
                // click at 51 of 200 gives 25, not 25.5.
                handle->SetPos2(mx - x_, handle->GetY());
            }
        } else {
            if (!down) dragging_ = false;
            if (pressed) {
                // Adds the pointer's travel since the last grab point: a handle at 40 goes to 47
                // when the pointer moves from 100 to 107.
                const float wanted = handle->GetX() - (grabX_ - mx);
                const float newX = wanted < 0 ? 0 : (wanted > width ? width : wanted);
                if (newX != wanted && (handle->GetX() == 0 || handle->GetX() == width)) return;
                ChangeValue(static_cast<int>(newX / width * 100.0f));
                grabX_ = mx;
                grabY_ = my;
                handle->SetPos2(newX, handle->GetY());
            } else {
                dragging_ = false;
            }
        }
        handleWasPressed_ = IsPressed(handle);
    }
    wasDown_ = down;
    CBaseGui::Update(dt);
}

void CStatusCheck::Render()
{
    const CButton* handle = GetHandle();
    // Without a handle the bar is shown at its full width.
    const int visible = handle ? static_cast<int>(handle->GetX()) + widthEdge_ : rect_.right;
    SetTextureRect(static_cast<float>(rect_.left), static_cast<float>(rect_.top), static_cast<float>(visible),
                   static_cast<float>(rect_.bottom));
    CBaseGui::Render();
}
