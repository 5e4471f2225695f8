/*
 * Runs a word search on a lettered board: a first click picks the start cell, the selection is
 * rebuilt each frame as the mouse moves, and a second click has CheckWord compare its letters with
 * the rows of the list. A match is stored in foundWords with its cells, adds to the score and
 * refills the list; an empty list is the condition for winning. The cell index ties the parts
 * together, as it picks the letter, the lit cell and the points of the found line. Restore has to
 * run before Init for the already won check to apply, because Init reads and clears its flag.
 */
#include "CFindWords.h"

#include <algorithm>
#include <cmath>

#include "CBaseListBox.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GoalPromts.h"
#include "GuiSound.h"
#include "MainResources.h"
#include "MiniGameParams.h"
#include "MiniGameStateFormat.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ScoreAccumulator.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

// The angle is in radians from -pi to pi, as atan2 gives it. Both ends of an interval are
// excluded, so a direction exactly on a limit is refused.
bool AllowedDirection(const hgeVector& from, const hgeVector& to)
{
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    for (const auto& interval : CFindWords::kDirectionIntervals)
        if (angle > interval[0] && angle < interval[1]) return true;
    return false;
}

// The thin band along the selection; a selection of one cell is a small square about its centre.
void BuildSelectionBand(VMPolygon& band, const hgeVector& a, const hgeVector& b, float halfWidth)
{
    // Equal ends give no direction to lay a band along, so the square is built by hand.
    if (a == b) {
        band.Clear();
        band.AddPoint({a.x - halfWidth, a.y - halfWidth});
        band.AddPoint({a.x + halfWidth, a.y - halfWidth});
        band.AddPoint({a.x + halfWidth, a.y + halfWidth});
        band.AddPoint({a.x - halfWidth, a.y + halfWidth});
        band.Refresh();
        return;
    }
    BuildBandPolygon(band, {a.x, a.y}, {b.x, b.y}, halfWidth);
}

}  // namespace

CFindWords::CFindWords()
{
    gameKind = GameKind::FindWords;
    dragEnd = hgeVector(kNoEnd, kNoEnd);
}

bool CFindWords::Init()
{
    CPuzzleGame::Init();
    wordsToFind.clear();
    SetFinds(GetParam("finds"));
    // The mandatory words come first, and BuildFindList keeps this order, so they also get their
    // rows first.
    for (const auto* list : {&mandatoryFinds, &optionalFinds}) {
        for (const FindEntry& entry : *list) {
            std::string word;
            // The listed words are UTF-8, while the board keeps one ANSI byte per cell; only after
            // the conversion do letters and cells match one to one.
            Utf8ToAnsi(entry.first, &word);
            // A listed word that the board does not hold could never be found, and the game never won.
            if (!cells.empty() && !BoardHasWord(word)) {
                g_Hge->System_Log("Word search: \"%s\" is not on the board of %s; left out",
                                  entry.first.c_str(), gameDesc ? gameDesc->path.c_str() : "");
                continue;
            }
            wordsToFind.push_back(entry.first);
        }
    }
    charScore = IntParam(*this, "char_score");
    wordLineSprite = MainResources ? MainResources->GetSprite(kWordLineSprite) : nullptr;
    BuildFindList();
    // A search saved with every word found was paid already: restored, it would be won again on its first frame
    // and pay again. It starts afresh, its points from 0.
    if (restored_ && !foundWords.empty() && findListBox && findListBox->GetItemCount() == 0) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh",
                          gameDesc ? gameDesc->path.c_str() : "");
        foundWords.clear();
        ScoreCounter = TScoreCounter();
        // The list was built while the old finds still hid their words, so it is filled again now
        // that they are gone.
        BuildFindList();
    }
    // The flag serves one Init only; a later Init without a new Restore does not judge the game as
    // restored.
    restored_ = false;
    return true;
}

bool CFindWords::Restore(const GameResult& result, bool flag)
{
    restored_ = CPuzzleGame::Restore(result, flag);
    return restored_;
}

bool CFindWords::Update(float dt)
{
    return UpdateWordSearch(dt);
}

