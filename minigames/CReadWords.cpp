/*
 * Runs a board of scrambled words from loading to the last solved row. Load and Restore both
 * reset, read the description with its letter set and build the rows; Restore then adds the saved
 * solved words, whose rows Init takes off the board. Update turns mouse releases into a selection
 * or a swap, and a swap that spells the word starts a fade, at whose end BuildFindList drops the
 * row. The hidden find list carries the win test: the game finishes when it is empty. Row indices
 * kept between frames hold only until BuildFindList renumbers the rows.
 */
#include "CReadWords.h"

#include <algorithm>

#include <utility>

#include "CBaseListBox.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "GameResult.h"
#include "GoalPromts.h"
#include "GuiSound.h"
#include "MiniGameParams.h"
#include "MiniGameStateFormat.h"
#include "MiniGameTrace.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ScoreAccumulator.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// Full alpha over white.
constexpr DWORD kTileColour = 0xFFFFFFFF;

}  // namespace

CReadWords::CReadWords()
{
    gameKind = GameKind::ReadWords;
}

CReadWords::~CReadWords()
{
    // The flights draw the letter set's sprites: they end before the set goes.
    CReadWords::ReleaseMoveParticles();
    // The list belongs to the base class, so it would outlive letterResources, which is destroyed
    // with this class's own members.
    moves.clear();
}

bool CReadWords::Init()
{
    CFieldMiniGame::Init();
    MarkSolvedRows();
    BuildFindList();
    charScore = IntParam(*this, "char_score");
    fadeSpeed = FloatParam(*this, "fade_out_coeff");
    placeDescText = ShowPlaceDescription();
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string letters, utf8;
        for (const LetterTile& tile : rows[r].tiles) letters += tile.letter;
        AnsiToUtf8(letters, &utf8);
        TraceMiniGame("letter-row", FormatString("%d %s", static_cast<int>(r), utf8.c_str()));
    }
    return true;
}

bool CReadWords::Update(float dt)
{
    const bool flying = CFieldMiniGame::Update(dt);
    if (findListBox) {
        findListBox->SetVisible(false);
        // A solved word stays in the list until its fade ends and BuildFindList refills it, so the
        // win waits for the last row to vanish.
        finished = playable && findListBox->GetItemCount() == 0;
    }
    if (finished) {
        FireGoalPromts(*this);
        // The flag is worked out anew at each update, so an open dialog only holds the finish back
        // until the stack is empty.
        finished = IsModalDialogStackEmpty();
    }
    if (placeDescText) placeDescText->SetVisible(true);

    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    std::tie(hoverRow, hoverCol) = LetterAt(mx, my);
    // A click counts on the release, at the tile then under the mouse, so the hover must be found
    // before this call.
    if (lastLeftDown && !down) OnRelease(hoverRow, hoverCol);
    lastLeftDown = down;

    // The fade waits until no tiles of a swap are in flight. fadeRow is cleared before the rebuild
    // because the rows are about to be renumbered.
    if (fadeRow != -1 && movingRow == -1) {
        // Without a fade speed the row would never leave and the game never end: it leaves at once.
        const bool fading = fadeSpeed > 0.0f && MoveTowardValue(&fadeAlpha, 0.0f, fadeSpeed);
        if (!fading) {
            fadeAlpha = 0.0f;
            fadeRow = -1;
            BuildFindList();
        }
    }
    if (remainingText && findListBox) remainingText->SetText(FormatString("%d", static_cast<int>(rows.size())));
    return flying;
}

// With tile (2, 0) selected, a release on (2, 3) swaps the two, one on (2, 0) deselects, one on
// another row moves the selection there, and one off the tiles drops it.
void CReadWords::OnRelease(int row, int column)
{
    if (row < 0 || column < 0) {
        ClearSelection();
        return;
    }
    // A solved row waits for its fade: swapping it again would solve and pay it twice.
    if (row == fadeRow) return;
    if (selectedRow < 0 || row != selectedRow) {
        selectedRow = row;
        selectedCol = column;
        return;
    }
    if (column == selectedCol) {
        ClearSelection();
        return;
    }
    SwapLetters(row, column, selectedCol);
}

