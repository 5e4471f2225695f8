// The 15-puzzle: a piece beside the hole slides into it, any other click only plays the sound; every deal can be
// solved by such moves (checked over many seeds against the classic rule and by solving some); a dealt puzzle is
// solved by clicks to its time bonus, also after a save and a restore mid-game.
#include <algorithm>
#include <string>
#include <vector>

#include "CTag.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"
#include "SlidingPuzzleSolver.h"

namespace {

// The won-puzzle test expects exactly the 500 of best_bonus. click_score is 10, yet the move test
// expects a total of 0, so this puzzle must not pay for clicks.
const std::vector<std::string> kParams = {"effect_coeff:10", "click_score:10", "best_time:300",
                                          "best_bonus:500",  "no_bonus:5"};

// The classic rule for a grid of even width: with the hole's row counted from the bottom (1 for the last), a
// layout is solvable when that row and the inversions of the other pieces have different parity.
bool ClassicSolvable(const std::vector<int>& pieceAt, int columns, int rows, int hole)
{
    // For 4 x 4 pieces in order with the hole last there are 0 inversions and the hole's row is 4
    // - 15 / 4 = 1; the sum 1 is odd, so the layout is solvable. Swapping two neighbouring pieces
    // adds one inversion, the sum becomes 2 and the layout is not.
    int inversions = 0;
    int holeRow = 0;
    for (size_t i = 0; i < pieceAt.size(); ++i) {
        if (pieceAt[i] == hole) {
            holeRow = rows - static_cast<int>(i) / columns;
            continue;
        }
        for (size_t j = i + 1; j < pieceAt.size(); ++j)
            if (pieceAt[j] != hole && pieceAt[j] < pieceAt[i]) ++inversions;
    }
    return (inversions + holeRow) % 2 == 1;
}

// Flattens a layout keyed by (column, row) into a list read row by row: with 4 columns, cell {2,
// 1} goes to index 1 * 4 + 2 = 6. Each cell has to be in the layout, because a missing one would
// stay 0 and pass for piece 0.
std::vector<int> PiecesOf(const FieldLayout& layout, int columns)
{
    std::vector<int> pieceAt(layout.size());
    for (const auto& [cell, piece] : layout) pieceAt[static_cast<size_t>(cell.second * columns + cell.first)] = piece;
    return pieceAt;
}

// Sets up a 400 x 400 field of 16 pieces, which makes a 4 x 4 grid whose piece 15 is the hole. The
// helpers convert between the two ways of naming a cell: the (column, row) key of the game and the
// row-by-row index of the solver.
class TagGame : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddPuzzlePictures(400, 400, 100);
        SwitchToTestLocation();
        vfs_.Add(kPath, PuzzleXml(400, 400, 16, 200, 100));
    }
    static constexpr const char* kPath = "Data/Test/tag.xml";

    void Click(CTag& game, CellKey cell)
    {
        const hgeVector at = CellCentre(cell, game.desc.field_data);
        ClickGame(game, at.x, at.y);
    }
    // The pieces in order but for two in the middle, with the hole moved to the cell by sliding it along the
    // bottom row and up.
    static std::map<CellKey, int> HoleAt(CellKey hole)
    {
        // For the hole at {0, 2} it slides from index 15 through 14, 13 and 12 to column 0, then
        // up to 8. Each step swaps the hole with its neighbour, as a real move does.
        std::vector<int> pieceAt(16);
        for (int i = 0; i < 16; ++i) pieceAt[static_cast<size_t>(i)] = i;
        int at = 15;
        auto slide = [&](int to) {
            std::swap(pieceAt[static_cast<size_t>(at)], pieceAt[static_cast<size_t>(to)]);
            at = to;
        };
        while (at % 4 > hole.first) slide(at - 1);
        while (at / 4 > hole.second) slide(at - 4);
        // Without this swap the layout for {3, 3} would be the finished picture and the game would
        // start out solved. Indexes 5 and 6 lie off the hole's path for the cells used in the
        // table, so the swap never moves the hole.
        std::swap(pieceAt[5], pieceAt[6]);
        std::map<CellKey, int> layout;
        for (int i = 0; i < 16; ++i) layout[{i % 4, i / 4}] = pieceAt[static_cast<size_t>(i)];
        return layout;
    }
    void PlayToTheEnd(CTag& game)
    {
        // The solver returns the cells to click, in order, as row-by-row indexes. Each click is
        // valid only after those before it, since it names the piece that is beside the hole at
        // that moment.
        const std::vector<int> path = SolveSlidingPuzzle(PiecesOf(FieldLayout(CellLayout(game)), 4), 4, 4, 15);
        ASSERT_FALSE(path.empty());
        for (int cell : path) Click(game, {cell % 4, cell / 4});
        // The win is looked for only after the game has run on past the last click.
        RunGame(game, 2);
    }
    // Keeps only the piece of each cell, so that two games can be compared by layout whatever else
    // their cells hold.
    static FieldLayout CellLayout(const CTag& game)
    {
        FieldLayout layout;
        for (const auto& [cell, content] : game.cells) layout[cell] = content.pieceId;
        return layout;
    }
};

