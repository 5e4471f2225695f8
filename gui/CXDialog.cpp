#include "CXDialog.h"

CXDialog::~CXDialog() = default;
void CXDialog::Render() {}
void CXDialog::Update(float) {}
bool CXDialog::Init() { return true; }
void CXDialog::OnChar(char) {}
void CXDialog::Close(bool) {}
void CXDialog::Open() {}
bool CXDialog::IsModeless() { return false; }
void CXDialog::GetFrameRect(GuiRect*) {}
CBaseGui* CXDialog::GetOkControl() const { return nullptr; }
CBaseGui* CXDialog::GetCancelControl() const { return nullptr; }
void CloseDialogOnFadeBlack(void*, void*) {}
