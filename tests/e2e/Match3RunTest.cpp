// The real program on the sample game's match-3 board in the workshop, the story's fourth location, reached from
// the main menu by a player whose progress stands there: the board is played to its win by the small solver,
// move by move from the seeded board as the run traces it, with references of the intro, a cascade and the end;
// and a game left in the middle (at rest, or while its pieces fall) is resumed at the next start with the board
// and the counters it was saved with.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "Match3RunScript.h"
#include "Match3Solver.h"
#include "PhysicsLevelScript.h"
#include "ProgressFiles.h"
#include "tinyxml.h"

namespace fs = std::filesystem;

namespace {

using physics_script::EventsOf;
using physics_script::FrameOf;
using physics_script::Script;

constexpr const char* kLocation = "workshop";
constexpr const char* kBoardFile = "Data/Maps/workshop/match3.xml";
constexpr const char* kMapFile = "Data/Maps/workshop/Global_Map.xml";
constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr const char* kHidingLayout = "Data/Gui/Hiding/main.xml";
constexpr const char* kProfile = "Player";
constexpr int kTimeBudget = 900;  // the workshop block's "game_time"
// The loader holds each of its first two steps this many frames, so the runs draw alike whatever its speed.
constexpr int kLoadFrames = 60;
// A move's swap, its runs leaving, the falls and the refills are over well within this many frames.
constexpr int kMoveFrames = 400;
constexpr int kMaxMoves = 20;

using match3_run::At;
using match3_run::LinesOf;
using match3_run::TraceLine;
using match3_run::WaitUntil;

// A saved match-3 state document, member by member: each member's items as written (one for a number).
using StateMembers = std::map<std::string, std::vector<std::string>>;

StateMembers MembersOf(const std::string& stateText)
{
    StateMembers members;
    TiXmlDocument doc;
    doc.Parse(stateText.c_str());
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "Serialize") return members;
    for (const TiXmlElement* m = root->FirstChildElement(); m; m = m->NextSiblingElement()) {
        std::vector<std::string>& items = members[m->ValueStr()];
        if (!m->Attribute("size")) {
            items.push_back(m->GetText() ? m->GetText() : "");
            continue;
        }
        for (const TiXmlElement* item = m->FirstChildElement(); item; item = item->NextSiblingElement())
            items.push_back(item->GetText() ? item->GetText() : "");
    }
    return members;
}

int Number(const StateMembers& members, const std::string& name)
{
    const auto it = members.find(name);
    return it != members.end() && it->second.size() == 1 ? std::stoi(it->second[0]) : -1000;
}

// The match-3 game's result in the player's progress file.
struct SavedBoardGame {
    bool found = false;
    int score = 0;
    StateMembers state;
};

SavedBoardGame SavedMatch3(const std::string& userData)
{
    SavedBoardGame out;
    const SavedProgress progress = ReadSavedProgress(userData, kProfile);
    EXPECT_TRUE(progress.read) << "the progress file reads to its end";
    for (const SavedGameResult& r : progress.results) {
        if (r.gameState.find("<Serialize") == std::string::npos) continue;
        out.found = true;
        out.score = r.score;
        out.state = MembersOf(r.gameState);
    }
    return out;
}

void ExpectSameState(const StateMembers& restored, const StateMembers& saved)
{
    ASSERT_FALSE(saved.empty());
    for (const auto& [name, items] : saved) {
        const auto it = restored.find(name);
        ASSERT_NE(it, restored.end()) << name;
        EXPECT_EQ(it->second, items) << name;
    }
    EXPECT_EQ(restored.size(), saved.size());
}

// The "objects_matrix" of a board trace ("<columns>x<rows> <one character a cell>").
std::vector<std::string> ObjectsOfTrace(const std::string& details)
{
    std::vector<std::string> objects;
    for (const std::string& row : RowsOfTrace(details))
        for (char c : row) objects.push_back(c == '.' ? "-1" : std::string(1, c));
    return objects;
}

// A solver's move, played at a frame.
struct PlannedMove {
    int frame = 0;
    Match3Move move;
};

// What the solver learned of the seeded game: the moves, and where the game's events fell in the run that
// played them all.
struct Plan {
    std::vector<PlannedMove> moves;
    std::vector<std::string> boards;  // the board at rest before each move
    int wonFrame = -1;
    int levelEndFrame = -1;
    int cascadeFrame = -1;  // a resolution that another one follows before the board comes to rest
};

