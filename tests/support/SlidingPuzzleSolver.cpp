#include "SlidingPuzzleSolver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace {

struct Search {
    int columns = 0;
    int rows = 0;
    int firstFree = 0;  // cells below this index are done and never entered
};

// The state of one stage: the cells of the tracked pieces, the hole's cell last; 5 bits each.
using Key = uint64_t;

Key Encode(const std::vector<int>& cells)
{
    Key key = 0;
    for (int cell : cells) key = key << 5 | static_cast<Key>(cell);
    return key;
}

std::vector<int> Neighbours(const Search& s, int cell)
{
    std::vector<int> out;
    const int c = cell % s.columns, r = cell / s.columns;
    const int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
        const int nc = c + dc[d], nr = r + dr[d];
        if (nc < 0 || nc >= s.columns || nr < 0 || nr >= s.rows) continue;
        const int n = nr * s.columns + nc;
        if (n >= s.firstFree) out.push_back(n);
    }
    return out;
}

// Moves the hole until every tracked piece is home; appends the hole's cells to the path and applies them.
bool Stage(const Search& s, std::vector<int>& pieceAt, const std::vector<int>& tracked, int hole,
           std::vector<int>* path)
{
    std::vector<int> start;
    for (int piece : tracked) start.push_back(static_cast<int>(std::find(pieceAt.begin(), pieceAt.end(), piece) - pieceAt.begin()));
    start.push_back(static_cast<int>(std::find(pieceAt.begin(), pieceAt.end(), hole) - pieceAt.begin()));
    auto solved = [&](const std::vector<int>& state) {
        for (size_t i = 0; i < tracked.size(); ++i)
            if (state[i] != tracked[i]) return false;
        return true;
    };
    std::unordered_map<Key, std::pair<Key, int>> parent;  // state -> (previous state, hole cell moved into)
    std::deque<std::vector<int>> queue{start};
    parent[Encode(start)] = {Encode(start), -1};
    std::vector<int> found;
    while (!queue.empty()) {
        std::vector<int> state = queue.front();
        queue.pop_front();
        if (solved(state)) {
            found = state;
            break;
        }
        const int holeCell = state.back();
        for (int next : Neighbours(s, holeCell)) {
            std::vector<int> moved = state;
            for (size_t i = 0; i + 1 < moved.size(); ++i)
                if (moved[i] == next) moved[i] = holeCell;
            moved.back() = next;
            const Key key = Encode(moved);
            if (parent.count(key)) continue;
            parent[key] = {Encode(state), next};
            queue.push_back(moved);
        }
    }
    if (found.empty()) return false;
    std::vector<int> moves;
    for (Key key = Encode(found); parent[key].second >= 0; key = parent[key].first) moves.push_back(parent[key].second);
    std::reverse(moves.begin(), moves.end());
    for (int cell : moves) {
        const int holeCell = static_cast<int>(std::find(pieceAt.begin(), pieceAt.end(), hole) - pieceAt.begin());
        std::swap(pieceAt[static_cast<size_t>(holeCell)], pieceAt[static_cast<size_t>(cell)]);
        path->push_back(cell);
    }
    return true;
}

}  // namespace

std::vector<int> SolveSlidingPuzzle(const std::vector<int>& start, int columns, int rows, int hole)
{
    std::vector<int> pieceAt = start;
    std::vector<int> path;
    Search s{columns, rows, 0};
    // Rows from the top while more than two are left, then the last two rows with every piece tracked.
    // A row's pieces are added one at a time, so each search starts close to its goal.
    for (int row = 0; row + 2 < rows; ++row) {
        std::vector<int> tracked;
        for (int c = 0; c < columns; ++c) {
            tracked.push_back(row * columns + c);
            if (!Stage(s, pieceAt, tracked, hole, &path)) return {};
        }
        s.firstFree = (row + 1) * columns;
    }
    std::vector<int> rest;
    for (int cell = s.firstFree; cell < columns * rows; ++cell)
        if (cell != hole) rest.push_back(cell);
    if (!Stage(s, pieceAt, rest, hole, &path)) return {};
    for (int i = 0; i < columns * rows; ++i)
        if (pieceAt[static_cast<size_t>(i)] != i) return {};
    return path;
}
