// The board rules that decide what happens to pieces and cells: the fill of the board, the runs of three or more,
// removing pieces and hitting locked cells with their points, pairs and artefacts leaving, locked cells breaking,
// fallen pieces entered under their cells, and new pieces spawned.
#include <algorithm>
#include <cstdio>

#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "HiddenObjectWorld.h"
#include "Match3Board.h"
#include "ObjectDescFormat.h"
#include "ScoreCounter.h"

using namespace Match3;

namespace {

// Fills the board and carries out what a match does to it. BuildBoard lays the first pieces; after
// that FindMatches notes runs in matches, and ResolveMatches consumes them, taking pieces off,
// hitting cells and passing the turn on to the planning of falls. ApplyFalls then enters the
// fallen pieces under their new cells, and RefillStep adds new ones at the entry side. The methods
// share the map from cell to piece and the hit counters of the cells. Hits can change a cell's
// lock, so the order of reading, changing state and hitting matters throughout.
int RandomIndex(int count)
{
    if (count <= 0) return -1;
    const int at = g_Hge ? g_Hge->Random_Int(0, count - 1) : 0;
    return std::clamp(at, 0, count - 1);
}

}  // namespace

// Pieces need a field to live on. If the world has none, a layer the size of the screen is added
// first, and then the field at a fixed point is taken.
WorldField* Match3Board::PieceField()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    if (world.Fields().empty()) {
        TWorldField record;
        record.index = 0;
        record.rect = TRECT{0, 0, kScreenWidth, kScreenHeight};
        world.AddLayer(record);
    }
    return world.FieldRectAt(kPieceFieldPointX, kPieceFieldPointY);
}

// Makes the object and sets it up on its cell but does not enter it in the piece map; that is left
// to the caller. Gives null without a field, a name or a cell centre.
Match3Piece* Match3Board::CreatePiece(int cell, const std::string& name, int kind, WorldField* field)
{
    hgeVector centre;
    if (!field || name.empty() || !CellCentre(cell, &centre)) return nullptr;
    CWorldObject* object =
        HiddenObjectWorld::Instance().CreateWorldObject(name.c_str(), WorldObjectType::Match3Cell, field, 0, true);
    auto* piece = dynamic_cast<Match3Piece*>(object);
    if (!piece) {
        // Not ours (no maker installed): leave nothing behind on the board's field.
        HiddenObjectWorld::Instance().DeleteObject(object);
        return nullptr;
    }
    piece->kind = kind;
    piece->idleMin = wordsDesc.min_time_limit;
    piece->idleMax = wordsDesc.max_time_limit;
    // Starts fully transparent.
    piece->alpha = 0.0f;
    piece->SetPosition(centre.x, centre.y);
    if (!wordsDesc.accept_particle.empty()) piece->AttachParticle(wordsDesc.accept_particle.c_str());
    piece->RestartIdleTimer();
    return piece;
}

// Collects indexes into random_objects, and such an index also serves as the kind of a piece.
// Static objects and fixed counters are left out, as they must not turn up by chance.
void Match3Board::OrdinaryCandidates(std::vector<int>* out) const
{
    out->clear();
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (size_t i = 0; i < wordsDesc.random_objects.size(); ++i) {
        const THidingObjectDesc* d = world.GetDescription(wordsDesc.random_objects[i].c_str());
        if (d && !IsStaticDescription(d) && !IsFixedCounterType(d)) out->push_back(static_cast<int>(i));
    }
}

// Drops the references that the selection, the group, the chain and the stretched line hold to a
// piece leaving the board. It neither erases the piece from the map nor deletes the object.
void Match3Board::ForgetPiece(const Match3Piece* piece)
{
    if (!piece) return;
    auto* held = const_cast<Match3Piece*>(piece);
    // True only for a piece of the held line while it is being dragged. The state changes at once,
    // so further pieces lost from the same line do not count a second click.
    if (stretchHome.erase(held) && stretchState == StretchState::Dragging) {
        // The held line has made its move: it stays where it stands, as a line dropped on a run does, and its
        // pieces settle into the cells they cover while the hole fills. Held on, the falls would put pieces under
        // its cells and the line, snapped back or let go, would no longer fit the cells it is drawn on.
        ++saveState.current_clicks;
        stretchState = StretchState::Dropped;
    }
    groupSet.erase(held);
    chain.erase(std::remove(chain.begin(), chain.end(), piece), chain.end());
    if (chosenPiece == piece) chosenPiece = nullptr;
    if (pressedPiece == piece) pressedPiece = nullptr;
}

