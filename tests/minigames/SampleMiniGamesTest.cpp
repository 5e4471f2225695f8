// The sample game's mini-games location as the game ships it: every sub-location's game loads from its record
// with the location's pictures, plays mid-way (compared with a reference capture), is saved, restored to the same
// state and played to its win.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "CBaseListBox.h"
#include "CClassicPuzzle.h"
#include "CFindPairMiniGame.h"
#include "CFindWords.h"
#include "CMemoryGame.h"
#include "COpenSafeGame.h"
#include "CReadWords.h"
#include "CTag.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GlobalMapFormat.h"
#include "LocationFormat.h"
#include "MiniGameMakers.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"
#include "SlidingPuzzleSolver.h"
#include "Utilities.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

constexpr const char* kLocation = "minigames";
constexpr const char* kFolder = "Data/Maps/minigames";

class SampleMiniGames : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        // The particles' randomness, the same whichever tests ran before.
        g_Hge->Random_Seed(1);
        for (const char* folder : {kFolder, "Data/Textures/MiniGames", "Data/Scripts/Animations"}) ServeSampleFolder(folder);
        for (const char* file : {"Data/Textures/anim_cursor.png", "Data/Textures/sheet.png"}) ServeSampleFile(file);
        // The location is looked for under the lower-case folder name the game flow uses.
        vfs_.Add(LocationFilePath(kLocation, kLocationMainFile), SampleFile(std::string(kFolder) + "/main.xml"));
        UseSampleServices();
        AnimationManager::LoadAnimations("Data/Scripts/Animations/Animations.xml");
        LoadHud(Ctrl("<type>Button</type><name>template_btn</name><visible>0</visible>") +
                Ctrl("<type>Button</type><name>Image</name><latch>1</latch><visible>0</visible>") +
                Ctrl("<type>Button</type><name>Picture</name><latch>1</latch><visible>0</visible>") +
                Ctrl("<type>Button</type><name>Cells</name><latch>1</latch><visible>0</visible>"));
        WireTemplateButton();
        World().SwitchLocation((std::string(kFolder) + "/Objects.xml").c_str(), (std::string(kFolder) + "/Objects.res").c_str());
        ASSERT_TRUE(LoadLocationDescription(kLocation, &location_));
        // The scene's backdrop comes from the location's own resources, as the game records name it.
        locationResources_ = std::make_unique<hgeResourceManager>(location_.Resources.c_str());
        backdrop_ = locationResources_->GetSprite("spt_mg_backdrop");
        ASSERT_NE(backdrop_, nullptr);
        ResetGameMakers();
        InstallMiniGameMakers();
    }
    void TearDown() override
    {
        ResetGameMakers();
        backdrop_ = nullptr;
        locationResources_.reset();
        MiniGameTest::TearDown();
    }
    static std::string SampleFile(const std::string& path)
    {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void ServeSampleFile(const std::string& path) { vfs_.Add(path, SampleFile(path)); }

    // The game of the sub-location whose record has the kind, made by the factory and started as the flow
    // starts it (from the saved result when given).
    template <class Game>
    std::unique_ptr<Game> Start(int kind, GameResult* saved = nullptr)
    {
        for (const TSubLocation& sub : location_.Location) {
            const TGame& record = sub.Games.at(0);
            if (record.game_type != kind) continue;
            std::unique_ptr<Game> game(dynamic_cast<Game*>(CreateGame(kind)));
            EXPECT_NE(game, nullptr) << kind;
            if (!game) return nullptr;
            record_ = record;
            EXPECT_TRUE(StartGame(*game, record.path, record.game_params, saved)) << record.path;
            return game;
        }
        ADD_FAILURE() << "no game of kind " << kind;
        return nullptr;
    }
    // The screen compared with the reference of the mini-games' fixtures.
    void ExpectScreen(const char* name) { ExpectRegionMatchesReference(LastScreen(), 0, 0, 1024, 768, name, 8, "minigames"); }
    // The saved state of a game, and that the game restored from it saves the same text.
    template <class Game>
    std::unique_ptr<Game> SaveAndRestore(int kind, Game& game)
    {
        GameResult saved;
        game.SaveState(&saved);
        EXPECT_FALSE(saved.game_state.empty());
        saved.score = ScoreCounter.total;
        std::unique_ptr<Game> restored = Start<Game>(kind, &saved);
        GameResult again;
        if (restored) restored->SaveState(&again);
        EXPECT_EQ(again.game_state, saved.game_state) << "the restored game is the saved one";
        EXPECT_EQ(ScoreCounter.total, saved.score);
        return restored;
    }
    void ClickCell(CPuzzleGame& game, CellKey cell)
    {
        const hgeVector at = CellCentre(cell, game.desc.field_data);
        ClickGame(game, at.x, at.y);
    }

    TLocation location_;
    std::unique_ptr<hgeResourceManager> locationResources_;
};

