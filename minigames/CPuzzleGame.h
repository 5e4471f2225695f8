#pragma once
// The swap puzzle, and the base of the cell-field games that read a field description: a picture cut into
// square pieces dealt over the cells, each piece drawn from the picture of its layer (home, away, under the
// mouse). A click on a misplaced piece selects it, a click on another swaps the two; swaps that bring pieces
// home score, quick ones raise a combo, and the swap that completes the picture pays the time bonus.
#include <cstdint>
#include <string>

#include "CFieldMiniGame.h"
#include "PuzzleFormat.h"

class CText;
class hgeSprite;

class CPuzzleGame : public CFieldMiniGame {
public:

    CPuzzleGame();
    ~CPuzzleGame() override;

    bool Init() override;
    bool Update(float dt) override;
    void Render() override;
    bool IsComplete() override { return playable && IsSolved(); }
    bool IsFinished() override { return finished; }
    // The description, a fresh deal and its pictures. False, with a line in the log, when the description does
    // not load or makes no cell: such a game could never be won.
    bool Load(const TGame& game) override;
    // The description again, then the saved layout; false when either fails or the layout does not fit the
    // field, so the flow starts the game afresh.
    bool Restore(const GameResult& result, bool flag) override;
    bool SaveExtraState(GameResult* /*result*/) override { return false; }
    // "(home/pieces)".
    std::string GetProgressText() override;
    void RebuildField() override;

    // --- The puzzle's own operations ---
    // The description of root "Puzzle"; false for a null path, a missing document or another root.
    virtual bool LoadDesc(const char* path);
    // Whether the piece in the cell reacts to the mouse: a piece away from home.
    virtual bool CanSelect(int cellIndex, int pieceId);
    // Whether a click on the piece swaps it with the selected one rather than selecting it.
    virtual bool CanSwap(int pieceId);
    virtual bool ScoresSwaps() { return true; }
    virtual void BuildCellShapes() {}
    // The starting layout, drawn from the game's generator as it stands (RebuildField seeds it once): with
    // ShufflesField no piece starts home, without it every piece does.
    virtual FieldLayout BuildShuffledLayout(const TPuzzleDesc& description);
    // Whether the loaded content is a game that can be won (Load and Restore fail otherwise, with the reason in
    // the log): a field with cells and the pictures of its pieces.
    virtual bool HasContent(std::string* reason) const;

    // Gives the layout's pieces their picture of the layer, cut from the source sprite at each piece's home
    // cell; nothing for a null source. Entries go to the cells in column-major order, as many as the grid has.
    void BuildLayerSprites(const FieldLayout& layout, int layer, hgeSprite* source);
    // The three pictures of every piece of the layout.
    void BuildAllLayers(const FieldLayout& layout);
    // Pieces home, leaving out pieces in flight.
    int HomeCount() const;
    // Every piece home; an empty map counts as solved.
    bool IsSolved() const;
    bool IsHome(const CellKey& cell, int pieceId) const;
    // The number of pieces: the cells of the field's grid.
    int PieceCount() const { return FieldCellCount(desc.field_data); }
    // The completion bonus for the seconds played.
    int TimeBonus(int seconds) const;

    bool finished = false;
    CText* placeDescText = nullptr;  // "place_desc" of the HUD panel
    TPuzzleDesc desc;
    int hoverPiece = -1;
    bool lastLeftDown = false;
    int selectedPiece = -1;
    int doubleSwapBonus = 0;
    int bestTime = 0;
    int secondBestTime = 0;
    int bestBonus = 0;
    int secondBestBonus = 0;
    int noBonus = 0;
    int timePerClick = 0;
    int clickScore = 0;
    float comboTimer = 0.0f;
    int combo = 1;
    uint8_t developerKey = 0;  // set by the game flow when its developer key adds points

protected:
    // HasContent, with the refusal logged under the description's path.
    bool AcceptContent(const std::string& path) const;
    // Whether a laid-out field is a complete permutation of the pieces over the cells of the grid.
    bool LayoutFitsField(const FieldLayout& layout) const;
};
