#pragma once
// The match-3 game's play: the board of cells with the pieces on it, the player's moves of the five game types,
// falling and refilling, runs and their removal, hints, the turn machine run once per frame, the inventory items,
// the gun, the drawing under and over the pieces, and the saved state. The game kind (CMatch3) owns one board and
// hands it the game base's operations; the board reads the game's parameters, points and find list through it.
// The pieces are world objects of the hidden-object world, which owns and deletes them.
//
// The operations live in files by concept: Match3Board.cpp (description, cells and queries, rotation, bonuses,
// find counters, start, game-type change and goals), Match3Moves.cpp (adjacency, falls, groups, the stretch
// drag, board-change phases), Match3Matches.cpp (the board's fill, runs, removal, spawning), Match3Hints.cpp,
// Match3Turn.cpp (the per-frame machine), Match3Items.cpp, Match3Gun.cpp, Match3Render.cpp and
// Match3SavedState.cpp.
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AnimationManager.h"
#include "Match3Cells.h"
#include "Match3Constants.h"
#include "Match3Geometry.h"
#include "MiniGameStateFormat.h"
#include "SpriteEffect.h"
#include "WordsFormat.h"
#include "hgeVector.h"

class CBaseGame;
class CBaseGui;
class CMatch3WorldObject;
class CWorldObject;
struct GameResult;
struct THidingObjectDesc;
struct WorldField;
class hgeSprite;
class ParticleSystem;

using Match3Piece = CMatch3WorldObject;
// A run entry: (piece kind or -1, cell).
using Match3RunEntry = std::pair<int, int>;
using Match3Run = std::vector<Match3RunEntry>;

struct Match3FindCounter {
    int count = 0;
    int target = 0;

    bool operator==(const Match3FindCounter&) const = default;
};

class Match3Board {
public:
    explicit Match3Board(CBaseGame& game);
    ~Match3Board();
    Match3Board(const Match3Board&) = delete;
    Match3Board& operator=(const Match3Board&) = delete;

    // ===== The game's operations (CMatch3 forwards them) =====
    // Part of Init after the cell-field base's: parameters, buttons, the board's fill.
    bool Init();
    // From the second step of the frame on (the game base's update runs before).
    void Update(float dt);
    void RenderBack();
    void Render();
    void RenderOverlay();
    bool Load(const char* path);
    bool LoadDesc(const char* path);
    bool Restore(const GameResult* result);
    // The state text; false when none could be made.
    bool Serialize(std::string* text);
    bool Deserialize(const char* text);
    void Rotate(bool left);
    void Restart() { ChangeGameType(nullptr); }
    bool CanEnd() const { return swapState == Match3::SwapState::Idle; }
    void FillCircleSet(std::set<int>* lights) const;
    void BuildFindList();
    bool IsFailed() const { return clicksExhausted; }
    // The click callback of the five type buttons; null keeps the type (a restart).
    void ChangeGameType(CBaseGui* button);

