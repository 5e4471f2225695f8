/*
 * Supplies the behaviour controls share: it hands the life cycle, drawing, typed input, alpha and
 * scale on to an optional child layout and runs a decorative animation of its own. The child
 * layout is held as an id and looked up in GuiManager on use, a negative id meaning none. Init
 * reads the string parameters, so they have to be set before it runs.
 */
#include "CBaseGui.h"

#include "AnimationManager.h"
#include "BitmapFont.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "Motion.h"
#include "ScalarText.h"
#include "ShellState.h"
#include "TextHelpers.h"
#include "VfsInterface.h"

namespace {

constexpr DWORD kOverlayColour = 0xFFFF0000;

// The developer overlay needs loose data, Shift held and the debug font.
bool OverlayWanted()
{
    return g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode() && g_Hge && g_Hge->Input_GetKeyState(HGEK_SHIFT) &&
           GuiDebugFont;
}

}  // namespace

float CBaseGui::ParamFloat(const std::string& text)
{
    float value = 0;
    TextToValue(text.c_str(), &value);
    return value;
}

int CBaseGui::ParamInt(const std::string& text)
{
    int value = 0;
    TextToValue(text.c_str(), &value);
    return value;
}

CBaseGui::~CBaseGui()
{
    AnimationManager::DeleteAnimation(&animation_);
    // Controls destroyed without their release (a replaced or reset layout) must not stay findable.
    if (uniqueId_ >= 0) GuiManager::RemoveControlUid(uniqueId_);
}

void CBaseGui::Update(float dt)
{
    if (GuiLayout* child = GetChildLayout()) {
        // The control's position is added to the layout's offset for the length of the call and
        // then taken back. With offsetX 10 and x_ 50 the children are updated at 60; without the
        // restore the next frame would begin from 60 and they would drift away.
        const float ox = child->offsetX, oy = child->offsetY;
        child->offsetX = ox + x_;
        child->offsetY = oy + y_;
        UpdateLayoutControls(*child, dt);
        child->offsetX = ox;
        child->offsetY = oy;
    }
    AnimationManager::UpdateAnimation(animation_, dt);
    // light_ heads for 255 while the control is active and for 0 otherwise, and Render passes it
    // on as the animation's alpha.
    const float target = IsActive() ? 255.0f : 0.0f;
    MoveToward(&light_, &target, kGuiLightSpeed);
    CAnimObject::Update(dt);
}

void CBaseGui::Render()
{
    CAnimObject::Render();
    if (GuiLayout* child = GetChildLayout()) {
        const float ox = child->offsetX, oy = child->offsetY;
        child->offsetX = ox + x_;
        child->offsetY = oy + y_;
        RenderLayoutControls(*child);
        child->offsetX = ox;
        child->offsetY = oy;
    }
    if (OverlayWanted()) {
        GuiDebugFont->SetColor(kOverlayColour);
        // The text shows the position recorded by Init but is drawn at the current one, so a
        // control that has moved can still be matched to its starting coordinates.
        GuiDebugFont->Render(x_, y_, HGETEXT_CENTER,
                             FormatString("x = %d, y = %d", static_cast<int>(initialX_), static_cast<int>(initialY_)));
    }
    AnimationManager::RenderAnimation(animation_, x_ + animDeltaX_, y_ + animDeltaY_, 0.0f, std::nullopt,
                                      static_cast<int>(light_));
}

bool CBaseGui::Init()
{
    if (GuiLayout* child = GetChildLayout()) InitLayoutControls(*child);
    initialX_ = x_;
    initialY_ = y_;
    if (const std::string anim = GetParam("gui_anim"); !anim.empty()) {
        animation_ = AnimationManager::CreateAnimation(anim.c_str());
        if (animation_ != kNoAnimation) AnimationManager::StartAnimation(animation_, true, false, false);
    }
    // An absent key reads as empty text and so as 0, which replaces the field's default: without
    // light_emission, lightEmission_ becomes 0 instead of 1.
    animDeltaX_ = ParamFloat(GetParam("anim_delta_x"));
    animDeltaY_ = ParamFloat(GetParam("anim_delta_y"));
    lightEmission_ = ParamInt(GetParam("light_emission"));
    return true;
}

