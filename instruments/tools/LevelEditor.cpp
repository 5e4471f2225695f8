// The level editor: the instrument placement with its editing flag set. F5 and F6 save and load a map, a double
// click on a panel instrument asks for its count, a double click on a body names it and edits its roles and its
// receiver circle, and a double click on empty space edits the world's goal.
#include "LevelEditor.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "CBaseListBox.h"
#include "CBodyEntity.h"
#include "CEditField.h"
#include "CText.h"
#include "CXDialog.h"
#include "DescriptionConversion.h"
#include "EngineGlobal.h"
#include "GuiManager.h"
#include "InstrumentLibrary.h"
#include "InstrumentPlacement.h"
#include "LevelDialogHooks.h"
#include "LevelNotice.h"
#include "LevelScene.h"
#include "LevelSceneCheck.h"
#include "OverlapQueries.h"
#include "PhysicsLevelListFormat.h"
#include "PhysicsSceneFormat.h"
#include "TextHelpers.h"
#include "ToolManager.h"
#include "VfsInterface.h"
#include "DataPath.h"
#include "b2Body.h"
#include "b2World.h"

// SnapBack is 6, the value after the last ring action, so the table must hold exactly six names,
// for Delete (0) up to Mirror (5). Only the count is checked here: a new action inserted before
// SnapBack stops the build until its name is added, but the order of the names has to be kept by
// hand.
static_assert(std::size(kHintActionNames) == PlacementActionType::SnapBack,
              "a walkthrough names each action the ring offers, in the placement's numbering");

namespace {

constexpr int kLayout = 0;

CXDialog* EditorDialog(const char* name)
{
    return dynamic_cast<CXDialog*>(FindGuiControl(kLayout, name));
}

// The dialog's name field as typed, without the caret of a field still being edited.
std::string FieldText(const CBaseGui* dialog)
{
    // The field is sought as a text first, so a plain text control under this name serves as well;
    // a missing dialog or field reads as an empty string, which the dialog handler treats as no
    // answer.
    const auto* field = dynamic_cast<const CText*>(dialog ? dialog->GetChild(kEditTemplateFieldName) : nullptr);
    if (!field) return std::string();
    std::string text = field->GetText();
    if (const auto* edit = dynamic_cast<const CEditField*>(field); edit && edit->IsEditing()) {
        const int caret = edit->GetCaret();
        // While the field is edited the caret is a character of the text itself. It is erased only
        // if it really stands at the reported index: with the caret at index 2 between "ab" and
        // "c", the result is "abc".
        if (caret >= 0 && caret < static_cast<int>(text.size()) && text[static_cast<size_t>(caret)] == CEditField::kCaret)
            text.erase(static_cast<size_t>(caret), 1);
    }
    return text;
}

bool KeyDown(int key)
{
    return g_Hge && g_Hge->Input_GetKeyState(key);
}

// The initiator of a receiver or of the world's goal: the body under the mouse, named first when it has no
// name; empty without a body.
std::string InitiatorUnderMouse()
{
    const b2Vec2 mouse = PlacementMouseWorld();
    b2Body* under = BodyAtPoint(mouse.x, mouse.y, nullptr);
    if (!under) return std::string();
    // Initiators are stored by name, so a nameless body gets a lasting one here. This changes the
    // body even if the edit is broken off later.
    if (under->name.empty()) under->name = UniqueBodyName(under);
    return under->name;
}

void Trace(const char* event, const std::string& details)
{
    if (g_Hge) g_Hge->System_Trace(event, details.c_str());
}

}  // namespace

// The name becomes part of a path. Dots and slashes are refused, so "../a" fails and the map stays
// in its own folder below kMapFolder. The empty name needs its own test because all_of is true for
// an empty range.
bool IsValidMapName(std::string_view name)
{
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string MapFolderPath(const std::string& name)
{
    return FormatString(kMapFolderFormat, kMapFolder, name.c_str());
}

// The name is used twice, for the folder and for the file: "a1" gives "data/Maps/a1/a1.xml".
std::string MapFilePath(const std::string& name)
{
    return FormatString(kMapFileFormat, kMapFolder, name.c_str(), name.c_str());
}

std::string UniqueBodyName(const b2Body* body)
{
    if (!body) return std::string();
    // The body itself is skipped, so one that already bears its serial as its name gets the same
    // name again. Without a world no name counts as taken.
    const auto taken = [body](const std::string& name) {
        PhysWorld* world = PhysicsWorldHolder::world;
        for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next)
            if (b != body && b->name == name) return true;
        return false;
    };
    // Counting up from the serial ends at the first free number: serial 12 with "12" and "13" in
    // use by other bodies gives "14".
    unsigned long number = body->serial;
    std::string name = std::to_string(number);
    while (taken(name)) name = std::to_string(++number);
    return name;
}

