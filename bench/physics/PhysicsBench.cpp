// Step time of the physics engine on the puzzle mode's settings; with GAME_HAVE_CHIPMUNK each scene
// also runs in Chipmunk2D in the same process, and a summary compares the two.
#include "OurEngineScene.h"
#include "SceneDesc.h"
#ifdef GAME_HAVE_CHIPMUNK
#include "ChipmunkScene.h"
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace benchscene;

// Results by scene name, then by engine, "ours" or "chipmunk"; PrintSummary looks up the same two
// strings. The map sorts names as text, so circles_2000 is printed before circles_500.
std::map<std::string, std::map<std::string, RunResult>> g_results;

// Times the first kTimedSteps steps, then runs on untimed to kTotalSteps to see whether the scene
// stands and when it falls asleep.
template <typename Scene>
RunResult RunScene(const SceneDesc& desc)
{
    // The scene is built before the clock starts, so setup is not part of the step time.
    Scene scene(desc);
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    long positionPasses = 0;
    for (int i = 1; i <= kTimedSteps; ++i) {
        scene.Step();
        positionPasses += scene.PositionPasses();
        // Keeps the first step at which the whole scene sleeps. Once that is set, AllAsleep is no
        // longer called, and a later waking does not change the number.
        if (result.stepsToSleep < 0 && scene.AllAsleep())
            result.stepsToSleep = i;
    }
    const auto stop = std::chrono::steady_clock::now();
    // A mean over the timed steps: 250 ms for 500 steps gives 0.5 ms per step.
    result.msPerStep = std::chrono::duration<double, std::milli>(stop - start).count() / kTimedSteps;
    result.positionPasses = static_cast<double>(positionPasses) / kTimedSteps;
    // Numbering goes on from 501, so stepsToSleep counts from the start of the scene in both
    // loops.
    for (int i = kTimedSteps + 1; i <= kTotalSteps; ++i) {
        scene.Step();
        if (result.stepsToSleep < 0 && scene.AllAsleep())
            result.stepsToSleep = i;
    }
    result.stands = scene.Stands();
    result.digest = scene.Digest();
    return result;
}

// Runs one scene in one engine and stores the result for the summary. The scene description is
// made once, outside the benchmark loop.
template <typename Scene>
void BenchScene(benchmark::State& state, const char* engine, std::function<SceneDesc()> make)
{
    const SceneDesc desc = make();
    RunResult result;
    for (auto _ : state)
        result = RunScene<Scene>(desc);
    // The library expects seconds, so 0.5 ms is passed as 0.0005. The reported time is thus that
    // of one step, not of the whole run; the single call fits the one iteration that Register
    // sets.
    state.SetIterationTime(result.msPerStep / 1000.0);
    state.counters["ms_per_step"] = result.msPerStep;
    state.counters["stands"] = result.stands ? 1 : 0;
    state.counters["steps_to_sleep"] = result.stepsToSleep;
    g_results[desc.name][engine] = result;
}

// The lambdas hold their own copy of make, because they run long after Register has returned.
void Register(const std::string& name, std::function<SceneDesc()> make)
{
    benchmark::RegisterBenchmark((name + "/ours").c_str(), [make](benchmark::State& s) {
        BenchScene<OurEngineScene>(s, "ours", make);
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef GAME_HAVE_CHIPMUNK
    benchmark::RegisterBenchmark((name + "/chipmunk").c_str(), [make](benchmark::State& s) {
        BenchScene<ChipmunkScene>(s, "chipmunk", make);
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
}

// Turns the -1 of a scene that never slept into "no (>3000)"; otherwise gives the step number.
std::string Sleep(const RunResult& r)
{
    return r.stepsToSleep < 0 ? "no (>" + std::to_string(kTotalSteps) + ")" : std::to_string(r.stepsToSleep);
}

void PrintSummary()
{
    std::printf("\n%-20s %12s %12s %8s %8s %8s %14s %14s %8s %18s\n", "scene", "ours ms", "peer ms", "ratio", "stands",
        "peer", "sleeps at", "peer sleeps", "pos it", "digest");
    for (const auto& [scene, engines] : g_results) {
        const auto ours = engines.find("ours");
        const auto peer = engines.find("chipmunk");
        // A scene that ran only in the peer, for example because of a benchmark filter, gets no
        // row.
        if (ours == engines.end())
            continue;
        const RunResult& o = ours->second;
        // Without a peer result the peer columns and the ratio show dashes.
        if (peer == engines.end()) {
            std::printf("%-20s %12.3f %12s %8s %8s %8s %14s %14s %8.2f %18llx\n", scene.c_str(), o.msPerStep, "-", "-",
                o.stands ? "yes" : "no", "-", Sleep(o).c_str(), "-", o.positionPasses, o.digest);
            continue;
        }
        const RunResult& p = peer->second;
        // The ratio is our time over the peer's, so 0.5 ms against 1.0 ms prints 0.50 and a value
        // below 1 means we are faster.
        std::printf("%-20s %12.3f %12.3f %8.2f %8s %8s %14s %14s %8.2f %18llx\n", scene.c_str(), o.msPerStep,
            p.msPerStep, o.msPerStep / p.msPerStep, o.stands ? "yes" : "no", p.stands ? "yes" : "no",
            Sleep(o).c_str(), Sleep(p).c_str(), o.positionPasses, o.digest);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // rows is captured by value because the loop variable is gone when the scene is made.
    // Pyramid(10) gives 55 boxes plus the ground.
    for (int rows : {10, 20, 40})
        Register("pyramid_" + std::to_string(rows), [rows] { return Pyramid(rows); });
    for (int count : {500, 2000})
        Register("circles_" + std::to_string(count), [count] { return CirclePile(count); });
    Register("polygons_50x128", [] { return PolygonPile(50, 128); });
    Register("chain_100", [] { return Chain(100); });
    Register("wrecking_ball", [] { return WreckingBall(); });

    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; an argument left over ends the program before a
    // scene runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