    // ===== Board model and queries =====
    int CellCount() const { return cells.Count(); }
    int CellIndex(int col, int row, bool unchecked = false) const { return cells.CellIndex(col, row, unchecked); }
    bool CellColRow(int cell, int* col, int* row, bool unchecked = false) const
    {
        return cells.CellColRow(cell, col, row, unchecked);
    }
    bool CellCorner(int cell, hgeVector* point, bool unchecked = false) const;
    bool CellCentre(int cell, hgeVector* point) const;
    int CellAtPoint(float x, float y, bool unchecked = false) const;
    bool PointToColRow(float x, float y, int* col, int* row, bool unchecked = false) const;
    Match3Geometry Geometry() const;
    int EffectiveKind(int cell) const { return cells.EffectiveKind(cell); }
    int EffectiveKindAt(int col, int row) const { return cells.EffectiveKindAt(col, row); }
    Match3Piece* PieceAt(int cell) const;
    Match3Piece* PieceAtPoint(float x, float y) const;
    int CellOfPiece(const Match3Piece* piece) const;
    bool ColRowOfPiece(const Match3Piece* piece, int* col, int* row) const;
    bool IsSpecialPiece(int cell) const;
    bool SpecialCounterAt(int cell, std::string* name) const;
    bool SpecialObjectAt(int cell, std::string* name) const;
    bool IsFixedCounterType(const THidingObjectDesc* description) const;
    bool AllFindCountersReached() const { return FindsLeft() == 0; }
    bool AnyPieceHasMutex() const { return PairPiecesLeft() > 0; }
    bool AnyPieceFallsDown() const { return FallingPiecesLeft() > 0; }
    // What the goals wait for: the pieces the find counters still want, the pieces of a pair (or artefacts) and
    // the fallen-down pieces still on the board.
    int FindsLeft() const;
    int PairPiecesLeft() const;
    int FallingPiecesLeft() const;
    // What is left to collect for the goal, as the HUD counts it: points, cells, pieces or bonuses; 0 once won,
    // -1 for a goal that counts nothing.
    int GoalLeft() const;
    static int FindGoalKind(const std::string& name);
    // The marks of a bomb's square (the cell and its 8 neighbours; the 5 x 5 cells round it) and of a rocket's
    // line (direction 0 the row, 1 the column, else the cell alone) for destruction; cells off the board are
    // skipped.
    void AreaCells3x3(int cell, std::set<int>* marked) const;
    void AreaCells5x5(int cell, std::set<int>* marked) const;
    void LineCells(int cell, int direction, std::set<int>* marked) const;
    void OpenBonus(int cell);
    void GiveBonus(int cell);
    void CountFind(const std::string& name);
    static bool IsStaticDescription(const THidingObjectDesc* description);
    static bool IsCollectDescription(const THidingObjectDesc* description);
    int RandomObjectIndex(const std::string& name) const;
    bool IsMouseOverGui() const;
    static void EnableUnlessListed(const std::string& text, CBaseGui* control, const char* key);
    void BuildObjectsMatrix(std::vector<int>* out) const;
    static int CopyInts(const std::vector<int>& from, std::vector<int>* to);
    void LinkFindCounters();
    void ResetFindCounters();
    // Whether the hidden-object world still holds the piece (placed and not deleted).
    bool IsAlive(const CWorldObject* piece) const;
    // The piece's description, null for none.
    static const THidingObjectDesc* DescriptionOf(const CWorldObject* piece);

    // ===== Moves and falls =====
    bool AreAdjacent(int colA, int colB, int rowA, int rowB) const;
    bool AreCellsAdjacent(int cellA, int cellB) const;
    bool ArePiecesAdjacent(const Match3Piece* a, const Match3Piece* b) const;
    bool PlanFalls();
    void PlanFall(int col, int row);
    bool TryFall(int from, int to);
    bool MoveFallingPieces();
    void ReindexPieces(const std::set<Match3Piece*>& moved);
    void SwapPiecesInMap();
    void CollectGroup(Match3Piece* piece, std::set<Match3Piece*>* group, bool restrict);
    static void CutToRun(Match3Run* run, int length);
    bool IsolatedKind(int cell, const std::vector<int>& kinds, int kind) const;
    // Moves one piece of the held line by the mouse's offset from the press point along the held axis.
    void StretchDrag(Match3Piece* piece, hgeVector* offset, const hgeVector& press);
    void WrapPosition(hgeVector* out, const hgeVector& point, const hgeVector& direction) const;
    bool GunPathFree();
    void RaisePieces();
    bool PiecesInSquare(const hgeVector& point, int radius, std::map<Match3Piece*, int>* out) const;
    // The pieces of the cell's 8 neighbours whose cells are marked, added to the map.
    void PiecesNear(int cell, const std::set<int>& marked, std::map<Match3Piece*, int>* out) const;
    // Marks the cell and every cell whose piece is of one kind drawn at random; the number of cells marked.
    int ColourBomb(int cell, std::set<int>* marked) const;
    // From the cell under the point, dx cells across and dy cells along the fall direction of that gravity, one
    // cell at a time, passing over the cells no piece of a line stands on (effective kinds 0, 2, 3, 5, 6, 10):
    // the centre of the cell reached. False off the board.
    bool StepAlongLine(const hgeVector& point, hgeVector* out, int direction, int dx, int dy) const;
    void RemoveDoubles();
    void SendPiecesToCorners();
    bool SettlePieces();
    bool MovePiecesOut(float maxDistance, std::map<int, Match3Piece*>* leaving, bool fade);
    void PlaceNewPieces();
    void DeleteLeavingPieces();
    bool CrossFade();
    void SyncUnderObjects();
    int GetGravity() const { return gravity; }
    int ChainIndexOf(const Match3Piece* piece) const;
    Match3Piece* ChainAt(int position) const;

