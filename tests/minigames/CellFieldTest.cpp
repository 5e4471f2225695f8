// The cell-field base shared by the swap puzzle, the 15-puzzle, the word games and match-3: the field's grid and
// the cell under a point, the dealt layout, the swap of two pieces with their pictures and flights, the saved
// layout and its restore, and descriptions that make no game.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CPuzzleGame.h"
#include "EngineGlobal.h"
#include "GameRandom.h"
#include "MiniGameStateFormat.h"
#include "MiniGameTestUtil.h"
#include "ParticleRegistry.h"
#include "hgeSprite.h"

namespace {

// The segments are the number of cells wanted in the whole field, not along a side. The side of a
// square cell is the root of width * height / segments, cut to a whole number: 400 * 300 / 12 =
// 10000 gives 100, so 4 columns and 3 rows.
TMiniGameField Field(int width, int height, int segments, float x = 0, float y = 0)
{
    TMiniGameField field;
    field.width = width;
    field.height = height;
    field.segments = segments;
    field.position = hgeVector(x, y);
    return field;
}

// The home cell a piece's picture was cut from, read back from its texture rectangle.
CellKey PictureCell(const hgeSprite* sprite, int side)
{
    // The rectangle tells where in the whole picture the piece was cut, wherever it lies on the
    // field now. With a side of 100, a rectangle starting at (200, 100) belongs to cell (2, 1).
    float x = 0, y = 0, w = 0, h = 0;
    sprite->GetTextureRect(&x, &y, &w, &h);
    return {static_cast<int>(x) / side, static_cast<int>(y) / side};
}

// Every piece starts in its home cell, so a test knows which piece lies where without seeding the
// random numbers. Such a game is complete from the start, unless the test moves pieces about.
class InOrderPuzzle : public CPuzzleGame {
public:
    bool ShufflesField() override { return false; }
};

TEST(FieldGeometry, CellUnderAPointFollowsTheTruncatedGrid)
{
    struct Case {
        const char* what;
        TMiniGameField field;
        float x, y;
        CellKey cell;
    };
    const TMiniGameField f = Field(400, 300, 12, 50, 60);
    // A cell owns its left and top edge but not its right and bottom one, so the far edges of the
    // field belong to no cell. In the uneven field, 100 * 100 / 3 gives a side of 57.7, cut to 57:
    // one cell fits and the rest of the field is dead space. Fields with no usable side must
    // answer kNoCell instead of dividing by zero.
    const Case cases[] = {
        {"first cell", f, 50, 60, {0, 0}},
        {"just inside the last cell", f, 50 + 399.9f, 60 + 299.9f, {3, 2}},
        {"the right edge is outside", f, 50 + 400, 60, kNoCell},
        {"the bottom edge is outside", f, 50, 60 + 300, kNoCell},
        {"left of the field", f, 49.9f, 100, kNoCell},
        {"above the field", f, 100, 59.9f, kNoCell},
        {"uneven segments: one cell of 57", Field(100, 100, 3), 56.9f, 56.9f, {0, 0}},
        {"uneven segments: past the one cell", Field(100, 100, 3), 57, 10, kNoCell},
        {"no segments", Field(400, 300, 0), 10, 10, kNoCell},
        {"zero width", Field(0, 300, 12), 0, 0, kNoCell},
        {"a side that truncates to 0", Field(1, 1, 4), 0, 0, kNoCell},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellAtPoint(c.x, c.y, c.field), c.cell) << c.what;
    }
    EXPECT_EQ(FieldCellCount(f), 12);
    // Three segments were asked for, but just one cell of 57 fits each way, and the count goes by
    // what fits.
    EXPECT_EQ(FieldCellCount(Field(100, 100, 3)), 1);
    EXPECT_EQ(FieldCellCount(Field(400, 300, 0)), 0);
    // The field's position plus the cell times the side: 50 + 3 * 100 and 60 + 2 * 100.
    EXPECT_EQ(CellCorner({3, 2}, f).x, 350);
    EXPECT_EQ(CellCorner({3, 2}, f).y, 260);
    // Home cells are numbered along the rows: with four columns, 7 % 4 = 3 and 7 / 4 = 1. The last
    // piece is 11, so 12 has no home.
    EXPECT_EQ(HomeCellOf(7, f), CellKey(3, 1));
    EXPECT_EQ(HomeCellOf(12, f), kNoCell);
}

