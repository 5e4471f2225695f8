// 50 particle systems of 500 live particles each, updated and drawn once per frame through the real engine,
// headless. The time reported is one frame: every update, every draw and the end of the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "EngineGlobal.h"
#include "HeadlessEngine.h"
#include "ParticleSystem.h"
#include "hgeSprite.h"

namespace {

constexpr int kSystems = 50;

ParticleSystemInfo BusyInfo()
{
    ParticleSystemInfo info;
    info.nEmission = 5000;  // far beyond what dies: every system stays at its 500
    info.fLifetime = -1;
    info.fParticleLifeMin = 2;
    info.fParticleLifeMax = 4;
    info.fSpread = 6.28f;
    info.fSpeedMin = 20;
    info.fSpeedMax = 80;
    info.fGravityMin = 5;
    info.fGravityMax = 20;
    info.fRadialAccelMin = -5;
    info.fRadialAccelMax = 5;
    info.fTangentialAccelMin = -5;
    info.fTangentialAccelMax = 5;
    info.fSizeStart = 1;
    info.fSizeEnd = 0.2f;
    info.fSpinEnd = 3;
    info.colColorStart = {1, 0.8f, 0.3f, 1};
    info.colColorEnd = {1, 0.2f, 0.1f, 0};
    return info;
}

void BM_ParticleFrame(benchmark::State& state)
{
    if (!StartHeadlessEngine(state)) return;
    HTEXTURE tex = g_Hge->Texture_Create(8, 8);
    DWORD* p = g_Hge->Texture_Lock(tex, false);
    for (int i = 0; i < 64; ++i) p[i] = 0xFFFFFFFF;
    g_Hge->Texture_Unlock(tex);
    auto sprite = std::make_unique<hgeSprite>(tex, 0, 0, 8, 8);
    sprite->SetHotSpot(4, 4);
    ParticleSystemInfo info = BusyInfo();
    info.sprite = sprite.get();
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        systems.push_back(std::make_unique<ParticleSystem>(info));
        systems.back()->MoveTo(100.0f + (i % 10) * 90.0f, 150.0f + (i / 10) * 120.0f);
        systems.back()->Fire();
        systems.back()->Update(1.0f);  // fill to 500 before timing
    }
    long live = 0;
    for (auto _ : state) {
        g_Hge->Gfx_BeginScene();
        g_Hge->Gfx_Clear(0xFF000000);
        live = 0;
        for (auto& ps : systems) {
            ps->Update(1.0f / 60);
            ps->Render();
            live += ps->GetParticlesAlive();
        }
        g_Hge->Gfx_EndScene();
    }
    FinishDrawing();
    state.counters["particles"] = static_cast<double>(live);
    systems.clear();
    sprite.reset();
    g_Hge->Texture_Free(tex);
    StopHeadlessEngine();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
