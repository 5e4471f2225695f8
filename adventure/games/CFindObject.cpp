// The find game's start, its frame (the pointer, the press and what it finds), scoring and wrong clicks.
#include "CFindObject.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CBaseListBox.h"
#include "CGuiWorldObject.h"
#include "CSubSubLocationDialog.h"
#include "CText.h"
#include "CXDialog.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "FindTrace.h"
#include "GameAchievementKinds.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HintReports.h"
#include "InventoryStrip.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ShellState.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "ViewTransform.h"

namespace {

// The HUD's controls of the find game and their texts.
constexpr const char* kFreePlayBackExName = "HidingBackGround_add_ex";
constexpr const char* kFreePlayBackReName = "HidingBackGround_add_re";
constexpr const char* kMapButtonName = "ButtonMap";
constexpr const char* kWindowDialogName = kSubSubLocationDialogName;
constexpr const char* kAlertDialogName = "alert_dialog";
constexpr const char* kHintWindowName = "hint_splash";
constexpr const char* kAlertTitleChild = "rich_text_alert";
constexpr const char* kAlertTextChild = "rich_text_desc";
constexpr const char* kAlertKey = "Alert";
constexpr const char* kWarningKey = "left_cl1";
constexpr const char* kPenaltyKey = "left_cl2";
constexpr const char* kHintParticleName = "Get_Hint";
constexpr const char* kFindSound = "find_object";
constexpr const char* kAssembledSound = "find_composite_object";

// Without a current profile this answers false, so finds and wrong clicks are then treated as in a
// game with a time limit.
bool RelaxMode()
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    return profile && profile->settings.relax_mode;
}

// A null control, or one that is not a CText, is left alone: dynamic_cast gives null for both.
// Callers can therefore pass the result of GetChild without checking it.
void SetText(CBaseGui* control, const std::string& text)
{
    if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text.c_str());
}

// Whether the press lands on the guided hints' window, whose answers are no clicks on the scene.
bool PressOnHintWindow()
{
    CBaseGui* window = FindGuiControl(kLayoutHiding, kHintWindowName);
    if (!window || !window->IsVisible() || !g_Hge) return false;
    float x = 0, y = 0;
    g_Hge->Input_GetMousePos(&x, &y);
    // The rectangle is half open: a window at x 100 with width 50 takes 100 up to, but not
    // including, 150.
    return x >= window->GetX() && y >= window->GetY() && x < window->GetX() + window->GetWidth() &&
           y < window->GetY() + window->GetHeight();
}

// The pointer is on the close button of the shown close-up window: the press closes the window, it is no click
// on the scene beneath.
bool PressOnWindowButton(CBaseGui* window)
{
    auto* dialog = dynamic_cast<CXDialog*>(window);
    CBaseGui* button = dialog && dialog->IsVisible() ? dialog->GetOkControl() : nullptr;
    if (!button || !g_Hge) return false;
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    // The button's position is relative to its dialog, so the dialog's own position is added
    // before comparing with the pointer.
    const float left = dialog->GetX() + button->GetX(), top = dialog->GetY() + button->GetY();
    return x >= left && y >= top && x < left + static_cast<float>(button->GetWidth()) &&
           y < top + static_cast<float>(button->GetHeight());
}

// Whether the pointer is on a control of the hidden-object layout (the HUD panel, its buttons, the inventory): the
// control takes the click, the scene behind it sees none. The layout's dialogs are left out: an open one stops
// the game anyway, and the close-up window shows scene objects of its own.
bool PointerOnControl(float x, float y)
{
    return GuiManager::FindControlAt(x, y, kLayoutHiding, kGuiTypeDialog, nullptr);
}

}  // namespace

CFindObject::CFindObject()
{
    gameKind = 0;
}

