// Move hints, the offer to restart a board without moves (or its reshuffle), the tutorial page of a game type and
// the hit animations of counter cells.
#include <algorithm>
#include <string>

#include "CBaseGui.h"
#include "CMatch3WorldObject.h"
#include "CTutorialDialog.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GuiSound.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "Match3Board.h"
#include "ObjectDescFormat.h"
#include "TutorialPagesShown.h"

using namespace Match3;

namespace {

// Looks for a move the player can still make and reacts when there is none. FindHint clears the
// last hint and, by game type, draws a swap from the line scans of CollectSwapHints or a group
// through FindGroupHint. If neither finds one, it raises restartPending, which UpdateRestartSplash
// later turns into a dialog or a ReshuffleBoard call. HasMove puts the same question without
// touching the stored hint, so the reshuffle can test each arrangement with it.
constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3;
constexpr int kNoSkip = -1;

// Gives -1 for an empty list, so callers test for emptiness before they cast the result to size_t.
// Without an engine the first entry is drawn.
int RandomIndex(int count)
{
    if (count <= 0) return -1;
    const int at = g_Hge ? g_Hge->Random_Int(0, count - 1) : 0;
    return std::clamp(at, 0, count - 1);
}

bool PlayableKind(int kind)
{
    return kind == CellKind::Plain || kind == CellKind::Counter;
}

}  // namespace

// Looks for a neighbour of the given kind that could be swapped into this cell, and appends each
// one found to the list. The skipped directions are those where the pieces of the run already lie.
// The scan also passes places just off a line, such as -1, so turning them away rests on CellIndex
// and PieceAt.
bool Match3Board::AddSwapHints(int col, int row, std::vector<std::array<int, 4>>* list, int kind, int skipA,
                               int skipB) const
{
    const int cell = CellIndex(col, row);
    if (!list || !PieceAt(cell) || !PlayableKind(EffectiveKind(cell))) return false;
    // Indexed by the direction constants, so both must keep the same order.
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    bool added = false;
    for (int dir = kLeft; dir <= kDown; ++dir) {
        if (dir == skipA || dir == skipB) continue;
        const int nc = col + kSteps[dir][0], nr = row + kSteps[dir][1];
        const int next = CellIndex(nc, nr);
        const Match3Piece* piece = PieceAt(next);
        const THidingObjectDesc* d = DescriptionOf(piece);
        if (!piece || !PlayableKind(EffectiveKind(next)) || piece->kind != kind) continue;
        // FindMatches breaks a run at an artefact or a mutex piece, so bringing one in would
        // complete nothing.
        if (d && (d->artefact || d->mutex != 0)) continue;
        // Both columns come first, then both rows; FindGroupHint uses the same layout with -1 for
        // the missing partner.
        list->push_back({col, nc, row, nr});
        added = true;
    }
    return added;
}

// Two shapes give a move: a pair with a fitting piece next to either open end, and two equal
// pieces with one place between them. In the row R R G, the run closes at place 2, and an R to the
// right of, above or below the G is then listed as a swap.
void Match3Board::CollectSwapHints(std::vector<std::array<int, 4>>* list) const
{
    // One scan of lines: along rows (columns = false) or along columns; c is the place along line l.
    auto scan = [&](bool columns) {
        const int lines = columns ? cells.Width() : cells.Height();
        const int length = columns ? cells.Height() : cells.Width();
        // Seen from the cell before a run, the run's first piece lies to the right (or below);
        // seen from the cell after it, to the left (or above). Without the skip the run's own
        // piece would be offered as the move.
        const int before = columns ? kDown : kRight, after = columns ? kUp : kLeft;
        // For the place between two equal pieces, both neighbours along the line are the pair
        // itself, so just the two across it count.
        const int sideA = columns ? kUp : kLeft, sideB = columns ? kDown : kRight;
        for (int l = 0; l < lines; ++l) {
            auto colOf = [&](int c) { return columns ? l : c; };
            auto rowOf = [&](int c) { return columns ? c : l; };
            auto kindAt = [&](int c) {
                const Match3Piece* p = c < length ? PieceAt(CellIndex(colOf(c), rowOf(c))) : nullptr;
                return p ? p->kind : -1;
            };
            int runKind = -1, runLength = 0;
            // Goes one place past the end, where kindAt gives -1, so a run that touches the edge
            // is closed too. With length 5 and a pair at 3 and 4, c = 5 closes it with start = 3,
            // and places 2 and 5 are tried.
            for (int c = 0; c <= length; ++c) {
                const int k = kindAt(c);
                // Along a row a piece lengthens the run only on a free cell; along a column this
                // is not asked.
                const bool free = columns || cells.IsFreeCell(colOf(c), rowOf(c));
                if (runKind != -1 && k == runKind && free) {
                    ++runLength;
                    continue;
                }
                if (runLength >= 2) {
                    const int start = c - runLength;
                    AddSwapHints(colOf(start - 1), rowOf(start - 1), list, runKind, before, kNoSkip);
                    AddSwapHints(colOf(c), rowOf(c), list, runKind, after, kNoSkip);
                }
                // Looked for after a pair too: in R R B R B the B that comes down between the two Bs is a move.
                if (k != -1 && c + 2 < length && kindAt(c + 2) == k)
                    AddSwapHints(colOf(c + 1), rowOf(c + 1), list, k, sideA, sideB);
                // A piece on a locked cell starts no run, though its kind still counts in the look
                // two places ahead.
                const bool startsRun = c < length && PlayableKind(EffectiveKind(CellIndex(colOf(c), rowOf(c))));
                runKind = startsRun ? k : -1;
                runLength = runKind != -1 ? 1 : 0;
            }
        }
    };
    scan(false);
    scan(true);
}