// The resting look of a piece follows from its cell alone, so any highlight can be undone by
// working it out again. A piece that is not on the board is ignored.
void Match3Board::RestoreCellState(Match3Piece* piece)
{
    const int cell = CellOfPiece(piece);
    if (cell < 0) return;
    SetPieceState(cell, piece, Match3Cells::CellLockLevel(EffectiveKind(cell)), cells.RemainingStep(cell, false));
}

// ----- The fill -----

void Match3Board::BuildBoard()
{
    // Works in three steps: special pieces get their colours first, the remaining cells are drawn
    // around them, and only then are the objects created.
    WorldField* field = PieceField();
    goalMet = false;
    pieces.clear();
    underObjects.clear();
    generatorCells.clear();
    if (restoring) wordsDesc.gun_default_strings = 0;

    const int n = CellCount();
    std::vector<int> colours(static_cast<size_t>(n), -1);
    // A copy: the kinds changed for this fill do not alter the cells themselves.
    std::vector<int> kinds = cells.kinds;
    AssignSpecialPieces(&colours, &kinds);

    std::vector<int> candidates;
    OrdinaryCandidates(&candidates);
    std::vector<int> fitting;
    for (int cell = 0; cell < n; ++cell) {
        if (colours[cell] != -1 || kinds[cell] <= CellKind::None || kinds[cell] == CellKind::Gap) continue;
        fitting.clear();
        // Only kinds that IsolatedKind accepts beside the colours laid so far are drawn from. If
        // none fits, the colour stays -1 and the cell is left without a piece.
        for (int k : candidates)
            if (IsolatedKind(cell, colours, k)) fitting.push_back(k);
        if (!fitting.empty()) colours[cell] = fitting[static_cast<size_t>(RandomIndex(static_cast<int>(fitting.size())))];
    }

    const std::vector<int>& saved = saveState.objects_matrix;
    // A saved matrix of another size belongs to no cell here and is ignored.
    const bool savedFits = static_cast<int>(saved.size()) == n;
    // A restored board takes the saved pieces as they stood, its empty cells too: a board saved while it was
    // falling falls on, and a board without refills keeps its holes.
    const bool fromSave = restoredCells && savedFits;
    for (int cell = 0; cell < n; ++cell) {
        if (kinds[cell] <= CellKind::None || kinds[cell] == CellKind::Gap || !CellCentre(cell, nullptr)) continue;
        const int colour = fromSave ? saved[cell] : colours[cell];
        // The gun game starts with pieces only where the saved matrix has one.
        if (gameType == PlayType::Gun && !(savedFits && saved[cell] != -1)) continue;
        // Noted before the colour is checked, so a hard blocked cell counts even if it starts
        // without a piece.
        if (kinds[cell] == CellKind::HardBlocked) generatorCells.insert(cell);
        // Catches -1 for an empty cell as well as a saved index beyond the object list.
        if (colour < 0 || colour >= static_cast<int>(wordsDesc.random_objects.size())) continue;
        Match3Piece* piece = CreatePiece(cell, wordsDesc.random_objects[colour], colour, field);
        if (!piece) continue;
        pieces[cell] = piece;
        piece->SetState(Match3Cells::CellLockLevel(EffectiveKind(cell)), cells.RemainingStep(cell, false));

        std::string special;
        // A cell with layers left may hide an object below its piece. It is kept in a map of its
        // own and so takes no part in runs or falls.
        if (cells.Remaining(cell) > 0 && SpecialObjectAt(cell, &special)) {
            if (Match3Piece* under = CreatePiece(cell, special, RandomObjectIndex(special), field)) {
                under->fixed = true;
                underObjects[cell] = under;
            }
        }
    }
}

