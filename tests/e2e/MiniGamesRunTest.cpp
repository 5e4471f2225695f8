// The real program on the sample game's mini-games location, each game reached from the main menu through the
// location's map and solved by clicks and drags made from its deal as the trace tells it: played part of the
// way, captured, quit (which saves it), started again (which restores it) and played to its win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "RunScript.h"
#include "SlidingPuzzleSolver.h"
#include "tinyxml.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

constexpr const char* kLocation = "minigames";
constexpr const char* kMap = "Data/Maps/minigames/Global_Map.xml";
constexpr const char* kGames = "Data/Maps/minigames/Games/";
constexpr const char* kObjectsRes = "Data/Maps/minigames/Objects.res";
// The location's map is drawn from frame 237 on: the loader holds each of its two steps 60 frames.
constexpr int kMapClickFrame = 300;

// What the trace told of a game's deal: the state it last wrote, the jigsaw's loose pieces, the letter rows.
struct Deal {
    std::vector<std::string> states;  // every state written, in order
    std::string pieces;
    std::vector<std::string> rows;
};

Deal ReadDeal(const GameRun& run)
{
    Deal deal;
    deal.states = Details(run, "minigame-state");
    const std::vector<std::string> pieces = Details(run, "jigsaw-pieces");
    if (!pieces.empty()) deal.pieces = pieces.back();
    deal.rows = Details(run, "letter-row");
    return deal;
}

// The root element of a description of the sample game, parsed into the document.
const TiXmlElement* LoadDescription(TiXmlDocument* document, const std::string& data, const std::string& file)
{
    EXPECT_TRUE(document->LoadFile((data + "/" + file).c_str())) << file;
    return document->RootElement();
}

int IntOf(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    return e && e->GetText() ? std::atoi(e->GetText()) : 0;
}

Point PositionOf(const TiXmlElement* parent)
{
    const TiXmlElement* p = parent ? parent->FirstChildElement("position") : nullptr;
    return {IntOf(p, "x"), IntOf(p, "y")};
}

// The size of a sprite of a resource script ("Sprite name { ... rect = x, y, w, h ... }").
Point SpriteSize(const std::string& data, const std::string& resFile, const std::string& sprite)
{
    std::ifstream in(data + "/" + resFile);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Sprite " + sprite + " ", 0) != 0) continue;
        int x = 0, y = 0, w = 0, h = 0;
        const size_t rect = line.find("rect =");
        if (rect != std::string::npos && std::sscanf(line.c_str() + rect, "rect = %d, %d, %d, %d", &x, &y, &w, &h) == 4)
            return {w, h};
    }
    ADD_FAILURE() << sprite << " not in " << resFile;
    return {0, 0};
}

// A cell field of a description: its corner, its square cells and its columns.
struct Field {
    Point corner;
    int side = 0;
    int columns = 0;
    int rows = 0;
    Point Centre(int cell) const
    {
        return {corner.x + side * (cell % columns) + side / 2, corner.y + side * (cell / columns) + side / 2};
    }
};

Field ReadField(const std::string& data, const std::string& file)
{
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescription(&document, data, file);
    const TiXmlElement* puzzle = root && root->FirstChildElement("Puzzle") ? root->FirstChildElement("Puzzle") : root;
    const TiXmlElement* field = puzzle ? puzzle->FirstChildElement("field_data") : nullptr;
    Field f;
    f.corner = PositionOf(field);
    const int w = IntOf(field, "width"), h = IntOf(field, "height"), n = IntOf(field, "segments");
    if (n > 0) f.side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(w) * h / n)));
    if (f.side > 0) {
        f.columns = w / f.side;
        f.rows = h / f.side;
    }
    return f;
}

