// The board's moves: adjacency, the planning and movement of falls, fallen-down pieces leaving the board, groups
// of equal pieces, the stretch drag, the gun's path and the raising of pieces, and the board-change phases.
#include <algorithm>
#include <cmath>

#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "HiddenObjectWorld.h"
#include "Match3Board.h"
#include "Motion.h"
#include "ViewTransform.h"

using namespace Match3;

namespace {

// A step in the fall frame: down, and the right and left neighbours across it.
struct FallFrame {
    // In the frames FrameOf returns, one of the two steps is 0 and the other is 1 or -1, so adding
    // the pair moves exactly one cell along the fall.
    int downCol, downRow;
    // Right points towards the higher row or column whatever the gravity, so it does not turn with
    // the fall. Left is reached by subtracting the same pair.
    int rightCol, rightRow;
};

// Gravity 1 falls towards lower columns, 2 towards lower rows and 3 towards higher columns. From
// cell (3, 2) under gravity 3, the cell below is (4, 2) and the right neighbour is (3, 3).
FallFrame FrameOf(int gravity)
{
    switch (gravity) {
    case 1:
        return {-1, 0, 0, 1};
    case 2:
        return {0, -1, 1, 0};
    case 3:
        return {1, 0, 0, 1};
    // Gravity 0 and any unlisted value fall towards higher rows. PlanFalls has a switch with the
    // same cases, so the two have to be changed together.
    default:
        return {0, 1, 1, 0};
    }
}

bool SlowMotion()
{
    // Without an engine the key counts as released and falls run at normal speed.
    return g_Hge && g_Hge->Input_GetKeyState(HGEK_Z);
}

}  // namespace

// ----- Adjacency -----

bool Match3Board::AreAdjacent(int colA, int colB, int rowA, int rowB) const
{
    // Two equal cells give 0 and 0, which fails both this test and the length test after it, so a
    // cell is not adjacent to itself.
    const int dc = std::abs(colA - colB), dr = std::abs(rowA - rowB);
    if ((dc == 0 && dr == 1) || (dr == 0 && dc == 1)) return true;
    // While the divide arrow shows, a run of gaps joins the cells on both sides of it.
    if (divideAlpha <= kVisibleAlpha || (dc != 0 && dr != 0) || dc + dr < 2) return false;
    // The cells share a row or a column here, so one step is 0. Between columns 2 and 5 of one row
    // the loop looks at columns 3 and 4, and both must be gaps.
    const int stepC = colB > colA ? 1 : (colB < colA ? -1 : 0);
    const int stepR = rowB > rowA ? 1 : (rowB < rowA ? -1 : 0);
    for (int c = colA + stepC, r = rowA + stepR; c != colB || r != rowB; c += stepC, r += stepR)
        if (EffectiveKindAt(c, r) != CellKind::Gap) return false;
    return true;
}

bool Match3Board::AreCellsAdjacent(int cellA, int cellB) const
{
    int ca = 0, ra = 0, cb = 0, rb = 0;
    // A cell number that has no column and row on the board is adjacent to nothing.
    if (!CellColRow(cellA, &ca, &ra) || !CellColRow(cellB, &cb, &rb)) return false;
    return AreAdjacent(ca, cb, ra, rb);
}

bool Match3Board::ArePiecesAdjacent(const Match3Piece* a, const Match3Piece* b) const
{
    // Pieces are compared through the cells the map gives them, not by their screen positions, so
    // a piece that is still moving counts at its mapped cell.
    const int cellA = CellOfPiece(a), cellB = CellOfPiece(b);
    return cellA >= 0 && cellB >= 0 && AreCellsAdjacent(cellA, cellB);
}

// ----- Falls -----

