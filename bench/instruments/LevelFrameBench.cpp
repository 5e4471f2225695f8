// Game CPU of one frame of each sample physics level while its run goes on, drawing left out: the holder's
// fixed steps with the abilities' ticks, the goal test (or the mini-game rule) and every third frame the
// recording of the bodies. The level is set up with its known placement and started again when its time is up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BodyTreeWalks.h"
#include "FrameRecording.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"
#include "LevelScene.h"
#include "LevelSolutions.h"
#include "MiniGameRules.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelListFormat.h"
#include "PhysicsWorldHolder.h"
#include "ToolManager.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "XmlDocument.h"

namespace {

// One frame in seconds. The frame count in BM_LevelFrame uses the same rate of 60, so the two have
// to agree for a run to last the level's full time.
constexpr float kFrame = 1.0f / 60.0f;

// The sample data from the disk, served as the file-system module serves it.
void* DiskLoad(const char* path, DWORD* size)
{
    // Binary mode keeps line ends as they are, so the reported size matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // One byte more than the file for the closing zero, which the size leaves out: a file of 5
    // bytes takes 6 and reports 5. DiskFree must release it, as it comes from new[].
    char* buffer = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    if (size) *size = static_cast<DWORD>(text.size());
    return buffer;
}

void DiskFree(void** buffer)
{
    // The cast restores the type DiskLoad allocated, since delete[] cannot be used on a void
    // pointer.
    delete[] static_cast<char*>(*buffer);
    *buffer = nullptr;
}

using Placement = LevelPlacement;

// Does its work once per process, as every level's benchmark calls it. A failure leaves ready
// false, so the next call tries again.
bool SetUpSampleGame()
{
    // Static because g_Vfs keeps its address after this function returns.
    static VfsInterface table{};
    static bool ready = false;
    if (ready) return true;
    if (chdir(GAME_SOURCE_DIR "/sample-data") != 0) return false;
    table.LoadFile = DiskLoad;
    table.FreeFile = DiskFree;
    g_Vfs = &table;
    ViewTransform::InitWorldSize(1024, 768);
    ready = LoadPhysicsLevelList(kPhysicsLevelListPath);
    return ready;
}

// Replaces the whole run: the old worlds and library go first, then the new world, the library and
// the scene are made, and the placed bodies are added last.
void StartLevel(PhysicsLevelEntry* level, const std::vector<Placement>& placements)
{
    DestroyPhysicsWorlds();
    delete g_InstrumentLibrary;
    CreatePhysicsWorld();
    g_InstrumentLibrary = new InstrumentLibrary;
    LoadInstrumentLibrary(kInstrumentListPath);
    LoadPhysicsLevelScene(level->physicsScenePath.c_str());
    // A placement whose body cannot be made is skipped. Its turns count wheel steps, so 3 turns
    // rotate the body tree by three times kWheelStepAngle.
    for (const Placement& p : placements)
        if (b2Body* body = CreateBodyFromTemplate(p.type.c_str(), p.x, p.y, true))
            RotateBodyTree(body, p.turns * CBodyDescInterface::kWheelStepAngle);
    // The world must count as running, and time left over from the last run must not leak into the
    // first step of this one.
    PhysicsWorldHolder::stopped = false;
    PhysicsWorldHolder::ResetStepAccumulators();
}

void BM_LevelFrame(benchmark::State& state, const std::string& name)
{
    if (!SetUpSampleGame()) {
        state.SkipWithError("no sample data");
        return;
    }
    PhysicsLevelEntry* level = FindPhysicsLevelByName(name);
    if (!level) {
        state.SkipWithError("no such level");
        return;
    }
    const std::vector<Placement> placements = ReadLevelSolutions()[name];
    LevelGoals goals;
    MiniGameRules rules;
    FrameRecording recording;
    // The fraction of a frame is dropped: 20.5 seconds give 1230 frames.
    const int frames = static_cast<int>(level->fullTime * 60.0f);
    // Starting at the limit sends the first pass through the set-up below.
    int frame = frames;
    for (auto _ : state) {
        if (frame >= frames) {
            state.PauseTiming();
            StartLevel(level, placements);
            // Comes after StartLevel, because the bodies of the previous run are gone by then.
            goals.CollectGoals();
            rules.ClearSets();
            recording.Clear();
            frame = 0;
            state.ResumeTiming();
        }
        StepPhysicsWorld(kFrame);
        bool success = false;
        if (level->isMiniGame)
            rules.TestWin(&success, goals.GoalOfKind(BodyEventType::Initiator), level);
        else
            goals.TestGoal(&success);
        // Records on frames 2, 5, 8 and so on, 20 times in a second of play. A success does not
        // end the run.
        if (frame % 3 == 2) RecordBodyFrame(&recording);
        benchmark::DoNotOptimize(success);
        ++frame;
    }
    DestroyPhysicsWorlds();
    delete g_InstrumentLibrary;
    g_InstrumentLibrary = nullptr;
}

}  // namespace

// A main of its own, because the benchmarks are registered at run time, one per level name, and
// must be there before RunSpecifiedBenchmarks.
int main(int argc, char** argv)
{
    for (const char* name : {"first_steps", "seesaw", "zig_zag", "the_gap", "stop_it", "over_the_wall", "boxes",
                             "planks"})
        benchmark::RegisterBenchmark((std::string("LevelFrame/") + name).c_str(), BM_LevelFrame, std::string(name))
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