// Decides the colours that are not left to the ordinary draw. A cell that ends with -1 is filled
// by BuildBoard afterwards.
void Match3Board::AssignSpecialPieces(std::vector<int>* colours, std::vector<int>* kinds)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::vector<int> flagged;
    for (int cell = 0; cell < CellCount(); ++cell) {
        int kind = (*kinds)[cell];
        if (kind <= CellKind::None || kind == CellKind::Gap || cells.IsBonusActive(cell) || !CellCentre(cell, nullptr))
            continue;
        int colour = -1;
        // A lock whose layers are used up is treated as a plain cell for the fill, so it gets an
        // ordinary piece instead of one made for locks.
        const bool done = (kind == CellKind::Blocked || kind == CellKind::HardBlocked || kind == CellKind::Wall) &&
                          cells.Remaining(cell) <= 0;
        if (done) {
            kind = CellKind::Plain;
        } else if (cells.IsPlayableCell(cell)) {
            flagged.clear();
            for (size_t i = 0; i < wordsDesc.random_objects.size(); ++i) {
                const THidingObjectDesc* d = world.GetDescription(wordsDesc.random_objects[i].c_str());
                if (!d) continue;
                // A cell takes only objects flagged for its own kind, for example a wall cell
                // those with the wall flag. An artefact that also has the fallen_down flag does
                // not fit a fallen cell.
                const bool fits = (kind == CellKind::Blocked && d->blocked) ||
                                  (kind == CellKind::HardBlocked && d->hard_blocked) ||
                                  (kind == CellKind::Wall && d->wall) ||
                                  (kind == CellKind::FallenCell && d->fallen_down && !d->artefact) ||
                                  (kind == CellKind::ArtefactCell && d->artefact);
                if (fits) flagged.push_back(static_cast<int>(i));
            }
            if (!flagged.empty()) colour = flagged[static_cast<size_t>(RandomIndex(static_cast<int>(flagged.size())))];
        }
        std::string fixedName;
        // An object named for this very cell wins over the one drawn above.
        if (SpecialCounterAt(cell, &fixedName)) colour = RandomObjectIndex(fixedName);
        (*colours)[cell] = colour;
        (*kinds)[cell] = kind;
    }
}

// ----- Runs -----

bool Match3Board::FindMatches()
{
    matches.clear();
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // Walks one line and gathers all of it, noting the length of the longest run; CutToRun then
    // cuts the list down to that run. A line adds at most one entry to matches.
    auto walk = [&](int count, auto cellOf) {
        Match3Run run;
        int r = 1, best = 1;
        for (int i = 0; i < count; ++i) {
            const int cell = cellOf(i);
            Match3Piece* piece = PieceAt(cell);
            const THidingObjectDesc* d = DescriptionOf(piece);
            const int kind = EffectiveKind(cell);
            // The board holds live pieces only (the turn drops any the world has deleted); the world is asked
            // about the few pieces whose description would break the run.
            const bool breaker =
                cells.Barrier(cell) != 0 ||
                (d && (d->artefact || d->fallen_down || d->mutex != 0) && world.FindObject(piece)) ||
                cells.IsBonusActive(cell) || kind < CellKind::Plain || kind == CellKind::Gap ||
                kind == CellKind::Wall || (kind == CellKind::Blocked && swapSpeed > 1.0f);
            if (breaker) {
                // The -1 entry keeps the next piece from joining the run before it, since its kind
                // is compared with the last entry.
                run.emplace_back(-1, cell);
                r = 1;
                continue;
            }
            if (!piece) continue;  // an empty cell does not break a run
            // For R R empty R, the empty cell adds no entry, so the third R is still compared with
            // the second and r reaches 3.
            if (!run.empty() && piece->kind != -1 && piece->kind == run.back().first) {
                ++r;
                if (r >= 3) best = std::max(best, r);
            } else {
                r = 1;
            }
            run.emplace_back(piece->kind, cell);
        }
        if (best > 2) {
            CutToRun(&run, best);
            if (!run.empty()) matches.push_back(std::move(run));
        }
    };
    const int w = cells.Width(), h = cells.Height();
    // Columns first, then rows, so a cell where two runs cross appears in both.
    for (int x = 0; x < w; ++x) walk(h, [&](int y) { return CellIndex(x, y); });
    for (int y = 0; y < h; ++y) walk(w, [&](int x) { return CellIndex(x, y); });
    return !matches.empty();
}

