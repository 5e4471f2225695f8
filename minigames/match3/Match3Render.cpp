// The drawing under and over the pieces (the world draws the pieces themselves): cell backgrounds, hit and hint
// animations and the border under them; bonus, trap and chain arrows, the divide arrow, the gun and the
// wrapped copies of a stretched line over them; the HUD find counters on top. Every board drawing is scaled and
// turned with the board.
#include <algorithm>
#include <cmath>

#include "AnimationDeclaration.h"
#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "FrameAnimation.h"
#include "FlyToInventory.h"
#include "Match3Board.h"
#include "Motion.h"
#include "ParticleSystem.h"
#include "SpriteDrawing.h"
#include "hgeSprite.h"

using namespace Match3;

namespace {

constexpr float kPi = 3.14159265f;

bool KeyHeld(int key)
{
    return g_Hge && g_Hge->Input_GetKeyState(key);
}

DWORD White(float alpha)
{
    // The clamp comes before the cast because converting a negative float to an unsigned type is
    // undefined. Fractions are dropped, so 127.9 gives 127.
    return ARGB(static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)), 255, 255, 255);
}

}  // namespace

void Match3Board::RenderBack()
{
    // Has to come first, since it marks the wrapped pieces as hidden before the world draws the
    // pieces in this frame.
    CollectStretchWraps();
    const bool ctrl = KeyHeld(HGEK_CTRL), left = KeyHeld(HGEK_LBUTTON);
    const Match3Geometry g = Geometry();
    const bool fading = introRunning || phase != Phase::Play;
    const float full = kFullAlpha;
    const float boardShare = boardAlpha / kFullAlpha;
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (!ctrl) {
            MoveToward(&piecesAlphaCopy, &full, kBackAlphaSpeed);
            // While the left button is down, piecesAlpha is left alone, so the dimming done by
            // StretchDrag is not overwritten.
            if (!left) piecesAlpha = piecesAlphaCopy;
        }
        float alpha = std::round(piecesAlphaCopy);
        // Cells behind a barrier are capped at the barrier's alpha, but a lower general alpha
        // still wins. Holding Ctrl lifts the cap.
        if (cells.Barrier(cell) != 0 && !ctrl) alpha = std::min(alpha, kBarrierAlpha);
        Match3Piece* piece = PieceAt(cell);
        const bool held = piece && stretchHome.count(piece);
        // The alpha is written only in ordinary play. Held pieces keep the full value from
        // StretchDrag, and outside Phase::Play methods such as CrossFade own it.
        if (piece && !held && !ctrl && !levelEndPending && phase == Phase::Play && stretchState != StretchState::Dragging)
            piece->alpha = alpha;
        const DWORD colour = White((fading ? introAlpha : alpha) * boardShare);
        int col = 0, row = 0;
        CellColRow(cell, &col, &row);
        const hgeVector corner = g.CellCorner(col, row);
        const hgeVector centre = g.CellCentre(col, row);

        const int kind = EffectiveKind(cell);
        hgeSprite* back = nullptr;
        if (kind == CellKind::Counter && cells.Remaining(cell) > 0) {
            const int left = cells.Remaining(cell);
            // Sprites are stored by remaining count less one, so a cell with 3 left uses index 2.
            // A count above the number of sprites gets no background, while a counter cell with 0
            // left falls through to the ordinary one.
            if (left <= static_cast<int>(backCheckSprites.size())) back = backCheckSprites[static_cast<size_t>(left - 1)];
        } else if (kind >= CellKind::Plain && kind != CellKind::Gap) {
            back = backCounterSprite;
        }
        DrawSprite(back, corner.x, corner.y, g.angle, g.scale, g.scale, colour);
        for (const auto& [hitCell, handle] : hitAnimations)
            if (hitCell == cell) AnimationManager::RenderAnimation(handle, corner.x, corner.y, g.angle, g.scale);
        if (hintVisible) {
            // In both hint forms, elements 0 and 2 are the column and row of a cell. For the swap,
            // elements 1 and 3 give the second cell.
            bool hinted = (col == hintSwap[0] && row == hintSwap[2]) || (col == hintSwap[1] && row == hintSwap[3]);
            for (const auto& entry : hintCells) hinted = hinted || (entry[0] == col && entry[2] == row);
            if (hinted) AnimationManager::RenderAnimation(hintAnim, centre.x, centre.y, g.angle, g.scale);
        }
    }
    // The border in its own colour: the board's, not the last cell's.
    DrawBorder(White((fading ? introAlpha : kFullAlpha) * boardShare));
}

