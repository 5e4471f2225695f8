// The turn machine, run once per frame: the intro, the board-change phases, the level-end exit, items, the board
// turn, hints and the divide arrow, the resolution of runs that form by themselves, the swap with its undo and
// the cascade award, falling and refilling, and the turn step that reads the player's input for each game type.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CBaseGame.h"
#include "CBaseGui.h"
#include "CMatch3WorldObject.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "Match3Board.h"
#include "Match3Services.h"
#include "Motion.h"
#include "ObjectDescFormat.h"
#include "ScoreAccumulator.h"
#include "ScoreCounter.h"
#include "ViewTransform.h"

using namespace Match3;

namespace {

// Without an engine the key reads as up, so the turn machine can run with no input.
bool KeyHeld(int key)
{
    return g_Hge && g_Hge->Input_GetKeyState(key);
}

float Distance(const hgeVector& a, const hgeVector& b)
{
    const hgeVector d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The test passes for cells in one row or column at most one step apart: columns 3 and 4 of row 2
// pass, a diagonal pair fails. A piece also passes against itself, which lets a press on the
// chain's last piece keep the chain.
bool NextInChain(const Match3Board& board, const Match3Piece* a, const Match3Piece* b)
{
    int ca = 0, ra = 0, cb = 0, rb = 0;
    if (!board.ColRowOfPiece(a, &ca, &ra) || !board.ColRowOfPiece(b, &cb, &rb)) return false;
    return (ra == rb && std::abs(ca - cb) < 2) || (ca == cb && std::abs(ra - rb) < 2);
}

}  // namespace

// ----- The frame -----

void Match3Board::Update(float dt)
{
    const bool leftDown = KeyHeld(HGEK_LBUTTON);
    // The button's state is remembered in every frame, including those that stop early, so that a release
    // during a glide is not taken for a click afterwards.
    struct RememberButton {
        bool& previous;
        bool now;
        // The destructor stores the state at whichever return ends the frame, so the code below
        // still compares against the previous frame's button.
        ~RememberButton() { previous = now; }
    } remember{previousLeftButton, leftDown};

    AnimationManager::UpdateAnimation(arrowAnim, dt);
    UpdateClickTexts();
    UpdateTypeButtons();
    UpdatePieceEffect(dt);
    if (UpdateIntro(dt)) return;

    // The level-end artefact.
    if (levelEndPending) {
        // The timer is refilled in each frame without a pending level end, so the artefact flies
        // only after the full wait. The flag artefactGiven is set even when there is no artefact
        // name, which closes this step for good.
        levelEndTimer -= dt;
        finished = true;
        if (levelEndTimer < 0.0f && !artefactGiven) {
            if (!bonusArtefactName.empty()) {
                PlayGuiSound(Sound::EndLevelArtefact);
                const hgeVector at = wordsDesc.Puzzle.field_data.position -
                                     hgeVector(wordsDesc.width_segment / 2.0f, wordsDesc.height_segment / 2.0f);
                FlyObjectToInventory(bonusArtefactName, &game, &at);
            }
            artefactGiven = true;
        }
    } else {
        levelEndTimer = kLevelEndWait;
    }

    // A board change takes the whole frame: no input, hints or falls run until the phase is back
    // at Play.
    if (UpdatePhases(dt)) return;

    phaseTimer = kPhaseTimer;
    startTimer -= dt;
    if (startTimer <= 0.0f) {
        ShowTutorialSplash();
        ShowItemTutorial();
    }
    UpdateRestartSplash(dt);

    if (levelEndPending) {
        // The first pending frame loads the wait and the later ones count it down. levelEndSeen
        // tells them apart, and UpdatePieceAlphas resets it once no level end is pending.
        boardExitTimer = levelEndSeen ? boardExitTimer - dt : kBoardExitWait;
        levelEndSeen = true;
        // Once the wait is over only the exit runs, so the swap machine and the input below are no
        // longer reached.
        if (boardExitTimer <= 0.0f) {
            UpdateLevelEndExit(dt);
            return;
        }
    }

    if (clickLimit >= 1 && saveState.current_clicks >= clickLimit && !clicksExhausted) {
        clicksExhausted = true;
        TraceEvent("match3-clicks-out", std::to_string(saveState.current_clicks));
    }
    AdvanceHitAnimations(dt);

    // SettlePieces returns true while a piece still glides. Turns stay closed until the shuffled
    // pieces have arrived and their trails are stopped.
    if (shuffleRunning) {
        if (!SettlePieces()) {
            for (const auto& [cell, piece] : pieces) piece->StopMoveParticle();
            shuffleRunning = false;
        }
        return;
    }
    // ApplyBonusObjects comes first in the test so that it runs in each frame that gets here, even
    // while a glide is pending.
    if (ApplyBonusObjects() || glidePending) {
        if (!SettlePieces()) glidePending = false;
        return;
    }
    bonusPreview.clear();
    heldItem = nullptr;
    // Dead pieces leave the map before the code below walks it, and the two remembered pieces are
    // then checked as well. The chosen piece must also still stand on a cell, because a swap needs
    // its column and row.
    DropDeadPieces();
    if (!IsAlive(chosenPiece) || CellOfPiece(chosenPiece) < 0) chosenPiece = nullptr;
    if (!IsAlive(pressedPiece)) pressedPiece = nullptr;
    // A visible hint splash holds the turn, but pieces already on their way still glide to their
    // cells.
    if (CBaseGui* hint = FindGuiControl(kLayoutHiding, Control::HintSplash); hint && hint->IsVisible()) {
        SettlePieces();
        return;
    }

    UpdateRotationControls();
    if (gameType == PlayType::Gun)
        RaisePieces();
    else
        RemovePairs();
    // A timer that runs out during a flying shot or a raise stays at or below zero, so the wave
    // starts in the first free frame. Only the Gun type reads gunWaves to decide about falls.
    spawnTimer -= dt;
    if (spawnTimer <= 0.0f && !shotFlying && !raising) {
        gunWaves = 1;
        spawnTimer = wordsDesc.time_spawn_period;
    }
    MoveLeavingBoard();

    // The board shrinks to half size in the middle of a turn and grows back. p is the percentage
    // of the turn still to go: 100 gives scale 1.0, 75 gives 0.75, 50 gives 0.5 and 25 gives 0.75
    // again. A zero span is handled apart because it would be divided by.
    if (rotationSpan == 0.0f) {
        boardScale = 1.0f;
    } else {
        const float p = 100.0f * std::abs(targetAngle - boardAngle) / rotationSpan;
        boardScale = (p < 50.0f ? 100.0f - p : p) / 100.0f;
    }
    const float remaining = std::abs(targetAngle - boardAngle);
    if (gameType == PlayType::Gun) {
        GunStep(dt);
    } else {
        // This narrows what UpdateRotationControls enabled earlier in the frame: the buttons also
        // wait for the turn to end and for the swap machine to be idle.
        for (const char* name : {Control::LeftRotate, Control::RightRotate})
            if (CBaseGui* button = FindGuiControl(kLayoutHiding, name))
                button->SetEnabled(rotateAllowed && remaining < 0.1f && !disableRotate && swapState == SwapState::Idle);
    }

    winking.Update(dt);
    if (boardAngle != targetAngle) {
        // The angle is moved in thousandths, the unit of kBoardTurnSpeed here. On arrival it is
        // set to the target itself, because other code compares the two angles for exact equality
        // to tell whether the board is turning.
        hgeVector angle(boardAngle * 1000.0f, 0.0f);
        const hgeVector target(targetAngle * 1000.0f, 0.0f);
        if (MovePointToward(&angle, &target, kBoardTurnSpeed))
            boardAngle = angle.x / 1000.0f;
        else
            boardAngle = targetAngle;
    }

    UpdateHints(dt);
    for (Match3BonusAnim& bonus : cells.bonusAnims) AnimationManager::UpdateAnimation(bonus.handle, dt);
    AnimationManager::UpdateAnimation(trapAnim, dt);
    AnimationManager::UpdateAnimation(hintAnim, dt);
    UpdateDivideArrow(dt);

    // Group and Spend boards resolve only what the player picks, so runs that form by themselves
    // count just for Classic and Stretch. A stretched line must be let go first, or a run would
    // vanish under the drag.
    const bool autoResolve = gameType == PlayType::Classic || (gameType == PlayType::Stretch && !leftDown);
    if (autoResolve && swapState == SwapState::Idle && FindMatches()) {
        ResolveMatches();
        // A cascade above zero means a successful swap came before. The swap itself leaves it at
        // 1, so with a coefficient of 10 the next run adds 10 and the one after it 20.
        if (cascade > 0) {
            GiveCascadeAward();
            ++cascade;
        }
    }

    UpdatePieceAlphas(dt);
    // The swap machine runs after the automatic resolution, so a click is read on a board whose
    // finished runs are already handled.
    UpdateSwapMachine(dt);
    RemoveDoubles();
}

// Drops from the map the pieces that the world no longer holds. The world is the authority here: a
// piece found in none of its fields is forgotten and erased.
void Match3Board::DropDeadPieces()
{
    // One sorted list of the placed objects, then a search per piece, rather than a walk of the world for each.
    placed_.clear();
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        placed_.insert(placed_.end(), field.objects.begin(), field.objects.end());
    std::sort(placed_.begin(), placed_.end());
    for (auto it = pieces.begin(); it != pieces.end();) {
        const CWorldObject* piece = it->second;
        // The search compares addresses and reads nothing from the piece itself, so it also works
        // for one that has been destroyed.
        if (std::binary_search(placed_.begin(), placed_.end(), piece)) {
            ++it;
            continue;
        }
        // ForgetPiece comes before the erase, while the iterator still gives the pointer.
        ForgetPiece(it->second);
        it = pieces.erase(it);
    }
}

// Plays the scale steps of kIntroSteps one after another and returns true while they last, which
// makes Update stop early. The frame that finishes the last step returns false and goes on into
// normal play.
bool Match3Board::UpdateIntro(float dt)
{
    if (!introRunning) return false;
    introDelay -= dt;
    if (introDelay > 0.0f) {
        boardScale = 0.0f;
        return true;
    }
    float scale = boardScale * 1000.0f;
    // The index stays in range because the check below ends the intro as soon as the stage reaches
    // the number of steps.
    const IntroStep& step = kIntroSteps[static_cast<size_t>(introStage)];
    if (!MoveToward(&scale, &step.target, step.speed)) ++introStage;
    boardScale = scale / 1000.0f;
    const float full = kFullAlpha;
    // The fade runs beside the scale steps and is not waited for; the stage count alone ends the
    // intro.
    MoveToward(&introAlpha, &full, kIntroAlphaSpeed);
    if (introStage >= static_cast<int>(kIntroSteps.size())) {
        introRunning = false;
        boardScale = 1.0f;
    }
    return introRunning;
}

// Leads a board change from OldLeave over NewArrive and Settle to Play, and returns true while it
// holds the frame.
bool Match3Board::UpdatePhases(float)
{
    switch (phase) {
    case Phase::OldLeave:
        // The move is called before the timer is looked at, so the old pieces advance in each
        // frame of this phase. A timer of exactly zero brings the new pieces in without waiting
        // for the old ones.
        if (MovePiecesOut(kOldLeaveDistance, &leavingPieces, false) || phaseTimer == 0.0f) {
            PlaceNewPieces();
            phase = Phase::NewArrive;
        }
        return true;
    case Phase::NewArrive: {
        MovePiecesOut(kOldLeaveDistance, &leavingPieces, false);
        auto old = leavingPieces.begin();
        // New and old pieces are paired in map order, so each new piece follows an old one while
        // they cross-fade. If there are more new pieces than old, the rest keep their own
        // positions. The old pieces must therefore live until the fade is done.
        for (auto it = pieces.begin(); it != pieces.end() && old != leavingPieces.end(); ++it, ++old)
            it->second->SetPosition(old->second->x, old->second->y);
        if (CrossFade()) {
            DeleteLeavingPieces();
            phaseTimer = kSettlePhaseTimer;
            phase = Phase::Settle;
        }
        return true;
    }
    case Phase::Settle:
        // The frame that switches to Play still returns true, so the first turn starts one frame
        // later.
        if (!SettlePieces()) phase = Phase::Play;
        return true;
    default:
        return false;
    }
}

// Sends the pieces out first, then waits out the pause, and only then shrinks and fades the board.
// The under-objects are synchronised in each of these frames, also before the board begins to
// shrink.
void Match3Board::UpdateLevelEndExit(float dt)
{
    if (MovePiecesOut(kBoardExitDistance, nullptr, true)) {
        boardExitPause -= dt;
        if (boardExitPause <= 0.0f) {
            float scale = boardScale * 1000.0f;
            const float zero = 0.0f;
            MoveToward(&scale, &zero, kBoardExitScaleSpeed);
            boardScale = scale / 1000.0f;
            MoveToward(&boardAlpha, &zero, kBoardExitAlphaSpeed);
        }
    }
    SyncUnderObjects();
}

void Match3Board::UpdateClickTexts()
{
    const bool shown = clickLimit >= 1;
    if (auto* text = dynamic_cast<CText*>(FindGuiControl(kLayoutHiding, Control::ClicksText))) {
        char value[16];
        // The count shown stops at zero: a limit of 20 with 21 clicks used shows 0. Passing the
        // limit is possible because a resolved group adds two clicks at once.
        std::snprintf(value, sizeof value, "%d", std::max(0, clickLimit - saveState.current_clicks));
        text->SetText(value);
    }
    for (const char* name : {Control::ClicksText, Control::ClicksText2})
        if (CBaseGui* control = FindGuiControl(kLayoutHiding, name)) {
            control->SetVisible(shown);
            control->SetEnabled(shown);
        }
}

void Match3Board::UpdateTypeButtons()
{
    // A won board takes no type change: its buttons show it, as the turn buttons do. The next game's start
    // enables them again.
    if (!goalMet) return;
    for (CBaseGui* button : gameTypeButtons)
        if (button && button->IsEnabled()) button->SetEnabled(false);
}

void Match3Board::UpdateRotationControls()
{
    const bool offered = gameType != PlayType::Gun && noSpawn == 0;
    for (const char* name : {Control::LeftRotate, Control::RightRotate})
        if (CBaseGui* button = FindGuiControl(kLayoutHiding, name)) {
            button->SetVisible(offered);
            button->SetEnabled(offered && !disableRotate);
        }
    rotateAllowed = offered && !goalMet;
    const bool left = KeyHeld(HGEK_LEFT), right = KeyHeld(HGEK_RIGHT);
    // A key turns the board only in the frame it goes down, and only when the last turn has ended.
    if (rotateAllowed && boardAngle == targetAngle && !disableRotate) {
        if (left && !previousLeftKey)
            Rotate(true);
        else if (right && !previousRightKey)
            Rotate(false);
    }
    // The keys are remembered even when turning is not allowed, so a key held through a turn does
    // not start the next one.
    previousLeftKey = left;
    previousRightKey = right;
}

// Moves collected pieces straight up or down to kLeavingBoardY, each keeping its own x, and counts
// a piece as found when it arrives, not when it was picked.
void Match3Board::MoveLeavingBoard()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (auto it = leavingBoard.begin(); it != leavingBoard.end();) {
        Match3Piece* piece = *it;
        if (!IsAlive(piece)) {
            it = leavingBoard.erase(it);
            continue;
        }
        hgeVector at = piece->GetPosition();
        const hgeVector target(at.x, kLeavingBoardY);
        const bool moving = MovePointToward(&at, &target, kLeavingBoardSpeed);
        piece->SetPosition(at.x, at.y);
        if (moving) {
            ++it;
            continue;
        }
        // The find is counted before the removal, since the description is looked up through the
        // piece.
        if (const THidingObjectDesc* d = DescriptionOf(piece)) CountFind(d->type);
        world.RemoveObjectWithEffect(piece);
        it = leavingBoard.erase(it);
    }
}