    // ===== Matches, removal and spawning =====
    void BuildBoard();
    void AssignSpecialPieces(std::vector<int>* colours, std::vector<int>* kinds);
    bool FindMatches();
    void ResolveMatches();
    void DestroyPiece(int cell, bool force);
    void SetPieceState(int cell, Match3Piece* piece, int state, int counter);
    void HighlightPiece(Match3Piece* piece);
    void RemovePairs();
    void CollectArtefacts();
    void BreakBlockedCells();
    void ApplyFalls();
    void RefillStep();
    Match3Piece* SpawnPiece(int cell, const std::string& name);
    void RestoreStates(std::set<Match3Piece*>* set);
    void ChainClear();
    void ChainTruncate(int length);
    // The ordinary piece kinds: descriptions that exist, are not static and are no fixed counter type.
    void OrdinaryCandidates(std::vector<int>* out) const;
    // The cell's own state for its piece: lock level and layer step.
    void RestoreCellState(Match3Piece* piece);
    // A piece that leaves the board leaves the held line, the group and chain sets and the selection too: the
    // world deletes it once it has played out, and nothing may hold it then.
    void ForgetPiece(const Match3Piece* piece);

    // ===== Hints and splashes =====
    void FindHint();
    void FindGroupHint();
    // The classic type's swaps that make a run of three (hints: one is chosen at random).
    void CollectSwapHints(std::vector<std::array<int, 4>>* list) const;
    // Whether the player has a move: a swap or a group of three, by game type.
    bool HasMove() const;
    // Trades the pieces of the board's plain cells until a move exists and no run stands, then lets them glide
    // to their new cells: the board of a player left without a move.
    void ReshuffleBoard();
    bool AddSwapHints(int col, int row, std::vector<std::array<int, 4>>* list, int kind, int skipA, int skipB) const;
    void ShowTutorialSplash();
    void PlayHitAnimation(int cell);
    void UpdateRestartSplash(float dt);
    bool RestartGunAnimation();
    void MarkShotFired() { shotFlying = true; }

    // ===== Turn machine =====
    void Match3Step(bool withInput);
    // The turn step's reading of the player's input for the game type; true when a taken bonus ends the step.
    bool StepInput(Match3Piece* over, int overCell, const hgeVector& mouse, bool down, bool gliding);
    void StartSwap(Match3Piece* a, Match3Piece* b);
    // The goal test at the end of a turn step.
    void TestGoal();
    void GiveCascadeAward();

    // ===== Items and the gun =====
    bool ApplyBonusObjects();
    void ShowItemTutorial();
    void GunStep(float dt);
    void ShotFlight(float dt);
    void CreateKernel();
    // Where the gun stands under the board, with its loaded piece.
    void UpdateGunPosition();

    // ===== Drawing =====
    void RenderFindCounters();
    bool UpdateIntro(float dt);
    // Draws the part of a moving piece that lies on the board, cut at the board edge it enters through going
    // along the direction (the edge behind it): the part behind that edge is not drawn. The wrapped copy of a
    // stretched piece may stand off the board; without the flag a piece off the board draws nothing.
    void RenderEnteringPiece(Match3Piece* piece, const hgeVector& direction, bool wrapped);

    // A trace line (GAME_TRACE) of the board's events.
    void TraceEvent(const char* event, const std::string& details) const;