void Match3Board::DrawBorder(DWORD colour)
{
    if (!boardSprite) return;
    const Match3Geometry g = Geometry();
    float hx = 0, hy = 0;
    boardSprite->GetHotSpot(&hx, &hy);
    // Places the hot spot so that the picture begins half a cell outside the board. With 8 columns
    // of width 50, hot spot 0 and local position 0, x is -225 from the centre, while the board's
    // edge is at -200.
    const hgeVector offset = wordsDesc.border_local_position -
                             hgeVector((g.columns + 1) * g.cellWidth / 2.0f - hx, (g.rows + 1) * g.cellHeight / 2.0f - hy);
    // The offset is scaled and turned about the board's centre, so the border stays fitted while
    // the board rotates.
    const hgeVector at = g.centre + g.Turned(offset * g.scale);
    DrawSprite(boardSprite, at.x, at.y, g.angle, g.scale, g.scale, colour);
}

void Match3Board::Render()
{
    if (stretchState != StretchState::Idle) DrawStretchWraps();
    const Match3Geometry g = Geometry();
    for (int cell = 0; cell < CellCount(); ++cell) {
        int col = 0, row = 0;
        CellColRow(cell, &col, &row);
        const hgeVector centre = g.CellCentre(col, row);
        if (cells.IsBonusActive(cell))
            AnimationManager::RenderAnimation(cells.bonusAnims[static_cast<size_t>(cell)].handle, centre.x, centre.y,
                                              g.angle, g.scale);
        if (cells.IsTrapWithLayers(cell))
            AnimationManager::RenderAnimation(trapAnim, centre.x, centre.y, g.angle, g.scale,
                                              static_cast<int>(introRunning ? introAlpha : kFullAlpha));
        const int at = ChainIndexOf(PieceAt(cell));
        // The last piece of the chain has no successor and so no arrow; neither has a piece
        // outside the chain, whose index is -1.
        if (at < 0 || at + 1 >= static_cast<int>(chain.size())) continue;
        int nc = 0, nr = 0;
        if (!ColRowOfPiece(chain[static_cast<size_t>(at + 1)], &nc, &nr)) continue;
        float angle = 0.0f;
        hgeVector toward(0, 0);
        // The arrow sits half a cell from the centre, on the edge towards the next piece. Columns
        // are compared first, so the row decides only when both pieces share a column.
        if (nc > col) {
            toward = hgeVector(g.cellWidth / 2, 0);
        } else if (nc < col) {
            angle = -kPi;
            toward = hgeVector(-g.cellWidth / 2, 0);
        } else if (nr > row) {
            // Screen y grows downwards, so a positive quarter turn points to the higher row.
            angle = kPi / 2;
            toward = hgeVector(0, g.cellHeight / 2);
        } else {
            angle = -kPi / 2;
            toward = hgeVector(0, -g.cellHeight / 2);
        }
        const hgeVector p = centre + g.Turned(toward * g.scale);
        AnimationManager::RenderAnimation(arrowAnim, p.x, p.y, angle + g.angle, g.scale);
    }
    // The divide arrow uses its own position and rotation from the description and does not turn
    // with the board. Its alpha is the same value AreAdjacent tests before joining cells across
    // gaps.
    AnimationManager::RenderAnimation(divideAnim, wordsDesc.arroy_pos.x, wordsDesc.arroy_pos.y, wordsDesc.arroy_rotation,
                                      std::nullopt, static_cast<int>(divideAlpha));
    if (gameType == PlayType::Gun) {
        // Refreshed right before drawing, so the gun is not shown at an outdated place.
        UpdateGunPosition();
        AnimationManager::RenderAnimation(gunAnim, gunPosition.x, gunPosition.y, 0.0f);
    }
}