// Pieces beyond the third earn extra: five give 5 times oneCounterScore plus 2 times
// bonusScoreCoeff.
void Match3Board::ScoreRemoval(int accepted)
{
    int points = accepted * oneCounterScore;
    if (accepted > 3) points += (accepted - 3) * bonusScoreCoeff;
    GivePoints(points);
}

void Match3Board::ResolveMatches()
{
    // While a line is being stretched the runs are left in the list. Otherwise the first pass
    // marks and counts, the second takes pieces off or changes locked cells, and the hits come
    // last.
    if (stretchState != StretchState::Idle || matches.empty()) return;
    std::set<int> hits;  // noted in the first pass, with the effective kind they had then
    std::map<int, int> kindAtNote;
    std::vector<int> acceptedCells;
    int accepted = 0;
    for (const Match3Run& run : matches)
        for (const auto& [kind, cell] : run) {
            if (cell == -1) continue;
            Match3Piece* piece = PieceAt(cell);
            if (!piece) continue;
            // An entry whose object no longer lives is dropped from the map and earns nothing.
            if (!IsAlive(piece)) {
                pieces.erase(cell);
                continue;
            }
            const int effective = EffectiveKind(cell);
            // The set allows one hit per cell even where two runs cross. Traps with layers take
            // none here, as CollectArtefacts wears them down.
            if (!cells.IsTrapWithLayers(cell) && hits.insert(cell).second) kindAtNote[cell] = effective;
            if (effective == CellKind::Counter && cells.Remaining(cell) > 0) PlayHitAnimation(cell);
            if (!cells.IsLockedCell(cell)) {
                if (const THidingObjectDesc* d = DescriptionOf(piece)) CountFind(d->type);
                SetPieceState(cell, piece, PieceState::Accepted, cells.RemainingStep(cell, false));
                ++saveState.accepted_counters;
                acceptedCells.push_back(cell);
                ++accepted;
            }
        }
    ScoreRemoval(accepted);

    std::set<int> seen, hitNow;
    for (const Match3Run& run : matches)
        for (const auto& [kind, cell] : run) {
            // A cell shared by two runs is handled once in this pass.
            if (cell == -1 || !seen.insert(cell).second) continue;
            Match3Piece* piece = PieceAt(cell);
            if (!piece) continue;
            const int effective = EffectiveKind(cell);
            if (!cells.IsLockedCell(cell)) {
                pieces.erase(cell);
                ForgetPiece(piece);
                continue;
            }
            // The generator cell gives up its piece and gets another at once, because
            // SetPieceState spawns one for the accepted state. It takes no hit from a match;
            // BreakBlockedCells wears it down.
            if (effective == CellKind::HardBlocked) {
                SetPieceState(cell, piece, PieceState::Accepted, 0);
            } else if (effective == CellKind::Blocked) {
                SetPieceState(cell, piece, Match3Cells::CellPieceState(effective), cells.RemainingStep(cell, false));
            } else if (effective == CellKind::Wall) {
                // A wall is hit at once, because its next look depends on whether this hit opened
                // it. If it did, the step read before the hit is shown and the piece will rest as
                // a plain one.
                const int beforeWithFlag = cells.RemainingStep(cell, true);
                cells.Hit(cell);
                hitNow.insert(cell);
                if (cells.IsLockedCell(cell)) {
                    SetPieceState(cell, piece, Match3Cells::CellPieceState(effective), cells.RemainingStep(cell, false));
                } else {
                    SetPieceState(cell, piece, Match3Cells::CellPieceState(effective), beforeWithFlag);
                    piece->restState = PieceState::Plain;
                }
            }
            GivePoints(kLockedHitScore);
        }
    // The remaining hits wait until both passes are done, so that the passes saw the locks as they
    // were when the runs were found. Walls were hit above and hard blocked cells are spared.
    for (int cell : hits)
        if (!hitNow.count(cell) && kindAtNote[cell] != CellKind::HardBlocked) cells.Hit(cell);

    // Falls planned earlier no longer fit a board that has just lost pieces.
    fallMoves.clear();
    fallTargets.clear();
    for (int cell : acceptedCells) OpenBonus(cell);
    matches.clear();
    if (g_Hge) {
        char details[48];
        std::snprintf(details, sizeof details, "%d %d", accepted, ScoreCounter.total);
        g_Hge->System_Trace("match3-resolve", details);
    }
    // The turn goes on to the falls, except in a gun game with no waves left, which goes idle.
    swapState = gunWaves > 0 || gameType != PlayType::Gun ? SwapState::PlanFalls : SwapState::Idle;
}