    // ===== Members =====
    CBaseGame& game;
    bool finished = false;  // IsFinished
    // Set by the game while the game flow waits between a won game and its end dialog.
    bool levelEndPending = false;
    // Set by the game once it has reported the goal reached: the board then takes no more moves, items, shots,
    // turns, type changes or restarts and stays won, so nothing is paid twice, until a new board is dealt. What
    // is under way then finishes (falls, a shot in flight lands and takes its group) but pays no points and
    // opens no bonus: the win paid the score out as it stood.
    bool goalMet = false;

    // The description and its cells.
    TWordsDesc wordsDesc;
    Match3Cells cells;
    std::set<std::string> fixedCounterTypes;
    hgeSprite* activeImage = nullptr;
    hgeSprite* backCounterSprite = nullptr;
    hgeSprite* wallSprite = nullptr;
    std::array<hgeSprite*, 5> backCheckSprites{};
    AnimationHandle hintAnim = kNoAnimation;
    AnimationHandle divideAnim = kNoAnimation;
    AnimationHandle gunAnim = kNoAnimation;
    AnimationHandle trapAnim = kNoAnimation;
    float segmentWidth = 0.0f;

    // Parameters and goals.
    std::string bonusArtefactName;
    bool artefactGiven = false;
    bool clicksExhausted = false;
    int clickLimit = 0;
    int noSpawn = 0;
    bool disableRotate = false;
    int bonusScoreCoeff = Match3::kDefaultBonusScoreCoeff;
    int oneCounterScore = Match3::kDefaultOneCounterScore;
    int retryScoreCoeff = Match3::kDefaultRetryScoreCoeff;
    int goalKind = 0;
    int goalParam = 0;
    int gameType = Match3::PlayType::Classic;

    // Phases and timers.
    int phase = Match3::Phase::Play;
    float phaseTimer = Match3::kPhaseTimer;
    float startTimer = Match3::kStartTimer;
    float levelEndTimer = 0.0f;
    float boardExitTimer = 0.0f;
    float boardExitPause = Match3::kBoardExitPause;
    float boardAlpha = Match3::kFullAlpha;
    bool introRunning = true;
    float introDelay = Match3::kIntroDelay;
    float introAlpha = 0.0f;
    int introStage = 0;

    // Board turn and zoom.
    int gravity = 0;
    float boardScale = 1.0f;
    float boardAngle = 0.0f;
    float targetAngle = 0.0f;
    float rotationSpan = 0.0f;
    bool rotateAllowed = false;
    bool previousLeftKey = false;
    bool previousRightKey = false;

    // Saved state and restore flags.
    TMatch3Serialize saveState;
    bool restoredCells = false;
    bool restoring = false;

    // Pieces.
    std::map<int, Match3Piece*> pieces;
    std::map<int, Match3Piece*> leavingPieces;
    std::map<int, CWorldObject*> underObjects;
    std::map<std::string, Match3FindCounter> findCounters;
    std::set<int> generatorCells;
    bool scoring = true;
    int cascade = 0;

    // Falls.
    std::map<int, int> fallMoves;
    std::set<int> fallTargets;
    std::set<Match3Piece*> leavingBoard;
    std::vector<Match3Run> matches;

    // Swap.
    int swapState = Match3::SwapState::Idle;
    Match3Piece* swapPieceA = nullptr;
    Match3Piece* swapPieceB = nullptr;
    hgeVector swapTargetA;
    hgeVector swapTargetB;
    float swapSpeed = 1.0f;
    float swapSpeedFactor = Match3::kSwapSpeedFactor;
    float swapAccel = 0.0f;

    // Selection, chain, group and stretch.
    Match3Piece* chosenPiece = nullptr;
    Match3Piece* pressedPiece = nullptr;
    bool previousLeftButton = false;
    bool glidePending = false;
    hgeVector pressPos;
    std::vector<Match3Piece*> chain;
    std::set<Match3Piece*> groupSet;
    int stretchState = Match3::StretchState::Idle;
    int stretchIndex = -1;
    int stretchAxis = 0;  // 0 a column is held, 1 a row
    hgeVector stretchOffset;
    std::set<int> stretchLine;
    std::map<Match3Piece*, hgeVector> stretchHome;  // where the held pieces stood at the grab

