#pragma once
// The one way to leave for the main menu: the scene manager's request for scene 1, not at once (the switch
// waits its usual 0.5 seconds). The collection dialog, the game flow, the level-parts map and the physics levels
// use it.
void GoToMainMenu();
