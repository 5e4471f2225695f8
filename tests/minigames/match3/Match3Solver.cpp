/*
 * Tries swaps of neighbouring pieces on a copy of the board, counts with Lined the pieces that
 * would then stand in runs, and takes each swap back before the next. The highest count wins.
 * RowsOfTrace cuts a trace's text into rows of the same form. Each row must be as long as the
 * first, which gives the width.
 */
#include "Match3Solver.h"

#include <cstdio>
#include <set>
#include <utility>

namespace {

// The pieces standing in runs of three or more.
int Lined(const std::vector<std::string>& rows)
{
    // A set, so a corner shared by two runs counts once: an L of three and three gives 5.
    std::set<std::pair<int, int>> lined;  // (column, row)
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    // Walks line l of the given length; cell(l, i) gives the (column, row) of its i-th place.
    auto scan = [&](int lines, int length, auto cell) {
        for (int l = 0; l < lines; ++l)
            for (int i = 0; i < length;) {
                auto at = [&](int k) {
                    const auto [c, r] = cell(l, k);
                    return rows[r][c];
                };
                int j = i;
                while (j + 1 < length && at(j + 1) == at(i)) ++j;
                if (at(i) != '.' && j - i + 1 >= 3)
                    for (int k = i; k <= j; ++k) lined.insert(cell(l, k));
                i = j + 1;
            }
    };
    scan(h, w, [](int r, int c) { return std::pair{c, r}; });
    scan(w, h, [](int c, int r) { return std::pair{c, r}; });
    return static_cast<int>(lined.size());
}

}  // namespace

bool FindBestSwap(const std::vector<std::string>& rows, Match3Move* move, int fromRow)
{
    Match3Move best;
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    std::vector<std::string> board = rows;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}}) {
                const int nc = c + dc, nr = r + dr;
                // r is the upper row of the pair, so neither piece lies above fromRow. Swapping
                // equal pieces would change nothing.
                if (r < fromRow || nc >= w || nr >= h || board[r][c] == '.' || board[nr][nc] == '.' ||
                    board[r][c] == board[nr][nc])
                    continue;
                std::swap(board[r][c], board[nr][nc]);
                const int lined = Lined(board);
                std::swap(board[r][c], board[nr][nc]);
                // Only a higher count replaces the best, so among equals the first in reading
                // order stays.
                if (lined > best.lined) best = {c, r, nc, nr, lined};
            }
    if (move) *move = best;
    return best.lined >= 3;
}

std::vector<std::string> RowsOfTrace(const std::string& details)
{
    int w = 0, h = 0;
    char cells[4096] = {};
    // The limit of 4095 leaves room for the closing zero; a longer text is cut.
    if (std::sscanf(details.c_str(), "%dx%d %4095s", &w, &h, cells) != 3 || w <= 0 || h <= 0) return {};
    const std::string all(cells);
    if (static_cast<int>(all.size()) != w * h) return {};
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) rows.push_back(all.substr(static_cast<size_t>(r) * w, w));
    return rows;
}