class CellField : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddPuzzlePictures(400, 300, 100);
        SwitchToTestLocation();
        // The field starts at (100, 50), so column 0 is at x = 100 and column 1 at x = 200. The
        // flight checks below use these numbers.
        vfs_.Add("Data/Test/puzzle.xml", PuzzleXml(400, 300, 12, 100, 50));
    }
    // The first parameter sets the speed of a flight, the second names the particles that go with
    // it.
    std::vector<std::string> Params() const { return {"effect_coeff:10", "particle:par_sparkle"}; }
    // The cell holding a piece.
    static CellKey CellOf(CPuzzleGame& game, int piece)
    {
        CellKey key = kNoCell;
        game.CellOfPiece(piece, &key);
        return key;
    }
};

TEST_F(CellField, ShuffledDealPutsEveryPieceOnceAndNoneHome)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
    // A field of one cell is left out, as its single piece could not lie anywhere but home. The
    // narrow fields leave the shuffle the least choice.
    const std::pair<int, int> sizes[] = {{2, 1}, {1, 3}, {3, 3}, {4, 3}, {5, 4}};
    for (const auto& [cols, rows] : sizes) {
        TPuzzleDesc desc;
        desc.field_data = Field(cols * 10, rows * 10, cols * rows);
        // The rule has to hold for every draw, so many seeds are tried. They are fixed, so a
        // failure comes back with the size and seed it names.
        for (uint32_t seed = 0; seed < 200; ++seed) {
            SeedGameRandom(seed);
            const FieldLayout layout = game.BuildShuffledLayout(desc);
            ASSERT_EQ(static_cast<int>(layout.size()), cols * rows);
            std::set<int> pieces;
            for (const auto& [cell, piece] : layout) {
                pieces.insert(piece);
                EXPECT_NE(HomeCellOf(piece, desc.field_data), cell) << cols << "x" << rows << " seed " << seed;
            }
            // As many different pieces as cells, the lowest 0 and the highest one less than the
            // count: together this means each piece occurs exactly once.
            EXPECT_EQ(static_cast<int>(pieces.size()), cols * rows);
            EXPECT_EQ(*pieces.begin(), 0);
            EXPECT_EQ(*pieces.rbegin(), cols * rows - 1);
        }
    }
    // Two pieces can only trade places.
    TPuzzleDesc two;
    two.field_data = Field(200, 100, 2);
    SeedGameRandom(7);
    const FieldLayout expected{{{0, 0}, 1}, {{1, 0}, 0}};
    EXPECT_EQ(game.BuildShuffledLayout(two), expected);
}

TEST_F(CellField, SegmentsTheGridCannotHoldDealOnlyItsCells)
{
    // 400 x 300 in 10 segments: cells of 109, 3 x 2 of them; ten pieces would leave four without a home.
    vfs_.Add("Data/Test/uneven.xml", PuzzleXml(400, 300, 10, 100, 50));
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/uneven.xml", Params()));
    // 400 / 109 gives 3 columns and 300 / 109 gives 2 rows. Both the pieces and the total shown to
    // the player follow these six cells, not the ten segments asked for.
    ASSERT_EQ(game.cells.size(), 6u);
    for (const auto& [cell, piece] : game.cells) EXPECT_LT(piece.pieceId, 6);
    EXPECT_EQ(game.GetProgressText(), "(0/6)");
}

