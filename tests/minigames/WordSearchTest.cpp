// The word search: a press on a letter starts a selection along one of eight directions, a second press checks
// the letters against the listed words (either case, Cyrillic included); found words score per letter and leave
// the list; the game is won once the list is empty, also after a save and a restore.
#include <string>
#include <vector>

#include "CBaseListBox.h"
#include "CFindWords.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"

namespace {

// Five rows of five letters: CAT and DOG across, COT down the diagonal, RATE and BUS across, "мир" (peace)
// across the last row in lower case.
const std::string kBoard = "CATXQDOGZYRATEWBUSKP\xD0\xBC\xD0\xB8\xD1\x80LH";

// Builds a board whose letters fill the field row by row. The field and its pictures come from
// PuzzleXml unless pictures are given; then the puzzle element is put together here, so that a
// test can name a picture of its own.
std::string WordsXml(const std::string& letters, int width = 250, int height = 250, int segments = 25,
                     const std::string& pictures = "")
{
    const std::string puzzle = pictures.empty() ? PuzzleXml(width, height, segments, 100, 100)
                                                : "<Puzzle>" + FieldXml(width, height, segments, 100, 100) + pictures +
                                                      "</Puzzle>";
    return "<TWordsDesc>" + puzzle + "<words>" + letters + "</words></TWordsDesc>";
}

// Plays on the 5 x 5 board of kBoard with cells 50 wide, by pointer events instead of direct
// calls. Cells are (column, row) pairs in the helpers but row * 5 + column in the game's
// selection, so {2, 2} is 12.
class WordSearch : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddPuzzlePictures(250, 250, 50);
        AddSprite("line", 8, 4, 0xFFFFFFFF);
        SwitchToTestLocation();
        vfs_.Add(kPath, WordsXml(kBoard));
    }
    static constexpr const char* kPath = "Data/Test/words.xml";
    std::vector<std::string> Params(const std::string& finds, int findCount = 100) const
    {
        // Each entry of finds is a word followed by #1, with | between entries. The default count
        // of 100 is above the length of the lists used here, so it limits nothing unless a test
        // passes its own.
        return {"finds:" + finds, "char_score:5", "find_count:" + std::to_string(findCount)};
    }
    hgeVector At(CFindWords& game, int col, int row) { return CellCentre({col, row}, game.desc.field_data); }
    // Press on the first cell, move to the last, press again.
    void Select(CFindWords& game, CellKey from, CellKey to)
    {
        const hgeVector a = At(game, from.first, from.second), b = At(game, to.first, to.second);
        // The move at 4 comes two steps before the second press at 6, so the selection has
        // followed the pointer to the last cell by the time it is checked.
        RunGame(game, 8, {MoveAt(1, a.x, a.y), PressAt(2), ReleaseAt(3), MoveAt(4, b.x, b.y), PressAt(6), ReleaseAt(7)});
    }
    std::vector<std::string> Listed(CFindWords& game)
    {
        std::vector<std::string> rows;
        // A game without a list box gives an empty list instead of a crash.
        for (int i = 0; game.findListBox && i < game.findListBox->GetItemCount(); ++i)
            rows.push_back(game.findListBox->GetItem(i)->text);
        return rows;
    }
};

