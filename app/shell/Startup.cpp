#include "Startup.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "AnimationManager.h"
#include "CurrentProfile.h"
#include "CursorSet.h"
#include "DataPath.h"
#include "EngineGlobal.h"
#include "FrameLoop.h"
#include "GameParamsFormat.h"
#include "Launcher.h"
#include "LoaderThread.h"
#include "Lights.h"
#include "MainResources.h"
#include "ModuleLoader.h"
#include "MovieLibrary.h"
#include "ParticleRegistry.h"
#include "RenderTargetList.h"
#include "RunWindowMode.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "SingleInstance.h"
#include "SoundManager.h"
#include "TranslationTable.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "Wind.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kPackPath = "Packs\\pack.dat";
constexpr const char* kMainScript = "Data/main.res";
constexpr const char* kLocationList = "Data/Scripts/Game/Maps.xml";
constexpr size_t kShortcutLineLimit = 254;

void* LoadThroughModule(const char* name, DWORD* size)
{
    return g_Vfs ? g_Vfs->LoadFile(name, size) : nullptr;
}

void FreeThroughModule(void** buffer)
{
    if (g_Vfs) g_Vfs->FreeFile(buffer);
}

bool Contains(const std::string& line, const char* word)
{
    return line.find(word) != std::string::npos;
}

// S1: only after the engine started.
void ShutDownServices()
{
    // A level still loading stops before anything it uses is released.
    LoaderThreadHandle::Stop();
    // The scene goes before the services it uses: leaving the hidden-object scene may still finish its game and
    // start the next, whose texts are drawn in the main resource set's fonts.
    SceneManager::ReleaseScene();
    GuiDebugFont = nullptr;
    CursorSet::Release();
    delete MainResources;
    MainResources = nullptr;
    if (Shell().destroyToolManager) Shell().destroyToolManager();
}

// S2: always.
void ShutDownEngine()
{
    LoaderThreadHandle::Stop();
    SceneManager::ReleaseScene();
    ParticleRegistry::Release();
    AnimationManager::DeleteAnimation(&CursorAnimation);
    AnimationManager::ReleaseAll();
    RenderTargetList::FreeAll();
    SoundManager::Shutdown();
    if (Shell().releaseAchievements) Shell().releaseAchievements();
    LightsManager::Release();
    g_Hge->System_Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}

// S3: the shortcut file named by the game parameters opens its address in the desktop's browser.
void OpenExitAddress()
{
    if (GameParams.advertisement_site.empty()) return;
    std::string address = ReadShortcutAddress(GameParams.advertisement_site);
    if (!address.empty()) LaunchWebAddress(address);
}

// Without the main resource script nothing can be shown: a player told why is spared a blank window.
void SayWhenNoDataIsFound()
{
    DWORD size = 0;
    void* script = g_Vfs ? g_Vfs->LoadFile(kMainScript, &size) : nullptr;
    if (script) {
        g_Vfs->FreeFile(&script);
        return;
    }
    g_Hge->System_Log("No game data was found in %s: %s is neither there nor in a readable pack (Packs/pack.dat)",
                      g_Hge->Resource_MakePath(""), kMainScript);
}

SingleInstance& RunningInstance()
{
    static SingleInstance instance;
    return instance;
}

}  // namespace

void BringToFrontWhenAsked()
{
    if (RunningInstance().TakeShowRequest() && g_Hge) g_Hge->System_BringToFront();
}

std::string ReadShortcutAddress(const std::string& path)
{
    std::string real = ResolveDataPath(path);
    if (real.empty()) return std::string();
    std::ifstream in(real, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kShortcutLineLimit) line.resize(kShortcutLineLimit);
        size_t at = line.find("URL=");
        if (at == std::string::npos) continue;
        std::string address = line.substr(at + 4);
        while (!address.empty() && (address.back() == '\r' || address.back() == '\n' || address.back() == ' '))
            address.pop_back();
        return address;
    }
    return std::string();
}

void LoadPluginModules()
{
    if (!g_Vfs) {
        g_Vfs = static_cast<VfsInterface*>(LoadModuleDescription("VFS"));
        if (g_Vfs && g_Vfs->Init) g_Vfs->Init();
    }
    if (!g_Video) g_Video = static_cast<VideoInterface*>(LoadModuleDescription("Video"));
}

