#include "CEditField.h"

void CEditField::Update(float) {}
bool CEditField::Init() { return true; }
void CEditField::OnChar(char) {}
void CEditField::OnKey(int) {}
void CEditField::SetText(const char* text) { CText::SetText(text); }
void CEditField::StartEdit() {}
void CEditField::EndEdit(int) {}
