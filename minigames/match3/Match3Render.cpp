// The drawing under and over the pieces (the world draws the pieces themselves): cell backgrounds, hit and hint
// animations and the border under them; bonus, trap and chain arrows, the divide arrow, the gun and the
// wrapped copies of a stretched line over them; the HUD find counters on top. Every board drawing is scaled and
// turned with the board.
#include <algorithm>
#include <cmath>

#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "Match3Board.h"
#include "Motion.h"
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
    return ARGB(static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)), 255, 255, 255);
}

}  // namespace

void Match3Board::RenderBack()
{
    const bool ctrl = KeyHeld(HGEK_CTRL), left = KeyHeld(HGEK_LBUTTON);
    const Match3Geometry g = Geometry();
    const bool fading = introRunning || phase != Phase::Play;
    const float full = kFullAlpha;
    const float boardShare = boardAlpha / kFullAlpha;
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (!ctrl) {
            MoveToward(&piecesAlphaCopy, &full, kBackAlphaSpeed);
            if (!left) piecesAlpha = piecesAlphaCopy;
        }
        float alpha = std::round(piecesAlphaCopy);
        if (cells.Barrier(cell) != 0 && !ctrl) alpha = std::min(alpha, kBarrierAlpha);
        Match3Piece* piece = PieceAt(cell);
        const bool held = piece && stretchHome.count(piece);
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
            if (left <= static_cast<int>(backCheckSprites.size())) back = backCheckSprites[static_cast<size_t>(left - 1)];
        } else if (kind >= CellKind::Plain && kind != CellKind::Gap) {
            back = backCounterSprite;
        }
        DrawSprite(back, corner.x, corner.y, g.angle, g.scale, g.scale, colour);
        for (const auto& [hitCell, handle] : hitAnimations)
            if (hitCell == cell) AnimationManager::RenderAnimation(handle, corner.x, corner.y, g.angle, g.scale);
        if (hintVisible) {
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
    const hgeVector offset = wordsDesc.border_local_position -
                             hgeVector((g.columns + 1) * g.cellWidth / 2.0f - hx, (g.rows + 1) * g.cellHeight / 2.0f - hy);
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
        if (at < 0 || at + 1 >= static_cast<int>(chain.size())) continue;
        int nc = 0, nr = 0;
        if (!ColRowOfPiece(chain[static_cast<size_t>(at + 1)], &nc, &nr)) continue;
        float angle = 0.0f;
        hgeVector toward(0, 0);
        if (nc > col) {
            toward = hgeVector(g.cellWidth / 2, 0);
        } else if (nc < col) {
            angle = -kPi;
            toward = hgeVector(-g.cellWidth / 2, 0);
        } else if (nr > row) {
            angle = kPi / 2;
            toward = hgeVector(0, g.cellHeight / 2);
        } else {
            angle = -kPi / 2;
            toward = hgeVector(0, -g.cellHeight / 2);
        }
        const hgeVector p = centre + g.Turned(toward * g.scale);
        AnimationManager::RenderAnimation(arrowAnim, p.x, p.y, angle + g.angle, g.scale);
    }
    AnimationManager::RenderAnimation(divideAnim, wordsDesc.arroy_pos.x, wordsDesc.arroy_pos.y, wordsDesc.arroy_rotation,
                                      std::nullopt, static_cast<int>(divideAlpha));
    if (gameType == PlayType::Gun) {
        UpdateGunPosition();
        AnimationManager::RenderAnimation(gunAnim, gunPosition.x, gunPosition.y, 0.0f);
    }
}

void Match3Board::DrawStretchWraps()
{
    // A held piece that crosses an edge of the board is drawn a second time as it enters at the opposite edge.
    // Both are drawn whole: the crop of animated objects cuts only the first frame of an animation right.
    const Match3Geometry g = Geometry();
    const bool alongX = stretchAxis == 1;
    const float length = (alongX ? g.columns * g.cellWidth : g.rows * g.cellHeight) * g.scale;
    const float half = (alongX ? g.cellWidth : g.cellHeight) * g.scale / 2.0f;
    const float c = std::cos(-g.angle), s = std::sin(-g.angle);
    for (const auto& [piece, home] : stretchHome) {
        if (!IsAlive(piece)) continue;
        const hgeVector d = piece->GetPosition() - g.centre;
        const float q = (alongX ? d.x * c - d.y * s : d.x * s + d.y * c) + length / 2.0f;
        float shift = 0.0f;
        if (q + half > length + kVisibleAlpha)
            shift = -length;
        else if (q - half < -kVisibleAlpha)
            shift = length;
        if (shift == 0.0f) continue;
        const hgeVector at = piece->GetPosition();
        const hgeVector copy = at + g.Turned(alongX ? hgeVector(shift, 0) : hgeVector(0, shift));
        const float alpha = piece->alpha;
        piece->SetPosition(copy.x, copy.y);
        piece->alpha = kFullAlpha;
        piece->forceDraw = true;
        piece->Render();
        piece->forceDraw = false;
        piece->alpha = alpha;
        piece->SetPosition(at.x, at.y);
    }
}

void Match3Board::RenderOverlay()
{
    RenderFindCounters();
    RenderFlyToInventoryEffects();
}

void Match3Board::RenderFindCounters()
{
    for (const TCellCounterGui& gauge : wordsDesc.find_counters_interface_pos) {
        if (!gauge.back_sprite || !gauge.fill_sprite) continue;
        const auto found = findCounters.find(gauge.counter_type);
        if (found == findCounters.end()) continue;
        const Match3FindCounter& counter = found->second;
        // A target of 0 is reached from the start.
        const float p = counter.target <= 0 ? 100.0f : std::min(100.0f, 100.0f * counter.count / counter.target);
        DrawSprite(gauge.back_sprite, gauge.position.x, gauge.position.y, 0.0f, 1.0f, 1.0f, White(kFullAlpha));
        float tx = 0, ty = 0, w = 0, h = 0;
        gauge.fill_sprite->GetTextureRect(&tx, &ty, &w, &h);
        const float cut = h * (100.0f - p) / 100.0f;
        gauge.fill_sprite->SetTextureRect(tx, ty + cut, w, h - cut, false);
        DrawSprite(gauge.fill_sprite, gauge.position.x, gauge.position.y + cut, 0.0f, 1.0f, 1.0f);
        gauge.fill_sprite->SetTextureRect(tx, ty, w, h, false);
    }
}
