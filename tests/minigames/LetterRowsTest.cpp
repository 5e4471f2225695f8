// The letter rows: words shown as rows of scrambled letter tiles; two tiles of a row clicked one after the other
// swap places in flight; a row that spells its word scores, fades and leaves, the rows below moving up; the game
// is won when every row is solved, also after a save and a restore.
#include <algorithm>
#include <string>
#include <vector>

#include "CBaseListBox.h"
#include "CReadWords.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"

namespace {

// Covers cat, dog, eee and ab, and leaves out x, y and z so that one word of the description
// cannot be spelled.
const std::string kLetters = "abcdegot";

std::string ReadWordsXml(const std::vector<std::string>& words, const std::string& letters = "Data/Test/letters.xml")
{
    return "<TReadWordsDesc><Letters>" + letters +
           "</Letters><position><x>100</x><y>100</y></position><width>400</width><height>300</height>" +
           ListXml("words", "action", words) + "</TReadWordsDesc>";
}

// The letters as they stand now, to be compared with row.word, which keeps the solution.
std::string RowOf(const LetterRow& row)
{
    std::string out;
    for (const LetterTile& tile : row.tiles) out += tile.letter;
    return out;
}

// Builds a letter set of eight small sprites with their selected forms, and plays by clicking tile
// centres. Row numbers are positions in game.rows, so they shift as soon as a solved row has left.
class LetterRows : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        SwitchToTestLocation();
        // Each letter 40 x 40 in its own colour, brighter when selected.
        std::string script;
        std::vector<std::string> entries;
        for (size_t i = 0; i < kLetters.size(); ++i) {
            const std::string l(1, kLetters[i]);
            for (const char* kind : {"", "_sel"}) {
                // The letter sets the green part and the selection the blue. For c, at index 2,
                // green is 0x20 + 0x30 = 0x50, which gives 0xFF005040 plain and 0xFF0050F0
                // selected. The eighth letter reaches 0xC8, so green does not spill into red.
                const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(0x20 + 0x18 * i) << 8 | (*kind ? 0xF0u : 0x40u);
                const std::string name = "spt_" + l + kind;
                vfs_.Add("Data/Test/" + name + ".png", PngBytes(std::vector<uint32_t>(1600, colour), 40, 40));
                script += "Texture tex_" + name + " { filename = \"Data/Test/" + name + ".png\" }\nSprite " + name +
                          " { texture = tex_" + name + " rect = 0, 0, 40, 40 }\n";
            }
            // The letter comes first, then its sprites; the plain one fills three places and the
            // selected one the last.
            entries.push_back(l + "|spt_" + l + "|spt_" + l + "|spt_" + l + "_sel");
        }
        vfs_.Add("Data/Test/letters.res", script);
        vfs_.Add("Data/Test/letters.xml", "<Letters_Desc><Resources>Data/Test/letters.res</Resources>" +
                                              ListXml("Letters", "action", entries) + "</Letters_Desc>");
        // Two of the five words do not become rows to play: xyz cannot be spelled, and eee cannot
        // be scrambled.
        vfs_.Add(kPath, ReadWordsXml({"cat", "xyz", "dog", "eee", "ab"}));
    }
    static constexpr const char* kPath = "Data/Test/rows.xml";
    // Seven points a letter, so cat is worth 21. The default find count of 10 is above the number
    // of rows, which leaves every row open to clicks.
    std::vector<std::string> Params(int findCount = 10) const
    {
        return {"effect_coeff:10", "char_score:7", "fade_out_coeff:1000", "find_count:" + std::to_string(findCount)};
    }
    void ClickTile(CReadWords& game, int row, int column)
    {
        // Half of the 40 unit tile is added to reach its centre. The corner is asked for at each
        // click, as rows move up during play.
        const hgeVector corner = game.TileCorner(row, column);
        ClickGame(game, corner.x + 20, corner.y + 20);
    }
    // Swaps the row's tiles into the word's order, one letter at a time, and lets it fade out.
    void SolveRow(CReadWords& game, int row)
    {
        // Afterwards the row is gone and the next one has taken its number, which is why tests
        // solve row 0 again and again.
        SwapRowIntoOrder(game, row);
        RunGame(game, 25);  // the last flight lands and the row fades out in a quarter of a second
    }
    // The swaps alone: the row has just been solved and starts to fade.
    void SwapRowIntoOrder(CReadWords& game, int row)
    {
        const std::string word = game.rows[static_cast<size_t>(row)].word;
        for (size_t i = 0; i < word.size(); ++i) {
            // Read anew in each round, because the swap before has changed the order.
            const std::string now = RowOf(game.rows[static_cast<size_t>(row)]);
            if (now[i] == word[i]) continue;
            // The search starts behind i, so letters already in place stay there. For dog shown as
            // gdo, the first swap gives dgo and the second gives dog. The row holds exactly the
            // word's letters, so the missing one is always further on.
            const size_t j = now.find(word[i], i + 1);
            ClickTile(game, row, static_cast<int>(i));
            ClickTile(game, row, static_cast<int>(j));
        }
    }
    std::vector<std::string> Words(const CReadWords& game)
    {
        std::vector<std::string> out;
        for (const LetterRow& row : game.rows) out.push_back(row.word);
        return out;
    }
};

