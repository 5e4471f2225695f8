#pragma once
// The hidden-object scene editor, run inside the hidden-object scene: while editing is on (the scene's key E,
// with unpacked data) the HUD gives way to the list of the location's object descriptions, which are dragged
// onto the scene; placed objects are moved by dragging, hidden and shown by the right button and deleted with
// Delete, and the name and position of the object under the mouse are shown. F5 and F6 open the save dialog to
// write the scene as a game of a location (with the location's folders) or to open any game's scene for editing.
#include <vector>

#include "hgeVector.h"

class CBaseGui;
class CText;
class CWorldObject;
class CXDialog;
struct THidingObjectDesc;

class SceneEditor {
public:
    static constexpr int kIdle = 0;
    static constexpr int kDragging = 1;
    static constexpr int kCreateDialog = 2;
    static constexpr int kOpenDialog = 3;

    static constexpr const char* kHudName = "right_menu";
    static constexpr const char* kInfoName = "intersect_obj";
    static constexpr const char* kSaveDialogName = "save_scene_dialog";
    static constexpr const char* kListName = "list_comp";
    static constexpr const char* kPanelName = "MainBackGround";
    static constexpr const char* kListTitle = "Editing Mode";
    // A description's row: its sprite fitted into a 60 by 25 box at the row's start, its name beside it.
    static constexpr float kRowIconWidth = 60;
    static constexpr float kRowIconHeight = 25;

    SceneEditor() = default;
    ~SceneEditor();
    SceneEditor(const SceneEditor&) = delete;
    SceneEditor& operator=(const SceneEditor&) = delete;

    // On the loader thread, after the game flow: the HUD, the info text, the save dialog and their events; the
    // panels as EditingModeFlag says. Without "right_menu" nothing is wired.
    void Init();
    void Update(float dt);
    // The panels and the list of descriptions as editing goes on or off.
    void SetEditingMode(bool on);
    // The save dialog closed with OK: the command it was opened for, on its three fields.
    static void OnSaveDialogOk(void* dialog, void* editor);
    static void OnSaveDialogCancel(void* dialog, void* editor);
    // A description dragged out of the list and let go over the scene is placed there.
    static void PlaceDroppedItem(void* list, void* editor);

    int mode = kIdle;
    CText* infoText = nullptr;
    bool leftBefore = false;
    CWorldObject* held = nullptr;  // checked against the world before it is used
    hgeVector grabOffset;
    CXDialog* saveDialog = nullptr;
    bool rightBefore = false;
    CBaseGui* hudPanel = nullptr;

private:
    void Edit(CWorldObject* under, float mx, float my, bool left, bool right, bool del);
    // What each sub-item of the list stands for: its user value is its index here.
    std::vector<const THidingObjectDesc*> listed_;
};

// "MainBackGround", "list_comp" and "intersect_obj" of the hidden-object layout enabled and shown, or disabled and
// hidden.
void SetEditorPanelsVisible(bool visible);
// "right_menu" likewise.
void SetHudPanelVisible(bool visible);

// The editor of the running hidden-object scene, made by InitSceneEditor and gone after ReleaseSceneEditor.
SceneEditor* CurrentSceneEditor();
void InitSceneEditor();
void EditorUpdate(float dt);
void SetEditingMode(bool on);
// The editor and its resource set are freed.
void ReleaseSceneEditor();