TEST_F(SampleMiniGames, EverySubLocationHoldsOneGameOfItsOwnKindChosenOnTheMap)
{
    std::vector<int> kinds;
    for (const TSubLocation& sub : location_.Location) {
        ASSERT_EQ(sub.Games.size(), 1u);
        const TGame& game = sub.Games[0];
        kinds.push_back(game.game_type);
        EXPECT_FALSE(game.game_desc.empty());
        EXPECT_EQ(game.game_behavior, (std::vector<std::string>{"global_map", "game"}));
        ASSERT_EQ(game.Backgrounds.size(), 1u);
        EXPECT_NE(locationResources_->GetSprite(game.Backgrounds[0].c_str()), nullptr);
    }
    EXPECT_EQ(kinds, (std::vector<int>{5, 10, 11, 12, 13, 15, 16, 17}));

    // The map: one room with a place for each sub-location, none over another.
    ASSERT_EQ(location_.Players_Desc_Blocks.size(), 1u);
    TGlobalRoomDesc map;
    ASSERT_TRUE(map.LoadMapRoomsFile(location_.Players_Desc_Blocks[0].global_map.c_str()));
    ASSERT_EQ(map.Rooms.size(), 1u);
    EXPECT_NE(locationResources_->GetSprite(map.Rooms[0].back_sprite.c_str()), nullptr);
    const std::vector<TGlobalMapSub>& places = map.Rooms[0].location;
    ASSERT_EQ(places.size(), location_.Location.size());
    // In any order (the sample lists them last to first, so the map's caption names the next to play).
    std::vector<int> numbers;
    for (const TGlobalMapSub& place : places) numbers.push_back(place.n);
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i)) << "a place a sub-location";
    for (size_t i = 0; i < places.size(); ++i) {
        const hgeVector centre = places[i].position + hgeVector(places[i].rect.right / 2.0f, places[i].rect.bottom / 2.0f);
        for (size_t j = 0; j < places.size(); ++j) EXPECT_EQ(places[j].IsUnderMouse(centre), i == j) << i << " " << j;
        EXPECT_GE(places[i].position.x, 0.0f);
        EXPECT_LE(places[i].position.x + places[i].rect.right, 1024.0f);
    }
}

TEST_F(SampleMiniGames, SwapPuzzle)
{
    auto game = Start<CPuzzleGame>(GameKind::Puzzle);
    ASSERT_TRUE(game);
    // A fixed layout for the capture: two pieces home, the rest away.
    const std::map<CellKey, int> layout = {{{0, 0}, 0}, {{1, 0}, 2}, {{2, 0}, 1}, {{0, 1}, 4}, {{1, 1}, 5},
                                           {{2, 1}, 7}, {{0, 2}, 8}, {{1, 2}, 6}, {{2, 2}, 3}};
    GameResult fixed = FieldState(layout);
    game = Start<CPuzzleGame>(GameKind::Puzzle, &fixed);
    ClickCell(*game, {1, 0});
    RunGame(*game, 1, {MoveAt(1, 380, 350)});
    ExpectScreen("swap_puzzle.png");
    ClickCell(*game, {2, 0});
    EXPECT_EQ(ScoreCounter.total, 45) << "both home: 25 + 2 x 10";

    auto restored = SaveAndRestore(GameKind::Puzzle, *game);
    ASSERT_TRUE(restored);
    for (int guard = 0; guard < 20 && !restored->IsSolved(); ++guard)
        for (const auto& [cell, content] : restored->cells) {
            if (restored->IsHome(cell, content.pieceId)) continue;
            CellKey holder = kNoCell;
            restored->CellOfPiece(CellIndexOf(cell, restored->desc.field_data), &holder);
            ClickCell(*restored, cell);
            ClickCell(*restored, holder);
            break;
        }
    RunGame(*restored, 1);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_GE(ScoreCounter.total, 45 + 500);
}

