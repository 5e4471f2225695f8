#include "GuiLayout.h"

#include <strings.h>

#include <array>

#include "CBaseGui.h"
#include "hgeResourceManager.h"

namespace {

constexpr std::array<const char*, kTopLayoutCount> kLayoutFiles = {
    "Data/Gui/Base/MainIntarface.xml",
    "Data/Gui/Authorize/AuthorizeInterface.xml",
    "Data/Gui/Hiding/main.xml",
    "Data/Gui/Splash/main.xml",
};

constexpr std::array<const char*, kGuiTypeCount> kTypeNames = {
    "BackGround", "Button", "Dialog", "CheckBox", "StatusCheck", "Text", "ListBox", "Edit", "RichText", "MultiElement",
};

}  // namespace

const char* GuiLayoutFile(int layout)
{
    return layout >= 0 && layout < kTopLayoutCount ? kLayoutFiles[static_cast<size_t>(layout)] : nullptr;
}

int GuiTypeNumber(const char* name)
{
    if (!name) return kGuiTypeNone;
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (strcasecmp(name, kTypeNames[i]) == 0) return static_cast<int>(i);
    return kGuiTypeNone;
}

const char* GuiTypeName(int type)
{
    return type >= 0 && type < kGuiTypeCount ? kTypeNames[static_cast<size_t>(type)] : nullptr;
}

GuiLayout::GuiLayout() = default;
GuiLayout::~GuiLayout() = default;
GuiLayout::GuiLayout(GuiLayout&&) noexcept = default;
GuiLayout& GuiLayout::operator=(GuiLayout&&) noexcept = default;

void UpdateLayoutControls(GuiLayout& layout, float dt)
{
    // By index: a callback fired during an update may add controls to the list.
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (!control || !control->IsEnabled() || control->IsManualUpdate()) continue;
        const float x = control->GetX(), y = control->GetY();
        const float ox = layout.offsetX, oy = layout.offsetY;
        control->Place(x + ox, y + oy);
        control->Update(dt);
        // Unmoved controls get their exact position back, so rounding cannot make them creep frame by frame.
        if (control->GetX() == x + ox && control->GetY() == y + oy)
            control->Place(x, y);
        else
            control->Place(control->GetX() - ox, control->GetY() - oy);
    }
}

void RenderLayoutControls(GuiLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (!control || !control->IsVisible() || control->IsManualRender() || control->GetType() == kGuiTypeDialog)
            continue;
        const float x = control->GetX(), y = control->GetY(), scale = control->GetScale();
        control->Place(x * scale + layout.offsetX, y * scale + layout.offsetY);
        control->Render();
        control->Place(x, y);
    }
}

void RenderLayoutDialogs(GuiLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (!control || !control->IsVisible() || control->IsManualRender() || control->GetType() != kGuiTypeDialog)
            continue;
        const float x = control->GetX(), y = control->GetY();
        control->Place(x + layout.offsetX, y + layout.offsetY);
        control->Render();
        control->Place(x, y);
    }
}

void ReleaseLayoutControls(GuiLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i)
        if (CBaseGui* control = layout.controls[i].get()) control->Release();
    layout.controls.clear();
}