void CBaseGui::Release()
{
    if (GuiLayout* child = GetChildLayout()) {
        ReleaseLayoutControls(*child);
        child->childLayouts.clear();
    }
    // Cleared after the children are released, because GetChildLayout needs the id to find them;
    // from here on it returns null.
    childLayoutId_ = -1;
    if (uniqueId_ >= 0) GuiManager::RemoveControlUid(uniqueId_);
    CAnimObject::Release();
}

void CBaseGui::SetAlpha(int alpha)
{
    CAnimObject::SetAlpha(alpha);
    if (GuiLayout* child = GetChildLayout())
        for (auto& control : child->controls)
            if (control) control->SetAlpha(alpha);
}

void CBaseGui::SetScale(float scale)
{
    CAnimObject::SetScale(scale);
    if (GuiLayout* child = GetChildLayout())
        for (auto& control : child->controls)
            if (control) control->SetScale(scale);
}

void CBaseGui::OnChar(char c)
{
    // The index and the freshly read size let a handler add or remove controls during the loop,
    // where an iterator could be left dangling.
    if (GuiLayout* child = GetChildLayout())
        for (size_t i = 0; i < child->controls.size(); ++i)
            if (CBaseGui* control = child->controls[i].get(); control && control->IsEnabled()) control->OnChar(c);
}

void CBaseGui::OnKey(int key)
{
    if (GuiLayout* child = GetChildLayout())
        for (size_t i = 0; i < child->controls.size(); ++i)
            if (CBaseGui* control = child->controls[i].get(); control && control->IsEnabled()) control->OnKey(key);
}

void CBaseGui::SetVisible(bool visible)
{
    visible_ = visible;
}

void CBaseGui::SetEnabled(bool enabled)
{
    enabled_ = enabled;
}

void CBaseGui::Reset() {}

int CBaseGui::GetMutex()
{
    return 0;
}

bool CBaseGui::IsAvailable()
{
    return true;
}

bool CBaseGui::IsActive()
{
    return true;
}

std::string CBaseGui::GetParam(std::string_view key) const
{
    // The map's std::less<> comparison accepts the string_view directly, without a temporary
    // string.
    auto it = params_.find(key);
    return it == params_.end() ? std::string() : it->second;
}

void CBaseGui::SetParam(const char* key, const char* text)
{
    if (!key || !text) return;
    params_.insert_or_assign(std::string(key), std::string(text));
}

GuiLayout* CBaseGui::GetChildLayout() const
{
    return childLayoutId_ < 0 ? nullptr : GuiManager::GetChildLayout(childLayoutId_);
}

int CBaseGui::GetChildId(const char* name) const
{
    GuiLayout* child = name ? GetChildLayout() : nullptr;
    if (!child) return -1;
    for (const auto& control : child->controls)
        if (control && control->name_ == name) return control->id_;
    // The result is -1 both when no child has the name and when the first one that does has no id.
    return -1;
}

CBaseGui* CBaseGui::GetChildById(int id) const
{
    GuiLayout* child = GetChildLayout();
    if (!child) return nullptr;
    // Since id_ starts as -1, asking for -1 returns the first child without an id. A caller that
    // uses -1 for "not set" has to test for it before calling.
    for (const auto& control : child->controls)
        if (control && control->id_ == id) return control.get();
    return nullptr;
}

CBaseGui* CBaseGui::GetChild(const char* name) const
{
    GuiLayout* child = name ? GetChildLayout() : nullptr;
    if (!child) return nullptr;
    // The name is looked up through the id, so of two children sharing an id the first is returned. Children
    // without an id share none: a name no child has finds nothing, and a child without an id is itself.
    for (const auto& control : child->controls)
        if (control && control->name_ == name) return control->id_ == -1 ? control.get() : GetChildById(control->id_);
    return nullptr;
}

bool CBaseGui::IsChildEnabled(const char* name) const
{
    const CBaseGui* child = GetChild(name);
    return child && child->IsEnabled();
}

void CBaseGui::FireEvent(int code)
{
    GuiEventRegistry::Fire(kControlEventChannel, code, this);
}