TEST_F(SampleMiniGames, FifteenPuzzle)
{
    auto game = Start<CTag>(GameKind::Tag);
    ASSERT_TRUE(game);
    // A fixed solvable deal for the capture: the plain order with the hole walked around the last square.
    std::map<CellKey, int> layout;
    for (int i = 0; i < 16; ++i) layout[{i % 4, i / 4}] = i;
    for (auto [a, b] : {std::pair<CellKey, CellKey>{{3, 3}, {3, 2}}, {{3, 2}, {2, 2}}, {{2, 2}, {2, 3}}})
        std::swap(layout[a], layout[b]);
    GameResult fixed = FieldState(layout);
    game = Start<CTag>(GameKind::Tag, &fixed);
    ClickCell(*game, {1, 3});  // slides 14 right into the hole
    RunGame(*game, 6, {MoveAt(1, 900, 700)});
    ExpectScreen("fifteen_puzzle.png");

    auto restored = SaveAndRestore(GameKind::Tag, *game);
    ASSERT_TRUE(restored);
    std::vector<int> pieceAt(16);
    for (const auto& [cell, content] : restored->cells) pieceAt[static_cast<size_t>(cell.second * 4 + cell.first)] = content.pieceId;
    const std::vector<int> path = SolveSlidingPuzzle(pieceAt, 4, 4, CTag::kHolePiece);
    ASSERT_FALSE(path.empty());
    for (int cell : path) ClickCell(*restored, {cell % 4, cell / 4});
    RunGame(*restored, 2);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_EQ(ScoreCounter.total, 800);
}

TEST_F(SampleMiniGames, WordSearch)
{
    auto game = Start<CFindWords>(GameKind::FindWords);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->findListBox->GetItemCount(), 6) << "every listed word lies on the board";
    ASSERT_NE(game->wordLineSprite, nullptr);
    // Finds each listed word on the board and selects it from its first letter to its last.
    auto find = [&](CFindWords& words, const std::string& word) {
        const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
        for (int start = 0; start < 36; ++start)
            for (const auto& step : steps) {
                int c = start % 6, r = start / 6;
                size_t k = 0;
                for (; k < word.size(); ++k, c += step[0], r += step[1])
                    if (c < 0 || c >= 6 || r < 0 || r >= 6 || words.LetterAt(r * 6 + c) != word[k]) break;
                if (k < word.size()) continue;
                const hgeVector a = CellCentre({start % 6, start / 6}, words.desc.field_data);
                const hgeVector b = CellCentre({c - step[0], r - step[1]}, words.desc.field_data);
                RunGame(words, 8, {MoveAt(1, a.x, a.y), PressAt(2), ReleaseAt(3), MoveAt(4, b.x, b.y), PressAt(6),
                                   ReleaseAt(7)});
                return;
            }
        ADD_FAILURE() << word << " is not on the board";
    };
    find(*game, "SKY");
    find(*game, "CHEST");
    // Mid-selection of MOON, for the capture: the line follows the mouse.
    const hgeVector m = CellCentre({1, 1}, game->desc.field_data), n = CellCentre({3, 1}, game->desc.field_data);
    RunGame(*game, 6, {MoveAt(1, m.x, m.y), PressAt(2), ReleaseAt(3), MoveAt(4, n.x, n.y)});
    ExpectScreen("word_search.png");
    RunGame(*game, 3, {PressAt(1), ReleaseAt(2)});  // ends MOO: not listed
    EXPECT_EQ(game->foundWords.size(), 2u);
    EXPECT_EQ(ScoreCounter.total, 8 * 20);

    auto restored = SaveAndRestore(GameKind::FindWords, *game);
    ASSERT_TRUE(restored);
    for (const char* word : {"STAR", "MOON", "KEY", "GOLD"}) find(*restored, word);
    RunGame(*restored, 1);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_EQ(ScoreCounter.total, 23 * 20);
}