// The order matters here. The HUD panel is checked after the base Init, collected parts leave the
// world before SetFinds, and the markers come last because they depend on the rules and on the
// objects still placed. False means that the HUD panel or the find list is absent, and the later
// steps have then not run.
bool CFindObject::Init()
{
    BuildSubLocationRules(CurrentLocation);
    CBaseGame::Init();
    CursorSet::SelectCursor(kCursorDefault);
    if (!hudPanel) return false;
    mandatoryFinds.clear();
    optionalFinds.clear();
    finished_ = false;
    wrongClickPenalty = static_cast<float>(GetParamInt("take_away_time_false_clicks"));
    timePerClick = static_cast<float>(GetParamInt("time_per_click"));
    clickScore = GetParamInt("click_score");
    const std::string finds = GetParam("finds");
    findsMade = 0;
    if (findListBox) findListBox->SetVisible(true);
    // Looks for the control inside the HUD panel first and then in the whole layout by the same
    // name. The result may be null, so the uses below test it.
    auto hud = [this](const char* name) -> CBaseGui* {
        CBaseGui* child = hudPanel->GetChild(name);
        return child ? child : FindGuiControl(kLayoutHiding, name);
    };
    if (FreePlayMode) {
        for (const char* name : {CBaseGame::kRemainingTextName, kFreePlayBackExName, kFreePlayBackReName})
            if (CBaseGui* control = hud(name)) control->SetVisible(true);
        if (CBaseGui* map = hud(kMapButtonName)) {
            map->SetVisible(true);
            map->SetEnabled(true);
        }
    }
    if (!findListBox) return false;

    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    if (const PlayerProfile* profile = ProfileManager::GetCurrentProfile())
        DeleteCollectedParts(profile->progress.global_object_parts);
    if (CBaseGui* place = hud(kPlaceDescName)) place->SetVisible(false);
    SetFinds(finds);
    elapsed = 0.0f;

    hintParticle = ParticleRegistry::CreateParticleEffect(kHintParticleName, this, kHintParticleId, true);
    if (hintParticle) {
        if (hintParticle->info.sprite) hintParticle->info.sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        hintParticle->Fire();
    }

    windowDialog = FindGuiControl(kLayoutHiding, kWindowDialogName);
    // The GUI object needs a field to live in, and the first one is taken. With no fields,
    // windowObject is not set here.
    if (windowDialog && !world.Fields().empty()) {
        WorldField* field = world.FindField(world.Fields().begin()->first);
        windowObject = world.CreateWorldObject(kWindowObjectName, WorldObjectType::Gui, field, kWindowObjectLayer, false);
        if (auto* drawer = dynamic_cast<CGuiWorldObject*>(windowObject)) drawer->SetGuiElement(windowDialog);
    }
    OnGameStarted();
    CreateBlockMarkers();
    // A button held while the game starts does not click: the find step tells a fresh press by the release
    // state, so both take the button as it is now.
    previousPress = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    previousRelease = previousPress;
    // The subscription passes this as the listener, so the destructor has to remove it again
    // before the object goes away.
    if (CBaseGui* inventory = FindInventoryStrip())
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiStripItemDropped, inventory, this, OnInventoryItemDropped);
    return true;
}

void CFindObject::DeleteCollectedParts(const std::map<std::string, std::set<std::string>>& collected)
{
    // At once, not at the world's next update: the find list built right after must not count them, or it
    // would list a part that is gone.
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // Matching parts are gathered first and deleted after the loops, so no object is removed while
    // the fields' object lists are being walked.
    std::vector<CWorldObject*> parts;
    for (const auto& [index, field] : world.Fields())
        for (CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescription();
            if (!desc) continue;
            for (const auto& [owner, names] : collected)
                if (names.count(desc->name)) {
                    parts.push_back(object);
                    // Stops at the first owner that names the part. A name listed under two owners
                    // would otherwise put the same pointer in the list twice and delete it twice.
                    break;
                }
        }
    for (CWorldObject* part : parts) world.DeleteObject(part);
}

// Only remembers the item's name. Update acts on it in the frame where the button goes up, through
// ApplyDropRules, and then clears it.
void CFindObject::OnInventoryItemDropped(void* source, void* listener)
{
    static_cast<CFindObject*>(listener)->draggedItem = CurrentInventoryItemName(static_cast<CBaseGui*>(source));
}

