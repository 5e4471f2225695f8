// Start-up's makers of the cell-field mini-games: each kind makes its class, the 15-puzzle reporting the swap
// puzzle's kind, and the kinds the mini-games do not build stay without a maker.
#include <memory>

#include <gtest/gtest.h>

#include "CClassicPuzzle.h"
#include "CFindPairMiniGame.h"
#include "CFindWords.h"
#include "CMemoryGame.h"
#include "COpenSafeGame.h"
#include "CReadWords.h"
#include "CTag.h"
#include "GameFactory.h"
#include "MiniGameMakers.h"

namespace {

// Every instance has the same signature, so the table below can hold them as plain function
// pointers. A class derived from T passes too, and null does not.
template <class T>
bool Is(CBaseGame* game)
{
    return dynamic_cast<T*>(game) != nullptr;
}

TEST(MiniGameMakers, EachKindMakesItsGame)
{
    // Starts from an empty table, so each maker found below comes from the install call.
    ResetGameMakers();
    InstallMiniGameMakers();
    struct Case {
        int kind;
        bool (*is)(CBaseGame*);
        int reported;
    };
    const Case cases[] = {
        {GameKind::Puzzle, Is<CPuzzleGame>, GameKind::Puzzle},
        {GameKind::Tag, Is<CTag>, GameKind::Puzzle},
        {GameKind::FindWords, Is<CFindWords>, GameKind::FindWords},
        {GameKind::ReadWords, Is<CReadWords>, GameKind::ReadWords},
        {GameKind::ClassicPuzzle, Is<CClassicPuzzle>, GameKind::ClassicPuzzle},
        {GameKind::FindPairMiniGame, Is<CFindPairMiniGame>, GameKind::FindPairMiniGame},
        {GameKind::MemoryGame, Is<CMemoryGame>, GameKind::MemoryGame},
        {GameKind::OpenSafeGame, Is<COpenSafeGame>, GameKind::OpenSafeGame},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBaseGame> game(CreateGame(c.kind));
        ASSERT_NE(game, nullptr) << c.kind;
        EXPECT_TRUE(c.is(game.get())) << c.kind;
        EXPECT_EQ(game->gameKind, c.reported) << c.kind;
    }
    // The table cannot show this: the tag game reports the same kind, and the cast to CPuzzleGame
    // would also accept a derived class. The temporary owner lives until the end of the whole
    // expression, so the game still exists while it is checked.
    EXPECT_FALSE(Is<CTag>(std::unique_ptr<CBaseGame>(CreateGame(GameKind::Puzzle)).get()));
    for (int kind : {GameKind::FindObject, GameKind::FindDistinction, GameKind::GlassFinding})
        EXPECT_FALSE(HasGameMaker(kind)) << kind << " is the adventure's";
    // Leaves no makers behind for the tests that follow.
    ResetGameMakers();
}

}  // namespace
