/*
 * Lets the player take instruments out of a panel and arrange them in the world. Dragging a panel
 * item creates a body that is carried until the button is let go; bodies already placed can be
 * dragged, turned, mirrored, linked or deleted. PlacementUpdate passes the mouse buttons to the
 * handler of the current mode, while GUI callbacks change the same state between its calls.
 * Carrying and dragging share lastValidPosition, the last spot found free, to which a badly
 * dropped body returns. PlacementInit connects the callbacks and PlacementRelease removes them.
 */
#include "InstrumentPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "BodyTreeWalks.h"
#include "CBaseAbility.h"
#include "CBaseListBox.h"
#include "CBodyEntity.h"
#include "CChainAbility.h"
#include "CToolTip.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "InstrumentCategories.h"
#include "InstrumentLibrary.h"
#include "LevelEditor.h"
#include "OverlapQueries.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "SpriteDrawQueue.h"
#include "LevelGoals.h"
#include "PhysicsDrawing.h"
#include "PlacementHint.h"
#include "TextHelpers.h"
#include "ToolManager.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2World.h"
#include "hgeSprite.h"

// -1 stands for no category. Dropping or deleting an instrument stores its category here, and the
// next rebuild of the panel uses it up.
int InstrumentPlacement::rememberedCategory = -1;
CBaseGui* PlacementToolTip = nullptr;
CBaseGui* PlacementToolTip2 = nullptr;