    // Hints and the divide arrow.
    std::array<int, 4> hintSwap{-1, -1, -1, -1};  // column A, column B, row A, row B
    std::vector<std::array<int, 4>> hintCells;    // {column, -1, row, -1}
    bool hintVisible = false;
    float hintDelay = 0.0f;
    float hintLife = 0.0f;
    bool restartPending = false;
    float restartTimer = 0.0f;
    bool divideShowing = false;
    float divideTimer = 0.0f;
    float divideLife = 0.0f;
    float divideAlpha = 0.0f;
    CWinkingEffect winking;
    std::vector<std::pair<int, AnimationHandle>> hitAnimations;

    // Items.
    const THidingObjectDesc* heldItem = nullptr;
    std::string heldItemName;  // the inventory's name of the held item
    std::map<Match3Piece*, int> bonusPreview;
    bool shuffleRunning = false;

    // The gun.
    float gunTimer = 0.0f;
    bool gunArmed = false;
    bool gunAnimDone = false;
    Match3Piece* kernelPiece = nullptr;
    bool shotFlying = false;
    int gunWaves = 0;
    float spawnTimer = 0.0f;
    bool raising = false;
    hgeVector gunPosition;

    // Drawing.
    float piecesAlpha = 0.0f;
    float piecesAlphaCopy = 0.0f;
    std::array<CBaseGui*, Match3::PlayType::Count> gameTypeButtons{};
    hgeSprite* boardSprite = nullptr;
    AnimationHandle arrowAnim = kNoAnimation;
    bool levelEndSeen = false;

private:
    std::string traceText_;  // kept from frame to frame: the trace allocates nothing once it has its size
    std::string lastTrace_;
    std::vector<const CWorldObject*> placed_;  // kept likewise, for DropDeadPieces
    struct StretchWrap {
        Match3Piece* piece;
        hgeVector travel;  // toward the end the piece sticks out over
        hgeVector shift;   // from the piece to its copy at the other end
    };
    std::vector<StretchWrap> wraps_;  // this frame's, kept from frame to frame
    // The effect drawn on every piece of the board while a line is stretched: the description's
    // "accept_particle", one copy owned by the board.
    ParticleSystem* pieceEffect_ = nullptr;
    int effectState_ = Match3::StretchState::Idle;

    // The field the pieces are placed in; made when the world has none.
    WorldField* PieceField();
    Match3Piece* CreatePiece(int cell, const std::string& name, int kind, WorldField* field);
    void ReleaseAnimations();
    int IntParam(const char* name) const;
    void GivePoints(int points);
    void ScoreRemoval(int accepted);
    void StoreGameType(int type);
    void UpdateClickTexts();
    void UpdateTypeButtons();
    void UpdateRotationControls();
    void UpdateHints(float dt);
    void UpdateDivideArrow(float dt);
    void UpdatePieceAlphas(float dt);
    void UpdateSwapMachine(float dt);
    void UpdateLevelEndExit(float dt);
    bool UpdatePhases(float dt);
    void MoveLeavingBoard();
    // Drops from the board every piece the hidden-object world no longer holds.
    void DropDeadPieces();
    void AdvanceHitAnimations(float dt);
    // The turn step's input parts by game type.
    void StepGroup(Match3Piece* over, Match3Piece* lastOver);
    void StepSpend(Match3Piece* over, bool pressed);
    void StepStretch(Match3Piece* over, bool down, const hgeVector& mouse, bool gliding);
    void StepClick(Match3Piece* over, int overCell, bool released);
    void ReleaseSpendChain(bool down);
    void ResolveGroupSet();
    bool ApplyStretchLine();
    void HighlightStretchRuns();
    // Traces the board when it has come to rest and differs from the board traced last ("match3-board").
    void TraceBoardAtRest();
    void DrawBorder(DWORD colour);
    // The held pieces that stick out over an end of the board: hidden from the world's drawing (RenderBack) and
    // drawn cut at that end with their copy entering at the other end (Render).
    void CollectStretchWraps();
    void DrawStretchWraps();
    void UpdatePieceEffect(float dt);
    void DrawGun();
};

// Whether a turn step of the classic and stretch types would still find a run on the board.
bool Match3BoardHasRun(Match3Board& board);
