// The board's description, its cells and their queries, the board turn, the bonus cells, the find counters, the
// start of a game, the game-type change and the goals.
#include "Match3Board.h"

#include <algorithm>
#include <cstdlib>

#include "CBaseGame.h"
#include "CBaseGui.h"
#include "CCheckBox.h"
#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "MiniGameParams.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "MainResources.h"
#include "ParticleRegistry.h"
#include "Match3Services.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ScoreCounter.h"
#include "TextHelpers.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

using namespace Match3;

namespace {

float RandomBetween(float low, float high)
{
    // Without an engine the low limit is used, which keeps the timers defined.
    return g_Hge ? g_Hge->Random_Float(low, high) : low;
}

// The caller owns the handle and gives it back through DeleteHandle.
AnimationHandle StartedAnimation(const std::string& name)
{
    const AnimationHandle handle = AnimationManager::CreateAnimation(name.c_str());
    AnimationManager::StartAnimation(handle, true, false, false);
    return handle;
}

void DeleteHandle(AnimationHandle* handle)
{
    if (*handle != kNoAnimation) AnimationManager::DeleteAnimation(handle);
    *handle = kNoAnimation;
}

PlayerProfile* CurrentProfile()
{
    return ProfileManager::GetCurrentProfile();
}

void OnTypeButtonClick(void* source, void* listener)
{
    // The cast from void holds because Init subscribes the board itself as the listener.
    static_cast<Match3Board*>(listener)->ChangeGameType(static_cast<CBaseGui*>(source));
}

}  // namespace

Match3Board::Match3Board(CBaseGame& owner) : game(owner) {}

Match3Board::~Match3Board()
{
    ReleaseAnimations();
    if (pieceEffect_) ParticleRegistry::ReleaseParticleEffect(pieceEffect_);
    // Deleted here and not in ReleaseAnimations, because Init makes the arrow once while the
    // others are made anew by each LoadDesc.
    DeleteHandle(&arrowAnim);
    // Without this, a click on a type button could reach a board that no longer exists.
    GuiEventRegistry::RemoveListener(this);
    ResetFindCounters();
}

// Gives back what LoadDesc and the hits have created, so that a description can be loaded over an
// earlier one. The lists are emptied too, so a second call finds nothing left to delete.
void Match3Board::ReleaseAnimations()
{
    DeleteHandle(&hintAnim);
    DeleteHandle(&divideAnim);
    DeleteHandle(&gunAnim);
    DeleteHandle(&trapAnim);
    for (Match3BonusAnim& bonus : cells.bonusAnims) DeleteHandle(&bonus.handle);
    cells.bonusAnims.clear();
    for (auto& [cell, handle] : hitAnimations) DeleteHandle(&handle);
    hitAnimations.clear();
}

int Match3Board::IntParam(const char* name) const
{
    return ::IntParam(game, name);
}

void Match3Board::GivePoints(int points)
{
    // Pieces that still clear after the win pay nothing, so the score stands from then on.
    if (goalMet) return;
    AddScore(points, false);
    game.scoreTotal += points;
}

// ----- Description -----

bool Match3Board::Load(const char* path)
{
    // A fresh load has no saved cells to keep; LoadDesc passes the flag on to the cell parser.
    restoredCells = false;
    return LoadDesc(path);
}

