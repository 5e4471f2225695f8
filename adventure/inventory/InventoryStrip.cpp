/*
 * Forwards each inventory call to a function pointer in one shared operations record, so callers
 * need no knowledge of the strip's class. Callers find the strip first, then pass it to the other
 * functions. A null strip or an unset pointer turns a call into nothing, or into (0, 0) or an
 * empty name where a value is returned.
 */
#include "InventoryStrip.h"

#include "GuiLayout.h"
#include "GuiManager.h"

namespace {

InventoryStripOperations g_operations;

}  // namespace

void InstallInventoryStripOperations(const InventoryStripOperations& operations)
{
    g_operations = operations;
}

bool HasInventoryStripOperations()
{
    return g_operations.addItem != nullptr;
}

CBaseGui* FindInventoryStrip()
{
    return FindGuiControl(kLayoutHiding, kInventoryStripName);
}

void OpenInventoryForArrival(CBaseGui* strip)
{
    if (strip && g_operations.openForArrival) g_operations.openForArrival(strip);
}

hgeVector InventoryHotSpot(CBaseGui* strip)
{
    return strip && g_operations.hotSpot ? g_operations.hotSpot(strip) : hgeVector(0, 0);
}

void AddInventoryItem(CBaseGui* strip, const std::string& name)
{
    if (strip && g_operations.addItem) g_operations.addItem(strip, name);
}

void RefreshInventoryItem(CBaseGui* strip, const std::string& name)
{
    if (strip && g_operations.refreshItem) g_operations.refreshItem(strip, name);
}

void RemoveInventoryItem(CBaseGui* strip, const std::string& name)
{
    if (strip && g_operations.removeItem) g_operations.removeItem(strip, name);
}

void RebuildInventoryKeepSelection(CBaseGui* strip)
{
    if (strip && g_operations.rebuildKeepSelection) g_operations.rebuildKeepSelection(strip);
}

std::string CurrentInventoryItemName(CBaseGui* strip)
{
    return strip && g_operations.currentItemName ? g_operations.currentItemName(strip) : std::string();
}
