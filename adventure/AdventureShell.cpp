/*
 * Fills the shell's service table with callbacks that forward to the adventure's classes, so the
 * shell reaches them through the table alone. The game flow exists from createGameFlow to
 * destroyGameFlow; outside that span the callbacks that use it do nothing.
 */
#include "AdventureShell.h"

#include <memory>

#include "AchievementList.h"
#include "CComicsDialog.h"
#include "GameFlow.h"
#include "HiddenObjectWorld.h"
#include "HintStepSystem.h"
#include "LocationSequence.h"
#include "SceneEditor.h"
#include "ShellServices.h"

namespace {

// The flow of the current hidden-object scene, made and destroyed with the scene.
std::unique_ptr<GameFlow> g_flow;

// Takes a pointer to a member function so that the flow callbacks without arguments share one null
// test.
void WithFlow(void (GameFlow::*operation)())
{
    if (g_flow) (g_flow.get()->*operation)();
}

}  // namespace

void InstallAdventureShellServices()
{
    ShellServices& s = Shell();
    s.releaseLocation = [] { HiddenObjectWorld::Instance().ReleaseLocation(); };
    s.loadAchievements = [] { AchievementList::Instance().Load(); };
    s.setComicsPages = [](CBaseGui* c, const std::vector<std::string>* pages, hgeResourceManager* set) {
        // A null control or one of another class fails the cast and is ignored. For a comics
        // dialog the page list is dereferenced, so it must not be null.
        if (auto* comics = dynamic_cast<CComicsDialog*>(c)) comics->SetPages(*pages, set);
    };
    s.releaseAchievements = [] { AchievementList::Instance().Release(); };
    InstallHintStepSystem();
    s.initSceneEditor = &InitSceneEditor;
    s.updateSceneEditor = &EditorUpdate;
    s.setEditingMode = &SetEditingMode;
    s.releaseSceneEditor = &ReleaseSceneEditor;
    s.loadLocationSequence = [](const char* path) { LocationSequence::Load(path); };

    s.createGameFlow = [] {
        // The new flow is built before the assignment destroys an earlier one, and only then
        // becomes the active one.
        g_flow = std::make_unique<GameFlow>();
        GameFlow::SetActive(g_flow.get());
    };
    s.destroyGameFlow = [] {
        // The active pointer is cleared first, so it does not refer to the flow while that is
        // being destroyed.
        GameFlow::SetActive(nullptr);
        g_flow.reset();
    };
    s.initGameFlow = [] { WithFlow(&GameFlow::InitGameFlow); };
    s.updateGameFlow = [](float dt) {
        if (g_flow) g_flow->UpdateGameFlow(dt);
    };
    s.leaveGameFlow = [] { WithFlow(&GameFlow::LeaveGameFlow); };
    s.renderCurrentGameBack = [] { WithFlow(&GameFlow::RenderCurrentGameBack); };
    s.renderCurrentGame = [] { WithFlow(&GameFlow::RenderCurrentGame); };
    s.renderGameFlow = [] { WithFlow(&GameFlow::RenderGameFlow); };
    s.renderGameFlowFade = [] { WithFlow(&GameFlow::RenderGameFlowFade); };
    s.startGameFlowFade = [] {
        if (!g_flow) return;
        g_flow->Blender().Init();
        g_flow->Blender().Start(true, true);
    };
    s.updateGameFlowFade = [](float dt) {
        if (g_flow) g_flow->Blender().Update(dt);
    };
}
