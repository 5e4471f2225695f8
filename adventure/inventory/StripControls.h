#pragma once
// Makes the strip and the inventory creatable by their class names (and the strip by its type), and hands the
// games the inventory's operations (adventure/inventory/InventoryStrip.h); start-up calls it. They use the
// hidden-object world and the profiles, so they are built above both.
void RegisterStripControls();
