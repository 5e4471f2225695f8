#pragma once
// Hands the hidden-object adventure's services to the shell's table at start-up.

void InstallAdventureServices();
