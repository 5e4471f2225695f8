/*
 * Draws a string as one or more aligned rows and can reveal it letter by letter. SetTextLines
 * builds one reveal record for each non-empty line and restarts the delay; Update only runs that
 * delay down, and the reveal itself advances inside RenderLine, so it makes progress only while
 * the text is drawn. RenderLine uses its row number as the index into these records, and a
 * finished line activates the next one. The particle system, when there is one, follows the pen of
 * the line being revealed.
 */
#include "CText.h"

#include "BitmapFont.h"
#include "MainResources.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "TextHelpers.h"
#include "hgeResourceManager.h"
#include "hgeVector.h"

namespace {

// The pen glides toward the revealed letter at the effect speed divided by this.
constexpr float kPenSpeedDivisor = 586.2f;
// The revealed letter fades in at the effect speed times this, per second.
constexpr float kFadeSpeedFactor = 10.0f;

// Null without the main resource set or for an empty name.
BitmapFont* MainFont(const std::string& name)
{
    return MainResources && !name.empty() ? MainResources->GetFont(name.c_str()) : nullptr;
}

}  // namespace

CText::~CText()
{
    if (particle_) ParticleRegistry::ReleaseParticleEffect(particle_);
}

bool CText::Init()
{
    CBaseGui::Init();
    font_ = MainFont(GetParam("font_name"));
    if (!font_) return false;
    secondFont_ = MainFont(GetParam("second_font_name"));
    // The text is held in a single-byte code page, so one byte is one letter and the reveal can
    // count letters by the string's size.
    if (auto it = params_.find("default_text"); it != params_.end()) Utf8ToAnsi(it->second, &text_);
    if (const std::string align = GetParam("align"); !align.empty()) align_ = ParamInt(align);
    textDx_ = ParamFloat(GetParam("text_dx"));
    textDy_ = ParamFloat(GetParam("text_dy"));
    effectOn_ = ParamInt(GetParam("effect_on")) != 0;
    shift_.left = ParamInt(GetParam("shift_left"));
    shift_.top = ParamInt(GetParam("shift_top"));
    shift_.right = ParamInt(GetParam("shift_right"));
    shift_.bottom = ParamInt(GetParam("shift_bottom"));
    deltaH_ = ParamInt(GetParam("delta_h"));
    coeffFx_ = ParamFloat(GetParam("coeff_fx"));
    // The check of particle_ keeps a repeated Init from creating a second system and losing the
    // first.
    if (const std::string fx = GetParam("fx_particle"); !fx.empty() && !particle_) {
        particle_ = ParticleRegistry::CreateParticleEffect(fx.c_str(), this, 0, false);
        if (particle_ && particle_->info.sprite) particle_->info.sprite->SetBlendMode(0);
    }
    fxCoeffParticle_ = ParamFloat(GetParam("fx_coeff_particle"));
    particleDx_ = ParamFloat(GetParam("particle_dx"));
    particleDy_ = ParamFloat(GetParam("particle_dy"));
    startFxTime_ = ParamFloat(GetParam("start_fx_time"));
    return true;
}

void CText::Update(float dt)
{
    CBaseGui::Update(dt);
    if (particle_) particle_->Update(dt);
    // Runs on below zero; RenderLine holds the reveal back until it gets there.
    countdown_ -= dt;
}

void CText::Render()
{
    CBaseGui::Render();
    RenderLine(text_.c_str(), 0);
}

void CText::SetVisible(bool visible)
{
    if (!visible_ && visible && effectOn_) effectRunning_ = true;
    visible_ = visible;
    if (!visible) effectRunning_ = false;
    SetTextLines({text_});
}

void CText::SetText(const char* text)
{
    text_ = text ? text : "";
    if (type_ == kGuiTypeText) SetTextLines({text_});
}

void CText::SetTextLines(const std::vector<std::string>& lines)
{
    // Forgets the pen's old place, so the new reveal starts at its own first letter instead of
    // gliding over from the previous text.
    penX_ = kNoPen;
    penY_ = kNoPen;
    revealLines_.clear();
    countdown_ = startFxTime_;
    firstMove_ = true;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // The first record starts active even when the list begins with an empty line, or nothing would show.
        revealLines_.push_back(RevealLine{revealLines_.empty(), 0, 0.0f, line});
    }
    if (!effectOn_) return;
    if (revealLines_.empty()) {
        // Nothing to reveal: the effect is over before it begins, and no particle is left emitting.
        effectRunning_ = false;
        if (particle_) particle_->Stop(false);
        return;
    }
    effectRunning_ = true;
    if (particle_) particle_->Fire();
}