class WorkshopBoard : public ::testing::Test {
protected:
    WorkshopBoard() : board_(Match3Board(data_.Path(), kBoardFile))
    {
        // The tutorial's page of the classic board opens over it once it first rests and would hold the
        // solver's first move; the manor's run shows it.
        data_.Remove("Data/Scripts/Game/tutorial.xml");
    }

    // A player whose story has just arrived at the workshop.
    void Arrive()
    {
        std::error_code ec;
        fs::remove_all(fs::path(data_.UserData()) / "Profiles", ec);
        WriteArrivalProgress(data_.UserData(), kProfile, kLocation, kTimeBudget);
    }

    // Past the splash, "Play", and the workshop's map place; on the first visit the help page before the game.
    void ToTheBoard(Script& s, bool firstVisit)
    {
        s.Wait(5);
        s.Key("Escape");
        WaitUntil(s, 60);
        s.Click(At(ControlCentre(data_.Path(), kMenuLayout, "Play")));
        // The scene shows once the held loader is through (frame 177), the map a little after.
        WaitUntil(s, 320);
        s.Click(At(MapPlaceCentre(data_.Path(), kMapFile, 0)));
        if (!firstVisit) return;
        WaitUntil(s, 420);
        s.Click(At(ControlCentre(data_.Path(), kHidingLayout, "button_ok", "help_dialog")));
    }

    void PlayMoves(Script& s, const std::vector<PlannedMove>& moves, size_t count)
    {
        for (size_t i = 0; i < count && i < moves.size(); ++i) {
            const Match3Move& m = moves[i].move;
            WaitUntil(s, moves[i].frame);
            s.Click(At(board_.CellCentre(m.colA, m.rowA)));
            s.Wait(6);
            s.Click(At(board_.CellCentre(m.colB, m.rowB)));
        }
    }

    // A player just arrived at the workshop plays the seeded game with the plan's first `count` moves.
    Script FromTheStart(const Plan& plan, size_t count)
    {
        Script s;
        ToTheBoard(s, true);
        PlayMoves(s, plan.moves, count);
        return s;
    }

    // Escape opens the exit dialog over the game, which stops while it is open; its OK ends the program.
    void Quit(Script& s)
    {
        s.Key("Escape");
        s.Wait(40);
        s.Click(At(ControlCentre(data_.Path(), kHidingLayout, "button_ok", "exit_dialog")));
    }