// With wordGoal false the clicks, selection and counter work as usual, but finished is left
// untouched for the caller to decide.
bool CFindWords::UpdateWordSearch(float dt, bool wordGoal)
{
    const bool flying = CBaseGame::Update(dt);
    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool pressed = down && !lastLeftDown;
    if (findListBox) {
        findListBox->SetVisible(true);
        if (wordGoal) finished = playable && findListBox->GetItemCount() == 0;
    }
    if (wordGoal && finished) {
        FireGoalPromts(*this);
        // The prompts may have opened a dialog, so the win is held back until the stack is empty.
        // The list is still empty on the next frame, so the test repeats until then.
        finished = IsModalDialogStackEmpty();
    }
    if (placeDescText) placeDescText->SetVisible(false);

    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    const TMiniGameField& field = desc.field_data;
    // State 0 waits for the first click, 1 follows the mouse until the second click, and 2 lasts
    // one frame before going back to 0.
    switch (dragState) {
    case 0:
        if (pressed) {
            const CellKey key = CellAtPoint(mx, my, field);
            // A point may lie inside the field's grid and still have no cell in the map; such a
            // click starts nothing.
            if (key != kNoCell && cells.count(key)) {
                startCell = CellIndexOf(key, field);
                dragState = 1;
                selection.assign(1, startCell);
                dragStart = dragEnd = hgeVector(mx, my);
            }
        }
        break;
    case 1:
        if (startCell == -1) {
            dragState = 0;
            break;
        }
        dragStart = CellCentreOf(startCell);
        // Selection and end are worked out from scratch each frame. If the mouse is off the board,
        // dragEnd keeps the no-end mark and Render draws no line to the mouse.
        selection.clear();
        dragEnd = hgeVector(kNoEnd, kNoEnd);
        if (const CellKey key = CellAtPoint(mx, my, field); key != kNoCell) {
            dragEnd = CellCentreOf(CellIndexOf(key, field));
            // A refused direction leaves the selection empty, and CheckWord then matches nothing.
            if (AllowedDirection(dragStart, dragEnd)) RebuildSelection();
        }
        // The word is closed by a second press, not by releasing the button. The selection has
        // just been rebuilt above, so it fits the mouse position of this click.
        if (pressed) {
            CheckWord();
            dragState = 2;
        }
        break;
    default:
        dragState = 0;
        break;
    }
    if (remainingText && findListBox)
        remainingText->SetText(
            FormatString("%d", static_cast<int>(wordsToFind.size()) - static_cast<int>(foundWords.size())));
    lastLeftDown = down;
    return flying;
}

// Appends the cells that the band touches, in reading order from the start cell. The caller must
// have emptied the selection and set both ends.
void CFindWords::RebuildSelection()
{
    BuildSelectionBand(selectionBand, dragStart, dragEnd, kBandHalfWidth);
    hits_.clear();
    for (auto& [index, shape] : cellShapes) {
        VPoint hit;
        if (!selectionBand.Intersects(shape, &hit, true)) continue;
        const float distance = std::hypot(hit.x - dragStart.x, hit.y - dragStart.y);
        hits_.emplace_back(distance, index);
    }
    // The shapes come in map order, which says nothing about the direction of the drag. Hits at
    // distances 90, 10 and 50 for cells 7, 5 and 6 become 5, 6, 7, so a word read backwards keeps
    // its letters in order. Equal distances keep the map order.
    std::stable_sort(hits_.begin(), hits_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, index] : hits_) selection.push_back(index);
}

// Compares without regard to case, and only with the words now shown as rows: a word still waiting
// for a free row is not accepted yet. The selection is dropped whether or not it matched.
void CFindWords::CheckWord()
{
    if (findListBox) {
        std::string word;
        for (int index : selection)
            if (const char letter = LetterAt(index)) word += letter;
        const std::string lowered = ToLowerCp1251(word);
        for (int row = 0; row < findListBox->GetItemCount(); ++row) {
            const CListBoxBaseElement* item = findListBox->GetItem(row);
            if (!item || selection.empty() || ToLowerCp1251(item->text) != lowered) continue;
            // The set sorts the indices, so the order of reading is lost; Render needs only the
            // cells and their two ends.
            foundWords[word] = std::set<int>(selection.begin(), selection.end());
            // Points go by selected cells: 5 cells at a char_score of 10 give 50.
            AddScore(static_cast<int>(selection.size()) * charScore, false);
            BuildFindList();
            PlayGuiSound(kOperationSound);
            // BuildFindList has cleared and refilled the list, so item and the row count of this
            // loop no longer hold.
            break;
        }
    }
    selection.clear();
}