// Without the file-system module, or without its query, the answer is no, the same as for packed
// data.
bool LevelEditorAvailable()
{
    return g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode();
}

// Save, load and count can share one dialog, because the mode set here is what tells
// OnEditTemplateDialog what OK means. A missing dialog leaves the mode as it was.
void InstrumentPlacement::OpenEditorDialog(CXDialog* dialog, int newMode)
{
    if (!dialog) return;
    dialog->Open();
    mode = newMode;
    // The titles follow the mode numbers from SaveSceneDialog (1) on: mode 2 shows only index 1,
    // "title_load". ReceiverEditing (4) matches none of them, so a title child present there is
    // hidden.
    for (int i = 0; i < static_cast<int>(std::size(kNameDialogTitles)); ++i)
        if (CBaseGui* title = dialog->GetChild(kNameDialogTitles[i]))
            title->SetVisible(newMode == PlacementMode::SaveSceneDialog + i);
    // The name is typed at once, without a click into the field first.
    if (auto* field = dynamic_cast<CEditField*>(dialog->GetChild(kEditTemplateFieldName))) field->StartEdit();
}

void InstrumentPlacement::UpdateEditorKeys()
{
    // A dialog opens on the change from up to down, not on each update while the key is held. If
    // both keys go down in one update, F6 comes second and its load mode stands.
    const bool f5 = KeyDown(HGEK_F5), f6 = KeyDown(HGEK_F6);
    if (LevelEditorAvailable()) {
        if (f5 && !f5Held_) OpenEditorDialog(EditorDialog(kSaveSceneDialogName), PlacementMode::SaveSceneDialog);
        if (f6 && !f6Held_) OpenEditorDialog(EditorDialog(kSaveSceneDialogName), PlacementMode::LoadSceneDialog);
    }
    // The states are stored even while the editor is unavailable, so a key held across that change
    // does not count as a new press.
    f5Held_ = f5;
    f6Held_ = f6;
}

void InstrumentPlacement::OnTemplateListSelection(CBaseListBox* list)
{
    if (!IsEditing() || !list) return;
    // The template is remembered until OK, since the dialog hands back only text. An item without
    // a template, such as a category, clears it and opens nothing.
    countTemplate_ = TemplateOfItem(list->GetEventItem());
    if (!countTemplate_) return;
    CXDialog* dialog = EditorDialog(kSaveSceneDialogName);
    if (!dialog) return;
    if (auto* field = dynamic_cast<CText*>(dialog->GetChild(kEditTemplateFieldName)))
        field->SetText(FormatString("%d", countTemplate_->remainingCount));
    OpenEditorDialog(dialog, PlacementMode::TemplateCountDialog);
}

// A body under the mouse takes precedence over the goal. The body branch only opens the dialog;
// the receiver to edit is not chosen until OnEditTemplateDialog has the name.
void InstrumentPlacement::UpdateEditorDoubleClick(b2Body* under)
{
    if (!IsEditing() || !doubleClick) return;
    if (under) {
        CXDialog* dialog = EditorDialog(kBodyDialogName);
        if (recentAction || !dialog) return;
        // The body asked about is the one the name and the receiver go to.
        selected_ = under;
        // With no body and index -1, EditedEvent returns null, so the receiver of an earlier edit
        // cannot be changed before this dialog is confirmed.
        editedBody_ = BodyRef();
        editedEvent_ = -1;
        SetBodyDialogBody(dialog, under);
        OpenEditorDialog(dialog, PlacementMode::ReceiverEditing);
        return;
    }
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world || PlacementMouseOverLayout()) return;
    leftHeld = false;
    editPressSeen_ = false;
    clickCount = 0;
    mode = PlacementMode::GoalEditing;
    // The double click itself fixes the goal's centre; the clicks counted afterwards set the
    // radius and the initiator.
    world->goalPoint = PlacementMouseWorld();
}

