/*
 * Holds the one table of function pointers through which the shell reaches the GUI toolkit, the
 * profiles and the game modes, and wraps its GUI part in functions that tolerate empty entries. A
 * ShellGui call tests its entry, and where it acts on a control also that control, then forwards
 * the arguments or gives a neutral answer. The profile, adventure and physics entries have no
 * wrapper here, so their callers fetch the table with Shell() and test the pointer themselves, as
 * GameMain does. The table is plain shared state without a lock.
 */
#include "ShellServices.h"

#include <utility>

namespace {
ShellServices g_services;
}

// Returns the table by reference, so an entry assigned through it takes effect at the next call of
// any wrapper.
ShellServices& Shell()
{
    return g_services;
}

void ResetShellServices()
{
    // Assigning a fresh table puts the default null back into each entry, including ones added
    // later.
    g_services = ShellServices();
}

// Every entry below, and none besides: a new entry changes the table's size.
static_assert(sizeof(ShellServices) == 64 * sizeof(void (*)()), "EmptyShellServices lists every entry");

// Builds the list anew from the table's present contents, so the result depends on when it is
// called: entries filled afterwards are still named in it.
std::vector<std::string> EmptyShellServices()
{
    const ShellServices& s = g_services;
    // Pointers carry no names, so each row pairs one with its field name by hand. The size check
    // above stops the build when a field is added, but it cannot see this list: add the row here
    // as well as raising the 64. Keep the rows in the order of the struct, which is the order of
    // the result.
    const std::pair<const char*, bool> entries[] = {
        {"currentLayout", s.currentLayout != nullptr},
        {"modalStackEmpty", s.modalStackEmpty != nullptr},
        {"loadLayout", s.loadLayout != nullptr},
        {"findControl", s.findControl != nullptr},
        {"pickControl", s.pickControl != nullptr},
        {"onChar", s.onChar != nullptr},
        {"onKey", s.onKey != nullptr},
        {"update", s.update != nullptr},
        {"renderControls", s.renderControls != nullptr},
        {"renderDialogs", s.renderDialogs != nullptr},
        {"unloadCurrentLayout", s.unloadCurrentLayout != nullptr},
        {"closeModalDialogs", s.closeModalDialogs != nullptr},
        {"setDefaultFont", s.setDefaultFont != nullptr},
        {"controlName", s.controlName != nullptr},
        {"getPosition", s.getPosition != nullptr},
        {"setPosition", s.setPosition != nullptr},
        {"moveInitialPosition", s.moveInitialPosition != nullptr},
        {"isVisible", s.isVisible != nullptr},
        {"isEnabled", s.isEnabled != nullptr},
        {"setVisible", s.setVisible != nullptr},
        {"setEnabled", s.setEnabled != nullptr},
        {"renderControl", s.renderControl != nullptr},
        {"setText", s.setText != nullptr},
        {"openDialog", s.openDialog != nullptr},
        {"closeDialog", s.closeDialog != nullptr},
        {"setButtonState", s.setButtonState != nullptr},
        {"subscribe", s.subscribe != nullptr},
        {"setComicsPages", s.setComicsPages != nullptr},
        {"clearSubscriptions", s.clearSubscriptions != nullptr},
        {"profileStartup", s.profileStartup != nullptr},
        {"releaseUserFolder", s.releaseUserFolder != nullptr},
        {"currentProfile", s.currentProfile != nullptr},
        {"applyProfileSettings", s.applyProfileSettings != nullptr},
        {"loadProgress", s.loadProgress != nullptr},
        {"writeProfileFile", s.writeProfileFile != nullptr},
        {"setRelaxMode", s.setRelaxMode != nullptr},
        {"resetProgress", s.resetProgress != nullptr},
        {"loadAchievements", s.loadAchievements != nullptr},
        {"releaseAchievements", s.releaseAchievements != nullptr},
        {"loadLocationSequence", s.loadLocationSequence != nullptr},
        {"releaseLocation", s.releaseLocation != nullptr},
        {"updateHintSteps", s.updateHintSteps != nullptr},
        {"hintStepUpperGui", s.hintStepUpperGui != nullptr},
        {"bindHintSplashButtons", s.bindHintSplashButtons != nullptr},
        {"createGameFlow", s.createGameFlow != nullptr},
        {"destroyGameFlow", s.destroyGameFlow != nullptr},
        {"initGameFlow", s.initGameFlow != nullptr},
        {"updateGameFlow", s.updateGameFlow != nullptr},
        {"leaveGameFlow", s.leaveGameFlow != nullptr},
        {"renderCurrentGameBack", s.renderCurrentGameBack != nullptr},
        {"renderCurrentGame", s.renderCurrentGame != nullptr},
        {"renderGameFlow", s.renderGameFlow != nullptr},
        {"renderGameFlowFade", s.renderGameFlowFade != nullptr},
        {"startGameFlowFade", s.startGameFlowFade != nullptr},
        {"updateGameFlowFade", s.updateGameFlowFade != nullptr},
        {"initSceneEditor", s.initSceneEditor != nullptr},
        {"updateSceneEditor", s.updateSceneEditor != nullptr},
        {"setEditingMode", s.setEditingMode != nullptr},
        {"releaseSceneEditor", s.releaseSceneEditor != nullptr},
        {"createToolManager", s.createToolManager != nullptr},
        {"destroyToolManager", s.destroyToolManager != nullptr},
        {"applyPhysicsForces", s.applyPhysicsForces != nullptr},
        {"resetMiniGame", s.resetMiniGame != nullptr},
        {"loadPhysicsLevels", s.loadPhysicsLevels != nullptr},
    };
    std::vector<std::string> empty;
    for (const auto& [name, filled] : entries)
        if (!filled) empty.emplace_back(name);
    return empty;
}

