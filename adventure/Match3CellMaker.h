#pragma once
// How the world makes the object of a match-3 cell (type 2). The cell class belongs to the mini-games, which
// build on this subsystem: start-up installs their maker (InstallMatch3Makers); without one a cell is made as
// the animated object the cell derives from.
class CWorldObject;

using Match3CellMaker = CWorldObject* (*)();

// Null puts the default back.
void InstallMatch3CellMaker(Match3CellMaker maker);
CWorldObject* MakeMatch3Cell();
