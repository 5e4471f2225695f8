#include "GuiClassFactory.h"

#include "CBaseGui.h"

bool IsGuiClassName(std::string_view) { return false; }
bool RegisterGuiClass(std::string_view, GuiControlFactory) { return false; }
std::unique_ptr<CBaseGui> CreateGuiControlByClass(std::string_view) { return nullptr; }
std::unique_ptr<CBaseGui> CreateGuiControlByType(int) { return nullptr; }
