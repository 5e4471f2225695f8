/*
 * Runs each block of hint steps as a small state machine: a step's shown flag decides which event
 * TestHintStep looks for, and UpdateHintSteps opens or closes the window through ShowHintStep when
 * that event holds. LoadHintBehavior has to fill the singleton's blocks and sprites before there
 * is anything to run. BindHintSplashButtons leads the window's clicks to OnHintAnswer, the other
 * way for a block to go on. The tests read the records of HintEvents, which are emptied only after
 * all blocks have had their turn.
 */
#include "HintStepSystem.h"

#include <cstdlib>

#include "CBaseGame.h"
#include "CHintDialog.h"
#include "CWorldObject.h"
#include "EngineGlobal.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "HintEventRecords.h"
#include "ProfileManager.h"
#include "ShellServices.h"
#include "TextHelpers.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

// The dialogs that hold the hints back while they are up, and the two the tests themselves look at.
constexpr const char* kTutorialSplash = "tutorial_splash";
constexpr const char* kTutorialHintSplash = "tutorial_hint_splash";
constexpr const char* kComicsDialog = "comics_dialog";
constexpr const char* kDialogueDialog = "dialog_dialogs";
constexpr const char* kExitSplash = "exit_splash";
constexpr const char* kLaboratoryDialog = "laboratory_dialog";
constexpr const char* kOkButton = "button_ok";
constexpr const char* kYesButton = "button_yes";
constexpr const char* kNoButton = "button_no";

CBaseGui* Control(const char* name)
{
    return FindGuiControl(kLayoutHiding, name);
}

// Goes by the enabled state, where IsShown goes by visibility. A control the layout lacks counts
// as closed.
bool IsOpen(const char* name)
{
    const CBaseGui* control = Control(name);
    return control && control->IsEnabled();
}

bool IsShown(const char* name)
{
    const CBaseGui* control = Control(name);
    return control && control->IsVisible();
}

CHintDialog* Splash()
{
    return dynamic_cast<CHintDialog*>(Control(HintStepSystem::kSplashName));
}

// An event names something: an empty parameter matches no record, also not an empty one.
bool Names(const std::string& parameter, const std::string& record)
{
    return !parameter.empty() && parameter == record;
}

bool Names(const std::string& parameter, const std::set<std::string>& records)
{
    return !parameter.empty() && records.count(parameter) > 0;
}

// The timed kinds: the timer reaching the parameter's seconds holds once and starts it again.
bool TimerReached(TStepHint& step, const std::string& seconds)
{
    // The test comes before this frame's time is added, so a parameter of 0, or text that atof
    // reads as 0, holds on the first call. With "1" and frames of 0.4 s the timer is seen at 0,
    // 0.4, 0.8 and 1.2, and the fourth call holds.
    if (static_cast<float>(std::atof(seconds.c_str())) <= step.timer) {
        step.timer = 0.0f;
        return true;
    }
    step.timer += g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
    return false;
}

bool FirstPlayAfter(TStepHint& step, bool* flag, const std::string& seconds)
{
    // The timer runs only while the flag is up. The flag falls only once the time is reached, so
    // one first play serves a single step.
    if (!*flag || !TimerReached(step, seconds)) return false;
    *flag = false;
    return true;
}

void OnHintOk(void*, void*)
{
    HintStepSystem::Instance().OnHintAnswer(0);
}

void OnHintYes(void*, void*)
{
    HintStepSystem::Instance().OnHintAnswer(1);
}

void OnHintNo(void*, void*)
{
    HintStepSystem::Instance().OnHintAnswer(2);
}

}  // namespace

HintStepSystem& HintStepSystem::Instance()
{
    static HintStepSystem system;
    return system;
}

void HintStepSystem::Reset()
{
    advanceRequest_ = false;
    blocks_.clear();
    resources_.reset();
    bodies_.clear();
}

bool HintStepSystem::AdvanceFirstBlock()
{
    if (blocks_.empty()) return false;
    // There is no upper bound here: a step number past the last one marks a finished block, which
    // UpdateHintSteps skips.
    ++blocks_.front().current_step;
    return true;
}

