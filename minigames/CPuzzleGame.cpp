/*
 * Lets the player swap the pieces of a cut-up picture until each lies in its home cell. Load deals
 * a shuffled layout and Restore a saved one; both pass it through BuildAllLayers, which fills
 * cells with piece ids and their sprites, and then ask AcceptContent whether the game is playable.
 * Update turns mouse releases into selections, swaps, score and the win, and Render picks a sprite
 * for each resting piece from the same state. Virtual steps such as LoadDesc, HasContent and
 * ShufflesField let derived games change parts of this path.
 */
#include "CPuzzleGame.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "CBaseListBox.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "GameResult.h"
#include "GoalPromts.h"
#include "HiddenObjectWorld.h"
#include "MiniGameParams.h"
#include "ModalDialogStack.h"
#include "ScoreAccumulator.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

CPuzzleGame::CPuzzleGame()
{
    gameKind = GameKind::Puzzle;
}

CPuzzleGame::~CPuzzleGame() = default;

bool CPuzzleGame::Init()
{
    CFieldMiniGame::Init();
    if (findListBox) findListBox->SetVisible(false);
    timePerClick = IntParam(*this, "time_per_click");
    clickScore = IntParam(*this, "click_score");
    bestTime = IntParam(*this, "best_time");
    bestBonus = IntParam(*this, "best_bonus");
    secondBestTime = IntParam(*this, "second_best_time");
    secondBestBonus = IntParam(*this, "second_best_bonus");
    noBonus = IntParam(*this, "no_bonus");
    doubleSwapBonus = IntParam(*this, "double_swap_bonus");
    placeDescText = ShowPlaceDescription();
    return true;
}

bool CPuzzleGame::Update(float dt)
{
    const bool flying = CFieldMiniGame::Update(dt);
    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    auto showHud = [this] {
        if (findListBox) findListBox->SetVisible(false);
        if (placeDescText) placeDescText->SetVisible(true);
    };
    showHud();

    // IsSolved is true for an empty field, so playable guards against a win when nothing was laid
    // out.
    finished = playable && IsSolved();
    // A complete picture takes no more clicks: the flow keeps updating a won game until its end dialog.
    const bool solved = finished;
    // Pieces still on their way are dropped, so the finished picture is drawn whole by Render.
    if (finished) {
        ReleaseMoveParticles();
        moves.clear();
        FireGoalPromts(*this);
        // The win is reported only while no modal dialog is open. Until then solved keeps clicks
        // blocked although finished is false.
        finished = IsModalDialogStackEmpty();
    }

    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    const CellKey key = CellAtPoint(mx, my, desc.field_data);
    hoverPiece = -1;
    const auto cell = cells.find(key);
    if (!solved && key != kNoCell && cell != cells.end()) {
        const int piece = cell->second.pieceId;
        if (CanSelect(CellIndexOf(key, desc.field_data), piece)) {
            hoverPiece = piece;
            // Clicks count on release, so lastLeftDown must still hold the previous frame's state
            // here; it is updated near the end.
            if (lastLeftDown && !down) {
                if (CanSwap(piece)) {
                    // The result is taken as the number of pieces brought home. With click_score
                    // 10, double_swap_bonus 50 and combo at 1, a result of 1 scores 10 and raises
                    // combo to 2. A result of 2 right after raises it to 3, scores 50 + 30 = 80
                    // and leaves it at 4.
                    const int homes = SwapCells(selectedPiece, piece, desc.field_data);
                    if (homes > 0) {
                        if (homes > 1) ++combo;
                        if (ScoresSwaps()) AddScore((homes > 1 ? doubleSwapBonus : 0) + combo * clickScore, false);
                        comboTimer = static_cast<float>(timePerClick);
                        ++combo;
                    }
                    if (IsComplete()) {
                        // The time bonus is paid here, on the click that completes the picture,
                        // and not in the solved branch above, which runs on each later frame as
                        // well.
                        AddScore(TimeBonus(TruncateToInt32(elapsed)), false);
                        FireGoalPromts(*this);
                    }
                    // The selection ends after a swap attempt even if no piece came home.
                    selectedPiece = -1;
                } else {
                    selectedPiece = selectedPiece == piece ? -1 : piece;
                }
            }
        }
    }
    showHud();

    comboTimer -= dt;
    // The combo lasts only while swaps that bring pieces home follow within time_per_click seconds
    // of each other; each of them restarts the timer.
    if (comboTimer <= 0.0f) combo = 1;
    lastLeftDown = down;
    if (remainingText && findListBox) remainingText->SetText(FormatString("%d", PieceCount() - HomeCount()));
    return flying;
}