TEST_F(TagGame, OnlyAPieceBesideTheHoleSlidesYetEveryClickSounds)
{
    UseSounds();
    struct Case {
        const char* what;
        CellKey hole;
        CellKey clicked;
        bool slides;
    };
    const Case cases[] = {
        {"left of the hole in the corner", {3, 3}, {2, 3}, true},
        {"above the hole in the corner", {3, 3}, {3, 2}, true},
        {"diagonal", {3, 3}, {2, 2}, false},
        {"two cells away", {3, 3}, {1, 3}, false},
        {"the hole itself", {3, 3}, {3, 3}, false},
        {"right of the hole on the left edge", {0, 2}, {1, 2}, true},
        {"below the hole on the left edge", {0, 2}, {0, 3}, true},
        {"above the hole on the left edge", {0, 2}, {0, 1}, true},
        {"across the field on the same row", {0, 2}, {3, 2}, false},
        {"below the hole in the top corner", {0, 0}, {0, 1}, true},
        {"around the field's edge", {0, 0}, {3, 0}, false},
    };
    for (const Case& c : cases) {
        CTag game;
        // The layout is brought in as a saved game, which is how a test can choose where the hole
        // lies instead of taking a random deal.
        GameResult saved = FieldState(HoleAt(c.hole));
        ASSERT_TRUE(StartGame(game, kPath, kParams, &saved)) << c.what;
        const int piece = game.cells[c.clicked].pieceId;
        // The count of plays runs on through all rows, so each row compares against the count
        // taken just before its click.
        const int before = Plays(CFieldMiniGame::kOperationSound);
        Click(game, c.clicked);
        // The second condition is for a click on the hole itself: there the cell trivially still
        // holds the piece read before, although nothing slid.
        EXPECT_EQ(game.cells[c.hole].pieceId == piece && piece != CTag::kHolePiece, c.slides) << c.what;
        // The clicked cell holds the hole either because its piece slid away or because it was the
        // hole from the start.
        EXPECT_EQ(game.cells[c.clicked].pieceId == CTag::kHolePiece, c.slides || c.clicked == c.hole) << c.what;
        // A click plays the sound once in any case, and a slide plays it a second time.
        EXPECT_EQ(Plays(CFieldMiniGame::kOperationSound) - before, c.slides ? 2 : 1) << c.what;
        EXPECT_EQ(game.selectedPiece, -1) << "nothing stays selected";
        EXPECT_EQ(ScoreCounter.total, 0) << "moves earn nothing";
    }
}

TEST_F(TagGame, ReportsTheSwapPuzzlesKind)
{
    CTag game;
    EXPECT_EQ(game.gameKind, GameKind::Puzzle);
}

TEST_F(TagGame, EveryDealCanBeSolvedAndStartsWithNoPieceHome)
{
    CTag game;
    ASSERT_TRUE(StartGame(game, kPath, kParams));
    // A plain puzzle with the same description shows the deal before it is mended. It needs no
    // start, as only its layout builder is called.
    CPuzzleGame plain;
    plain.desc = game.desc;
    int mended = 0;
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        SeedGameRandom(seed);
        const FieldLayout layout = game.BuildShuffledLayout(game.desc);
        // The same seed is set again so that both builders draw the same random numbers; otherwise
        // the two deals could not be compared cell by cell.
        SeedGameRandom(seed);
        const FieldLayout dealt = plain.BuildShuffledLayout(plain.desc);
        ASSERT_EQ(layout.size(), 16u);
        const std::vector<int> pieceAt = PiecesOf(layout, 4);
        EXPECT_TRUE(ClassicSolvable(pieceAt, 4, 4, 15)) << "seed " << seed;
        for (const auto& [cell, piece] : layout) {
            // This covers the hole as well, since it is one of the 16 pieces: no deal starts with
            // it in the last cell.
            EXPECT_NE(HomeCellOf(piece, game.desc.field_data), cell) << seed;
        }
        // A mended deal differs from the plain one in two pieces, neither of them the hole.
        int differ = 0;
        // Exchanging two pieces turns the parity of the inversions while the hole's row stays, so
        // a single exchange is enough to make an unsolvable deal solvable.
        for (const auto& [cell, piece] : layout) {
            if (dealt.at(cell) == piece) continue;
            ++differ;
            EXPECT_NE(piece, CTag::kHolePiece);
        }
        EXPECT_TRUE(differ == 0 || differ == 2) << seed;
        if (differ) ++mended;
        // The solver works through every hundredth seed, ten deals in all, to back the parity rule
        // with real solutions.
        if (seed % 100 == 0) {
            EXPECT_FALSE(SolveSlidingPuzzle(pieceAt, 4, 4, 15).empty()) << seed;
        }
    }
    // About 500 of the 1000 deals should need mending, so the limit of 300 leaves wide room for
    // chance. It also proves that the mending was exercised at all.
    EXPECT_GT(mended, 300) << "about half the plain deals cannot be solved";
}