// Advances the block itself because the frame's pass does not close a step that waits for a
// choice. The setting goes to the current profile if there is one; answers 0 and 1 both turn hints
// on, 2 turns them off.
void HintStepSystem::OnHintAnswer(int answer)
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) profile->progress.hints_enabled = answer != 2;
    AdvanceFirstBlock();
    if (CHintDialog* splash = Splash()) splash->Close(true);
}

// Translates the names once after loading, so the frame's tests only compare kind numbers. It
// needs the blocks and the resources in place: a sprite without a name or without resources
// becomes null.
void HintStepSystem::ResolveSteps()
{
    auto sprite = [this](const std::string& name) -> hgeSprite* {
        return resources_ && !name.empty() ? resources_->GetSprite(name.c_str()) : nullptr;
    };
    for (TBlockHint& block : blocks_)
        for (TStepHint& step : block.steps) {
            step.showing_kind = FindHintEventKind(step.type_action);
            step.closing_kind = FindHintEventKind(step.close_type);
            step.hint_desc.back_sprite = sprite(step.hint_desc.back_spt);
            step.hint_desc.image_sprite = sprite(step.hint_desc.image_spt);
            step.hint_desc.array_sprite = sprite(step.hint_desc.array_spt);
        }
}

bool HintStepSystem::AllOfTypeFound(const std::string& type)
{
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (const CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescription();
            // An object in any effect other than kNoEffect no longer counts as waiting to be
            // found.
            if (desc && desc->type == type && object->effectMode == CWorldObject::kNoEffect) return false;
        }
    return true;
}

bool LoadHintBehavior(const char* path, const char* resourcePath)
{
    HintStepSystem& system = HintStepSystem::Instance();
    system.resources_.reset();
    system.blocks_.clear();
    CHintDialog* splash = Splash();
    if (!splash) return false;
    // The window may still hold sprites from the resources just dropped, so it is given null ones
    // before closing. Its own position is passed back so that it does not move.
    splash->SetBack(nullptr, hgeVector(splash->GetX(), splash->GetY()));
    splash->SetImage(nullptr, hgeVector(0, 0));
    splash->Close(true);
    if (!path || !*path || !resourcePath || !*resourcePath) return false;
    THintBehavior behavior;
    std::vector<std::string> unread;
    if (!LoadHintBehaviorDocument(path, &behavior, &unread)) return false;
    // The reader takes a step's members in their order only: one out of place is skipped with all after it.
    if (g_Hge)
        for (const std::string& field : unread)
            g_Hge->System_Log("Hint file %s: %s is out of its element's order; it and the members after it are not read",
                              path, field.c_str());
    system.blocks_ = std::move(behavior.Blocks);
    system.resources_ = std::make_unique<hgeResourceManager>(resourcePath);
    // Without a profile, block 0 keeps the step number that came with the document.
    if (!system.blocks_.empty() && ProfileManager::GetCurrentProfile()) {
        if (!CurrentGame) return false;
        system.blocks_.front().current_step = CurrentGame->hintStep;
    }
    system.ResolveSteps();
    return true;
}

