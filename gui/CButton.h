#pragma once
// A push button of five visual states, each shown by the image set of its number, with a circle, box or
// pixel-exact click shape, optional hover and press sounds, and optional latching (it stays down after a click
// and comes up with the next). It reads the mouse itself in its update.
#include <string>

#include "CBaseGui.h"

class CButton : public CBaseGui {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;       // or latched
    static constexpr int kStatePressedHover = 3;  // pressed or latched under the mouse
    static constexpr int kStateDisabled = 4;

    static constexpr int kShapeBox = 0;
    static constexpr int kShapeCircle = 1;

    void Update(float dt) override;
    bool HitTest(float px, float py) override;
    bool Init() override;
    // Disabled shows state 4; enabling a disabled button brings it back to 0.
    void SetEnabled(bool enabled) override;
    // True when idle, and while latched.
    bool IsActive() override;
    // Called on a click (true) and on unlatching (false); nothing here.
    virtual void OnClick(bool checked);

    // Shows the image set of the state (when there is one) and keeps the state in any case.
    void SetState(int state);
    int GetState() const { return state_; }
    int GetHitShape() const { return shape_; }
    bool IsLatching() const { return latching_ != 0; }
    // While false the button ignores the mouse.
    void SetReacts(bool reacts) { reacts_ = reacts; }
    bool Reacts() const { return reacts_; }

protected:
    int state_ = kStateNormal;
    int shape_ = kShapeCircle;
    int latching_ = 0;
    bool wasDown_ = false;
    bool pressBeganInside_ = false;
    bool standart_ = false;
    bool special_ = false;
    bool firstFrameTest_ = false;
    std::string overSound_;
    std::string pressSound_;
    bool reacts_ = true;
};

// A pixel of a pixel-tested button counts when its alpha is at least this fraction.
constexpr float kButtonPixelAlpha = 0.5f;
// Played when a plain button clicks.
constexpr const char* kButtonClickSound = "button_click";