TEST_F(LetterRows, RowsAreScrambledWordsWhoseLettersTheSetHas)
{
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    EXPECT_EQ(Words(game), (std::vector<std::string>{"cat", "dog", "ab"}))
        << "xyz has letters the set lacks; eee is solved from the start";
    // Any order of three equal letters spells the word, so it counts as solved without a click.
    EXPECT_EQ(game.solvedWords, (std::set<std::string>{"eee"}));
    EXPECT_EQ(game.gameKind, GameKind::ReadWords);
    EXPECT_EQ(game.tileSize.x, 40.0f);
    // The scramble is random, so its rules are checked over many fixed seeds, which also makes a
    // failure repeatable.
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SeedGameRandom(seed);
        CReadWords again;
        // The description is copied and the two steps are called by hand, letters before rows,
        // since a row can be built only from letters the set has.
        again.readDesc = game.readDesc;
        ASSERT_TRUE(again.LoadLetters());
        again.BuildRows();
        // Four and not three: BuildRows alone still keeps eee, which is gone from the rows after a
        // full start. This also puts ab at index 3.
        ASSERT_EQ(again.rows.size(), 4u);
        for (const LetterRow& row : again.rows) {
            std::string sorted = RowOf(row), word = row.word;
            std::sort(sorted.begin(), sorted.end());
            std::sort(word.begin(), word.end());
            EXPECT_EQ(sorted, word) << "the word's own letters";
            // With one letter throughout, eee cannot have a different one in front.
            if (row.word != "eee") {
                EXPECT_NE(RowOf(row)[0], row.word[0]) << "never its first letter in front";
            }
        }
        EXPECT_EQ(RowOf(again.rows[3]), "ba") << "a two-letter word is always reversed";
    }
}

TEST_F(LetterRows, ClicksSelectWithinARowAndSwapInFlight)
{
    UseSounds();
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    ClickTile(game, 0, 0);
    EXPECT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(0, 0));
    ClickTile(game, 1, 2);
    EXPECT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(1, 2)) << "another row moves the selection";
    ClickTile(game, 1, 2);
    EXPECT_EQ(game.selectedRow, -1) << "the selected tile again clears it";
    // Outside the board, which begins at (100, 100).
    ClickGame(game, 50, 50);
    EXPECT_EQ(game.selectedRow, -1);

    const std::string before = RowOf(game.rows[1]);
    ClickTile(game, 1, 0);
    const hgeVector corner = game.TileCorner(1, 2);
    // Three frames cover the press and the release but not the whole flight, so the moves can
    // still be looked at.
    RunGame(game, 3, ClickAt(1, corner.x + 20, corner.y + 20));  // the release frame: the flights begin
    std::string swapped = before;
    std::swap(swapped[0], swapped[2]);
    // The row holds the new order as soon as the flight begins; the moves only show the tiles on
    // their way.
    EXPECT_EQ(RowOf(game.rows[1]), swapped);
    // One sound for the swap; the selecting clicks before it play none.
    EXPECT_EQ(Plays(CFieldMiniGame::kOperationSound), 1);
    ASSERT_EQ(game.moves.size(), 2u);
    EXPECT_EQ(game.movingRow, 1);
    // The first move belongs to the tile now in column 0: it starts at the corner of column 2,
    // where it was, and flies to column 0.
    EXPECT_EQ(game.moves[0].start.x, game.TileCorner(1, 2).x);
    EXPECT_EQ(game.moves[0].target.x, game.TileCorner(1, 0).x);
    EXPECT_EQ(game.moves[0].pieceId, -1);
    RunGame(game, 8);
    EXPECT_TRUE(game.moves.empty());
    EXPECT_EQ(game.movingRow, -1);
}

