#include "GuiManager.h"

#include "CBaseGui.h"

namespace {
std::map<int, CBaseGui*> g_uids;
}

int GuiManager::GetCurrentLayout() { return -1; }
bool GuiManager::LoadTopLayout(int, const char*) { return false; }
void GuiManager::UnloadCurrentLayout() {}
GuiLayout* GuiManager::GetLayout(int) { return nullptr; }
GuiLayout* GuiManager::GetChildLayout(int) { return nullptr; }
bool GuiManager::FindControlAt(float, float, int, int, CBaseGui**) { return false; }
bool GuiManager::PickControl(float, float, int, CBaseGui**) { return false; }
void GuiManager::Update(float) {}
void GuiManager::OnChar(char) {}
void GuiManager::OnKey(int) {}
void GuiManager::OnTypedChar(int) {}
void GuiManager::RenderControls() {}
void GuiManager::RenderDialogs() {}
const std::map<int, CBaseGui*>& GuiManager::GetControlsByUid() { return g_uids; }
void GuiManager::RemoveControlUid(int) {}
BitmapFont* GuiManager::GetDefaultFont() { return nullptr; }
void GuiManager::SetDefaultFont(BitmapFont*) {}
bool GuiManager::ApplyCommonKey(CBaseGui*, const TiXmlElement&) { return false; }
void GuiManager::ResetForTesting() {}
bool LoadGuiLayout(int) { return false; }
CBaseGui* FindGuiControl(int, const char*) { return nullptr; }
void InitLayoutControls(GuiLayout&) {}
void SetFocusedControl(CBaseGui*) {}
void ClearFocusedControl() {}
bool IsFocusedControl(const CBaseGui*) { return false; }
CBaseGui* GetFocusedControl() { return nullptr; }