void CFindWords::Render()
{
    const int count = FieldCellCount(desc.field_data);
    // One flag per cell, set once from the selection and the found words, spares a search through
    // all of them for each cell drawn.
    lit_.assign(static_cast<size_t>(count), 0);
    auto light = [&](int index) {
        // Found indices can come from a saved text, so those outside the board are ignored instead
        // of being written past the end.
        if (index >= 0 && index < count) lit_[static_cast<size_t>(index)] = 1;
    };
    for (int index : selection) light(index);
    for (const auto& [word, indices] : foundWords)
        for (int index : indices) light(index);
    for (const auto& [key, cell] : cells) {
        const int index = CellIndexOf(key, desc.field_data);
        const int layer = index >= 0 && lit_[static_cast<size_t>(index)] ? LayerIndex::Active : LayerIndex::Inactive;
        const auto sprite = cell.layers.find(layer);
        if (sprite == cell.layers.end()) continue;
        const hgeVector corner = CellCorner(key, desc.field_data);
        DrawSprite(sprite->second, corner.x, corner.y, 0.0f, 1.0f, 0.0f);
    }
    RenderFlights();
    if (!wordLineSprite) return;
    if (dragState == 1 && dragEnd != hgeVector(kNoEnd, kNoEnd)) {
        float mx = 0.0f, my = 0.0f;
        GetVirtualMousePos(&mx, &my);
        // The line runs to the mouse itself and not to dragEnd, the centre of the cell under it.
        DrawSpriteLine(wordLineSprite, dragStart.x, dragStart.y, mx, my);
    }
    for (const auto& [word, indices] : foundWords) {
        // A set is in ascending order, so checking its first and last index covers all those
        // between.
        if (indices.empty() || *indices.begin() < 0 || *indices.rbegin() >= count) continue;
        const hgeVector first = CellCentreOf(*indices.begin(), true);
        // Each line starts at the lowest index: cells 12, 13 and 14 give lines from 12 to 12, 13
        // and 14, and the last spans the whole word.
        for (int index : indices) {
            const hgeVector to = CellCentreOf(index, true);
            DrawSpriteLine(wordLineSprite, first.x, first.y, to.x, to.y, kFoundLineColour);
        }
    }
}

std::string CFindWords::GetProgressText()
{
    return FormatString("(%d/%d)", static_cast<int>(foundWords.size()), findCount);
}

bool CFindWords::Serialize(std::string* text)
{
    TMiniGameWordsSerialize state;
    for (const auto& [key, cell] : cells) state.fields.push_back({key.first, key.second, cell.pieceId});
    for (const auto& [word, indices] : foundWords) {
        std::string utf8;
        AnsiToUtf8(word, &utf8);
        // The words and their index lists are parallel arrays, so both are extended together and
        // position j belongs to the same find in each.
        state.findings.push_back(utf8);
        state.indicies.push_back({std::vector<int>(indices.begin(), indices.end())});
    }
    return WriteMiniGameState(state, text);
}

bool CFindWords::Deserialize(const char* text)
{
    TMiniGameWordsSerialize state;
    if (!ReadMiniGameState(text, &state)) return false;
    for (const TMiniGameFieldSerialize& item : state.fields) pendingLayout[{item.x, item.y}] = item.i;
    // Stops at the shorter array, so a word without indices, or indices without a word, is left
    // out.
    for (size_t j = 0; j < state.findings.size() && j < state.indicies.size(); ++j) {
        std::string word;
        Utf8ToAnsi(state.findings[j], &word);
        const std::vector<int>& indices = state.indicies[j].indicies;
        foundWords[word] = std::set<int>(indices.begin(), indices.end());
    }
    return true;
}

bool CFindWords::LoadDesc(const char* path)
{
    if (!path || !LoadWordsDesc(path, &wordsDesc)) return false;
    // After the conversion each byte is one letter, and its position is the index of its cell.
    Utf8ToAnsi(wordsDesc.words, &letters);
    desc = wordsDesc.Puzzle;
    return true;
}