BitmapFont* CText::GetActiveFont() const
{
    return !usePrimaryFont_ && secondFont_ ? secondFont_ : font_;
}

// Right and bottom are a width and a height, so the left shift is also taken off the width. With a
// width of 200, a left shift of 10 and a right shift of -10, the text starts at 10 and is 180
// wide.
GuiRect CText::GetTextRect() const
{
    return {rect_.left + shift_.left, rect_.top + shift_.top, rect_.right + shift_.right - shift_.left,
            rect_.bottom + shift_.bottom - shift_.top};
}

void CText::SetFont(const std::string& name)
{
    if (BitmapFont* font = MainFont(name)) font_ = font;
}

void CText::RenderLine(const char* text, int row)
{
    if (!text) text = "";
    const int width = rect_.right;
    // GetTextRect reads rect_, so the width is scaled in place for the call and put back below,
    // before the first return. A width of 200 at scale 1.5 counts as 300, which puts the centre at
    // 150. Left-aligned text doesn't use the width.
    if (align_ == kAlignRight || align_ == kAlignCenter) rect_.right = static_cast<int>(static_cast<float>(width) * scale_);
    const GuiRect r = GetTextRect();
    float penX = x_ + static_cast<float>(r.left);
    float penY = y_ + static_cast<float>(r.top);
    if (align_ == kAlignRight) penX += static_cast<float>(r.right);
    if (align_ == kAlignCenter) penX += static_cast<float>(r.right) / 2.0f;
    rect_.right = width;

    BitmapFont* font = GetActiveFont();
    if (!font) return;
    font->SetColor(colour_);
    font->SetScale(scale_);
    // With a font height of 20, a "delta_h" of 4 and scale 1, row 2 starts 48 below row 0.
    penY += (static_cast<float>(deltaH_) + font->GetHeight()) * static_cast<float>(row) * scale_;
    const float drawX = penX + itemOffsetX_ + textDx_;
    const float drawY = penY + itemOffsetY_ + textDy_;

    if (!effectRunning_) {
        font->Render(drawX, drawY, align_, text);
    } else if (countdown_ <= 0 && row >= 0 && row < static_cast<int>(revealLines_.size())) {
        RevealLine& line = revealLines_[static_cast<size_t>(row)];
        if (line.active) {
            float outX = drawX, outY = drawY;
            // The pen position comes back in outX and outY, which start at the line's origin.
            font->Render(drawX, drawY, align_, text, line.revealed, static_cast<int>(line.fade), &outX, &outY);
            const int length = static_cast<int>(line.text.size());
            if (line.revealed < length) {
                // The mover returns false once the letter is fully opaque; then the next letter
                // starts from alpha 0. An effect speed of 51 gives 510 per second, so half a
                // second for each letter.
                if (!MoveTowardValue(&line.fade, 255.0f, coeffFx_ * kFadeSpeedFactor)) {
                    ++line.revealed;
                    line.fade = 0;
                }
                // The first position is taken over at once; gliding there from the parking place
                // would start far off the screen.
                if (penX_ <= kNoPenLimit) {
                    penX_ = outX;
                    penY_ = outY;
                } else {
                    hgeVector pen(penX_, penY_);
                    const hgeVector target(outX, outY);
                    MovePointToward(&pen, &target, coeffFx_ / kPenSpeedDivisor);
                    penX_ = pen.x;
                    penY_ = pen.y;
                }
                if (particle_) {
                    // firstMove_ is true only for the first move after SetTextLines.
                    particle_->MoveTo(penX_ + particleDx_, penY_ + particleDy_, firstMove_);
                    firstMove_ = false;
                }
            }
            // Tested again after the step above, so a line is finished in the same draw as its
            // last letter.
            if (line.revealed >= length) {
                const size_t next = static_cast<size_t>(row) + 1;
                if (next < revealLines_.size()) {
                    // A finished line comes through here at every draw while the effect runs. The
                    // pen is reset only when the next line is first activated, or that line's pen
                    // could never glide.
                    if (!revealLines_[next].active) {
                        penX_ = kNoPen;
                        penY_ = kNoPen;
                    }
                    revealLines_[next].active = true;
                } else {
                    if (particle_) {
                        particle_->Stop(false);
                        particle_->MoveTo(kNoPen, kNoPen, false);
                    }
                    // From the next draw on, the text takes the plain path above and appears
                    // whole.
                    effectRunning_ = false;
                }
            }
        }
    }
    // Outside the reveal branch, so the particles are still drawn after the last letter is done.
    if (particle_ && countdown_ < 0) particle_->Render();
}
