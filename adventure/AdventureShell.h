#pragma once
// Hands the adventure's services to the shell's table at start-up: the location list, the location release,
// the achievements, and the game flow that the hidden-object scene hosts.
void InstallAdventureShellServices();