TEST_F(CellField, InOrderFieldStartsSolved)
{
    InOrderPuzzle game;
    ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
    ASSERT_EQ(game.cells.size(), 12u);
    for (const auto& [key, cell] : game.cells) EXPECT_EQ(HomeCellOf(cell.pieceId, game.desc.field_data), key);
    EXPECT_TRUE(game.IsComplete());
    EXPECT_EQ(game.HomeCount(), 12);
}

TEST_F(CellField, PiecesKeepTheirPicturesOfHomeInEveryLayer)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
    for (const auto& [key, cell] : game.cells) {
        ASSERT_EQ(cell.layers.size(), 3u);
        for (const auto& [layer, sprite] : cell.layers) {
            // The picture has to match the piece's number and not the cell it lies on. After a
            // shuffled deal the two differ for every piece, so a picture cut by cell would fail
            // here.
            EXPECT_EQ(PictureCell(sprite, 100), HomeCellOf(cell.pieceId, game.desc.field_data));
            EXPECT_EQ(sprite->GetWidth(), 100);
        }
    }
}

TEST_F(CellField, SwapExchangesPiecesWithTheirPicturesAndCountsThoseHome)
{
    struct Case {
        const char* what;
        std::vector<int> homes;  // the pieces of cells 0 and 1 before the swap
        int expected;
    };
    // Traced for cells 0 and 1: {1, 0} becomes {0, 1}, both home. {1, 5} becomes {5, 1}, where
    // just piece 1 is home. {5, 6} becomes {6, 5}, where neither is.
    const Case cases[] = {
        {"both land home", {1, 0}, 2},
        {"one lands home", {1, 5}, 1},
        {"neither lands home", {5, 6}, 0},
    };
    for (const Case& c : cases) {
        InOrderPuzzle game;
        ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
        // Cells (0,0) and (1,0) get the case's pieces by trading with their cells.
        FieldCell& first = game.cells[{0, 0}];
        FieldCell& second = game.cells[{1, 0}];
        // The pieces are traded directly in the cells, number and pictures together, so no flight
        // has begun before the swap being tested. For {1, 5} piece 1 first trades with piece 0,
        // then 5 trades with the 0 now in the second cell. For {1, 0} the first trade already does
        // both, and the second round finds the piece in place.
        for (int i = 0; i < 2; ++i) {
            FieldCell& target = i == 0 ? first : second;
            CellKey from = kNoCell;
            FieldCell* holder = game.CellOfPiece(c.homes[static_cast<size_t>(i)], &from);
            if (holder != &target) {
                std::swap(holder->pieceId, target.pieceId);
                std::swap(holder->layers, target.layers);
            }
        }
        // Taken before the swap, so that the checks can follow this very sprite to its new cell.
        hgeSprite* firstPicture = first.layers[LayerIndex::Active];
        const int pieceA = first.pieceId, pieceB = second.pieceId;
        EXPECT_EQ(game.SwapCells(pieceA, pieceB, game.desc.field_data), c.expected) << c.what;
        EXPECT_EQ(second.pieceId, pieceA) << c.what;
        EXPECT_EQ(second.layers[LayerIndex::Active], firstPicture) << "the pictures travel with the piece";
        // One flight for each piece, in the order of the arguments, from the corner of the old
        // cell to that of the new one. The cells themselves have already changed hands by then.
        ASSERT_EQ(game.moves.size(), 2u);
        EXPECT_EQ(game.moves[0].pieceId, pieceA);
        EXPECT_EQ(game.moves[0].start.x, 100);
        EXPECT_EQ(game.moves[0].target.x, 200);
        EXPECT_EQ(game.moves[0].sprite, firstPicture);
        EXPECT_EQ(game.moves[1].pieceId, pieceB);
        EXPECT_EQ(game.moves[1].start.x, 200);
        EXPECT_EQ(game.moves[1].target.x, 100);
    }
}