namespace {

constexpr int kLayout = 0;
constexpr const char* kPanelName = "list_comp";
constexpr DWORD kReceiverColour = 0xFFFF0000;
constexpr DWORD kGoalColour = 0xFF0000FF;
constexpr int kCircleSegments = 48;

// The controls of the ring, by action index.
constexpr const char* kActionButtonNames[] = {"right_rot", "action", "delete", "link", "left_rot", "mirror"};

// An outline circle of a world radius around a world point, on the screen.
void DrawRing(const b2Vec2& centre, float radius, DWORD colour)
{
    hgeVector previous;
    // The end is inclusive: 49 points give 48 chords, and the last point falls on the first, which
    // closes the ring. The first pass has no previous point and draws nothing.
    for (int k = 0; k <= kCircleSegments; ++k) {
        const float a = 2.0f * b2_pi * static_cast<float>(k) / kCircleSegments;
        const hgeVector world(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        hgeVector screen;
        ViewTransform::WorldToScreen(&screen, &world);
        if (k > 0) DrawThickLine(previous.x, previous.y, screen.x, screen.y, colour, 0.0f, 0.0f);
        previous = screen;
    }
}

CBodyDescInterface* BodyTool()
{
    // Null when there is no manager or slot 0 holds another kind of tool, so callers test the
    // result.
    return g_ToolManager ? dynamic_cast<CBodyDescInterface*>(g_ToolManager->ToolAt(0)) : nullptr;
}

b2Body* ActiveToolBody()
{
    if (!g_ToolManager || !g_ToolManager->activeTool) return nullptr;
    // The tool holds a plain pointer, so it is checked against the world before a caller reads the
    // body.
    return ValidateWorldBody(static_cast<b2Body*>(g_ToolManager->activeTool->HeldObject()));
}

bool HasChainAbility(b2Body* body)
{
    return FindBodyAbilityOfType(body, AbilityKind::Chain) != nullptr;
}

void OnPanelDragging(void* source, void* listener)
{
    auto* placement = static_cast<InstrumentPlacement*>(listener);
    auto* list = static_cast<CBaseListBox*>(source);
    // While the pointer is still over the layout this creates nothing, and the list's drag stays
    // enabled so that a later event can try again.
    placement->PlacementDropInstrument(list->GetEventItem());
    if (placement->CarriedBody()) placement->SetListDragEnabled(false);
}

void OnPanelDropped(void*, void* listener)
{
    auto* placement = static_cast<InstrumentPlacement*>(listener);
    // PlacementDropInstrument clears this flag, so one drag takes out one instrument; the end of
    // the drag sets it again.
    placement->dropArmed = true;
    placement->SetListDragEnabled(true);
}

void OnPanelHover(void* source, void* listener)
{
    auto* placement = static_cast<InstrumentPlacement*>(listener);
    auto* list = static_cast<CBaseListBox*>(source);
    CListBoxBaseElement* hovered = list->GetItem(list->GetHovered());
    InstrumentTemplate* t = placement->TemplateOfItem(hovered);
    // An empty parameter is looked up as -1, since atoi would turn it into 0, which could be taken
    // for an id.
    auto* tip = dynamic_cast<CToolTip*>(list->GetChildById(list->GetParam("tool_tip_id").empty()
                                                                 ? -1
                                                                 : std::atoi(list->GetParam("tool_tip_id").c_str())));
    if (!tip || !t) return;
    tip->SetTitle(t->displayName);
    tip->SetDescription(t->descriptionText);
}

void OnPanelItemChosen(void* source, void* listener)
{
    static_cast<InstrumentPlacement*>(listener)->OnTemplateListSelection(static_cast<CBaseListBox*>(source));
}

void OnEditorDialogOk(void* source, void* listener)
{
    static_cast<InstrumentPlacement*>(listener)->OnEditTemplateDialog(static_cast<CBaseGui*>(source));
}

// Type and direction are template arguments, so each button gets a plain function as its callback:
// left_rot passes plus one turn step, right_rot minus one, and the others an angle of 0.
template <int Type, int AngleSign>
void OnActionButton(void*, void* listener)
{
    static_cast<InstrumentPlacement*>(listener)->PlacementAction(Type, AngleSign * kPlacementTurnStep, nullptr);
}

}  // namespace

b2Vec2 PlacementMouseWorld()
{
    hgeVector screen, world;
    GetVirtualMousePos(&screen.x, &screen.y);
    ViewTransform::ScreenToWorld(&world, &screen);
    return b2Vec2(world.x, world.y);
}

bool PlacementMouseOverLayout()
{
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    return GuiManager::FindControlAt(x, y, kLayout, -1, nullptr);
}

CBaseListBox* InstrumentPlacement::Panel() const
{
    return dynamic_cast<CBaseListBox*>(FindGuiControl(kLayout, kPanelName));
}

void InstrumentPlacement::SetListDragEnabled(bool enabled)
{
    if (CBaseListBox* panel = Panel()) panel->SetDragEnabled(enabled);
}

// A sub-item's userValue is its index in itemTemplates_, which RefreshInstrumentList fills
// alongside the items. The result is null for anything else, which is how callers skip category
// rows.
InstrumentTemplate* InstrumentPlacement::TemplateOfItem(const CListBoxBaseElement* item) const
{
    // Only sub-items carry an icon; a category item's value is its category number, no index.
    if (!item || !item->icon || item->userValue < 0 || item->userValue >= static_cast<int>(itemTemplates_.size())) return nullptr;
    return itemTemplates_[static_cast<size_t>(item->userValue)];
}

void InstrumentPlacement::SetEditing(bool on)
{
    editing = {on, on};
    if (CBodyDescInterface* tool = BodyTool()) tool->wholeInstruments = !on;
}

// Puts away what placement shows and holds: buttons, selection, drag state and tool tips. Nothing
// is unsubscribed here, so the same callbacks serve when placement goes on; PlacementRelease is
// the full end.
void InstrumentPlacement::SuspendForRun()
{
    UpdateActionButtons(false);
    // Buttons are kept by unique id and looked up again, so one that no longer exists is passed
    // over.
    for (const auto& [action, uid] : actionButtons)
        if (CBaseGui* button = GuiManager::GetControlByUid(uid)) button->SetVisible(false);
    panelState = ActionPanelState::Hidden;
    ringRadius = kRingClosedRadius;
    ringOpening = true;
    selected_ = BodyRef();
    dragging_ = false;
    if (toolTip_) toolTip_->SetVisible(false);
    // The walkthrough's tool tip would stand frozen over the run; its steps wait until the level is set up again.
    if (toolTip2_) toolTip2_->SetVisible(false);
    if (g_ToolManager) g_ToolManager->ClearActiveTool();
    if (CBaseListBox* panel = Panel())
        if (CBaseListBox* second = panel->GetSecondList()) second->Clear();
}

void InstrumentPlacement::PlacementInit()
{
    RefreshInstrumentList(IsEditing());
    LoadInstrumentCategories(kInstrumentCategoriesPath);
    // The categories are known now: the panel is built again with them.
    RefreshInstrumentList(IsEditing());
    panelState = ActionPanelState::Closing;
    LoadButtonDescriptions(kButtonDescriptionsPath);
    if (CBaseListBox* panel = Panel()) {
        GuiEventRegistry::Subscribe(0, kGuiItemDragging, panel, this, OnPanelDragging);
        GuiEventRegistry::Subscribe(0, kGuiItemDropped, panel, this, OnPanelDropped);
        GuiEventRegistry::Subscribe(0, kGuiItemDoubleClick, panel, this, OnPanelItemChosen);
        if (CBaseListBox* second = panel->GetSecondList())
            GuiEventRegistry::Subscribe(0, kGuiHoverChanged, second, this, OnPanelHover);
    }
    actionButtons.clear();
    // A control missing from the layout is skipped, so a layout may leave out a button.
    const auto subscribe = [this](const char* name, int code, GuiEventCallback callback) {
        if (CBaseGui* button = FindGuiControl(kLayout, name))
            GuiEventRegistry::Subscribe(0, code, button, this, callback);
    };
    subscribe("delete", kGuiClick, OnActionButton<PlacementActionType::Delete, 0>);
    subscribe("left_rot", kGuiClick, OnActionButton<PlacementActionType::Turn, 1>);
    subscribe("right_rot", kGuiClick, OnActionButton<PlacementActionType::Turn, -1>);
    // This button has two events: a click switches the selected body's tree on, and unlatching
    // switches it off.
    subscribe("action", kGuiClick, OnActionButton<PlacementActionType::SwitchOn, 0>);
    subscribe("action", kGuiUnlatched, OnActionButton<PlacementActionType::SwitchOff, 0>);
    subscribe("link", kGuiClick, OnActionButton<PlacementActionType::Link, 0>);
    subscribe("mirror", kGuiClick, OnActionButton<PlacementActionType::Mirror, 0>);
    subscribe(kSaveSceneDialogName, kGuiDialogOk, OnEditorDialogOk);
    subscribe(kBodyDialogName, kGuiDialogOk, OnEditorDialogOk);
    // The key is the position in kActionButtonNames, so "delete" is 2 and "mirror" is 5. A missing
    // button leaves a gap and does not shift the others.
    for (int action = 0; action < static_cast<int>(std::size(kActionButtonNames)); ++action)
        if (CBaseGui* button = FindGuiControl(kLayout, kActionButtonNames[action]))
            actionButtons[action] = button->GetUniqueId();
    if (g_ToolManager) g_ToolManager->CollectTools();
    intersectEffect = ParticleRegistry::CreateParticleEffect(kIntersectEffectName, this, 0, false);
    if (intersectEffect) {
        if (intersectEffect->info.sprite) intersectEffect->info.sprite->SetBlendMode(0);
        intersectEffect->Fire();
    }
    // The controls are held in members and in globals alike; PlacementRelease clears both sets
    // together.
    PlacementToolTip = toolTip_ = FindGuiControl(kLayout, "tool_tip");
    PlacementToolTip2 = toolTip2_ = FindGuiControl(kLayout, "tool_tip2");
}

void InstrumentPlacement::PlacementRelease()
{
    ParticleRegistry::ReleaseParticleEffect(intersectEffect);
    intersectEffect = nullptr;
    // The subscriptions were made with this object as listener, so one call removes them before a
    // callback can reach it after release.
    GuiEventRegistry::RemoveListener(this);
    PlacementToolTip = PlacementToolTip2 = nullptr;
    toolTip_ = toolTip2_ = nullptr;
    selected_ = carried_ = editedBody_ = BodyRef();
    editedEvent_ = -1;
    countTemplate_ = nullptr;
    itemTemplates_.clear();
    // Row steps are put back only on the panel they were changed on; another panel under the same
    // name never had them altered here.
    if (CBaseListBox* panel = Panel(); panel && panel == spacedPanel_) SpacePanelRows(panel, false);
    spacedPanel_ = nullptr;
    if (g_ToolManager) g_ToolManager->ClearActiveTool();
    SpriteDrawQueue::SetLinkBody(nullptr);
}

// Remembers the layout's own row steps the first time it meets a panel and works from those on
// later calls, so switching editing on and off does not add up. The minimum only ever tightens the
// rows: a layout already closer than the editing step keeps its own.
void InstrumentPlacement::SpacePanelRows(CBaseListBox* panel, bool editingMode)
{
    CBaseListBox* instruments = panel->GetSecondList();
    if (spacedPanel_ != panel) {
        spacedPanel_ = panel;
        layoutGroupStep_ = panel->GetHeightStep();
        layoutInstrumentStep_ = instruments ? instruments->GetHeightStep() : 0.0f;
    }
    panel->SetHeightStep(editingMode ? std::min(layoutGroupStep_, kEditingGroupRowStep) : layoutGroupStep_);
    if (instruments)
        instruments->SetHeightStep(editingMode ? std::min(layoutInstrumentStep_, kEditingInstrumentRowStep)
                                               : layoutInstrumentStep_);
}

// Rebuilds the panel in three steps: a row for each category, the templates as sub-items under
// them, then one category opened. Outside editing, categories with nothing to place and templates
// with none left are not listed.
void InstrumentPlacement::RefreshInstrumentList(bool editingMode)
{
    CBaseListBox* panel = Panel();
    if (!panel) return;
    SpacePanelRows(panel, editingMode);
    panel->Clear();
    // Emptied together with the panel, because the old items' values are indices into it.
    itemTemplates_.clear();
    std::map<int, CListBoxBaseElement*> items;
    for (const auto& [number, name] : InstrumentCategories) {
        if (!editingMode && !(g_InstrumentLibrary && g_InstrumentLibrary->HasPlaceableOfCategory(number))) continue;
        if (CListBoxBaseElement* item = panel->AddItem(name, number)) items[number] = item;
    }
    if (g_InstrumentLibrary) {
        for (const auto& [name, t] : g_InstrumentLibrary->templates) {
            hgeSprite* icon = g_InstrumentLibrary->GetSprite(t->description.entity.icon_sprite.c_str());
            if (!icon || (!editingMode && t->remainingCount < 1)) continue;
            const auto category = items.find(t->description.category);
            // A template whose category has no row is not shown, even while editing.
            if (category == items.end()) continue;
            // The index handed over is the slot that push_back fills below. When no child comes
            // back nothing is pushed, so values and slots stay in step.
            CListBoxBaseElement* child =
                category->second->AddChild(icon, static_cast<int>(itemTemplates_.size()));
            if (!child) continue;
            itemTemplates_.push_back(t.get());
            child->text = FormatString(kPanelCountFormat, t->remainingCount);
        }
    }
    // Open the remembered category, else the first one with instruments.
    CListBoxBaseElement* open = nullptr;
    // The map is walked in number order, the order in which the rows were added, so the counter is
    // also the row index. With categories 2, 5 and 9 and 5 remembered, it is 1.
    int openIndex = -1;
    int index = 0;
    for (const auto& [number, item] : items) {
        if (number == rememberedCategory) {
            open = item;
            openIndex = index;
            break;
        }
        ++index;
    }
    // Reached when no category is remembered or its row is gone, for instance after its last
    // instrument was taken out.
    if (!open) {
        index = 0;
        for (const auto& [number, item] : items) {
            if (!item->subItems.empty()) {
                open = item;
                openIndex = index;
                break;
            }
            ++index;
        }
    }
    // A remembered category that has a row but no instruments opens nothing, as the search above
    // is skipped for it.
    if (open && !open->subItems.empty()) {
        panel->SetSelected(openIndex);
        open->expanded = !open->expanded;
        if (open->expanded) open->FillListBox(panel->GetSecondList());
    }
    // The memory serves one rebuild, so it must be stored again before each refresh that should
    // keep its category open.
    rememberedCategory = -1;
}

// Changes only the texts, so the rows and the open category stay as they are, unlike in a full
// rebuild. Sub-items are updated under their categories and again in the second list, whose
// elements are reached separately.
void InstrumentPlacement::UpdateListCounts()
{
    CBaseListBox* panel = Panel();
    if (!panel) return;
    const auto recount = [this](CListBoxBaseElement& child) {
        if (InstrumentTemplate* t = TemplateOfItem(&child))
            child.text = FormatString(kPanelCountFormat, t->remainingCount);
    };
    for (int i = 0; i < panel->GetItemCount(); ++i)
        for (CListBoxBaseElement& child : panel->GetItem(i)->subItems) recount(child);
    if (CBaseListBox* second = panel->GetSecondList())
        for (int i = 0; i < second->GetItemCount(); ++i) recount(*second->GetItem(i));
}

// Makes a body from a panel item at the pointer and starts the carry. Nothing happens unless the
// drop is armed, the item stands for a template and the pointer has left the layout.
void InstrumentPlacement::PlacementDropInstrument(const CListBoxBaseElement* item)
{
    InstrumentTemplate* t = TemplateOfItem(item);
    if (!dropArmed || !t || !g_InstrumentLibrary || PlacementMouseOverLayout()) return;
    // The panel's copy and the library's template are one here; the count goes down once.
    InstrumentTemplate* library = g_InstrumentLibrary->FindTemplate(t->name);
    if (!library) return;
    // The editor lists templates with none left and lets them out all the same: a count never goes below none.
    if (library->remainingCount > 0) --library->remainingCount;
    // Stored before the list is rebuilt below, so the category the instrument came from opens
    // again.
    rememberedCategory = library->description.category;
    b2Body* body = CreateBodyWithEntity(&library->bodyDef);
    if (body) {
        const b2Vec2 at = PlacementMouseWorld();
        InstantiateTemplate(library, at.x, at.y, body);
        SetBodyTreeAngle(body, 0.0f);
        body->rotation0 = 0.0f;
        // Gives the new body a spot to return to before any overlap test has run; otherwise it
        // could be sent to where an earlier body stood.
        lastValidPosition = body->position;
        // A chain is laid from here to the point of the player's next click.
        if (auto* chain = dynamic_cast<CChainAbility*>(FindBodyAbilityOfType(body, AbilityKind::Chain)))
            chain->StartChain();
    }
    // Outside editing a template that has run out must leave the list, which takes a rebuild. The
    // editor shows it at 0, so new texts are enough.
    if (IsEditing())
        UpdateListCounts();
    else
        RefreshInstrumentList(false);
    SetListDragEnabled(false);
    mode = PlacementMode::Carry;
    carried_ = body;
    if (g_ToolManager) {
        // Input the manager gathered before the drop must not act on the new body.
        g_ToolManager->leftButton = 0;
        g_ToolManager->wheelSteps = 0;
    }
    dropArmed = false;
}

void InstrumentPlacement::MoveTreeTo(b2Body* body, const b2Vec2& position)
{
    // As the body tool drags: the children and the pins to the ground come along. A mover of its own leaves the
    // manager's tool as it is.
    CBodyDescInterface mover;
    // The move is relative: sending a body from (10, 0) to (4, 3) gives a delta of (-6, 3).
    mover.dragDelta = position - body->position;
    mover.MoveBodyTree(body);
}

// Moves the carried body while the button is down. The call that finds it up ends the carry, by
// deletion over the layout or else by placement.
void InstrumentPlacement::UpdateCarry(bool left)
{
    b2Body* carried = CarriedBody();
    CBodyDescInterface* tool = BodyTool();
    // With no body to carry, or no tool to carry it, the carry ends here and the panel is armed
    // again, so the mode cannot get stuck.
    if (!carried || !tool || !g_ToolManager) {
        mode = PlacementMode::Idle;
        carried_ = BodyRef();
        dropArmed = true;
        SetListDragEnabled(true);
        return;
    }
    // No tool is active when a carry starts, so the grab is set up by hand at the body's own
    // position, with no drag left over from earlier use.
    if (!g_ToolManager->activeTool) {
        tool->dragDelta.SetZero();
        tool->position = carried->position;
        tool->grabPoint.SetZero();
        SelectBody(carried);
    }
    // Tool and pick are set again on each call and before Update, so the manager works with the
    // carried body whatever was active before.
    g_ToolManager->activeTool = tool;
    SetListDragEnabled(false);
    tool->SetPickedBody(carried);
    g_ToolManager->Update();
    g_ToolManager->PickTool();
    // Keeps the carried tree at angle 0, and does so before the overlap test, which must see the
    // body as it will be dropped.
    SetBodyTreeAngle(carried, 0.0f);
    // Called for what it records: each free spot along the way becomes the new lastValidPosition.
    UpdateOverlapState(carried);
    if (left) return;
    SetListDragEnabled(true);
    if (PlacementMouseOverLayout()) {
        // Letting go over the layout gives the instrument back, as deletion raises its template's
        // count again.
        PlacementDeleteSelected();
    } else {
        // Dropped onto another body: back to where it last was free while carried.
        if (!IsEditing() && UpdateOverlapState(carried)) MoveTreeTo(carried, lastValidPosition);
        if (g_Hge)
            g_Hge->System_Trace("instrument-placed", FormatString("%s %.1f %.1f", carried->typeName.c_str(),
                                                                  carried->position.x, carried->position.y));
    }
    mode = PlacementMode::Idle;
    carried_ = BodyRef();
    dropArmed = true;
    tool->SetPickedBody(nullptr);
    g_ToolManager->ClearActiveTool();
}

// Waits for one full click. Until the button has gone down and up again, the link is begun anew on
// each call; the release finishes it and returns to Idle. The right button is tested first, so it
// cancels even when both change together.
void InstrumentPlacement::UpdateLink(bool left, bool right)
{
    if (right) {
        panelState = ActionPanelState::Closing;
        mode = PlacementMode::Idle;
        CancelLinkBodyTree(SelectedBody());
        SelectBody(nullptr);
        return;
    }
    if (leftHeld && !left) ++clickCount;
    if (clickCount == 0) {
        LinkBodyTree(nullptr, true);
        return;
    }
    LinkBodyTree(SelectedBody(), false);
    panelState = ActionPanelState::Closing;
    mode = PlacementMode::Idle;
    SelectBody(nullptr);
}

// Null means the selected body and also sets PinionLinkSource, which a body passed in does not.
// PlacementUpdate clears that source at the start of each call, so it has to be set again for as
// long as the link is being aimed.
void InstrumentPlacement::LinkBodyTree(b2Body* body, bool begin)
{
    if (!body) {
        body = SelectedBody();
        PinionLinkSource = FindBodyAbilityOfType(body, AbilityKind::Pinion) ? body : nullptr;
    }
    LinkBodyTreeOf(body, begin);
}

void InstrumentPlacement::UpdateIdle(bool left)
{
    UpdateEditorKeys();
    if (!g_ToolManager) return;
    g_ToolManager->Update();
    // The list may not start a drag of its own while the tool is moving a body.
    SetListDragEnabled(!g_ToolMovedBody);
    if (g_ToolMovedBody && !dragging_) {
        // Where the dragged body stood before this move is free for it to come back to.
        CBodyDescInterface* tool = BodyTool();
        // The move has already been applied, so its delta is taken off: a body now at (12, 5)
        // after a delta of (2, 0) stood at (10, 5).
        if (b2Body* moved = ActiveToolBody(); moved && tool) lastValidPosition = moved->position - tool->dragDelta;
    }
    if (g_ToolMovedBody) dragging_ = true;
    // The flag outlasts g_ToolMovedBody, so a body held still remains under test and its release
    // is still noticed.
    if (dragging_) {
        if (left) {
            // Null makes it use the active tool's body. The result is not needed, only the free
            // spot it records.
            UpdateOverlapState(nullptr);
        } else {
            // SnapBack finds its body through the active tool, so it must run before the selection
            // code below can clear that tool.
            if (!IsEditing()) PlacementAction(PlacementActionType::SnapBack, 0.0f, nullptr);
            dragging_ = false;
        }
    }
    const b2Vec2 mouse = PlacementMouseWorld();
    b2Body* under = BodyAtPoint(mouse.x, mouse.y, nullptr);
    // A static body can be selected only while editing. Outside it, pointing at one also clears
    // the active tool, so it is not dragged.
    if (under && (!under->bodyStatic || IsEditing())) {
        SelectBody(under);
    } else if (under) {
        g_ToolManager->ClearActiveTool();
        SelectBody(nullptr);
    } else {
        SelectBody(nullptr);
    }
    UpdateEditorDoubleClick(under);
}

// Each press is measured against the one before it, in distance and time. A second press close
// enough sets secondPress, and doubleClick is then true on the calls after that press, not during
// it, until the time runs out or the pointer moves away. It relies on leftHeld still holding the
// previous call's button.
void InstrumentPlacement::UpdateDoubleClick(float mx, float my, bool left)
{
    doubleClick = false;
    const float now = g_Hge ? g_Hge->Timer_GetTime() : 0.0f;
    const float distance = std::hypot(mx - pressX, my - pressY);
    if (left && !leftHeld) {
        secondPress = distance < kDoubleClickDistance && now - pressTime < kDoubleClickSeconds;
        pressX = mx;
        pressY = my;
        pressTime = now;
    } else if (distance >= kDoubleClickDistance) {
        // Moving away forgets the press: measured from time 0, the next one is not a second press
        // once the timer has passed kDoubleClickSeconds.
        pressX = pressY = pressTime = 0.0f;
    } else if (secondPress) {
        doubleClick = now - pressTime < kDoubleClickSeconds;
    }
}

void InstrumentPlacement::PlacementUpdate(float dt)
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    // Without the engine both buttons read as up.
    const bool left = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool right = g_Hge && g_Hge->Input_GetKeyState(HGEK_RBUTTON);
    PinionLinkSource = nullptr;
    UpdateDoubleClick(mx, my, left);
    // The walkthrough's tool tip stands alone: the panel's own waits while a step runs.
    if (CBaseListBox* panel = Panel())
        if (CBaseListBox* second = panel->GetSecondList()) second->SetToolTipEnabled(!PlacementHintRunning());
    UpdatePlacementHint();