namespace ShellGui {

// Without a toolkit the answer is -1, the same value the entry itself uses for no layout.
int CurrentLayout() { return g_services.currentLayout ? g_services.currentLayout() : -1; }
// The neutral answer is true here, unlike the other yes-or-no wrappers: with no toolkit there can
// be no open dialog, and false would tell callers that one is in the way.
bool ModalStackEmpty() { return g_services.modalStackEmpty ? g_services.modalStackEmpty() : true; }
bool LoadLayout(int layout) { return g_services.loadLayout ? g_services.loadLayout(layout) : false; }

CBaseGui* Find(int layout, const char* name)
{
    // A null name is answered with null and never reaches the toolkit. Since the wrappers that act
    // on a control ignore a null one, a caller may hand this result straight to them without a
    // test.
    return g_services.findControl && name ? g_services.findControl(layout, name) : nullptr;
}

bool Pick(float x, float y, int layout, CBaseGui** out)
{
    // Cleared before the entry is tested, so the caller does not read an old pointer when there is
    // no toolkit. A null out is passed on as it is.
    if (out) *out = nullptr;
    return g_services.pickControl ? g_services.pickControl(x, y, layout, out) : false;
}

void OnChar(char c) { if (g_services.onChar) g_services.onChar(c); }
void OnKey(int key) { if (g_services.onKey) g_services.onKey(key); }
void Update(float dt) { if (g_services.update) g_services.update(dt); }
void RenderControls() { if (g_services.renderControls) g_services.renderControls(); }
void RenderDialogs() { if (g_services.renderDialogs) g_services.renderDialogs(); }
void UnloadCurrentLayout() { if (g_services.unloadCurrentLayout) g_services.unloadCurrentLayout(); }
// A null keep is forwarded, not ignored as a null control is in the wrappers below.
void CloseModalDialogs(CBaseGui* keep) { if (g_services.closeModalDialogs) g_services.closeModalDialogs(keep); }
void SetDefaultFont(BitmapFont* font) { if (g_services.setDefaultFont) g_services.setDefaultFont(font); }

const char* Name(CBaseGui* control)
{
    // Gives an empty string, not null, for a null control or an empty entry, so the result can be
    // compared as text in those cases.
    return control && g_services.controlName ? g_services.controlName(control) : "";
}

// Leaves x and y untouched when the control is null or the entry is empty; callers should set them
// beforehand if they read them afterwards.
void GetPosition(CBaseGui* control, float* x, float* y)
{
    if (control && g_services.getPosition) g_services.getPosition(control, x, y);
}

void SetPosition(CBaseGui* control, float x, float y)
{
    if (control && g_services.setPosition) g_services.setPosition(control, x, y);
}

void MoveInitialPosition(CBaseGui* control, float dx, float dy)
{
    if (control && g_services.moveInitialPosition) g_services.moveInitialPosition(control, dx, dy);
}

// A null control or an empty entry counts as not visible, and in the next function as not enabled.
bool IsVisible(CBaseGui* control) { return control && g_services.isVisible && g_services.isVisible(control); }
bool IsEnabled(CBaseGui* control) { return control && g_services.isEnabled && g_services.isEnabled(control); }

void SetVisible(CBaseGui* control, bool visible)
{
    if (control && g_services.setVisible) g_services.setVisible(control, visible);
}

void SetEnabled(CBaseGui* control, bool enabled)
{
    if (control && g_services.setEnabled) g_services.setEnabled(control, enabled);
}

void Render(CBaseGui* control) { if (control && g_services.renderControl) g_services.renderControl(control); }

void SetText(CBaseGui* control, const char* text)
{
    // Null text is turned into an empty string, so the entry is always given a valid pointer.
    if (control && g_services.setText) g_services.setText(control, text ? text : "");
}

void Open(CBaseGui* control) { if (control && g_services.openDialog) g_services.openDialog(control); }
void Close(CBaseGui* control, bool ok) { if (control && g_services.closeDialog) g_services.closeDialog(control, ok); }

void SetButtonState(CBaseGui* control, int state)
{
    if (control && g_services.setButtonState) g_services.setButtonState(control, state);
}

void Subscribe(int channel, int code, void* source, void* listener, GuiEventCallback callback)
{
    // A subscription without a callback is dropped silently. The source and listener are not
    // tested, so null ones reach the toolkit.
    if (g_services.subscribe && callback) g_services.subscribe(channel, code, source, listener, callback);
}

// Drops the subscriptions of every listener, not of one scene; SceneManager calls it between
// releasing the old scene and initialising the new one.
void ClearSubscriptions() { if (g_services.clearSubscriptions) g_services.clearSubscriptions(); }

void SetComicsPages(CBaseGui* dialog, const std::vector<std::string>& pages, hgeResourceManager* set)
{
    // The entry takes the list by pointer, here the address of the caller's own vector, which is
    // not copied at this point. Only the dialog is tested: an empty list or a null set is
    // forwarded.
    if (dialog && g_services.setComicsPages) g_services.setComicsPages(dialog, &pages, set);
}

}  // namespace ShellGui