TEST_F(CellField, SecondSwapEndsTheRunningFlights)
{
    UseSampleServices();
    InOrderPuzzle game;
    ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
    game.SwapCells(0, 1, game.desc.field_data);
    ASSERT_EQ(game.moves.size(), 2u);
    ASSERT_NE(game.moves[0].particle, nullptr);
    EXPECT_EQ(game.moves[0].particle, game.moves[1].particle) << "both flights share the game's one system";
    RunGame(game, 1);
    ASSERT_EQ(game.moves.size(), 2u) << "still flying";
    game.SwapCells(4, 5, game.desc.field_data);
    // Two flights and not four: the first pair was ended before the new pair was added.
    ASSERT_EQ(game.moves.size(), 2u);
    EXPECT_EQ(game.moves[0].pieceId, 4);
    EXPECT_EQ(game.moves[0].current.x, game.moves[0].start.x) << "the new flights start afresh";
    // A piece on no cell ends the flights all the same.
    EXPECT_EQ(game.SwapCells(4, 99, game.desc.field_data), 0);
    EXPECT_TRUE(game.moves.empty());
    // Piece 5 came to (0, 1), the home of piece 4, with the earlier swap and has to stay there.
    EXPECT_EQ(game.cells[CellKey(0, 1)].pieceId, 5) << "nothing swapped";
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u) << "every flight gave its particles back";
}

TEST_F(CellField, FlightsArriveAndPiecesInFlightAreNotCountedHome)
{
    UseSampleServices();
    struct Case {
        const char* speed;
        int framesToLand;
    };
    // Speed 10 covers 3330 units a second: 100 units in two frames; a missing speed lands at once.
    const Case cases[] = {{"effect_coeff:10", 2}, {"effect_dx:3", 0}};
    for (const Case& c : cases) {
        InOrderPuzzle game;
        ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", {c.speed, "particle:par_sparkle"}));
        // Pieces 0 and 1 traded without a flight, and 2 and 3, so the picture is not complete.
        for (auto [a, b] : {std::pair<CellKey, CellKey>{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}) {
            std::swap(game.cells[a].pieceId, game.cells[b].pieceId);
            std::swap(game.cells[a].layers, game.cells[b].layers);
        }
        // The swap answers 2 by the cells alone, as both pieces now belong where they lie.
        // HomeCount leaves out pieces still in flight, so it stays at the 8 that were never moved.
        EXPECT_EQ(game.SwapCells(0, 1, game.desc.field_data), 2);
        EXPECT_EQ(game.HomeCount(), 8) << "the two flying home are not counted yet";
        if (c.framesToLand > 0) {
            RunGame(game, 1);
            EXPECT_EQ(game.moves.size(), 2u) << c.speed;
            // The progress runs from 0 to 100; strictly between the two means under way and not
            // yet landed.
            EXPECT_GT(game.moveProgress, 0.0f);
            EXPECT_LT(game.moveProgress, 100.0f);
        }
        // These frames come on top of the one above, so a moving pair gets three in all. A pair
        // without a speed needs one frame to be cleared away.
        RunGame(game, c.framesToLand > 0 ? c.framesToLand : 1);
        EXPECT_TRUE(game.moves.empty()) << c.speed;
        // The 8 untouched pieces and the two just landed. Pieces 2 and 3 are still in each other's
        // cells.
        EXPECT_EQ(game.HomeCount(), 10);
        EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
    }
}

TEST_F(CellField, SavedLayoutListsEveryCellByColumnThenRow)
{
    vfs_.Add("Data/Test/small.xml", PuzzleXml(300, 200, 6, 0, 0));
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/small.xml", Params()));
    std::string text;
    ASSERT_TRUE(game.Serialize(&text));
    // Searching backwards from position 0 can match at the very start alone, so this checks what
    // the text begins with.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    EXPECT_NE(text.find("<Serialize size=\"6\">"), std::string::npos) << text;
    TMiniGameFieldState state;
    ASSERT_TRUE(ReadMiniGameState(text.c_str(), &state));
    // The row changes fastest, then the column. This differs from the numbering of the home cells,
    // which runs along the rows.
    const std::vector<CellKey> order = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    ASSERT_EQ(state.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(CellKey(state[i].x, state[i].y), order[i]);
        EXPECT_EQ(state[i].i, game.cells[order[i]].pieceId);
    }
    GameResult result;
    // Filled in beforehand to show that the layout is written although the answer is false. A
    // caller must not take false to mean that nothing was saved.
    result.game_state = "kept";
    EXPECT_FALSE(game.SaveState(&result)) << "a cell-field game answers false";
    EXPECT_EQ(result.game_state, text);
    EXPECT_FALSE(game.SaveState(nullptr));
}

TEST_F(CellField, RestoredGameContinuesWhereItWasSaved)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params()));
    // One piece sent home.
    const int piece = game.cells.begin()->second.pieceId;
    // The deal leaves no piece home, so the piece in this one's home cell is a different one and
    // the swap is a real one. At least one piece is home afterwards.
    game.SwapCells(piece, game.cells[HomeCellOf(piece, game.desc.field_data)].pieceId, game.desc.field_data);
    // Lets the flight land, as a piece in flight would be missing from the count compared below.
    RunGame(game, 3);
    GameResult saved;
    game.SaveState(&saved);

    CPuzzleGame again;
    // Restore gets nothing but the result, so it reads the path of the description from here. The
    // field and the pictures come from that description.
    saved.spare_text = "Data/Test/puzzle.xml";
    ASSERT_TRUE(again.Restore(saved, false));
    ASSERT_EQ(again.cells.size(), game.cells.size());
    for (const auto& [key, cell] : game.cells) {
        EXPECT_EQ(again.cells[key].pieceId, cell.pieceId);
        ASSERT_EQ(again.cells[key].layers.size(), 3u);
        // The saved text holds just the cell and the piece number, so the pictures must be cut
        // anew from the piece.
        EXPECT_EQ(PictureCell(again.cells[key].layers[LayerIndex::Inactive], 100),
                  HomeCellOf(cell.pieceId, again.desc.field_data));
    }
    EXPECT_EQ(again.HomeCount(), game.HomeCount());
    EXPECT_GE(again.HomeCount(), 1);
}