TEST_F(TagGame, DealtPuzzleIsSolvedByClicksAndPaysTheTimeBonusOnce)
{
    CTag game;
    ASSERT_TRUE(StartGame(game, kPath, kParams));
    EXPECT_FALSE(game.IsFinished());
    PlayToTheEnd(game);
    EXPECT_TRUE(game.IsComplete());
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(ScoreCounter.total, 500);
    // A won puzzle takes no more moves while the flow winds it up.
    Click(game, {3, 2});
    EXPECT_TRUE(game.IsComplete());
    EXPECT_EQ(ScoreCounter.total, 500);
}

TEST_F(TagGame, GameSavedMidwayIsRestoredAndSolvedToTheSameEnd)
{
    CTag game;
    ASSERT_TRUE(StartGame(game, kPath, kParams));
    // One path is worked out for the whole game and split between two objects: the first 10 clicks
    // go to the saved game, the rest to the restored one. The rest can only solve the puzzle if
    // the restore brings back the exact layout, hole included.
    const std::vector<int> path = SolveSlidingPuzzle(PiecesOf(CellLayout(game), 4), 4, 4, 15);
    // Makes sure that the loop below stays inside the path and that some moves are left for the
    // restored game.
    ASSERT_GT(path.size(), 10u);
    for (size_t i = 0; i < 10; ++i) Click(game, {path[i] % 4, path[i] / 4});
    RunGame(game, 10);
    GameResult saved;
    game.SaveState(&saved);

    CTag restored;
    ASSERT_TRUE(StartGame(restored, kPath, kParams, &saved));
    EXPECT_EQ(CellLayout(restored), CellLayout(game));
    for (size_t i = 10; i < path.size(); ++i) Click(restored, {path[i] % 4, path[i] / 4});
    RunGame(restored, 2);
    EXPECT_TRUE(restored.IsFinished());
}

TEST_F(TagGame, AGameSavedWonIsDealtAfreshNotWonAgain)
{
    CTag game;
    ASSERT_TRUE(StartGame(game, kPath, kParams));
    PlayToTheEnd(game);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);
    // The saved state carries the 500 points won, so the total of 0 at the end shows that they
    // were dropped along with the old layout.
    saved.score = ScoreCounter.total;

    CTag again;
    ASSERT_TRUE(StartGame(again, kPath, kParams, &saved));
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    EXPECT_NE(CellLayout(again), CellLayout(game)) << "a fresh deal";
    EXPECT_EQ(ScoreCounter.total, 0) << "the won game's points are not paid again";
}

TEST_F(TagGame, FieldWithoutAHoleIsRefused)
{
    // The first field is 3 x 3, so its pieces 0 to 8 include no piece 15. The second has 16
    // pieces, but all in a single row. Both must fail to start, with the path and the reason in
    // the log.
    vfs_.Add("Data/Test/small.xml", PuzzleXml(300, 300, 9, 0, 0));
    vfs_.Add("Data/Test/row.xml", PuzzleXml(1600, 100, 16, 0, 0));
    for (const char* path : {"Data/Test/small.xml", "Data/Test/row.xml"}) {
        CTag game;
        log_.clear();
        EXPECT_FALSE(StartGame(game, path, kParams)) << path;
        EXPECT_TRUE(LogHas(path)) << path;
        EXPECT_TRUE(LogHas("hole")) << path;
    }
}

}  // namespace
