#pragma once
// Start-up: the physics scene's hooks (the instrument library and world, the placement and the level session it
// hosts), the frame function's force records and the mini-game reset of the shell's table.
void InstallPhysicsScene();
