#pragma once
// What the shell (start-up, the frame and render functions, the scenes) uses of the subsystems above it:
// the GUI toolkit, the profiles, the hidden-object adventure and the physics puzzle mode. Those subsystems
// fill the table at start-up (the program's entry point installs them); until an entry is filled it does
// nothing and answers "none", so the shell runs with any of them missing.
#include <string>
#include <vector>

class CBaseGui;  // a GUI control; the shell only passes it back to the toolkit
class BitmapFont;
class hgeResourceManager;

using GuiEventCallback = void (*)(void* source, void* listener);

// The current profile as the shell shows and uses it.
struct ShellProfileInfo {
    const char* name = "";
    const char* rankName = "";
    bool gameFinished = false;    // the story is over: "Play" is disabled
    bool freePlayUnlocked = false;  // "FreePlay" is enabled
    bool storyStarted = false;      // the progress names a location: not a new player of the story
};

struct ShellServices {
    // GUI toolkit.
    int (*currentLayout)() = nullptr;  // -1 none
    bool (*modalStackEmpty)() = nullptr;
    bool (*loadLayout)(int layout) = nullptr;
    CBaseGui* (*findControl)(int layout, const char* name) = nullptr;
    bool (*pickControl)(float x, float y, int layout, CBaseGui** out) = nullptr;
    void (*onChar)(char c) = nullptr;  // a character of the single-byte code page
    void (*onKey)(int key) = nullptr;
    void (*update)(float dt) = nullptr;
    void (*renderControls)() = nullptr;
    void (*renderDialogs)() = nullptr;
    void (*unloadCurrentLayout)() = nullptr;
    void (*closeModalDialogs)(CBaseGui* keep) = nullptr;
    void (*setDefaultFont)(BitmapFont* font) = nullptr;
    const char* (*controlName)(CBaseGui* control) = nullptr;
    void (*getPosition)(CBaseGui* control, float* x, float* y) = nullptr;
    void (*setPosition)(CBaseGui* control, float x, float y) = nullptr;
    void (*moveInitialPosition)(CBaseGui* control, float dx, float dy) = nullptr;
    bool (*isVisible)(CBaseGui* control) = nullptr;
    bool (*isEnabled)(CBaseGui* control) = nullptr;
    void (*setVisible)(CBaseGui* control, bool visible) = nullptr;
    void (*setEnabled)(CBaseGui* control, bool enabled) = nullptr;
    void (*renderControl)(CBaseGui* control) = nullptr;
    void (*setText)(CBaseGui* control, const char* text) = nullptr;
    void (*openDialog)(CBaseGui* control) = nullptr;
    void (*closeDialog)(CBaseGui* control, bool ok) = nullptr;  // as its OK (true) or cancel child would
    void (*setButtonState)(CBaseGui* control, int state) = nullptr;
    void (*subscribe)(int channel, int code, void* source, void* listener, GuiEventCallback callback) = nullptr;
    // CComicsDialog::SetPages: the named sprites of the set become the pages (names not in the set skipped).
    void (*setComicsPages)(CBaseGui* dialog, const std::vector<std::string>* pages, hgeResourceManager* set) = nullptr;
    void (*clearSubscriptions)() = nullptr;

    // Profiles.
    // False when the player's files may not be used: the user data folder is another copy's (logged).
    bool (*profileStartup)() = nullptr;
    void (*releaseUserFolder)() = nullptr;  // at the end of the run: nothing of the player's is written after it
    bool (*currentProfile)(ShellProfileInfo* info) = nullptr;  // false without a profile
    void (*applyProfileSettings)() = nullptr;
    bool (*loadProgress)() = nullptr;
    void (*writeProfileFile)() = nullptr;
    void (*setRelaxMode)(bool relax) = nullptr;
    // The current profile's progress record replaced by an empty one, refilled from its file by the next load.
    void (*resetProgress)() = nullptr;

