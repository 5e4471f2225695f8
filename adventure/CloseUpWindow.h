#pragma once
// The close-up (sub-sub-location) window of a hidden-object scene: the dialog "subsublocation_dlg" open alone
// on the modal stack, and the number of the place it shows, which picks the world objects drawn inside it.
// PLACEHOLDER until the window's dialog class is built: the dialog is found for real, but no number is kept
// for it yet (GetSubSubLocationNumber answers -1, the number of a closed window), so no object of a close-up
// window is drawn or hit.
class CXDialog;

// The top modal dialog when the stack holds exactly that one dialog, named "subsublocation_dlg"; else null.
CXDialog* FindActiveSubSubLocationDialog();

// The number the find game stored in the window when it opened it; -1 for null or a closed window.
int GetSubSubLocationNumber(const CXDialog* window);