// One frame in fixed order: pointer and shake, completion, the special-object rules, then the find
// step and the timers. The base class's result is returned on every path. A rule that ends the
// frame early also skips the lines that store the button state and advance the combo, the hint and
// playTime, so these keep their earlier values.
bool CFindObject::Update(float dt)
{
    const bool flying = CBaseGame::Update(dt);
    if (PausedFlag) return flying;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    world.CollectRevealedSecrets(&revealedSecrets);

    FindFrame frame;
    GetVirtualMousePos(&frame.x, &frame.y);
    // Runs down below zero and stays there harmlessly until CountWrongClick sets a new duration.
    // The pointer was read just before, so this frame's rules still use the position from before
    // the forced move.
    shakeTime -= dt;
    if (shakeTime > 0.0f && g_Hge) {
        // The pointer circles about the centre: (0, -radius) turned by the angle.
        const float vx = kShakeRadius * std::sin(shakeAngle), vy = -kShakeRadius * std::cos(shakeAngle);
        shakeAngle += kShakeStep;
        // The centre comes from virtual coordinates, so WideScreenOffset is added to x before the
        // position is handed to the input.
        g_Hge->Input_SetMousePos(shakeCentreX + vx + WideScreenOffset, shakeCentreY + vy);
    }
    frame.pressed = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool pressed = frame.pressed;
    const bool freshPress = pressed && !previousPress;
    // Asked again in each unpaused frame, not just after a find, because finished_ can turn true
    // later, when the last fading object is gone.
    UpdateCompletion(true);

    const bool onControl = PointerOnControl(frame.x, frame.y);
    frame.object = onControl ? nullptr : ObjectAtPoint(frame.x, frame.y);
    // Click type 2 is ignored in free play and click type 1 outside it. Objects with another value
    // stay clickable in both modes.
    if (frame.object && frame.object->clickType == (FreePlayMode ? 2 : 1)) frame.object = nullptr;
    if (ApplyTakeAwayRule(frame)) return flying;
    // Pointer image and requested game go back to their defaults before the rules run, so a hand
    // or a request from an earlier frame does not linger once the pointer has moved away.
    CursorSet::SelectCursor(kCursorDefault);
    cursorKind = kCursorDefault;
    requestedGame = -1;
    if (ApplySubLocationEntranceRule(frame)) return flying;
    if (frame.object && ApplyCloseUpWindowRule(frame)) return flying;
    if (frame.object && ApplySubGameRule(frame)) return flying;
    // The short circuit keeps the locked-object texts to the first frame of a press; holding the
    // button does not ask for them again.
    const bool blocked = freshPress && FindOpenClickText(frame);
    if (frame.object)
        if (const THidingObjectDesc* desc = frame.object->GetDescription()) {
            if (!desc->general_object_name.empty()) cursorKind = kCursorHandTake;
            // Tested second so that the magnifier wins over the taking hand when an object
            // qualifies for both.
            if (desc->search_magnifier) cursorKind = kCursorMagnifier;
        }
    previousPress = pressed;

    bool findStep = false;
    if (pressed) ApplyCompositePickUp(frame);
    // This is the release frame: the button was down at the end of the last full frame and is up
    // now. A held part needs an object under the pointer, while a dragged inventory item is
    // handled even over empty scene. The find step follows in both cases, so a drop that does not
    // become a find counts as a wrong click.
    if (previousRelease && !pressed && ((heldPart && frame.object) || !draggedItem.empty())) {
        ApplyDropRules(frame);
        draggedItem.clear();
        findStep = true;
    } else if (!pressed) {
        // A part let go over nothing is simply dropped, without a find step and so without a wrong
        // click.
        heldPart = nullptr;
    }
    // A press starts the find step in its first frame, unless a locked object blocked it or it
    // belongs to a control, the hint window or the close button. Those presses must not reach
    // CountWrongClick.
    if (!previousRelease && pressed && !blocked && !onControl && !PressOnHintWindow() &&
        !PressOnWindowButton(windowDialog))
        findStep = true;
    if (findStep) RunFindStep(frame);

    comboTimer -= dt;
    // A find sets the timer to timePerClick, so the combo grows while finds follow each other
    // within that time and falls back to 1 afterwards. Wrong clicks do not touch it.
    if (comboTimer <= 0.0f) combo = 1;
    if (remainingText) remainingText->SetText(FormatString("%d", shownInstances));
    previousRelease = pressed;
    FireTimePromts(SecondsUsed());

    if (hintActive == 1) {
        hintTimer -= dt;
        if (hintTimer <= 0.0f) {
            // Clearing the target also ends the particle's updates below and its drawing in
            // RenderOverlay.
            hintActive = 0;
            hintTarget = nullptr;
            if (hintParticle) hintParticle->Stop(false);
        }
    }
    if (hintParticle && hintTarget) hintParticle->Update(dt);
    // The entrance markers are advanced by the sprite objects that draw them.
    UpdateSecretCountdown(dt);
    for (auto& [object, marker] : blockMarkers) marker->Update(dt);
    previousPress = pressed;
    playTime += dt;
    return flying;
}

