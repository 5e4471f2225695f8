// The game factory: kinds outside the table and kind 1 make nothing, an installed maker makes its kind's game.
#include <gtest/gtest.h>

#include <memory>

#include "CBaseGame.h"
#include "GameFactory.h"

namespace {

// The least a concrete game needs: fixed answers for the pure virtual methods, and a kind by which
// a test can tell that this maker was the one called.
class KindTwelveGame : public CBaseGame {
public:
    KindTwelveGame() { gameKind = GameKind::ReadWords; }
    bool IsComplete() override { return false; }
    bool IsFinished() override { return false; }
    bool IsFailed() override { return false; }
    bool Load(const TGame&) override { return true; }
    bool SaveState(GameResult*) override { return true; }
    bool Restore(const GameResult&, bool) override { return true; }
};

CBaseGame* MakeKindTwelve()
{
    return new KindTwelveGame;
}

class GameFactoryTest : public ::testing::Test {
protected:
    // Installed makers outlive the test that installed them, so each test puts the table back for
    // the next.
    void TearDown() override { ResetGameMakers(); }
};

TEST_F(GameFactoryTest, InstalledMakerMakesItsKindOnly)
{
    InstallGameMaker(GameKind::ReadWords, MakeKindTwelve);
    // The factory hands over a raw pointer that the caller owns.
    std::unique_ptr<CBaseGame> game(CreateGame(GameKind::ReadWords));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameKind, GameKind::ReadWords);
    EXPECT_EQ(CreateGame(GameKind::Tag), nullptr);
    // Installing a null maker takes the kind out again.
    InstallGameMaker(GameKind::ReadWords, nullptr);
    EXPECT_EQ(CreateGame(GameKind::ReadWords), nullptr);
}

TEST_F(GameFactoryTest, KindsOutsideTheTableAndKindOneMakeNothing)
{
    // Tries -1 and Count as well, one step outside the table at each end; neither may be stored.
    for (int32_t kind = -1; kind <= GameKind::Count; ++kind) InstallGameMaker(kind, MakeKindTwelve);
    for (int32_t kind : {-1, GameKind::None, GameKind::Count, 1000}) {
        EXPECT_EQ(CreateGame(kind), nullptr) << kind;
        EXPECT_FALSE(HasGameMaker(kind)) << kind;
    }
}

}  // namespace
