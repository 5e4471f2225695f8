#pragma once
// The inventory strip of layout 2 is a control of the strip library, which sits above the adventure: the
// strip library installs here how a strip is rebuilt keeping its selection, and the game flow asks for it when
// a game starts. Until installed nothing is rebuilt.
class CBaseGui;

using InventoryRebuilder = void (*)(CBaseGui* strip);

void InstallInventoryRebuilder(InventoryRebuilder rebuilder);
// Nothing for null or while none is installed.
void RebuildInventoryKeepingSelection(CBaseGui* strip);