// The piece of each cell of a field's saved state ("fields" blocks of x, y and the piece i), row-major.
std::vector<int> CellLayout(const std::string& state, const Field& field)
{
    std::vector<int> pieceAt(static_cast<size_t>(field.columns * field.rows), -1);
    TiXmlDocument document;
    document.Parse(state.c_str());
    std::vector<const TiXmlElement*> stack = {document.RootElement()};
    while (!stack.empty()) {
        const TiXmlElement* e = stack.back();
        stack.pop_back();
        if (!e) continue;
        int x = -1, y = -1, i = -1;
        if (e->FirstChildElement("x") && e->FirstChildElement("y") && e->FirstChildElement("i")) {
            x = IntOf(e, "x"), y = IntOf(e, "y"), i = IntOf(e, "i");
            if (x >= 0 && x < field.columns && y >= 0 && y < field.rows) pieceAt[static_cast<size_t>(y * field.columns + x)] = i;
            continue;
        }
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) stack.push_back(c);
    }
    return pieceAt;
}

// The bytes of a progress file: numbers of four bytes, little-endian; texts after their length; flags a byte.
struct ProgressBytes {
    std::string bytes;
    ProgressBytes& Int(int32_t v)
    {
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
        return *this;
    }
    ProgressBytes& Str(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        bytes += s;
        return *this;
    }
    ProgressBytes& Bool(bool b)
    {
        bytes += b ? '\x01' : '\0';
        return *this;
    }
};

// One move of a game: the input that makes it, and the frames it takes to settle.
struct Move {
    std::function<void(Script&)> input;
};
using Plan = std::vector<Move>;
using Planner = std::function<Plan(const std::string& data, const Deal& deal)>;

Move Clicks(std::vector<Point> points, int settle = 20)
{
    return {[points, settle](Script& s) {
        for (const Point& p : points) s.Click(p).Wait(4);
        s.Wait(settle);
    }};
}

// The swap puzzle: a piece away from home traded with the one in its home cell, until all are home.
Plan PlanSwapPuzzle(const std::string& data, const Deal& deal)
{
    const Field field = ReadField(data, std::string(kGames) + "puzzle.xml");
    std::vector<int> pieceAt = CellLayout(deal.states.back(), field);
    Plan plan;
    for (size_t cell = 0; cell < pieceAt.size(); ++cell) {
        while (pieceAt[cell] != static_cast<int>(cell)) {
            const int piece = pieceAt[cell];
            if (piece < 0 || static_cast<size_t>(piece) >= pieceAt.size()) return {};
            plan.push_back(Clicks({field.Centre(static_cast<int>(cell)), field.Centre(piece)}, 40));
            std::swap(pieceAt[cell], pieceAt[static_cast<size_t>(piece)]);
        }
    }
    return plan;
}

// The 15-puzzle: the cells beside the hole, one click each, as the sliding solver finds them.
Plan PlanFifteenPuzzle(const std::string& data, const Deal& deal)
{
    const Field field = ReadField(data, std::string(kGames) + "tag.xml");
    const std::vector<int> pieceAt = CellLayout(deal.states.back(), field);
    Plan plan;
    for (int cell : SolveSlidingPuzzle(pieceAt, field.columns, field.rows, field.columns * field.rows - 1))
        plan.push_back(Clicks({field.Centre(cell)}, 16));
    return plan;
}


// The texts of every element of a state of that name, in document order.
std::vector<std::string> TextsOf(const std::string& state, const char* name)
{
    std::vector<std::string> out;
    TiXmlDocument document;
    document.Parse(state.c_str());
    std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* e) {
        for (; e; e = e->NextSiblingElement()) {
            if (e->ValueStr() == name && e->GetText()) out.push_back(e->GetText());
            walk(e->FirstChildElement());
        }
    };
    walk(document.RootElement());
    return out;
}