TEST_F(WordSearch, SelectionFollowsRowsColumnsAndDiagonalsOnly)
{
    struct Case {
        const char* what;
        CellKey from, to;
        // The order matters: the cells run from the first press towards the pointer, which is what
        // makes a word read backwards differ from the word itself. An empty list means that the
        // two cells share no row, column or diagonal.
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"along a row", {0, 0}, {2, 0}, {0, 1, 2}},
        {"a row backwards", {2, 0}, {0, 0}, {2, 1, 0}},
        {"down a column", {1, 0}, {1, 3}, {1, 6, 11, 16}},
        {"up a column", {4, 4}, {4, 2}, {24, 19, 14}},
        {"down a diagonal", {0, 0}, {2, 2}, {0, 6, 12}},
        {"up the other diagonal", {0, 4}, {3, 1}, {20, 16, 12, 8}},
        {"the first letter alone", {3, 3}, {3, 3}, {18}},
        {"a knight's move", {0, 0}, {2, 1}, {}},
        {"a shallow slope", {0, 0}, {4, 1}, {}},
    };
    for (const Case& c : cases) {
        CFindWords game;
        ASSERT_TRUE(StartGame(game, kPath, Params("CAT#1")));
        const hgeVector a = At(game, c.from.first, c.from.second), b = At(game, c.to.first, c.to.second);
        // There is no second press, so the selection is still open when it is looked at. The state
        // stays 1 even where no cell is selected, as after a knight's move.
        RunGame(game, 6, {MoveAt(1, a.x, a.y), PressAt(2), ReleaseAt(3), MoveAt(4, b.x, b.y)});
        EXPECT_EQ(game.dragState, 1) << c.what;
        EXPECT_EQ(game.selection, c.cells) << c.what;
    }
}

TEST_F(WordSearch, ListedWordIsFoundEitherWayRoundOnlyAsListed)
{
    UseSounds();
    CFindWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params("CAT#1|COT#1|dog#1")));
    EXPECT_EQ(Listed(game), (std::vector<std::string>{"CAT", "COT", "dog"}));

    // Cells 2, 1, 0 read TAC. The second press ends the selection whether or not a word was found,
    // so the state goes back to 0 and the cells are dropped.
    Select(game, {2, 0}, {0, 0});  // TAC
    EXPECT_TRUE(game.foundWords.empty()) << "backwards spells a word that is not listed";
    EXPECT_TRUE(game.selection.empty());
    EXPECT_EQ(game.dragState, 0);
    Select(game, {0, 0}, {2, 1});  // a knight's move: nothing selected, the second press ends it
    EXPECT_TRUE(game.foundWords.empty());
    // Neither failed try plays the sound, so the count of 1 further down belongs to CAT alone.
    EXPECT_EQ(Plays(CFieldMiniGame::kOperationSound), 0);

    Select(game, {0, 0}, {2, 0});
    ASSERT_EQ(game.foundWords.count("CAT"), 1u);
    EXPECT_EQ(game.foundWords["CAT"], (std::set<int>{0, 1, 2}));
    EXPECT_EQ(ScoreCounter.total, 15) << "3 letters x 5";
    EXPECT_EQ(Listed(game), (std::vector<std::string>{"COT", "dog"}));
    EXPECT_EQ(Plays(CFieldMiniGame::kOperationSound), 1);
    // The progress counts against find_count, here 100, while the remaining text counts the words
    // still to find: 3 listed less 1 found is 2.
    EXPECT_EQ(game.GetProgressText(), "(1/100)");
    EXPECT_EQ(static_cast<CText*>(game.remainingText)->GetText(), "2");

    Select(game, {0, 0}, {2, 0});
    EXPECT_EQ(ScoreCounter.total, 15) << "a found word cannot be found again";
    Select(game, {0, 1}, {2, 1});  // DOG on the board, "dog" in the list
    // COT is read down the diagonal through cells 0, 6 and 12. Cell 0 was already used for CAT, so
    // a letter of a found word can still serve another word.
    Select(game, {0, 0}, {2, 2});
    RunGame(game, 1);
    EXPECT_TRUE(game.IsFinished());
    // Three words of 3 letters at 5 points each; the second selection of CAT added nothing.
    EXPECT_EQ(ScoreCounter.total, 45);
}

TEST_F(WordSearch, CapitalCyrillicInTheListMatchesTheBoardsSmallLetters)
{
    CFindWords game;
    // The list has the word in capitals and the board in small letters, two bytes to each letter
    // in UTF-8, so a comparison that folds only ASCII letters would miss it.
    ASSERT_TRUE(StartGame(game, kPath, Params("\xD0\x9C\xD0\x98\xD0\xA0#1")));  // "МИР"
    ASSERT_EQ(Listed(game).size(), 1u);
    Select(game, {0, 4}, {2, 4});
    EXPECT_EQ(game.foundWords.size(), 1u);
    RunGame(game, 1);
    EXPECT_TRUE(game.IsFinished());
}

