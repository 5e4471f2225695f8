/*
 * Forwards strip rebuilds through one function pointer; installing another replaces it, and null
 * turns rebuilding off.
 */
#include "InventoryRebuild.h"

namespace {
InventoryRebuilder g_rebuilder = nullptr;
}

void InstallInventoryRebuilder(InventoryRebuilder rebuilder)
{
    g_rebuilder = rebuilder;
}

void RebuildInventoryKeepingSelection(CBaseGui* strip)
{
    if (strip && g_rebuilder) g_rebuilder(strip);
}