int GameMain(const std::string& commandLine)
{
    g_Hge = hgeCreate(HGE_VERSION);
    if (!g_Hge) return 0;
    LoadPluginModules();
    if (Contains(commandLine, "novfs") && g_Vfs) g_Vfs->SetPackMode(false);

    TranslationTable::LoadDefault();
    const std::string title = TranslationTable::Translate("GameTitle");
    // One copy per title and data folder: the same game started again finds the first copy.
    const std::string instanceKey = title + "\n" + g_Hge->Resource_MakePath("");
    SingleInstance& instance = RunningInstance();
    if (!instance.Acquire(instanceKey)) {
        g_Hge->System_Log("%s is running already from %s: this copy asked it to come to the front and ends",
                          title.c_str(), g_Hge->Resource_MakePath(""));
        SingleInstance::AskFirstToShow(instanceKey);
        return -1;
    }
    // What the subsystems left empty in the shell's table: the placeholders of this build.
    {
        std::string empty;
        for (const std::string& name : EmptyShellServices()) empty += (empty.empty() ? "" : ",") + name;
        g_Hge->System_Trace("empty-hooks", empty.c_str());
    }

    if (!LoadGameParams(kGameParamsPath))
        g_Hge->System_Log("Game parameters %s cannot be read (missing, not XML or cut, or not \"Game_Params\"): "
                          "the defaults are used",
                          kGameParamsPath);
    if (Contains(commandLine, "fast_accept")) FastAcceptEnabled = true;
    if (g_Vfs && g_Vfs->IsPackMode()) g_Hge->Resource_AttachPack(kPackPath);
    g_Hge->System_SetState(HGE_RESLOADFUNC, LoadThroughModule);
    g_Hge->System_SetState(HGE_RESFREEFUNC, FreeThroughModule);
    SayWhenNoDataIsFound();
    MainResources = new hgeResourceManager(kMainScript);

    g_Hge->System_SetState(HGE_FRAMEFUNC, FrameCallback);
    g_Hge->System_SetState(HGE_RENDERFUNC, RenderCallback);
    g_Hge->System_SetState(HGE_FOCUSLOSTFUNC, FocusLostCallback);
    g_Hge->System_SetState(HGE_FOCUSGAINFUNC, FocusGainCallback);
    g_Hge->System_SetState(HGE_GFXRESTOREFUNC, GfxRestoreCallback);
    g_Hge->System_SetState(HGE_DEVICELOSTFUNC, DeviceLostCallback);
    g_Hge->System_SetState(HGE_SHOWSPLASH, false);
    g_Hge->System_SetState(HGE_USESOUND, false);

    ViewTransform::screenWidth = kVirtualWidth;
    ViewTransform::screenHeight = kVirtualHeight;
    int w = kVirtualWidth, h = kVirtualHeight;
    ComputeWindowSize(&w, &h);
    ScreenSize = {w, h};
    g_Hge->System_SetState(HGE_SCREENWIDTH, w);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, h);
    g_Hge->System_SetState(HGE_SCREENBPP, 32);
    g_Hge->System_SetState(HGE_ICON, "111");

    MovieLibrary::LoadDefault();
    WindDeclarations::LoadDefault();
    g_Hge->System_SetState(HGE_TITLE, title.c_str());
    // Another copy using the same user data folder would write its stale progress over this one's.
    if (Shell().profileStartup && !Shell().profileStartup()) {
        delete MainResources;
        MainResources = nullptr;
        ShutDownEngine();
        return -1;
    }
    if (Shell().loadPhysicsLevels) Shell().loadPhysicsLevels();
    CurrentProfileSettings settings;
    const bool hasProfile = ReadCurrentProfileSettings(&settings);
    const bool fullScreen = FullScreenForRun(hasProfile, settings.full_screen, nullptr);
    g_Hge->System_SetState(HGE_WINDOWED, !fullScreen);
    g_Hge->System_Trace("start-window", fullScreen ? "full-screen" : "windowed");

    if (g_Hge->System_Initiate()) {
        bool run = true;
        SetUpWideScreen();
        WideScreenSprite = MainResources->GetSprite("spt_wide_scr");
        if (Shell().createToolManager) Shell().createToolManager();
        ParticleRegistry::LoadParticleEffects();
        AnimationManager::Load();
        if (Shell().loadAchievements) Shell().loadAchievements();
        LightsManager::LoadDefault();
        BlackSprite = MainResources->GetSprite("spt_black");
        // Images are decoded without a device of their own here, so there is no second device to create.
        if (!LoadCursorSet(MainResources) || !g_Vfs) run = false;
        if (run) {
            RenderTargetList::LoadDefault();
            CursorSet::SelectCursor(0);
            if (Shell().loadLocationSequence) Shell().loadLocationSequence(kLocationList);
            ShellGui::SetDefaultFont(MainResources->GetFont("fnt_main"));
            GuiDebugFont = MainResources->GetFont("fnt_main");  // the controls' developer overlay
            CursorSet::SelectCursor(-1);
            CursorAnimation = AnimationManager::CreateAnimation("cursor_anim");
            AnimationManager::StartAnimation(CursorAnimation, true, false, false);
            run = SceneManager::RequestScene(kSceneSplash, true) != nullptr;
        }
        if (run) {
            if (Shell().applyProfileSettings) Shell().applyProfileSettings();
            g_Hge->System_Start();
        }
        ShutDownServices();
    }
    ShutDownEngine();
    // A copy started from the opened page, or while it opens, is a new run, not a second copy of this one: both
    // locks go before the opener starts, not when this process has finished ending.
    RunningInstance().Release();
    if (Shell().releaseUserFolder) Shell().releaseUserFolder();
    OpenExitAddress();
    return 0;
}
