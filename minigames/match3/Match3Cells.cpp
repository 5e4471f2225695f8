/*
 * Turns a board description into parallel arrays indexed by cell number and answers rule questions
 * from them. Parse fills the arrays, Hit raises a cell's count, and no stored kind changes during
 * play. Progress is derived on demand: Remaining subtracts hits from the layers needed, and
 * EffectiveKind uses that to show a finished cell as plain. The lock, counter and goal queries
 * build on those two, so a single Hit is reflected in all of them at the next call.
 */
#include "Match3Cells.h"

#include <algorithm>

#include "Match3Constants.h"
#include "WordsFormat.h"

using namespace Match3;

bool Match3Cells::Parse(const TWordsDesc& desc, bool keepCounters)
{
    std::vector<TMatch3CellCodes> codes;
    const bool read = ReadMatch3Board(desc, &codes);
    kinds.clear();
    needed.clear();
    bonusIds.clear();
    barrierMarks.clear();
    specialObjectIds.clear();
    // bonusCounters is not resized to the board when kept, so BonusesToOpen checks its length
    // before reading.
    if (!keepCounters) {
        counters.clear();
        bonusCounters.clear();
    }
    width_ = read ? desc.width : 0;
    height_ = read ? desc.height : 0;
    for (const TMatch3CellCodes& cell : codes) {
        kinds.push_back(cell.code);
        needed.push_back(cell.iterations);
        bonusIds.push_back(cell.bonus);
        barrierMarks.push_back(cell.alpha);
        specialObjectIds.push_back(cell.special);
        if (!keepCounters) {
            counters.push_back(0);
            bonusCounters.push_back(0);
        }
    }
    // Restored counters of another board must not be read past their end.
    counters.resize(kinds.size(), 0);
    return read;
}

int Match3Cells::CellIndex(int col, int row, bool unchecked) const
{
    // Without this check a column off the edge would alias another cell: at width 8, column -1 of
    // row 1 gives 7, the last cell of row 0.
    if (!unchecked && (col < 0 || col >= width_ || row < 0 || row >= height_)) return -1;
    return col + row * width_;
}

bool Match3Cells::CellColRow(int cell, int* col, int* row, bool unchecked) const
{
    if (!unchecked && !Contains(cell)) return false;
    // Guards the division even for unchecked calls, as a failed Parse leaves the width at 0.
    if (width_ <= 0) return false;
    const int r = cell / width_;
    if (row) *row = r;
    if (col) *col = cell - r * width_;
    return true;
}

int Match3Cells::Remaining(int cell) const
{
    if (!Contains(cell)) return 0;
    const int kind = kinds[cell];
    if (kind <= CellKind::None || kind == CellKind::Gap) return 0;
    return std::max(0, needed[cell] - counters[cell]);
}

int Match3Cells::EffectiveKind(int cell) const
{
    if (!Contains(cell)) return kOutside;
    const int kind = kinds[cell];
    switch (kind) {
    case CellKind::Blocked:
    case CellKind::HardBlocked:
    case CellKind::Wall:
    case CellKind::Counter:
        // A wall needing 3 hits stays a wall after 2 and reads as plain after the third.
        return Remaining(cell) > 0 ? kind : CellKind::Plain;
    case CellKind::FallenCell:
    case CellKind::Trap:
    case CellKind::ArtefactCell:
        return CellKind::Plain;
    default:
        return kind;
    }
}

int Match3Cells::EffectiveKindAt(int col, int row) const
{
    return EffectiveKind(CellIndex(col, row));
}

int Match3Cells::RemainingStep(int cell, bool flag) const
{
    if (!Contains(cell)) return 0;
    const int kind = kinds[cell];
    if (kind < CellKind::Blocked || kind > CellKind::Wall) return 0;
    // Looks ahead without changing the count: with 3 hits remaining the result is 2, or 1 with the
    // flag.
    return std::max(0, Remaining(cell) - (flag ? 2 : 1));
}

