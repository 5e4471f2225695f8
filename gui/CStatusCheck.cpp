#include "CStatusCheck.h"

#include "CButton.h"

void CStatusCheck::Render() {}
void CStatusCheck::Update(float) {}
bool CStatusCheck::Init() { return true; }
void CStatusCheck::SetValue(int percent) { curPosPer_ = percent; }
CButton* CStatusCheck::GetHandle() const { return nullptr; }
void CStatusCheck::ChangeValue(int percent) { curPosPer_ = percent; }