bool Match3Board::PlanFalls()
{
    // Both containers start empty on each call because TryFall reads them to decide whether an
    // occupied cell will be vacated and whether a cell is already taken.
    fallMoves.clear();
    fallTargets.clear();
    const int w = cells.Width(), h = cells.Height();
    switch (gravity) {
    case 1:
        for (int col = w - 1; col >= 0; --col)
            for (int row = 0; row < h; ++row) PlanFall(col, row);
        break;
    case 2:
        for (int row = h - 1; row >= 0; --row)
            for (int col = 0; col < w; ++col) PlanFall(col, row);
        break;
    case 3:
        for (int col = w - 2; col >= 0; --col)
            for (int row = 0; row < h; ++row) PlanFall(col, row);
        break;
    default:
        // The last row has nothing below it, so the scan starts one row above. It works upwards so
        // that a lower piece is planned before the one above asks for its cell.
        for (int row = h - 2; row >= 0; --row)
            for (int col = 0; col < w; ++col) PlanFall(col, row);
        break;
    }
    return !fallMoves.empty();
}

// Plans at most one step for the piece in this cell. A fallen-down piece below is released first,
// then the straight fall is tried, then the diagonals. Results go into fallMoves and fallTargets
// through TryFall.
void Match3Board::PlanFall(int col, int row)
{
    const int cell = CellIndex(col, row);
    // Cells off the board, cells already planned and empty cells have nothing to plan.
    if (cell < 0 || fallMoves.count(cell) || !PieceAt(cell)) return;
    const FallFrame f = FrameOf(gravity);
    const int below = CellIndex(col + f.downCol, row + f.downRow);

    // A fallen-down piece at the bottom edge drops out of the board.
    const int twoBelow = EffectiveKindAt(col + 2 * f.downCol, row + 2 * f.downRow);
    if (twoBelow == kOutside || twoBelow == CellKind::None) {
        Match3Piece* under = PieceAt(below);
        const THidingObjectDesc* d = DescriptionOf(under);
        if (d && d->fallen_down && IsAlive(under)) {
            // A hole in the middle of the board also reads as None two cells down. The search from
            // the third cell on looks for real cells behind it, and if there are any, the piece
            // below stays.
            bool boardFurther = false;
            if (cells.Height() > 3)
                for (int k = 3;; ++k) {
                    const int kind = EffectiveKindAt(col + k * f.downCol, row + k * f.downRow);
                    if (kind == kOutside) break;
                    if (kind > CellKind::None) boardFurther = true;
                }
            if (!boardFurther) {
                // Erasing the entry empties the cell below, so the TryFall further down can send
                // this cell's piece there in the same pass. The released piece stays known through
                // leavingBoard, which RemoveDoubles also consults.
                pieces.erase(below);
                ForgetPiece(under);
                leavingBoard.insert(under);
                TraceEvent("match3-fallen", d->name + " " + std::to_string(below));
            }
        }
    }

    // This check comes after the release above, so even a locked or special piece lets a
    // fallen-down piece beneath it leave, though it does not fall itself.
    if (cells.IsLockedCell(cell) || IsSpecialPiece(cell)) return;
    if (TryFall(cell, below)) return;
    // Tells whether a side neighbour is unable to supply the cell under it. An ordinary cell that
    // is merely empty still counts as able, since a piece may yet arrive there, and that keeps
    // diagonal falls from taking its place.
    auto cannotFeed = [this](int c, int r) {
        const int at = CellIndex(c, r);
        const int kind = EffectiveKind(at);
        return at < 0 || kind == CellKind::None || kind == CellKind::Gap || cells.IsLockedCell(at) ||
               cells.IsBonusActive(at);
    };
    const bool rightEmptyFeed = cannotFeed(col + f.rightCol, row + f.rightRow);
    const bool leftEmptyFeed = cannotFeed(col - f.rightCol, row - f.rightRow);
    const int downRight = CellIndex(col + f.downCol + f.rightCol, row + f.downRow + f.rightRow);
    const int downLeft = CellIndex(col + f.downCol - f.rightCol, row + f.downRow - f.rightRow);
    // The right diagonal has priority, and the left one is tried only when the left neighbour
    // cannot feed either. With default gravity, a piece at (3, 2) beside a gap at (4, 2) tries (4,
    // 3).
    if (rightEmptyFeed) {
        if (TryFall(cell, downRight)) return;
        if (leftEmptyFeed) TryFall(cell, downLeft);
    } else if (leftEmptyFeed) {
        TryFall(cell, downLeft);
    }
}

