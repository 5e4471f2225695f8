// The ring of action buttons around the instrument under the mouse: the hover selection that drives it, its
// opening and closing radius, the buttons' places, alpha and enabling, and their tool tips.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "CButton.h"
#include "CToolTip.h"
#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "GuiManager.h"
#include "InstrumentPlacement.h"
#include "Motion.h"
#include "PlacementHint.h"
#include "TextHelpers.h"
#include "ModalDialogStack.h"
#include "ToolManager.h"
#include "ViewTransform.h"
#include "XmlDocument.h"
#include "b2Body.h"

namespace {

constexpr const char* kButtonDescriptionsRoot = "Objects";
// Button alpha grows from kAlphaBase with the distance of the ring radius from its closed value;
// LayoutActionPanel does the sum.
constexpr float kAlphaBase = 10.0f;
constexpr float kAlphaRange = 50.0f;
constexpr float kAlphaScale = 100.0f * 2.45f;

b2Vec2 ScreenOf(const b2Vec2& world)
{
    const hgeVector w(world.x, world.y);
    hgeVector s;
    ViewTransform::WorldToScreen(&s, &w);
    return b2Vec2(s.x, s.y);
}

std::string ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// A child body normally leaves the ring to its root. It gets its own while editing, or when it
// carries a Chain ability.
bool OpensRing(b2Body* body, bool editing)
{
    return !body->parentBody || editing || FindBodyAbilityOfType(body, AbilityKind::Chain) != nullptr;
}

}  // namespace

// Only rewinds the radius and the first phase of the movement; the caller sets panelState. A
// closing ring is left alone so that it can finish.
void InstrumentPlacement::OpenActionRing()
{
    if (panelState == ActionPanelState::Closing) return;
    ringOpening = true;
    ringRadius = kRingClosedRadius;
}

void InstrumentPlacement::CloseActionRing()
{
    // Closing starts with the same outward phase as opening, hence ringOpening is true here too.
    panelState = ActionPanelState::Closing;
    ringOpening = true;
}

// Called with the body under the mouse, or null for none. A new body is selected and may open the
// ring, the same body can reopen a hidden ring, and null drops the selection.
void InstrumentPlacement::SelectBody(b2Body* body)
{
    // An open or locked ring keeps its body until it closes; a closing one only gives way to a body.
    if (panelState == ActionPanelState::Locked || panelState == ActionPanelState::Open ||
        (panelState == ActionPanelState::Closing && !body))
        return;
    // A body was hovered while the ring was closing: the closing is abandoned and the radius
    // starts over. The state has to leave Closing first, or OpenActionRing below would return
    // without doing anything.
    if (panelState == ActionPanelState::Closing) {
        ringOpening = true;
        ringRadius = kRingClosedRadius;
        panelState = ActionPanelState::Hidden;
    }
    if (!body) {
        selected_ = BodyRef();
        OpenActionRing();
        return;
    }
    if (body != SelectedBody()) {
        // Stored before the layout, which takes the ring's centre from SelectedBody.
        selected_ = body;
        // A child of a compound instrument is only selected: the ring belongs to the instrument's root.
        if (OpensRing(body, IsEditing())) {
            OpenActionRing();
            LayoutActionPanel();
            panelState = ActionPanelState::Open;
        }
        return;
    }
    // The same body again, after its closing ring was called back above or a dialog hid the ring.
    // Nothing is laid out here; the next UpdateActionPanel does that.
    if (panelState == ActionPanelState::Hidden && (!body->parentBody || IsEditing()))
        panelState = ActionPanelState::Open;
}

// Buttons are kept as control uids rather than pointers, so each use looks the control up and has
// to expect null.
CBaseGui* InstrumentPlacement::ActionButton(int action) const
{
    const auto it = actionButtons.find(action);
    return it == actionButtons.end() ? nullptr : GuiManager::GetControlByUid(it->second);
}

