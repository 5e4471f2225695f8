#pragma once
// A modeless dialog (never on the modal stack) of a top, a stretchable middle and a bottom image, with a title
// and a word-wrapped description. It keeps itself on the screen and answers no hit test, so it never takes the
// pointer.
#include <string>

#include "CXDialog.h"

class CRichText;

class CToolTip : public CXDialog {
public:
    void Render() override;
    // Kept on the screen: its width and body height stay inside the virtual screen.
    void SetPos(float x, float y) override;
    bool HitTest(float px, float py) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;
    bool IsModeless() override;

    void SetTitle(const std::string& title);
    // Needs the "desc_text", "up", "middle" and "down" children (else null, nothing changed); the body height
    // follows the description's text height.
    CBaseGui* SetDescription(const std::string& text);
    float GetBodyHeight() const { return bodyHeight_; }

protected:
    CBaseGui* up_ = nullptr;
    CBaseGui* middle_ = nullptr;
    CBaseGui* down_ = nullptr;
    CBaseGui* sptDesc_ = nullptr;
    CBaseGui* titleText_ = nullptr;
    CBaseGui* descText_ = nullptr;
    float bodyHeight_ = 100.0f;
};