TEST_F(LetterRows, SolvedRowScoresFadesAndLeavesTheRowsBelowMovingUp)
{
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    SolveRow(game, 0);
    EXPECT_EQ(ScoreCounter.total, 21) << "3 letters x 7";
    EXPECT_EQ(Words(game), (std::vector<std::string>{"dog", "ab"}));
    // Two of four: cat and the eee that was solved from the start. The word that cannot be spelled
    // is not counted.
    EXPECT_EQ(game.GetProgressText(), "(2/4)");
    EXPECT_EQ(static_cast<CText*>(game.remainingText)->GetText(), "2");
    // Row 0 both times, first dog and then ab.
    SolveRow(game, 0);
    SolveRow(game, 0);
    RunGame(game, 1);
    EXPECT_TRUE(game.IsFinished());
    // The total is 56. The word solved from the start brings no points.
    EXPECT_EQ(ScoreCounter.total, 21 + 21 + 14);
}

TEST_F(LetterRows, ATileSelectedWhileARowFadesStaysSelectedWhenTheRowsMoveUp)
{
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    ASSERT_EQ(Words(game), (std::vector<std::string>{"cat", "dog", "ab"}));
    // Stops before the fade has run, so that a tile can be selected while the solved row still
    // holds its place.
    SwapRowIntoOrder(game, 0);
    ASSERT_EQ(game.fadeRow, 0) << "cat is fading";
    ClickTile(game, 1, 2);  // the last letter of dog
    ASSERT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(1, 2));
    RunGame(game, 25);
    ASSERT_EQ(Words(game), (std::vector<std::string>{"dog", "ab"})) << "cat left, the rows below moved up";
    // The column stays and the row number goes down by one, since the row that left stood above.
    EXPECT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(0, 2)) << "still the last letter of dog";

    // A click in the row that now stands where dog stood: ab has two tiles, so it only takes the selection.
    const std::string dog = RowOf(game.rows[0]), ab = RowOf(game.rows[1]);
    ClickTile(game, 1, 0);
    EXPECT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(1, 0));
    EXPECT_EQ(RowOf(game.rows[0]), dog);
    EXPECT_EQ(RowOf(game.rows[1]), ab);
    EXPECT_TRUE(game.moves.empty()) << "nothing swapped";

    // Once more with the next row: the selection in ab follows it to the top.
    SwapRowIntoOrder(game, 0);
    ASSERT_EQ(game.fadeRow, 0) << "dog is fading";
    // Selected after the swaps, because their clicks in row 0 take the selection away from ab.
    ClickTile(game, 1, 1);
    RunGame(game, 25);
    ASSERT_EQ(Words(game), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(std::pair(game.selectedRow, game.selectedCol), std::pair(0, 1));
}

TEST_F(LetterRows, OnlyRowsBelowTheFindCountArePlayed)
{
    CReadWords game;
    // With a find count of 1 the list shows one word and only row 0 takes clicks, until it leaves
    // and the next row moves into its place.
    ASSERT_TRUE(StartGame(game, kPath, Params(1)));
    EXPECT_EQ(game.findListBox->GetItemCount(), 1);
    ClickTile(game, 1, 0);
    EXPECT_EQ(game.selectedRow, -1) << "the second row is not played yet";
    SolveRow(game, 0);
    ClickTile(game, 0, 0);
    EXPECT_EQ(game.selectedRow, 0) << "the next row came up";
    EXPECT_EQ(game.rows[0].word, "dog");
}

TEST_F(LetterRows, RowWithoutAFadeSpeedStillLeaves)
{
    CReadWords game;
    // Neither a fade speed nor a letter score is given. A row that waited for a fade with no speed
    // would never leave, and the game could not be won.
    ASSERT_TRUE(StartGame(game, kPath, {"effect_coeff:10", "find_count:10"}));
    SolveRow(game, 0);
    EXPECT_EQ(Words(game), (std::vector<std::string>{"dog", "ab"}));
}