// Runs the ring's state machine once per frame, then the tool tip. Hidden keeps the buttons away,
// Open follows the body until the mouse leaves it, and Closing shrinks the ring and drops the
// selection at the end.
void InstrumentPlacement::UpdateActionPanel(float)
{
    // The ring's buttons are controls of the level: a dialog opened over them (the editor's) takes them away
    // rather than leave them standing over its backdrop.
    if (!IsModalDialogStackEmpty()) panelState = ActionPanelState::Hidden;
    switch (panelState) {
    case ActionPanelState::Hidden:
        for (const auto& [action, uid] : actionButtons)
            if (CBaseGui* button = GuiManager::GetControlByUid(uid)) button->SetVisible(false);
        break;
    case ActionPanelState::Open: {
        b2Body* body = SelectedBody();
        // The body was removed under its open ring. The ring closes around the last ringCentre
        // that LayoutActionPanel stored.
        if (!body) {
            selected_ = BodyRef();
            CloseActionRing();
            if (g_ToolManager) g_ToolManager->ClearActiveTool();
            break;
        }
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        const b2Vec2 at = ScreenOf(body->position);
        // The reach is measured on the virtual screen from the body's projected centre, so it does
        // not change with the zoom. A body without an entity closes the ring as well.
        if (!GetBodyEntity(body) || std::hypot(mx - at.x, my - at.y) > kRingReach) {
            CloseActionRing();
            if (g_ToolManager) g_ToolManager->ClearActiveTool();
            break;
        }
        // The radius first runs to kRingOvershootRadius; once MoveToward returns false there, it
        // settles at kRingOpenRadius.
        if (ringOpening) {
            if (!MoveToward(&ringRadius, &kRingOvershootRadius, kRingSpeed)) ringOpening = false;
        } else {
            MoveToward(&ringRadius, &kRingOpenRadius, kRingSpeed);
        }
        LayoutActionPanel();
        break;
    }
    case ActionPanelState::Closing:
        // In this first phase the radius changes without a layout, so the buttons hold their
        // places. They move inward once the radius heads for kRingClosedRadius.
        if (ringOpening) {
            if (!MoveToward(&ringRadius, &kRingOvershootRadius, kRingSpeed)) ringOpening = false;
            break;
        }
        if (MoveToward(&ringRadius, &kRingClosedRadius, kRingSpeed)) {
            LayoutActionPanel();
            break;
        }
        // The last layout left the buttons visible, so they are hidden here. The selection is
        // dropped only now because the ring followed the body while it shrank.
        for (const auto& [action, uid] : actionButtons)
            if (CBaseGui* button = GuiManager::GetControlByUid(uid)) button->SetVisible(false);
        panelState = ActionPanelState::Hidden;
        selected_ = BodyRef();
        if (g_ToolManager) g_ToolManager->ClearActiveTool();
        break;
    default:
        break;
    }

    // The hovered ring button's tool tip; hidden while a walkthrough step has the screen.
    if (!PlacementToolTip) return;
    // Hidden first and shown again only for a hovered button, so the tool tip disappears on the
    // frame the mouse leaves the button.
    PlacementToolTip->SetVisible(false);
    if (PlacementHintRunning()) return;
    for (const auto& [action, uid] : actionButtons) {
        auto* button = dynamic_cast<CButton*>(GuiManager::GetControlByUid(uid));
        if (!button || !button->IsVisible()) continue;
        const int state = button->GetState();
        if (state != CButton::kStateHover && state != CButton::kStatePressedHover) continue;
        const ButtonDescription* text = FindButtonDescription(button->GetName());
        auto* tip = dynamic_cast<CToolTip*>(PlacementToolTip);
        // A button with no loaded description simply gets no tool tip.
        if (!text || !tip) continue;
        tip->SetDescription(text->description);
        tip->SetTitle(text->title);
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        tip->SetVisible(true);
        tip->SetPos(mx + kToolTipDx, my + kToolTipDy);
    }
}

