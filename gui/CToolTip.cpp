#include "CToolTip.h"

void CToolTip::Render() {}
void CToolTip::SetPos(float x, float y) { CXDialog::SetPos(x, y); }
bool CToolTip::HitTest(float, float) { return false; }
bool CToolTip::Init() { return true; }
void CToolTip::Close(bool) {}
void CToolTip::Open() {}
bool CToolTip::IsModeless() { return true; }
void CToolTip::SetTitle(const std::string&) {}
CBaseGui* CToolTip::SetDescription(const std::string&) { return nullptr; }
