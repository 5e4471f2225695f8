/*
 * Connects the concrete strip classes to code that knows only the base control. Registration adds
 * a creator for each class name, then installs a record of captureless lambdas, which convert to
 * plain function pointers. Each lambda casts the control it gets at run time, so a control of
 * another class, or null, falls through without effect or yields a neutral value.
 */
#include "StripControls.h"

#include <memory>

#include "CInventory.h"
#include "CMultiElement.h"
#include "GuiClassFactory.h"
#include "InventoryStrip.h"

namespace {

CInventory* AsInventory(CBaseGui* control)
{
    return dynamic_cast<CInventory*>(control);
}

InventoryStripOperations InventoryOperations()
{
    InventoryStripOperations ops;
    ops.openForArrival = [](CBaseGui* strip) {
        // Only the closed state is changed, so an item arriving while the strip is in another
        // state does not restart the opening.
        if (CInventory* inventory = AsInventory(strip); inventory && inventory->GetState() == CInventory::kStateClosed)
            inventory->SetState(CInventory::kStateOpeningForArrival);
    };
    ops.hotSpot = [](CBaseGui* strip) {
        auto* element = dynamic_cast<CMultiElement*>(strip);
        return element ? element->GetHotSpot() : hgeVector(0, 0);
    };
    ops.addItem = [](CBaseGui* strip, const std::string& name) {
        if (CInventory* inventory = AsInventory(strip)) inventory->AddObject(name, 0, -1);
    };
    ops.refreshItem = [](CBaseGui* strip, const std::string& name) {
        if (CInventory* inventory = AsInventory(strip)) inventory->UpdateObject(name, 0);
    };
    ops.removeItem = [](CBaseGui* strip, const std::string& name) {
        // The cast goes to CMultiElement, not CInventory, so this works on a plain CMultiElement
        // too.
        if (auto* element = dynamic_cast<CMultiElement*>(strip)) element->RemoveItem(name);
    };
    ops.rebuildKeepSelection = [](CBaseGui* strip) {
        if (auto* element = dynamic_cast<CMultiElement*>(strip)) element->RebuildKeepSelection();
    };
    ops.currentItemName = [](CBaseGui* strip) {
        auto* element = dynamic_cast<CMultiElement*>(strip);
        return element ? element->GetCurrentItemName() : std::string();
    };
    return ops;
}

}  // namespace

void RegisterStripControls()
{
    RegisterGuiClass("CMultiElement", [] { return std::unique_ptr<CBaseGui>(new CMultiElement); });
    RegisterGuiClass("CInventory", [] { return std::unique_ptr<CBaseGui>(new CInventory); });
    InstallInventoryStripOperations(InventoryOperations());
}