void Match3Board::AdvanceHitAnimations(float dt)
{
    for (auto it = hitAnimations.begin(); it != hitAnimations.end();) {
        const bool ended =
            AnimationManager::UpdateAnimation(it->second, dt) && AnimationManager::SequenceFinished();
        if (!ended) {
            ++it;
            continue;
        }
        AnimationManager::DeleteAnimation(&it->second);
        it = hitAnimations.erase(it);
    }
}

// Alternates between a random wait and a hint shown for prompt_life_time. The wait also runs down
// during swaps and falls, so a hint may appear in the first idle frame after them, while a hint
// already shown is hidden as soon as the board moves.
void Match3Board::UpdateHints(float dt)
{
    hintDelay -= dt;
    // Hiding also draws the next wait, so each hint that goes away restarts the cycle. Without an
    // engine the minimum limit is used.
    auto hide = [this] {
        hintDelay = g_Hge ? g_Hge->Random_Float(wordsDesc.prompt_time_min_limit, wordsDesc.prompt_time_max_limit)
                          : wordsDesc.prompt_time_min_limit;
        hintSwap = {-1, -1, -1, -1};
        hintCells.clear();
        hintVisible = false;
    };
    if (swapState != SwapState::Idle) {
        if (hintVisible) hide();
        return;
    }
    if (!hintVisible) {
        if (hintDelay <= 0.0f) {
            hintLife = wordsDesc.prompt_life_time;
            FindHint();
            // The hint counts as visible whatever FindHint came up with, so a fruitless search is
            // not repeated until the life time and a new wait have passed.
            hintVisible = true;
            winking.phase = 0;
            winking.currentAlpha = winking.secondAlpha;
        }
        return;
    }
    restartPending = false;
    hintLife -= dt;
    if (hintLife <= 0.0f) hide();
}