// Records the move from one cell to another if the target can take a piece, and leaves the plan
// untouched otherwise. The caller has already made sure that the source holds a piece.
bool Match3Board::TryFall(int from, int to)
{
    const int kind = EffectiveKind(to);
    if (kind < CellKind::Plain || kind == CellKind::Gap || cells.IsBonusActive(to) || cells.IsLockedCell(to))
        return false;
    // An occupied target is accepted if its own piece is already planned to move. With row 5
    // empty, the piece in row 4 is planned to 5 first, and then the one in row 3 may take row 4.
    if (PieceAt(to) && !fallMoves.count(to)) return false;
    // Two pieces can reach for one cell, one straight and one diagonally. The first to be planned
    // gets it.
    if (fallTargets.count(to)) return false;
    fallMoves[from] = to;
    fallTargets.insert(to);
    return true;
}

bool Match3Board::MoveFallingPieces()
{
    const float speed = swapSpeed * kFallSpeedFactor * (SlowMotion() ? kSlowMotionFactor : 1.0f);
    bool moving = false;
    for (const auto& [from, to] : fallMoves) {
        // The map is not changed during the fall, so a moving piece is still found under its
        // starting cell. ReindexPieces is what later files it by position.
        Match3Piece* piece = PieceAt(from);
        if (!piece) continue;
        hgeVector at = piece->GetPosition(), target;
        CellCentre(to, &target);
        if (MovePointToward(&at, &target, speed)) moving = true;
        piece->SetPosition(at.x, at.y);
    }
    // False means that no planned piece is still on its way, which is also the answer for an empty
    // plan.
    return moving;
}

void Match3Board::ReindexPieces(const std::set<Match3Piece*>& moved)
{
    // All old entries are removed before a new one is written. When A goes from cell 4 to 5 and B
    // from 3 to 4, each ends with one entry whatever order the set gives them.
    for (Match3Piece* piece : moved) {
        const int old = CellOfPiece(piece);
        if (old >= 0 && pieces[old] == piece) pieces.erase(old);
    }
    for (Match3Piece* piece : moved) {
        const hgeVector at = piece->GetPosition();
        // The new cell comes from where the piece stands, so pieces must have reached their
        // targets before this is called. One standing outside the board gets no entry.
        const int cell = CellAtPoint(at.x, at.y);
        if (cell >= 0) pieces[cell] = piece;
    }
}

void Match3Board::SwapPiecesInMap()
{
    // Both cells are looked up before the exchange, and nothing happens if either piece is not on
    // the board. Only the map changes; the screen positions stay as they are.
    const int a = CellOfPiece(swapPieceA), b = CellOfPiece(swapPieceB);
    if (a < 0 || b < 0) return;
    std::swap(pieces[a], pieces[b]);
}

// ----- Groups and runs -----

void Match3Board::CollectGroup(Match3Piece* start, std::set<Match3Piece*>* group, bool restrict)
{
    if (!start || !group) return;
    // A flood fill with its own stack. Found pieces are added to whatever the group already holds,
    // and pieces already in it are not expanded again.
    std::vector<Match3Piece*> open{start};
    while (!open.empty()) {
        Match3Piece* piece = open.back();
        open.pop_back();
        const int cell = CellOfPiece(piece);
        // A piece can be pushed by several neighbours before it is handled, so the duplicate test
        // is made when it is taken off the stack.
        if (cell < 0 || group->count(piece)) continue;
        const THidingObjectDesc* d = DescriptionOf(piece);
        // Pieces refused here or by the next two tests neither join nor pass the search on. The
        // start piece is tested the same way, so the group may come back unchanged.
        if (d && (d->fallen_down || d->artefact || d->mutex != 0)) continue;
        if (cells.Barrier(cell) != 0) continue;
        const int kind = EffectiveKind(cell);
        if (restrict && (kind < CellKind::Plain || kind > CellKind::Counter)) continue;
        group->insert(piece);
        int col = 0, row = 0;
        CellColRow(cell, &col, &row);
        // Only the four direct neighbours are followed. Unlike AreAdjacent, this does not reach
        // across gaps.
        for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            Match3Piece* next = PieceAt(CellIndex(col + dc, row + dr));
            if (next && next->kind == piece->kind) open.push_back(next);
        }
    }
}

