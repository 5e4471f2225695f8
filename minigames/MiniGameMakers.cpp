/*
 * Registers one maker function per game kind, so that the factory can create these games without
 * knowing their classes.
 */
#include "MiniGameMakers.h"

#include "CClassicPuzzle.h"
#include "CFindPairMiniGame.h"
#include "CFindWords.h"
#include "CMemoryGame.h"
#include "COpenSafeGame.h"
#include "CPuzzleGame.h"
#include "CReadWords.h"
#include "CTag.h"
#include "GameFactory.h"

namespace {

// Each class gets its own plain function, whose address is what gets registered. The game is a
// bare `new`, so whoever calls the maker takes it over.
template <class Game>
CBaseGame* Make()
{
    return new Game;
}

}  // namespace

void InstallMiniGameMakers()
{
    InstallGameMaker(GameKind::Puzzle, Make<CPuzzleGame>);
    InstallGameMaker(GameKind::Tag, Make<CTag>);
    InstallGameMaker(GameKind::FindWords, Make<CFindWords>);
    InstallGameMaker(GameKind::ReadWords, Make<CReadWords>);
    InstallGameMaker(GameKind::ClassicPuzzle, Make<CClassicPuzzle>);
    InstallGameMaker(GameKind::FindPairMiniGame, Make<CFindPairMiniGame>);
    InstallGameMaker(GameKind::MemoryGame, Make<CMemoryGame>);
    InstallGameMaker(GameKind::OpenSafeGame, Make<COpenSafeGame>);
}