    switch (mode) {
    case PlacementMode::ReceiverEditing: UpdateReceiverEditing(left, right); break;
    case PlacementMode::GoalEditing: UpdateGoalEditing(left, right); break;
    case PlacementMode::Link: UpdateLink(left, right); break;
    case PlacementMode::Carry: UpdateCarry(left); break;
    default: UpdateIdle(left); break;  // the dialog modes 1 to 3 are idle
    }

    // Outside a carry, a tool stays active only while a body is selected and the ring is not
    // closing. Carry is left out because it manages the tool itself.
    if (mode != PlacementMode::Carry && g_ToolManager &&
        (!SelectedBody() || panelState == ActionPanelState::Closing))
        g_ToolManager->ClearActiveTool();
    UpdateActionPanel(dt);
    // Stored after the handlers have run, so they can compare this call's button with the last
    // one's: held then and up now is a release.
    leftHeld = left;
    // The count starts again at 0 with each new action, so the flag lasts for kRecentActionFrames
    // updates after the latest one.
    if (recentAction && ++recentActionFrames >= kRecentActionFrames) {
        recentAction = false;
        recentActionFrames = 0;
    }
    if (intersectEffect) intersectEffect->Update(dt);
}

void InstrumentPlacement::PlacementRender()
{
    if (b2Body* body = SelectedBody()) {
        // The receiver's offset is in the body's frame and is turned with it: at a quarter turn,
        // (10, 0) is drawn at (0, 10) from the body's position.
        if (const TBodyEvent* receiver = FindBodyEvent(GetBodyEntity(body), BodyEventType::Receiver))
            DrawRing(body->position + b2Mul(body->R, b2Vec2(receiver->dx, receiver->dy)), receiver->radius,
                     kReceiverColour);
    }
    PhysWorld* world = PhysicsWorldHolder::world;
    if (IsEditing() && world && world->goalRadius > 0.0f) DrawRing(world->goalPoint, world->goalRadius, kGoalColour);
    if ((mode == PlacementMode::ReceiverEditing || mode == PlacementMode::GoalEditing) && clickCount == 2 &&
        intersectEffect) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        intersectEffect->MoveTo(mx, my, true);
        intersectEffect->Render();
    }
}

