#pragma once
// The base of every control and dialog: its identity in a layout (name, id, unique id, type, unique name), the
// enabled, visible and manual flags, the string parameters its layout entry gave, an optional child layout of
// sub-controls drawn and updated relative to it, and an optional decorative animation whose light fades in
// while the control is active. Controls are made by the layout loader, which sets the common keys; each class
// reads its own keys from the parameters in Init.
#include <map>
#include <string>
#include <string_view>

#include "CAnimObject.h"
#include "GuiLayout.h"

class CBaseGui : public CAnimObject {
public:
    CBaseGui() = default;
    ~CBaseGui() override;

    void Render() override;
    void Update(float dt) override;
    // Releases and destroys the child controls, leaves the unique-id map, then drops the image sets.
    void Release() override;
    // Both pass on to every child control.
    void SetAlpha(int alpha) override;
    void SetScale(float scale) override;

    // Initialises the child controls, records the initial position and starts the decorative animation.
    virtual bool Init();
    // Typed character (single-byte code page) and key: passed to every enabled child control.
    virtual void OnChar(char c);
    virtual void OnKey(int key);
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    virtual void Reset();
    // Non-zero for the members of a radio group.
    virtual int GetMutex();
    virtual bool IsAvailable();
    // The decorative animation's light grows while this holds.
    virtual bool IsActive();

    // The layout's text for the key; empty when the layout gave none.
    std::string GetParam(std::string_view key) const;
    // Stores or replaces a parameter; nothing for a null key or text.
    void SetParam(const char* key, const char* text);
    const std::map<std::string, std::string, std::less<>>& GetParams() const { return params_; }

    // Children, by the name or id given in the child layout's file. GetChild goes through the id of the first
    // child of that name, so of two children sharing an id the first is returned; a child without an id is
    // found itself, and a name no child has finds nothing.
    int GetChildId(const char* name) const;
    CBaseGui* GetChildById(int id) const;
    CBaseGui* GetChild(const char* name) const;
    // Whether the named child exists and is enabled.
    bool IsChildEnabled(const char* name) const;
    // The child layout, null without one.
    GuiLayout* GetChildLayout() const;
    int GetChildLayoutId() const { return childLayoutId_; }
    void SetChildLayoutId(int id) { childLayoutId_ = id; }
    // The child layout file the control names could not be loaded (the log says which and why).
    bool IsChildLayoutMissing() const { return childLayoutMissing_; }
    void SetChildLayoutMissing(bool missing) { childLayoutMissing_ = missing; }

    // Fires (channel 0, code, this control) to its subscribers.
    void FireEvent(int code);

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    int GetUniqueId() const { return uniqueId_; }
    void SetUniqueId(int uid) { uniqueId_ = uid; }
    const std::string& GetUniqueName() const { return uniqueName_; }
    void SetUniqueName(std::string name) { uniqueName_ = std::move(name); }
    bool IsVisible() const { return visible_; }
    bool IsEnabled() const { return enabled_; }
    bool IsManualRender() const { return manualRender_; }
    void SetManualRender(bool manual) { manualRender_ = manual; }
    bool IsManualUpdate() const { return manualUpdate_; }
    void SetManualUpdate(bool manual) { manualUpdate_ = manual; }
    // The position recorded by Init; the layout aid moves it together with the position.
    float GetInitialX() const { return initialX_; }
    float GetInitialY() const { return initialY_; }
    void SetInitialPos(float x, float y)
    {
        initialX_ = x;
        initialY_ = y;
    }
    int GetAnimationHandle() const { return animation_; }
    float GetLight() const { return light_; }
    int GetLightEmission() const { return lightEmission_; }

protected:
    friend class GuiManager;  // the loader sets the common keys

    // A parameter's text as a number; 0 for an empty or unreadable one.
    static float ParamFloat(const std::string& text);
    static int ParamInt(const std::string& text);

    float initialX_ = 0;
    float initialY_ = 0;
    std::map<std::string, std::string, std::less<>> params_;
    int type_ = -1;
    std::string name_;
    int id_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    bool manualRender_ = false;
    int childLayoutId_ = -1;
    bool childLayoutMissing_ = false;
    int uniqueId_ = -1;
    bool manualUpdate_ = false;
    std::string uniqueName_;
    int animation_ = -1;  // the decorative animation's handle
    float animDeltaX_ = 0;
    float animDeltaY_ = 0;
    float light_ = 0;  // 0 to 255: the decorative animation's alpha
    int lightEmission_ = 1;
};

// The speed of the decorative light, per second.
constexpr float kGuiLightSpeed = 1000.0f;
