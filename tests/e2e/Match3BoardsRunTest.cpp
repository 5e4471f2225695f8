// The real program on the sample game's eight match-3 boards in the workshop, reached from the main menu by a
// player whose story stands there: each board's game type and the layout's controls it uses (the type and turn
// buttons, the offer of a new board, the moves left), the items its bonus cells give dragged from the inventory
// onto the board, a stretched line drawn across the board's ends, pairs, traps, artefacts, sinking pieces, the
// gap and its arrow, goals other than points, a click limit, and a board without a move reshuffled. Positions come
// from the data; the boards whose first moves matter lay those pieces themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "Match3RunScript.h"
#include "Match3Solver.h"
#include "PhysicsLevelScript.h"
#include "ProgressFiles.h"

namespace fs = std::filesystem;

namespace {

using physics_script::EventsOf;
using physics_script::FrameOf;
using physics_script::Script;

constexpr const char* kLocation = "workshop";
constexpr const char* kMapFile = "Data/Maps/workshop/Global_Map.xml";
constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr const char* kHidingLayout = "Data/Gui/Hiding/main.xml";
constexpr const char* kProfile = "Player";
constexpr int kTimeBudget = 900;
constexpr int kLoadFrames = 60;
// By then the board has grown in and its gems have flown to their cells (a board comes to rest near frame 595).
constexpr int kInPlay = 640;

// The boards, in the order of the workshop's map.
enum Place { kGems = 0, kClusters, kChains, kLockets, kCannon, kVault, kCrown, kMoves };
const char* const kBoardFiles[] = {"match3.xml", "clusters.xml", "chains.xml", "lockets.xml",
                                   "cannon.xml", "vault.xml",    "crown.xml",  "moves.xml"};

std::string BoardPath(Place place)
{
    return std::string("Data/Maps/workshop/") + kBoardFiles[place];
}

using match3_run::At;
using match3_run::LinesOf;
using match3_run::TraceLine;
using match3_run::WaitUntil;

// The first line of the event at or after the frame whose details begin so; frame -1 when none.
TraceLine FirstOf(const GameRun& run, const std::string& event, const std::string& begins = {}, int after = -1)
{
    for (const TraceLine& line : LinesOf(run, event))
        if (line.frame >= after && line.details.compare(0, begins.size(), begins) == 0) return line;
    return {};
}

// A cell of a group of three or more touching pieces of one kind on a traced board ('.' no piece); false when
// the board has none.
bool FindGroup(const std::vector<std::string>& rows, int* col, int* row)
{
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    std::vector<std::vector<bool>> seen(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w), false));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (seen[r][c] || rows[r][c] == '.') continue;
            std::vector<std::pair<int, int>> open{{c, r}};
            seen[r][c] = true;
            int size = 0;
            while (!open.empty()) {
                const auto [x, y] = open.back();
                open.pop_back();
                ++size;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny][nx] || rows[ny][nx] != rows[r][c]) continue;
                    seen[ny][nx] = true;
                    open.push_back({nx, ny});
                }
            }
            if (size >= 3) {
                *col = c;
                *row = r;
                return true;
            }
        }
    return false;
}

class WorkshopBoards : public ::testing::Test {
protected:
    // The tutorial's pages open over a board of a kind the player meets first and would hold the runs' first
    // moves; the manor's run shows them.
    WorkshopBoards() { data_.Remove("Data/Scripts/Game/tutorial.xml"); }

    // A player whose story has just arrived at the workshop.
    void Arrive()
    {
        std::error_code ec;
        fs::remove_all(fs::path(data_.UserData()) / "Profiles", ec);
        WriteArrivalProgress(data_.UserData(), kProfile, kLocation, kTimeBudget);
    }

    // Past the splash, "Play", the map's place of the board and the board's help page.
    Script ToBoard(Place place)
    {
        Script s;
        s.Wait(5);
        s.Key("Escape");
        WaitUntil(s, 60);
        s.Click(At(ControlCentre(data_.Path(), kMenuLayout, "Play")));
        WaitUntil(s, 320);
        s.Click(At(MapPlaceCentre(data_.Path(), kMapFile, place)));
        WaitUntil(s, 420);
        s.Click(At(ControlCentre(data_.Path(), kHidingLayout, "button_ok", "help_dialog")));
        WaitUntil(s, kInPlay);
        return s;
    }

