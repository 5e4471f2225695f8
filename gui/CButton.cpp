#include "CButton.h"

void CButton::Update(float) {}
bool CButton::HitTest(float, float) { return false; }
bool CButton::Init() { return true; }
void CButton::SetEnabled(bool enabled) { enabled_ = enabled; }
bool CButton::IsActive() { return true; }
void CButton::OnClick(bool) {}
void CButton::SetState(int state) { state_ = state; }
