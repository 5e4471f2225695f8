#pragma once
// Start-up: the hidden-object game kinds become the makers of their kinds in the game factory (the find game
// for kind 0).
void InstallAdventureGameMakers();
