// The level hint walkthrough: its steps in "tool_tip2", advanced every frame by the placement.
#include "PlacementHint.h"

#include <algorithm>
#include <string>

#include "CToolTip.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "InstrumentPlacement.h"
#include "PhysicsWorldHolder.h"
#include "TextHelpers.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

// One walkthrough exists at a time and this is all of it. The step picks the branch that
// UpdatePlacementHint runs. The timer is shared by the timed steps, so it has to be back at zero
// before one of them begins.
struct HintState {
    PlacementHint record;  // its texts in the display code page
    int step = PlacementHintStep::None;
    InstrumentTemplate* instrument = nullptr;  // informative only
    // Goes through ValidateWorldBody before it is used, since the body may have left the world
    // after the frame that stored it.
    BodyRef tracked;
    float timer = 0.0f;
};

HintState g_hint;
// The player's instruments of the type, gathered each frame into storage kept from the last.
std::vector<b2Body*> g_placed;

void SetStep(int step)
{
    // Callers may set the same step again; returning here keeps the trace at one line per change.
    if (g_hint.step == step) return;
    g_hint.step = step;
    if (g_Hge) g_Hge->System_Trace("walkthrough-step", FormatString("%d", step));
}

void Show(CBaseGui* tip, float x, float y)
{
    tip->SetVisible(true);
    tip->SetEnabled(true);
    tip->SetPos2(x, y);
}

void SetText(CBaseGui* tip, const std::string& text)
{
    if (auto* toolTip = dynamic_cast<CToolTip*>(tip)) toolTip->SetDescription(text);
}

// Counts the timer up by the frame time; true while it is below the target. Counted exactly: the shared movers
// snap within a whole unit, which would take a second off every wait.
bool TimerRunning(float target)
{
    const float dt = g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
    // Clamped to the target: with a target of 5, a timer at 4.99 and a frame of 0.02 s the timer
    // becomes exactly 5 and the answer is false. Without an engine the frame time is 0 and the
    // timer stands still.
    g_hint.timer = std::min(target, g_hint.timer + dt);
    return g_hint.timer < target;
}

b2Vec2 ScreenOf(const b2Vec2& world)
{
    const hgeVector w(world.x, world.y);
    hgeVector s;
    ViewTransform::WorldToScreen(&s, &w);
    return b2Vec2(s.x, s.y);
}

// The text is set once here and the Final branch only shows it. The timer still holds the time of
// the step being left, so without the zero the closing text would be cut short.
void ToFinalStep(CBaseGui* tip)
{
    SetStep(PlacementHintStep::Final);
    SetText(tip, g_hint.record.finalText);
    g_hint.timer = 0.0f;
}

// The record decides how this step ends: with a radius, when an instrument of the player lies
// within it; without one, after kHintTargetSeconds. An instrument taken away again leads back to
// TakeInstrument instead.
void UpdatePutInPlace(CBaseGui* tip)
{
    const PlacementHint& r = g_hint.record;
    const bool any = FindPlayerBodiesOfType(&g_placed);
    bool inPlace = false;
    bool running = true;
    if (r.targetRadius > 0.0f) {
        for (b2Body* body : g_placed) {
            // Strictly less, so a body exactly on the radius is not in place yet. The first match
            // becomes the tracked body, and the tool tip of the next step follows that one.
            if (b2Distance(body->position, r.targetPoint) < r.targetRadius) {
                g_hint.tracked = body;
                inPlace = true;
                break;
            }
        }
    } else {
        running = TimerRunning(kHintTargetSeconds);
    }
    // No instrument is left, so the player is asked for one again; without an intro text there is
    // nothing to ask with and the step carries on. The zeroed timer gives a target without a
    // radius its full wait the next time.
    if (!any && !r.introText.empty()) {
        SetStep(PlacementHintStep::TakeInstrument);
        g_hint.tracked = BodyRef();
        SetText(tip, r.introText);
        g_hint.timer = 0.0f;
    } else if (!r.targetText.empty() && !inPlace && running) {
        // Worked out anew every frame, so the tool tip stays on the target when the view moves.
        const b2Vec2 at = ScreenOf(r.targetPoint);
        Show(tip, at.x, at.y);
    } else {
        // Reached when the instrument is in place, when the time is up, or at once when the record
        // has no target text. In the last two cases no body has been tracked here and
        // UpdateUseAction picks one.
        tip->SetVisible(false);
        SetStep(PlacementHintStep::UseAction);
        SetText(tip, r.actionText);
        g_hint.timer = 0.0f;
    }
}

void UpdateUseAction(CBaseGui* tip)
{
    const PlacementHint& r = g_hint.record;
    // Nothing to say: the step would only carry an empty tool tip around.
    if (r.actionText.empty()) {
        ToFinalStep(tip);
        return;
    }
    const bool any = FindPlayerBodiesOfType(&g_placed);
    b2Body* tracked = ValidateWorldBody(g_hint.tracked);
    // The followed body is gone, or none was recorded because the target had no radius: the first
    // instrument of the type takes its place.
    if (!tracked && any) {
        tracked = g_placed.front();
        g_hint.tracked = tracked;
    }
    if (tracked) {
        const b2Vec2 at = ScreenOf(tracked->position);
        Show(tip, at.x, at.y);
    } else {
        Show(tip, kHintNoBodyX, kHintNoBodyY);
    }
    const bool running = TimerRunning(kHintActionSeconds);
    // Losing the last instrument ends the step just as the time limit does. The expected action
    // ends it sooner, through PlacementHintActionUsed.
    if (!any || !tracked || !running) ToFinalStep(tip);
}

}  // namespace