void CReadWords::SwapLetters(int row, int a, int b)
{
    // The old flights end before the new swap is recorded, since ReleaseMoveParticles resets the
    // moving row and columns set below.
    ReleaseMoveParticles();
    moves.clear();
    PlayGuiSound(kOperationSound);
    LetterRow& letters = rows[static_cast<size_t>(row)];
    std::swap(letters.tiles[static_cast<size_t>(a)], letters.tiles[static_cast<size_t>(b)]);
    // The tiles have already changed places in the row, so the one now at b starts from the corner
    // of a, and the other way round.
    AddFlight(letters.tiles[static_cast<size_t>(b)].normal, -1, TileCorner(row, a), TileCorner(row, b));
    AddFlight(letters.tiles[static_cast<size_t>(a)].normal, -1, TileCorner(row, b), TileCorner(row, a));
    movingRow = row;
    movingColA = a;
    movingColB = b;
    ClearSelection();
    if (!RowSpellsWord(letters)) return;
    // Score and solved mark are given at once, before flight and fade: with a char_score of 10,
    // five letters pay 50. A state saved during the fade thus already holds the word.
    AddScore(charScore * static_cast<int>(letters.tiles.size()), false);
    fadeAlpha = kFadeStartAlpha;
    fadeRow = row;
    solvedWords.insert(letters.word);
}

void CReadWords::ClearSelection()
{
    selectedRow = -1;
    selectedCol = -1;
}

void CReadWords::Render()
{
    const int drawn = std::min(static_cast<int>(rows.size()), RowLimit());
    for (int r = 0; r < drawn; ++r) {
        const LetterRow& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.tiles.size()); ++c) {
            // RenderFlights draws these two on their way; drawn here as well, they would also show
            // at their destinations.
            if (r == movingRow && (c == movingColA || c == movingColB)) continue;
            const LetterTile& tile = row.tiles[static_cast<size_t>(c)];
            const bool lit = (r == hoverRow && c == hoverCol) || (r == selectedRow && c == selectedCol);
            DWORD colour = kTileColour;
            // The alpha goes into the top byte: 128.0 gives 0x80FFFFFF, half-transparent with the
            // picture's own colours kept.
            if (r == fadeRow) colour = static_cast<DWORD>(static_cast<int>(fadeAlpha)) << 24 | 0xFFFFFFu;
            const hgeVector corner = TileCorner(r, c);
            DrawSprite(lit ? tile.highlighted : tile.normal, corner.x, corner.y, 0.0f, 1.0f, 0.0f, colour);
        }
    }
    RenderFlights();
}

bool CReadWords::Load(const TGame& game)
{
    Reset();
    playable = false;
    if (!LoadDesc(game.path.c_str())) {
        g_Hge->System_Log("Mini-game: cannot read the description %s", game.path.c_str());
        return false;
    }
    // A letter set that fails to load still lets LoadDesc return true; the rows emptied by Reset
    // then stay empty and AcceptRows refuses the game.
    return playable = AcceptRows(game.path);
}

// The description's path comes from spare_text and the solved words from game_state; playable
// turns true only after both were read and some row is still unsolved.
bool CReadWords::Restore(const GameResult& result, bool /*flag*/)
{
    Reset();
    playable = false;
    if (!LoadDesc(result.spare_text.c_str()) || !AcceptRows(result.spare_text)) return false;
    if (!Deserialize(result.game_state.c_str())) return false;
    // Rows saved all solved were paid already: restored, they would be won again on the first frame. Refused,
    // so the flow deals the game afresh.
    const bool allSolved =
        std::all_of(rows.begin(), rows.end(), [this](const LetterRow& row) { return solvedWords.count(row.word) > 0; });
    if (allSolved) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        solvedWords.clear();
        return false;
    }
    return playable = true;
}

bool CReadWords::AcceptRows(const std::string& path) const
{
    if (rows.empty()) {
        g_Hge->System_Log("Mini-game: %s refused: no row can be made from its words and letters", path.c_str());
        return false;
    }
    // LetterAt finds no tile when either side is zero, so such rows could never be clicked.
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f) {
        g_Hge->System_Log("Mini-game: %s refused: its letters have no size", path.c_str());
        return false;
    }
    return true;
}