// Switches the arrow on and off by two timers: a random wait and then divide_life_Time. The alpha
// only follows that switch, so the arrow is still fading for a while after it counts as hidden.
void Match3Board::UpdateDivideArrow(float dt)
{
    if (divideAnim == kNoAnimation) return;
    AnimationManager::UpdateAnimation(divideAnim, dt);
    if (!divideShowing) {
        divideTimer -= dt;
        if (divideTimer <= 0.0f) {
            divideShowing = true;
            divideLife = wordsDesc.divide_life_Time;
            TraceEvent("match3-divide", "shown");
        }
    } else {
        divideLife -= dt;
        if (divideLife <= 0.0f) {
            divideShowing = false;
            TraceEvent("match3-divide", "hidden");
            divideTimer = g_Hge ? g_Hge->Random_Float(wordsDesc.divide_min_lim, wordsDesc.divide_max_lim)
                                : wordsDesc.divide_min_lim;
        }
    }
    const float target = divideShowing ? kFullAlpha : 0.0f;
    MoveToward(&divideAlpha, &target, kDivideAlphaSpeed);
}

void Match3Board::UpdatePieceAlphas(float)
{
    for (const auto& [cell, piece] : pieces) piece->scale = boardScale;
    const float full = kFullAlpha;
    // Holding Ctrl fades the pieces out to show what lies under them, and releasing it brings them
    // back. A dragged line is left out of the return, so its alphas stay as they are until it is
    // let go.
    if (KeyHeld(HGEK_CTRL)) {
        const float zero = 0.0f;
        MoveToward(&piecesAlpha, &zero, kCtrlFadeSpeed);
        piecesAlphaCopy = piecesAlpha;
        for (const auto& [cell, piece] : pieces) piece->alpha = piecesAlpha;
    } else if (stretchState != StretchState::Dragging) {
        MoveToward(&piecesAlpha, &full, kBoardAlphaSpeed);
        for (const auto& [cell, piece] : pieces) MoveToward(&piece->alpha, &full, kPieceAlphaSpeed);
    }
    // The press point follows the mouse while pieces swap or fall. Movement made in that time
    // therefore does not count towards the distance that starts a stretch drag.
    if (swapState != SwapState::Idle) GetVirtualMousePos(&pressPos.x, &pressPos.y);
    levelEndSeen = levelEndPending;
}