    GameRun Run(const Script& s, int frames, const std::string& captures = std::string())
    {
        data_.Write("input.txt", s.Text());
        std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(frames)},
                                                  {"GAME_LOAD_FRAMES", std::to_string(kLoadFrames)},
                                                  {"GAME_INPUT", data_.Path() + "/input.txt"}};
        if (!captures.empty()) env["GAME_CAPTURE"] = captures;
        return RunGame(data_.Path(), env);
    }

    // Whether the run played the plan's game: before each of its first `count` moves the board at rest was the
    // one the solver saw.
    static bool Replays(const GameRun& run, const Plan& plan, size_t count)
    {
        const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
        for (size_t i = 0; i < count && i < plan.moves.size() && i < plan.boards.size(); ++i) {
            const TraceLine* before = nullptr;
            for (const TraceLine& b : boards)
                if (b.frame < plan.moves[i].frame) before = &b;
            if (!before || before->details != plan.boards[i]) return false;
        }
        // The whole game: won where the solver's was.
        if (count == plan.moves.size() && plan.wonFrame != -1) return FrameOf(run, "match3-won", "") == plan.wonFrame;
        return true;
    }

    // A run of the seeded game from a player's arrival with the plan's first `count` moves. The seed alone decides
    // the deal (the loader thread draws from a stream of its own), so every run must play the solver's game.
    GameRun Replay(const Plan& plan, size_t count, const Script& s, int frames, const std::string& captures = {})
    {
        Arrive();
        GameRun run = Run(s, frames, captures);
        EXPECT_TRUE(Replays(run, plan, count)) << "the seeded run dealt otherwise than the run the solver saw";
        return run;
    }

    // Plays the seeded game from the start with the moves found so far, reads the board it comes to rest with
    // and lets the solver find the next move, until the game is won or `moves` moves are known.
    // With firstFromRow the first move is one of the pieces from that row down.
    Plan Solve(size_t moves, int firstFromRow = 0)
    {
        Plan plan;
        while (plan.moves.size() < moves) {
            Script s;
            ToTheBoard(s, true);
            PlayMoves(s, plan.moves, plan.moves.size());
            const int from = plan.moves.empty() ? s.Frame() : plan.moves.back().frame;
            const GameRun run = Replay(plan, plan.moves.size(), s, from + kMoveFrames);
            if (!Replays(run, plan, plan.moves.size())) return plan;
            EXPECT_EQ(run.exitCode, 0);
            const std::vector<TraceLine> resolves = LinesOf(run, "match3-resolve");
            for (size_t i = 0; plan.cascadeFrame < 0 && i + 1 < resolves.size(); ++i) {
                const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
                bool restBetween = false;
                for (const TraceLine& b : boards)
                    restBetween |= b.frame >= resolves[i].frame && b.frame < resolves[i + 1].frame;
                if (!restBetween) plan.cascadeFrame = resolves[i].frame;
            }
            if (const int won = FrameOf(run, "match3-won", ""); won != -1) {
                plan.wonFrame = won;
                plan.levelEndFrame = FrameOf(run, "level-end", kLocation);
                return plan;
            }
            const std::vector<TraceLine> boards = LinesOf(run, "match3-board");
            if (boards.empty() || boards.back().frame < from) {
                ADD_FAILURE() << "no board at rest after frame " << from;
                return plan;
            }
            // The last board traced: nothing changed on it for the rest of the run.
            EXPECT_LT(boards.back().frame, from + kMoveFrames - 100) << "the board came to rest late";
            PlannedMove next;
            if (!FindBestSwap(RowsOfTrace(boards.back().details), &next.move, plan.moves.empty() ? firstFromRow : 0)) {
                ADD_FAILURE() << "no move on " << boards.back().details;
                return plan;
            }
            next.frame = boards.back().frame + 10;
            plan.boards.push_back(boards.back().details);
            plan.moves.push_back(next);
        }
        return plan;
    }

    DataCopy data_;
    Match3BoardPlace board_;
};

TEST_F(WorkshopBoard, TheSolverPlaysTheSeededBoardToItsWinFromTheMainMenu)
{
    const Plan plan = Solve(kMaxMoves);
    ASSERT_NE(plan.wonFrame, -1) << "won within " << kMaxMoves << " moves";
    ASSERT_NE(plan.levelEndFrame, -1) << "the level end follows the win";
    ASSERT_FALSE(plan.moves.empty());

    // The whole game once more, seen at its intro, in a cascade and at its end, and the story goes on.
    Script s = FromTheStart(plan, plan.moves.size());
    // The intro: the board has grown to its size and the gems fly in to their cells.
    const int intro = plan.moves.front().frame - 40;
    const int cascade = plan.cascadeFrame != -1 ? plan.cascadeFrame + 5 : -1;
    const int end = plan.levelEndFrame + 60;
    WaitUntil(s, end + 20);
    const int goOn = s.Frame();
    s.Click(At(LevelEndContinueCentre(data_.Path(), kHidingLayout)));
    const std::string introShot = TempPath("match3_intro.png"), cascadeShot = TempPath("match3_cascade.png"),
                      endShot = TempPath("match3_end.png");
    std::string captures = std::to_string(intro) + ":" + introShot + "," + std::to_string(end) + ":" + endShot;
    if (cascade != -1) captures += "," + std::to_string(cascade) + ":" + cascadeShot;
    const GameRun run = Replay(plan, plan.moves.size(), s, s.Frame() + 200, captures);
    ASSERT_EQ(run.exitCode, 0);

    EXPECT_EQ(EventsOf(run, "location-started"), std::vector<std::string>{kLocation}) << "the saved progress's";
    EXPECT_NE(FrameOf(run, "game-started", std::string("14 ") + kBoardFile), -1);
    EXPECT_EQ(FrameOf(run, "match3-won", ""), plan.wonFrame) << "the same game as the solver's";
    EXPECT_EQ(FrameOf(run, "game-finished", std::string(kBoardFile) + " won"), plan.wonFrame);
    EXPECT_EQ(FrameOf(run, "level-end", kLocation), plan.levelEndFrame);
    const std::vector<TraceLine> resolves = LinesOf(run, "match3-resolve");
    ASSERT_FALSE(resolves.empty());
    const std::vector<std::string> won = EventsOf(run, "match3-won");
    ASSERT_EQ(won.size(), 1u);
    EXPECT_GE(std::stoi(won[0]), 900) << "the workshop's goal: 900 points";
    // Each move the solver chose was played on the board it saw: the runs it lined up were removed.
    for (const PlannedMove& m : plan.moves) {
        bool resolved = false;
        for (const TraceLine& r : resolves) resolved |= r.frame > m.frame && r.frame < m.frame + 60;
        EXPECT_TRUE(resolved) << "the move of frame " << m.frame;
    }

    ExpectMatchesReference(ReadPng(introShot), "match3_run_intro.png");
    EXPECT_NE(cascade, -1) << "some move set off a cascade";
    if (cascade != -1) ExpectMatchesReference(ReadPng(cascadeShot), "match3_run_cascade.png");
    ExpectMatchesReference(ReadPng(endShot), "match3_run_end.png");
    for (const std::string& f : {introShot, cascadeShot, endShot}) fs::remove(f);

    // Continue: the progress is written with the game done, and the flow goes back to the location's map.
    EXPECT_NE(FrameOf(run, "progress-saved", kProfile, goOn), -1);
    EXPECT_NE(FrameOf(run, "flow-step", "global_map", goOn), -1);
    EXPECT_TRUE(ReadSavedProgress(data_.UserData(), kProfile).read);
}