// A hovered or selected piece takes the Over picture even before its home state is looked at. A
// piece without a sprite for its layer is not drawn. Moving pieces are skipped here and drawn last
// by RenderFlights, above the resting ones.
void CPuzzleGame::Render()
{
    for (const auto& [key, cell] : cells) {
        if (IsInFlight(cell.pieceId)) continue;
        int layer = LayerIndex::Inactive;
        if (cell.pieceId == hoverPiece || cell.pieceId == selectedPiece)
            layer = LayerIndex::Over;
        else if (IsHome(key, cell.pieceId))
            layer = LayerIndex::Active;
        const auto sprite = cell.layers.find(layer);
        if (sprite == cell.layers.end()) continue;
        const hgeVector corner = CellCorner(key, desc.field_data);
        DrawSprite(sprite->second, corner.x, corner.y, 0.0f, 1.0f, 0.0f);
    }
    RenderFlights();
}

// The field is rebuilt even when the description could not be read, so the pieces of an earlier
// game do not stay behind; playable is then still false.
bool CPuzzleGame::Load(const TGame& game)
{
    playable = false;
    const bool loaded = LoadDesc(game.path.c_str());
    RebuildField();
    BuildCellShapes();
    if (!loaded) {
        g_Hge->System_Log("Mini-game: cannot read the description %s", game.path.c_str());
        return false;
    }
    return playable = AcceptContent(game.path);
}

bool CPuzzleGame::Restore(const GameResult& result, bool /*flag*/)
{
    playable = false;
    if (!LoadDesc(result.spare_text.c_str())) return false;
    // Emptied first, so that a layout left from an earlier attempt cannot pass for the one
    // Deserialize reads.
    pendingLayout.clear();
    if (!Deserialize(result.game_state.c_str())) return false;
    // A saved layout that does not fit the field as it is now would deal pieces that can never go home.
    if (!LayoutFitsField(pendingLayout)) {
        g_Hge->System_Log("Mini-game: the saved layout does not fit the field of %s", result.spare_text.c_str());
        pendingLayout.clear();
        return false;
    }
    // The old pieces are cleared only once the saved layout has passed its checks.
    ClearField();
    BuildAllLayers(pendingLayout);
    BuildCellShapes();
    playable = AcceptContent(result.spare_text);
    // A game saved won was paid already: restored, it would be won again on its first frame and pay again.
    // It is refused, so the flow deals it afresh.
    if (playable && IsComplete()) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        ClearField();
        return playable = false;
    }
    return playable;
}

std::string CPuzzleGame::GetProgressText()
{
    return FormatString("(%d/%d)", HomeCount(), PieceCount());
}

void CPuzzleGame::RebuildField()
{
    ClearField();
    // One seed for the whole deal.
    if (ShufflesField()) SeedGameRandom(GameRandomClock());
    BuildAllLayers(BuildShuffledLayout(desc));
}

bool CPuzzleGame::LoadDesc(const char* path)
{
    return path && LoadPuzzleDesc(path, &desc);
}

// A piece's id is the index of its home cell, so equal numbers mean it is already home and stays
// locked there.
bool CPuzzleGame::CanSelect(int cellIndex, int pieceId)
{
    return cellIndex != pieceId;
}

bool CPuzzleGame::CanSwap(int pieceId)
{
    return selectedPiece != -1 && selectedPiece != pieceId;
}

// Deals one piece to each cell. While a cell is being dealt, its own piece is held out of the draw
// and put back afterwards, so with more than one cell no piece starts at home. Without shuffling,
// each cell gets the piece of its own index. A field without a grid gives an empty layout.
FieldLayout CPuzzleGame::BuildShuffledLayout(const TPuzzleDesc& description)
{
    FieldLayout layout;
    TMiniGameGrid grid;
    if (!FieldGrid(description.field_data, &grid)) return layout;
    // The pieces are the grid's cells: a segment count the grid cannot hold would deal pieces without a home.
    const int count = grid.columns * grid.rows;
    std::vector<int> candidates(static_cast<size_t>(count));
    std::iota(candidates.begin(), candidates.end(), 0);
    const bool shuffle = ShufflesField();
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.columns; ++col) {
            const int index = row * grid.columns + col;
            bool ownRemoved = false;
            if (shuffle) {
                const auto own = std::find(candidates.begin(), candidates.end(), index);
                if (own != candidates.end()) {
                    candidates.erase(own);
                    ownRemoved = true;
                }
            }
            // Take three cells in a row where cell 0 drew piece 1 and cell 1 drew piece 0. Only
            // piece 2 is left for cell 2, so cell 2 takes piece 1 from cell 0 and cell 0 gets
            // piece 2: the deal is 2, 0, 1.
            if (candidates.empty()) {
                // The last cell, whose own piece was the last one left: it trades with cell (0, 0).
                const int first = layout[{0, 0}];
                layout[{col, row}] = first;
                layout[{0, 0}] = index;
                continue;
            }
            const size_t position =
                shuffle ? static_cast<size_t>(RandomInt(0, static_cast<int>(candidates.size()) - 1, false))
                        : static_cast<size_t>(index);
            layout[{col, row}] = candidates[position];
            if (shuffle) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(position));
            if (ownRemoved) candidates.push_back(index);
        }
    }
    return layout;
}

