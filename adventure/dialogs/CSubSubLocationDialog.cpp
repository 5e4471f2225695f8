/*
 * Closing resets the place number after the base close has run, and the finder tests the stack's
 * size first, so it never asks an empty stack for its front.
 */
#include "CSubSubLocationDialog.h"

#include "ModalDialogStack.h"

void CSubSubLocationDialog::Close(bool ok)
{
    CXDialog::Close(ok);
    windowNumber_ = -1;
}

CXDialog* FindActiveSubSubLocationDialog()
{
    const ModalDialogStack& stack = GetModalDialogStack();
    if (stack.size() != 1 || !stack.front() || stack.front()->GetName() != kSubSubLocationDialogName) return nullptr;
    return stack.front();
}
