/*
 * Runs the editor as a small state machine advanced once per Update, with one instance behind the
 * free functions. Update polls the keys and buttons and compares them with the previous frame, so
 * presses and releases are found without key events. The mode says whether the editor is idle,
 * dragging an object or waiting for the save dialog, and new actions start only from idle. Dialog
 * and list events arrive in static handlers, which get the editor back from the listener pointer
 * given to Subscribe in Init.
 */
#include "SceneEditor.h"

#include <memory>
#include <string>

#include "CBaseListBox.h"
#include "CText.h"
#include "CWorldObject.h"
#include "CXDialog.h"
#include "EditorLocationFiles.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "ShellState.h"
#include "TextHelpers.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kLocationField = "edit_template";
constexpr const char* kNumberField = "edit_template2";
constexpr const char* kGameField = "edit_template3";

// Null outside a running scene; EditorUpdate and the free SetEditingMode then do nothing.
std::unique_ptr<SceneEditor> g_editor;
// The keys' states of the previous frame.
bool g_f5Before = false;
bool g_f6Before = false;

void ShowControl(const char* name, bool visible)
{
    if (CBaseGui* control = FindGuiControl(kLayoutHiding, name)) {
        control->SetEnabled(visible);
        control->SetVisible(visible);
    }
}

bool KeyDown(int key)
{
    return g_Hge && g_Hge->Input_GetKeyState(key);
}

// The editor's commands write and read the data folder: only while it is not packed.
bool DataUnpacked()
{
    // A missing file system, or one without the IsPackMode entry, counts as packed, so F5 and F6
    // stay dead.
    return g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode();
}

// A missing control or one that is not a text gives an empty string, which OnSaveDialogOk turns
// down.
std::string FieldText(CXDialog* dialog, const char* name)
{
    // Edit fields are texts too.
    auto* text = dialog ? dynamic_cast<CText*>(dialog->GetChild(name)) : nullptr;
    return text ? text->GetText() : std::string();
}

}  // namespace

// The handlers cast the listener pointer without a check, so no event may reach the editor once it
// is gone.
SceneEditor::~SceneEditor()
{
    GuiEventRegistry::RemoveListener(this);
}

// Apart from the HUD each control is optional. Without the save dialog, saveDialog stays null and
// Update ignores F5 and F6.
void SceneEditor::Init()
{
    hudPanel = FindGuiControl(kLayoutHiding, kHudName);
    if (!hudPanel) return;
    SetEditingMode(EditingModeFlag);
    infoText = dynamic_cast<CText*>(FindGuiControl(kLayoutHiding, kInfoName));
    saveDialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, kSaveDialogName));
    if (saveDialog) {
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogOk, saveDialog, this, OnSaveDialogOk);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogCancel, saveDialog, this, OnSaveDialogCancel);
    }
    if (CBaseGui* list = FindGuiControl(kLayoutHiding, kListName))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDropped, list, this, PlaceDroppedItem);
}

// Shows the state it is given and leaves EditingModeFlag as it is. The list is refilled either
// way, and listed_ is emptied with it because the items' user values index that vector.
void SceneEditor::SetEditingMode(bool on)
{
    SetEditorPanelsVisible(on);
    SetHudPanelVisible(!on);
    auto* list = dynamic_cast<CBaseListBox*>(FindGuiControl(kLayoutHiding, kListName));
    if (!list) return;
    list->Clear();
    list->SetDragEnabled(true);
    listed_.clear();
    // The title carries -1, which PlaceDroppedItem refuses, so dragging the heading creates
    // nothing.
    CListBoxBaseElement* title = list->AddItem(kListTitle, -1);
    if (!title) return;
    for (const auto& [name, desc] : HiddenObjectWorld::Instance().Descriptions()) {
        // The size before the push is the index the description is about to get: 0 for the first
        // row, 1 for the second. A row that could not be made is skipped before the push, so it
        // uses up no index.
        CListBoxBaseElement* item = title->AddChild(desc->sprite_object, static_cast<int>(listed_.size()));
        if (!item) continue;
        item->text = FormatString("%s", name.c_str());
        item->iconBoxWidth = kRowIconWidth;
        item->iconBoxHeight = kRowIconHeight;
        item->textOffsetX = kRowIconWidth;
        listed_.push_back(desc.get());
    }
}

void SceneEditor::Update(float /*dt*/)
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const bool left = KeyDown(HGEK_LBUTTON), right = KeyDown(HGEK_RBUTTON), del = KeyDown(HGEK_DELETE);
    const bool f5 = KeyDown(HGEK_F5), f6 = KeyDown(HGEK_F6);
    if (mode == kIdle && DataUnpacked() && saveDialog) {
        // A key counts when it is let go: down in the last frame, up in this one. Should both be
        // let go in the same frame, F5 wins.
        if (g_f5Before && !f5) {
            mode = kCreateDialog;
            saveDialog->Open();
        } else if (g_f6Before && !f6) {
            mode = kOpenDialog;
            saveDialog->Open();
        }
    }
    // Kept up to date in every mode, so a key let go while the dialog is open is not taken for a
    // new command after it closes.
    g_f5Before = f5;
    g_f6Before = f6;

    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    CWorldObject* under = world.ObjectAtPoint(mx, my);
    if (infoText) {
        const THidingObjectDesc* desc = under ? under->GetDescription() : nullptr;
        if (under) {
            const hgeVector at = under->GetPosition();
            infoText->SetText(FormatString("Intersect with %s pos: X: %d Y: %d", desc ? desc->name.c_str() : "",
                                           static_cast<int>(at.x), static_cast<int>(at.y)));
        } else {
            infoText->SetText("Non intersect");
        }
    }
    // The button states below are stored even with editing off, so a button already held when
    // editing starts is not seen as a fresh press.
    if (EditingModeFlag) Edit(under, mx, my, left, right, del);
    leftBefore = left;
    rightBefore = right;
}

