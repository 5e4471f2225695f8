#include "GuiLayout.h"

#include <strings.h>

#include <algorithm>
#include <array>

#include "CBaseGui.h"
#include "CXDialog.h"
#include "ModalDialogStack.h"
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
    // Open dialogs draw in the order they were opened, the top one last: a dialog opened over another (the
    // exit dialog by Escape) is seen where its clicks go. The others keep the layout's order, beneath them.
    const ModalDialogStack& stack = GetModalDialogStack();
    auto render = [&layout](CBaseGui* control) {
        const float x = control->GetX(), y = control->GetY();
        control->Place(x + layout.offsetX, y + layout.offsetY);
        control->Render();
        control->Place(x, y);
    };
    auto drawable = [](const CBaseGui* control) {
        return control && control->IsVisible() && !control->IsManualRender() && control->GetType() == kGuiTypeDialog;
    };
    auto stacked = [&stack](const CBaseGui* control) {
        return std::find(stack.begin(), stack.end(), control) != stack.end();
    };
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (drawable(control) && !stacked(control)) render(control);
    }
    for (size_t i = 0; i < stack.size(); ++i) {
        CBaseGui* dialog = stack[i];
        // Once, at its topmost place on the stack, and only a dialog of this layout.
        if (std::find(stack.begin() + static_cast<std::ptrdiff_t>(i) + 1, stack.end(), dialog) != stack.end()) continue;
        const bool ours = std::any_of(layout.controls.begin(), layout.controls.end(),
                                      [dialog](const auto& owned) { return owned.get() == dialog; });
        if (ours && drawable(dialog)) render(dialog);
    }
}

void ReleaseLayoutControls(GuiLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i)
        if (CBaseGui* control = layout.controls[i].get()) control->Release();
    layout.controls.clear();
}
