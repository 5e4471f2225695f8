#pragma once
// A picture that can be made selectable: it shows a selection sprite under the mouse and remembers the one
// background that was clicked last.
#include "CBaseGui.h"

class hgeSprite;

class CBackGround : public CBaseGui {
public:
    ~CBackGround() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;

    bool IsSelectable() const { return selectable_; }
    hgeSprite* GetSelectionSprite() const { return selectSprite_; }

    // The background clicked last; null at start. Compared only: it may name a destroyed control's address.
    static CBackGround* GetSelected();
    static void ResetSelectedForTesting();

protected:
    bool selectable_ = false;
    bool wasDown_ = false;
    hgeSprite* selectSprite_ = nullptr;  // of the main resource set
};
