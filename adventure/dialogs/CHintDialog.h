#pragma once
// The floating window of the guided hints ("hint_splash" of the hidden-object layout): a background and a
// picture drawn by the window itself at the step's places, the hint text in its child "text_desc", the answer
// buttons "button_ok", "button_yes" and "button_no", and an arrow that swings back and forth along its own
// direction. It is modeless, grows from nothing when it opens, skips its first two drawn frames, and updates
// itself from its drawing. The shell draws it in a pass of its own under the GUI unless the step shown asks to
// be drawn above the dialogs ("upper_gui"), in which case the dialog layer draws it.
#include <string>

#include "CXDialog.h"
#include "hgeVector.h"

class CText;
class hgeSprite;

class CHintDialog : public CXDialog {
public:
    static constexpr float kArrowRange = 3.0f;
    static constexpr float kArrowSpeed = 0.1f;
    // Frames drawn blank after opening.
    static constexpr int kBlankFrames = 2;
    static constexpr const char* kTextChild = "text_desc";

    CHintDialog();

    void Render() override;
    void Update(float /*dt*/) override {}
    bool Init() override;
    void Open() override;
    bool IsModeless() override { return true; }
    // The back sprite's size; unchanged without one.
    void GetFrameRect(GuiRect* out) override;

    // The text child's; each does nothing without it.
    void SetText(const std::string& text);
    void SetFont(const std::string& name);
    void SetTextPos(float x, float y);
    void SetTextWidth(float width);
    void SetTextHeight(float height);
    // A named child moved, or enabled and shown (or disabled and hidden); nothing without the child.
    void SetChildPos(const char* name, float x, float y);
    void ShowChild(const char* name, bool show);

    void SetBack(hgeSprite* sprite, const hgeVector& at);
    void SetImage(hgeSprite* sprite, const hgeVector& offset);
    void SetArrow(hgeSprite* sprite, const hgeVector& at, float angle);
    void SetArrowModulation(float range, float speed);
    void SetUpperGui(bool upper);
    bool IsUpperGui() const { return upperGui_; }
    void SetChoice(bool choice) { choice_ = choice; }
    bool IsChoice() const { return choice_; }

    hgeSprite* GetBackSprite() const { return backSprite_; }
    hgeSprite* GetImageSprite() const { return imageSprite_; }
    const hgeVector& GetArrowPosition() const { return arrowCurrent_; }

private:
    bool choice_ = false;
    bool upperGui_ = false;
    CText* text_ = nullptr;
    hgeSprite* backSprite_ = nullptr;
    hgeSprite* imageSprite_ = nullptr;
    hgeVector backPos_;
    hgeVector imageOffset_;
    hgeSprite* arrowSprite_ = nullptr;
    hgeVector arrowBase_;
    float arrowAngle_ = 0.0f;
    bool arrowForward_ = true;
    hgeVector arrowCurrent_;
    float arrowRange_ = kArrowRange;
    float arrowSpeed_ = kArrowSpeed;
    int renderCountdown_ = 0;
};