    // Hidden-object adventure.
    void (*loadAchievements)() = nullptr;
    void (*releaseAchievements)() = nullptr;
    void (*loadLocationSequence)(const char* path) = nullptr;
    void (*releaseLocation)() = nullptr;  // HiddenObjectWorld::ReleaseLocation
    void (*updateHintSteps)(float dt) = nullptr;
    // The "upper_gui" flag of the hint step that the control "hint_splash" shows.
    bool (*hintStepUpperGui)(CBaseGui* hintSplash) = nullptr;
    // Binds the buttons of "hint_splash" (layout 2) to the hint driver; the hidden-object scene calls it.
    void (*bindHintSplashButtons)() = nullptr;

    // The game flow the hidden-object scene hosts: made before its loader starts and destroyed after the
    // scene's release; initialised on the loader thread (initGameFlow), then updated, drawn and left.
    void (*createGameFlow)() = nullptr;
    void (*destroyGameFlow)() = nullptr;
    void (*initGameFlow)() = nullptr;
    void (*updateGameFlow)(float dt) = nullptr;
    void (*leaveGameFlow)() = nullptr;
    void (*renderCurrentGameBack)() = nullptr;
    void (*renderCurrentGame)() = nullptr;
    void (*renderGameFlow)() = nullptr;
    void (*renderGameFlowFade)() = nullptr;
    void (*startGameFlowFade)() = nullptr;  // the flow's own fade, from black and silent
    void (*updateGameFlowFade)(float dt) = nullptr;
    // The hidden-object scene editor the scene hosts: initialised on the loader thread after the flow.
    void (*initSceneEditor)() = nullptr;
    void (*updateSceneEditor)(float dt) = nullptr;
    void (*setEditingMode)(bool on) = nullptr;
    void (*releaseSceneEditor)() = nullptr;

    // Physics puzzle mode.
    void (*createToolManager)() = nullptr;
    void (*destroyToolManager)() = nullptr;
    void (*applyPhysicsForces)() = nullptr;  // WorldStateBlock::ApplyForces
    void (*resetMiniGame)() = nullptr;       // CurrentMiniGameNumber -1, CurrentMiniGameEntry none
    void (*loadPhysicsLevels)() = nullptr;   // the physics level list from its file, once at start-up
};

// The one table; entries start empty.
ShellServices& Shell();
// Empties every entry (tests).
void ResetShellServices();
// The names of the entries still empty, in the table's order: the placeholders of the running program, which
// start-up traces ("empty-hooks").
std::vector<std::string> EmptyShellServices();

// Calls into the table that do nothing while the entry is empty.
namespace ShellGui {
int CurrentLayout();
bool ModalStackEmpty();
bool LoadLayout(int layout);
CBaseGui* Find(int layout, const char* name);
bool Pick(float x, float y, int layout, CBaseGui** out);
void OnChar(char c);
void OnKey(int key);
void Update(float dt);
void RenderControls();
void RenderDialogs();
void UnloadCurrentLayout();
void CloseModalDialogs(CBaseGui* keep);
void SetDefaultFont(BitmapFont* font);
const char* Name(CBaseGui* control);
void GetPosition(CBaseGui* control, float* x, float* y);
void SetPosition(CBaseGui* control, float x, float y);
void MoveInitialPosition(CBaseGui* control, float dx, float dy);
bool IsVisible(CBaseGui* control);
bool IsEnabled(CBaseGui* control);
void SetVisible(CBaseGui* control, bool visible);
void SetEnabled(CBaseGui* control, bool enabled);
void Render(CBaseGui* control);
void SetText(CBaseGui* control, const char* text);
void Open(CBaseGui* control);
void Close(CBaseGui* control, bool ok);
void SetButtonState(CBaseGui* control, int state);
void Subscribe(int channel, int code, void* source, void* listener, GuiEventCallback callback);
void ClearSubscriptions();
void SetComicsPages(CBaseGui* dialog, const std::vector<std::string>& pages, hgeResourceManager* set);
}  // namespace ShellGui

// The GUI event codes of channel 0 the shell subscribes to.
constexpr int kGuiChannelControls = 0;
constexpr int kGuiCodeClick = 0;
constexpr int kGuiCodeDialogOk = 4;
constexpr int kGuiCodeDialogOther = 5;