// ----- Removal -----

void Match3Board::DestroyPiece(int cell, bool force)
{
    // Takes a free piece off the board, or costs a locked cell one hit and leaves its piece there.
    // Without force, artefacts, fallen pieces and mutex pieces are refused; RemovePairs and
    // CollectArtefacts pass force because those are what they remove.
    Match3Piece* piece = PieceAt(cell);
    if (!piece) return;
    const THidingObjectDesc* d = DescriptionOf(piece);
    if (!force && d && (d->artefact || d->fallen_down || d->mutex != 0)) return;
    if (d) CountFind(d->type);
    if (cells.IsLockedCell(cell)) {
        const int kind = EffectiveKind(cell);
        const int state = Match3Cells::CellPieceState(kind);
        // The state is set before the hit for other locks and after it for a wall, each with a
        // step worked out to match that moment.
        if (kind != CellKind::Wall) SetPieceState(cell, piece, state, cells.RemainingStep(cell, true) + 1);
        cells.Hit(cell);
        if (kind == CellKind::Wall) SetPieceState(cell, piece, state, cells.RemainingStep(cell, false) + 1);
        if (!cells.IsLockedCell(cell)) piece->restState = PieceState::Plain;
        GivePoints(kLockedHitScore);
    } else {
        const bool counter = EffectiveKind(cell) == CellKind::Counter;
        SetPieceState(cell, piece, PieceState::Accepted, cells.RemainingStep(cell, false));
        if (counter) PlayHitAnimation(cell);
        ++saveState.accepted_counters;
        // On a hard blocked cell SetPieceState may already have put a new piece here, and that one
        // must stay in the map.
        if (PieceAt(cell) == piece) pieces.erase(cell);
        ForgetPiece(piece);
        // A trap with layers is left alone, so that CollectArtefacts can give it exactly one hit
        // itself.
        if (!cells.IsTrapWithLayers(cell)) cells.Hit(cell);
    }
    OpenBonus(cell);
    // The player's choice is dropped even if another piece was removed, since the board around it
    // has changed.
    chosenPiece = nullptr;
    pressedPiece = nullptr;
}

// State changes that concern a cell go through here, because the board may have to react: the
// object hidden under the piece follows along, and a hard blocked cell replaces an accepted piece.
void Match3Board::SetPieceState(int cell, Match3Piece* piece, int state, int counter)
{
    if (!piece) return;
    piece->SetState(state, counter);
    const auto under = underObjects.find(cell);
    if (under != underObjects.end() && under->second) {
        // Hover looks belong to the top piece alone.
        if (state == PieceState::Over || state == PieceState::OverArtefact) return;
        if (state != PieceState::Accepted) {
            auto* object = dynamic_cast<Match3Piece*>(under->second);
            // A free state with counter 0 marks the last layer. The hidden object is linked to its
            // piece, taken out of the map and accepted.
            if ((state == PieceState::BlockedFree || state == PieceState::BlockedNoImageFree) && counter == 0) {
                // The last layer breaks: the picture under the cell goes with its piece.
                piece->link = under->second;
                underObjects.erase(under);
                if (object) object->SetState(PieceState::Accepted, 0);
            } else if (object) {
                object->SetState(state, counter);
            }
            return;
        }
    }
    // SpecialCounterAt may supply a fixed object for the cell; if the name stays empty, SpawnPiece
    // draws an ordinary one.
    if (state == PieceState::Accepted && EffectiveKind(cell) == CellKind::HardBlocked) {
        std::string name;
        SpecialCounterAt(cell, &name);
        SpawnPiece(cell, name);
    }
}

