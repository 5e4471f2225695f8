#pragma once
// The player's side of a physics level before Go: the instrument panel ("list_comp" with a category item per
// group and a sub-item per instrument and its count), taking an instrument out of the panel into the world,
// moving placed instruments with the body tool, the ring of action buttons around the instrument under the
// mouse (turn left and right, switch, link, mirror, delete), the rule that sends a dropped instrument back to
// its last free place, and the editor's circles. One object is a member of the physics scene. With its editing
// flag set it is the level editor (LevelEditor.cpp): map save and load, instrument counts, body roles and
// receivers, and the world's goal.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "EntityFormat.h"
#include "PhysicsWorldHolder.h"
#include "b2Math.h"

class CBaseGui;
class CBaseListBox;
class CXDialog;
class CListBoxBaseElement;
class ParticleSystem;
struct InstrumentTemplate;
struct b2Body;

namespace PlacementMode {
enum : int { Idle = 0, SaveSceneDialog = 1, LoadSceneDialog = 2, TemplateCountDialog = 3, ReceiverEditing = 4,
             GoalEditing = 5, Link = 6, Carry = 7 };
}

namespace ActionPanelState {
enum : int { Hidden = 0, Open = 1, Locked = 2, Closing = 3 };
}

// The actions, by the index a body's "actions" set holds.
namespace PlacementActionIndex {
enum : int { LeftRotation = 0, Action = 1, Delete = 2, Link = 3, RightRotation = 4, Mirror = 5 };
}
inline constexpr const char* PlacementActionNames[] = {"leftrotation", "action", "delete", "link", "rightrotation",
                                                       "mirror"};

// The operations of PlacementAction.
namespace PlacementActionType {
enum : int { Delete = 0, Turn = 1, SwitchOn = 2, SwitchOff = 3, Link = 4, Mirror = 5, SnapBack = 6 };
}

inline constexpr const char* kButtonDescriptionsPath = "Data/Scripts/Descriptions/ButtonsDesc.xml";
inline constexpr float kPlacementTurnStep = 0.2617994f;  // 15 degrees per click of a turn button
inline constexpr float kDoubleClickDistance = 4.0f;
inline constexpr float kDoubleClickSeconds = 0.35f;
inline constexpr int kRecentActionFrames = 1000;
inline constexpr const char* kIntersectEffectName = "LazerIntersectFX";
// The action ring.
inline constexpr float kRingClosedRadius = 40.0f;
inline constexpr float kRingOvershootRadius = 100.0f;
inline constexpr float kRingOpenRadius = 90.0f;
inline constexpr float kRingSpeed = 300.0f;          // units per second
inline constexpr float kRingReach = 90.0f;           // the mouse this far from the body closes the ring
inline constexpr float kRingButtonInset = 25.0f;
inline constexpr float kToolTipDx = 38.0f, kToolTipDy = 35.0f;
// The panel's sub-items.
inline constexpr const char* kPanelCountFormat = "x%d";

struct ButtonDescription {
    std::string title;
    std::string description;
};

class InstrumentPlacement {
public:
    InstrumentPlacement() = default;
    InstrumentPlacement(const InstrumentPlacement&) = delete;
    InstrumentPlacement& operator=(const InstrumentPlacement&) = delete;

    // From the physics scene.
    void PlacementInit();
    void PlacementUpdate(float dt);
    void PlacementRender();
    void PlacementRelease();

    // The panel: categories with instruments to place (every category and instrument while editing).
    void RefreshInstrumentList(bool editingMode);
    // While editing: each sub-item's count text from its template.
    void UpdateListCounts();
    void SetListDragEnabled(bool enabled);

    // Accepted in modes 0 to 3; body null means the selected body (the active tool's for a snap back).
    void PlacementAction(int type, float angle, b2Body* body);
    // The instrument of a dragged panel item comes out into the world once the mouse has left the panel.
    void PlacementDropInstrument(const CListBoxBaseElement* item);
    void PlacementDeleteSelected();
    // True when the body (null: the active tool's) overlaps another body; otherwise its place becomes the last
    // valid position.
    bool UpdateOverlapState(b2Body* body);
    // Link mode: BeginLink (true) or EndLink on the selected body's tree when body is null.
    void LinkBodyTree(b2Body* body, bool begin);
    void SetEditing(bool on);
    // A run begins: the ring, its tool tips and the selection go until the player sets up again.
    void SuspendForRun();