void CFindWords::BuildCellShapes()
{
    cellShapes.clear();
    TMiniGameGrid grid;
    if (!FieldGrid(desc.field_data, &grid)) return;
    const float side = static_cast<float>(grid.side);
    for (const auto& [key, cell] : cells) {
        const hgeVector corner = CellCorner(key, desc.field_data);
        VMPolygon shape;
        // The inset on all sides leaves a gap of twice its size between neighbours, room for the
        // thin band to pass between them.
        shape.AddPoint({corner.x + kCellShapeInset, corner.y + kCellShapeInset});
        shape.AddPoint({corner.x + side - kCellShapeInset, corner.y + kCellShapeInset});
        shape.AddPoint({corner.x + side - kCellShapeInset, corner.y + side - kCellShapeInset});
        shape.AddPoint({corner.x + kCellShapeInset, corner.y + side - kCellShapeInset});
        shape.Refresh();
        // The shape is tagged with the cell's piece id, which RebuildSelection hands on as the
        // index that LetterAt looks up.
        cellShapes.emplace_back(cell.pieceId, std::move(shape));
    }
}

// Refills the rows with the first words not yet found, so a find makes room for the next waiting
// word.
void CFindWords::BuildFindList()
{
    if (!findListBox) return;
    findListBox->Clear();
    for (const std::string& entry : wordsToFind) {
        std::string word;
        Utf8ToAnsi(entry, &word);
        const std::string lowered = ToLowerCp1251(word);
        bool found = false;
        for (const auto& [foundWord, indices] : foundWords) found = found || ToLowerCp1251(foundWord) == lowered;
        if (found) continue;
        findListBox->AddItem(FormatString("%s", word.c_str()), 0);
        const int rows = findListBox->GetItemCount();
        // The limits are tested after a row is added, so at least one unfound word is shown even
        // with a findCount of 0. The list is therefore empty only when nothing is left to find,
        // which the win test relies on.
        if (rows >= findCount || rows >= kInitialActiveRows) break;
    }
}

bool CFindWords::HasContent(std::string* reason) const
{
    if (!CPuzzleGame::HasContent(reason)) return false;
    if (letters.empty()) {
        *reason = "no letters for the board";
        return false;
    }
    // Fewer letters than cells are accepted: LetterAt gives a zero for the remaining cells, and
    // CheckWord skips it.
    if (static_cast<int>(letters.size()) > FieldCellCount(desc.field_data)) {
        *reason = "more letters than the board has cells";
        return false;
    }
    return true;
}

char CFindWords::LetterAt(int cellIndex) const
{
    return cellIndex >= 0 && cellIndex < static_cast<int>(letters.size()) ? letters[static_cast<size_t>(cellIndex)]
                                                                          : '\0';
}

// Tries every cell as the first letter and follows each of the eight directions. A word of n
// letters costs at most n steps per try, as the first mismatch ends it.
bool CFindWords::BoardHasWord(const std::string& word) const
{
    TMiniGameGrid grid;
    if (word.empty() || !FieldGrid(desc.field_data, &grid)) return false;
    const std::string lowered = ToLowerCp1251(word);
    const std::string board = ToLowerCp1251(letters);
    const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.columns; ++col)
            for (const auto& step : steps) {
                size_t k = 0;
                for (int c = col, r = row; k < lowered.size(); ++k, c += step[0], r += step[1]) {
                    const int index = CellIndex(c, r, grid.columns, grid.rows);
                    // A negative index, or a cell past the last letter, ends the run just as a
                    // wrong letter does.
                    if (index < 0 || index >= static_cast<int>(board.size()) ||
                        board[static_cast<size_t>(index)] != lowered[k])
                        break;
                }
                // k reaches the word's length only if no letter failed: for a word of 4 letters
                // that breaks on the third, k stays at 2.
                if (k == lowered.size()) return true;
            }
    return false;
}

hgeVector CFindWords::CellCentreOf(int cellIndex, bool whole) const
{
    TMiniGameGrid grid;
    FieldGrid(desc.field_data, &grid);
    CellKey cell;
    CellFromIndex(&cell.first, &cell.second, cellIndex, grid.columns, grid.rows);
    const hgeVector corner = CellCorner(cell, desc.field_data);
    // For a side of 45, whole gives 22 and otherwise 22.5. The found lines use whole offsets,
    // while the selection geometry uses the exact centre.
    const float half = whole ? static_cast<float>(grid.side / 2) : grid.side * 0.5f;
    return corner + hgeVector(half, half);
}