// Sets the hover look, which RestoreCellState takes back.
void Match3Board::HighlightPiece(Match3Piece* piece)
{
    const int cell = CellOfPiece(piece);
    SetPieceState(cell, piece, PieceState::Over, cells.RemainingStep(cell, false));
}

// Removes mutex pieces that touch a partner with the same value. Cells are collected first because
// DestroyPiece erases from the map this loop walks through.
void Match3Board::RemovePairs()
{
    std::set<int> collected;
    for (const auto& [cell, piece] : pieces) {
        const THidingObjectDesc* d = DescriptionOf(piece);
        if (!d || d->mutex == 0 || !IsAlive(piece)) continue;
        int col = 0, row = 0;
        CellColRow(cell, &col, &row);
        bool met = false;
        for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int next = CellIndex(col + dc, row + dr);
            const THidingObjectDesc* other = DescriptionOf(PieceAt(next));
            // Two partners in cells 4 and 5 each add both cells, and the set keeps them as two.
            // Three that touch all go together.
            if (other && other->mutex == d->mutex) {
                collected.insert(next);
                met = true;
            }
        }
        if (met) collected.insert(cell);
    }
    if (collected.empty()) return;
    TraceEvent("match3-pair", std::to_string(collected.size()));
    for (int cell : collected) DestroyPiece(cell, true);
}

// Takes artefacts that have reached a trap with layers left, but not while a line is being
// dragged, when pieces are not yet settled.
void Match3Board::CollectArtefacts()
{
    if (stretchState == StretchState::Dragging) return;
    std::vector<int> taken;
    for (const auto& [cell, piece] : pieces) {
        const THidingObjectDesc* d = DescriptionOf(piece);
        if (d && d->artefact && cells.IsTrapWithLayers(cell)) taken.push_back(cell);
    }
    // Destroyed first: on a trap with layers left the removal itself takes no hit, so the cell takes one.
    for (int cell : taken) {
        // The name is read before the removal, while the piece is still in its cell.
        TraceEvent("match3-artefact", DescriptionOf(PieceAt(cell))->name + " " + std::to_string(cell));
        DestroyPiece(cell, true);
        cells.Hit(cell);
    }
}

void Match3Board::BreakBlockedCells()
{
    for (int cell : generatorCells) {
        if (!cells.IsLockedCell(cell)) continue;
        Match3Piece* piece = PieceAt(cell);
        // A generator cell gives way only when its counter is below the lowest of its neighbours:
        // with 1 against 2 it is hit, with 2 against 2 it waits.
        if (!piece || IsSpecialPiece(cell) || cells.counters[cell] >= cells.MinNeighbourCounter(cell)) continue;
        const int kind = EffectiveKind(cell);
        SetPieceState(cell, piece, Match3Cells::CellPieceState(kind), cells.RemainingStep(cell, false));
        cells.Hit(cell);
        // Once the cell has opened, its piece rests in the base state.
        if (!cells.IsLockedCell(cell)) piece->restState = PieceState::BaseDefault;
    }
}

// ----- Falls arrived, refills and spawning -----

