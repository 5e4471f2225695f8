#pragma once
// A horizontal slider: a bar whose visible part grows with a value in percent, and a handle button child that
// the player drags or places by clicking the bar. Fires code 9 whenever the player changes the value.
#include "CBaseGui.h"

class CButton;

class CStatusCheck : public CBaseGui {
public:
    void Render() override;
    void Update(float dt) override;
    bool Init() override;

    // Sets the value and places the handle at the same fraction of the width.
    void SetValue(int percent);
    int GetValue() const { return curPosPer_; }
    bool IsDragging() const { return dragging_; }
    // The handle child (id "act_but_id"); null when it is missing or not a button.
    CButton* GetHandle() const;

protected:
    // Takes the new value; fires code 9 when it changed.
    void ChangeValue(int percent);

    int curPosPer_ = 0;
    int actButId_ = 0;
    float grabX_ = 0;
    float grabY_ = 0;
    bool dragging_ = false;
    bool handleWasPressed_ = false;
    bool wasDown_ = false;
    int widthEdge_ = 0;
};
