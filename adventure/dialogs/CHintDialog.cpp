/*
 * Draws a hint window whose contents are supplied through setters, and advances its own state from
 * Render, as its Update does nothing. Open restarts the growth and the blank frames; each later
 * Render steps the base dialog, draws back, picture and arrow, then lets the base class draw the
 * rest.
 */
#include "CHintDialog.h"

#include <cmath>

#include "CText.h"
#include "EngineGlobal.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "hgeSprite.h"

CHintDialog::CHintDialog()
{
    scale_ = 0.0f;
}

bool CHintDialog::Init()
{
    if (!CXDialog::Init()) return false;
    text_ = dynamic_cast<CText*>(GetChild(kTextChild));
    // Under the GUI the shell draws the window itself; the dialog layer leaves it alone.
    SetUpperGui(upperGui_);
    return true;
}

void CHintDialog::Open()
{
    CXDialog::Open();
    scale_ = 0.0f;
    renderCountdown_ = 0;
}

void CHintDialog::GetFrameRect(GuiRect* out)
{
    if (!out || !backSprite_) return;
    *out = GuiRect{0, 0, static_cast<int>(backSprite_->GetWidth()), static_cast<int>(backSprite_->GetHeight())};
}

void CHintDialog::Render()
{
    // The base update runs even during the blank frames below, so the dialog's own state moves on
    // before anything is seen. Each extra Render call in a frame would advance it again.
    CXDialog::Update(g_Hge ? g_Hge->Timer_GetDelta() : 0.0f);
    if (renderCountdown_ < kBlankFrames) {
        ++renderCountdown_;
        return;
    }
    const float s = scale_;
    // Shifts the corner so that the window grows about its centre: 200 wide at scale 0.5, it
    // starts 50 to the right of backPos_.x.
    const float x = backPos_.x + (1.0f - s) * static_cast<float>(GetWidth()) / 2.0f;
    const float y = backPos_.y + (1.0f - s) * static_cast<float>(GetHeight()) / 2.0f;
    Place(x, y);
    DrawSprite(backSprite_, x, y, 0.0f, s, s);
    DrawSprite(imageSprite_, x + imageOffset_.x, y + imageOffset_.y, 0.0f, s, s);
    if (arrowSprite_) {
        // The arrow swings between base plus and base minus this offset, turning when the move
        // reports no further progress. With range 3 and angle 0 it runs from 3 right of the base
        // to 3 left. It ignores the window's scale.
        const hgeVector offset(arrowRange_ * std::cos(arrowAngle_), arrowRange_ * std::sin(arrowAngle_));
        const hgeVector target = arrowForward_ ? arrowBase_ + offset : arrowBase_ - offset;
        if (!MovePointToward(&arrowCurrent_, &target, arrowSpeed_)) arrowForward_ = !arrowForward_;
        DrawSprite(arrowSprite_, arrowCurrent_.x, arrowCurrent_.y, arrowAngle_, 1.0f, 1.0f);
    }
    // Undoes the shift made for scaling, so the base class draws from the window's resting place.
    Place(backPos_.x, backPos_.y);
    CXDialog::Render();
}

void CHintDialog::SetText(const std::string& text)
{
    if (text_) text_->SetText(text.c_str());
}

void CHintDialog::SetFont(const std::string& name)
{
    if (text_) text_->SetFont(name);
}

void CHintDialog::SetTextPos(float x, float y)
{
    if (text_) text_->SetPos(x, y);
}

void CHintDialog::SetTextWidth(float width)
{
    if (!text_) return;
    // The width and the client rectangle's right edge are kept equal, both with the fraction cut
    // off: 120.7 becomes 120.
    text_->SetWidth(static_cast<int>(width));
    GuiRect client = text_->GetClientRect();
    client.right = static_cast<int>(width);
    text_->SetClientRect(client);
}

void CHintDialog::SetTextHeight(float height)
{
    if (!text_) return;
    text_->SetHeight(static_cast<int>(height));
    GuiRect client = text_->GetClientRect();
    client.bottom = static_cast<int>(height);
    text_->SetClientRect(client);
}

void CHintDialog::SetChildPos(const char* name, float x, float y)
{
    if (CBaseGui* child = GetChild(name)) child->SetPos(x, y);
}

void CHintDialog::ShowChild(const char* name, bool show)
{
    if (CBaseGui* child = GetChild(name)) {
        child->SetEnabled(show);
        child->SetVisible(show);
    }
}

void CHintDialog::SetBack(hgeSprite* sprite, const hgeVector& at)
{
    backSprite_ = sprite;
    backPos_ = at;
    Place(at.x, at.y);
    // Without a sprite the window moves but keeps its former size.
    if (sprite) {
        SetWidth(static_cast<int>(sprite->GetWidth()));
        SetHeight(static_cast<int>(sprite->GetHeight()));
    }
}

void CHintDialog::SetImage(hgeSprite* sprite, const hgeVector& offset)
{
    imageSprite_ = sprite;
    imageOffset_ = offset;
}

void CHintDialog::SetArrow(hgeSprite* sprite, const hgeVector& at, float angle)
{
    arrowSprite_ = sprite;
    arrowBase_ = at;
    // A new arrow starts at its base and swings forward first, whatever the previous one was
    // doing.
    arrowCurrent_ = at;
    arrowForward_ = true;
    arrowAngle_ = angle;
}

void CHintDialog::SetArrowModulation(float range, float speed)
{
    arrowRange_ = range;
    arrowSpeed_ = speed;
}

void CHintDialog::SetUpperGui(bool upper)
{
    upperGui_ = upper;
    SetManualRender(!upper);
}