// The meaning of the text depends on the mode at the moment of OK. An empty text returns before
// the switch and leaves the mode and the waiting template untouched.
void InstrumentPlacement::OnEditTemplateDialog(CBaseGui* dialog)
{
    const std::string text = FieldText(dialog);
    if (text.empty()) return;
    switch (mode) {
    case PlacementMode::SaveSceneDialog: SaveMap(text); break;
    case PlacementMode::LoadSceneDialog: LoadMap(text); break;
    case PlacementMode::TemplateCountDialog: {
        InstrumentTemplate* t = countTemplate_;
        // atoi reads the leading digits and gives 0 for text without any, so "12a" counts 12 and
        // "abc" counts 0.
        if (!t) break;
        // A count below none would take points off the leftover bonus.
        t->remainingCount = std::max(0, std::atoi(text.c_str()));
        const auto retext = [this, t, &text](CListBoxBaseElement& item) {
            if (TemplateOfItem(&item) == t) item.text = text;
        };
        // An instrument's item can stand in two places, among a category's sub-items and directly
        // in the second list. Both are searched, and items are matched by template, not by their
        // text.
        if (CBaseListBox* panel = Panel()) {
            for (int i = 0; i < panel->GetItemCount(); ++i)
                for (CListBoxBaseElement& child : panel->GetItem(i)->subItems) retext(child);
            if (CBaseListBox* second = panel->GetSecondList())
                for (int i = 0; i < second->GetItemCount(); ++i) retext(*second->GetItem(i));
        }
        countTemplate_ = nullptr;
        break;
    }
    case PlacementMode::ReceiverEditing: {
        b2Body* body = SelectedBody();
        if (!body) {
            mode = PlacementMode::Idle;
            break;
        }
        body->name = text;
        const CBodyEntity* entity = GetBodyEntity(body);
        int receiver = -1;
        // The first receiver event wins and later ones are not reachable here. A body without an
        // entity keeps -1, so it is only named and the mode returns to Idle.
        for (size_t i = 0; entity && i < entity->bodyEvents.size() && receiver < 0; ++i)
            if (entity->bodyEvents[i].type == BodyEventType::Receiver) receiver = static_cast<int>(i);
        if (receiver >= 0) {
            // The ring stays locked while the circle is edited; EndReceiverEditing sets it to
            // Closing.
            panelState = ActionPanelState::Locked;
            editedBody_ = body;
            editedEvent_ = receiver;
            clickCount = 0;
            leftHeld = false;
            editPressSeen_ = false;
        } else {
            mode = PlacementMode::Idle;
        }
        // This is called for a new name alone too, since receivers and the goal refer to their
        // initiators by name.
        if (levelEdited) levelEdited();
        break;
    }
    default:
        break;
    }
}

// The event is held as body and index, and looked up anew on each call, because a pointer into the
// vector would dangle once it grows. The type is tested again in case the index now meets another
// kind of event. Callers should not keep the result.
TBodyEvent* InstrumentPlacement::EditedEvent() const
{
    CBodyEntity* entity = GetBodyEntity(ValidateWorldBody(editedBody_));
    if (!entity || editedEvent_ < 0 || editedEvent_ >= static_cast<int>(entity->bodyEvents.size())) return nullptr;
    TBodyEvent* event = &entity->bodyEvents[static_cast<size_t>(editedEvent_)];
    return event->type == BodyEventType::Receiver ? event : nullptr;
}

bool InstrumentPlacement::CountEditClick(bool left)
{
    // Only a press made in this mode counts: the one that started it may still be held.
    if (left && !leftHeld) editPressSeen_ = true;
    // A click counts at the release: down in one update sets editPressSeen_, up in the next, with
    // leftHeld still true, adds one. leftHeld is only read here, so it must still hold the
    // previous update's button state when this runs.
    if (!leftHeld || left || !editPressSeen_) return false;
    editPressSeen_ = false;
    ++clickCount;
    return true;
}

void InstrumentPlacement::EndReceiverEditing()
{
    clickCount = 0;
    editedBody_ = BodyRef();
    editedEvent_ = -1;
    mode = PlacementMode::Idle;
    panelState = ActionPanelState::Closing;
    SelectBody(nullptr);
    // The callback comes last, when the mode and the selection are already reset, so it meets the
    // finished state.
    if (levelEdited) levelEdited();
}

// Three clicks go through centre, radius and initiator, each value following the mouse until its
// click. A right click ends the edit at any stage and keeps what has been set so far.
void InstrumentPlacement::UpdateReceiverEditing(bool left, bool right)
{
    TBodyEvent* event = EditedEvent();
    b2Body* body = ValidateWorldBody(editedBody_);
    // A name confirmed empty, a cancelled dialog or a body gone: nothing to edit.
    if (right || !event || !body) {
        EndReceiverEditing();
        return;
    }
    CountEditClick(left);
    const b2Vec2 mouse = PlacementMouseWorld();
    // A release is counted before this switch, so the update that sees it already works on the
    // next stage. The third one goes straight to the end, and the initiator stays the one found in
    // the update before.
    switch (clickCount) {
    case 0: {
        // In the body's frame, so the circle turns with the body; world units, as the circle is drawn.
        anchor = mouse;
        const b2Vec2 offset = body->WorldToLocal(mouse);
        event->dx = offset.x;
        event->dy = offset.y;
        break;
    }
    case 1: event->radius = b2Distance(mouse, anchor); break;
    case 2: event->iniciator_name = InitiatorUnderMouse(); break;
    default: EndReceiverEditing(); break;
    }
}

