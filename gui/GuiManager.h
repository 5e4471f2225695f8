#pragma once
// The one GUI manager: the four top layouts, read from their layout files into controls, with the child layouts
// their controls load; every control by unique id; the focused control; the default font. One layout is
// current at a time: each scene loads its layout when it initialises and unloads it when it is released. Every
// frame the shell passes typed characters and keys, runs the update pass, then draws the control layer and,
// behind the modal backdrop, the dialog layer.
//
// Layout files are read whole through the file-system module (loose files and the pack alike). Nothing is
// reported on failure but the false result. Main thread, and the level loader thread while the main thread
// only draws the loading view.
#include <map>

#include "GuiLayout.h"

class BitmapFont;
class CBaseGui;
class CXDialog;
class TiXmlElement;

class GuiManager {
public:
    GuiManager() = delete;

    // The current layout, 0..3, or -1 none. It keeps naming an unloaded layout until another one loads.
    static int GetCurrentLayout();

    // Reads the layout file into layout n and initialises its controls. False when n is not 0..3, the path is
    // null, the module has no such file, or the document lacks "gui", "Resources", "pos" or "ctrls"; the previous
    // record then stays.
    static bool LoadTopLayout(int n, const char* path);
    // Releases and destroys every control of the current layout, drops its child layouts and resource sets and
    // empties the modal dialog stack. The current index stays.
    static void UnloadCurrentLayout();

    // The top layout n (0..3), null otherwise.
    static GuiLayout* GetLayout(int n);
    // A child layout by its id, searched in the top layouts 0, 1, 2, 3 in order; null when none.
    static GuiLayout* GetChildLayout(int id);

    // The first control of layout n, in list order, that is visible, not of the excluded type and hit at its
    // position; child layouts are not searched.
    static bool FindControlAt(float x, float y, int n, int excludedType, CBaseGui** out);
    // The topmost control under the point, for the layout aid: open modal dialogs first (from the top), then
    // layout n and its child layouts. Tested where the controls were last drawn.
    static bool PickControl(float x, float y, int n, CBaseGui** out);

    // The per-frame passes; nothing while no layout is current. While a modal dialog is open only the top one
    // is updated and gets characters and keys.
    static void Update(float dt);
    static void OnChar(char c);
    static void OnKey(int key);
    // Typed text arrives as a Unicode character; the controls work in the single-byte code page of the fonts.
    // Converts it and passes it to OnChar; 0 and characters the code page lacks type nothing.
    static void OnTypedChar(int codePoint);
    static void RenderControls();
    static void RenderDialogs();

    // Every control made by the loader, by unique id.
    static const std::map<int, CBaseGui*>& GetControlsByUid();
    // The control with that unique id, or null.
    static CBaseGui* GetControlByUid(int uid);
    static void RemoveControlUid(int uid);

    // The font of controls that name none; start-up sets "fnt_main" of the main resource set.
    static BitmapFont* GetDefaultFont();
    static void SetDefaultFont(BitmapFont* font);

    // Applies one child element of a "ctrl" entry that is a common key; false when it is not one.
    static bool ApplyCommonKey(CBaseGui* control, const TiXmlElement& element);

    // Tests: no layout current, every layout and child layout unloaded, the stack and the focus emptied, the
    // counters of unique ids and child layout ids started again.
    static void ResetForTesting();
};

// Makes layout n current (also when loading then fails) and loads it from its file.
bool LoadGuiLayout(int n);
// The first top-level control of layout n with exactly that name; null for layout -1, a null name or no match.
// Controls of child layouts are found through CBaseGui::GetChild.
CBaseGui* FindGuiControl(int n, const char* name);
// Init and a first Update with dt 0 for each control, in order, stopping at the first empty entry.
void InitLayoutControls(GuiLayout& layout);

// The focused control is only compared, never reached through: a destroyed control may stay focused.
void SetFocusedControl(CBaseGui* control);
void ClearFocusedControl();
bool IsFocusedControl(const CBaseGui* control);
CBaseGui* GetFocusedControl();