TEST_F(CellField, BrokenOrForeignStateStartsTheGameAfresh)
{
    CPuzzleGame source;
    ASSERT_TRUE(StartGame(source, "Data/Test/puzzle.xml", Params()));
    std::string good;
    ASSERT_TRUE(source.Serialize(&good));
    auto cellItem = [](int x, int y, int i) {
        return "<coords><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><i>" + std::to_string(i) +
               "</i></coords>";
    };
    std::string twelve;
    // Eleven items, each piece in its own home, with cell (3, 2) left open. Each full-size case
    // adds its own twelfth item, so a single entry decides what is wrong.
    for (int i = 0; i < 11; ++i) twelve += cellItem(i % 4, i / 4, i);
    struct Case {
        const char* what;
        std::string text;
    };
    // The last three have the right number of cells and still break a rule: piece 0 lies on two
    // cells, piece 12 is past the last one, 11, and column 4 is past the last one, 3.
    const Case cases[] = {
        {"not XML", "<Serialize size="},
        {"another root", "<Puzzle size=\"0\"></Puzzle>"},
        {"the word search's state", "<Serialize><fields size=\"0\"/><findings size=\"0\"/><indicies size=\"0\"/></Serialize>"},
        {"cells missing", "<Serialize size=\"1\">" + cellItem(0, 0, 3) + "</Serialize>"},
        {"a piece twice", "<Serialize size=\"12\">" + twelve + cellItem(3, 2, 0) + "</Serialize>"},
        {"a piece without a home", "<Serialize size=\"12\">" + twelve + cellItem(3, 2, 12) + "</Serialize>"},
        {"a cell off the field", "<Serialize size=\"12\">" + twelve + cellItem(4, 0, 11) + "</Serialize>"},
    };
    for (const Case& c : cases) {
        CPuzzleGame game;
        GameResult saved;
        saved.game_state = c.text;
        EXPECT_TRUE(StartGame(game, "Data/Test/puzzle.xml", Params(), &saved)) << c.what;
        EXPECT_EQ(game.cells.size(), 12u) << c.what << ": a fresh deal";
        // Shows that the cells were really dealt anew: had the eleven good entries been kept, 11
        // pieces would be home.
        EXPECT_EQ(game.HomeCount(), 0) << c.what;
        CPuzzleGame direct;
        saved.spare_text = "Data/Test/puzzle.xml";
        // Asked directly, Restore reports the failure itself. The fresh deal above is the work of
        // the start, which goes on without the state.
        EXPECT_FALSE(direct.Restore(saved, false)) << c.what;
    }
    // The same twelve cells in a whole layout were saved won: refused, so the game is dealt afresh and not won
    // again on its first frame.
    GameResult whole;
    whole.game_state = "<Serialize size=\"12\">" + twelve + cellItem(3, 2, 11) + "</Serialize>";
    whole.spare_text = "Data/Test/puzzle.xml";
    CPuzzleGame solved;
    EXPECT_FALSE(solved.Restore(whole, false));
    EXPECT_FALSE(solved.IsComplete());
    GameResult wholeAgain = whole;
    CPuzzleGame dealt;
    EXPECT_TRUE(StartGame(dealt, "Data/Test/puzzle.xml", Params(), &wholeAgain));
    EXPECT_EQ(dealt.HomeCount(), 0) << "a fresh deal";
    // A missing description fails the restore before any state is read.
    GameResult lost;
    // The state itself is good, so the missing description is the one thing that can fail here.
    lost.game_state = good;
    lost.spare_text = "Data/Test/gone.xml";
    CPuzzleGame missing;
    EXPECT_FALSE(missing.Restore(lost, false));
}