TEST_F(WorkshopBoard, AGameLeftAtRestIsResumedWithItsBoardAndCounters)
{
    const Plan plan = Solve(2);
    ASSERT_EQ(plan.moves.size(), 2u);

    Script s = FromTheStart(plan, 2);
    s.Wait(kMoveFrames - 100);
    const int quit = s.Frame();
    Quit(s);
    const GameRun left = Replay(plan, 2, s, s.Frame() + 100);
    ASSERT_EQ(left.exitCode, 0);
    const std::vector<TraceLine> boards = LinesOf(left, "match3-board");
    ASSERT_FALSE(boards.empty());
    ASSERT_LT(boards.back().frame, quit) << "the board was at rest when the player left";
    const int ended = FrameOf(left, "scene-released", "4");
    ASSERT_GT(ended, quit) << "the exit dialog's OK ends the program";
    EXPECT_LT(ended, s.Frame() + 100);

    const SavedBoardGame saved = SavedMatch3(data_.UserData());
    ASSERT_TRUE(saved.found) << "the game's state is in the progress file";
    EXPECT_EQ(saved.state.at("objects_matrix"), ObjectsOfTrace(boards.back().details));
    EXPECT_EQ(Number(saved.state, "current_clicks"), 2);
    int accepted = 0, score = 0;
    for (const TraceLine& r : LinesOf(left, "match3-resolve")) {
        accepted += std::stoi(r.details);
        score = std::stoi(r.details.substr(r.details.find(' ') + 1));
    }
    EXPECT_EQ(Number(saved.state, "accepted_counters"), accepted);
    EXPECT_GE(saved.score, score) << "the score accumulator's total, with any cascade award";
    bool iced = false;
    for (const std::string& hits : saved.state.at("iteration_matrix")) iced |= hits != "0";
    EXPECT_TRUE(iced) << "the removals hit their cells";

    // Started again: the map's place resumes the game as it was left; leaving it at once saves it unchanged.
    Script again;
    ToTheBoard(again, false);
    const int resumedFrom = again.Frame();
    again.Wait(kMoveFrames - 100);
    Quit(again);
    const GameRun resumed = Run(again, again.Frame() + 100);
    ASSERT_EQ(resumed.exitCode, 0);
    EXPECT_EQ(EventsOf(resumed, "location-started"), std::vector<std::string>{kLocation});
    EXPECT_GT(FrameOf(resumed, "game-started", std::string("14 ") + kBoardFile), resumedFrom - 10);
    const std::vector<TraceLine> restored = LinesOf(resumed, "match3-board");
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored.front().details, boards.back().details) << "every piece on its cell";
    EXPECT_EQ(restored.size(), 1u) << "nothing moved on the restored board";
    EXPECT_TRUE(LinesOf(resumed, "match3-resolve").empty());
    const SavedBoardGame again2 = SavedMatch3(data_.UserData());
    ASSERT_TRUE(again2.found);
    ExpectSameState(again2.state, saved.state);
    EXPECT_EQ(again2.score, saved.score);
}

