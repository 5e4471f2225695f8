#pragma once
// The one place games are constructed: the game flow turns a game record's "game_type" into a new game here.
// The hidden-object kinds are this subsystem's own; the cell-field mini-games build on this subsystem, so
// start-up installs their makers by kind (InstallGameMaker; the adventure's with InstallAdventureGameMakers). A
// kind without a maker makes no game.
#include <cstdint>

class CBaseGame;

// Game kinds, the values of "game_type".
namespace GameKind {
constexpr int32_t FindObject = 0;
constexpr int32_t None = 1;
constexpr int32_t FindSilhouette = 2;
constexpr int32_t CoincidenceObjects = 3;
constexpr int32_t FindDistinction = 4;
constexpr int32_t Puzzle = 5;
constexpr int32_t FindObjectLantern = 6;
constexpr int32_t FindPairObject = 7;
constexpr int32_t LupaFinding = 8;
constexpr int32_t GlassFinding = 9;
constexpr int32_t Tag = 10;
constexpr int32_t FindWords = 11;
constexpr int32_t ReadWords = 12;
constexpr int32_t ClassicPuzzle = 13;
constexpr int32_t Match3 = 14;
constexpr int32_t FindPairMiniGame = 15;
constexpr int32_t MemoryGame = 16;
constexpr int32_t OpenSafeGame = 17;
constexpr int32_t Count = 18;
}  // namespace GameKind

// A new game of the kind, constructed but neither loaded nor initialised; null for kind 1, for a kind outside
// 0..17 and for a kind whose maker is not installed.
CBaseGame* CreateGame(int32_t kind);

using GameMaker = CBaseGame* (*)();
// Installs (or, with null, removes) the maker of a kind; kinds outside 0..17 are ignored.
void InstallGameMaker(int32_t kind, GameMaker maker);
// Whether a maker is installed for the kind (the start-up test lists the kinds still without one).
bool HasGameMaker(int32_t kind);
// Removes every maker (tests).
void ResetGameMakers();