// Replaces the description and everything derived from it. The file is read into a local first, so
// an unreadable one leaves the present board as it was; a failure in cells.Parse comes later, when
// the old description and animations are already gone.
bool Match3Board::LoadDesc(const char* path)
{
    if (!path) return false;
    TWordsDesc desc;
    if (!LoadWordsDesc(path, &desc)) {
        if (g_Hge) g_Hge->System_Log("match-3: no board description in %s", path);
        return false;
    }
    // Comes before the new animations are started, as their handles overwrite the old ones.
    ReleaseAnimations();
    wordsDesc = std::move(desc);
    hintAnim = StartedAnimation(wordsDesc.hint_anim);
    // Only counters with a set place are kept here; IsFixedCounterType looks a description's type
    // up in this set.
    fixedCounterTypes.clear();
    for (const TSpecialCounter& counter : wordsDesc.special_counters_pos)
        if (!counter.random) fixedCounterTypes.insert(counter.type_name);

    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    activeImage = world.GetSprite(wordsDesc.Puzzle.active_image.c_str());
    // Converted before cells.Parse gets them: in UTF-8 a letter outside ASCII takes several bytes,
    // which would shift the places in a text that has one character per cell.
    std::string text;
    Utf8ToAnsi(wordsDesc.words, &text);
    wordsDesc.words = text;
    Utf8ToAnsi(wordsDesc.iterations_matrix, &text);
    wordsDesc.iterations_matrix = text;

    if (!cells.Parse(wordsDesc, restoredCells)) {
        if (g_Hge) g_Hge->System_Log("match-3: the board of %s has no cells or a per-cell text too short", path);
        return false;
    }

    backCounterSprite = world.GetSprite(wordsDesc.back_counter_spt.c_str());
    wallSprite = world.GetSprite(wordsDesc.wall_spt.c_str());
    const std::string* checks[] = {&wordsDesc.back_counter_check_spt1, &wordsDesc.back_counter_check_spt2,
                                   &wordsDesc.back_counter_check_spt3, &wordsDesc.back_counter_check_spt4,
                                   &wordsDesc.back_counter_check_spt5};
    for (size_t i = 0; i < backCheckSprites.size(); ++i) backCheckSprites[i] = world.GetSprite(checks[i]->c_str());
    winking.sprite = world.GetSprite(kPromptCellSprite);
    winking.firstAlpha = kWinkMinAlpha;
    winking.secondAlpha = kWinkMaxAlpha;
    winking.speed = kWinkSpeed;
    divideAnim = StartedAnimation(wordsDesc.divide_anim_arroy);
    gunAnim = StartedAnimation(wordsDesc.gun_anim);
    trapAnim = StartedAnimation(wordsDesc.trap_anim);

    divideTimer = RandomBetween(wordsDesc.divide_min_lim, wordsDesc.divide_max_lim);
    hintDelay = RandomBetween(wordsDesc.prompt_time_min_limit, wordsDesc.prompt_time_max_limit);

    // Kept parallel to bonusIds, one entry per cell, so a cell number indexes both. Cells with id
    // 0 have no bonus and keep an empty entry; for the others the first description with that id
    // supplies the animation.
    cells.bonusAnims.assign(cells.bonusIds.size(), Match3BonusAnim());
    for (size_t cell = 0; cell < cells.bonusIds.size(); ++cell) {
        if (cells.bonusIds[cell] == 0) continue;
        for (const TBonusDesc& bonus : wordsDesc.bonuses_desc_array)
            if (bonus.index == cells.bonusIds[cell]) {
                cells.bonusAnims[cell].handle = StartedAnimation(bonus.animation);
                break;
            }
    }
    segmentWidth = static_cast<float>(wordsDesc.width_segment);
    spawnTimer = wordsDesc.time_spawn_period;
    // The effect of an earlier load is released before its pointer is overwritten. An empty name
    // means the board has no such effect.
    if (pieceEffect_) ParticleRegistry::ReleaseParticleEffect(pieceEffect_);
    pieceEffect_ = wordsDesc.accept_particle.empty()
                       ? nullptr
                       : ParticleRegistry::CreateParticleEffect(wordsDesc.accept_particle.c_str(), this, 0, false);
    effectState_ = StretchState::Idle;
    return true;
}

// ----- Geometry and lookups -----

Match3Geometry Match3Board::Geometry() const
{
    // Put together on each call from the current scale and angle, so that drawing positions and
    // mouse hits agree while the board is turning.
    Match3Geometry g;
    g.centre = wordsDesc.Puzzle.field_data.position;
    g.columns = cells.Width();
    g.rows = cells.Height();
    g.cellWidth = static_cast<float>(wordsDesc.width_segment);
    g.cellHeight = static_cast<float>(wordsDesc.height_segment);
    g.scale = boardScale;
    g.angle = boardAngle;
    return g;
}

bool Match3Board::CellCorner(int cell, hgeVector* point, bool unchecked) const
{
    int col = 0, row = 0;
    if (!CellColRow(cell, &col, &row, unchecked)) return false;
    // The point may be null when the caller only wants to know whether the cell exists.
    if (point) *point = Geometry().CellCorner(col, row);
    return true;
}

bool Match3Board::CellCentre(int cell, hgeVector* point) const
{
    int col = 0, row = 0;
    if (!CellColRow(cell, &col, &row)) return false;
    if (point) *point = Geometry().CellCentre(col, row);
    return true;
}

bool Match3Board::PointToColRow(float x, float y, int* col, int* row, bool unchecked) const
{
    return Geometry().PointToColRow(x, y, col, row, unchecked);
}

