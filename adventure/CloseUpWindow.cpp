#include "CloseUpWindow.h"

#include "CXDialog.h"
#include "ModalDialogStack.h"

CXDialog* FindActiveSubSubLocationDialog()
{
    const ModalDialogStack& stack = GetModalDialogStack();
    if (stack.size() != 1 || !stack.front()) return nullptr;
    return stack.front()->GetName() == kSubSubLocationDialogName ? stack.front() : nullptr;
}

int GetSubSubLocationNumber(const CXDialog*)
{
    return -1;
}