TEST_F(WordSearch, ListShowsAtMostTheFindCountOrTwentyWords)
{
    vfs_.Add("Data/Test/alphabet.xml", WordsXml("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    std::string all;
    // Gives A#1|B#1| and so on up to Y#1: 25 words of one letter, each on the board once.
    for (char c = 'A'; c <= 'Y'; ++c) all += std::string(all.empty() ? "" : "|") + c + "#1";
    struct Case {
        int findCount;
        size_t shown;
    };
    // With 25 words to choose from, 100 is cut to the limit of 20, 3 is taken as it is, and 0
    // still shows one word.
    for (const Case& c : {Case{100, 20}, Case{3, 3}, Case{0, 1}}) {
        CFindWords game;
        ASSERT_TRUE(StartGame(game, "Data/Test/alphabet.xml", Params(all, c.findCount)));
        EXPECT_EQ(Listed(game).size(), c.shown) << c.findCount;
        // Both presses fall on the same cell, which selects that letter alone and so finds a word
        // of one letter.
        Select(game, {0, 0}, {0, 0});  // "A"
        EXPECT_EQ(game.foundWords.size(), 1u);
        const std::vector<std::string> after = Listed(game);
        // After A is found 24 words are left, enough to fill even the list of 20 again, so its
        // length stays the same and B moves to the front.
        EXPECT_EQ(after.size(), c.shown) << "the next unfound word takes its place";
        EXPECT_EQ(after.front(), "B");
    }
}

TEST_F(WordSearch, WordsTheBoardDoesNotHoldAreLeftOutSoTheGameCanBeWon)
{
    CFindWords game;
    // ZEBRA cannot be read from the board. Left in the list it would keep the list from ever
    // becoming empty, so it is dropped at the start and named in the log.
    ASSERT_TRUE(StartGame(game, kPath, Params("CAT#1|ZEBRA#1")));
    EXPECT_TRUE(LogHas("ZEBRA"));
    EXPECT_EQ(Listed(game), (std::vector<std::string>{"CAT"}));
    Select(game, {0, 0}, {2, 0});
    RunGame(game, 1);
    EXPECT_TRUE(game.IsFinished());
}

TEST_F(WordSearch, FoundWordsStayLitAndCrossedOut)
{
    CFindWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params("CAT#1|DOG#1")));
    // The sprite is white, so the red seen below must come from the way the game draws it and not
    // from the picture.
    game.wordLineSprite = World().GetSprite("line");
    ASSERT_NE(game.wordLineSprite, nullptr);
    Select(game, {0, 0}, {2, 0});
    // Moves the pointer far away from the letters that are checked, then draws them without a
    // selection in progress.
    RunGame(game, 1, {MoveAt(1, 900, 700)});
    const hgeVector cat = At(game, 1, 0);
    const hgeVector dog = At(game, 1, 1);
    // The found word's letters show the home picture under a red line; the others the away picture.
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(cat.x), static_cast<int>(cat.y)), 0xFFFF0000, 16));
    // Twelve pixels below the centre is clear of the line but still inside the cell, which is 50
    // high, so here the letter's own picture shows.
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(cat.x), static_cast<int>(cat.y) + 12), CellColour(kHomeRed, 1, 0)));
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(dog.x), static_cast<int>(dog.y)), CellColour(kAwayRed, 1, 1)));
}