    // A run from the player's arrival, or (again) on the user data the last run left.
    GameRun Run(const Script& s, int frames, const std::string& captures = std::string(), bool again = false)
    {
        if (!again) Arrive();
        data_.Write("input.txt", s.Text());
        std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(frames)},
                                                  {"GAME_LOAD_FRAMES", std::to_string(kLoadFrames)},
                                                  {"GAME_INPUT", data_.Path() + "/input.txt"}};
        if (!captures.empty()) env["GAME_CAPTURE"] = captures;
        GameRun run = RunGame(data_.Path(), env);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(FrameOf(run, "game-started", "14 " + board_), -1) << "the board was reached from the map";
        return run;
    }

    // The centre of a cell of the board at rest.
    physics_script::Point Cell(int col, int row) const { return At(place_.CellCentre(col, row)); }
    physics_script::Point Control(const char* name, const char* parent = "") const
    {
        return At(ControlCentre(data_.Path(), kHidingLayout, name, parent));
    }
    void Use(Place place)
    {
        board_ = BoardPath(place);
        place_ = Match3Board(data_.Path(), board_);
        ASSERT_GT(place_.columns, 0) << board_;
    }
    // Two clicks: the piece on the first cell is chosen, the one on the second swapped with it.
    void Swap(Script& s, int colA, int rowA, int colB, int rowB)
    {
        s.Click(Cell(colA, rowA));
        s.Wait(6);
        s.Click(Cell(colB, rowB));
    }
    // The board's captures are compared with their references and removed.
    void ExpectCapture(const std::string& shot, const std::string& reference)
    {
        ExpectMatchesReference(ReadPng(shot), reference);
        fs::remove(shot);
    }

    DataCopy data_;
    std::string board_;
    Match3BoardPlace place_;
};

}  // namespace

