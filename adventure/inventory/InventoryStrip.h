#pragma once
// The HUD's inventory strip ("inventory" of the hidden-object layout) as the games reach it. The strip is built
// above the adventure (it reads the world's descriptions), so start-up installs these operations
// (RegisterStripControls); each does nothing for a control that is not an inventory strip.
#include <string>

#include "hgeVector.h"

class CBaseGui;

inline constexpr const char* kInventoryStripName = "inventory";

struct InventoryStripOperations {
    // A closed strip starts opening for an arriving item.
    void (*openForArrival)(CBaseGui* strip) = nullptr;
    hgeVector (*hotSpot)(CBaseGui* strip) = nullptr;
    // The item arrived: a new slot, or the count of its slot refreshed.
    void (*addItem)(CBaseGui* strip, const std::string& name) = nullptr;
    void (*refreshItem)(CBaseGui* strip, const std::string& name) = nullptr;
    void (*removeItem)(CBaseGui* strip, const std::string& name) = nullptr;
    void (*rebuildKeepSelection)(CBaseGui* strip) = nullptr;
    std::string (*currentItemName)(CBaseGui* strip) = nullptr;
};

// Replaces the operations (a default-made record removes them).
void InstallInventoryStripOperations(const InventoryStripOperations& operations);
// Whether start-up installed them (the start-up test lists the hooks still empty).
bool HasInventoryStripOperations();

// The strip of the hidden-object layout, or null.
CBaseGui* FindInventoryStrip();
void OpenInventoryForArrival(CBaseGui* strip);
// The strip's hot spot; (0, 0) without a strip or the operations.
hgeVector InventoryHotSpot(CBaseGui* strip);
void AddInventoryItem(CBaseGui* strip, const std::string& name);
void RefreshInventoryItem(CBaseGui* strip, const std::string& name);
void RemoveInventoryItem(CBaseGui* strip, const std::string& name);
void RebuildInventoryKeepSelection(CBaseGui* strip);
// The strip's current item; empty without one.
std::string CurrentInventoryItemName(CBaseGui* strip);
