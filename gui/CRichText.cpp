/*
 * Breaks its text into rows that fit the text rectangle and draws those from firstLine_ on.
 * SetText and SetVisible wrap at once; typing changes text_ directly, so Render first compares the
 * wrap key and wraps again if anything in it differs. The wheel moves firstLine_ through Scroll,
 * and VisibleRows gives the number of rows to both.
 */
#include "CRichText.h"

#include <algorithm>

#include "BitmapFont.h"
#include "EngineGlobal.h"
#include "ScalarText.h"

namespace {

void SplitTokens(const std::string& text, std::vector<std::string>* tokens)
{
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == kRichTextBreak) {
            // Empty words are dropped, so a run of spaces counts as one. The clear that follows is
            // needed because a moved-from string has unspecified content.
            if (!word.empty()) tokens->push_back(std::move(word));
            word.clear();
            if (c == kRichTextBreak) tokens->emplace_back(1, kRichTextBreak);
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) tokens->push_back(std::move(word));
}

}  // namespace

bool CRichText::Init()
{
    if (!CEditField::Init()) return false;
    TextToValue(GetParam("font_height").c_str(), &fontHeight_);
    // A copy, so that SetText does not read from the string it is rewriting.
    const std::string initial = text_;
    SetText(initial.c_str());
    SetImageSet(0);
    return true;
}

void CRichText::WrapLines(std::vector<std::string>* lines)
{
    if (!lines) return;
    lines->clear();
    BitmapFont* font = GetActiveFont();
    if (!font) return;
    const float scale = font->GetScale();
    // Widths are measured at scale 1; the font's own scale must be put back on the way out.
    font->SetScale(1.0f);
    std::vector<std::string> tokens;
    SplitTokens(text_, &tokens);
    const float wrap = static_cast<float>(GetTextRect().right);
    std::string row;
    for (const std::string& token : tokens) {
        if (token.size() == 1 && token[0] == kRichTextBreak) {
            // An empty row is kept too, so two breaks together give a blank line.
            lines->push_back(row);
            row.clear();
            continue;
        }
        const float tokenWidth = font->GetStringWidth(token.c_str(), true);
        // With a wrap width of 100, a row of 70 and a word of 40 start a new row. A word of 100 or
        // more never does: it joins the current row.
        if (font->GetStringWidth(row.c_str(), true) + tokenWidth > wrap && tokenWidth < wrap) {
            lines->push_back(row);
            row.clear();
        }
        row += token;
        row.push_back(' ');
    }
    if (!tokens.empty()) lines->push_back(row);
    font->SetScale(scale);
}

int CRichText::VisibleRows() const
{
    BitmapFont* font = GetActiveFont();
    if (!font || font->GetHeight() <= 0) return 0;
    // Whole rows only: a height of 100 and a font height of 16 give 6.
    const int fit = static_cast<int>(static_cast<float>(GetTextRect().bottom) / font->GetHeight());
    return std::max(0, std::min(static_cast<int>(lines_.size()), fit));
}

int CRichText::Scroll(int rows)
{
    const int visible = VisibleRows();
    if (!GetActiveFont()) return 0;
    const int first = firstLine_ + rows;
    // A step past either end is refused whole, not shortened: with 10 lines, 6 visible and
    // firstLine_ 3, a step of 2 leaves it at 3.
    if (first >= 0 && first + visible <= static_cast<int>(lines_.size())) firstLine_ = first;
    return visible;
}

float CRichText::GetTextHeight()
{
    BitmapFont* font = GetActiveFont();
    return font ? font->GetHeight() * static_cast<float>(lines_.size()) : 0.0f;
}

void CRichText::Render()
{
    RewrapIfChanged();
    // CText's own Render is passed over, because the rows are drawn one by one below.
    CAnimObject::Render();
    if (!GetActiveFont()) return;
    const int rows = VisibleRows();
    // A shorter text than before must not leave the view past its last row.
    const int count = static_cast<int>(lines_.size());
    if (firstLine_ + rows > count) firstLine_ = std::max(0, count - rows);
    for (int i = firstLine_; i < firstLine_ + rows; ++i) RenderLine(lines_[static_cast<size_t>(i)].c_str(), i - firstLine_);
}

void CRichText::Update(float dt)
{
    CEditField::Update(dt);
    // The sign is turned so that a positive wheel value moves toward the first line.
    Scroll(g_Hge ? -g_Hge->Input_GetMouseWheel() : 0);
}

void CRichText::SetText(const char* text)
{
    CEditField::SetText(text);
    Rewrap();
    SetTextLines(lines_);
}

void CRichText::SetVisible(bool visible)
{
    CText::SetVisible(visible);
    Rewrap();
    SetTextLines(lines_);
}

void CRichText::Rewrap()
{
    WrapLines(&lines_);
    const BitmapFont* font = GetActiveFont();
    // The key holds what WrapLines depends on; the scale is absent because measuring ignores it. A
    // new dependency needs a field here and a comparison in RewrapIfChanged.
    wrapKey_.text = text_;
    wrapKey_.font = font;
    wrapKey_.width = GetTextRect().right;
    wrapKey_.proportion = font ? font->GetProportion() : 0;
    wrapKey_.tracking = font ? font->GetTracking() : 0;
    wrapKey_.valid = true;
}

void CRichText::RewrapIfChanged()
{
    const BitmapFont* font = GetActiveFont();
    if (wrapKey_.valid && wrapKey_.text == text_ && wrapKey_.font == font && wrapKey_.width == GetTextRect().right &&
        wrapKey_.proportion == (font ? font->GetProportion() : 0) && wrapKey_.tracking == (font ? font->GetTracking() : 0))
        return;
    Rewrap();
}