// The word search: each listed word not found yet, from its first letter on the board to its last.
Plan PlanWordSearch(const std::string& data, const Deal& deal)
{
    const std::string file = std::string(kGames) + "words.xml";
    const Field field = ReadField(data, file);
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescription(&document, data, file);
    const TiXmlElement* words = root ? root->FirstChildElement("words") : nullptr;
    const std::string board = words && words->GetText() ? words->GetText() : "";
    const std::vector<std::string> found = TextsOf(deal.states.back(), "findings");
    Plan plan;
    for (const std::string& word : ListedFinds(data, kLocation, 2)) {
        if (std::find(found.begin(), found.end(), word) != found.end()) continue;
        const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
        bool placed = false;
        for (int start = 0; start < field.columns * field.rows && !placed; ++start)
            for (const auto& step : steps) {
                int c = start % field.columns, r = start / field.columns;
                size_t k = 0;
                for (; k < word.size(); ++k, c += step[0], r += step[1])
                    if (c < 0 || c >= field.columns || r < 0 || r >= field.rows ||
                        board[static_cast<size_t>(r * field.columns + c)] != word[k])
                        break;
                if (k < word.size()) continue;
                const int last = (r - step[1]) * field.columns + (c - step[0]);
                plan.push_back(Clicks({field.Centre(start), field.Centre(last)}, 20));
                placed = true;
                break;
            }
        EXPECT_TRUE(placed) << word << " is not on the board";
    }
    return plan;
}

// The letter rows, from the last up (a solved row goes, and the rows below it would move up): each tile not
// in its place traded with one further on that belongs there.
Plan PlanLetterRows(const std::string& data, const Deal& deal)
{
    const std::string file = std::string(kGames) + "rows.xml";
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescription(&document, data, file);
    const Point corner = PositionOf(root);
    const int width = IntOf(root, "width");
    std::vector<std::string> words;
    if (const TiXmlElement* list = root ? root->FirstChildElement("words") : nullptr)
        for (const TiXmlElement* w = list->FirstChildElement("action"); w; w = w->NextSiblingElement("action"))
            if (w->GetText()) words.push_back(w->GetText());
    const Point tile = SpriteSize(data, std::string(kGames) + "letters.res", "spt_tile_l");
    Plan plan;
    for (auto row = deal.rows.rbegin(); row != deal.rows.rend(); ++row) {
        std::istringstream in(*row);
        int r = -1;
        std::string letters;
        in >> r >> letters;
        std::string word;
        for (const std::string& w : words) {
            std::string lower = w, a, b;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
            a = lower, b = letters;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a == b) word = lower;
        }
        EXPECT_FALSE(word.empty()) << "no word of the row " << letters;
        const int n = static_cast<int>(letters.size());
        auto centre = [&](int column) {
            return Point{corner.x + (width - n * tile.x) / 2 + tile.x * column + tile.x / 2, corner.y + tile.y * r + tile.y / 2};
        };
        for (int i = 0; i < n && !word.empty(); ++i) {
            if (letters[static_cast<size_t>(i)] == word[static_cast<size_t>(i)]) continue;
            const size_t j = letters.find(word[static_cast<size_t>(i)], static_cast<size_t>(i) + 1);
            if (j == std::string::npos) return {};
            std::swap(letters[static_cast<size_t>(i)], letters[j]);
            // The last trade spells the word: the row fades out before the next.
            plan.push_back(Clicks({centre(i), centre(static_cast<int>(j))}, letters == word ? 80 : 30));
        }
    }
    return plan;
}

// The jigsaw: the piece drawn on top first, turned upright with right clicks and dragged home.
Plan PlanJigsaw(const std::string&, const Deal& deal)
{
    struct Piece {
        float x, y, homeX, homeY;
        int turns;
    };
    std::vector<Piece> pieces;
    std::istringstream in(deal.pieces);
    for (std::string entry; std::getline(in, entry, '/');) {
        Piece p{};
        if (std::sscanf(entry.c_str(), "%f %f %d %f %f", &p.x, &p.y, &p.turns, &p.homeX, &p.homeY) == 5) pieces.push_back(p);
    }
    constexpr int kUpright = 4;
    Plan plan;
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        const Point at{static_cast<int>(std::lround(p->x)), static_cast<int>(std::lround(p->y))};
        const Point home{static_cast<int>(std::lround(p->homeX)), static_cast<int>(std::lround(p->homeY))};
        const int turns = kUpright - p->turns;
        plan.push_back({[at, home, turns](Script& s) {
            s.Move(at).Wait(2);
            for (int k = 0; k < turns; ++k) s.RightClick(at);
            s.Drag(at, home).Wait(20);
        }});
    }
    return plan;
}

