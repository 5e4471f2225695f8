#include "CCheckBox.h"

bool CCheckBox::Init() { return true; }
int CCheckBox::GetMutex() { return mutex_; }
void CCheckBox::OnClick(bool) {}
void CCheckBox::SetChecked(bool) {}
void CCheckBox::UncheckOthers(bool) {}
