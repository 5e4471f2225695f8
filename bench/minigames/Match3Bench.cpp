// One match-3 turn on the largest board a description allows: its cell texts are read through the code-page
// conversion, which keeps 4,095 characters, so at most 2,048 cells written with one blank between them: 64 x 32
// cells of 16 units. The sample game's gems, through the real engine headless. The time reported is the turn
// after a player's swap: the run search, the removal of a run of five, then fall steps and refills until
// nothing falls (each fall step arrives at once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "AnimationManager.h"
#include "CMatch3.h"
#include "CMatch3WorldObject.h"
#include "DiskFileSystem.h"
#include "EngineGlobal.h"
#include "HeadlessEngine.h"
#include "HiddenObjectWorld.h"
#include "Match3CellMaker.h"
#include "VfsInterface.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 32;
constexpr int kCell = 16;
constexpr const char* kBoardPath = "Bench/match3_board.xml";

std::string BoardXml();

// The data folder on disk, and the generated board.
void* LoadFromDisk(const char* path, DWORD* size)
{
    if (path && std::string(path) == kBoardPath) return BufferOfBytes(BoardXml(), size);
    return LoadDiskFile(path, size);
}

std::string BoardXml()
{
    std::string words;
    for (int i = 0; i < kColumns * kRows; ++i) words += i ? " 1" : "1";
    return "<TWordsDesc><Puzzle><field_data><position><x>512</x><y>384</y></position></field_data></Puzzle><words>" +
           words + "</words><width>" + std::to_string(kColumns) + "</width><height>" + std::to_string(kRows) +
           "</height><width_segment>" + std::to_string(kCell) + "</width_segment><height_segment>" +
           std::to_string(kCell) +
           "</height_segment><random_objects size=\"5\"><action>ruby</action><action>emerald</action>"
           "<action>sapphire</action><action>topaz</action><action>amethyst</action></random_objects></TWordsDesc>";
}

void BM_Match3Turn(benchmark::State& state)
{
    if (chdir(GAME_SOURCE_DIR "/sample-data") != 0) {
        state.SkipWithError("no sample data");
        return;
    }
    VfsInterface vfs{};
    vfs.LoadFile = &LoadFromDisk;
    vfs.FreeFile = &FreeDiskBuffer;
    g_Vfs = &vfs;
    if (!StartHeadlessEngine(state)) return;
    g_Hge->Random_Seed(1);
    AnimationManager::Load();
    InstallMatch3CellMaker(MakeMatch3WorldObject);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    world.SwitchLocation("Data/Maps/workshop/Objects.xml", "Data/Maps/workshop/Objects.res");
    {
        CMatch3 game;
        Match3Board& board = game.board;
        if (!board.Load(kBoardPath)) {
            state.SkipWithError("board not loaded");
        } else {
            board.swapSpeed = 1.0e6f;  // every fall step arrives in one move
            long steps = 0;
            for (auto _ : state) {
                state.PauseTiming();
                for (const auto& [cell, piece] : board.pieces) world.DeleteObject(piece);
                board.BuildBoard();
                world.Update(0.0f);
                // A run of five in the middle row, as a swap would leave it.
                for (int c = 20; c < 25; ++c) {
                    const int cell = board.CellIndex(c, kRows / 2);
                    world.DeleteObject(board.pieces[cell]);
                    board.SpawnPiece(cell, "ruby");
                }
                state.ResumeTiming();
                board.FindMatches();
                board.ResolveMatches();
                while (board.PlanFalls()) {
                    board.MoveFallingPieces();
                    board.ApplyFalls();
                    board.RefillStep();
                    ++steps;
                }
                board.RefillStep();
            }
            state.counters["cells"] = kColumns * kRows;
            state.counters["fall_steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
        }
    }
    world.ResetForTesting();
    InstallMatch3CellMaker(nullptr);
    AnimationManager::Reset();
    StopHeadlessEngine();
    g_Vfs = nullptr;
}
BENCHMARK(BM_Match3Turn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
