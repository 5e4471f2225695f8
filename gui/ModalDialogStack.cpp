#include "ModalDialogStack.h"

namespace {
ModalDialogStack g_stack;
}

const ModalDialogStack& GetModalDialogStack() { return g_stack; }
bool IsModalDialogStackEmpty() { return g_stack.empty(); }
CXDialog* GetTopModalDialog() { return nullptr; }
void PushModalDialog(CXDialog*) {}
void RemoveModalDialog(CXDialog*) {}
void CloseModalDialogs(CXDialog*) {}
void ClearModalDialogStack() { g_stack.clear(); }