void InstrumentPlacement::UpdateGoalEditing(bool left, bool right)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) {
        mode = PlacementMode::Idle;
        return;
    }
    if (right) {
        // Unlike a receiver edit, which keeps its values, a right click here sets the radius to 0
        // at whatever stage; the goal's point and initiator name are not touched.
        world->goalRadius = 0.0f;
        mode = PlacementMode::Idle;
        clickCount = 0;
        if (levelEdited) levelEdited();
        return;
    }
    CountEditClick(left);
    switch (clickCount) {
    case 0: break;
    // The radius follows the mouse until the second click: a goal at (3, 4) with the mouse at (6,
    // 8) gets 5.
    case 1: world->goalRadius = b2Distance(PlacementMouseWorld(), world->goalPoint); break;
    case 2: world->initiatorName = InitiatorUnderMouse(); break;
    default:
        mode = PlacementMode::Idle;
        clickCount = 0;
        if (levelEdited) levelEdited();
        break;
    }
}

bool InstrumentPlacement::SaveMap(const std::string& name)
{
    if (!IsValidMapName(name)) {
        if (g_Hge) g_Hge->System_Log("Map name \"%s\" refused: letters, digits, _ and - only", name.c_str());
        return false;
    }
    const std::string path = MapFilePath(name);
    // The folder has to exist before the document is written into it; an empty result means it
    // could not be made.
    if (CreateDataFolder(MapFolderPath(name)).empty()) {
        if (g_Hge) g_Hge->System_Log("Map folder %s cannot be made", MapFolderPath(name).c_str());
        return false;
    }
    PhysWorld* world = PhysicsWorldHolder::world;
    // The map's bodies are the level's from now on.
    for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next) b->bodyStatic = 1;
    TB2Scene scene;
    // The capture runs after the loop above, so it sees the bodies already marked. The marks
    // remain even if writing then fails.
    CapturePhysicsScene(&scene);
    if (!SavePhysicsSceneDocument(path.c_str(), scene)) {
        if (g_Hge) g_Hge->System_Log("Map %s cannot be written", path.c_str());
        ShowLevelNotice(FormatString("The map %s cannot be written", name.c_str()));
        return false;
    }
    Trace("map-saved", name);
    ShowLevelNotice(FormatString("The map %s is saved: %s", name.c_str(), path.c_str()));
    return true;
}

bool InstrumentPlacement::LoadMap(const std::string& name)
{
    if (!IsValidMapName(name)) {
        if (g_Hge) g_Hge->System_Log("Map name \"%s\" refused: letters, digits, _ and - only", name.c_str());
        return false;
    }
    const std::string path = MapFilePath(name);
    // Read first: a name mistyped must not cost the bodies on the screen.
    TB2Scene scene;
    std::string problem;
    // The order matters: the check of the scene runs only on a document that was read and has a
    // world. With no world the problem text may be empty, which the log line allows for.
    if (!LoadPhysicsSceneDocument(path.c_str(), &scene, &problem) || scene.Physics.Worlds.empty() ||
        !CheckPhysicsScene(scene, &problem)) {
        if (g_Hge)
            g_Hge->System_Log("Map %s cannot be read%s%s", path.c_str(), problem.empty() ? "" : ": ", problem.c_str());
        ShowLevelNotice(FormatString("The map %s cannot be read", name.c_str()));
        return false;
    }
    panelState = ActionPanelState::Closing;
    // References to bodies, including the tools' below, are dropped before ClearPhysicsWorld,
    // while the bodies they name still exist.
    selected_ = carried_ = editedBody_ = BodyRef();
    if (g_ToolManager) g_ToolManager->ClearActiveTool();
    if (CBodyDescInterface* tool =
            g_ToolManager ? dynamic_cast<CBodyDescInterface*>(g_ToolManager->ToolAt(0)) : nullptr)
        tool->SetPickedBody(nullptr);
    // The library's prototypes and the ground bodies stay: the rewind and the joints to the ground need them.
    ClearPhysicsWorld();
    BuildPhysicsScene(scene, path.c_str());
    // The panel is rebuilt only after the scene, because a map brings its own instrument counts.
    RefreshInstrumentList(IsEditing());
    if (levelEdited) levelEdited();
    Trace("map-loaded", name);
    ShowLevelNotice(FormatString("The map %s is loaded", name.c_str()));
    return true;
}
