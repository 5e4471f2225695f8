#pragma once
// The close-up window of the hidden-object scene ("subsublocation_dlg"): a plain dialog that remembers the
// number of the place it shows, set by the find game when it opens the window. While it is the only open
// dialog no other dialog opens, and the shell draws no backdrop behind it.
#include "CXDialog.h"

class CSubSubLocationDialog : public CXDialog {
public:
    // Closes as every dialog does and forgets the place.
    void Close(bool ok) override;

    int GetWindowNumber() const { return windowNumber_; }
    void SetWindowNumber(int number) { windowNumber_ = number; }

private:
    int windowNumber_ = -1;  // none
};

// The open close-up window: the top dialog when it is the only one on the modal stack and it is named
// "subsublocation_dlg"; null otherwise.
CXDialog* FindActiveSubSubLocationDialog();