// Before the step is shown param1 and param3 apply, afterwards param2 and param4. A test can
// change state: it may move the step's timer, use up a first play or request an advance. Call it
// at most once per step in a pass, or time would count double.
bool TestHintStep(TStepHint& step)
{
    const bool shown = step.shown;
    const int kind = shown ? step.closing_kind : step.showing_kind;
    const std::string& p = shown ? step.param2 : step.param1;
    const std::string& q = shown ? step.param4 : step.param3;
    // While the exit window is open only the end of the level is still tested; timers stand still
    // too, since they move only inside their own test.
    if (IsOpen(kExitSplash) && kind != HintEvent::ET_ACCEPT_LEVEL) return false;
    // Only steps flagged to show above the GUI go on while the laboratory is open.
    if (IsOpen(kLaboratoryDialog) && !step.hint_desc.upper_gui) return false;
    HintEventRecords& events = HintEvents();
    HintStepSystem& system = HintStepSystem::Instance();
    switch (kind) {
    case HintEvent::ET_ACTIVE_DLG:
        return Names(p, events.shownDialogs);
    case HintEvent::ET_CLOSE_DIALOG:
        return Names(p, events.closedDialogs);
    case HintEvent::ET_TIME:
        return TimerReached(step, p);
    case HintEvent::ET_CREATE_OBJ:
    case HintEvent::ET_OBJ_IN_RADIUS: {
        // While the left button is held the radius test fails, so a body being dragged through the
        // circle does not count until it is let go.
        if (kind == HintEvent::ET_OBJ_IN_RADIUS && g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON)) return false;
        CollectPhysicsBodies(&system.bodies_);
        for (const PhysicsBodyView& body : system.bodies_) {
            if (!body.name || *body.name != p) continue;
            if (kind == HintEvent::ET_CREATE_OBJ) return true;
            const hgeVector world(body.x, body.y);
            hgeVector screen;
            ViewTransform::WorldToScreen(&screen, &world);
            // The distance is measured on the screen, and the edge itself is outside: with radius
            // 50 about (100, 100), a body at (130, 140) is exactly 50 away and does not count.
            if ((screen - step.radius_in_pos).Length() < step.radius) return true;
        }
        return false;
    }
    case HintEvent::ET_BUTTON_CLICK:
        return Names(p, events.clickedButtons);
    case HintEvent::ET_ACCEPT_LEVEL:
        return LevelEndedFlag;
    case HintEvent::ET_OBJ_ROTATE:
        return events.objectRotated;
    case HintEvent::ET_OK:
        // Cannot hold before the step is shown. Afterwards it closes the step without a click once
        // no object of the type in param13 is left idle.
        return shown && HintStepSystem::AllOfTypeFound(step.param13);
    case HintEvent::ET_TIME_MOD:
        // Holds at once, so a step with this showing kind appears on its first test; relaxed mode
        // then closes it in UpdateHintSteps.
        return true;
    case HintEvent::DRAG_COMBI_OBJ:
        // Picking the part up is the ordinary case and asks for no extra advance.
        if (Names(p, events.pickedComposite)) return true;
        if (Names(q, events.createdComposite) || (shown && HintStepSystem::AllOfTypeFound(step.param13))) {
            // The goal was reached without the drag, so block 0 is moved once more after the pass.
            // If its step 3 closes this way, the pass itself makes it 4 and the request makes it
            // 5, passing over step 4.
            system.RequestAdvance();
            return true;
        }
        return false;
    case HintEvent::CREATE_COMBI_OBJ:
        return Names(p, events.createdComposite);
    case HintEvent::FIND_OBJ:
        return Names(p, events.foundObject) || (shown && HintStepSystem::AllOfTypeFound(step.param13));
    case HintEvent::ET_FIRST_PLAY_PAIR_GAME:
        return FirstPlayAfter(step, &events.firstPairGamePlay, p);
    case HintEvent::ET_FIRST_PLAY_FALLEN_GAME:
        return FirstPlayAfter(step, &events.firstFallenGamePlay, p);
    default:  // ET_CHOICE_BTNS ends through the answers; a name outside the table never holds
        return false;
    }
}

void ShowHintStep(const TStepHint& step, bool show)
{
    CHintDialog* splash = Splash();
    if (!splash) return;
    if (!show) {
        splash->Close(true);
        return;
    }
    const THintDesc& desc = step.hint_desc;
    splash->SetBack(desc.back_sprite, desc.back_positions);
    splash->SetImage(desc.image_sprite, desc.image_local_pos);
    std::string text;
    Utf8ToAnsi(desc.text, &text);
    splash->SetText(text);
    splash->SetTextPos(desc.text_local_pos.x, desc.text_local_pos.y);
    splash->SetTextWidth(desc.text_width);
    splash->SetTextHeight(desc.text_height);
    splash->SetFont(desc.font);
    // The positions are references into the step's layout, so the table must not outlive the step.
    const struct {
        const char* name;
        bool shown;
        const hgeVector& at;
    } buttons[] = {{kNoButton, desc.no_button, desc.no_button_pos},
                   {kYesButton, desc.yes_button, desc.yes_button_pos},
                   {kOkButton, desc.ok_button, desc.ok_button_pos}};
    for (const auto& button : buttons) {
        splash->ShowChild(button.name, button.shown);
        splash->SetChildPos(button.name, button.at.x, button.at.y);
    }
    splash->SetArrowModulation(desc.range_arrow_modulations, desc.coeff_speed_arrow_modulations);
    splash->SetUpperGui(desc.upper_gui);
    // A step that closes by choice is marked as such in the window, matching the pass below, which
    // leaves its closing to the answers.
    splash->SetChoice(step.closing_kind == HintEvent::ET_CHOICE_BTNS);
    splash->Open();
    PlayGuiSound(HintStepSystem::kActivateSound);
    splash->SetArrow(desc.array_sprite, desc.array_pos, desc.array_rotate);
}

