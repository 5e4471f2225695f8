/*
 * Keeps the open modal dialogs in one vector whose back is the top, and changes visibility,
 * enabling and focus along with it.
 */
#include "ModalDialogStack.h"

#include <algorithm>

#include "CXDialog.h"
#include "GuiManager.h"

namespace {

ModalDialogStack& Stack()
{
    // Never deleted, so the stack stays usable while other static objects are destroyed at exit.
    static ModalDialogStack* stack = new ModalDialogStack;
    return *stack;
}

}  // namespace

const ModalDialogStack& GetModalDialogStack()
{
    return Stack();
}

bool IsModalDialogStackEmpty()
{
    return Stack().empty();
}

CXDialog* GetTopModalDialog()
{
    return Stack().empty() ? nullptr : Stack().back();
}

void PushModalDialog(CXDialog* dialog)
{
    if (!dialog) return;
    if (!dialog->IsModeless()) Stack().push_back(dialog);
    SetFocusedControl(dialog);
    dialog->SetVisible(true);
    dialog->SetEnabled(true);
}

void RemoveModalDialog(CXDialog* dialog)
{
    if (!dialog) return;
    dialog->SetVisible(false);
    dialog->SetEnabled(false);
    // A modeless dialog was never stacked, so the focus stays where it is.
    if (dialog->IsModeless()) return;
    ModalDialogStack& stack = Stack();
    if (auto it = std::find(stack.begin(), stack.end(), dialog); it != stack.end()) stack.erase(it);
    if (!stack.empty()) SetFocusedControl(stack.back());
}

void CloseModalDialogs(CXDialog* keep)
{
    ModalDialogStack& stack = Stack();
    // The copy still names the dialogs after the stack shrinks: with A, B, C and keep B, the stack
    // becomes B, then A and C are disabled and hidden.
    const ModalDialogStack closing = stack;
    std::erase_if(stack, [keep](CXDialog* d) { return d != keep; });
    for (CXDialog* dialog : closing) {
        if (dialog == keep) continue;
        dialog->SetEnabled(false);
        dialog->SetVisible(false);
    }
}

void ClearModalDialogStack()
{
    Stack().clear();
}

void ForgetModalDialog(const CXDialog* dialog)
{
    std::erase(Stack(), dialog);
}