TEST_F(WordSearch, GameSavedMidwayIsRestoredAndWonToTheSameEnd)
{
    CFindWords game;
    ASSERT_TRUE(StartGame(game, kPath, Params("CAT#1|RATE#1|\xD0\x9C\xD0\x98\xD0\xA0#1")));
    Select(game, {0, 0}, {2, 0});
    Select(game, {0, 4}, {2, 4});
    GameResult saved;
    game.SaveState(&saved);
    // The saved text holds a count of the found words and then the words themselves; the Cyrillic
    // one is looked for in the small letters of the board, not the capitals of the list.
    EXPECT_NE(saved.game_state.find("<findings size=\"2\">"), std::string::npos) << saved.game_state;
    EXPECT_NE(saved.game_state.find("\xD0\xBC\xD0\xB8\xD1\x80"), std::string::npos) << "UTF-8 in the text";

    CFindWords restored;
    ASSERT_TRUE(StartGame(restored, kPath, Params("CAT#1|RATE#1|\xD0\x9C\xD0\x98\xD0\xA0#1"), &saved));
    EXPECT_EQ(restored.foundWords, game.foundWords);
    // The pieces are compared cell by cell, because the cell numbers kept for the found words mean
    // the same letters only if the board is the same.
    for (const auto& [cell, content] : game.cells) EXPECT_EQ(restored.cells[cell].pieceId, content.pieceId);
    EXPECT_EQ(Listed(restored), (std::vector<std::string>{"RATE"}));
    Select(restored, {0, 2}, {3, 2});
    RunGame(restored, 1);
    EXPECT_TRUE(restored.IsFinished());

    // A text with fewer cell lists than found words is not one of the game's own.
    GameResult broken;
    // One found word but no cell list to go with it. The game must still start, yet take nothing
    // from this text, so CAT remains to be found.
    broken.game_state = "<Serialize><fields size=\"0\"/><findings size=\"1\"><action>CAT</action></findings>"
                        "<indicies size=\"0\"/></Serialize>";
    CFindWords fresh;
    ASSERT_TRUE(StartGame(fresh, kPath, Params("CAT#1"), &broken));
    EXPECT_TRUE(fresh.foundWords.empty());
}

TEST_F(WordSearch, BoardsThatMakeNoGameAreRefused)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"no letters", WordsXml(""), "no letters"},
        {"more letters than cells", WordsXml(kBoard + "MORE"), "more letters"},
        {"a field of zero size", WordsXml(kBoard, 0, 0, 25), "no cells"},
        {"a missing picture", WordsXml(kBoard, 250, 250, 25, "<inactive_image>gone</inactive_image>"), "gone"},
    };
    for (const Case& c : cases) {
        // Each row puts its text under the same path and the log is emptied, so the path and
        // reason found there can only come from this row.
        vfs_.Add("Data/Test/bad.xml", c.text);
        log_.clear();
        CFindWords game;
        EXPECT_FALSE(StartGame(game, "Data/Test/bad.xml", Params("CAT#1"))) << c.what;
        EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        // A refused game is run on purpose: with no words listed, the test for an empty list alone
        // would count as a win.
        RunGame(game, 2);
        EXPECT_FALSE(game.IsFinished()) << c.what << ": an empty list wins no refused game";
    }
    EXPECT_EQ(CFindWords().gameKind, GameKind::FindWords);
}

TEST_F(WordSearch, AGameSavedWithEveryWordFoundStartsAfreshNotWonAgain)
{
    const auto params = Params("CAT#1|RATE#1|\xD0\x9C\xD0\x98\xD0\xA0#1");
    CFindWords game;
    ASSERT_TRUE(StartGame(game, kPath, params));
    Select(game, {0, 0}, {2, 0});
    Select(game, {0, 4}, {2, 4});
    Select(game, {0, 2}, {3, 2});
    RunGame(game, 1);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);
    // Saved with the points earned, so that a total of 0 after the second start shows that they
    // were not carried over.
    saved.score = ScoreCounter.total;
    ASSERT_GT(saved.score, 0);

    CFindWords again;
    StartGame(again, kPath, params, &saved);
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    EXPECT_TRUE(again.foundWords.empty()) << "a fresh game";
    EXPECT_EQ(Listed(again).size(), 3u);
    EXPECT_EQ(ScoreCounter.total, 0) << "the won game's points are not paid again";
    EXPECT_TRUE(LogHas("already won"));
    // Finding the same three words once more shows that the fresh game kept nothing of the old
    // finds, which would otherwise make these selections count for nothing.
    Select(again, {0, 0}, {2, 0});
    Select(again, {0, 4}, {2, 4});
    Select(again, {0, 2}, {3, 2});
    RunGame(again, 1);
    EXPECT_TRUE(again.IsFinished()) << "the fresh game can be won";
}

}  // namespace