TEST_F(SampleMiniGames, LetterRows)
{
    auto game = Start<CReadWords>(GameKind::ReadWords);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->rows.size(), 3u);
    // A fixed scramble for the capture: each word turned round.
    for (LetterRow& row : game->rows) {
        row.tiles.clear();
        const std::string word = ToLowerCp1251(row.word);
        for (auto letter = word.rbegin(); letter != word.rend(); ++letter) row.tiles.push_back(game->letterTiles.at(*letter));
    }
    auto tile = [&](CReadWords& rows, int row, int column) {
        const hgeVector corner = rows.TileCorner(row, column);
        ClickGame(rows, corner.x + 28, corner.y + 28);
    };
    auto solve = [&](CReadWords& rows, int row) {
        for (int guard = 0; guard < 10 && !rows.RowSpellsWord(rows.rows[static_cast<size_t>(row)]); ++guard) {
            const LetterRow& letters = rows.rows[static_cast<size_t>(row)];
            const std::string word = ToLowerCp1251(letters.word);
            for (size_t i = 0; i < word.size(); ++i) {
                if (letters.tiles[i].letter == word[i]) continue;
                size_t j = i + 1;
                while (letters.tiles[j].letter != word[i]) ++j;
                tile(rows, row, static_cast<int>(i));
                tile(rows, row, static_cast<int>(j));
                break;
            }
        }
        RunGame(rows, 40);  // the flights land and the row fades out
    };
    tile(*game, 2, 0);  // KEY reversed is YEK: Y and K trade places
    EXPECT_EQ(game->selectedRow, 2);
    RunGame(*game, 1, {MoveAt(1, game->TileCorner(2, 2).x + 28, game->TileCorner(2, 2).y + 28)});
    tile(*game, 2, 2);
    RunGame(*game, 10, {MoveAt(1, game->TileCorner(0, 1).x + 28, game->TileCorner(0, 1).y + 28)});
    ExpectScreen("letter_rows.png");  // KEY fading out, a tile of LAMP under the mouse
    EXPECT_EQ(ScoreCounter.total, 3 * 25);
    RunGame(*game, 30);
    EXPECT_EQ(game->rows.size(), 2u);

    auto restored = SaveAndRestore(GameKind::ReadWords, *game);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->rows.size(), 2u);
    solve(*restored, 0);
    solve(*restored, 0);
    RunGame(*restored, 1);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_EQ(ScoreCounter.total, 11 * 25);
}

