// 1,000 animation instances of the sample game's declarations, each updated and drawn once per frame through
// the real engine, headless. The time reported is one frame: every update, every draw and the end of the
// scene. With the argument 1 a physics simulation counts as running, so every draw also keeps a render record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "AnimationManager.h"
#include "DiskFileSystem.h"
#include "EngineGlobal.h"
#include "HeadlessEngine.h"
#include "VfsInterface.h"
#include "WorldDrawHooks.h"

namespace {

constexpr int kInstances = 1000;
constexpr float kFrameTime = 1.0f / 60;

void BM_AnimationFrame(benchmark::State& state)
{
    const bool recording = state.range(0) != 0;
    if (chdir(GAME_SOURCE_DIR "/sample-data") != 0) {
        state.SkipWithError("no sample data");
        return;
    }
    VfsInterface vfs{};
    vfs.LoadFile = &LoadDiskFile;
    vfs.FreeFile = &FreeDiskBuffer;
    g_Vfs = &vfs;
    if (!StartHeadlessEngine(state)) return;
    if (recording) {
        PhysicsModeHooks hooks;
        hooks.isSimulationStopped = [] { return false; };
        InstallPhysicsModeHooks(hooks);
    }
    AnimationManager::Load();
    std::vector<AnimationHandle> handles;
    for (int i = 0; i < kInstances; ++i) {
        // Half coins, half cursors: two textures, so the engine batches the quads of each half.
        const AnimationHandle h = AnimationManager::CreateAnimation(i < kInstances / 2 ? "coin_spin" : "cursor_anim");
        AnimationManager::StartAnimation(h, true, false, false);
        // Spread the instances over their frames: each one swaps its own state into the shared part.
        for (int k = 0; k < i % 7; ++k) AnimationManager::UpdateAnimation(h, 0.05f);
        handles.push_back(h);
    }
    if (handles.empty() || handles.front() == kNoAnimation) {
        state.SkipWithError("sample animations not declared");
        return;
    }
    size_t records = 0;
    for (auto _ : state) {
        g_Hge->Gfx_BeginScene();
        g_Hge->Gfx_Clear(0xFF000000);
        AnimationManager::ClearRenderQueue();
        for (int i = 0; i < kInstances; ++i) {
            AnimationManager::UpdateAnimation(handles[static_cast<size_t>(i)], kFrameTime);
            AnimationManager::RenderAnimation(handles[static_cast<size_t>(i)], 16.0f + (i % 40) * 25.0f,
                                              16.0f + (i / 40) * 30.0f, 0.0f, 1.0f);
        }
        records = AnimationManager::GetRenderQueue().size();
        g_Hge->Gfx_EndScene();
    }
    FinishDrawing();
    state.counters["instances"] = kInstances;
    state.counters["records"] = static_cast<double>(records);
    AnimationManager::Reset();
    ResetWorldDrawHooks();
    StopHeadlessEngine();
    g_Vfs = nullptr;
}
BENCHMARK(BM_AnimationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