// Places the buttons evenly on the ring for the current radius, then refreshes their visibility
// and enabling. ringCentre keeps its last value when the body is gone, so a closing ring does not
// jump.
void InstrumentPlacement::LayoutActionPanel()
{
    b2Body* body = SelectedBody();
    if (body) ringCentre = body->position;
    const b2Vec2 centre = ScreenOf(ringCentre);
    const int count = static_cast<int>(actionButtons.size());
    int k = 0;
    // A radius 25 beyond the closed one gives 25 / 50 * 245 = 122.5, cut to 122, plus 10 makes
    // 132. At 50 beyond it reaches 255, and the cap holds it there when the radius runs further.
    const int alpha = std::min(255, static_cast<int>(kAlphaBase + static_cast<int>((ringRadius - kRingClosedRadius) /
                                                                                    kAlphaRange * kAlphaScale)));
    for (const auto& [action, uid] : actionButtons) {
        // Counted before the null check, so a missing control leaves its gap and the other buttons
        // keep their angles.
        ++k;
        CBaseGui* button = GuiManager::GetControlByUid(uid);
        if (!button) continue;
        // The k-th button sits k / count of a full turn from (0, -1). With four buttons the first
        // is turned a quarter to (1, 0), right of the centre, and the fourth comes back to (0,
        // -1), above it.
        const b2Vec2 offset = (ringRadius - kRingButtonInset) *
                              b2Mul(b2Mat22(static_cast<float>(k) * 2.0f * b2_pi / static_cast<float>(count)),
                                    b2Vec2(0.0f, -1.0f));
        // Half the size is taken off so that the button's middle, not its corner, lies on the
        // ring.
        button->SetPos(centre.x + offset.x - button->GetWidth() / 2.0f,
                       centre.y + offset.y - button->GetHeight() / 2.0f);
        button->SetAlpha(std::max(0, alpha));
    }
    UpdateActionButtons(true);
}

void InstrumentPlacement::UpdateActionButtons(bool show)
{
    b2Body* body = SelectedBody();
    for (const auto& [action, uid] : actionButtons) {
        CBaseGui* button = GuiManager::GetControlByUid(uid);
        if (!button) continue;
        button->SetVisible(show);
        // Without a body the buttons keep the enabling and latch state they had.
        if (!body) continue;
        // Enabled when the body offers the action; editing enables every button, and so does
        // hiding, which leaves no disabled state behind.
        button->SetEnabled(body->actions.count(action) != 0 || IsEditing() || !show);
        // This button doubles as a latch: it stays pressed while the body's enable is set, the
        // member SetBodyTreePowered changes.
        if (action == PlacementActionIndex::Action && body->actions.count(action))
            if (auto* latch = dynamic_cast<CButton*>(button))
                latch->SetState(body->enable ? CButton::kStatePressed : CButton::kStateNormal);
    }
}

// Adds to the table already loaded: a repeated Tech_name overwrites the earlier entry, and a
// missing Name or Desc becomes an empty text. The answer is true once the root is found, even if
// no object was usable.
bool InstrumentPlacement::LoadButtonDescriptions(const char* path)
{
    TiXmlDocument document;
    if (!path || !LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kButtonDescriptionsRoot);
    if (!root) return false;
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object")) {
        const TiXmlElement* name = object->FirstChildElement("Tech_name");
        if (!name || !name->GetText()) continue;
        ButtonDescription& d = buttonDescriptions[name->GetText()];
        Utf8ToAnsi(ChildText(*object, "Name"), &d.title);
        Utf8ToAnsi(ChildText(*object, "Desc"), &d.description);
    }
    return true;
}

// Looked up by the control's name, which has to equal a Tech_name of the file. The pointer leads
// into the table itself and should not be kept across a change to it.
const ButtonDescription* InstrumentPlacement::FindButtonDescription(const std::string& name) const
{
    const auto it = buttonDescriptions.find(name);
    return it == buttonDescriptions.end() ? nullptr : &it->second;
}