// Adds cascade times retryScoreCoeff to the score, but nothing once the goal is met.
void Match3Board::GiveCascadeAward()
{
    if (goalMet) return;
    const int award = cascade * retryScoreCoeff;
    // The total is read before AddScore, so the game's total becomes old total plus award: 500
    // with cascade 2 and coefficient 10 gives 520.
    const int before = ScoreCounter.total;
    AddScore(award, false);
    game.scoreTotal = before + award;
}

// Starts the glide only. The map keeps both pieces on their old cells until UpdateSwapMachine sees
// them arrive.
void Match3Board::StartSwap(Match3Piece* a, Match3Piece* b)
{
    if (swapState == SwapState::Swapping || swapState == SwapState::SwappingBack || !a || !b) return;
    swapState = SwapState::Swapping;
    PlayGuiSound(Sound::SwapCounter);
    swapPieceA = a;
    swapPieceB = b;
    int ca = 0, ra = 0, cb = 0, rb = 0;
    if (ColRowOfPiece(a, &ca, &ra) && ColRowOfPiece(b, &cb, &rb))
        TraceEvent("match3-swap", std::to_string(ca) + "," + std::to_string(ra) + " " + std::to_string(cb) + "," +
                                      std::to_string(rb));
    // Both targets are taken before either piece moves, and crossed: each piece heads for the
    // place the other stands on.
    swapTargetA = b->GetPosition();
    swapTargetB = a->GetPosition();
    cascade = 0;
    RestoreCellState(a);
    RestoreCellState(b);
    swapAccel = 1.0f;
}

