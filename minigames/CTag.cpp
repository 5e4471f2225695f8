/*
 * Turns the picture puzzle into a sliding one: a click exchanges the clicked piece with the hole,
 * kHolePiece, when the two are neighbours. Slides reach only half of all arrangements, so the deal
 * of CPuzzleGame is checked by parity and, where needed, two other pieces are exchanged. Fields
 * too small or too narrow for sliding are refused.
 */
#include "CTag.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "GuiSound.h"

namespace {

// 0 for an even permutation of cell index -> piece, 1 for an odd one; -1 when it is no permutation.
int LayoutParity(const FieldLayout& layout, const TMiniGameField& field)
{
    const int count = static_cast<int>(layout.size());
    std::vector<int> pieceAt(static_cast<size_t>(count), -1);
    for (const auto& [cell, piece] : layout) {
        const int index = CellIndexOf(cell, field);
        if (index < 0 || index >= count || piece < 0 || piece >= count) return -1;
        pieceAt[static_cast<size_t>(index)] = piece;
    }
    std::vector<bool> seen(static_cast<size_t>(count), false);
    int cycles = 0;
    for (int start = 0; start < count; ++start) {
        if (seen[static_cast<size_t>(start)]) continue;
        ++cycles;
        for (int i = start; i >= 0 && !seen[static_cast<size_t>(i)]; i = pieceAt[static_cast<size_t>(i)])
            seen[static_cast<size_t>(i)] = true;
    }
    // A cycle of n pieces takes n - 1 swaps: pieces 1, 0, 2 in cells 0, 1, 2 form two cycles, and
    // 3 - 2 = 1 is odd.
    return (count - cycles) % 2;
}

}  // namespace

// Each slide is one swap and one step of the hole, so both parities flip together from the solved
// 0 and 0. Two pieces exchanged with the hole at home give parity 1 and distance 0, which no
// slides can solve.
bool IsSolvableTagLayout(const FieldLayout& layout, const TMiniGameField& field)
{
    const int parity = LayoutParity(layout, field);
    if (parity < 0) return false;
    const CellKey home = HomeCellOf(CTag::kHolePiece, field);
    for (const auto& [cell, piece] : layout) {
        if (piece != CTag::kHolePiece) continue;
        const int distance = std::abs(cell.first - home.first) + std::abs(cell.second - home.second);
        return distance % 2 == parity;
    }
    return false;
}

int CTag::SwapCells(int /*ignored*/, int clicked, const TMiniGameField& field)
{
    PlayGuiSound(kOperationSound);
    if (clicked == kHolePiece) return 0;
    CellKey hole = kNoCell, piece = kNoCell;
    const bool found = CellOfPiece(kHolePiece, &hole) && CellOfPiece(clicked, &piece);
    if (found) {
        const int dc = std::abs(hole.first - piece.first);
        const int dr = std::abs(hole.second - piece.second);
        // Equal distances mean the same cell or a diagonal; of the rest, just (1, 0) and (0, 1)
        // pass.
        if (dc == dr || dc > 1 || dr > 1) return 0;
    }
    return CFieldMiniGame::SwapCells(kHolePiece, clicked, field);
}

FieldLayout CTag::BuildShuffledLayout(const TPuzzleDesc& description)
{
    FieldLayout layout = CPuzzleGame::BuildShuffledLayout(description);
    const TMiniGameField& field = description.field_data;
    if (LayoutParity(layout, field) < 0 || IsSolvableTagLayout(layout, field)) return layout;
    bool holePresent = false;
    for (const auto& [cell, piece] : layout) holePresent = holePresent || piece == kHolePiece;
    if (!holePresent) return layout;
    // Any exchange of two pieces flips the parity; choose two that neither land home nor are the hole.
    for (auto a = layout.begin(); a != layout.end(); ++a) {
        if (a->second == kHolePiece) continue;
        for (auto b = std::next(a); b != layout.end(); ++b) {
            if (b->second == kHolePiece) continue;
            if (HomeCellOf(a->second, field) == b->first || HomeCellOf(b->second, field) == a->first) continue;
            // The hole stays where it is, so its distance is unchanged and this single flip makes
            // the two parities agree.
            std::swap(a->second, b->second);
            return layout;
        }
    }
    return layout;
}

bool CTag::HasContent(std::string* reason) const
{
    if (!CPuzzleGame::HasContent(reason)) return false;
    TMiniGameGrid grid;
    FieldGrid(desc.field_data, &grid);
    // Pieces are numbered from 0, so piece 15 needs at least 16 cells: 4 by 4 passes, 3 by 5 does
    // not. In a single row or column the pieces could never pass one another.
    if (grid.columns < 2 || grid.rows < 2 || grid.columns * grid.rows <= kHolePiece) {
        *reason = "the field holds no hole (piece 15) that the pieces can slide around";
        return false;
    }
    return true;
}
