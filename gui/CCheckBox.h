#pragma once
// A latching box-shaped button; check boxes with a non-zero "mutex" in one container form a radio group.
#include "CButton.h"

class CCheckBox : public CButton {
public:
    bool Init() override;
    int GetMutex() override;
    // A radio member cannot be unchecked by clicking it; checking one unchecks the others of its group.
    void OnClick(bool checked) override;

    void SetChecked(bool checked);
    bool IsChecked() const { return state_ == kStatePressed || state_ == kStatePressedHover; }
    // With checked true, every other enabled member of the container's radio group goes back to state 0.
    void UncheckOthers(bool checked);

protected:
    int mutex_ = -1;
};