void Match3Board::ApplyFalls()
{
    // First collects the moves, then clears the old cells, then enters the new ones. With falls 3
    // to 11 and 11 to 19, moving one at a time could overwrite the piece in 11 or erase the one
    // just put there.
    std::vector<std::pair<Match3Piece*, int>> moved;
    for (const auto& [from, to] : fallMoves) {
        Match3Piece* piece = PieceAt(from);
        if (!piece) continue;
        SetPieceState(to, piece, Match3Cells::CellLockLevel(EffectiveKind(to)), cells.RemainingStep(to, false));
        moved.emplace_back(piece, to);
    }
    for (const auto& [from, to] : fallMoves)
        if (PieceAt(from)) pieces.erase(from);
    for (const auto& [piece, to] : moved) pieces[to] = piece;
    // Set last and on the piece directly, so the fall shows over the cell's state without touching
    // an object hidden under the cell.
    for (const auto& [piece, to] : moved) piece->SetState(PieceState::Fall, 0);
}

// Adds at most one piece per line on each call, at the first usable cell from the side pieces come
// in. A longer hole fills over several calls, with falls making room in between.
void Match3Board::RefillStep()
{
    if (noSpawn) return;
    const int w = cells.Width(), h = cells.Height();
    auto entry = [&](int c, int r) {
        const int cell = CellIndex(c, r);
        const int kind = EffectiveKind(cell);
        return kind > CellKind::None && kind != CellKind::Gap && !cells.IsBonusActive(cell);
    };
    auto fill = [&](int lines, int length, auto cellOf) {
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < length; ++i) {
                const auto [c, r] = cellOf(line, i);
                if (!entry(c, r)) continue;
                if (!PieceAt(CellIndex(c, r))) SpawnPiece(CellIndex(c, r), std::string());
                // Stops at the entry cell even if it is occupied; empty cells farther in are
                // reached by falling.
                break;
            }
    };
    // Gravity picks the entry side: the last column for 1, the last row for 2, the first column
    // for 3, otherwise the first row. On a board 8 wide with gravity 1, i = 0 gives column 7.
    switch (gravity) {
    case 1:
        fill(h, w, [&](int line, int i) { return std::pair{w - 1 - i, line}; });
        break;
    case 2:
        fill(w, h, [&](int line, int i) { return std::pair{line, h - 1 - i}; });
        break;
    case 3:
        fill(h, w, [&](int line, int i) { return std::pair{i, line}; });
        break;
    default:
        fill(w, h, [&](int line, int i) { return std::pair{line, i}; });
        break;
    }
}

// With a name it makes that object, without one an ordinary piece at random. A piece already in
// the cell loses its place in the map, which is how a generator cell swaps its old piece for a new
// one.
Match3Piece* Match3Board::SpawnPiece(int cell, const std::string& name)
{
    if (!CellCentre(cell, nullptr)) return nullptr;
    int kind = -1;
    std::string chosen = name;
    if (!name.empty()) {
        kind = RandomObjectIndex(name);
    } else {
        std::vector<int> candidates;
        OrdinaryCandidates(&candidates);
        if (candidates.empty()) return nullptr;
        kind = candidates[static_cast<size_t>(RandomIndex(static_cast<int>(candidates.size())))];
        chosen = wordsDesc.random_objects[static_cast<size_t>(kind)];
    }
    Match3Piece* piece = CreatePiece(cell, chosen, kind, PieceField());
    // On failure the map is left as it was.
    if (!piece) return nullptr;
    pieces[cell] = piece;
    piece->SetState(Match3Cells::CellLockLevel(EffectiveKind(cell)), cells.RemainingStep(cell, false));
    return piece;
}

// Gives the pieces back the look of their cells and empties the caller's set.
void Match3Board::RestoreStates(std::set<Match3Piece*>* set)
{
    if (!set) return;
    for (Match3Piece* piece : *set) RestoreCellState(piece);
    set->clear();
}

void Match3Board::ChainClear()
{
    for (Match3Piece* piece : chain) RestoreCellState(piece);
    chain.clear();
}

// Shortens the chain from its end and restores each piece let go: a chain of five cut to 3 loses
// its last two. A negative length clears it.
void Match3Board::ChainTruncate(int length)
{
    while (static_cast<int>(chain.size()) > std::max(length, 0)) {
        RestoreCellState(chain.back());
        chain.pop_back();
    }
}