// With a levelTime of 300 and 240 seconds left, the result is 60. Update passes it to the timed
// promts.
int32_t CFindObject::SecondsUsed()
{
    // Of the limit GetTimeLeft counts down: the game's own time when it has one, else the budget.
    const int32_t limit = levelTime > 0.0f ? TruncateToInt32(levelTime) : timeBudget;
    return limit - GetTimeLeft();
}

// complete_ means that the list is empty and no entrance leads on; finished_ also waits until no
// object is fading. Passing null to CollectEntrances asks only whether there are entrances.
// Without a find list both stay false.
void CFindObject::UpdateCompletion(bool mark)
{
    complete_ = findListBox && findListBox->GetItemCount() == 0;
    finished_ = complete_ && HiddenObjectWorld::Instance().FadingObjects().empty();
    // While finished is set, only the close-up windows with objects left keep the game going.
    if (finished_ && CollectEntrances(nullptr)) finished_ = false;
    if (complete_ && CollectEntrances(nullptr)) complete_ = false;
    if (mark && finished_ && CurrentGameRecords.subLocation) MarkSubLocationFinished();
}

void CFindObject::MarkSubLocationFinished()
{
    if (CurrentGameRecords.subLocation) CurrentGameRecords.subLocation->finished_flags[1] = true;
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        auto& results = profile->progress.game_results;
        // Looks the entry up instead of indexing the map, so a sub-location without a stored
        // result does not gain an empty one. Repeated calls set the same flags again and change
        // nothing further.
        if (auto result = results.find(CurrentSubLocationNumber); result != results.end())
            result->second.sub_location_flag2 = true;
    }
}

void CFindObject::RunFindStep(FindFrame& frame)
{
    // Runs before the object is read from the frame and judged, so whatever the rule changes in
    // the frame is taken into account.
    ApplySecretReveal(frame);
    CWorldObject* object = frame.object;
    bool find = false;
    if (object) {
        const THidingObjectDesc* desc = object->GetDescription();
        const bool findable = desc && !desc->decor;
        // There are three ways to a find: a rule already decided it; the object is listed with no
        // inventory object or is part of a global object, with combiMutex below 1; or it is a
        // revealed secret, marked by hideObjectMutex -1. Decor is refused in the last two.
        // Anything else, including an empty spot, is a wrong click.
        if (frame.countsAsFind)
            find = true;
        else if (object->combiMutex < 1 && findable &&
                 ((IsInFindList(object) && object->inventoryObject.empty()) ||
                  HiddenObjectWorld::Instance().GetGlobalObjectOf(object)))
            find = true;
        else if (object->hideObjectMutex == -1 && findable)
            find = true;
    }
    if (find)
        ScoreFind(frame);
    else
        CountWrongClick(frame);
}