TEST_F(WorkshopBoard, AGameLeftWhileItsPiecesFallIsResumedWhereItStopped)
{
    // A move below the top two rows: the pieces above its runs fall into their cells.
    const Plan plan = Solve(1, 2);
    ASSERT_EQ(plan.moves.size(), 1u);

    // The first move's runs are removed; a few frames later, with the pieces above falling, the player leaves.
    const GameRun played = Replay(plan, 1, FromTheStart(plan, 1), plan.moves[0].frame + kMoveFrames);
    const std::vector<TraceLine> resolves = LinesOf(played, "match3-resolve");
    ASSERT_FALSE(resolves.empty());
    const int fallFrom = resolves.front().frame;

    Script s = FromTheStart(plan, 1);
    WaitUntil(s, fallFrom + 4);
    const int quit = s.Frame();
    Quit(s);
    const GameRun left = Replay(plan, 1, s, s.Frame() + 100);
    ASSERT_EQ(left.exitCode, 0);
    ASSERT_EQ(LinesOf(left, "match3-board").size(), 1u) << "no board at rest after the move's runs";
    ASSERT_EQ(LinesOf(left, "match3-resolve").front().frame, fallFrom);
    ASSERT_GT(FrameOf(left, "scene-released", "4"), quit);

    const SavedBoardGame saved = SavedMatch3(data_.UserData());
    ASSERT_TRUE(saved.found);
    const std::vector<std::string>& objects = saved.state.at("objects_matrix");
    const std::vector<std::string> before = ObjectsOfTrace(LinesOf(left, "match3-board").front().details);
    ASSERT_EQ(objects.size(), before.size());
    int emptied = 0;
    for (size_t cell = 0; cell < objects.size(); ++cell) emptied += objects[cell] == "-1" && before[cell] != "-1";
    // A cell of the top row refills at once, so only the cells below it are sure to be empty still.
    EXPECT_GE(emptied, 1) << "saved with the removed run's cells still empty";
    EXPECT_EQ(Number(saved.state, "current_clicks"), 1);
    EXPECT_EQ(Number(saved.state, "accepted_counters"), std::stoi(resolves.front().details));

    // Started again and left during the board's intro, before anything falls: saved as it was restored.
    Script again;
    ToTheBoard(again, false);
    again.Wait(60);
    Quit(again);
    const GameRun restored = Run(again, again.Frame() + 100);
    ASSERT_EQ(restored.exitCode, 0);
    EXPECT_NE(FrameOf(restored, "game-started", std::string("14 ") + kBoardFile), -1);
    EXPECT_TRUE(LinesOf(restored, "match3-board").empty()) << "left before the board came to rest";
    const SavedBoardGame same = SavedMatch3(data_.UserData());
    ASSERT_TRUE(same.found);
    ExpectSameState(same.state, saved.state);
    EXPECT_EQ(same.score, saved.score);

    // Started again and played on: the pieces fall on and the entry cells refill to a full board at rest.
    Script on;
    ToTheBoard(on, false);
    on.Wait(kMoveFrames);
    const GameRun fallen = Run(on, on.Frame());
    ASSERT_EQ(fallen.exitCode, 0);
    const std::vector<TraceLine> rest = LinesOf(fallen, "match3-board");
    ASSERT_FALSE(rest.empty());
    const std::vector<std::string> full = ObjectsOfTrace(rest.back().details);
    for (size_t cell = 0; cell < full.size(); ++cell)
        EXPECT_EQ(full[cell] == "-1", before[cell] == "-1") << "cell " << cell << " of " << rest.back().details;
    const SavedBoardGame later = SavedMatch3(data_.UserData());
    ASSERT_TRUE(later.found);
    EXPECT_EQ(Number(later.state, "current_clicks"), 1);
    EXPECT_GE(Number(later.state, "accepted_counters"), Number(saved.state, "accepted_counters"));
    EXPECT_GE(later.score, saved.score);
}

}  // namespace
