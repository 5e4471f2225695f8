#include "CBaseGui.h"

CBaseGui::~CBaseGui() = default;
void CBaseGui::Render() {}
void CBaseGui::Update(float) {}
void CBaseGui::Release() { CAnimObject::Release(); }
void CBaseGui::SetAlpha(int alpha) { alpha_ = alpha; }
void CBaseGui::SetScale(float scale) { scale_ = scale; }
bool CBaseGui::Init() { return true; }
void CBaseGui::OnChar(char) {}
void CBaseGui::OnKey(int) {}
void CBaseGui::SetVisible(bool visible) { visible_ = visible; }
void CBaseGui::SetEnabled(bool enabled) { enabled_ = enabled; }
void CBaseGui::Reset() {}
int CBaseGui::GetMutex() { return 0; }
bool CBaseGui::IsAvailable() { return true; }
bool CBaseGui::IsActive() { return true; }
std::string CBaseGui::GetParam(std::string_view) const { return {}; }
void CBaseGui::SetParam(const char*, const char*) {}
int CBaseGui::GetChildId(const char*) const { return -1; }
CBaseGui* CBaseGui::GetChildById(int) const { return nullptr; }
CBaseGui* CBaseGui::GetChild(const char*) const { return nullptr; }
bool CBaseGui::IsChildEnabled(const char*) const { return false; }
GuiLayout* CBaseGui::GetChildLayout() const { return nullptr; }
void CBaseGui::FireEvent(int) {}
