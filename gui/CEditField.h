#pragma once
// A label the player can type into. While editing, the caret is a '|' inside the text itself, drawn by the
// font like any other letter; it is removed when editing ends. Enter and a click outside accept (code 6),
// Escape cancels (code 7) and keeps what was typed.
#include "CText.h"

class CEditField : public CText {
public:
    static constexpr char kCaret = '|';
    static constexpr int kNoLimit = -1;

    void Update(float dt) override;
    bool Init() override;
    void OnChar(char c) override;
    // Windows key codes: End, Home, Left, Right, Delete.
    void OnKey(int key) override;
    // While editing, a text set from outside gets the caret at its end.
    void SetText(const char* text) override;

    // Puts the caret at the end of the text and takes the focus.
    void StartEdit();
    bool IsEditing() const { return editing_ != 0; }
    int GetCaret() const { return caret_; }
    int GetCharCount() const { return charCount_; }
    bool IsAutoEdit() const { return autoEdit_; }

protected:
    // Leaves editing: the caret goes, the focus is cleared and the event fires.
    void EndEdit(int event);

    int editing_ = 0;
    int caret_ = 0;
    bool autoEdit_ = false;
    int charCount_ = kNoLimit;
};
