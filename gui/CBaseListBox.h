#pragma once
// The list box. PLACEHOLDER until the list boxes are built: only what the shell calls, and the class is not yet
// creatable from a layout (entries naming it are skipped).
#include "CBaseGui.h"

class CBaseListBox : public CBaseGui {
public:
    // Lets items of the list (and lists chained to it) be dragged.
    void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }
    bool IsDragEnabled() const { return dragEnabled_; }

protected:
    bool dragEnabled_ = false;
};
