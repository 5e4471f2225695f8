/*
 * A checked cast yields null for a null pointer and for another dialog class alike.
 */
#include "CloseUpWindow.h"

int GetSubSubLocationNumber(const CXDialog* window)
{
    const auto* closeUp = dynamic_cast<const CSubSubLocationDialog*>(window);
    return closeUp ? closeUp->GetWindowNumber() : -1;
}