// The early returns come before the clearing at the end, so events and the level-ended flag wait
// for the next full pass. Blocks run in order, and a block takes at most one action per pass,
// either showing its step or closing it.
void UpdateHintSteps(float /*dt*/)
{
    if (IsOpen(kTutorialSplash) || IsOpen(kTutorialHintSplash)) return;
    if (LevelEndingFlag && !IsOpen(kExitSplash)) return;
    if (IsShown(kComicsDialog) || IsShown(kDialogueDialog)) return;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile || !profile->progress.hints_enabled || !CurrentGame) return;
    HintStepSystem& system = HintStepSystem::Instance();
    CurrentGame->hintStep = 0;
    for (TBlockHint& block : system.Blocks()) {
        if (block.current_step < 0) block.current_step = 0;
        // Skips an empty or finished block: with three steps, the numbers 0 to 2 run and 3 is
        // done.
        if (block.steps.empty() || block.current_step >= static_cast<int>(block.steps.size())) continue;
        TStepHint& step = block.steps[static_cast<size_t>(block.current_step)];
        if (!step.shown) {
            // The closing event is first tested in the next pass, because showing and closing are
            // two branches of the same decision.
            step.shown = TestHintStep(step);
            if (step.shown) {
                ShowHintStep(step, true);
                if (g_Hge)
                    g_Hge->System_Trace("hint-shown", FormatString("%d %d", static_cast<int>(&block - system.Blocks().data()),
                                                                   block.current_step));
            }
        } else if ((TestHintStep(step) && step.closing_kind != HintEvent::ET_CHOICE_BTNS) ||
                   (step.showing_kind == HintEvent::ET_TIME_MOD && profile->settings.relax_mode)) {
            // Reached when the closing event holds on a step that is not a choice, or when relaxed
            // mode ends a step shown by ET_TIME_MOD. The following step is not tested until the
            // next pass.
            ShowHintStep(step, false);
            ++block.current_step;
        }
        CurrentGame->hintStep = block.current_step;
    }
    // Cleared after the loop, not inside it, so that one event can serve steps in several blocks.
    HintEvents().ClearFrame();
    LevelEndedFlag = false;
    // Carried out after the loop, so block 0's number does not change while its step is still
    // being handled.
    if (system.AdvanceRequested()) {
        system.AdvanceFirstBlock();
        system.ClearAdvanceRequest();
    }
}

void BindHintSplashButtons()
{
    CHintDialog* splash = Splash();
    if (!splash) return;
    HintStepSystem* owner = &HintStepSystem::Instance();
    const struct {
        const char* name;
        GuiEventCallback callback;
    } buttons[] = {{kOkButton, &OnHintOk}, {kYesButton, &OnHintYes}, {kNoButton, &OnHintNo}};
    // A button the window lacks is left unbound, and the others still work.
    for (const auto& button : buttons)
        if (CBaseGui* child = splash->GetChild(button.name))
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, child, owner, button.callback);
}

bool HintSplashUpperGui(const CBaseGui* splash)
{
    // The cast gives null both for a null pointer and for another kind of control, so either
    // yields false.
    const auto* hint = dynamic_cast<const CHintDialog*>(splash);
    return hint && hint->IsUpperGui();
}

void InstallHintStepSystem()
{
    // The receivers write the records that the frame's pass tests; without them the click, dialog,
    // drag and find events would never hold.
    InstallHintEventReceivers();
    ShellServices& shell = Shell();
    shell.updateHintSteps = &UpdateHintSteps;
    shell.hintStepUpperGui = [](CBaseGui* splash) { return HintSplashUpperGui(splash); };
    shell.bindHintSplashButtons = &BindHintSplashButtons;
}
