#pragma once
// Hands the adventure's services to the shell's table at start-up: the location release and the achievements.
void InstallAdventureShellServices();