    // The level editor. The handler of OK in "save_scene_dialog" and "body_dialog", by mode: save or load the
    // map named by the dialog's "edit_template", set the waiting instrument's count, name the selected body.
    void OnEditTemplateDialog(CBaseGui* dialog);
    // A double click on an instrument of the panel while editing: its count is asked for.
    void OnTemplateListSelection(CBaseListBox* list);
    // The map "data/Maps/N/N.xml": the live world's bodies (made level bodies first), joints, goal and counts. A
    // name that is refused or a map that cannot be read changes nothing; false then.
    bool SaveMap(const std::string& name);
    bool LoadMap(const std::string& name);
    // The receiver event of the selected body being edited; null when none.
    TBodyEvent* EditedEvent() const;
    InstrumentTemplate* CountTemplate() const { return countTemplate_; }

    // The action ring.
    void SelectBody(b2Body* body);
    void UpdateActionPanel(float dt);
    void LayoutActionPanel();
    void UpdateActionButtons(bool show);
    void OpenActionRing();
    void CloseActionRing();
    bool LoadButtonDescriptions(const char* path);
    const ButtonDescription* FindButtonDescription(const std::string& name) const;

    b2Body* SelectedBody() const { return ValidateWorldBody(selected_); }
    b2Body* CarriedBody() const { return ValidateWorldBody(carried_); }
    bool IsEditing() const { return editing[0]; }
    // The template a panel sub-item carries; null for another item.
    InstrumentTemplate* TemplateOfItem(const CListBoxBaseElement* item) const;

    std::array<bool, 2> editing{};  // written together by the scene when editing is toggled
    std::map<int, int> actionButtons;  // action index -> unique id of its button control
    std::map<std::string, ButtonDescription> buttonDescriptions;
    int panelState = ActionPanelState::Hidden;
    float ringRadius = 1.0f;
    bool ringOpening = true;
    b2Vec2 ringCentre;
    b2Vec2 lastValidPosition;
    ParticleSystem* intersectEffect = nullptr;
    float pressX = 0, pressY = 0, pressTime = 0;
    bool secondPress = false;
    bool doubleClick = false;  // this frame
    bool leftHeld = false;     // in the previous update
    bool recentAction = false;
    int recentActionFrames = 0;
    bool dropArmed = true;
    int mode = PlacementMode::SaveSceneDialog;
    int clickCount = 0;
    b2Vec2 anchor;  // receiver editing: where the first click was, in world units
    // Called after the editor changed the level's bodies, events or goal (the session collects its goals
    // again).
    void (*levelEdited)() = nullptr;

    // The category of the instrument taken or given back last; the panel opens it at its next rebuild.
    static int rememberedCategory;

private:
    void UpdateDoubleClick(float mx, float my, bool left);
    void UpdateCarry(bool left);
    void UpdateLink(bool left, bool right);
    void UpdateIdle(bool left);
    // The editor's parts of the update.
    void UpdateEditorKeys();
    void UpdateEditorDoubleClick(b2Body* under);
    void UpdateReceiverEditing(bool left, bool right);
    void UpdateGoalEditing(bool left, bool right);
    void EndReceiverEditing();
    // A release of a press made in the editing mode counts one click; true when this update counted one.
    bool CountEditClick(bool left);
    void OpenEditorDialog(CXDialog* dialog, int newMode);
    CBaseListBox* Panel() const;
    // The panel's row steps: the layout's in play, the editor's closer ones while editing.
    void SpacePanelRows(CBaseListBox* panel, bool editingMode);
    CBaseGui* ActionButton(int action) const;
    void MoveTreeTo(b2Body* body, const b2Vec2& position);

    BodyRef selected_;
    BodyRef carried_;
    bool dragging_ = false;  // the body tool moved a body since the button went down
    std::vector<InstrumentTemplate*> itemTemplates_;  // a sub-item's user value is its index here
    CBaseListBox* spacedPanel_ = nullptr;               // the panel whose layout steps are kept below
    float layoutGroupStep_ = 0, layoutInstrumentStep_ = 0;
    CBaseGui* toolTip_ = nullptr;
    CBaseGui* toolTip2_ = nullptr;
    // The editor.
    bool f5Held_ = false, f6Held_ = false;
    bool editPressSeen_ = false;
    BodyRef editedBody_;       // whose receiver event is edited
    int editedEvent_ = -1;     // its place in the entity's events
    InstrumentTemplate* countTemplate_ = nullptr;  // the instrument whose count the dialog asks for
};

// The virtual mouse as a world point, and whether it is over a control of the physics layout.
b2Vec2 PlacementMouseWorld();
bool PlacementMouseOverLayout();

// The control "tool_tip" of layout 0 that the placement found at its initialisation (the physics scene hides
// it while a level is stored), and "tool_tip2" of the walkthrough.
extern CBaseGui* PlacementToolTip;
extern CBaseGui* PlacementToolTip2;
