#pragma once
// The fixed numbers and names of the match-3 game: cell kinds, piece states, game types, goal kinds, the turn
// machine's states, speeds and waits, and the names of the sounds, controls and animations it uses.
#include <array>
#include <string_view>

namespace Match3 {

// --- Cells ---
// The codes of "words". Values up to 0 are no cell; 10 never counts as a free cell.
namespace CellKind {
constexpr int None = 0;
constexpr int Plain = 1;
constexpr int Blocked = 2;      // locked while it has layers
constexpr int HardBlocked = 3;  // locked, breaks by its neighbours, spawns a piece when its piece is taken
constexpr int Counter = 4;      // the piece moves freely; the background shows the layers left
constexpr int Wall = 5;         // locked while it has layers
constexpr int Gap = 6;          // never holds a piece; bridged while the divide arrow shows
constexpr int FallenCell = 7;   // plain for moves; a fallen-down piece is put there when the board is filled
constexpr int Trap = 8;         // plain for moves; "trap_anim" while it has layers
constexpr int ArtefactCell = 9;  // plain for moves; an artefact is put there when the board is filled
constexpr int NotFree = 10;
}  // namespace CellKind

// The effective kind of an index outside the board.
constexpr int kOutside = -1;
// CounterAt of a cell that takes no counter, and the minimum over no neighbour.
constexpr int kNoCounter = 10000;
// The keys under which the objects under the cells join the leaving pieces after a game-type change.
constexpr int kLeavingUnderKeyBase = 10000;

// --- Pieces ---
namespace PieceState {
constexpr int BaseDefault = 0;
constexpr int BaseBlock = 1;
constexpr int BaseBlockNoImage = 2;
constexpr int Idle = 3;
constexpr int Over = 4;
constexpr int Fall = 5;
constexpr int OverArtefact = 6;
constexpr int Selected = 7;
constexpr int Blocked = 8;
constexpr int BlockedFree = 9;
constexpr int BlockedNoImage = 10;
constexpr int BlockedNoImageFree = 11;
constexpr int Accepted = 12;
constexpr int Plain = 13;  // asked as a resting state: the default one
constexpr int Count = 13;
}  // namespace PieceState

// The animation state names of the states 0 to 12, compared exactly.
inline constexpr std::array<std::string_view, PieceState::Count> kPieceStateNames = {
    "base_default", "base_block", "base_block_no_image", "idle", "over", "fall", "over_artefact", "selected",
    "blocked", "blocked_free", "blocked_no_image", "blocked_no_image_free", "accepted"};

// A hovered piece grows to this scale (in thousandths) at this speed.
constexpr float kHoverPulse = 1100.0f;
constexpr float kHoverPulseSpeed = 2000.0f;
constexpr const char* kDefaultMoveParticle = "TeleportFX";

// --- Game types and goals ---
namespace PlayType {
constexpr int Classic = 0;
constexpr int Group = 1;
constexpr int Spend = 2;
constexpr int Stretch = 3;
constexpr int Gun = 4;
constexpr int Count = 5;
}  // namespace PlayType

// The game types' names, in type order, as the trace writes them.
inline constexpr std::array<const char*, PlayType::Count> kTypeNames = {"classic", "group", "spend", "stretch", "gun"};
// The names "skip_types" disables, in type order (the gun cannot be skipped).
inline constexpr std::array<const char*, 4> kSkippableTypeNames = {"classic", "group", "spend", "stretch"};

// "game_accept" names; the position is the goal code.
inline constexpr std::array<std::string_view, 8> kGoalKindNames = {
    "scores", "clear_cells", "find_objects", "accepted_cells_cnt", "fallen_cells", "pair_cells", "find_bonus",
    "solve_all_problems"};
namespace Goal {
constexpr int Scores = 0;
constexpr int ClearCells = 1;
constexpr int FindObjects = 2;
constexpr int AcceptedCells = 3;
constexpr int FallenCells = 4;
constexpr int PairCells = 5;
constexpr int FindBonus = 6;
constexpr int SolveAll = 7;
}  // namespace Goal

// --- Scores ---
constexpr int kDefaultBonusScoreCoeff = 5;
constexpr int kDefaultOneCounterScore = 50;
constexpr int kDefaultRetryScoreCoeff = 15;
constexpr int kLockedHitScore = 100;

// --- Turn machine ---
namespace SwapState {
constexpr int Idle = 0;
constexpr int Swapping = 1;
constexpr int SwappingBack = 2;
constexpr int PlanFalls = 3;
constexpr int Falling = 4;
}  // namespace SwapState

namespace Phase {
constexpr int Play = 0;
constexpr int OldLeave = 1;
constexpr int NewArrive = 2;
constexpr int Settle = 3;
}  // namespace Phase

namespace StretchState {
constexpr int Idle = 0;
constexpr int Dragging = 1;
constexpr int Dropped = 2;
constexpr int SnappingBack = 3;
}  // namespace StretchState

// Gravity: the fall direction. 0 toward growing rows, 1 toward falling columns, 2 toward falling rows, 3 toward
// growing columns.
constexpr int kGravityCount = 4;
constexpr float kQuarterTurn = 1.5707964f;

constexpr float kFirstFillSwapSpeed = 1000.0f;
constexpr float kSwapSpeedFactor = 0.7f;
// Near its end a swap slows from 1 to 0.3 (thousandths at this speed).
constexpr float kSwapAccelEnd = 300.0f;
constexpr float kSwapAccelSpeed = 5040.0f;
constexpr float kFallSpeedFactor = 1.1f;
constexpr float kSlowMotionFactor = 0.01f;  // while Z is held
constexpr float kPhaseTimer = 1.0f;
constexpr float kSettlePhaseTimer = 2.0f;
constexpr float kStartTimer = 1.8f;
constexpr float kLevelEndWait = 1.5f;
constexpr float kBoardExitWait = 1.2f;
constexpr float kRestartSplashPause = 15.0f;
// Shuffles tried for a board without moves before the last one is kept.
constexpr int kReshuffleAttempts = 50;
constexpr float kBoardTurnSpeed = 10.0f;  // thousandths of a radian in point-mover units
constexpr float kLeavingBoardY = 1000.0f;
constexpr float kLeavingBoardSpeed = 1.0f;

// Board-change phases and the level-end exit.
constexpr float kCornerNear = -10.0f;
constexpr float kCornerFar = 1034.0f;
constexpr float kExitLeftTop = -30.0f;
constexpr float kExitRight = 1030.0f;
constexpr float kExitBottom = 800.0f;
constexpr float kExitFadeSpeed = 400.0f;
constexpr float kOldLeaveDistance = 500.0f;
constexpr float kBoardExitDistance = 200.0f;
constexpr float kBoardExitPause = 0.5f;
constexpr float kBoardExitScaleSpeed = 2600.0f;
constexpr float kBoardExitAlphaSpeed = 800.0f;
constexpr float kCrossFadeSpeed = 500.0f;

// Piece alphas.
constexpr float kFullAlpha = 255.0f;
constexpr float kBarrierAlpha = 128.0f;
constexpr float kCtrlFadeSpeed = 200.0f;
constexpr float kBoardAlphaSpeed = 100.0f;
constexpr float kPieceAlphaSpeed = 480.0f;
constexpr float kBackAlphaSpeed = 2.0f;

// Stretch drag.
constexpr float kStretchStartDistance = 8.0f;
constexpr float kStretchMaxOffset = 50.0f;
constexpr float kStretchDimAlpha = 128.0f;
constexpr float kStretchDimSpeed = 80.0f;
constexpr float kStretchSnapSpeed = 4.0f;

// The divide arrow.
constexpr float kDivideAlphaSpeed = 100.0f;
constexpr float kVisibleAlpha = 0.01f;

// The gun.
constexpr float kShotStep = 10.0f;
constexpr float kShotSpeed = 5.0f;

// The intro zoom: the scale (thousandths) eased to each target at its speed.
struct IntroStep {
    float target;
    float speed;
};
inline constexpr std::array<IntroStep, 4> kIntroSteps = {{{800, 1400}, {1100, 1200}, {950, 1100}, {1000, 1100}}};
constexpr float kIntroDelay = 0.6f;
constexpr float kIntroAlphaSpeed = 400.0f;

// Where the pieces are placed in the hidden-object world.
constexpr float kPieceFieldPointX = 10.0f;
constexpr float kPieceFieldPointY = 10.0f;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The winking highlight of the hinted cell.
constexpr float kWinkMinAlpha = 0.0f;
constexpr float kWinkMaxAlpha = 255.0f;
constexpr float kWinkSpeed = 300.0f;

// --- Names ---
namespace Sound {
constexpr const char* RotateField = "rotate_field";
constexpr const char* LevelStart = "level_start";
constexpr const char* ChangeGameType = "change_game_type";
constexpr const char* SwapCounter = "swap_counter";
constexpr const char* AcceptedCounter = "accepted_counter";
constexpr const char* OverCounter = "over_counter";
constexpr const char* SelectCounter = "select_counter";
constexpr const char* EndLevelArtefact = "end_level_artefact";
constexpr const char* BombExplode = "bomb_explode";
constexpr const char* RocketExplode = "rocket_explode";
constexpr const char* ColorRandom = "color_random";
constexpr const char* GiveArtefact = "give_artefact";
}  // namespace Sound

namespace Control {
constexpr const char* ExitSplash = "exit_splash";
constexpr const char* ButtonBonus = "button_bonus";
constexpr const char* ButtonOk = "button_ok";
constexpr const char* LeftRotate = "left_rotate_btn";
constexpr const char* RightRotate = "right_rotate_btn";
constexpr const char* ClicksText = "clicks_text";
constexpr const char* ClicksText2 = "clicks_text2";
constexpr const char* HintSplash = "hint_splash";
constexpr const char* RestartSplash = "restart_splash";
constexpr const char* TutorialSplash = "tutorial_splash";
constexpr const char* TutorialHintSplash = "tutorial_hint_splash";
constexpr const char* LaboratoryDialog = "laboratory_dialog";
constexpr const char* Inventory = "inventory";
}  // namespace Control

constexpr const char* kSpendArrowAnimation = "arrow_spend";
constexpr const char* kPromptCellSprite = "spt_prompt_cell";
constexpr const char* kFindCounterAnimation = "base_default";

// Inventory items, by their description's "type".
namespace Item {
constexpr const char* Bomb = "bomb";
constexpr const char* Rocket = "rocket";
constexpr const char* ColorDestroy = "color_destroy";
constexpr const char* Destroyer = "destroyer";
}  // namespace Item

}  // namespace Match3