// Advances one state per frame. A swap that makes a run leads through PlanFalls and Falling, which
// alternate until nothing falls any more; a swap without a run glides back or, under a click
// limit, stays.
void Match3Board::UpdateSwapMachine(float)
{
    // While the board turns, the state ends each frame at Idle, whatever the step has set. No swap
    // or fall is carried through a turn, and falls are planned afresh by a later step.
    if (boardAngle != targetAngle) {
        Match3Step(true);
        swapState = SwapState::Idle;
        return;
    }
    switch (swapState) {
    case SwapState::Idle:
        Match3Step(true);
        break;
    case SwapState::Swapping:
    case SwapState::SwappingBack: {
        // Stopping here needs no undo in the map: it changes only on arrival, and it is already
        // put back before the glide home begins.
        if (!IsAlive(swapPieceA) || !IsAlive(swapPieceB)) {
            swapState = SwapState::Idle;
            swapPieceA = swapPieceB = chosenPiece = nullptr;
            break;
        }
        const float speed = swapSpeedFactor * swapSpeed * swapAccel;
        hgeVector a = swapPieceA->GetPosition(), b = swapPieceB->GetPosition();
        const bool movingA = MovePointToward(&a, &swapTargetA, speed);
        const bool movingB = MovePointToward(&b, &swapTargetB, speed);
        swapPieceA->SetPosition(a.x, a.y);
        swapPieceB->SetPosition(b.x, b.y);
        // Within half a cell of its target piece A starts to change the pace of both: with cells
        // 60 wide that is the last 30 units. The factor is moved in thousandths, as the board
        // angle is.
        if (Distance(a, swapTargetA) < wordsDesc.width_segment / 2.0f) {
            float accel = swapAccel * 1000.0f;
            const float end = kSwapAccelEnd;
            MoveToward(&accel, &end, kSwapAccelSpeed);
            swapAccel = accel / 1000.0f;
        }
        // Both pieces must have arrived before the map changes.
        if (movingA || movingB) break;
        const bool back = swapState == SwapState::SwappingBack;
        // The map has to be exchanged before FindMatches, which would otherwise judge the old
        // board. The click is counted here, so a swap that is then undone has still cost one, and
        // the way back costs no second.
        if (!back) {
            SwapPiecesInMap();
            ++saveState.current_clicks;
        }
        const bool runs = FindMatches();
        if (!back && runs) {
            ResolveMatches();
            if (cascade != 0) GiveCascadeAward();
            ++cascade;
        } else if (!back) {
            // On a board with limited clicks a swap without a run is kept as a move and not
            // undone.
            if (clickLimit >= 1) {
                swapState = SwapState::Idle;
            } else {
                // The map is put back at once and only the pictures travel home. The break skips
                // the clearing below, because SwappingBack still needs both piece pointers.
                SwapPiecesInMap();
                std::swap(swapTargetA, swapTargetB);
                cascade = 0;
                swapState = SwapState::SwappingBack;
                PlayGuiSound(Sound::SwapCounter);
                swapAccel = 1.0f;
                break;
            }
        } else {
            cascade = 0;
            RestoreCellState(swapPieceA);
            RestoreCellState(swapPieceB);
        }
        // A PlanFalls state set while the runs were resolved must survive, or the gaps would not
        // be filled from here.
        if (swapState != SwapState::PlanFalls) swapState = SwapState::Idle;
        // Cleared in every case: a piece kept here could be removed by the runs that follow.
        chosenPiece = swapPieceA = swapPieceB = nullptr;
        break;
    }
    case SwapState::PlanFalls:
        Match3Step(false);
        // If no piece has anywhere to fall, the chain of falls ends and input is read again from
        // the next frame.
        swapState = PlanFalls() ? SwapState::Falling : SwapState::Idle;
        break;
    case SwapState::Falling:
        if (!(gameType == PlayType::Stretch && stretchState != StretchState::Idle)) Match3Step(false);
        // The map is updated only when the falling pieces have arrived. ApplyFalls then comes
        // before RefillStep, so the refill works on the cells as they are after the fall, and the
        // next plan starts from there.
        if (MoveFallingPieces()) break;
        ApplyFalls();
        RefillStep();
        --gunWaves;
        // A Gun board falls one step per wave: gunWaves goes from 1 to 0 and the state returns to
        // Idle until the spawn timer grants another. Other types go on planning until nothing
        // moves.
        swapState = gameType == PlayType::Gun && gunWaves <= 0 ? SwapState::Idle : SwapState::PlanFalls;
        break;
    default:
        swapState = SwapState::Idle;
        break;
    }
}

// ----- The turn step -----