std::string CReadWords::GetProgressText()
{
    const int solved = static_cast<int>(solvedWords.size());
    return FormatString("(%d/%d)", solved, solved + static_cast<int>(rows.size()));
}

void CReadWords::ReleaseMoveParticles()
{
    CFieldMiniGame::ReleaseMoveParticles();
    movingRow = movingColA = movingColB = -1;
}

// Saves the solved words alone, not the order of the letters. The rows keep words in the code page
// and the state holds UTF-8, so Deserialize converts them back to match the rows again.
bool CReadWords::Serialize(std::string* text)
{
    TSVecStringSerialize state;
    for (const std::string& word : solvedWords) {
        std::string utf8;
        AnsiToUtf8(word, &utf8);
        state.serialize_string.push_back(utf8);
    }
    return WriteMiniGameState(state, text);
}

bool CReadWords::Deserialize(const char* text)
{
    TiXmlDocument document;
    if (!ParseXmlText(text, &document)) return false;
    solvedWords.clear();
    TSVecStringSerialize state;
    if (!ReadMiniGameState(text, &state)) return false;
    for (const std::string& utf8 : state.serialize_string) {
        std::string word;
        Utf8ToAnsi(utf8, &word);
        solvedWords.insert(word);
    }
    return true;
}

bool CReadWords::LoadDesc(const char* path)
{
    if (!path || !LoadReadWordsDesc(path, &readDesc)) return false;
    if (LoadLetters()) BuildRows();
    return true;
}

bool CReadWords::LoadLetters()
{
    TLettersDesc letters;
    if (!LoadLettersDesc(readDesc.Letters.c_str(), &letters)) return false;
    // The rows point into the old set's sprites.
    rows.clear();
    letterTiles.clear();
    letterResources = std::make_unique<hgeResourceManager>(letters.Resources.c_str());
    for (const std::string& entry : letters.Letters) {
        TLetterEntry parts;
        // An entry needs its letter and three pictures.
        if (std::count(entry.begin(), entry.end(), kLetterEntrySeparator) < 3 || !SplitLetterEntry(entry, &parts))
            continue;
        std::string letter;
        Utf8ToAnsi(parts.letter_text, &letter);
        if (letter.empty()) continue;
        LetterTile tile;
        // The first byte of the converted text is the key, and a later entry for the same letter
        // replaces the earlier one.
        tile.letter = letter[0];
        tile.normal = letterResources->GetSprite(parts.normal_sprite.c_str());
        tile.second = letterResources->GetSprite(parts.second_sprite.c_str());
        tile.highlighted = letterResources->GetSprite(parts.selected_sprite.c_str());
        if (tile.highlighted) tileSize = hgeVector(tile.highlighted->GetWidth(), tile.highlighted->GetHeight());
        letterTiles[tile.letter] = tile;
    }
    return true;
}

void CReadWords::BuildRows()
{
    rows.clear();
    // One seed for all the rows' scrambles.
    SeedGameRandom(GameRandomClock());
    for (const std::string& utf8 : readDesc.words) {
        std::string word;
        Utf8ToAnsi(utf8, &word);
        std::string rest = word, scrambled;
        while (!rest.empty()) {
            const size_t p = static_cast<size_t>(RandomInt(0, static_cast<int>(rest.size()) - 1, false));
            scrambled += rest[p];
            rest.erase(p, 1);
        }
        // A scramble that begins like its word is changed at the front: "cta" for "cat" becomes
        // "tca". A one-letter word cannot be scrambled and is left to MarkSolvedRows.
        if (scrambled.size() > 1 && scrambled[0] == word[0]) std::swap(scrambled[0], scrambled[1]);
        LetterRow row;
        row.word = word;
        bool complete = true;
        // Tiles are looked up in lower case, so the letter set must list lower-case letters; one
        // letter without a tile drops the whole word.
        for (const char letter : ToLowerCp1251(scrambled)) {
            const auto tile = letterTiles.find(letter);
            if (tile == letterTiles.end()) {
                complete = false;
                break;
            }
            row.tiles.push_back(tile->second);
        }
        if (complete) rows.push_back(std::move(row));
    }
}

