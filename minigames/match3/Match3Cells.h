#pragma once
// The match-3 board's cells: for each cell its kind, the hits it needs and has had, its bonus and the bonus's
// state, its barrier mark and its special object, read from the description's per-cell texts, and the rules
// that follow from them (effective kind, hits remaining, locked, free and playable cells). Cells are numbered
// row by row from 0 (column + row x width).
#include <vector>

#include "AnimationManager.h"

struct TWordsDesc;

struct Match3BonusAnim {
    AnimationHandle handle = kNoAnimation;
    bool active = false;  // the bonus waits on the cell

    bool operator==(const Match3BonusAnim&) const = default;
};

class Match3Cells {
public:
    // Reads the board of the description. With keepCounters the hits and bonus states are kept (a restore put
    // them in place). False, and no cell, for a board the description does not lay out (see ReadMatch3Board).
    bool Parse(const TWordsDesc& desc, bool keepCounters);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(kinds.size()); }
    bool Contains(int cell) const { return cell >= 0 && cell < Count(); }

    // col + row x width; -1 outside the board unless unchecked.
    int CellIndex(int col, int row, bool unchecked = false) const;
    // False for a cell outside the board unless unchecked.
    bool CellColRow(int cell, int* col, int* row, bool unchecked = false) const;

    // The raw kind while the cell is not done with; -1 outside the board.
    int EffectiveKind(int cell) const;
    int EffectiveKindAt(int col, int row) const;
    // Hits still needed, never below 0; 0 for no cell and for gaps.
    int Remaining(int cell) const;
    // For raw kinds 2 to 5: remaining - 2 with the flag, else remaining - 1, never below 0; 0 for other kinds.
    int RemainingStep(int cell, bool flag) const;
    bool IsLockedCell(int cell) const;
    bool IsFreeCell(int col, int row) const;
    bool IsPlayableCell(int cell) const;
    bool IsTrapWithLayers(int cell) const;
    // The hits of a cell of effective kind 1 or 4, else kNoCounter.
    int CounterAt(int col, int row) const;
    int MinNeighbourCounter(int cell) const;
    bool IsBonusActive(int cell) const;
    bool AllCellsCleared() const { return CellsToClear() == 0; }
    bool AllBonusesOpened() const { return BonusesToOpen() == 0; }
    // The counter and locked cells that still need hits; the bonus cells not yet opened or still waiting.
    int CellsToClear() const;
    int BonusesToOpen() const;
    int Barrier(int cell) const { return Contains(cell) ? barrierMarks[cell] : 0; }
    // One more hit on the cell.
    void Hit(int cell);

    // The visual state a piece shows on a cell of that (effective) kind, and the lock level it is set to.
    static int CellPieceState(int kind);
    static int CellLockLevel(int kind);

    std::vector<int> kinds;
    std::vector<int> needed;
    std::vector<int> counters;       // hits received
    std::vector<int> bonusIds;       // 0 none
    std::vector<int> bonusCounters;  // 0 waiting, 1 given, 2 opened by clearing
    std::vector<Match3BonusAnim> bonusAnims;
    std::vector<int> barrierMarks;
    std::vector<int> specialObjectIds;

private:
    int width_ = 0;
    int height_ = 0;
};