void CPuzzleGame::BuildLayerSprites(const FieldLayout& layout, int layer, hgeSprite* source)
{
    if (!source) return;
    TMiniGameGrid grid;
    if (!FieldGrid(desc.field_data, &grid)) return;
    float sx = 0.0f, sy = 0.0f, sw = 0.0f, sh = 0.0f;
    source->GetTextureRect(&sx, &sy, &sw, &sh);
    const float side = static_cast<float>(grid.side);
    int k = 0;
    for (const auto& [key, pieceId] : layout) {
        if (k >= grid.columns * grid.rows) break;
        // Cells are counted off column by column: with 3 rows, k = 4 is column 1, row 1. The
        // layout has to be walked in that same order, or pieces would land in the wrong cells.
        const CellKey target{k / grid.rows, k % grid.rows};
        ++k;
        FieldCell& cell = cells[target];
        cell.pieceId = pieceId;
        const CellKey home = HomeCellOf(pieceId, desc.field_data);
        if (home == kNoCell) continue;
        hgeSprite*& slot = cell.layers[layer];
        // The cell owns its sprites, so a rebuilt layer frees the old one first; a new slot is
        // null, which delete ignores.
        delete slot;
        // The sprite shows the part of the picture that belongs to the piece's home, not to the
        // cell it lies in. With side 64 and home (2, 1) the part starts 128 right of and 64 below
        // the source's corner.
        slot = new hgeSprite(source->GetTexture(), sx + side * static_cast<float>(home.first),
                             sy + side * static_cast<float>(home.second), side, side);
    }
}

void CPuzzleGame::BuildAllLayers(const FieldLayout& layout)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    BuildLayerSprites(layout, LayerIndex::Active, world.GetSprite(desc.active_image.c_str()));
    BuildLayerSprites(layout, LayerIndex::Inactive, world.GetSprite(desc.inactive_image.c_str()));
    BuildLayerSprites(layout, LayerIndex::Over, world.GetSprite(desc.over_image.c_str()));
}

bool CPuzzleGame::HasContent(std::string* reason) const
{
    if (FieldCellCount(desc.field_data) == 0) {
        *reason = "the field has no cells";
        return false;
    }
    // The pieces need their pictures away from home and at home; the mouse-over picture may be missing.
    const HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const std::string* name : {&desc.inactive_image, &desc.active_image}) {
        if (world.GetSprite(name->c_str())) continue;
        *reason = "no sprite \"" + *name + "\"";
        return false;
    }
    // Cells are filled only by BuildLayerSprites, so the field must be built before this check is
    // asked.
    if (cells.empty()) {
        *reason = "no pieces were laid out";
        return false;
    }
    return true;
}

bool CPuzzleGame::AcceptContent(const std::string& path) const
{
    std::string reason;
    if (HasContent(&reason)) return true;
    g_Hge->System_Log("Mini-game: %s refused: %s", path.c_str(), reason.c_str());
    return false;
}

// A piece still in flight does not count yet, though IsSolved below already accepts it; the HUD
// number may therefore lag behind the solved state.
int CPuzzleGame::HomeCount() const
{
    int count = 0;
    for (const auto& [key, cell] : cells)
        if (IsHome(key, cell.pieceId) && !IsInFlight(cell.pieceId)) ++count;
    return count;
}

bool CPuzzleGame::IsSolved() const
{
    for (const auto& [key, cell] : cells)
        if (!IsHome(key, cell.pieceId)) return false;
    return true;
}

bool CPuzzleGame::IsHome(const CellKey& cell, int pieceId) const
{
    return HomeCellOf(pieceId, desc.field_data) == cell;
}

// The limits are exclusive and the shorter one is tested first. With limits of 60 and 120 seconds,
// 59 earns the best bonus, 60 the second best and 120 only no_bonus.
int CPuzzleGame::TimeBonus(int seconds) const
{
    if (seconds < bestTime) return bestBonus;
    if (seconds < secondBestTime) return secondBestBonus;
    return noBonus;
}

// The right size, ids in range and no id twice together mean that each piece appears exactly once,
// so each cell can get its own piece back.
bool CPuzzleGame::LayoutFitsField(const FieldLayout& layout) const
{
    TMiniGameGrid grid;
    if (!FieldGrid(desc.field_data, &grid)) return false;
    const int count = grid.columns * grid.rows;
    if (static_cast<int>(layout.size()) != count) return false;
    std::set<int> pieces;
    for (const auto& [key, pieceId] : layout) {
        if (key.first < 0 || key.first >= grid.columns || key.second < 0 || key.second >= grid.rows) return false;
        if (pieceId < 0 || pieceId >= count || !pieces.insert(pieceId).second) return false;
    }
    return true;
}