// True means an overlap that is not allowed. In the other cases the body's position is recorded as
// free, which also happens on an overlap when either side has a chain ability. With no body given
// and none held by the tool, it returns false and records nothing.
bool InstrumentPlacement::UpdateOverlapState(b2Body* body)
{
    if (!body) body = ActiveToolBody();
    if (!body) return false;
    static std::set<b2Body*> overlapped;
    const bool overlaps = BodyOverlapsOtherBodies(body, &overlapped);
    bool chained = HasChainAbility(body);
    for (b2Body* other : overlapped) chained = chained || HasChainAbility(other);
    if (!overlaps || chained) {
        lastValidPosition = body->position;
        return false;
    }
    return true;
}

// Reverses a drop: the template gets its count back and the body is destroyed. A body whose type
// has no template is deleted without a count to restore.
void InstrumentPlacement::PlacementDeleteSelected()
{
    b2Body* body = SelectedBody();
    if (!body) return;
    if (InstrumentTemplate* t = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(body->typeName) : nullptr) {
        ++t->remainingCount;
        rememberedCategory = t->description.category;
    }
    // The abilities are told while the body still exists. The size is read again on each pass, so
    // the loop stays within the list if a call shortens it.
    if (CBodyEntity* entity = GetBodyEntity(body))
        for (size_t i = 0; i < entity->abilities.size(); ++i) entity->abilities[i]->OnRemoved();
    // Selection, carry and the tool's pick are let go before the body is destroyed, so none of
    // them is left pointing at it.
    SelectBody(nullptr);
    selected_ = BodyRef();
    if (carried_.body == body) carried_ = BodyRef();
    if (g_ToolManager) g_ToolManager->ClearActiveTool();
    if (CBodyDescInterface* tool = BodyTool(); tool && tool->PickedBody() == body) tool->SetPickedBody(nullptr);
    DestroyBodyNow(body);
    panelState = ActionPanelState::Closing;
    if (IsEditing())
        UpdateListCounts();
    else
        RefreshInstrumentList(false);
}