void Match3Board::Match3Step(bool withInput)
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const hgeVector mouse(mx, my);
    const bool down = KeyHeld(HGEK_LBUTTON);
    // Settling is left out while the swap machine moves falling pieces, since both would set their
    // positions.
    const bool gliding = withInput && SettlePieces();

    CollectArtefacts();

    const int overCell = CellAtPoint(mx, my);
    Match3Piece* over = PieceAt(overCell);
    // A piece behind a barrier counts as not pointed at, so it can be neither highlighted nor
    // clicked.
    if (over && cells.Barrier(overCell) != 0) over = nullptr;
    // During falls the step only refills, breaks cells and tests the goal. Planning the next fall
    // stays with the swap machine.
    if (!withInput) {
        RefillStep();
        BreakBlockedCells();
        TestGoal();
        return;
    }
    // A won board reads no more input: a held line is let go, a chosen piece is put down, nothing new starts.
    if (goalMet) {
        // Passing the button as up sends a held line into its normal drop or snap-back instead of
        // leaving it off its cells.
        if (gameType == PlayType::Stretch) StepStretch(over, false, mouse, gliding);
        if (IsAlive(chosenPiece)) RestoreCellState(chosenPiece);
        chosenPiece = nullptr;
    } else if (StepInput(over, overCell, mouse, down, gliding)) {
        return;
    }

    RefillStep();
    // The state is tested again because the input just read may have started a swap, and gliding
    // pieces must reach their cells before a fall is planned.
    if (swapState == SwapState::Idle && !gliding) {
        // The gun's board takes new rows only in its waves.
        const bool mayFall = gameType != PlayType::Gun || gunWaves > 0;
        if (mayFall && PlanFalls()) {
            swapState = SwapState::Falling;
        } else {
            swapSpeed = 1.0f;
            TraceBoardAtRest();
        }
    }
    BreakBlockedCells();
    TestGoal();
}

// Handles the pointer for the current game type and returns true when a bonus cell took the click,
// which ends the turn step at once.
bool Match3Board::StepInput(Match3Piece* over, int overCell, const hgeVector& mouse, bool down, bool gliding)
{
    Match3Piece* lastOver = IsAlive(pressedPiece) ? pressedPiece : nullptr;
    if (lastOver && lastOver != over && lastOver != chosenPiece && gameType != PlayType::Spend)
        RestoreCellState(lastOver);

    if (gameType == PlayType::Group) StepGroup(over, lastOver);
    if (gameType == PlayType::Spend && over) StepSpend(over, down && !previousLeftButton);
    if (gameType == PlayType::Stretch) StepStretch(over, down, mouse, gliding);

    // This holds the piece last under the pointer, whether or not the button is down. The next
    // call uses it to take the highlight off a piece the pointer has left.
    pressedPiece = over;
    if (gameType == PlayType::Classic && over && !cells.IsLockedCell(overCell)) {
        if (over == chosenPiece)
            SetPieceState(overCell, over, PieceState::Selected, cells.RemainingStep(overCell, false));
        else
            HighlightPiece(over);
    }
    // The chain is released one frame after the button goes up, when the previous state is up too.
    // With an empty chain the call does no more than clear the group set.
    if (gameType == PlayType::Spend && !down && !previousLeftButton) ReleaseSpendChain(down);

    // A click is the frame in which the button goes from down to up. A cell with an active bonus
    // takes it before any piece does.
    if (previousLeftButton && !down) {
        if (cells.IsBonusActive(overCell)) {
            GiveBonus(overCell);
            return true;
        }
        StepClick(over, overCell, true);
    }
    return false;
}

// Writes the resting board as size and one character per cell, and only when it differs from the
// last one written. A 3x2 board with kinds 0, 1, none, 2, 10, 40 reads "3x2 01.2a.": 10 becomes a,
// and a missing piece or a kind from 36 up becomes a dot.
void Match3Board::TraceBoardAtRest()
{
    if (!g_Hge) return;
    traceText_.assign(std::to_string(cells.Width()));
    traceText_ += 'x';
    traceText_ += std::to_string(cells.Height());
    traceText_ += ' ';
    for (int cell = 0; cell < CellCount(); ++cell) {
        const Match3Piece* piece = PieceAt(cell);
        traceText_ += piece && piece->kind >= 0 && piece->kind < 36 ? "0123456789abcdefghijklmnopqrstuvwxyz"[piece->kind]
                                                                   : '.';
    }
    if (traceText_ == lastTrace_) return;
    lastTrace_ = traceText_;
    g_Hge->System_Trace("match3-board", traceText_.c_str());
}

// Collects the group under the pointer afresh in each frame. Groups of one or two stay in groupSet
// without a highlight, so StepClick checks the size again before it resolves anything.
void Match3Board::StepGroup(Match3Piece* over, Match3Piece* lastOver)
{
    if (!over || (lastOver && lastOver != over)) RestoreStates(&groupSet);
    if (!over) return;
    groupSet.clear();
    CollectGroup(over, &groupSet, true);
    if (groupSet.size() <= 2) return;
    for (Match3Piece* piece : groupSet) {
        const int kind = EffectiveKind(CellOfPiece(piece));
        if (kind != CellKind::Blocked && kind != CellKind::Wall) HighlightPiece(piece);
    }
}

