#pragma once
// The base of every dialog: a control of type "Dialog" whose child layout holds its buttons, texts and lists.
// It opens with a grow-and-settle animation and a sound, closes at once with another sound, can carry particle
// systems that walk around its frame, closes itself on a click of its OK or cancel child or on Enter while it
// has the focus, and fires code 4 (OK) or 5 (cancel) when it closes. Open dialogs that are not modeless live on
// the modal dialog stack.
#include <vector>

#include "CBaseGui.h"

class ParticleSystem;

class CXDialog : public CBaseGui {
public:
    // States.
    static constexpr int kStateShown = 0;     // shown by its layout since the load
    static constexpr int kStateIdle = 1;      // closed, or opened and done animating
    static constexpr int kStateGrowing = 2;   // opening: 1 to 120 percent
    static constexpr int kStateSettling = 3;  // opening: back to 100 percent

    CXDialog() = default;
    ~CXDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Enter while focused closes with OK, or with cancel when only the cancel child is usable.
    void OnChar(char c) override;

    // Hides and disables the dialog, leaves the stack, fires code 4 (ok) or 5 and plays "splash_disapear".
    virtual void Close(bool ok);
    // Pushes the dialog on the stack and starts its open animation, particles and sound; refused while it is
    // shown or animating, or while "subsublocation_dlg" is the only open dialog.
    virtual void Open();
    // Modeless dialogs never enter the stack.
    virtual bool IsModeless();
    // The size of the first BackGround child; the output is left alone without one.
    virtual void GetFrameRect(GuiRect* out);

    // The child whose id is "ok_id", or null.
    CBaseGui* GetOkControl() const;
    CBaseGui* GetCancelControl() const;

    int GetState() const { return state_; }
    float GetAnimationValue() const { return animValue_; }
    float GetDialogAlpha() const { return dialogAlpha_; }
    float GetParticleAlpha() const { return particleAlpha_; }
    float GetParticleTimer() const { return particleTimer_; }
    const std::vector<ParticleSystem*>& GetParticleSystems() const { return particles_; }

protected:
    int state_ = kStateIdle;
    int previousState_ = kStateIdle;
    int okId_ = -1;
    int cancelId_ = -1;
    bool effectActive_ = false;
    float animValue_ = 100.0f;  // percent
    float dialogAlpha_ = 255.0f;
    std::vector<ParticleSystem*> particles_;  // of the particle registry, keyed to this dialog
    float anchorX_ = 0;
    float anchorY_ = 0;
    float particleAlpha_ = 0;
    float particleTimer_ = 0;
    float effectDuration_ = 0;
    int frameCorner_ = 0;
};

// The open animation: the scale grows to this percentage, then settles back to 100, at kDialogScaleSpeed per second.
constexpr float kDialogGrowPercent = 120.0f;
constexpr float kDialogScaleSpeed = 250.0f;
constexpr float kDialogParticleAlphaSpeed = 500.0f;
// The speed at which the particle anchor walks around the frame (point-mover units).
constexpr float kDialogFrameWalkSpeed = 100.0f;
// The only open dialog while it blocks every other dialog from opening.
constexpr const char* kSubSubLocationDialogName = "subsublocation_dlg";
// The dialog that asks to confirm the end of the program (Escape, "Exit").
constexpr const char* kExitDialogName = "exit_dialog";

// A GUI event callback closing the dialog part of its listener dialog with OK (CXDialog::Close, whatever the
// dialog's own close does); dialogs subscribe it to the fader's covered report (channel 1, code 0) to close
// once the screen is black.
void CloseDialogOnFadeBlack(void* source, void* listener);