int Match3Board::CellAtPoint(float x, float y, bool unchecked) const
{
    int col = 0, row = 0;
    // Off the board the answer is -1, which PieceAtPoint tests before it looks for a piece.
    if (!PointToColRow(x, y, &col, &row, unchecked)) return -1;
    return CellIndex(col, row, unchecked);
}

Match3Piece* Match3Board::PieceAt(int cell) const
{
    const auto found = pieces.find(cell);
    return found == pieces.end() ? nullptr : found->second;
}

Match3Piece* Match3Board::PieceAtPoint(float x, float y) const
{
    const int cell = CellAtPoint(x, y);
    return cell < 0 ? nullptr : PieceAt(cell);
}

int Match3Board::CellOfPiece(const Match3Piece* piece) const
{
    if (!piece) return -1;
    // The map is keyed by cell, so finding a piece means walking it. Only the pointers are
    // compared, so the piece asked about is not read.
    for (const auto& [cell, placed] : pieces)
        if (placed == piece) return cell;
    return -1;
}

bool Match3Board::ColRowOfPiece(const Match3Piece* piece, int* col, int* row) const
{
    const int cell = CellOfPiece(piece);
    return cell >= 0 && CellColRow(cell, col, row);
}

const THidingObjectDesc* Match3Board::DescriptionOf(const CWorldObject* piece)
{
    return piece ? piece->GetDescription() : nullptr;
}

bool Match3Board::IsAlive(const CWorldObject* piece) const
{
    // Asked of the placed objects rather than the world's marks, which only catch up at its next update: a
    // piece spawned in this frame is alive too.
    return piece && HiddenObjectWorld::Instance().FindObject(piece) != nullptr;
}

bool Match3Board::IsSpecialPiece(int cell) const
{
    const Match3Piece* piece = PieceAt(cell);
    if (!piece) return false;
    const int state = piece->currentState;
    // Pieces that are breaking or being accepted count as special for as long as that lasts, fixed
    // ones permanently.
    return state == PieceState::BlockedFree || state == PieceState::BlockedNoImageFree ||
           state == PieceState::Accepted || piece->fixed;
}

bool Match3Board::SpecialCounterAt(int cell, std::string* name) const
{
    int col = 0, row = 0;
    if (!CellColRow(cell, &col, &row)) return false;
    for (const TSpecialCounter& counter : wordsDesc.special_counters_pos)
        if (counter.x == col && counter.y == row) {
            if (name) *name = counter.type_name;
            return true;
        }
    return false;
}

bool Match3Board::SpecialObjectAt(int cell, std::string* name) const
{
    if (!cells.Contains(cell)) return false;
    for (const TSpecialObjectUp& object : wordsDesc.special_objects_up)
        if (object.index == cells.specialObjectIds[cell]) {
            if (name) *name = object.name;
            return true;
        }
    return false;
}

bool Match3Board::IsFixedCounterType(const THidingObjectDesc* description) const
{
    return description && fixedCounterTypes.count(description->type) > 0;
}

int Match3Board::FindsLeft() const
{
    int left = 0;
    // Held at 0 for each counter, so that a surplus of one find does not make up for another:
    // targets 5 and 3 with counts 7 and 1 leave 2, not 0.
    for (const auto& [name, counter] : findCounters) left += std::max(0, counter.target - counter.count);
    return left;
}

int Match3Board::PairPiecesLeft() const
{
    int left = 0;
    for (const auto& [cell, piece] : pieces) {
        const THidingObjectDesc* d = DescriptionOf(piece);
        // A piece that is both counts once. The total includes artefacts, while TestGoal asks
        // AnyPieceHasMutex for the same goal.
        if (d && (d->mutex != 0 || d->artefact)) ++left;
    }
    return left;
}

int Match3Board::FallingPiecesLeft() const
{
    int left = 0;
    for (const auto& [cell, piece] : pieces) {
        const THidingObjectDesc* d = DescriptionOf(piece);
        if (d && d->fallen_down) ++left;
    }
    return left;
}