void Match3Board::CutToRun(Match3Run* run, int length)
{
    if (!run) return;
    const int n = static_cast<int>(run->size());
    // Keeps the first stretch of equal kinds, cut to exactly the asked length. For kinds 2, 5, 5,
    // 5, 5 and length 3, start 0 fails, start 1 matches and 5, 5, 5 remains.
    for (int start = 0; length > 0 && start + length <= n; ++start) {
        const int kind = (*run)[start].first;
        // A kind of -1 cannot begin a run, so a row of such entries is not taken for equal pieces.
        if (kind == -1) continue;
        bool equal = true;
        for (int i = start + 1; i < start + length && equal; ++i) equal = (*run)[i].first == kind;
        if (!equal) continue;
        // The tail goes first, because erasing the front would shift the positions that start and
        // length refer to.
        run->erase(run->begin() + start + length, run->end());
        run->erase(run->begin(), run->begin() + start);
        return;
    }
    // No run of that length, or a length of 0 or less, leaves the list empty.
    run->clear();
}

bool Match3Board::IsolatedKind(int cell, const std::vector<int>& kinds, int kind) const
{
    int col = 0, row = 0;
    if (!CellColRow(cell, &col, &row)) return false;
    // Counts the kind among the two cells on either side along one axis. A line of three through
    // the cell needs two of these four, so a count of at most 1 on both axes rules it out. The
    // test is strict: matches at -2 and 2 also fail it.
    auto count = [&](int dc, int dr) {
        int n = 0;
        for (int k : {-2, -1, 1, 2}) {
            const int at = CellIndex(col + k * dc, row + k * dr);
            if (at >= 0 && at < static_cast<int>(kinds.size()) && kinds[at] == kind) ++n;
        }
        return n;
    };
    return count(0, 1) <= 1 && count(1, 0) <= 1;
}

// ----- Stretch drag -----