// Compares with the type name in g_hint, so StartPlacementHint has to copy that name before it
// asks. With a null out the search stops at the first match. Collected pointers are good only
// until a body is removed, which is why the steps gather them again each frame.
bool FindPlayerBodiesOfType(std::vector<b2Body*>* out)
{
    if (out) out->clear();
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return false;
    bool found = false;
    for (b2Body* b = world->bodyList; b; b = b->next) {
        if (b->bodyStatic || b->prototype || b->typeName != g_hint.record.typeName) continue;
        found = true;
        if (!out) break;
        out->push_back(b);
    }
    return found;
}

bool StartPlacementHint(const PlacementHint& record)
{
    HintState& h = g_hint;
    // The type name is copied unconverted because it is compared with the bodies' own names; only
    // the texts meant for display change code page.
    h.record.typeName = record.typeName;
    Utf8ToAnsi(record.introText, &h.record.introText);
    h.record.targetPoint = record.targetPoint;
    h.record.targetRadius = record.targetRadius;
    Utf8ToAnsi(record.targetText, &h.record.targetText);
    h.record.expectedAction = record.expectedAction;
    Utf8ToAnsi(record.actionText, &h.record.actionText);
    Utf8ToAnsi(record.finalText, &h.record.finalText);
    h.instrument = nullptr;
    h.tracked = BodyRef();
    h.timer = 0.0f;
    // The walkthrough being replaced may have been cut off in the middle of a step with its tool
    // tip showing.
    if (PlacementToolTip2) PlacementToolTip2->SetVisible(false);
    // A level without a walkthrough runs none (its steps would flash an empty tool tip).
    if (record.typeName.empty()) {
        SetStep(PlacementHintStep::None);
        return false;
    }
    SetStep(PlacementHintStep::Begin);
    // Without an intro text a placed instrument does not call the walkthrough off; it runs and
    // passes TakeInstrument on its first frame there.
    if (!h.record.introText.empty() && FindPlayerBodiesOfType(nullptr)) {
        SetStep(PlacementHintStep::None);
        return true;
    }
    return false;
}

bool PlacementHintRunning()
{
    return g_hint.step != PlacementHintStep::None;
}

int PlacementHintStepNow()
{
    return g_hint.step;
}

// Moves on by at most one step per call: a branch sets the next step and its text, and that step
// first acts on the following frame.
void UpdatePlacementHint()
{
    CBaseGui* tip = PlacementToolTip2;
    if (!tip) return;
    HintState& h = g_hint;
    const PlacementHint& r = h.record;
    // The layout's pointer marks the point of the step: the target, then the instrument put there.
    if (CBaseGui* pointer = tip->GetChild(kHintPointerControl))
        pointer->SetVisible(h.step == PlacementHintStep::PutInPlace || h.step == PlacementHintStep::UseAction);
    switch (h.step) {
    case PlacementHintStep::Begin:
        // The steps write only the description, so a title left in the tool tip would stand over
        // each of them.
        if (auto* toolTip = dynamic_cast<CToolTip*>(tip)) toolTip->SetTitle("");
        SetText(tip, r.introText);
        h.instrument = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(r.typeName) : nullptr;
        SetStep(PlacementHintStep::TakeInstrument);
        break;
    case PlacementHintStep::TakeInstrument: {
        Show(tip, kHintIntroX, kHintIntroY);
        const bool placed = FindPlayerBodiesOfType(nullptr);
        if (placed) h.instrument = nullptr;
        if (r.introText.empty() || placed) {
            // The tool tip was shown a few lines up; hiding it in the same call keeps it from
            // lingering at the intro position.
            tip->SetVisible(false);
            SetStep(PlacementHintStep::PutInPlace);
            SetText(tip, r.targetText);
        }
        break;
    }
    case PlacementHintStep::PutInPlace: UpdatePutInPlace(tip); break;
    case PlacementHintStep::UseAction: UpdateUseAction(tip); break;
    case PlacementHintStep::Final:
        // Shown here too: an action step without a text leaves the tool tip hidden.
        if (!r.finalText.empty()) Show(tip, kHintFinalX, kHintFinalY);
        // An empty final text ends the walkthrough on the first frame of this step, without the
        // wait.
        if (!TimerRunning(kHintFinalSeconds) || r.finalText.empty()) {
            tip->SetVisible(false);
            SetStep(PlacementHintStep::None);
        }
        break;
    default:
        break;
    }
}

void PlacementHintActionUsed(int type)
{
    // An action used before the UseAction step is not remembered; the player has to use it again
    // once the step is running.
    if (g_hint.step != PlacementHintStep::UseAction || type != g_hint.record.expectedAction) return;
    if (CBaseGui* tip = PlacementToolTip2) {
        ToFinalStep(tip);
    } else {
        SetStep(PlacementHintStep::Final);
        g_hint.timer = 0.0f;
    }
}

void ResetPlacementHint()
{
    g_hint = HintState();
    g_placed.clear();
}
