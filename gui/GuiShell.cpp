/*
 * Fills the shell's table with small lambdas, so that code holding only that table can drive the
 * toolkit. Layout, input and drawing entries forward to GuiManager or its free functions, and the
 * per-control entries call straight into the control they are given. Entries that need a derived
 * class cast at run time first. The table has to be filled before the shell uses an entry.
 */
#include "GuiShell.h"

#include "CBaseGui.h"
#include "CButton.h"
#include "CText.h"
#include "CXDialog.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "ModalDialogStack.h"
#include "ShellServices.h"

void InstallGuiShellServices()
{
    // Bound by reference, so the assignments below land in the shared table and not in a copy.
    ShellServices& s = Shell();
    s.currentLayout = [] { return GuiManager::GetCurrentLayout(); };
    s.modalStackEmpty = [] { return IsModalDialogStackEmpty(); };
    s.loadLayout = [](int layout) { return LoadGuiLayout(layout); };
    s.findControl = [](int layout, const char* name) { return FindGuiControl(layout, name); };
    s.pickControl = [](float x, float y, int layout, CBaseGui** out) {
        return GuiManager::PickControl(x, y, layout, out);
    };
    s.onChar = [](char c) { GuiManager::OnChar(c); };
    s.onKey = [](int key) { GuiManager::OnKey(key); };
    s.update = [](float dt) { GuiManager::Update(dt); };
    s.renderControls = [] { GuiManager::RenderControls(); };
    s.renderDialogs = [] { GuiManager::RenderDialogs(); };
    s.unloadCurrentLayout = [] { GuiManager::UnloadCurrentLayout(); };
    // A keep that is no CXDialog casts to null, which CloseModalDialogs takes as keeping none, so
    // every stacked dialog closes.
    s.closeModalDialogs = [](CBaseGui* keep) { CloseModalDialogs(dynamic_cast<CXDialog*>(keep)); };
    s.setDefaultFont = [](BitmapFont* font) { GuiManager::SetDefaultFont(font); };
    s.controlName = [](CBaseGui* c) { return c->GetName().c_str(); };
    // Either out pointer may be null when the caller wants only one coordinate.
    s.getPosition = [](CBaseGui* c, float* x, float* y) {
        if (x) *x = c->GetX();
        if (y) *y = c->GetY();
    };
    s.setPosition = [](CBaseGui* c, float x, float y) { c->SetPos2(x, y); };
    // The offsets add to the stored initial position, so an initial x of 100 with dx -5 becomes
    // 95.
    s.moveInitialPosition = [](CBaseGui* c, float dx, float dy) {
        c->SetInitialPos(c->GetInitialX() + dx, c->GetInitialY() + dy);
    };
    s.isVisible = [](CBaseGui* c) { return c->IsVisible(); };
    s.isEnabled = [](CBaseGui* c) { return c->IsEnabled(); };
    s.setVisible = [](CBaseGui* c, bool on) { c->SetVisible(on); };
    s.setEnabled = [](CBaseGui* c, bool on) { c->SetEnabled(on); };
    s.renderControl = [](CBaseGui* c) { c->Render(); };
    // A control of another class, or null, fails the cast and the call does nothing; the dialog
    // and button entries below work the same way.
    s.setText = [](CBaseGui* c, const char* text) {
        if (auto* label = dynamic_cast<CText*>(c)) label->SetText(text);
    };
    s.openDialog = [](CBaseGui* c) {
        if (auto* dialog = dynamic_cast<CXDialog*>(c)) dialog->Open();
    };
    s.closeDialog = [](CBaseGui* c, bool ok) {
        if (auto* dialog = dynamic_cast<CXDialog*>(c)) dialog->Close(ok);
    };
    s.setButtonState = [](CBaseGui* c, int state) {
        if (auto* button = dynamic_cast<CButton*>(c)) button->SetState(state);
    };
    s.subscribe = [](int channel, int code, void* source, void* listener, GuiEventCallback callback) {
        GuiEventRegistry::Subscribe(channel, code, source, listener, callback);
    };
    s.clearSubscriptions = [] { GuiEventRegistry::Clear(); };
}
