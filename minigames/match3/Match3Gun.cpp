// The gun of game type 4: it reloads, loads a random piece, fires it upward on a click, and the piece that lands
// takes the cell below the one that stops it, removing a group of three or more of its kind.
#include <algorithm>

#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "HiddenObjectWorld.h"
#include "Match3Board.h"
#include "Motion.h"
#include "ObjectDescFormat.h"
#include "ViewTransform.h"

using namespace Match3;

void Match3Board::UpdateGunPosition()
{
    // The gun's track lies under the bottom row as the unturned board has it.
    const float angle = boardAngle;
    boardAngle = 0.0f;
    hgeVector first, last;
    const int bottom = cells.Height() - 1;
    CellCentre(CellIndex(0, bottom), &first);
    CellCentre(CellIndex(cells.Width() - 1, bottom), &last);
    boardAngle = angle;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    gunPosition = hgeVector(std::clamp(mx, std::min(first.x, last.x), std::max(first.x, last.x)),
                            first.y + wordsDesc.gun_delta_pos.y);
    if (kernelPiece && !shotFlying)
        kernelPiece->SetPosition(gunPosition.x + wordsDesc.gun_delta_pos_kernel.x,
                                 gunPosition.y + wordsDesc.gun_delta_pos_kernel.y);
}

void Match3Board::GunStep(float dt)
{
    // A gun without an animation is ready as soon as it is armed.
    const bool cycleEnded = gunAnim == kNoAnimation ||
                            (AnimationManager::UpdateAnimation(gunAnim, dt) && AnimationManager::SequenceFinished());
    if (shotFlying) ShotFlight(dt);
    if (!gunArmed) {
        gunAnimDone = false;
        gunTimer -= dt;
        // A won board's gun loads no more: it would look ready to fire a shot the board refuses.
        if (gunTimer < 0.0f && !goalMet) {
            RestartGunAnimation();
            gunTimer = wordsDesc.time_gun_spawn;
            gunArmed = true;
        }
    } else if (!shotFlying) {
        const bool was = gunAnimDone;
        gunAnimDone = gunAnimDone || cycleEnded;
        if (gunAnimDone && !was && !kernelPiece && !goalMet) CreateKernel();
        UpdateGunPosition();
        const bool held = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
        if (held && !goalMet && gunAnimDone && GunPathFree() && !IsMouseOverGui()) {
            MarkShotFired();
            gunArmed = false;
            TraceEvent("match3-gun", "fired " + std::to_string(static_cast<int>(kernelPiece ? kernelPiece->x : 0)));
        }
    }
}

void Match3Board::CreateKernel()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::vector<int> eligible;
    for (size_t i = 0; i < wordsDesc.random_objects.size(); ++i) {
        const THidingObjectDesc* d = world.GetDescription(wordsDesc.random_objects[i].c_str());
        if (d && !d->fallen_down) eligible.push_back(static_cast<int>(i));
    }
    if (eligible.empty()) return;
    const int at = g_Hge ? g_Hge->Random_Int(0, static_cast<int>(eligible.size()) - 1) : 0;
    const int kind = eligible[static_cast<size_t>(std::clamp(at, 0, static_cast<int>(eligible.size()) - 1))];
    WorldField* field = PieceField();
    if (!field) return;
    CWorldObject* object = world.CreateWorldObject(wordsDesc.random_objects[static_cast<size_t>(kind)].c_str(),
                                                   WorldObjectType::Match3Cell, field, 0, true);
    kernelPiece = dynamic_cast<Match3Piece*>(object);
    if (!kernelPiece) {
        world.DeleteObject(object);
        return;
    }
    kernelPiece->kind = kind;
    kernelPiece->idleMin = wordsDesc.min_time_limit;
    kernelPiece->idleMax = wordsDesc.max_time_limit;
    kernelPiece->RestartIdleTimer();
    kernelPiece->SetState(PieceState::BaseDefault, 0);
}

void Match3Board::ShotFlight(float)
{
    if (!kernelPiece) return;
    if (!IsAlive(kernelPiece)) {
        kernelPiece = nullptr;
        shotFlying = false;
        return;
    }
    hgeVector at = kernelPiece->GetPosition();
    if (at.x < 0 || at.x > kScreenWidth || at.y < 0 || at.y > kScreenHeight) {
        shotFlying = false;
        kernelPiece = nullptr;
        TraceEvent("match3-gun", "lost");
        return;
    }
    const hgeVector target(at.x, at.y - kShotStep);
    MovePointToward(&at, &target, kShotSpeed);
    kernelPiece->SetPosition(at.x, at.y);
    const int cell = CellAtPoint(at.x, at.y);
    if (cell < 0) return;
    const int above = CellAtPoint(at.x, at.y - wordsDesc.height_segment * boardScale);
    const int aboveKind = EffectiveKind(above);
    if (above >= 0 && aboveKind != kOutside && aboveKind != CellKind::None && !PieceAt(above)) return;
    const int kind = EffectiveKind(cell);
    // It stops only in a cell that can hold it.
    if (kind < CellKind::Plain || kind == CellKind::Gap || PieceAt(cell)) return;
    Match3Piece* landed = kernelPiece;
    pieces[cell] = landed;
    TraceEvent("match3-gun", "landed " + std::to_string(cell));
    shotFlying = false;
    scoring = true;
    kernelPiece = nullptr;
    RestoreCellState(landed);
    std::set<Match3Piece*> group;
    CollectGroup(landed, &group, false);
    if (group.size() > 2) {
        groupSet = group;
        ResolveGroupSet();
    }
}