// The number behind the HUD's label. Differences are held at 0, so a goal of 500 points with 620
// scored shows 0 and not -120.
int Match3Board::GoalLeft() const
{
    // After the win the answer stays 0, whatever the pieces still on the board would add up to.
    if (goalMet) return 0;
    switch (goalKind) {
    case Goal::Scores: return std::max(0, goalParam - ScoreCounter.total);
    case Goal::ClearCells: return cells.CellsToClear();
    case Goal::FindObjects: return FindsLeft();
    case Goal::AcceptedCells: return std::max(0, goalParam - saveState.accepted_counters);
    case Goal::FallenCells: return FallingPiecesLeft();
    case Goal::PairCells: return PairPiecesLeft();
    case Goal::FindBonus: return cells.BonusesToOpen();
    case Goal::SolveAll:
        return cells.CellsToClear() + cells.BonusesToOpen() + PairPiecesLeft() + FallingPiecesLeft() + FindsLeft();
    // A negative answer means that the goal has nothing to count; CMatch3::ShowGoalLeft then shows
    // an empty label.
    default: return -1;
    }
}

int Match3Board::FindGoalKind(const std::string& name)
{
    // The place in the name table is the goal's number. A name that is not listed gives -1, and
    // CMatch3 then traces the goal as "none".
    for (size_t i = 0; i < kGoalKindNames.size(); ++i)
        if (kGoalKindNames[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The cells of the square of side 2r + 1 round the cell, those on the board.
void MarkSquare(const Match3Board& board, int cell, int radius, std::set<int>* marked)
{
    int col = 0, row = 0;
    if (!marked || !board.CellColRow(cell, &col, &row)) return;
    // Radius 1 marks up to 9 cells and radius 2 up to 25. Near an edge there are fewer, in a
    // corner 4 and 9 on a board large enough, because places without a cell index are passed over.
    for (int dr = -radius; dr <= radius; ++dr)
        for (int dc = -radius; dc <= radius; ++dc)
            if (const int at = board.CellIndex(col + dc, row + dr); at >= 0) marked->insert(at);
}

}  // namespace

void Match3Board::AreaCells3x3(int cell, std::set<int>* marked) const
{
    MarkSquare(*this, cell, 1, marked);
}

void Match3Board::AreaCells5x5(int cell, std::set<int>* marked) const
{
    MarkSquare(*this, cell, 2, marked);
}

void Match3Board::LineCells(int cell, int direction, std::set<int>* marked) const
{
    int col = 0, row = 0;
    if (!marked || !CellColRow(cell, &col, &row)) return;
    // Direction 0 marks the cell's whole row and 1 its whole column; another value marks the cell
    // alone. The set is added to, not emptied, so several areas can be gathered in one.
    if (direction == 0) {
        for (int c = 0; c < cells.Width(); ++c) marked->insert(CellIndex(c, row));
    } else if (direction == 1) {
        for (int r = 0; r < cells.Height(); ++r) marked->insert(CellIndex(col, r));
    } else {
        marked->insert(cell);
    }
}

// ----- Bonus cells -----

void Match3Board::OpenBonus(int cell)
{
    // Bonuses open only while scoring is on and the goal is still unmet. The size test covers a
    // cell that has no entry in the animation list.
    if (!scoring || goalMet || !cells.Contains(cell) || cell >= static_cast<int>(cells.bonusAnims.size())) return;
    // The cell has to be cleared completely before the bonus under it can open.
    if (cells.Remaining(cell) > 0 || cells.bonusIds[cell] == 0) return;
    const int state = cells.bonusCounters[cell];
    // 1 and 2 both mark a bonus that has been given, so a repeated call for the cell pays nothing
    // more.
    if (state == 1 || state == 2 || cells.bonusAnims[cell].active) return;
    // Raised before GiveBonus, which first asks whether the bonus is active and lowers the flag
    // again itself.
    cells.bonusAnims[cell].active = true;
    GiveBonus(cell);
    // Replaces the 1 that GiveBonus writes.
    cells.bonusCounters[cell] = 2;
}

void Match3Board::GiveBonus(int cell)
{
    if (!cells.IsBonusActive(cell)) return;
    // The state is settled before the reward is handed out, so a bonus cannot be given twice.
    cells.bonusAnims[cell].active = false;
    cells.bonusCounters[cell] = 1;
    for (const TBonusDesc& bonus : wordsDesc.bonuses_desc_array) {
        if (bonus.index != cells.bonusIds[cell]) continue;
        if (bonus.type == Match3BonusType::Points) {
            // atoi reads a text without a leading number as 0, so such a bonus opens but pays
            // nothing.
            GivePoints(std::atoi(bonus.param1.c_str()));
            TraceEvent("match3-bonus", std::to_string(cell) + " points " + bonus.param1);
        } else if (bonus.type == Match3BonusType::Inventory) {
            // The item starts its flight from the corner of its cell.
            hgeVector corner;
            CellCorner(cell, &corner);
            FlyObjectToInventory(bonus.object_name, &game, &corner);
            TraceEvent("match3-bonus", std::to_string(cell) + " item " + bonus.object_name);
        }
        break;
    }
}

void Match3Board::CountFind(const std::string& name)
{
    if (!scoring) return;
    const auto found = findCounters.find(name);
    // Names outside the find list are ignored. The count may pass its target; FindsLeft holds the
    // surplus back.
    if (found != findCounters.end()) ++found->second.count;
}

bool Match3Board::IsStaticDescription(const THidingObjectDesc* d)
{
    // Covers the two collect kinds of IsCollectDescription, plus walls and hard-blocked pieces,
    // which are not collected.
    return d && (d->artefact || d->fallen_down || d->wall || d->hard_blocked);
}

bool Match3Board::IsCollectDescription(const THidingObjectDesc* d)
{
    return d && (d->artefact || d->fallen_down);
}

int Match3Board::RandomObjectIndex(const std::string& name) const
{
    const auto& list = wordsDesc.random_objects;
    const auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool Match3Board::IsMouseOverGui() const
{
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    return GuiManager::FindControlAt(x, y, kLayoutHiding, -1, nullptr);
}

void Match3Board::EnableUnlessListed(const std::string& text, CBaseGui* control, const char* key)
{
    if (!control || !key) return;
    // The key is searched as plain text and not as a whole word, so a longer name that contains it
    // disables the control too.
    control->SetEnabled(text.find(key) == std::string::npos);
}

void Match3Board::BuildObjectsMatrix(std::vector<int>* out) const
{
    if (!out) return;
    out->clear();
    // Writes one entry per cell, in cell order, because the place in the list is the cell number.
    // Empty cells therefore need their -1; leaving them out would shift the pieces after them.
    for (size_t cell = 0; cell < cells.needed.size(); ++cell) {
        const Match3Piece* piece = PieceAt(static_cast<int>(cell));
        out->push_back(piece ? piece->kind : -1);
    }
}

int Match3Board::CopyInts(const std::vector<int>& from, std::vector<int>* to)
{
    if (!to) return 0;
    *to = from;
    return static_cast<int>(to->size());
}

// ----- Find counters -----

void Match3Board::ResetFindCounters()
{
    for (TCellCounterGui& counter : wordsDesc.find_counters_interface_pos) {
        // The sprites are borrowed from the piece descriptions, so the pointers are dropped
        // without deleting anything.
        counter.back_sprite = nullptr;
        counter.fill_sprite = nullptr;
    }
}

// Gives each gauge the sprites of the piece it counts. It walks findCounters, so the find list has
// to be built first; a gauge whose type is not in that list stays without sprites.
void Match3Board::LinkFindCounters()
{
    ResetFindCounters();
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const auto& [name, counter] : findCounters) {
        const THidingObjectDesc* d = world.GetDescription(name.c_str());
        if (!d) continue;
        const bool hasDefault = std::any_of(d->animation_descs.begin(), d->animation_descs.end(),
                                            [](const TWorldAnimBind& b) { return b.name == kFindCounterAnimation; });
        // Descriptions that lack the find-counter animation do not supply gauge sprites.
        if (!hasDefault) continue;
        for (TCellCounterGui& gauge : wordsDesc.find_counters_interface_pos) {
            if (gauge.counter_type != name) continue;
            gauge.back_sprite = d->left_gui_back_sprite;
            gauge.fill_sprite = d->left_gui_norm_sprite;
            hgeVector circle;
            // A gauge tied to a circle light moves to it. With index -1, or when the light is not
            // found, it keeps its described position.
            if (gauge.index != -1 && FindCircleLight(gauge.index, &circle)) gauge.position = circle;
        }
    }
}

void Match3Board::FillCircleSet(std::set<int>* lights) const
{
    if (!lights) return;
    lights->clear();
    for (const TCellCounterGui& gauge : wordsDesc.find_counters_interface_pos)
        if (gauge.index != -1) lights->insert(gauge.index);
}

// Builds the counters from the game's two find lists and takes the counts reached so far from the
// saved state, so a restored game goes on where it stopped.
void Match3Board::BuildFindList()
{
    findCounters.clear();
    auto add = [this](const FindEntry& entry) {
        int count = 0;
        const auto& names = saveState.counters_finding;
        const auto at = std::find(names.begin(), names.end(), entry.first);
        if (at != names.end()) {
            const size_t i = static_cast<size_t>(at - names.begin());
            // Names and counts are saved as two parallel lists; should the counts be the shorter
            // one, the find starts from 0.
            if (i < saveState.counters_finding_int.size()) count = saveState.counters_finding_int[i];
        }
        // emplace leaves an existing entry alone, so a name in both lists keeps its mandatory
        // target.
        findCounters.emplace(entry.first, Match3FindCounter{count, entry.second});
    };
    for (const FindEntry& entry : game.mandatoryFinds) add(entry);
    for (const FindEntry& entry : game.optionalFinds) add(entry);
}

// ----- Board turn -----

void Match3Board::TraceEvent(const char* event, const std::string& details) const
{
    if (g_Hge) g_Hge->System_Trace(event, details.c_str());
}

void Match3Board::Rotate(bool left)
{
    if (goalMet) return;
    PlayGuiSound(Sound::RotateField);
    // The fall direction after a quarter turn, right (row 0) or left (row 1). One table, indexed twice: a choice
    // between two arrays was read wrong by the unoptimised build of our compiler.
    static constexpr int kTurned[2][kGravityCount] = {{3, 0, 1, 2}, {1, 2, 3, 0}};
    // Only the target moves here, so turns asked for in quick succession add up.
    targetAngle += left ? -kQuarterTurn : kQuarterTurn;
    // From gravity 0 a right turn gives 3, and a left turn from there gives 0 again, so opposite
    // turns cancel out. The double remainder keeps the index in range for a negative value as
    // well: -1 becomes 3.
    gravity = kTurned[left ? 1 : 0][((gravity % kGravityCount) + kGravityCount) % kGravityCount];
    // Measured from the present angle, so it includes what is left of a turn still under way.
    rotationSpan = std::abs(targetAngle - boardAngle);
    TraceEvent("match3-rotate", std::string(left ? "left " : "right ") + std::to_string(gravity));
}

// ----- Start, type change and goals -----

void Match3Board::StoreGameType(int type)
{
    // Without a profile the choice is not stored, and the game plays on with its own gameType.
    if (PlayerProfile* profile = CurrentProfile())
        profile->progress.GetLocationRecord(CurrentPlayerIndex).match3_choice = type;
}

// Prepares the board for play: parameters first, then the game type, which depends on the profile
// and on the enabled buttons, and only then the pieces, which are dealt for that type. The find
// counters are linked once their list exists.
bool Match3Board::Init()
{
    ClearEndedGameHintFlag();
    swapSpeed = kFirstFillSwapSpeed;

    goalKind = FindGoalKind(game.GetParam("game_accept"));
    goalParam = IntParam("game_accept_param");
    gameType = IntParam("game_type");
    if (PlayerProfile* profile = CurrentProfile()) {
        LocationRecord& record = profile->progress.GetLocationRecord(CurrentPlayerIndex);
        // -1 means that no type has been chosen at this location yet, so the parameter becomes the
        // choice. From then on the stored choice wins over the parameter.
        if (record.match3_choice == -1)
            record.match3_choice = gameType;
        else
            gameType = record.match3_choice;
    }
    noSpawn = IntParam("no_spawn");
    clickLimit = IntParam("click_limit");
    bonusArtefactName = game.GetParam("bonus_artefact");
    // An absent parameter reads as 0 and leaves the default coefficient in place; the next two
    // work the same way.
    if (const int v = IntParam("bonus_score_coeff")) bonusScoreCoeff = v;
    if (const int v = IntParam("one_counter_score")) oneCounterScore = v;
    if (const int v = IntParam("retry_score_coeff")) retryScoreCoeff = v;
    disableRotate = IntParam("disable_rotate") != 0;

    if (CBaseGui* exitSplash = FindGuiControl(kLayoutHiding, Control::ExitSplash); exitSplash && game.gameDesc) {
        if (CBaseGui* bonus = exitSplash->GetChild(Control::ButtonBonus)) {
            const bool on = game.gameDesc->sub_game_translate != -1;
            bonus->SetVisible(on);
            bonus->SetEnabled(on);
        }
        if (CBaseGui* ok = exitSplash->GetChild(Control::ButtonOk)) ok->SetEnabled(!game.gameDesc->no_active_continue);
    }
    // Made only when there is none yet, so another Init does not leak the earlier handle.
    if (MainResources && arrowAnim == kNoAnimation) {
        arrowAnim = AnimationManager::CreateAnimation(kSpendArrowAnimation);
        AnimationManager::SetAnimationLoop(arrowAnim, true);
        AnimationManager::StartAnimation(arrowAnim, true, false, false);
    }
    // Earlier subscriptions go first; otherwise another Init would have one click change the type
    // twice.
    GuiEventRegistry::RemoveListener(this);
    for (int type = 0; type < PlayType::Count; ++type) {
        // In type order; the game base hid them, the board shows them.
        gameTypeButtons[type] = FindGuiControl(kLayoutHiding, CBaseGame::kGameTypeButtonNames[type]);
        if (!gameTypeButtons[type]) continue;
        gameTypeButtons[type]->SetVisible(true);
        gameTypeButtons[type]->SetEnabled(true);
        GuiEventRegistry::Subscribe(0, kGuiClick, gameTypeButtons[type], this, OnTypeButtonClick);
    }
    const std::string skip = game.GetParam("skip_types");
    // The names are in type order, so the index serves both the name and its button. A missing
    // button is passed over by EnableUnlessListed.
    for (size_t type = 0; type < kSkippableTypeNames.size(); ++type)
        EnableUnlessListed(skip, gameTypeButtons[type], kSkippableTypeNames[type]);
    std::vector<int> enabled;
    for (int type = PlayType::Classic; type <= PlayType::Stretch; ++type)
        if (gameTypeButtons[type] && gameTypeButtons[type]->IsEnabled()) enabled.push_back(type);
    // A type that is not among the enabled ones is replaced by a random one of them, and the new
    // choice is stored. With no enabled type there is nothing to draw from, and the type stays.
    if (!enabled.empty() && std::find(enabled.begin(), enabled.end(), gameType) == enabled.end()) {
        const int at = g_Hge ? g_Hge->Random_Int(0, static_cast<int>(enabled.size()) - 1) : 0;
        gameType = enabled[static_cast<size_t>(std::clamp(at, 0, static_cast<int>(enabled.size()) - 1))];
        StoreGameType(gameType);
        // The saved pieces stood for the stored type (the gun's waves lay lines that a swap type would clear by
        // itself): this type deals its own board, as a type change does.
        if (restoredCells) {
            std::fill(saveState.objects_matrix.begin(), saveState.objects_matrix.end(), -1);
            restoredCells = false;
        }
    }
    for (const char* name : {Control::LeftRotate, Control::RightRotate})
        if (CBaseGui* button = FindGuiControl(kLayoutHiding, name)) {
            // The gun is played without turning the board, so its buttons are hidden; in the other
            // types they show but start disabled.
            button->SetVisible(gameType != PlayType::Gun);
            button->SetEnabled(false);
        }

    BuildBoard();
    SendPiecesToCorners();
    gunWaves = wordsDesc.gun_default_strings - 1;

    if (findCounters.empty()) {
        // The base fills the game's find list and asks the game's BuildFindList, which counts it here.
        game.SetFinds(game.GetParam("finds"));
    }
    LinkFindCounters();

    if (gameType >= PlayType::Classic && gameType <= PlayType::Stretch)
        if (auto* box = dynamic_cast<CCheckBox*>(gameTypeButtons[gameType])) box->SetChecked(true);
    TraceEvent("match3-type", kTypeNames[static_cast<size_t>(std::clamp(gameType, 0, PlayType::Count - 1))]);
    boardSprite = HiddenObjectWorld::Instance().GetSprite(wordsDesc.border_spt.c_str());
    if (PlayerProfile* profile = CurrentProfile()) profile->SerializeProgress(false);
    PlayGuiSound(Sound::LevelStart);
    if (PlayerProfile* profile = CurrentProfile()) {
        // Each of these two goals raises its hint once per profile; the flag is set before the
        // event goes out.
        if (goalKind == Goal::PairCells && !profile->progress.match3_kind5_seen) {
            profile->progress.match3_kind5_seen = true;
            RaiseFirstGoalHintEvent(goalKind);
        }
        if (goalKind == Goal::FallenCells && !profile->progress.match3_kind4_seen) {
            profile->progress.match3_kind4_seen = true;
            RaiseFirstGoalHintEvent(goalKind);
        }
    }
    return true;
}

// Clears the progress of the running game and deals a new board of the chosen type. The old pieces
// are handed to leavingPieces instead of being deleted, so they can leave while the new board is
// already in place.
void Match3Board::ChangeGameType(CBaseGui* button)
{
    // The buttons take clicks only while the board is in play.
    if (button && (phase != Phase::Play || goalMet)) return;
    // A null button passes the test above in any phase and keeps the current type, so the same
    // steps also deal the present type anew.
    int type = gameType;
    for (int t = 0; t < PlayType::Count; ++t)
        if (button && gameTypeButtons[t] == button) type = t;
    restartPending = false;
    saveState.current_clicks = 0;
    StoreGameType(type);
    if (PlayerProfile* profile = CurrentProfile()) profile->SerializeProgress(false);
    // The chosen piece is about to leave, so the pointer must not outlast it.
    chosenPiece = nullptr;
    if (kernelPiece) {
        HiddenObjectWorld::Instance().DeleteObject(kernelPiece);
        kernelPiece = nullptr;
    }
    shotFlying = false;
    scoring = true;
    // -1 marks a cell without a saved piece, so the new board does not take over the old kinds.
    std::fill(saveState.objects_matrix.begin(), saveState.objects_matrix.end(), -1);
    restoredCells = false;
    leavingPieces = pieces;
    pieces.clear();
    // Pieces under the cells get keys from a base of their own, as their cell numbers would clash
    // with those of the pieces above them in the same map.
    int key = kLeavingUnderKeyBase;
    for (const auto& [cell, object] : underObjects)
        if (auto* piece = dynamic_cast<Match3Piece*>(object)) leavingPieces[key++] = piece;
    underObjects.clear();
    gameType = type;
    // The hint named cells of the old deal and would point at the wrong pieces.
    hintSwap = {-1, -1, -1, -1};
    hintCells.clear();
    std::fill(cells.counters.begin(), cells.counters.end(), 0);
    phase = Phase::OldLeave;
    game.foundInList = 0;
    // Only the counts restart; the targets belong to the find list and stay.
    for (auto& [name, counter] : findCounters) counter.count = 0;
    ScoreCounter.total = 0;
    // Comes after `pieces` has been emptied and the new type set, so the deal does not mix with
    // the old board.
    BuildBoard();
    PlayGuiSound(Sound::ChangeGameType);
    TraceEvent("match3-type", kTypeNames[static_cast<size_t>(std::clamp(gameType, 0, PlayType::Count - 1))]);
}

// Tests the goal of the current kind and then lets unfinished business on the board hold the win
// back. Most kinds only raise `finished` and leave it alone otherwise; the later tests can lower
// it, and a later call tests again.
void Match3Board::TestGoal()
{
    // A board that could not be read is never won (Load refused it).
    if (CellCount() == 0) {
        finished = false;
        return;
    }
    const int s = ScoreCounter.total;
    switch (goalKind) {
    case Goal::Scores:
        if (s >= goalParam) finished = true;
        break;
    case Goal::ClearCells:
        if (cells.AllCellsCleared()) finished = true;
        break;
    case Goal::FindObjects:
        if (AllFindCountersReached()) finished = true;
        break;
    case Goal::AcceptedCells:
        if (saveState.accepted_counters >= goalParam) finished = true;
        break;
    case Goal::FallenCells:
        // Won by absence: the goal is reached when no such piece is left on the board. The pair
        // goal works the same way.
        if (!AnyPieceFallsDown()) finished = true;
        break;
    case Goal::PairCells:
        if (!AnyPieceHasMutex()) finished = true;
        break;
    case Goal::FindBonus:
        if (cells.AllBonusesOpened()) finished = true;
        break;
    case Goal::SolveAll:
        // Assigned rather than only raised, so the answer falls back to false when one of the five
        // conditions no longer holds.
        finished = cells.AllCellsCleared() && cells.AllBonusesOpened() && !AnyPieceHasMutex() &&
                   !AnyPieceFallsDown() && AllFindCountersReached();
        break;
    default:
        break;
    }
    // A swap under way may still be undone or score. With a goal of 1000 and a total of 1000 the
    // win waits until the swap is idle.
    if (swapState != SwapState::Idle) finished = false;
    // In these two types lines that are still on the board will clear by themselves, so the win
    // waits for them.
    if ((gameType == PlayType::Classic || gameType == PlayType::Stretch) && FindMatches()) finished = false;
    // Has to come last: once the win has been taken, neither a swap nor a new match can withdraw
    // it.
    if (goalMet) finished = true;
}
