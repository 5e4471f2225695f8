#pragma once
// The 15-puzzle: the picture of a 4 x 4 field in pieces, piece 15 (the bottom-right one) the hole. A click on a
// piece beside the hole (not diagonally) slides it into the hole; moves score nothing, finishing pays the swap
// puzzle's time bonus. It reports the swap puzzle's game kind. Only deals the moves can solve are given.
#include "CPuzzleGame.h"

class CTag : public CPuzzleGame {
public:
    static constexpr int kHolePiece = 15;

    bool CanSelect(int /*cellIndex*/, int /*pieceId*/) override { return true; }
    bool CanSwap(int /*pieceId*/) override { return true; }
    bool ScoresSwaps() override { return false; }
    // Slides the clicked piece into the hole when it lies beside it; the first piece is not used.
    int SwapCells(int ignored, int clicked, const TMiniGameField& field) override;
    // The swap puzzle's deal with no piece home, made solvable: a deal of the wrong parity has two of its
    // pieces (not the hole) exchanged, so that still none is home.
    FieldLayout BuildShuffledLayout(const TPuzzleDesc& description) override;
    // Also a hole among the pieces and a grid of at least 2 x 2, or no move could ever solve it.
    bool HasContent(std::string* reason) const override;
};

// Whether the hole's moves can bring the layout home: the parity of the layout as a permutation equals the
// parity of the hole's distance from its home cell. False without the hole.
bool IsSolvableTagLayout(const FieldLayout& layout, const TMiniGameField& field);