bool Match3Cells::IsLockedCell(int cell) const
{
    const int kind = EffectiveKind(cell);
    return kind == CellKind::Blocked || kind == CellKind::HardBlocked || kind == CellKind::Wall;
}

bool Match3Cells::IsFreeCell(int col, int row) const
{
    const int kind = EffectiveKindAt(col, row);
    return kind != CellKind::Blocked && kind != CellKind::Wall && kind != CellKind::FallenCell &&
           kind != CellKind::ArtefactCell && kind != CellKind::NotFree;
}

bool Match3Cells::IsPlayableCell(int cell) const
{
    // Tests the raw kind, so the answer stays the same after the cell's layers are gone.
    if (!Contains(cell)) return false;
    const int kind = kinds[cell];
    return kind == CellKind::Blocked || kind == CellKind::HardBlocked || kind == CellKind::Wall ||
           kind == CellKind::FallenCell || kind == CellKind::ArtefactCell;
}

bool Match3Cells::IsTrapWithLayers(int cell) const
{
    return Contains(cell) && kinds[cell] == CellKind::Trap && Remaining(cell) > 0;
}

int Match3Cells::CounterAt(int col, int row) const
{
    const int cell = CellIndex(col, row);
    const int kind = EffectiveKind(cell);
    // These two kinds occur only for cells on the board, so the index of -1 never reaches
    // counters.
    return kind == CellKind::Plain || kind == CellKind::Counter ? counters[cell] : kNoCounter;
}

int Match3Cells::MinNeighbourCounter(int cell) const
{
    int col = 0, row = 0;
    if (!CellColRow(cell, &col, &row)) return kNoCounter;
    int least = kNoCounter;
    // Going by column and row keeps edge cells from wrapping into the next row. Neighbours that
    // take no counter yield kNoCounter, which cannot lower the minimum.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) least = std::min(least, CounterAt(col + dx, row + dy));
    return least;
}

bool Match3Cells::IsBonusActive(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(bonusAnims.size()) && bonusAnims[cell].active;
}

int Match3Cells::CellsToClear() const
{
    int left = 0;
    for (int cell = 0; cell < Count(); ++cell) {
        if (Remaining(cell) <= 0) continue;
        const int kind = EffectiveKind(cell);
        // Walls and traps with layers left are not counted, so they do not hold up
        // AllCellsCleared.
        if (kinds[cell] == CellKind::Counter || kind == CellKind::Blocked || kind == CellKind::HardBlocked) ++left;
    }
    return left;
}

int Match3Cells::BonusesToOpen() const
{
    int left = 0;
    for (int cell = 0; cell < Count(); ++cell) {
        if (bonusIds[cell] == 0) continue;
        // A missing state counts as 0, still waiting. A bonus in state 1 or 2 also stays in the
        // count while its animation is active.
        const int state = cell < static_cast<int>(bonusCounters.size()) ? bonusCounters[cell] : 0;
        if ((state != 1 && state != 2) || IsBonusActive(cell)) ++left;
    }
    return left;
}

void Match3Cells::Hit(int cell)
{
    // The count is not capped at the need; Remaining clamps the difference, while CounterAt
    // returns the full number.
    if (Contains(cell)) ++counters[cell];
}

int Match3Cells::CellPieceState(int kind)
{
    // Expects the effective kind: a raw Blocked would keep its blocked look after its last layer
    // went.
    switch (kind) {
    case CellKind::Plain:
        return PieceState::Accepted;
    case CellKind::Blocked:
    case CellKind::Wall:
        return PieceState::BlockedFree;
    case CellKind::HardBlocked:
        return PieceState::BlockedNoImageFree;
    default:
        return PieceState::BaseDefault;
    }
}

int Match3Cells::CellLockLevel(int kind)
{
    if (kind == CellKind::Blocked || kind == CellKind::Wall) return 1;
    if (kind == CellKind::HardBlocked) return 2;
    return 0;
}