TEST_F(CellField, DescriptionsThatMakeNoGameAreRefusedWithALogLine)
{
    struct Case {
        const char* what;
        std::string path;
        std::string text;  // empty: no file
        const char* reason;
    };
    const Case cases[] = {
        {"no file", "Data/Test/none.xml", "", "cannot read"},
        {"another root", "Data/Test/root.xml", "<puzzle>" + FieldXml(400, 300, 12, 0, 0) + "</puzzle>", "cannot read"},
        {"a field of zero size", "Data/Test/zero.xml", PuzzleXml(0, 0, 12, 0, 0), "no cells"},
        {"no segments", "Data/Test/noseg.xml", PuzzleXml(400, 300, 0, 0, 0), "no cells"},
        {"a missing picture", "Data/Test/nopic.xml", PuzzleXml(400, 300, 12, 0, 0, "pz_away", "pz_gone"), "pz_gone"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty()) vfs_.Add(c.path, c.text);
        // Cleared for each case, so that a line logged by an earlier one can't satisfy the checks.
        log_.clear();
        CPuzzleGame game;
        EXPECT_FALSE(StartGame(game, c.path, Params())) << c.what;
        EXPECT_TRUE(LogHas(c.path)) << c.what;
        EXPECT_TRUE(LogHas(c.reason)) << c.what;
        // A refused game has no cells, and "every piece is home" would hold for an empty field.
        // Running and clicking it shows that this does not count as a win.
        RunGame(game, 2, ClickAt(0, 150, 100));
        EXPECT_FALSE(game.IsFinished()) << c.what << ": a refused game is never won";
        EXPECT_FALSE(game.IsComplete()) << c.what;
    }
    // Without its mouse-over picture a puzzle still plays.
    vfs_.Add("Data/Test/noover.xml", PuzzleXml(400, 300, 12, 0, 0, "pz_away", "pz_home", "pz_gone"));
    CPuzzleGame plain;
    EXPECT_TRUE(StartGame(plain, "Data/Test/noover.xml", Params()));
}

}  // namespace
