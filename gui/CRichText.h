#pragma once
// An edit field that word-wraps its text into rows, takes '@' as a forced line break and scrolls by whole rows
// with the mouse wheel.
#include <string>
#include <vector>

#include "CEditField.h"

class BitmapFont;

class CRichText : public CEditField {
public:
    // Draws the image and the visible rows only (no children, overlay or decorative animation).
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void SetVisible(bool visible) override;
    void SetText(const char* text) override;

    // The wrapped rows of the text; each ends with a space.
    void WrapLines(std::vector<std::string>* lines);
    // Moves the top row by rows when the view stays within the lines; returns the number of visible rows.
    int Scroll(int rows);
    // Font height times the number of rows; 0 without a font.
    float GetTextHeight();

    const std::vector<std::string>& GetLines() const { return lines_; }
    int GetFirstLine() const { return firstLine_; }

protected:
    // How many rows fit in the text rectangle, at most the number of lines; 0 without a font.
    int VisibleRows() const;
    // Wraps the text into the rows; drawing re-wraps only when what the wrap depends on has changed, so a
    // still text is drawn without allocating.
    void Rewrap();
    void RewrapIfChanged();

    struct WrapKey {
        std::string text;
        const BitmapFont* font = nullptr;
        int width = 0;
        float proportion = 0;
        float tracking = 0;
        bool valid = false;
    };
    WrapKey wrapKey_;

    float fontHeight_ = 10.0f;  // read from the layout, not used
    std::vector<std::string> lines_;
    int firstLine_ = 0;
};

// Forces a line break in a rich text.
constexpr char kRichTextBreak = '@';