// Builds the chain while the button is held: a press starts it, moving onto a neighbour of the
// same kind extends it, and moving back shortens it.
void Match3Board::StepSpend(Match3Piece* over, bool pressed)
{
    const int overKind = EffectiveKind(CellOfPiece(over));
    auto join = [&] {
        chain.push_back(over);
        if (overKind != CellKind::Blocked) HighlightPiece(over);
    };
    if (pressed) {
        ++saveState.current_clicks;
        // A press on a piece that does not continue the chain drops it. The emptied chain then
        // lets the same press start a new one.
        if (!chain.empty() && !(over->kind == chain.back()->kind && NextInChain(*this, over, chain.back())))
            ChainClear();
        if (chain.size() == 1 || chain.size() == 2) {
            ChainClear();
        } else if (chain.empty() && overKind != CellKind::Wall) {
            join();
        }
    }
    // Going back onto an earlier piece cuts off what came after it: in a chain A, B, C, D,
    // pointing at B (index 1) keeps A and B. Going back to A would leave one piece, so the chain
    // is dropped and needs a new press.
    const int at = ChainIndexOf(over);
    if (at >= 0 && at != static_cast<int>(chain.size()) - 1) {
        const size_t before = chain.size();
        ChainTruncate(at + 1);
        if (before > 1 && chain.size() == 1) ChainClear();
    } else if (at < 0 && !chain.empty() && over->kind == chain.back()->kind && NextInChain(*this, over, chain.back()) &&
               overKind != CellKind::Wall) {
        join();
    }
}

void Match3Board::ReleaseSpendChain(bool)
{
    groupSet.clear();
    std::vector<Match3Piece*> released;
    // The pieces are copied first because ChainClear empties the chain. Only three or more are
    // resolved; a shorter chain is simply let go.
    if (chain.size() > 1) released = chain;
    ChainClear();
    if (released.size() <= 2) return;
    groupSet.insert(released.begin(), released.end());
    // The chain is handed over as one run in the order it was drawn, replacing whatever
    // FindMatches left behind.
    matches.clear();
    Match3Run run;
    for (Match3Piece* piece : released) run.emplace_back(piece->kind, CellOfPiece(piece));
    matches.push_back(std::move(run));
    ResolveMatches();
}

// Drags a whole row or column. The state goes from Idle to Dragging once the pointer has moved far
// enough, and on release to Dropped if the line makes a run or to SnappingBack if not; both return
// to Idle.
void Match3Board::StepStretch(Match3Piece* over, bool down, const hgeVector& mouse, bool gliding)
{
    if (down) {
        if (stretchState == StretchState::Idle && over) {
            const hgeVector moved = mouse - pressPos;
            // The movement is turned by the negative board angle into the board's own axes. On a
            // board turned by 90 degrees a mouse move of (0, 20) becomes (20, 0) and so drags a
            // row.
            const float c = std::cos(-boardAngle), s = std::sin(-boardAngle);
            const hgeVector local(moved.x * c - moved.y * s, moved.x * s + moved.y * c);
            if (std::sqrt(local.x * local.x + local.y * local.y) > kStretchStartDistance) {
                int col = 0, row = 0;
                ColRowOfPiece(over, &col, &row);
                // Axis 1 is a row and 0 a column; equal movement both ways picks the column.
                stretchAxis = std::abs(local.x) > std::abs(local.y) ? 1 : 0;
                stretchIndex = stretchAxis == 1 ? row : col;
                stretchHome.clear();
                stretchLine.clear();
                const int length = stretchAxis == 1 ? cells.Width() : cells.Height();
                for (int i = 0; i < length; ++i) {
                    const int cell = stretchAxis == 1 ? CellIndex(i, row) : CellIndex(col, i);
                    const int kind = EffectiveKind(cell);
                    Match3Piece* piece = PieceAt(cell);
                    // Only pieces on plain or counter cells move with the line. Their home
                    // positions are kept for the way back.
                    if (piece && (kind == CellKind::Plain || kind == CellKind::Counter))
                        stretchHome[piece] = piece->GetPosition();
                }
                // The drag is measured from here, so the distance used up to start it does not
                // make the line jump.
                pressPos = mouse;
                stretchState = StretchState::Dragging;
            }
        } else if (stretchState == StretchState::Dragging) {
            for (auto& [piece, home] : stretchHome) StretchDrag(piece, &stretchOffset, pressPos);
            ApplyStretchLine();
            HighlightStretchRuns();
        }
        return;
    }
    switch (stretchState) {
    case StretchState::Idle:
        stretchOffset = hgeVector(0, 0);
        pressPos = mouse;
        break;
    case StretchState::Dragging:
        // Letting go costs a click even when the line snaps back.
        ++saveState.current_clicks;
        // groupSet holds the pieces of the runs found during the drag, so an empty set means the
        // move achieves nothing.
        stretchState = groupSet.empty() ? StretchState::SnappingBack : StretchState::Dropped;
        break;
    case StretchState::Dropped:
        // The pieces settle into the cells they were dropped on with the glide of the turn step.
        if (!gliding) {
            stretchState = StretchState::Idle;
            stretchHome.clear();
            stretchLine.clear();
        }
        break;
    case StretchState::SnappingBack: {
        const hgeVector zero(0, 0);
        const bool moving = MovePointToward(&stretchOffset, &zero, kStretchSnapSpeed);
        for (const auto& [piece, home] : stretchHome) {
            hgeVector wrapped;
            WrapPosition(&wrapped, home + stretchOffset, stretchOffset);
            // On the last frame the exact home position is used, so no rounding remains from the
            // shrinking offset.
            piece->SetPosition(moving ? wrapped.x : home.x, moving ? wrapped.y : home.y);
        }
        ApplyStretchLine();
        if (!moving) {
            stretchState = StretchState::Idle;
            stretchHome.clear();
            stretchLine.clear();
        }
        break;
    }
    default:
        break;
    }
    // This comes after the switch because the release above still has to read groupSet.
    RestoreStates(&groupSet);
}