TEST_F(SampleMiniGames, Jigsaw)
{
    auto game = Start<CClassicPuzzle>(GameKind::ClassicPuzzle);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->pieces.size(), 6u);
    // A fixed scatter, side by side, with their turns for the capture.
    auto spread = [](CClassicPuzzle& jigsaw, bool turn) {
        int i = 0;
        for (auto& [corner, piece] : jigsaw.loosePieces) {
            piece.x = 560.0f + 120.0f * static_cast<float>(i % 2);
            piece.y = 200.0f + 130.0f * static_cast<float>(i / 2);
            if (turn) piece.turns = 1 + i % 4;
            ++i;
        }
    };
    spread(*game, true);
    // Turns the piece to upright with right clicks, then drags it home.
    auto place = [&](CClassicPuzzle& jigsaw, PiecePoint corner) {  // a copy: the key leaves the map as it snaps
        LoosePiece& piece = jigsaw.loosePieces.at(corner);
        const hgeVector from(piece.x, piece.y), to = jigsaw.HomeCentre(corner);
        std::vector<ScriptedInput> script = {MoveAt(1, from.x, from.y)};
        for (int k = 0; k < (CClassicPuzzle::kUpright - piece.turns); ++k) {
            ScriptedInput down = PressAt(2 + 2 * k), up = ReleaseAt(3 + 2 * k);
            down.key = up.key = HGEK_RBUTTON;
            script.push_back(down);
            script.push_back(up);
        }
        const int at = 10;
        script.push_back(PressAt(at));
        for (int k = 1; k <= 4; ++k)
            script.push_back(MoveAt(at + 1 + k, from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4));
        script.push_back(ReleaseAt(at + 7));
        RunGame(jigsaw, at + 9, script);
        EXPECT_EQ(jigsaw.placedPieces.count(corner), 1u) << corner.x << "," << corner.y;
    };
    place(*game, game->loosePieces.begin()->first);
    place(*game, std::next(game->loosePieces.begin(), 2)->first);
    RunGame(*game, 1, {MoveAt(1, 900, 700)});
    ExpectScreen("jigsaw.png");
    EXPECT_EQ(ScoreCounter.total, 100);

    auto restored = SaveAndRestore(GameKind::ClassicPuzzle, *game);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->placedPieces.size(), 2u);
    spread(*restored, false);
    for (int guard = 0; guard < 10 && !restored->loosePieces.empty(); ++guard)
        place(*restored, restored->loosePieces.begin()->first);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_EQ(ScoreCounter.total, 300);
}

TEST_F(SampleMiniGames, FindPairs)
{
    auto game = Start<CFindPairMiniGame>(GameKind::FindPairMiniGame);
    ASSERT_TRUE(game);
    auto click = [&](CFindPairMiniGame& pairs, float x, float y) { ClickGame(pairs, x, y); };
    click(*game, 180, 260);
    click(*game, 520, 560);  // the two reds
    RunGame(*game, 60);      // their found effect ends
    click(*game, 420, 230);  // a blue chosen, glowing
    RunGame(*game, 1, {MoveAt(1, 610, 300)});  // a green under the mouse, glowing too
    ExpectScreen("find_pairs.png");
    EXPECT_EQ(ScoreCounter.total, 50);

    auto restored = SaveAndRestore(GameKind::FindPairMiniGame, *game);
    ASSERT_TRUE(restored);
    click(*restored, 420, 230);
    click(*restored, 680, 480);
    click(*restored, 610, 300);
    click(*restored, 150, 520);
    RunGame(*restored, 1);
    EXPECT_TRUE(restored->IsFinished()) << "only the vase is left";
    EXPECT_EQ(ScoreCounter.total, 150);
}

TEST_F(SampleMiniGames, Memory)
{
    auto game = Start<CMemoryGame>(GameKind::MemoryGame);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->ObjectsLeft(), 6);
    GameResult fixed;
    fixed.game_state = "<Serialize size=\"6\">"
                       "<block><type_obj>card_sun</type_obj><index>0</index></block>"
                       "<block><type_obj>card_moon</type_obj><index>1</index></block>"
                       "<block><type_obj>card_star</type_obj><index>2</index></block>"
                       "<block><type_obj>card_moon</type_obj><index>3</index></block>"
                       "<block><type_obj>card_star</type_obj><index>4</index></block>"
                       "<block><type_obj>card_sun</type_obj><index>5</index></block></Serialize>";
    game = Start<CMemoryGame>(GameKind::MemoryGame, &fixed);
    ASSERT_EQ(game->ObjectsLeft(), 6);
    auto place = [](int index) { return hgeVector(230.0f + 110 * (index % 3) + 50, 220.0f + 110 * (index / 3) + 50); };
    auto click = [&](CMemoryGame& memory, int index) { ClickGame(memory, place(index).x, place(index).y); };
    click(*game, 1);
    click(*game, 3);  // the moons
    click(*game, 0);  // the sun, face up
    RunGame(*game, 30, {MoveAt(1, 900, 700)});
    ExpectScreen("memory.png");
    EXPECT_EQ(ScoreCounter.total, 100);

    auto restored = SaveAndRestore(GameKind::MemoryGame, *game);
    ASSERT_TRUE(restored);
    for (int index : {0, 5, 2, 4}) click(*restored, index);
    RunGame(*restored, 1);
    EXPECT_TRUE(restored->IsFinished());
    EXPECT_EQ(ScoreCounter.total, 300);
}