void Match3Board::StretchDrag(Match3Piece* piece, hgeVector* offset, const hgeVector& press)
{
    if (!piece) return;
    const int cell = CellOfPiece(piece);
    const int kind = EffectiveKind(cell);
    if (kind != CellKind::Plain && kind != CellKind::Counter) return;
    stretchLine.insert(cell);
    // The shared alpha is dimmed step by step while the held piece is put straight back to full,
    // so the line stands out from the rest.
    const float dimTarget = kStretchDimAlpha;
    MoveToward(&piecesAlpha, &dimTarget, kStretchDimSpeed);
    piece->alpha = kFullAlpha;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    hgeVector d(mx - press.x, my - press.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The pull is shortened before one axis is picked, so a slanting pull moves the line less than
    // the limit. With a limit of 25, a pull of (30, 40) becomes (15, 20), and a vertical line
    // moves by 20.
    if (length > kStretchMaxOffset) d = d * (kStretchMaxOffset / length);
    // One screen axis moves the line: the one along the held column or row as the board now stands.
    const bool columnVertical = gravity == 0 || gravity == 2;
    const bool vertical = stretchAxis == 0 ? columnVertical : !columnVertical;
    const hgeVector moved = vertical ? hgeVector(0, d.y) : hgeVector(d.x, 0);
    if (offset) *offset = moved;
    // The home position is stored on the first call for a piece, and later positions are worked
    // out from it. Adding the offset to the current position instead would make the piece run away
    // from the pointer.
    auto home = stretchHome.find(piece);
    if (home == stretchHome.end()) home = stretchHome.emplace(piece, piece->GetPosition()).first;
    hgeVector wrapped;
    WrapPosition(&wrapped, home->second + moved, moved);
    piece->SetPosition(wrapped.x, wrapped.y);
}

void Match3Board::WrapPosition(hgeVector* out, const hgeVector& point, const hgeVector& direction) const
{
    if (!out) return;
    *out = point;
    const Match3Geometry g = Geometry();
    const float w = g.columns * g.cellWidth * g.scale, h = g.rows * g.cellHeight * g.scale;
    // A board without size would mean dividing by 0 below, so the point is passed back unwrapped.
    if (w <= 0 || h <= 0) return;
    // Into the board's own frame, wrapped along the axes of travel, and back.
    const float c = std::cos(-g.angle), s = std::sin(-g.angle);
    const hgeVector d = point - g.centre;
    // After turning back by the board's angle, the origin is shifted from the centre to the
    // corner, so that points on the board run from 0 to w and from 0 to h.
    float qx = d.x * c - d.y * s + w / 2, qy = d.x * s + d.y * c + h / 2;
    const hgeVector travel(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
    // With w of 400, a position of 430 becomes 30 and one of -20 becomes 380. An axis without
    // travel is left alone, so a piece is not thrown across the board sideways.
    if (std::abs(travel.x) > kVisibleAlpha) qx = qx - w * std::floor(qx / w);
    if (std::abs(travel.y) > kVisibleAlpha) qy = qy - h * std::floor(qy / h);
    *out = g.centre + g.Turned(hgeVector(qx - w / 2, qy - h / 2));
}

// ----- The gun's moves -----

bool Match3Board::GunPathFree()
{
    if (!kernelPiece) return false;
    const float angle = boardAngle;
    // The row is measured with the board upright, and the real angle is put back before returning.
    // A return added between these lines would leave the board turned to 0.
    boardAngle = 0.0f;
    hgeVector corner;
    CellCorner(CellIndex(0, cells.Height() - 1), &corner);
    const int cell = CellAtPoint(kernelPiece->x, corner.y);
    boardAngle = angle;
    // The path is free if the point under the gun's column lies off the board or its cell holds no
    // piece.
    return cell < 0 || !PieceAt(cell);
}

void Match3Board::RaisePieces()
{
    // Moves are collected first because the map must not change while it is walked. All tests see
    // the old state, so in a stack only the top piece rises in one call.
    std::vector<std::pair<int, int>> moves;
    for (const auto& [cell, piece] : pieces) {
        hgeVector centre;
        if (!piece || !CellCentre(cell, &centre)) continue;
        const int above = CellAtPoint(centre.x, centre.y - wordsDesc.height_segment * boardScale);
        if (above >= 0 && EffectiveKind(above) == CellKind::Plain && !PieceAt(above)) moves.emplace_back(cell, above);
    }
    raising = !moves.empty();
    for (const auto& [from, to] : moves) {
        // Only the map entry moves here. SettlePieces brings pieces to the centres of their mapped
        // cells.
        pieces[to] = pieces[from];
        pieces.erase(from);
    }
}

bool Match3Board::PiecesInSquare(const hgeVector& point, int radius, std::map<Match3Piece*, int>* out) const
{
    int col = 0, row = 0;
    if (!out || !PointToColRow(point.x, point.y, &col, &row)) return false;
    const int centre = CellIndex(col, row);
    // The bomb's squares of three and five cells are the board's area marks.
    std::set<int> marked;
    if (radius == 1) {
        AreaCells3x3(centre, &marked);
    } else if (radius == 2) {
        AreaCells5x5(centre, &marked);
    } else {
        // Any other radius marks a plain square, cut off at the board's edges. Radius 0 gives just
        // the centre cell.
        for (int dr = -radius; dr <= radius; ++dr)
            for (int dc = -radius; dc <= radius; ++dc)
                if (const int at = CellIndex(col + dc, row + dr); at >= 0) marked.insert(at);
    }
    for (int cell : marked)
        if (Match3Piece* piece = PieceAt(cell)) (*out)[piece] = cell;
    // Entries already in the output count too, so pass an empty map to learn whether this square
    // holds a piece.
    return !out->empty();
}

void Match3Board::PiecesNear(int cell, const std::set<int>& marked, std::map<Match3Piece*, int>* out) const
{
    int col = 0, row = 0;
    if (!out || !CellColRow(cell, &col, &row)) return;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            const int at = CellIndex(col + dc, row + dr);
            // Of the eight cells around the centre, only marked ones count; the centre itself is
            // left out.
            if ((dc == 0 && dr == 0) || at < 0 || !marked.count(at)) continue;
            if (Match3Piece* piece = PieceAt(at)) (*out)[piece] = at;
        }
}

int Match3Board::ColourBomb(int cell, std::set<int>* marked) const
{
    if (!marked || !cells.Contains(cell)) return 0;
    const size_t before = marked->size();
    marked->insert(cell);
    const int kinds = static_cast<int>(wordsDesc.random_objects.size());
    if (kinds > 0) {
        // The drawn kind is an index into random_objects and may have no piece on the board. In
        // that case at most the bomb's own cell is added.
        const int drawn = std::clamp(g_Hge ? g_Hge->Random_Int(0, kinds - 1) : 0, 0, kinds - 1);
        for (const auto& [at, piece] : pieces)
            if (piece && piece->kind == drawn) marked->insert(at);
    }
    // Cells marked earlier are not counted. With 5 marked before, a new bomb cell and 2 new
    // matches, the set grows to 8 and the result is 3.
    return static_cast<int>(marked->size() - before);
}

bool Match3Board::StepAlongLine(const hgeVector& point, hgeVector* out, int direction, int dx, int dy) const
{
    int col = 0, row = 0;
    if (!PointToColRow(point.x, point.y, &col, &row)) return false;
    const FallFrame f = FrameOf(direction);
    auto skipped = [this](int c, int r) {
        const int kind = EffectiveKindAt(c, r);
        return kind == CellKind::None || kind == CellKind::Blocked || kind == CellKind::HardBlocked ||
               kind == CellKind::Wall || kind == CellKind::Gap || kind == CellKind::NotFree;
    };
    // One whole cell at a time: across (right of the fall direction) for dx, then down it for dy.
    auto walk = [&](int steps, int stepCol, int stepRow) {
        const int sign = steps < 0 ? -1 : 1;
        for (int i = 0; i < std::abs(steps); ++i) {
            // Skipped cells do not use up a step. Going 2 to the right from column 1 with a gap in
            // column 2 lands on column 3, then 4.
            do {
                col += sign * stepCol;
                row += sign * stepRow;
                if (EffectiveKindAt(col, row) == kOutside) return false;
            } while (skipped(col, row));
        }
        return true;
    };
    // Across comes before down, and the order matters because each path meets different skipped
    // cells. Running off the board on either leg returns false with the output unwritten.
    if (!walk(dx, f.rightCol, f.rightRow) || !walk(dy, f.downCol, f.downRow)) return false;
    return CellCentre(CellIndex(col, row), out);
}

void Match3Board::RemoveDoubles()
{
    // Sorting out strays is left for quiet play, since a drag, a shuffle or a board change moves
    // pieces about.
    if (stretchState != StretchState::Idle || shuffleRunning || phase != Phase::Play) return;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::set<const CWorldObject*> known;
    for (const auto& [cell, piece] : pieces) known.insert(piece);
    for (const auto& [cell, object] : underObjects) known.insert(object);
    for (const auto& [key, piece] : leavingPieces) known.insert(piece);
    known.insert(leavingBoard.begin(), leavingBoard.end());
    known.insert(kernelPiece);
    std::vector<CWorldObject*> doubles;
    for (const auto& [index, field] : world.Fields())
        for (CWorldObject* object : field.objects) {
            auto* stray = dynamic_cast<Match3Piece*>(object);
            // A stray is a piece in the world that none of the board's lists knows and that is not
            // accepted. It is removed only if it stands at exactly the same coordinates as a
            // mapped piece.
            if (!stray || stray->accepted || known.count(stray)) continue;
            for (const auto& [cell, piece] : pieces)
                if (piece->x == stray->x && piece->y == stray->y) {
                    doubles.push_back(stray);
                    break;
                }
        }
    // Removal waits until the fields have been walked, so their object lists are not altered
    // during the loop.
    for (CWorldObject* object : doubles) world.RemoveObjectWithEffect(object);
}

// ----- Board-change phases -----

void Match3Board::SendPiecesToCorners()
{
    for (const auto& [cell, piece] : pieces) {
        int col = 0, row = 0;
        CellColRow(cell, &col, &row);
        // Doubling the column avoids rounding on odd sizes. With 7 columns, 0 to 3 go to the near
        // corner value and 4 to 6 to the far one.
        piece->SetPosition(col * 2 < cells.Width() ? kCornerNear : kCornerFar,
                           row * 2 < cells.Height() ? kCornerNear : kCornerFar);
        piece->alpha = 0.0f;
    }
    piecesAlphaCopy = 0.0f;
}

bool Match3Board::SettlePieces()
{
    // During a drag or snap back the pieces are placed by the stretch code, and pulling them to
    // their cells would work against it.
    if (stretchState == StretchState::Dragging || stretchState == StretchState::SnappingBack) return false;
    const float speed = phaseTimer * (shuffleRunning ? 1.0f : 2.0f);
    bool moving = false;
    for (const auto& [cell, piece] : pieces) {
        hgeVector at = piece->GetPosition(), target;
        if (!CellCentre(cell, &target)) continue;
        if (MovePointToward(&at, &target, speed)) moving = true;
        piece->SetPosition(at.x, at.y);
    }
    return moving;
}

bool Match3Board::MovePiecesOut(float maxDistance, std::map<int, Match3Piece*>* leaving, bool fade)
{
    // Without a separate set, the pieces on the board are the ones sent out.
    const std::map<int, Match3Piece*>& set = leaving ? *leaving : pieces;
    const hgeVector c = wordsDesc.Puzzle.field_data.position;
    bool allNear = true;
    for (const auto& [key, piece] : set) {
        hgeVector at = piece->GetPosition();
        const hgeVector exit(at.x <= c.x + cells.Width() / 2.0f ? kExitLeftTop : kExitRight,
                             at.y <= c.y + cells.Height() / 2.0f ? kExitLeftTop : kExitBottom);
        MovePointToward(&at, &exit, 2.0f * phaseTimer);
        piece->SetPosition(at.x, at.y);
        if (fade) {
            const float zero = 0.0f;
            MoveToward(&piece->alpha, &zero, kExitFadeSpeed);
        }
        const hgeVector left = exit - at;
        // The distance is taken after this step's move. One piece beyond the limit makes the
        // result false, and an empty set gives true.
        if (std::sqrt(left.x * left.x + left.y * left.y) > maxDistance) allNear = false;
    }
    return allNear;
}

void Match3Board::PlaceNewPieces()
{
    LinkFindCounters();
    // Old and new pieces are paired by map order, not by cell number. New pieces beyond the number
    // of old ones keep their positions.
    auto old = leavingPieces.begin();
    for (auto it = pieces.begin(); it != pieces.end() && old != leavingPieces.end(); ++it, ++old)
        it->second->SetPosition(old->second->x, old->second->y);
}

void Match3Board::DeleteLeavingPieces()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const auto& [key, piece] : leavingPieces)
        if (IsAlive(piece)) world.RemoveObjectWithEffect(piece);
    // The list is emptied even for pieces that were no longer alive, so no stale pointers remain
    // in it.
    leavingPieces.clear();
}