namespace {

struct ScreenBox {
    hgeVector low, high;
};

// The board's box on the screen (at rest the board stands square to the screen).
ScreenBox BoardBox(const Match3Geometry& g)
{
    const float hw = g.columns * g.cellWidth * g.scale / 2.0f, hh = g.rows * g.cellHeight * g.scale / 2.0f;
    // The starting value is replaced by the first corner, and the others widen it. In the middle
    // of a turn the box is larger than the board: a 200 by 200 board at 45 degrees gives about 283
    // each way.
    ScreenBox box{g.centre, g.centre};
    bool first = true;
    for (const hgeVector& corner : {hgeVector(-hw, -hh), hgeVector(hw, -hh), hgeVector(-hw, hh), hgeVector(hw, hh)}) {
        const hgeVector p = g.centre + g.Turned(corner);
        if (first) box = {p, p};
        first = false;
        box.low = hgeVector(std::min(box.low.x, p.x), std::min(box.low.y, p.y));
        box.high = hgeVector(std::max(box.high.x, p.x), std::max(box.high.y, p.y));
    }
    return box;
}

// Where the piece's picture lies on the screen: its first animation's frame round its hot spot, at its scale.
bool PieceBox(Match3Piece* piece, ScreenBox* box)
{
    AnimationDeclaration* declaration = nullptr;
    FrameAnimation* part = AnimationManager::GetCurrentPart(piece->firstAnimation, &declaration);
    if (!part || !declaration) return false;
    float hx = 0, hy = 0;
    part->GetHotSpot(&hx, &hy);
    const float s = piece->GetFade();
    box->low = hgeVector(piece->x + piece->drawOffsetX - hx * s, piece->y + piece->drawOffsetY - hy * s);
    box->high = box->low + hgeVector(declaration->frameWidth * s, declaration->frameHeight * s);
    // An empty box is refused here because RenderEnteringPiece divides by its width and height.
    return box->high.x > box->low.x && box->high.y > box->low.y;
}

}  // namespace

void Match3Board::RenderEnteringPiece(Match3Piece* piece, const hgeVector& d, bool wrapped)
{
    // An unwrapped piece whose position is off the board is not drawn at all. The wrapped copy
    // skips this test, as it starts outside the edge.
    if (!piece || (!wrapped && CellAtPoint(piece->x, piece->y) < 0)) return;
    ScreenBox picture;
    if (!PieceBox(piece, &picture)) return;
    const ScreenBox board = BoardBox(Geometry());
    // The share of the picture behind the edge it enters through, along each axis of travel.
    auto share = [](float along, float low, float high, float edgeLow, float edgeHigh) {
        // For a picture from 80 to 120 entering past an edge at 100, the share is (100 - 80) / 40,
        // or 0.5, and SetVisiblePart receives 50.
        if (along > kVisibleAlpha) return std::clamp((edgeLow - low) / (high - low), 0.0f, 1.0f);
        if (along < -kVisibleAlpha) return std::clamp((high - edgeHigh) / (high - low), 0.0f, 1.0f);
        return 0.0f;
    };
    const float qx = share(d.x, picture.low.x, picture.high.x, board.low.x, board.high.x);
    const float qy = share(d.y, picture.low.y, picture.high.y, board.low.y, board.high.y);
    // A picture wholly behind its edge has nothing left to show.
    if (qx >= 1.0f || qy >= 1.0f) return;
    piece->SetVisiblePart(qx * 100.0f, qy * 100.0f, d);
}

void Match3Board::CollectStretchWraps()
{
    // The list is rebuilt each frame and stays empty while no stretch is going on.
    wraps_.clear();
    if (stretchState == StretchState::Idle) return;
    const Match3Geometry g = Geometry();
    const ScreenBox board = BoardBox(g);
    // The held line's axis on the screen, and the board's length along it.
    hgeVector axis = g.Turned(stretchAxis == 1 ? hgeVector(1, 0) : hgeVector(0, 1));
    // The turned axis is snapped to the screen axis it lies closer to and made positive, so the
    // tests below need not care about the sign left by the rotation.
    axis = std::abs(axis.x) > std::abs(axis.y) ? hgeVector(1, 0) : hgeVector(0, 1);
    const float length = axis.x != 0.0f ? board.high.x - board.low.x : board.high.y - board.low.y;
    for (const auto& [piece, home] : stretchHome) {
        ScreenBox picture;
        if (!IsAlive(piece) || !PieceBox(piece, &picture)) continue;
        const float low = axis.x != 0.0f ? picture.low.x : picture.low.y;
        const float high = axis.x != 0.0f ? picture.high.x : picture.high.y;
        const float boardLow = axis.x != 0.0f ? board.low.x : board.low.y;
        const float boardHigh = axis.x != 0.0f ? board.high.x : board.high.y;
        // On a board from 100 to 500, a picture from 480 to 520 gets a shift of -400, which puts
        // its copy at 80 to 120. Half of the picture shows at each end.
        if (high > boardHigh + kVisibleAlpha)
            wraps_.push_back({piece, axis, axis * -length});
        else if (low < boardLow - kVisibleAlpha)
            wraps_.push_back({piece, axis * -1.0f, axis * length});
    }
    // The world leaves them out of this frame; Render draws them cut.
    for (const StretchWrap& wrap : wraps_) wrap.piece->hideOnce = true;
}