// The sample's cards: a card turned down by the player shows its face a moment first, so the card turned up after
// it is seen beside it (the game turns the first down at the second's click); a dealt board lies face down at once.
TEST_F(SampleMiniGames, MemoryShowsANonMatchingPairSideBySideAndDealsFaceDown)
{
    GameResult fixed;
    fixed.game_state = "<Serialize size=\"6\">"
                       "<block><type_obj>card_sun</type_obj><index>0</index></block>"
                       "<block><type_obj>card_moon</type_obj><index>1</index></block>"
                       "<block><type_obj>card_star</type_obj><index>2</index></block>"
                       "<block><type_obj>card_moon</type_obj><index>3</index></block>"
                       "<block><type_obj>card_star</type_obj><index>4</index></block>"
                       "<block><type_obj>card_sun</type_obj><index>5</index></block></Serialize>";
    auto game = Start<CMemoryGame>(GameKind::MemoryGame, &fixed);
    ASSERT_TRUE(game);
    auto centre = [](int index) { return hgeVector(230.0f + 110 * (index % 3) + 50, 220.0f + 110 * (index / 3) + 50); };
    // The back is green with darker stripes, the sun's face cream, the moon's dark blue.
    auto looksLike = [&](int index, uint32_t colour) {
        const hgeVector at = centre(index) + hgeVector(-30, -30);
        return SameColour(PixelAt(static_cast<int>(at.x), static_cast<int>(at.y)), colour, 40);
    };
    constexpr uint32_t kBack = 0xFF2A6A4Au, kSun = 0xFFF8F0D8u, kMoon = 0xFF203060u;
    RunGame(*game, 2, {MoveAt(1, 900, 700)});
    for (int index = 0; index < 6; ++index) EXPECT_TRUE(looksLike(index, kBack)) << index << ": dealt face down";

    ClickGame(*game, centre(0).x, centre(0).y);
    RunGame(*game, 20, {MoveAt(1, 900, 700)});
    EXPECT_TRUE(looksLike(0, kSun)) << "the sun turned up";
    ClickGame(*game, centre(1).x, centre(1).y);  // a moon: no pair
    RunGame(*game, 20, {MoveAt(1, 900, 700)});
    EXPECT_TRUE(looksLike(0, kSun)) << "the sun is still seen";
    EXPECT_TRUE(looksLike(1, kMoon)) << "beside the moon";
    RunGame(*game, 60, {MoveAt(1, 900, 700)});
    EXPECT_TRUE(looksLike(0, kBack)) << "then the sun has turned down";
    EXPECT_TRUE(looksLike(1, kMoon));
}

TEST_F(SampleMiniGames, OpenSafe)
{
    auto game = Start<COpenSafeGame>(GameKind::OpenSafeGame);
    ASSERT_TRUE(game);
    auto turn = [&](COpenSafeGame& safe, int dial, int times) {
        const TSpriteStates& d = safe.wordsDesc.Sprites_Desc_States.at(static_cast<size_t>(dial));
        for (int k = 0; k < times; ++k) ClickGame(safe, d.position.x + 50, d.position.y + 50);
    };
    turn(*game, 0, 2);
    turn(*game, 2, 1);
    RunGame(*game, 1, {MoveAt(1, 380, 445)});  // over the button
    ExpectScreen("open_safe.png");
    ClickGame(*game, 380, 445);
    EXPECT_FALSE(game->IsFinished()) << "the third dial is not there yet";

    auto restored = SaveAndRestore(GameKind::OpenSafeGame, *game);
    ASSERT_TRUE(restored);
    turn(*restored, 2, 2);
    ClickGame(*restored, 380, 445);
    EXPECT_TRUE(restored->IsFinished());
}

}  // namespace
