/*
 * Makes a latching button act as a check box or as a member of a radio group. The button's Update
 * changes the state and then calls OnClick, which holds a group member down and releases the
 * others through SetState, without click or unlatch events for them.
 */
#include "CCheckBox.h"

#include "GuiManager.h"
#include "ScalarText.h"

namespace {

// The list the check box's radio group lives in: the child layout of the control holding it, else the
// current top layout.
GuiLayout* ContainerOf(const CBaseGui* box)
{
    for (const auto& [uid, control] : GuiManager::GetControlsByUid()) {
        GuiLayout* child = control ? control->GetChildLayout() : nullptr;
        if (!child) continue;
        for (const auto& member : child->controls)
            if (member.get() == box) return child;
    }
    return GuiManager::GetLayout(GuiManager::GetCurrentLayout());
}

}  // namespace

bool CCheckBox::Init()
{
    CButton::Init();
    // Set after the base Init, which may have read another shape from the layout.
    shape_ = kShapeBox;
    latching_ = 1;
    mutex_ = 0;
    TextToValue(GetParam("mutex").c_str(), &mutex_);
    return true;
}

int CCheckBox::GetMutex()
{
    return mutex_;
}

void CCheckBox::OnClick(bool checked)
{
    if (!checked && mutex_ != 0) {
        // The button has already gone to state 0 and fired its unlatched event.
        SetState(kStatePressed);
        return;
    }
    UncheckOthers(checked);
}

void CCheckBox::SetChecked(bool checked)
{
    SetState(checked ? kStatePressed : kStateNormal);
    UncheckOthers(checked);
}

void CCheckBox::UncheckOthers(bool checked)
{
    if (mutex_ == 0 || !checked) return;
    GuiLayout* container = ContainerOf(this);
    if (!container) return;
    for (const auto& control : container->controls) {
        // Only zero or non-zero matters: members with mutex 1 and 2 in one container release each
        // other.
        if (!control || control.get() == this || control->GetMutex() == 0 || !control->IsEnabled()) continue;
        if (auto* button = dynamic_cast<CButton*>(control.get())) button->SetState(kStateNormal);
    }
}
