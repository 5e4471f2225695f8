#pragma once
// The open modal dialogs, bottom first. While the stack is not empty only its top dialog is updated and gets
// characters and keys, so the layout beneath stands still. The stack does not own the dialogs (their layouts
// do) and may hold one dialog twice.
#include <vector>

class CXDialog;

using ModalDialogStack = std::vector<CXDialog*>;

// The dialogs on the stack, bottom first.
const ModalDialogStack& GetModalDialogStack();
bool IsModalDialogStackEmpty();
// The top dialog; null when the stack is empty.
CXDialog* GetTopModalDialog();

// Null is ignored. Stacks the dialog unless it is modeless; in every case it becomes the focused control,
// visible and enabled.
void PushModalDialog(CXDialog* dialog);
// Null is ignored. Hides and disables the dialog, removes its first occurrence and focuses the new top.
void RemoveModalDialog(CXDialog* dialog);
// Disables, hides and removes every dialog on the stack except keep (null: all). No close event, no sound.
void CloseModalDialogs(CXDialog* keep);
// Empties the stack without touching the dialogs (the layout unload).
void ClearModalDialogStack();
// Removes every occurrence of a dialog that is being destroyed, without touching it.
void ForgetModalDialog(const CXDialog* dialog);
