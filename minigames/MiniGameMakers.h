#pragma once
// Start-up hands the game factory the makers of the cell-field mini-games, by game kind: 5 the swap puzzle,
// 10 the 15-puzzle (which reports kind 5), 11 the word search, 12 the letter rows, 13 the jigsaw, 15 find-pair,
// 16 memory and 17 open-safe.
void InstallMiniGameMakers();