namespace {

TEST_F(WorkshopBoards, TheTypeAndTurnButtonsChangeTheGemBoard)
{
    Use(kGems);
    Script s = ToBoard(kGems);
    s.Click(Control("right_rotate_btn"));
    const int turn = s.Frame();
    s.Wait(80);
    const int turned = s.Frame() - 20;
    s.Click(Control("stretch_btn"));
    const int stretch = s.Frame();
    s.Wait(240);
    s.Click(Control("classic_btn"));
    const int classic = s.Frame();
    s.Wait(240);
    const std::string shot = TempPath("match3_turned.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(turned) + ":" + shot);

    EXPECT_EQ(FirstOf(run, "match3-type").details, "classic") << "the gem board opens with swaps";
    // A quarter turn to the right: the pieces fall toward the growing columns (gravity 3).
    const int rotated = FrameOf(run, "match3-rotate", "right 3");
    EXPECT_GT(rotated, turn - 10);
    EXPECT_LT(rotated, turn + 10);
    // The type buttons: each change deals the board anew, which comes to rest afterwards.
    const TraceLine toStretch = FirstOf(run, "match3-type", "stretch", stretch - 10);
    const TraceLine toClassic = FirstOf(run, "match3-type", "classic", classic - 10);
    ASSERT_NE(toStretch.frame, -1);
    ASSERT_NE(toClassic.frame, -1);
    EXPECT_LT(toStretch.frame, classic - 10);
    EXPECT_NE(FirstOf(run, "match3-board", "", toStretch.frame).frame, -1);
    EXPECT_NE(FirstOf(run, "match3-board", "", toClassic.frame).frame, -1);
    // The board turned a quarter, with the type and turn buttons beside it.
    ExpectCapture(shot, "match3_turned.png");
}

TEST_F(WorkshopBoards, TheGunButtonTurnsTheCannonBoardIntoTheGun)
{
    Use(kCannon);
    Script s = ToBoard(kCannon);
    s.Click(Control("gun_btn"));
    const int gun = s.Frame();
    // The rows come down from the top in their waves while the gun loads.
    s.Wait(400);
    const physics_script::Point column = Cell(3, place_.rows - 1);
    s.Move({column.x, column.y + place_.cellHeight * 2});
    s.Wait(20);
    const int loaded = s.Frame();
    s.Line("press left");
    s.Wait(10);
    s.Line("release left");
    s.Wait(120);
    const std::string shot = TempPath("match3_gun.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(loaded) + ":" + shot);

    EXPECT_EQ(FirstOf(run, "match3-type").details, "classic");
    const TraceLine toGun = FirstOf(run, "match3-type", "gun", gun - 10);
    ASSERT_NE(toGun.frame, -1) << "the gun button turns the board into the gun";
    EXPECT_LT(toGun.frame, gun + 10);
    // The gun board starts empty; the rows come in from the top.
    const TraceLine empty = FirstOf(run, "match3-board", "", toGun.frame);
    ASSERT_NE(empty.frame, -1);
    EXPECT_NE(empty.details.find('.'), std::string::npos);
    // Fired under column 3, the gem flies up until the cell above it is taken and stays there.
    const TraceLine fired = FirstOf(run, "match3-gun", "fired", loaded);
    const TraceLine landed = FirstOf(run, "match3-gun", "landed", loaded);
    ASSERT_NE(fired.frame, -1);
    ASSERT_NE(landed.frame, -1);
    EXPECT_GT(landed.frame, fired.frame);
    EXPECT_EQ(std::stoi(landed.details.substr(7)) % place_.columns, 3) << landed.details;
    // The gun under the board with its loaded gem, the gun's button checked.
    ExpectCapture(shot, "match3_gun.png");
}

}  // namespace

namespace {

// Whether three pieces of one kind stand in a line on a traced board.
bool HasLineOfThree(const std::vector<std::string>& rows)
{
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    auto at = [&](int c, int r) { return c < w && r < h ? rows[r][c] : '.'; };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const char k = at(c, r);
            if (k == '.') continue;
            if ((at(c + 1, r) == k && at(c + 2, r) == k) || (at(c, r + 1) == k && at(c, r + 2) == k)) return true;
        }
    return false;
}

TEST_F(WorkshopBoards, TheCannonLeftInTheGunComesBackAsAFreshBoardThatWinsNothingByItself)
{
    Use(kCannon);
    Script s = ToBoard(kCannon);
    s.Click(Control("gun_btn"));
    // The waves lay their rows without looking for lines; the run ends there and the flow keeps the board.
    s.Wait(500);
    const GameRun first = Run(s, s.Frame());
    ASSERT_NE(FirstOf(first, "match3-type", "gun").frame, -1);
    const std::vector<TraceLine> laid = LinesOf(first, "match3-board");
    ASSERT_FALSE(laid.empty());
    ASSERT_TRUE(HasLineOfThree(RowsOfTrace(laid.back().details))) << "the gun left lines on its board";

    // Started again, the board comes back in the swap type the gun board pins (a start never plays the gun).
    Script back;
    back.Wait(5);
    back.Key("Escape");
    WaitUntil(back, 60);
    back.Click(At(ControlCentre(data_.Path(), kMenuLayout, "Play")));
    WaitUntil(back, 320);
    back.Click(At(MapPlaceCentre(data_.Path(), kMapFile, kCannon)));
    WaitUntil(back, 900);
    const GameRun second = Run(back, back.Frame(), std::string(), true);
    EXPECT_EQ(FirstOf(second, "match3-type").details, "classic");
    const std::vector<TraceLine> boards = LinesOf(second, "match3-board");
    ASSERT_FALSE(boards.empty());
    EXPECT_FALSE(HasLineOfThree(RowsOfTrace(boards.front().details))) << "dealt afresh, without lines";
    EXPECT_TRUE(LinesOf(second, "match3-resolve").empty()) << "nothing clears by itself";
    EXPECT_TRUE(LinesOf(second, "match3-won").empty());
    EXPECT_EQ(FrameOf(second, "game-finished", board_ + " won"), -1);
}

TEST_F(WorkshopBoards, TheVaultsItemsActOnTheirSquaresLinesAndTheWholeBoard)
{
    Use(kVault);
    // Only the current item of the inventory is picked up: the newest, placed at the strip's hot spot.
    const Box strip = ControlBox(data_.Path(), kHidingLayout, "inventory");
    const physics_script::Point item{strip.left + ControlMember(data_.Path(), kHidingLayout, "inventory", "hos_spot_x"),
                                     strip.top + ControlMember(data_.Path(), kHidingLayout, "inventory", "hos_spot_y")};
    ASSERT_GE(strip.left, 0);
    Script s = ToBoard(kVault);
    // The laid swap takes the gem of the first hidden cell, which gives the bomb.
    Swap(s, 3, 2, 3, 3);
    // An item is picked up by a click and used by a click where it is to act, its preview shown in between.
    auto use = [&](int wait, int col, int row) {
        s.Wait(wait);
        s.Click(item);
        s.Wait(10);
        s.Move(Cell(col, row));
        s.Wait(20);
        const int preview = s.Frame();
        s.Click(Cell(col, row));
        return preview;
    };
    use(150, 1, 4);                               // the bomb on the rocket's cell
    use(150, 3, 1);                               // the rocket along row 1: the shuffle and the blaster
    const int shuffle = use(220, 3, 3);           // the shuffle, the last to arrive
    const int blaster = use(150, 4, 3);           // the blaster's 5 x 5 over the points' cell
    s.Wait(120);
    const std::string shot = TempPath("match3_blaster.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(blaster) + ":" + shot);

    // Each hidden cell gives what it holds as its gem is taken; each item is used up by its name.
    const std::vector<std::string> bonuses = EventsOf(run, "match3-bonus");
    EXPECT_EQ(bonuses, (std::vector<std::string>{"17 item m3_bomb", "29 item m3_rocket", "8 item m3_shuffle",
                                                  "12 item m3_blaster", "33 points 200"}));
    const std::vector<std::string> items = EventsOf(run, "match3-item");
    ASSERT_EQ(items.size(), 4u);
    // The bomb's 3 x 3 round (1, 4) holds 8 gems (its corner is no cell), the rocket's row 7; the shuffle trades
    // the gems of the board, the blaster takes those of the 5 x 5 round (4, 3) (a cell or two may be empty while
    // the gems the shuffle lined up fall).
    EXPECT_EQ(items[0], "m3_bomb bomb 8");
    EXPECT_EQ(items[1], "m3_rocket rocket 7");
    auto count = [](const std::string& details) { return std::stoi(details.substr(details.rfind(' ') + 1)); };
    EXPECT_EQ(items[2].substr(0, items[2].rfind(' ')), "m3_shuffle color_destroy");
    EXPECT_GE(count(items[2]), 30);
    EXPECT_LE(count(items[2]), 38);
    EXPECT_EQ(items[3].substr(0, items[3].rfind(' ')), "m3_blaster destroyer");
    EXPECT_GE(count(items[3]), 20);
    EXPECT_LE(count(items[3]), 25);
    EXPECT_GT(FirstOf(run, "match3-item", "m3_shuffle", shuffle).frame, shuffle);
    // Every hidden cell open: the vault's goal.
    const TraceLine won = FirstOf(run, "match3-won");
    ASSERT_NE(won.frame, -1);
    EXPECT_NE(won.details.find("find_bonus"), std::string::npos) << won.details;
    EXPECT_NE(FrameOf(run, "game-finished", board_ + " won"), -1);
    // The blaster held over the board: its 5 x 5 cells shown, the inventory beside it.
    ExpectCapture(shot, "match3_blaster.png");
}

// Pressed on a cell, the row (dx) or column (dy) pulled by the amount, held for the frames, released.
void StretchLine(Script& s, physics_script::Point at, int dx, int dy, int hold)
{
    s.Move(at);
    s.Line("press left");
    s.Wait(4);
    for (int step = 1; step <= 8; ++step) s.Move({at.x + dx * step / 8, at.y + dy * step / 8});
    s.Wait(hold);
    s.Line("release left");
    s.Wait(4);
}

TEST_F(WorkshopBoards, AStretchedRowIsDrawnAcrossTheBoardsEnds)
{
    Use(kLockets);
    Script s = ToBoard(kLockets);
    // The bottom row pulled right by most of a cell: its last gem sticks out over the right end.
    StretchLine(s, Cell(place_.columns - 1, place_.rows - 1), 70, 0, 20);
    const int held = s.Frame() - 10;
    s.Wait(60);
    const std::string shot = TempPath("match3_stretched.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(held) + ":" + shot);

    EXPECT_EQ(FirstOf(run, "match3-type").details, "stretch");
    const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
    ASSERT_GE(boards.size(), 3u);
    // Held, the row's gems stand under the cells they cover, the last one wrapped round to the first cell; let go
    // without a run, the row snaps back.
    std::vector<std::string> before = RowsOfTrace(boards.front().details);
    std::string& bottom = before.back();
    std::rotate(bottom.rbegin(), bottom.rbegin() + 1, bottom.rend());
    EXPECT_EQ(RowsOfTrace(boards[1].details), before);
    EXPECT_EQ(boards.back().details, boards.front().details);
    // The row's pieces cut at the right end, the last one's copy coming in at the left, glints on every gem.
    ExpectCapture(shot, "match3_stretched.png");
}

TEST_F(WorkshopBoards, LocketsBroughtTogetherByAStretchedLineLeaveInPairs)
{
    Use(kLockets);
    Script s = ToBoard(kLockets);
    // Row 1 a cell right puts its locket over the one of row 2; then row 2 puts its other locket over row 3's.
    const int first = s.Frame();
    StretchLine(s, Cell(1, 1), 70, 0, 60);
    s.Wait(90);
    const int second = s.Frame();
    StretchLine(s, Cell(4, 2), 70, 0, 60);
    s.Wait(120);
    const GameRun run = Run(s, s.Frame());

    const std::vector<TraceLine> pairs = LinesOf(run, "match3-pair");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].details, "2");
    EXPECT_EQ(pairs[1].details, "2");
    // Each pair left while its line was still held.
    EXPECT_GT(pairs[0].frame, first);
    EXPECT_LT(pairs[0].frame, first + 80);
    EXPECT_GT(pairs[1].frame, second);
    EXPECT_LT(pairs[1].frame, second + 80);
    const TraceLine won = FirstOf(run, "match3-won");
    ASSERT_NE(won.frame, -1) << "no locket left: the board's goal";
    EXPECT_NE(won.details.find("pair_cells"), std::string::npos) << won.details;
    EXPECT_GT(won.frame, pairs[1].frame);
    EXPECT_NE(FrameOf(run, "game-finished", board_ + " won"), -1);
}

TEST_F(WorkshopBoards, TheCrownFallsOntoATrapAndTheAnchorSinksAcrossTheGap)
{
    Use(kCrown);
    Script s = ToBoard(kCrown);
    // The rubies laid under the crown line up: it falls onto the trap at the bottom of its column.
    Swap(s, 0, 3, 1, 3);
    s.Wait(200);
    // While the arrow shows, the topaz at (2, 3) is swapped across the gap: the topazes under the anchor line up.
    const int gap = s.Frame();
    Swap(s, 2, 3, 4, 3);
    s.Wait(300);
    const std::string shot = TempPath("match3_crown.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(gap + 8) + ":" + shot);

    const int cols = place_.columns;
    const TraceLine crown = FirstOf(run, "match3-artefact");
    EXPECT_EQ(crown.details, "crown " + std::to_string(1 + 3 * cols)) << "taken on the trap at (1, 3)";
    EXPECT_LT(crown.frame, gap);
    // The divide arrow shows from two seconds into the play for six: the swap over the gap falls within.
    const TraceLine shown = FirstOf(run, "match3-divide", "shown");
    const TraceLine hidden = FirstOf(run, "match3-divide", "hidden");
    ASSERT_NE(shown.frame, -1);
    EXPECT_LT(shown.frame, gap);
    EXPECT_TRUE(hidden.frame == -1 || hidden.frame > gap + 20) << hidden.frame;
    const TraceLine across = FirstOf(run, "match3-swap", "", gap);
    EXPECT_EQ(across.details, "2,3 4,3") << "two cells with only the gap between them are neighbours then";
    EXPECT_NE(FirstOf(run, "match3-resolve", "", across.frame).frame, -1);
    // The anchor reaches the bottom row and leaves the board.
    const TraceLine anchor = FirstOf(run, "match3-fallen", "", across.frame);
    EXPECT_EQ(anchor.details, "anchor " + std::to_string(4 + 3 * cols));
    // No crown and no anchor left: all the board's problems solved.
    const TraceLine won = FirstOf(run, "match3-won");
    ASSERT_NE(won.frame, -1);
    EXPECT_NE(won.details.find("solve_all_problems"), std::string::npos) << won.details;
    EXPECT_GE(won.frame, anchor.frame);
    EXPECT_NE(FrameOf(run, "game-finished", board_ + " won"), -1);
    // The arrow under the gap, the traps with spikes on the two cells the crown did not reach, the anchor.
    ExpectCapture(shot, "match3_crown.png");
}

TEST_F(WorkshopBoards, TheLastMovesBoardIsReshuffledAndLostWhenItsMovesRunOut)
{
    Use(kMoves);
    Script s = ToBoard(kMoves);
    // Laid without a move, the board is reshuffled once its hint (two seconds in) finds none.
    s.Wait(160);
    const int played = s.Frame();
    // Eight swaps of neighbours, each counted whether or not it lines gems up, spread over the board.
    const int swaps[8][4] = {{0, 0, 1, 0}, {2, 0, 3, 0}, {4, 0, 5, 0}, {0, 2, 1, 2},
                             {2, 2, 3, 2}, {4, 2, 5, 2}, {0, 4, 1, 4}, {2, 4, 3, 4}};
    int threeUsed = -1;
    for (int i = 0; i < 8; ++i) {
        Swap(s, swaps[i][0], swaps[i][1], swaps[i][2], swaps[i][3]);
        s.Wait(60);
        if (i == 2) threeUsed = s.Frame();
    }
    s.Wait(60);
    const std::string shot = TempPath("match3_moves.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(threeUsed) + ":" + shot);

    const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
    ASSERT_GE(boards.size(), 2u);
    EXPECT_EQ(RowsOfTrace(boards.front().details),
              (std::vector<std::string>{"232123", "314004", "001304", "004331", "121021"}))
        << "every gem as the board lays it";
    Match3Move none;
    EXPECT_FALSE(FindBestSwap(RowsOfTrace(boards.front().details), &none)) << "no swap lines three up";
    const TraceLine reshuffled = FirstOf(run, "match3-reshuffle");
    ASSERT_NE(reshuffled.frame, -1);
    EXPECT_LT(reshuffled.frame, played);
    EXPECT_EQ(reshuffled.details, "30") << "every gem traded";
    EXPECT_TRUE(LinesOf(run, "match3-restart").empty()) << "under a click limit no restart is offered";
    const TraceLine after = FirstOf(run, "match3-board", "", reshuffled.frame);
    ASSERT_NE(after.frame, -1);
    Match3Move move;
    EXPECT_TRUE(FindBestSwap(RowsOfTrace(after.details), &move)) << "the reshuffled board has a move";
    // The eighth click uses the moves up: the game is lost.
    EXPECT_EQ(LinesOf(run, "match3-swap").size(), 8u);
    const TraceLine out = FirstOf(run, "match3-clicks-out");
    EXPECT_EQ(out.details, "8");
    EXPECT_GT(out.frame, played);
    EXPECT_NE(FrameOf(run, "game-finished", board_ + " lost"), -1);
    EXPECT_TRUE(LinesOf(run, "match3-won").empty());
    // Five moves left after three, beside the board.
    ExpectCapture(shot, "match3_moves.png");
}

TEST_F(WorkshopBoards, AGroupBoardWithoutAGroupLeftOffersANewBoard)
{
    Use(kClusters);
    // The laid emeralds first; then, run by run, a group of the board the last run came to rest with, until
    // nothing refills the board with a group and the offer opens.
    std::vector<std::pair<int, std::pair<int, int>>> clicks = {{kInPlay, {1, 1}}};
    auto play = [&](Script& s) {
        for (const auto& [frame, cell] : clicks) {
            WaitUntil(s, frame);
            s.Click(Cell(cell.first, cell.second));
        }
    };
    int offered = -1;
    for (int round = 0; round < 12 && offered == -1; ++round) {
        Script s = ToBoard(kClusters);
        play(s);
        // Time for the gems to fall and for the hint (three or four seconds) to find no group.
        s.Wait(320);
        const GameRun run = Run(s, s.Frame());
        offered = FirstOf(run, "match3-restart", "offered").frame;
        if (offered != -1) break;
        const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
        ASSERT_FALSE(boards.empty());
        int col = 0, row = 0;
        ASSERT_TRUE(FindGroup(RowsOfTrace(boards.back().details), &col, &row)) << "no group and no offer";
        clicks.push_back({boards.back().frame + 10, {col, row}});
    }
    ASSERT_NE(offered, -1) << "the groups ran out";

    // "New board" deals the board anew.
    Script s = ToBoard(kClusters);
    play(s);
    WaitUntil(s, offered + 40);
    const int dialog = s.Frame();
    s.Click(Control("button_cancel", "restart_splash"));
    const int restart = s.Frame();
    s.Wait(300);
    const std::string shot = TempPath("match3_restart.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(dialog) + ":" + shot);

    EXPECT_EQ(FirstOf(run, "match3-type").details, "group");
    const std::vector<TraceLine> resolves = LinesOf(run, "match3-resolve");
    ASSERT_EQ(resolves.size(), clicks.size()) << "each click took a group";
    for (const TraceLine& r : resolves) EXPECT_GE(std::stoi(r.details), 3);
    EXPECT_EQ(FirstOf(run, "match3-restart", "offered").frame, offered);
    const TraceLine dealt = FirstOf(run, "match3-type", "group", restart - 10);
    ASSERT_NE(dealt.frame, -1) << "the offer's New board restarts the game";
    const TraceLine fresh = FirstOf(run, "match3-board", "", dealt.frame);
    ASSERT_NE(fresh.frame, -1);
    const std::string cells = fresh.details.substr(fresh.details.find(' ') + 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '.'), 4) << "every cell but the four corners holds a gem";
    // The offer over the emptied board.
    ExpectCapture(shot, "match3_restart.png");
}

TEST_F(WorkshopBoards, AChainDrawnThroughTheLaidRubiesTakesThemAndFillsTheirGauge)
{
    Use(kChains);
    Script s = ToBoard(kChains);
    // Pressed on the first ruby, drawn through the next two, let go.
    const int drawn = s.Frame();
    s.Move(Cell(2, 2));
    s.Line("press left");
    s.Wait(6);
    s.Move(Cell(3, 2));
    s.Wait(6);
    s.Move(Cell(3, 3));
    s.Wait(6);
    const int chained = s.Frame();
    s.Line("release left");
    s.Wait(90);
    const int taken = s.Frame();
    const std::string shot = TempPath("match3_chain.png"), gauge = TempPath("match3_gauge.png");
    const GameRun run = Run(s, s.Frame(), std::to_string(chained) + ":" + shot + "," + std::to_string(taken) + ":" + gauge);

    EXPECT_EQ(FirstOf(run, "match3-type").details, "spend");
    const TraceLine resolved = FirstOf(run, "match3-resolve", "", drawn);
    ASSERT_NE(resolved.frame, -1);
    EXPECT_GT(resolved.frame, chained) << "taken once the button is up";
    EXPECT_EQ(resolved.details.substr(0, resolved.details.find(' ')), "3");
    EXPECT_TRUE(LinesOf(run, "match3-won").empty()) << "six rubies and six sapphires are wanted";
    // The chain with its arrows while it is drawn, and the rubies' gauge filled by half once it is taken.
    ExpectCapture(shot, "match3_chain.png");
    ExpectCapture(gauge, "match3_gauge.png");
}

}  // namespace