// Called with a non-null object, since RunFindStep finds nothing without one. Score, records and
// promts come first, then the object leaves the world, and last the list and the completion state
// are renewed.
void CFindObject::ScoreFind(FindFrame& frame)
{
    CWorldObject* object = frame.object;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // A locked object found (its key was) takes its marker with it.
    if (auto marker = blockMarkers.find(object); marker != blockMarkers.end()) {
        ParticleRegistry::ReleaseParticleEffect(marker->second);
        blockMarkers.erase(marker);
    }
    const THidingObjectDesc* desc = object->GetDescription();
    const TGlobalObject* global = world.GetGlobalObjectOf(object);
    int32_t score = clickScore;
    if (global)
        score *= kGlobalPartScoreFactor;
    else
        PlayGuiSound(frame.assembled ? kAssembledSound : kFindSound);
    heldPart = nullptr;

    int points = 0;
    const bool relax = RelaxMode();
    if (GetTimeLeft() > 0 || relax) {
        // With a click score of 100, three quick finds pay 100, 200 and 300, and a global part as
        // the second pays 2 * 500 = 1000. A revealed secret pays its own bonus without combo or
        // factor. Once time has run out, outside relax mode, a find pays 0 points but is otherwise
        // handled as usual.
        points = object->hideObjectMutex == -1 ? object->bonusScore : combo * score;
        scoreTotal += points;
        // In relax mode a find counts whatever time is left.
        AddScore(points, relax);
    }
    TraceFindEvent("object-found", (desc ? desc->name : std::string()) + " " + std::to_string(points));
    if (desc && desc->part_of_global_obj) RecordGlobalPart(desc);
    OnFound(object);
    if (desc) ReportObjectFound(desc->type);

    FireFindPromt(desc);
    if (playTime <= kAttentiveSeconds) ++attentiveness;
    ++findsMade;
    FireCountPromt(findsMade);
    ++combo;
    comboTimer = timePerClick;

    world.RemoveObjectWithEffect(object);
    wrongClicksRun = 0;
    // Refilled after the object is removed and before UpdateCompletion, which reads the list's
    // item count.
    FillFindListBox();

    const bool wasComplete = complete_;
    UpdateCompletion(false);
    // Reacts only to the change from incomplete to complete, so a later find does not check these
    // achievements again. The sub-location is marked here at once, without waiting for the object
    // to fade.
    if (complete_ && !wasComplete) {
        MarkSubLocationFinished();
        for (int kind : {GameAchievementKind::End, GameAchievementKind::Attentiveness, GameAchievementKind::FalseClicks,
                         GameAchievementKind::Speed})
            CheckGameAchievement(kind);
    }
    if (global) OnGlobalObjectPartFound(global, desc);
    if (complete_ || FindActiveSubSubLocationDialog()) OnGameStarted();
    UpdateWindowCompletion(object);
}

void CFindObject::OnFound(CWorldObject* object)
{
    // A revealed secret stops here: its type is not counted and it pays no money. The counts also
    // decide in CreateBlockMarkers whether a block still needs its marker.
    if (!object || object->hideObjectMutex == -1) return;
    const THidingObjectDesc* desc = object->GetDescription();
    if (!desc) return;
    ++foundCounts[desc->type];
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) profile->progress.money += desc->money;
    PlayGuiSound("find_bonus");
    CheckGameAchievement(GameAchievementKind::FindsAll);
}

// The description is read without a null check, so callers have to test it first, as ScoreFind
// does.
void CFindObject::RecordGlobalPart(const THidingObjectDesc* description)
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
        profile->progress.found_type_names.insert(description->type);
}

void CFindObject::CountWrongClick(const FindFrame& frame)
{
    TraceFindEvent("wrong-click", std::to_string(static_cast<int>(frame.x)) + " " + std::to_string(static_cast<int>(frame.y)));
    CBaseGui* alert = FindGuiControl(kLayoutHiding, kAlertDialogName);
    // Without the alert dialog the click is traced but not counted, so it leads to neither warning
    // nor penalty.
    if (!alert) return;
    SetText(alert->GetChild(kAlertTitleChild), TranslationTable::Translate(kAlertKey));
    ++wrongClicksRun;
    ++wrongClicks;
    CBaseGui* text = alert->GetChild(kAlertTextChild);
    // In relax mode and free play the counters above still grow, but no warning or penalty
    // follows.
    if (!text || RelaxMode() || FreePlayMode) return;
    if (wrongClicksRun == kWrongClicksWarning) {
        SetText(text, TranslationTable::Translate(kWarningKey));
    } else if (wrongClicksRun == kWrongClicksPenalty) {
        SetText(text, TranslationTable::Translate(kPenaltyKey));
        // The run starts over after the penalty, so the next warning comes after another 20 wrong
        // clicks and the next penalty after 30. A find also resets the run, while wrongClicks
        // keeps the total.
        wrongClicksRun = 0;
        elapsed += wrongClickPenalty;
        flowElapsed += wrongClickPenalty;
        shakeTime = g_Hge ? g_Hge->Random_Float(kShakeMinSeconds, kShakeMaxSeconds) : kShakeMinSeconds;
        shakeCentreX = frame.x;
        shakeCentreY = frame.y - kShakeRadius;
        shakeAngle = std::atan2(-kShakeRadius, 0.0f);
    }
}

void CFindObject::SetTimeLeft(int32_t seconds)
{
    const float limit = levelTime > 0.0f ? levelTime : static_cast<float>(timeBudget);
    // With no levelTime, a timeBudget of 600 and 450 seconds to be left, elapsed becomes 150.
    elapsed = limit - static_cast<float>(seconds);
}