// Game types other than these three leave with no hint and no pending restart.
void Match3Board::FindHint()
{
    hintSwap = {-1, -1, -1, -1};
    restartPending = false;
    if (gameType == PlayType::Group || gameType == PlayType::Spend) {
        FindGroupHint();
        return;
    }
    if (gameType != PlayType::Classic) return;
    std::vector<std::array<int, 4>> list;
    CollectSwapHints(&list);
    if (list.empty()) {
        restartPending = true;
        return;
    }
    // Duplicates stay in the list, so a swap found by both scans is twice as likely to be drawn.
    hintSwap = list[static_cast<size_t>(RandomIndex(static_cast<int>(list.size())))];
}

// Game types without a search here count as having a move, so they are never judged stuck.
bool Match3Board::HasMove() const
{
    if (gameType == PlayType::Classic) {
        std::vector<std::array<int, 4>> list;
        CollectSwapHints(&list);
        return !list.empty();
    }
    if (gameType != PlayType::Group && gameType != PlayType::Spend) return true;
    auto* self = const_cast<Match3Board*>(this);
    for (const auto& [cell, piece] : pieces) {
        std::set<Match3Piece*> group;
        self->CollectGroup(piece, &group, true);
        int free = 0;
        for (Match3Piece* member : group) {
            int col = 0, row = 0;
            if (ColRowOfPiece(member, &col, &row) && cells.IsFreeCell(col, row)) ++free;
        }
        // A group needs three pieces on free cells: five pieces with two of them free are no move.
        if (free > 2) return true;
    }
    return false;
}

// Deals the movable pieces out again among the cells they already occupy, so the number of pieces
// of each kind stays the same.
void Match3Board::ReshuffleBoard()
{
    std::vector<int> places;
    for (const auto& [cell, piece] : pieces) {
        const THidingObjectDesc* d = DescriptionOf(piece);
        const int kind = EffectiveKind(cell);
        // Special pieces, artefacts, fallen pieces and mutex pieces keep their cells.
        if (PlayableKind(kind) && !IsSpecialPiece(cell) && !(d && (d->artefact || d->fallen_down || d->mutex != 0)))
            places.push_back(cell);
    }
    // With fewer than two pieces nothing can change places, and the loop below relies on order not
    // being empty when it takes size() - 1.
    if (places.size() < 2) return;
    std::map<int, Match3Piece*> before;
    for (int cell : places) before[cell] = pieces[cell];
    std::vector<Match3Piece*> order;
    for (int cell : places) order.push_back(before[cell]);
    // The tries are limited: if none gives a board without runs but with a move, the last
    // arrangement stands.
    for (int attempt = 0; attempt < kReshuffleAttempts; ++attempt) {
        for (size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[static_cast<size_t>(RandomIndex(static_cast<int>(i) + 1))]);
        for (size_t i = 0; i < places.size(); ++i) pieces[places[i]] = order[i];
        // FindMatches writes to the shared list of runs; it is emptied at once so that a trial
        // arrangement is not resolved as a real match.
        const bool run = FindMatches();
        matches.clear();
        if (!run && HasMove()) break;
    }
    // Done after the pieces have their final cells, because RestoreCellState looks up the cell a
    // piece stands in.
    for (size_t i = 0; i < places.size(); ++i) {
        RestoreCellState(order[i]);
        order[i]->FireMoveParticle();
    }
    PlayGuiSound(Sound::ColorRandom);
    shuffleRunning = true;
    if (g_Hge) g_Hge->System_Trace("match3-reshuffle", std::to_string(places.size()).c_str());
}

