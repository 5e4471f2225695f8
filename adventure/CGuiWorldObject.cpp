/*
 * Passes drawing on to a separately set GUI control, which may be missing or invisible; both
 * initialisers succeed without reading their argument, and updating does nothing.
 */
#include "CGuiWorldObject.h"

#include "CBaseGui.h"

CGuiWorldObject::CGuiWorldObject()
{
    description = &ownDescription_;
}

bool CGuiWorldObject::InitByName(const char*)
{
    return true;
}

bool CGuiWorldObject::InitFromDescription(THidingObjectDesc*)
{
    return true;
}

void CGuiWorldObject::Render()
{
    if (control_ && control_->IsVisible()) control_->Render();
}

void CGuiWorldObject::Update(float)
{
}

bool CGuiWorldObject::HitTest(float, float)
{
    return false;
}