// Catches rows that spell their word without any swap, such as a one-letter word; they leave the
// board without paying a score.
void CReadWords::MarkSolvedRows()
{
    for (const LetterRow& row : rows)
        if (RowSpellsWord(row)) solvedWords.insert(row.word);
}

void CReadWords::BuildFindList()
{
    if (!findListBox) return;
    findListBox->Clear();
    std::vector<LetterRow> left;
    int selected = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (solvedWords.count(rows[r].word)) continue;
        // With row 1 solved and row 3 selected, rows 0 and 2 are already kept at this point, so
        // the selection becomes 2.
        if (static_cast<int>(r) == selectedRow) selected = static_cast<int>(left.size());
        left.push_back(std::move(rows[r]));
    }
    rows = std::move(left);
    // The selected tile moves up with its row; a row that leaves takes its selection along.
    selectedRow = selected;
    if (selected < 0) selectedCol = -1;
    // The tile under the mouse is found again at the next update.
    hoverRow = hoverCol = -1;
    for (const LetterRow& row : rows) {
        const std::string lowered = ToLowerCp1251(row.word);
        bool solved = false;
        for (const std::string& word : solvedWords) solved = solved || ToLowerCp1251(word) == lowered;
        if (solved) continue;
        findListBox->AddItem(FormatString("%s", row.word.c_str()), 0);
        // Tested after the add, so one unsolved word is listed even at a find count of 0; an empty
        // list would end the game.
        if (findListBox->GetItemCount() >= findCount) break;
    }
}

// Works TileCorner backwards. For an area at (100, 50), 400 wide, with 40 by 40 tiles and five
// letters, the row starts at 100 + (400 - 200) / 2 = 200, so the point (290, 135) gives row 85 /
// 40 = 2 and column 90 / 40 = 2.
std::pair<int, int> CReadWords::LetterAt(float x, float y) const
{
    const std::pair<int, int> none{-1, -1};
    const hgeVector& at = readDesc.position;
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f || y < at.y || x < at.x) return none;
    const int row = static_cast<int>((y - at.y) / tileSize.y);
    if (row >= static_cast<int>(rows.size()) || row >= RowLimit()) return none;
    if (x > at.x + readDesc.width || y > at.y + readDesc.height) return none;
    const int n = static_cast<int>(rows[static_cast<size_t>(row)].tiles.size());
    const float d = x - (at.x + (readDesc.width - static_cast<float>(n) * tileSize.x) * 0.5f);
    // The cast below rounds toward zero, so a point just left of the row would otherwise pass as
    // column 0.
    if (d < 0.0f) return none;
    const int column = static_cast<int>(d / tileSize.x);
    return column < n ? std::pair{row, column} : none;
}

// Centres the row by its own letter count. LetterAt uses the same formula, and the two must change
// together or clicks would miss the drawn tiles. A row out of range is placed as if it had no
// letters.
hgeVector CReadWords::TileCorner(int row, int column) const
{
    const int n = row >= 0 && row < static_cast<int>(rows.size()) ? static_cast<int>(rows[static_cast<size_t>(row)].tiles.size()) : 0;
    return hgeVector(readDesc.position.x + (readDesc.width - static_cast<float>(n) * tileSize.x) * 0.5f +
                         tileSize.x * static_cast<float>(column),
                     readDesc.position.y + tileSize.y * static_cast<float>(row));
}

bool CReadWords::RowSpellsWord(const LetterRow& row) const
{
    std::string letters;
    for (const LetterTile& tile : row.tiles) letters += tile.letter;
    return ToLowerCp1251(letters) == ToLowerCp1251(row.word);
}

// Flights, rows and letter tiles hold plain pointers to sprites of letterResources, so they are
// dropped before it.
void CReadWords::Reset()
{
    ReleaseMoveParticles();
    moves.clear();
    rows.clear();
    solvedWords.clear();
    letterTiles.clear();
    letterResources.reset();
    tileSize = hgeVector();
    hoverRow = hoverCol = selectedRow = selectedCol = -1;
    fadeRow = -1;
    fadeAlpha = 0.0f;
    finished = false;
}