void Match3Board::DrawStretchWraps()
{
    if (pieceEffect_)
        for (const auto& [cell, piece] : pieces) {
            // One effect object serves all pieces: it is moved to each in turn and drawn there.
            pieceEffect_->MoveTo(piece->x, piece->y, true);
            pieceEffect_->Render();
        }
    for (const StretchWrap& wrap : wraps_) {
        Match3Piece* piece = wrap.piece;
        // The list was filled in RenderBack, so the piece is checked again before it is touched.
        if (!IsAlive(piece)) continue;
        // Position and alpha are saved because the copy is drawn by moving the piece itself. Both
        // must be restored, or the piece would stay at the far end of the board.
        const hgeVector at = piece->GetPosition();
        const float alpha = piece->alpha;
        piece->forceDraw = true;
        // The part still on the board, cut at the end it leaves by (it enters that edge going backward)...
        RenderEnteringPiece(piece, wrap.travel * -1.0f, false);
        // ...and its copy coming in at the other end, whole in colour.
        piece->SetPosition(at.x + wrap.shift.x, at.y + wrap.shift.y);
        piece->alpha = kFullAlpha;
        RenderEnteringPiece(piece, wrap.travel, true);
        piece->SetPosition(at.x, at.y);
        piece->alpha = alpha;
        piece->forceDraw = false;
    }
}

void Match3Board::UpdatePieceEffect(float dt)
{
    if (!pieceEffect_) return;
    // The effect starts on the change out of Idle and stops on the change back. Moving between two
    // other stretch states does neither.
    if (stretchState != StretchState::Idle && effectState_ == StretchState::Idle) pieceEffect_->Fire();
    if (stretchState == StretchState::Idle && effectState_ != StretchState::Idle) pieceEffect_->Stop(false);
    // Stored after both tests, because they compare the new state with the one from the last call.
    effectState_ = stretchState;
    pieceEffect_->Update(dt);
}

void Match3Board::RenderOverlay()
{
    // Counters are drawn first, so pieces flying to the inventory pass over them.
    RenderFindCounters();
    RenderFlyToInventoryEffects();
}

void Match3Board::RenderFindCounters()
{
    for (const TCellCounterGui& gauge : wordsDesc.find_counters_interface_pos) {
        if (!gauge.back_sprite || !gauge.fill_sprite) continue;
        const auto found = findCounters.find(gauge.counter_type);
        // A gauge whose counter type is not being tracked on this board is not shown.
        if (found == findCounters.end()) continue;
        const Match3FindCounter& counter = found->second;
        // A target of 0 is reached from the start.
        const float p = counter.target <= 0 ? 100.0f : std::min(100.0f, 100.0f * counter.count / counter.target);
        DrawSprite(gauge.back_sprite, gauge.position.x, gauge.position.y, 0.0f, 1.0f, 1.0f, White(kFullAlpha));
        float tx = 0, ty = 0, w = 0, h = 0;
        gauge.fill_sprite->GetTextureRect(&tx, &ty, &w, &h);
        // The fill is cut from the top. With a height of 80 and 3 of 12 found, p is 25 and the cut
        // is 60, so the lowest 20 are drawn 60 further down and the gauge rises from its base.
        const float cut = h * (100.0f - p) / 100.0f;
        // The kept part is drawn at its own size, not stretched over the whole sprite.
        gauge.fill_sprite->SetTextureRect(tx, ty + cut, w, h - cut, true);
        DrawSprite(gauge.fill_sprite, gauge.position.x, gauge.position.y + cut, 0.0f, 1.0f, 1.0f);
        // The full rectangle is put back because the next frame reads it again; otherwise the fill
        // would shrink with each drawing.
        gauge.fill_sprite->SetTextureRect(tx, ty, w, h, true);
    }
}