// The memory game: the two places of each kind still on the board, one after the other.
Plan PlanMemory(const std::string& data, const Deal& deal)
{
    const std::string file = std::string(kGames) + "memory.xml";
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescription(&document, data, file);
    const TiXmlElement* puzzle = root ? root->FirstChildElement("Puzzle") : nullptr;
    const Point corner = PositionOf(puzzle ? puzzle->FirstChildElement("field_data") : nullptr);
    const int columns = IntOf(root, "width"), w = IntOf(root, "width_segment"), h = IntOf(root, "height_segment");
    const std::vector<std::string> kinds = TextsOf(deal.states.back(), "type_obj");
    const std::vector<std::string> places = TextsOf(deal.states.back(), "index");
    std::map<std::string, std::vector<Point>> byKind;
    for (size_t k = 0; k < kinds.size() && k < places.size(); ++k) {
        const int i = std::atoi(places[k].c_str());
        byKind[kinds[k]].push_back({corner.x + w * (i % columns) + w / 2, corner.y + h * (i / columns) + h / 2});
    }
    Plan plan;
    for (const auto& [kind, at] : byKind) {
        EXPECT_EQ(at.size(), 2u) << kind;
        if (at.size() == 2) plan.push_back(Clicks(at, 60));
    }
    return plan;
}

// The safe: each dial clicked round to its number, then the button the safe puts at its field's corner.
Plan PlanSafe(const std::string& data, const Deal& deal)
{
    const std::string file = std::string(kGames) + "safe.xml";
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescription(&document, data, file);
    const TiXmlElement* puzzle = root ? root->FirstChildElement("Puzzle") : nullptr;
    const Point corner = PositionOf(puzzle ? puzzle->FirstChildElement("field_data") : nullptr);
    const Point button = SpriteSize(data, kObjectsRes, "spt_safe_idle");
    const Point dial = SpriteSize(data, kObjectsRes, "spt_dial_0");
    const std::vector<std::string> states = TextsOf(deal.states.back(), "param");
    Plan plan;
    const TiXmlElement* dials = root ? root->FirstChildElement("Sprites_Desc_States") : nullptr;
    size_t k = 0;
    for (const TiXmlElement* d = dials ? dials->FirstChildElement("Sprite") : nullptr; d; d = d->NextSiblingElement("Sprite"), ++k) {
        const int count = d->FirstChildElement("States") ? std::atoi(d->FirstChildElement("States")->Attribute("size")) : 0;
        const int now = k < states.size() ? std::atoi(states[k].c_str()) : 0;
        const int turns = count > 0 ? ((IntOf(d, "need_state") - now) % count + count) % count : 0;
        const Point at = PositionOf(d);
        for (int t = 0; t < turns; ++t) plan.push_back(Clicks({{at.x + dial.x / 2, at.y + dial.y / 2}}, 10));
    }
    plan.push_back(Clicks({{corner.x + button.x / 2, corner.y + button.y / 2}}, 20));
    return plan;
}

