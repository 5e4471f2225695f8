#pragma once
// The word search: a board of letters, one per cell of the field in cell order, and the words to find listed
// on the HUD. A press on a letter starts a selection, a line follows the mouse along a row, a column or a
// diagonal, and a second press ends it; letters that spell a listed word (either case) find it: it scores
// per letter, leaves the list and stays marked by a red line. Won once the list is empty.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CPuzzleGame.h"
#include "Engine.h"
#include "VPolygon.h"
#include "WordsFormat.h"

class CFindWords : public CPuzzleGame {
public:
    static constexpr const char* kWordLineSprite = "spt_word_line";
    static constexpr float kCellShapeInset = 4.0f;
    static constexpr float kBandHalfWidth = 0.1f;
    static constexpr DWORD kFoundLineColour = 0xFFFF0000;
    // The mouse off the board while selecting.
    static constexpr float kNoEnd = -100.0f;
    // The eight directions a selection may take, as open intervals of atan2 (dy, dx), screen y downward.
    static constexpr float kDirectionIntervals[8][2] = {
        {-0.05f, 0.05f}, {0.73f, 0.83f},   {1.52f, 1.62f},   {2.30f, 2.40f},
        {3.09f, 3.19f},  {-2.40f, -2.30f}, {-1.62f, -1.52f}, {-0.83f, -0.73f},
    };

    CFindWords();

    bool Init() override;
    // The puzzle's; the found words are judged by Init, once the parameters name the words to find.
    bool Restore(const GameResult& result, bool flag) override;
    bool Update(float dt) override;
    void Render() override;
    bool IsComplete() override { return finished; }
    bool IsFinished() override { return finished; }
    // "(found/find count)".
    std::string GetProgressText() override;
    std::string GetExtraText() override { return std::string(); }
    int SwapCells(int /*pieceA*/, int /*pieceB*/, const TMiniGameField& /*field*/) override { return 0; }
    bool Serialize(std::string* text) override;
    bool Deserialize(const char* text) override;
    bool ShufflesField() override { return false; }
    // Root "TWordsDesc"; the letters converted to the code page, the field copied into the puzzle's.
    bool LoadDesc(const char* path) override;
    void BuildCellShapes() override;
    // The listed words not found yet, up to the find count or the list limit (at least one).
    void BuildFindList() override;
    // Also letters for the board, and no more of them than it has cells.
    bool HasContent(std::string* reason) const override;

    // The letter of a cell; 0 past the end of the letters.
    char LetterAt(int cellIndex) const;
    // Whether the word (either case) lies on the board along one of the eight directions.
    bool BoardHasWord(const std::string& word) const;
    // The centre of a cell by its index.
    hgeVector CellCentreOf(int cellIndex, bool whole = false) const;

    TWordsDesc wordsDesc;
    std::string letters;  // the board, in the code page
    hgeSprite* wordLineSprite = nullptr;
    int charScore = 0;
    int dragState = 0;  // 0 idle, 1 selecting, 2 just ended
    int startCell = -1;
    hgeVector dragStart;
    hgeVector dragEnd;
    std::vector<int> selection;
    std::map<std::string, std::set<int>> foundWords;
    std::vector<std::pair<int, VMPolygon>> cellShapes;
    VMPolygon selectionBand;
    std::vector<std::string> wordsToFind;  // UTF-8, as the "finds" parameter lists them

protected:
    // The word search's update without the game's own rules after it: clocks, the list, the selection. The
    // list's goal (an empty list wins) only when the game is won by its words.
    bool UpdateWordSearch(float dt, bool wordGoal = true);
    void RebuildSelection();
    void CheckWord();

private:
    // The last Restore built the game from a saved state (not a fresh deal).
    bool restored_ = false;
    // Kept from frame to frame.
    std::vector<std::pair<float, int>> hits_;
    std::vector<char> lit_;
};