void InstrumentPlacement::PlacementAction(int type, float angle, b2Body* body)
{
    // The dialog modes are idle: a count dialog closed leaves its mode, and the ring must still work then.
    if (mode != PlacementMode::Idle && mode != PlacementMode::SaveSceneDialog &&
        mode != PlacementMode::LoadSceneDialog && mode != PlacementMode::TemplateCountDialog)
        return;
    // The range rests on the order of the PlacementActionType values: a new type put between
    // Delete and Mirror would count as a recent action too.
    if (type >= PlacementActionType::Delete && type <= PlacementActionType::Mirror) {
        recentAction = true;
        recentActionFrames = 0;
    }
    b2Body* selected = SelectedBody();
    switch (type) {
    case PlacementActionType::Delete:
        PlacementDeleteSelected();
        break;
    case PlacementActionType::Turn:
        if (selected) {
            // The two calls take opposite signs: a left_rot click arrives as plus one step, turns
            // the bodies by minus one and gives the abilities plus one.
            RotateBodyTree(selected, -angle);
            RotateBodyTreeAbilities(selected, angle);
        }
        break;
    case PlacementActionType::SwitchOn: SetBodyTreePowered(selected, true); break;
    case PlacementActionType::SwitchOff: SetBodyTreePowered(selected, false); break;
    case PlacementActionType::Link:
        mode = PlacementMode::Link;
        panelState = ActionPanelState::Locked;
        // Forgets the press that chose the link button; its release would otherwise count as the
        // click that finishes the link.
        leftHeld = false;
        clickCount = 0;
        break;
    case PlacementActionType::Mirror: MirrorBodyTree(selected); break;
    case PlacementActionType::SnapBack: {
        if (IsEditing()) break;
        // A body passed in but no longer valid gives null and nothing moves; the tool's body is
        // used only when none was passed.
        b2Body* target = body ? ValidateWorldBody(body) : ActiveToolBody();
        // Where the body overlaps another: back to where it was last free, its whole tree with it.
        if (target && UpdateOverlapState(target)) MoveTreeTo(target, lastValidPosition);
        recentAction = false;
        break;
    }
    default:
        break;
    }
    // Runs for each action that passed the mode check, even a SnapBack that did nothing while
    // editing, since break leaves only the switch.
    PlacementHintActionUsed(type);
}