// Draws pieces in random order until one belongs to a group with at least three members on free
// cells.
void Match3Board::FindGroupHint()
{
    hintCells.clear();
    std::vector<Match3Piece*> open;
    for (const auto& [cell, piece] : pieces) {
        const int kind = EffectiveKind(cell);
        if (kind == CellKind::Plain || kind == CellKind::HardBlocked || kind == CellKind::Counter) open.push_back(piece);
    }
    while (!open.empty()) {
        const size_t at = static_cast<size_t>(RandomIndex(static_cast<int>(open.size())));
        std::set<Match3Piece*> group;
        CollectGroup(open[at], &group, true);
        std::vector<std::array<int, 4>> found;
        for (Match3Piece* piece : group) {
            int col = 0, row = 0;
            if (ColRowOfPiece(piece, &col, &row) && cells.IsFreeCell(col, row)) found.push_back({col, -1, row, -1});
        }
        if (found.size() > 2) {
            hintCells = std::move(found);
            return;
        }
        // Just the drawn piece is dropped, not its group, so a group that fails may be tried again
        // through another member. Each pass removes one entry, which ends the loop.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
    }
    restartPending = true;
}

void Match3Board::UpdateRestartSplash(float dt)
{
    // A won board is neither reshuffled nor offered a new one.
    if (goalMet) restartPending = false;
    // Until the board is idle the pending flag is kept and the timer stands still.
    if (swapState != SwapState::Idle) return;
    auto* splash = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, Control::RestartSplash));
    if (clickLimit >= 1 || !splash) {
        // Without the offer (under a click limit, or a layout without it) the player would stay stuck.
        if (restartPending) ReshuffleBoard();
        restartPending = false;
        return;
    }
    // Runs down on idle calls whether or not a restart is pending, so the pause only delays an
    // offer that follows closely on the last one.
    restartTimer -= dt;
    if (restartPending && restartTimer <= 0.0f) {
        TraceEvent("match3-restart", "offered");
        splash->Open();
        restartTimer = kRestartSplashPause;
        restartPending = false;
    }
}

// Stays back while the hint window is visible, so the two do not cover each other.
void Match3Board::ShowTutorialSplash()
{
    if (CBaseGui* hint = FindGuiControl(kLayoutHiding, Control::HintSplash); hint && hint->IsVisible()) return;
    auto* dialog = dynamic_cast<CTutorialDialog*>(FindGuiControl(kLayoutHiding, Control::TutorialSplash));
    OpenTutorialPageOnceByType(dialog, gameType);
}

void Match3Board::PlayHitAnimation(int cell)
{
    const char* name = "";
    // The picture follows the steps left on the cell: 0, 1, and one shared by 2 to 4. Other values
    // leave the name empty.
    switch (cells.RemainingStep(cell, false)) {
    case 0:
        name = wordsDesc.back_translate_1.c_str();
        break;
    case 1:
        name = wordsDesc.back_translate_2.c_str();
        break;
    case 2:
    case 3:
    case 4:
        name = wordsDesc.back_translate_3.c_str();
        break;
    default:
        break;
    }
    const AnimationHandle handle = AnimationManager::CreateAnimation(name);
    if (handle == kNoAnimation) return;
    AnimationManager::StartAnimation(handle, true, false, false);
    AnimationManager::SetAnimationLoop(handle, true);
    // The animation is set to loop, so its handle is kept together with its cell.
    hitAnimations.emplace_back(cell, handle);
}

// Gives false when there is no gun animation to restart.
bool Match3Board::RestartGunAnimation()
{
    if (gunAnim == kNoAnimation) return false;
    AnimationManager::RewindAnimation(gunAnim);
    return AnimationManager::StartAnimation(gunAnim, true, true, false);
}