// Works all or nothing: the first loop only checks and returns false with the map untouched.
bool Match3Board::ApplyStretchLine()
{
    // The held pieces go under the cells they cover now, unless one would land on a cell it may not stand on or
    // on another piece: then the line keeps its cells.
    std::map<int, Match3Piece*> placed;
    for (const auto& [piece, home] : stretchHome) {
        const int cell = CellAtPoint(piece->x, piece->y);
        const int kind = EffectiveKind(cell);
        if (cell < 0 || (kind != CellKind::Plain && kind != CellKind::Counter) || placed.count(cell)) return false;
        Match3Piece* there = PieceAt(cell);
        if (there && !stretchHome.count(there)) return false;
        placed[cell] = piece;
    }
    // All old entries go before any new one is written. If pieces on cells 0, 1, 2 move to 1, 2,
    // 0, erasing and writing them one by one would wipe entries just written.
    for (const auto& [piece, home] : stretchHome) {
        const int old = CellOfPiece(piece);
        if (old >= 0) pieces.erase(old);
    }
    for (const auto& [cell, piece] : placed) pieces[cell] = piece;
    return true;
}

void Match3Board::HighlightStretchRuns()
{
    std::set<Match3Piece*> found;
    // The search sees every run the dragged line would make; nothing is resolved while it is held.
    if (FindMatches())
        for (const Match3Run& run : matches)
            for (const auto& [kind, cell] : run)
                if (Match3Piece* piece = PieceAt(cell)) found.insert(piece);
    // The runs are dropped so that nothing resolves them during the drag; groupSet alone keeps the
    // result for the release.
    matches.clear();
    for (Match3Piece* piece : groupSet)
        if (!found.count(piece)) RestoreCellState(piece);
    groupSet = found;
    for (Match3Piece* piece : groupSet) HighlightPiece(piece);
}

// Acts on a released button for Classic and Group; the other types do nothing here.
void Match3Board::StepClick(Match3Piece* over, int overCell, bool)
{
    switch (gameType) {
    case PlayType::Classic:
        if (chosenPiece && over && over != chosenPiece) {
            // A click on a locked cell or a gap is ignored and the choice stays.
            if (cells.IsLockedCell(overCell) || EffectiveKind(overCell) == CellKind::Gap) return;
            if (ArePiecesAdjacent(chosenPiece, over)) {
                StartSwap(chosenPiece, over);
            } else {
                // A piece that is not a neighbour becomes the new choice instead of starting a
                // swap.
                RestoreCellState(chosenPiece);
                chosenPiece = over;
                SetPieceState(overCell, over, PieceState::Selected, cells.RemainingStep(overCell, false));
            }
        } else if (chosenPiece && !over && overCell >= 0) {
            const int from = CellOfPiece(chosenPiece);
            const int kindFrom = EffectiveKind(from), kindTo = EffectiveKind(overCell);
            // The chosen piece may step onto an empty neighbouring cell if both cells are plain or
            // above and neither is a gap. The map changes at once and glidePending makes Update
            // settle the piece before the next turn. The choice ends even if the step is refused.
            if (from >= 0 && !PieceAt(overCell) && AreCellsAdjacent(from, overCell) && kindFrom >= CellKind::Plain &&
                kindFrom != CellKind::Gap && kindTo >= CellKind::Plain && kindTo != CellKind::Gap) {
                pieces.erase(from);
                pieces[overCell] = chosenPiece;
                glidePending = true;
            }
            RestoreCellState(chosenPiece);
            chosenPiece->ClearHover();
            chosenPiece = nullptr;
        } else if (!chosenPiece && over && !cells.IsLockedCell(overCell)) {
            chosenPiece = over;
            SetPieceState(overCell, over, PieceState::Selected, cells.RemainingStep(overCell, false));
        }
        break;
    case PlayType::Group:
        if (!over) break;
        ++saveState.current_clicks;
        if (groupSet.size() > 2) {
            // Resolving a group adds a second click to the one counted for the press itself; a
            // click on a smaller group costs one.
            ++saveState.current_clicks;
            ResolveGroupSet();
        }
        break;
    default:
        break;
    }
}

void Match3Board::ResolveGroupSet()
{
    matches.clear();
    Match3Run run;
    for (Match3Piece* piece : groupSet) run.emplace_back(piece->kind, CellOfPiece(piece));
    // In cell order, so a run reads the same in every program run.
    std::sort(run.begin(), run.end(), [](const Match3RunEntry& a, const Match3RunEntry& b) { return a.second < b.second; });
    matches.push_back(std::move(run));
    // The set is emptied before the runs are resolved, so it keeps no pointer to a piece that goes
    // away with them.
    groupSet.clear();
    ResolveMatches();
    matches.clear();
}
