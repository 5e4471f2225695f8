/*
 * Registers the makers of two strip controls and installs the callback that rebuilds a strip while
 * keeping its selection.
 */
#include "StripControls.h"

#include <memory>

#include "CInventory.h"
#include "CMultiElement.h"
#include "GuiClassFactory.h"
#include "InventoryRebuild.h"

void RegisterStripControls()
{
    RegisterGuiClass("CMultiElement", [] { return std::unique_ptr<CBaseGui>(new CMultiElement); });
    RegisterGuiClass("CInventory", [] { return std::unique_ptr<CBaseGui>(new CInventory); });
    InstallInventoryRebuilder([](CBaseGui* strip) {
        // A strip that is no CMultiElement fails the cast and is left alone.
        if (auto* multi = dynamic_cast<CMultiElement*>(strip)) multi->RebuildKeepSelection();
    });
}