// Find pairs: the two objects of each number still in the scene the state holds, one after the other.
Plan PlanFindPairs(const std::string&, const Deal& deal)
{
    std::map<int, std::vector<Point>> byNumber;
    TiXmlDocument document;
    document.Parse(deal.states.back().c_str());
    std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* e) {
        for (; e; e = e->NextSiblingElement()) {
            if (e->ValueStr() == "object" && IntOf(e, "hide") == 0) {
                const int number = IntOf(e, "hide_mutex_secret");
                if (number != 0) byNumber[number].push_back(PositionOf(e));
                continue;
            }
            walk(e->FirstChildElement());
        }
    };
    walk(document.RootElement());
    Plan plan;
    for (const auto& [number, at] : byNumber) {
        EXPECT_EQ(at.size(), 2u) << "pair " << number;
        if (at.size() == 2) plan.push_back(Clicks(at, 60));
    }
    return plan;
}

}  // namespace

// A game of the location: its place on the map, its description and how to solve it from its deal.
struct MiniGameCase {
    const char* name;
    int place;
    int kind;
    const char* description;
    Planner planner;
};

void PrintTo(const MiniGameCase& c, std::ostream* out)
{
    *out << c.name;
}

class MiniGameRun : public ::testing::TestWithParam<MiniGameCase> {
protected:
    void SetUp() override
    {
        // A player whose story has reached the mini-games location, as the game writes the progress when the
        // location before it ends: the location named, its player block's time budget in its record.
        const fs::path folder = fs::path(data_.UserData()) / "Profiles" / "Player";
        fs::create_directories(folder);
        ProgressBytes save;
        save.Str("3.0").Str(kLocation).Int(0).Int(0).Int(0);  // money, play time, player index
        save.Bool(true).Bool(true);                             // free play unlocked, hints on
        save.Int(-1);                                           // no sub-location in progress
        for (int flag = 0; flag < 4; ++flag) save.Int(0);
        for (int list = 0; list < 8; ++list) save.Int(0);  // found counts, tutorial, names, items, garden, keys
        save.Int(1).Int(0).Int(-1).Int(BlockTime()).Int(0).Int(70).Int(-1).Int(0);  // block 0's record
        save.Int(0).Int(0).Int(0);                   // found type names, item flags, total score
        for (int list = 0; list < 5; ++list) save.Int(0);  // achievements, promts, parts, done games, results
        std::ofstream(folder / "Player.save", std::ios::binary) << save.bytes;
    }

    // The time budget of the location's first player block.
    int BlockTime()
    {
        TiXmlDocument document;
        const TiXmlElement* root = LoadDescription(&document, data_.Path(), std::string("Data/Maps/") + kLocation + "/main.xml");
        const TiXmlElement* blocks = root ? root->FirstChildElement("Players_Desc_Blocks") : nullptr;
        const int time = IntOf(blocks ? blocks->FirstChildElement("block") : nullptr, "game_time");
        EXPECT_GT(time, 0) << "the block's time budget";
        return time;
    }

    // From the main menu to the game: Play, the location's map, the game's place, and the help page a game
    // started afresh shows first.
    Script Reach(bool fresh)
    {
        Script s;
        s.At(5).Key("Escape");
        s.At(60).Click(ControlCentre(data_.Path(), kMenuLayout, "Play"));
        s.At(kMapClickFrame).Click(MapPlaceCentre(data_.Path(), kMap, GetParam().place));
        if (fresh) s.Wait(100).Click(ControlCentre(data_.Path(), kHidingLayout, "button_ok", "help_dialog"));
        s.Wait(60);
        return s;
    }

    GameRun Run(const Script& s, int frames, const std::string& capture = std::string())
    {
        data_.Write("input.txt", s.Text());
        std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(frames)},
                                                  {"GAME_LOAD_FRAMES", "60"},
                                                  {"GAME_INPUT", data_.Path() + "/input.txt"}};
        if (!capture.empty()) env["GAME_CAPTURE"] = capture;
        return RunGame(data_.Path(), env);
    }

    // A run that leaves the user data as it found it: what the game deals there.
    GameRun Probe(const Script& s)
    {
        const fs::path user = data_.UserData(), kept = data_.Path() + ".kept";
        fs::copy(user, kept, fs::copy_options::recursive);
        GameRun run = Run(s, s.Frame() + 2);
        fs::remove_all(user);
        fs::rename(kept, user);
        return run;
    }

    DataCopy data_;
};

