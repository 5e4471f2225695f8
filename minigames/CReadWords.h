#pragma once
// The letter rows: one row of letter tiles per word, its letters scrambled. A click on a tile, then on another
// of the same row, makes the two fly to each other's places; a row that spells its word (either case) is solved:
// it scores per letter, fades out and leaves the board, the rows below moving up. Won once every row is solved.
// It plays on no cell map: the rows are its own, the flights and the saved-state mechanism the field base's.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CFieldMiniGame.h"
#include "LetterRowsFormat.h"

class CText;
class hgeResourceManager;
class hgeSprite;

// One letter of the letter set and its pictures, from the set's own resources.
struct LetterTile {
    hgeSprite* normal = nullptr;
    hgeSprite* second = nullptr;  // looked up, never drawn
    hgeSprite* highlighted = nullptr;
    char letter = 0;
};

// A word's row: the word in the code page and its tiles as they stand now.
struct LetterRow {
    std::string word;
    std::vector<LetterTile> tiles;
};

class CReadWords : public CFieldMiniGame {
public:
    static constexpr float kDefaultFadeSpeed = 1000.0f;
    static constexpr float kFadeStartAlpha = 255.0f;

    CReadWords();
    ~CReadWords() override;

    bool Init() override;
    bool Update(float dt) override;
    void Render() override;
    bool IsComplete() override { return finished; }
    bool IsFinished() override { return finished; }
    // A clean game from the description. False, with a line in the log, when it gives no row to play.
    bool Load(const TGame& game) override;
    // The description again (new scrambles), then the solved words; the rows of those leave in Init.
    bool Restore(const GameResult& result, bool flag) override;
    // "(solved/solved + rows left)".
    std::string GetProgressText() override;
    // The base's, then no tiles in flight.
    void ReleaseMoveParticles() override;
    bool Serialize(std::string* text) override;
    // The solved words; they are forgotten as soon as the text parses, even when it then proves foreign.
    bool Deserialize(const char* text) override;

    // Root "TReadWordsDesc"; then the letter set and the rows. True once the description was read.
    bool LoadDesc(const char* path);
    bool LoadLetters();
    void BuildRows();
    void MarkSolvedRows();
    // The unsolved rows' words; solved rows leave the board here.
    void BuildFindList() override;
    // The tile under a point as (row, column); (-1, -1) for none.
    std::pair<int, int> LetterAt(float x, float y) const;
    // The top-left corner of a tile.
    hgeVector TileCorner(int row, int column) const;
    // The rows that are drawn and played: those below the find count (at least one).
    int RowLimit() const { return findCount > 1 ? findCount : 1; }
    // Whether a row's letters spell its word, either case.
    bool RowSpellsWord(const LetterRow& row) const;

    TReadWordsDesc readDesc;
    std::unique_ptr<hgeResourceManager> letterResources;
    std::map<char, LetterTile> letterTiles;
    std::vector<LetterRow> rows;
    hgeVector tileSize;
    int hoverRow = -1;
    int hoverCol = -1;
    int selectedRow = -1;
    int selectedCol = -1;
    bool lastLeftDown = false;
    int movingRow = -1;
    int movingColA = -1;
    int movingColB = -1;
    std::set<std::string> solvedWords;
    bool finished = false;
    int charScore = 0;
    CText* placeDescText = nullptr;
    int fadeRow = -1;
    float fadeAlpha = 0.0f;
    float fadeSpeed = kDefaultFadeSpeed;

private:
    void OnRelease(int row, int column);
    void SwapLetters(int row, int a, int b);
    void ClearSelection();
    // Everything a description gave, so that a second load starts clean.
    void Reset();
    // Whether the description gave rows to play, judged alike by Load and Restore; the refusal is logged.
    bool AcceptRows(const std::string& path) const;
};
