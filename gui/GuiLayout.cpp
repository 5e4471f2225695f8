#include "GuiLayout.h"

#include "CBaseGui.h"
#include "hgeResourceManager.h"

const char* GuiLayoutFile(int) { return nullptr; }
int GuiTypeNumber(const char*) { return -1; }
const char* GuiTypeName(int) { return nullptr; }

GuiLayout::GuiLayout() = default;
GuiLayout::~GuiLayout() = default;
GuiLayout::GuiLayout(GuiLayout&&) noexcept = default;
GuiLayout& GuiLayout::operator=(GuiLayout&&) noexcept = default;