TEST_F(LetterRows, GameSavedMidwayIsRestoredAndWonToTheSameEnd)
{
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    // A row from the middle, so the restored game has to keep the order of the rows around it.
    SolveRow(game, 1);  // dog
    GameResult saved;
    game.SaveState(&saved);
    CReadWords restored;
    ASSERT_TRUE(StartGame(restored, kPath, Params(), &saved));
    EXPECT_EQ(restored.solvedWords, game.solvedWords);
    EXPECT_EQ(Words(restored), (std::vector<std::string>{"cat", "ab"}));
    SolveRow(restored, 0);
    SolveRow(restored, 0);
    RunGame(restored, 1);
    EXPECT_TRUE(restored.IsFinished());

    // A restore that fails after its rows were built leaves a clean game to the load that follows.
    GameResult foreign;
    // A state without the entries this game writes. The restore fails and the description is
    // loaded instead; rows left behind by the failed attempt would show up twice.
    foreign.game_state = "<Serialize size=\"0\"></Serialize>";
    CReadWords fresh;
    ASSERT_TRUE(StartGame(fresh, kPath, Params(), &foreign));
    EXPECT_EQ(Words(fresh), (std::vector<std::string>{"cat", "dog", "ab"})) << "one set of rows";
    EXPECT_EQ(fresh.solvedWords, (std::set<std::string>{"eee"}));
}

TEST_F(LetterRows, DescriptionsWithoutARowAreRefused)
{
    // This set can be read, but a names a selected sprite that does not exist and b lacks most of
    // its fields, so no tile size comes out of it.
    vfs_.Add("Data/Test/nosize.xml", "<Letters_Desc><Resources>Data/Test/letters.res</Resources>" +
                                         ListXml("Letters", "action", {"a|spt_a|spt_a|gone", "b|spt_b"}) +
                                         "</Letters_Desc>");
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"no letter set", ReadWordsXml({"cat"}, "Data/Test/none.xml"), "no row"},
        {"no word the set can spell", ReadWordsXml({"xyz"}), "no row"},
        {"letters without a size", ReadWordsXml({"a"}, "Data/Test/nosize.xml"), "no size"},
        {"another root", "<TReadWords/>", "cannot read"},
    };
    for (const Case& c : cases) {
        vfs_.Add("Data/Test/bad.xml", c.text);
        log_.clear();
        CReadWords game;
        EXPECT_FALSE(StartGame(game, "Data/Test/bad.xml", Params())) << c.what;
        EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        RunGame(game, 2);
        EXPECT_FALSE(game.IsFinished()) << c.what;

        GameResult saved;
        // Restore is called without StartGame here, so the record needs the path itself. Its empty
        // list of solved words is well formed, which leaves the description as the ground for
        // refusal.
        saved.spare_text = "Data/Test/bad.xml";
        saved.game_state = "<Serialize><serialize_string size=\"0\"/></Serialize>";
        log_.clear();
        CReadWords restored;
        EXPECT_FALSE(restored.Restore(saved, false)) << c.what << ": refused at a restore too";
        // For a description that cannot be read, the restore is checked by its result alone and
        // not by its log.
        if (std::string(c.reason) != "cannot read") {
            EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        }
    }
}

TEST_F(LetterRows, AGameSavedWithEveryRowSolvedIsDealtAfreshNotWonAgain)
{
    CReadWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    while (!Words(game).empty()) SolveRow(game, 0);
    // Extra frames for the game to end by itself after the last row has left, since the save must
    // come from a finished game.
    RunGame(game, 120);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);

    CReadWords again;
    // With every word marked as solved there would be no row to play and the game would be won at
    // once, so the state is dropped and the start still succeeds.
    EXPECT_TRUE(StartGame(again, kPath, Params(), &saved)) << "loaded afresh";
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    // The words are back in the order of the description, with eee solved from the start as in any
    // new game.
    EXPECT_EQ(Words(again), (std::vector<std::string>{"cat", "dog", "ab"})) << "every row back";
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_TRUE(LogHas("already won"));
}

}  // namespace
