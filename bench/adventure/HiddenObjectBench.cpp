// The hidden-object scene on the sample game, headless: loading a location (its description and promts, the
// object descriptions and their resources, the resource set, the map's rooms and its first scene), and one frame
// of the scene with its find game running (the game's and the world's update, then the scene, the game and the
// HUD drawn). Run from the build folder: bin/bench_hidden_object.
#include <unistd.h>

#include "CBaseGame.h"
#include "GameFactory.h"
#include "GameFlowGlobals.h"
#include "GuiManager.h"
#include "HeadlessEngine.h"
#include "HiddenObjectWorld.h"
#include "LocationLoading.h"
#include "MainResources.h"
#include "ModuleLoader.h"
#include "ParticleRegistry.h"
#include "AnimationManager.h"
#include "SceneBackground.h"
#include "ScenePlacer.h"
#include "SpriteDrawQueue.h"
#include "StripControls.h"
#include "VfsInterface.h"
#include "AdventureGameMakers.h"
#include "hgeResourceManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void* LoadThroughModule(const char* name, DWORD* size)
{
    return g_Vfs ? g_Vfs->LoadFile(name, size) : nullptr;
}

void FreeThroughModule(void** buffer)
{
    if (g_Vfs) g_Vfs->FreeFile(buffer);
}

// The sample game's data through the file-system module, the main resource set, particles and animations, as
// start-up makes them.
bool StartSample(benchmark::State& state)
{
    if (chdir(GAME_SOURCE_DIR "/sample-data") != 0) {
        state.SkipWithError("no sample data");
        return false;
    }
    if (!StartHeadlessEngine(state)) return false;
    g_Vfs = static_cast<VfsInterface*>(LoadModuleDescription("VFS"));
    if (!g_Vfs) {
        state.SkipWithError("no file-system module");
        return false;
    }
    if (g_Vfs->Init) g_Vfs->Init();
    g_Hge->System_SetState(HGE_RESLOADFUNC, LoadThroughModule);
    g_Hge->System_SetState(HGE_RESFREEFUNC, FreeThroughModule);
    MainResources = new hgeResourceManager("Data/main.res");
    ParticleRegistry::LoadParticleEffects();
    AnimationManager::Load();
    return true;
}

void StopSample()
{
    delete CurrentGame;
    CurrentGame = nullptr;
    LocationResources.reset();
    HiddenObjectWorld::Instance().ResetForTesting();
    GuiManager::UnloadCurrentLayout();
    ParticleRegistry::Release();
    AnimationManager::ReleaseAll();
    delete MainResources;
    MainResources = nullptr;
    StopHeadlessEngine();
}

void LoadSampleLocation(benchmark::State& state)
{
    if (!StartSample(state)) return;
    bool library = false;
    for (auto _ : state) {
        // Two locations in turn, so each load reads its object descriptions again.
        const char* name = library ? "library" : "garden";
        library = !library;
        LoadLocation(name);
        LoadSceneStateFile((std::string("Data/Maps/") + name + "/scene0.xml").c_str());
    }
    StopSample();
}
BENCHMARK(LoadSampleLocation)->Unit(benchmark::kMillisecond);

void FindGameFrame(benchmark::State& state)
{
    if (!StartSample(state)) return;
    RegisterStripControls();
    InstallAdventureGameMakers();
    GuiManager::SetDefaultFont(MainResources->GetFont("fnt_main"));
    LoadGuiLayout(2);
    LoadLocation("garden");
    TSubLocation* sub = CurrentLocation.FindSubLocation(0);
    TGame* record = sub ? sub->FindGame(0) : nullptr;
    CurrentGame = record ? CreateGame(record->game_type) : nullptr;
    if (!CurrentGame) {
        state.SkipWithError("no find game");
        StopSample();
        return;
    }
    CurrentGame->SetDescription(record);
    CurrentGame->Load(*record);
    CurrentGame->params = record->game_params;
    CurrentGame->timeBudget = 900;
    CurrentGame->Init();
    g_Hge->System_SetFrameTime(kFrame);
    hgeSprite* back = LocationResources ? LocationResources->GetSprite("spt_back_garden") : nullptr;
    SceneBackground::SetSprites(back, nullptr);
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        CurrentGame->Update(kFrame);
        HiddenObjectWorld::Instance().Update(kFrame);
        SpriteDrawQueue::Update(kFrame);
        if (!draw) continue;
        g_Hge->Gfx_BeginScene();
        g_Hge->Gfx_Clear(0);
        SceneBackground::Render();
        CurrentGame->RenderBack();
        SpriteDrawQueue::Flush();
        CurrentGame->Render();
        GuiManager::RenderControls();
        CurrentGame->RenderOverlay();
        g_Hge->Gfx_EndScene();
    }
    FinishDrawing();
    SceneBackground::SetSprites(nullptr, nullptr);
    StopSample();
}
// Argument 0: the update alone; 1: the update and the drawing (on the software renderer when headless).
BENCHMARK(FindGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