void SceneEditor::Edit(CWorldObject* under, float mx, float my, bool left, bool right, bool del)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    if (mode == kIdle) {
        // Delete acts on the key being down, not on its release, so holding it while moving the
        // mouse removes one object after another.
        if (del) {
            world.DeleteObject(under);
        } else if (left) {
            if (under && !leftBefore) {
                mode = kDragging;
                held = under;
                const hgeVector at = under->GetPosition();
                // Keeps the object from jumping to the mouse. Grabbed at (110, 70), an object at
                // (100, 50) gets the offset (-10, -20); with the mouse at (200, 100) it then
                // stands at (190, 80).
                grabOffset = hgeVector(at.x - mx, at.y - my);
            }
        } else if (rightBefore && !right && under) {
            under->hide = !under->hide;
        }
        return;
    }
    if (mode != kDragging) return;
    // The held object may have left the world since the last frame, so the pointer is looked up
    // before it is followed.
    if (!world.ContainsObject(held)) {
        held = nullptr;
        mode = kIdle;
        return;
    }
    held->SetPosition(mx + grabOffset.x, my + grabOffset.y);
    // The frame of the release has already moved the object, so its field is chosen from the final
    // position.
    if (left) return;
    // Let go outside every field, the object leaves the scene.
    world.ReassignObjectField(held);
    held = nullptr;
    mode = kIdle;
}

void SceneEditor::OnSaveDialogOk(void* dialog, void* listener)
{
    auto* editor = static_cast<SceneEditor*>(listener);
    // The mode doubles as the command: kCreateDialog and kOpenDialog have the same values, 2 and
    // 3, as the commands of OpenEditorLocationFiles. It is read before the reset, and the reset
    // comes before the early returns so that none of them leaves the editor stuck.
    const int command = editor->mode;
    editor->mode = kIdle;
    auto* save = static_cast<CXDialog*>(static_cast<CBaseGui*>(dialog));
    if (!save->GetChild(kLocationField) || !save->GetChild(kNumberField) || !save->GetChild(kGameField)) return;
    const std::string location = FieldText(save, kLocationField);
    const std::string number = FieldText(save, kNumberField);
    const std::string game = FieldText(save, kGameField);
    if (location.empty() || number.empty() || game.empty()) return;
    if (!OpenEditorLocationFiles(command, location, number, game)) return;
    // Opening a location brings in its own descriptions, so the list and the pointers in listed_
    // are built anew.
    if (command == kOpenDialog) editor->SetEditingMode(EditingModeFlag);
}

void SceneEditor::OnSaveDialogCancel(void*, void* listener)
{
    static_cast<SceneEditor*>(listener)->mode = kIdle;
}

void SceneEditor::PlaceDroppedItem(void* source, void* listener)
{
    auto* editor = static_cast<SceneEditor*>(listener);
    auto* list = static_cast<CBaseListBox*>(static_cast<CBaseGui*>(source));
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    CBaseGui* over = nullptr;
    // A drop on a control of the layout, the list itself included, places nothing.
    if (GuiManager::FindControlAt(mx, my, kLayoutHiding, -1, &over)) return;
    const CListBoxBaseElement* item = list->GetEventItem();
    if (!item || item->userValue < 0 || item->userValue >= static_cast<int>(editor->listed_.size())) return;
    // The mouse is in screen coordinates, while the new object needs its place in the world.
    const hgeVector screen(mx, my);
    hgeVector world;
    ViewTransform::ScreenToWorld(&world, &screen);
    HiddenObjectWorld::Instance().CreateSpriteObjectAt(editor->listed_[static_cast<size_t>(item->userValue)]->name.c_str(),
                                                       world.x, world.y);
}

void SetEditorPanelsVisible(bool visible)
{
    ShowControl(SceneEditor::kPanelName, visible);
    ShowControl(SceneEditor::kListName, visible);
    // The name under the mouse is the editor's, not the player's.
    ShowControl(SceneEditor::kInfoName, visible);
}

void SetHudPanelVisible(bool visible)
{
    ShowControl(SceneEditor::kHudName, visible);
}

SceneEditor* CurrentSceneEditor()
{
    return g_editor.get();
}

void InitSceneEditor()
{
    // The assignment destroys an editor left from an earlier scene, which removes its
    // subscriptions before Init makes the new ones.
    g_editor = std::make_unique<SceneEditor>();
    g_f5Before = g_f6Before = false;
    g_editor->Init();
}

void EditorUpdate(float dt)
{
    if (g_editor) g_editor->Update(dt);
}

void SetEditingMode(bool on)
{
    if (g_editor) g_editor->SetEditingMode(on);
}

void ReleaseSceneEditor()
{
    g_editor.reset();
    EditorResources.reset();
}
