#pragma once
// The text label: one string drawn with a bitmap font inside the control's rectangle, left, right or centre
// aligned, optionally revealed letter by letter (the text effect) with a particle system following the pen.
// It is the base of the edit field and the rich text, and lists draw their items with a label as template.
#include <string>
#include <vector>

#include "CBaseGui.h"
#include "Engine.h"

class BitmapFont;
class ParticleSystem;

// The progress of the text effect over one non-empty line.
struct RevealLine {
    bool active = false;  // being or having been revealed
    int revealed = 0;     // characters fully shown
    float fade = 0;       // 0 to 255: alpha of the character being revealed
    std::string text;
};

class CText : public CBaseGui {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCenter = 2;

    ~CText() override;

    void Render() override;
    void Update(float dt) override;
    // False, with no other key read, when "font_name" names no font of the main resource set.
    bool Init() override;
    // Showing a label with the effect on replays its reveal from the first letter; hiding stops it.
    void SetVisible(bool visible) override;

    // A null text counts as empty. Only a label of type "Text" restarts its reveal with the text as its line.
    virtual void SetText(const char* text);
    // Restarts the text effect over these lines (empty lines get no reveal record).
    virtual void SetTextLines(const std::vector<std::string>& lines);

    std::string GetText() const { return text_; }
    void SelectFont(bool primary) { usePrimaryFont_ = primary; }
    // The primary font, or the second one when it is selected and exists.
    BitmapFont* GetActiveFont() const;
    // The control rectangle adjusted by the shift rectangle; left and top are offsets from the position.
    GuiRect GetTextRect() const;
    // The named font of the main resource set becomes the primary font; an unknown name changes nothing.
    void SetFont(const std::string& name);
    // Draws one row of text; row counts rows of the font's height plus "delta_h".
    void RenderLine(const char* text, int row);

    int GetAlign() const { return align_; }
    void SetAlign(int align) { align_ = align; }
    DWORD GetColor() const { return colour_; }
    void SetColor(DWORD colour) { colour_ = colour; }
    // The extra pen offset with which lists draw their items.
    void SetItemOffset(float x, float y)
    {
        itemOffsetX_ = x;
        itemOffsetY_ = y;
    }
    bool IsEffectOn() const { return effectOn_; }
    bool IsEffectRunning() const { return effectRunning_; }
    float GetCountdown() const { return countdown_; }
    const std::vector<RevealLine>& GetRevealLines() const { return revealLines_; }
    ParticleSystem* GetParticleEffect() const { return particle_; }
    int GetDeltaH() const { return deltaH_; }

protected:
    BitmapFont* font_ = nullptr;        // of the main resource set
    BitmapFont* secondFont_ = nullptr;  // of the main resource set; may stay null
    std::string text_;                  // single-byte code page
    int align_ = kAlignLeft;
    DWORD colour_ = 0xFFFFFFFF;
    bool usePrimaryFont_ = true;
    float itemOffsetX_ = 0;
    float itemOffsetY_ = 0;
    float textDx_ = 0;
    float textDy_ = 0;
    GuiRect shift_;
    int deltaH_ = 0;
    bool effectOn_ = false;
    bool effectRunning_ = false;
    float penX_ = kNoPen;
    float penY_ = kNoPen;
    float coeffFx_ = 0;
    ParticleSystem* particle_ = nullptr;  // owned, given back through the particle registry
    float fxCoeffParticle_ = 0;
    float particleDx_ = 0;
    float particleDy_ = 0;
    bool firstMove_ = true;
    float startFxTime_ = 0;
    float countdown_ = 0;
    std::vector<RevealLine> revealLines_;

    // Where the pen is parked while it has no previous position.
    static constexpr float kNoPen = -1000.0f;
    static constexpr float kNoPenLimit = -900.0f;
};
