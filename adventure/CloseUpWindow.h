#pragma once
// The close-up (sub-sub-location) window of a hidden-object scene: the dialog "subsublocation_dlg" open alone
// on the modal stack (FindActiveSubSubLocationDialog), and the number of the place it shows, which picks the
// world objects drawn inside it.
#include "CSubSubLocationDialog.h"

// The number the find game stored in the window when it opened it; -1 for null, a closed window or a dialog
// of another class.
int GetSubSubLocationNumber(const CXDialog* window);