TEST_P(MiniGameRun, SolvedFromItsDealAfterASaveAndARestart)
{
    const MiniGameCase& c = GetParam();
    const std::string path = std::string(kGames) + c.description;
    // The safe opens by the HUD's "template_btn": without it the safe could never be opened.
    if (std::string(c.name) == "safe") {
        ASSERT_GE(ControlCentre(data_.Path(), kHidingLayout, "template_btn").x, 0)
            << "the hidden-object layout has no template_btn";
    }

    // What the game deals once reached.
    const GameRun dealt = Probe(Reach(true));
    ASSERT_EQ(dealt.exitCode, 0);
    EXPECT_GT(TraceFrame(dealt, "game-started", std::to_string(c.kind) + " " + path), kMapClickFrame) << "reached through the map";
    const Deal deal = ReadDeal(dealt);
    ASSERT_FALSE(deal.states.empty()) << "the flow saves the game it starts";
    const Plan plan = c.planner(data_.Path(), deal);
    ASSERT_GE(plan.size(), 2u) << "a deal that is not solved already";

    // Played part of the way, captured, and quit.
    Script first = Reach(true);
    const size_t half = plan.size() / 2;
    for (size_t k = 0; k < half; ++k) plan[k].input(first);
    const int midFrame = first.Wait(10).Frame();
    const std::string mid = TempPath(std::string("mid_") + c.name + ".png");
    const GameRun played = Run(first, midFrame + 20, std::to_string(midFrame) + ":" + mid);
    ASSERT_EQ(played.exitCode, 0);
    const Deal before = ReadDeal(played);
    ASSERT_FALSE(before.states.empty());
    EXPECT_EQ(before.states.front(), deal.states.front()) << "the seeded run deals alike";
    EXPECT_TRUE(Details(played, "game-finished").empty());
    const std::string saved = before.states.back();
    ExpectMatchesReference(ReadPng(mid), std::string("minigame_") + c.name + ".png");
    fs::remove(mid);

    // Started again: the game comes back as it was saved and is played to its win.
    const GameRun restored = Probe(Reach(false));
    const Deal again = ReadDeal(restored);
    ASSERT_FALSE(again.states.empty());
    EXPECT_EQ(again.states.front(), saved) << "the restored game is the saved one";
    const Plan rest = c.planner(data_.Path(), again);
    ASSERT_FALSE(rest.empty());
    Script second = Reach(false);
    for (const Move& move : rest) move.input(second);
    const GameRun won = Run(second.Wait(60), second.Frame());
    ASSERT_EQ(won.exitCode, 0);
    EXPECT_EQ(Details(won, "game-finished"), std::vector<std::string>{path + " won"});
}

INSTANTIATE_TEST_SUITE_P(MiniGamesRun, MiniGameRun,
                         ::testing::Values(MiniGameCase{"swap_puzzle", 0, 5, "puzzle.xml", PlanSwapPuzzle},
                                           MiniGameCase{"fifteen_puzzle", 1, 10, "tag.xml", PlanFifteenPuzzle},
                                           MiniGameCase{"word_search", 2, 11, "words.xml", PlanWordSearch},
                                           MiniGameCase{"letter_rows", 3, 12, "rows.xml", PlanLetterRows},
                                           MiniGameCase{"jigsaw", 4, 13, "jigsaw.xml", PlanJigsaw},
                                           MiniGameCase{"find_pairs", 5, 15, "pairs.xml", PlanFindPairs},
                                           MiniGameCase{"memory", 6, 16, "memory.xml", PlanMemory},
                                           MiniGameCase{"safe", 7, 17, "safe.xml", PlanSafe}),
                         [](const ::testing::TestParamInfo<MiniGameCase>& info) { return std::string(info.param.name); });