bool Match3Board::CrossFade()
{
    bool moving = false;
    const float zero = 0.0f, full = kFullAlpha;
    for (const auto& [key, piece] : leavingPieces)
        if (MoveToward(&piece->alpha, &zero, kCrossFadeSpeed)) moving = true;
    for (const auto& [cell, piece] : pieces)
        if (MoveToward(&piece->alpha, &full, kCrossFadeSpeed)) moving = true;
    // True means finished, the opposite sense to SettlePieces and MoveFallingPieces, which return
    // true while something moves.
    return !moving;
}

void Match3Board::SyncUnderObjects()
{
    for (const auto& [cell, object] : underObjects) {
        Match3Piece* piece = PieceAt(cell);
        // An object whose cell holds no piece keeps its last look and place.
        if (!piece || !object) continue;
        object->alpha = piece->alpha;
        object->SetPosition(piece->x, piece->y);
        object->scale = piece->scale;
        if (auto* under = dynamic_cast<Match3Piece*>(object)) under->pulse = piece->pulse;
    }
}

int Match3Board::ChainIndexOf(const Match3Piece* piece) const
{
    if (!piece) return -1;
    const auto found = std::find(chain.begin(), chain.end(), piece);
    // The -1 for a piece outside the chain is what Render tests before drawing an arrow.
    return found == chain.end() ? -1 : static_cast<int>(found - chain.begin());
}

Match3Piece* Match3Board::ChainAt(int position) const
{
    return position >= 0 && position < static_cast<int>(chain.size()) ? chain[position] : nullptr;
}
