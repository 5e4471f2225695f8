/*
 * Runs a physics level from its start to the next one. StartPhysicsLevel builds the bodies with
 * the world stopped, OnGo saves the player's arrangement and lets the world run, and Update takes
 * off the time and drives the state: Play until the goal is decided, CountUp for a win's bonuses,
 * Wait, then EndLevel. A lost or stopped run goes to Rewind, which ends in a restart from the
 * saved arrangement. A won one is committed and opens the level-end dialog, whose answer reaches
 * OnLevelEndClosed. CurrentPhysicsLevel and the world's stopped flag are shared with code outside
 * the session.
 */
#include "PhysicsLevelSession.h"

#include <algorithm>
#include <string>

#include "AnimationManager.h"
#include "CBaseListBox.h"
#include "CButton.h"
#include "CText.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "InstrumentPlacement.h"
#include "LevelDialogHooks.h"
#include "LevelNotice.h"
#include "LevelSave.h"
#include "LevelScene.h"
#include "MainResources.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelScore.h"
#include "PhysicsSceneCapture.h"
#include "PhysicsWorldHolder.h"
#include "PlacementHint.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "UserDataFolder.h"
#include "b2Body.h"
#include "b2World.h"
#include "Utilities.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

constexpr int kLayout = 0;
// The page numbers double as image set indexes of the help picture, so the level's own picture has
// to be its set 0.
constexpr int kHelpTextPage = 1;
constexpr int kHelpPicturePage = 0;

CBaseGui* Control(const char* name)
{
    return FindGuiControl(kLayout, name);
}

void Trace(const char* event, const std::string& details)
{
    if (g_Hge) g_Hge->System_Trace(event, details.c_str());
}

void ShowButton(const char* name, bool shown, int state = -1)
{
    CBaseGui* control = Control(name);
    if (!control) return;
    control->SetVisible(shown);
    control->SetEnabled(shown);
    // The default of -1 leaves the button's look as it is; visibility and enabling are set for any
    // control, the state for a button alone.
    if (state >= 0)
        if (auto* button = dynamic_cast<CButton*>(control)) button->SetState(state);
}

void EnableButton(const char* name, bool enabled, int state)
{
    auto* button = dynamic_cast<CButton*>(Control(name));
    if (!button) return;
    button->SetEnabled(enabled);
    button->SetState(state);
}

void SetControlText(CBaseGui* control, const std::string& text)
{
    if (auto* t = dynamic_cast<CText*>(control)) t->SetText(text.c_str());
}

std::string Ansi(const std::string& utf8)
{
    std::string out;
    Utf8ToAnsi(utf8, &out);
    return out;
}

// Makes a plain callback out of a member function. The listener pointer has to be the session that
// was passed to Subscribe, since it is cast back without a check.
template <void (PhysicsLevelSession::*Handler)()>
void Call(void*, void* listener)
{
    (static_cast<PhysicsLevelSession*>(listener)->*Handler)();
}

void OnLevelEndOk(void*, void* listener)
{
    static_cast<PhysicsLevelSession*>(listener)->OnLevelEndClosed(true);
}

void OnLevelEndCancel(void*, void* listener)
{
    static_cast<PhysicsLevelSession*>(listener)->OnLevelEndClosed(false);
}

}  // namespace

std::string SavedLayoutPath()
{
    const std::string folder = GetUserDataFolder();
    // With no user folder the bare file name is used, so the layout is still written and read
    // under one and the same path.
    return folder.empty() ? std::string(kSavedLayoutFileName) : folder + "/" + kSavedLayoutFileName;
}

bool PhysicsLevelSession::Editing() const
{
    return placement && placement->IsEditing();
}

void PhysicsLevelSession::SetListDragEnabled(bool enabled)
{
    if (auto* panel = dynamic_cast<CBaseListBox*>(Control("list_comp"))) panel->SetDragEnabled(enabled);
}

void PhysicsLevelSession::BindButtons()
{
    markerSprite = MainResources ? MainResources->GetSprite("spt_arroy") : nullptr;
    if (CBaseGui* help = Control("help_dialog")) {
        if (CBaseGui* hint = help->GetChild("button_promting")) {
            hint->SetVisible(false);
            hint->SetEnabled(false);
            GuiEventRegistry::Subscribe(0, kGuiClick, hint, this, Call<&PhysicsLevelSession::ShowHintPage>);
        }
    }
    const auto subscribe = [this](const char* name, int code, GuiEventCallback callback) {
        if (CBaseGui* control = Control(name)) GuiEventRegistry::Subscribe(0, code, control, this, callback);
    };
    subscribe("ButtonHelp", kGuiClick, Call<&PhysicsLevelSession::OnHelp>);
    subscribe("ButtonRefresh", kGuiClick, Call<&PhysicsLevelSession::OnRefresh>);
    subscribe("ButtonGo", kGuiClick, Call<&PhysicsLevelSession::OnGo>);
    subscribe("ButtonStop", kGuiClick, Call<&PhysicsLevelSession::OnStop>);
    // Pause is a latching button: the click that presses it stops the world, and the event of its
    // release lets it run again.
    subscribe("ButtonPause", kGuiClick, Call<&PhysicsLevelSession::OnPause>);
    subscribe("ButtonPause", kGuiUnlatched, Call<&PhysicsLevelSession::OnResume>);
    // The exit dialog Escape opens: OK ends the program, its "button_menu" goes back to the main menu.
    if (CBaseGui* exitDialog = Control("exit_dialog")) {
        GuiEventRegistry::Subscribe(0, kGuiDialogOk, exitDialog, this, [](void*, void*) {
            if (g_Hge) g_Hge->System_PostQuit();
        });
        if (CBaseGui* menu = exitDialog->GetChild("button_menu"))
            GuiEventRegistry::Subscribe(0, kGuiClick, menu, this, [](void*, void*) {
                if (auto* dialog = dynamic_cast<CXDialog*>(Control("exit_dialog"))) dialog->Close(false);
                SceneManager::RequestScene(kSceneMainMenu, false);
            });
    }
}

void PhysicsLevelSession::Init()
{
    timeControl = Control("left_time");
    scoreControl = Control("score");
    levelControl = Control("level");
    // The controls are looked up first because starting a level writes the title and the time into
    // them. The first entry is just a fallback: with a profile, a chosen mini-game or a saved
    // level takes its place.
    StartPhysicsLevel(PhysicsLevelList::First(), true, false, true);
    recording.Clear();
    PhysicsLevelList::CollectMiniGameLevels(&rules.entries);
    if (CBaseGui* end = Control("exit_splash")) {
        GuiEventRegistry::Subscribe(0, kGuiDialogOk, end, this, OnLevelEndOk);
        GuiEventRegistry::Subscribe(0, kGuiDialogCancel, end, this, OnLevelEndCancel);
    }
}

// Works on CurrentPhysicsLevel, so it must be called before that is pointed at another level; with
// none it leaves the world as it is.
void PhysicsLevelSession::FreeLevel()
{
    if (!CurrentPhysicsLevel) return;
    CurrentPhysicsLevel->ReleaseResources();
    ClearPhysicsWorld();
}

namespace {

// The player's instruments of the live world: what a restored layout brings back.
void TraceRestoredInstruments()
{
    if (!g_Hge || !PhysicsWorldHolder::world) return;
    // Static bodies, prototypes, parts attached to a parent and bodies without a type name are
    // passed over.
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (!b->bodyStatic && !b->prototype && !b->parentBody && !b->typeName.empty())
            g_Hge->System_Trace("layout-restored",
                                FormatString("%s %.1f %.1f", b->typeName.c_str(), b->position.x, b->position.y));
}

}  // namespace

bool PhysicsLevelSession::BuildLevelBodies(PhysicsLevelEntry* entry, bool useSavedLayout, const TB2Scene* resumed)
{
    // The saved layout comes first, then the scene of a level save, then the level's own file. A
    // restart that asks for a layout before one was saved falls through to the other two.
    if (useSavedLayout && hasSavedLayout) {
        const bool built = BuildPhysicsScene(savedLayout);
        TraceRestoredInstruments();
        return built;
    }
    if (resumed) return BuildPhysicsScene(*resumed);
    return LoadPhysicsLevelScene(entry->physicsScenePath.c_str());
}

// Makes entry the running level, its world stopped and waiting for Go. The order matters: the old
// level is freed while CurrentPhysicsLevel still names it, the bodies are built before goals are
// collected from them, and the pointer is moved on before the time and the map are shown, as both
// read it. Nothing at all changes for a null entry except the shown score and the recording,
// unless a resume finds another one.
void PhysicsLevelSession::StartPhysicsLevel(PhysicsLevelEntry* entry, bool openHelp, bool useSavedLayout, bool resume)
{
    shownScore = 0.0f;
    recording.Clear();
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    const bool miniGame = CurrentMiniGameNumber != -1;
    bool resumed = false;
    SavedLevel saved;
    if (resume && profile) {
        PhysicsLevelEntry* candidate = nullptr;
        if (ReadSavedLevel(profile, &saved)) candidate = saved.entry;
        // A chosen mini-game overrules the level in the save; fromSave then turns false, so
        // neither the saved bodies nor the saved score are used for it.
        if (miniGame && CurrentMiniGameEntry) candidate = CurrentMiniGameEntry;
        if (candidate) {
            entry = candidate;
            resumed = true;
        }
    }
    if (!entry) return;

    state = SessionState::Play;
    markerTime = kMarkerSeconds;
    success = false;
    winWait = kDecisionWait;
    if (!(resume && profile)) FreeLevel();

    // A saved level picks up where its player left it: its bodies come from the save, with the score it had.
    const bool fromSave = resumed && !miniGame && saved.entry == entry;
    if (fromSave && profile && saved.score > profile->score) profile->score = saved.score;
    // The scene saved at Go is a file of the player's user folder; when it cannot be read the level's own scene
    // stands in, so the scene is never left empty.
    const bool layoutScene = useSavedLayout && !fromSave;
    // Load also fills the level's time again, so a restart begins with the full time. The scene is
    // left out when it comes from the save or is read from the layout file just below.
    LoadLevel(entry, !fromSave && !layoutScene);
    if (layoutScene && !LoadSavedScene(SavedLayoutPath().c_str())) LoadLevelScene(entry->scenePath.c_str());
    // Kept because refused_ is overwritten next, while the notice further down has to know whether
    // the last start was refused.
    const bool wasRefused = refused_;
    // In the editor a level is made from nothing: its Go stays.
    refused_ = !BuildLevelBodies(entry, useSavedLayout, fromSave && saved.hasScene ? &saved.scene : nullptr) &&
               !Editing();

    // A resume that found nothing writes a first save for this level. It stands after the build
    // because SaveLevel chooses by refused_ what to write.
    if (resume && !resumed) SaveLevel(profile, entry);

    if (hgeSprite* back = entry->GetBackgroundSprite()) {
        SceneBackground::SetSprites(back, nullptr);
    } else if (resources_) {
        SceneBackground::SetSprites(resources_->GetSprite("spt_back_default"), nullptr);
        SceneBackground::SetTexture(resources_->GetTexture("GrayBG"));
    }

    if (CBaseGui* help = Control("help_dialog")) {
        SetControlText(help->GetChild("rich_text"), Ansi(entry->helpText));
        SetControlText(help->GetChild("rich_text_level"), Ansi(GetLevelTitle(entry)));
        if (CBaseGui* picture = help->GetChild("BackHelp")) {
            // Drops the pictures of the previous level, so that the sprite added next becomes set
            // 0.
            picture->CAnimObject::Release();
            if (hgeSprite* sprite = entry->GetHelpSprite()) {
                picture->AddImageSet(sprite);
                picture->SetImageSet(0);
                float tx = 0, ty = 0, tw = 0, th = 0;
                sprite->GetTextureRect(&tx, &ty, &tw, &th);
                picture->SetRect(0, 0, static_cast<int>(tw), static_cast<int>(th));
                picture->SetTextureRect(tx, ty, tw, th);
            }
        }
        ShowHelpPage(kHelpTextPage);
    }
    OpenHelp(false, openHelp);

    if (placement) placement->RefreshInstrumentList(Editing());
    CurrentPhysicsLevel = entry;
    ShowTime(false);
    ShowButton("ButtonGo", !refused_, CButton::kStateNormal);
    // A level that cannot run has nothing to pause: its Pause goes with its Go.
    if (CBaseGui* pause = Control("ButtonPause")) pause->SetVisible(!refused_);
    PhysicsWorldHolder::stopped = true;
    running = false;
    SetListDragEnabled(true);
    ShowButton("ButtonStop", false);

    goals.CollectGoals();
    rules.ClearSets();
    SetControlText(levelControl, Ansi(GetLevelTitle(entry)));
    // A restart of the same level keeps the notice: EndLevel shows why the run was lost, and the
    // restart at the end of the rewind must not wipe it away.
    if (entry != lastStartedLevel || wasRefused) HideLevelNotice();
    if (refused_) {
        ShowLevelNotice(TranslatedOr(kLevelRefusedKey, kLevelRefusedText), kNoticeUntilHidden);
        Trace("level-refused", entry->title);
    }
    if (entry != lastStartedLevel && !miniGame) ShowGlobalMapProgress(resume);
    lastStartedLevel = entry;
    // What an earlier run had queued for destruction must not carry over into the level just
    // built.
    PhysicsWorldHolder::bodiesToDestroy.clear();
    StartPlacementHint(entry->placementRecord);
    Trace("level-started", entry->title);
}

// With ownScene the level returns as its files describe it; without, it returns as it stood at the
// last Go. Neither opens the help again nor resumes a save.
void PhysicsLevelSession::RestartLevel(bool ownScene)
{
    StartPhysicsLevel(CurrentPhysicsLevel, false, !ownScene, false);
}

// The arrangement is kept in two halves, the hidden-object scene in a file and the physics scene
// in memory. The flag is what lets BuildLevelBodies use the second half.
void PhysicsLevelSession::SaveLayout()
{
    SaveLevelScene(SavedLayoutPath().c_str());
    savedLayout = TB2Scene();
    CapturePhysicsScene(&savedLayout);
    hasSavedLayout = true;
}

void PhysicsLevelSession::OnGo()
{
    if (refused_) return;
    // Only the run that wins keeps its bonuses: each run starts from none.
    PhysicsLevelScore::Reset();
    HideLevelNotice();
    timedOut_ = false;
    PhysicsWorldHolder::stopped = false;
    EnableButton("ButtonPause", true, CButton::kStateNormal);
    running = true;
    recording.Clear();
    rewindPosition = -1.0f;
    rewindFrame = -1;
    // Read before RestartLevel, which sets the state to Play. Go pressed during a rewind cuts it
    // short: the restart puts the arrangement back and stops the world again, so the run itself
    // needs another Go.
    const bool interrupted = state == SessionState::Rewind;
    if (interrupted) {
        RestartLevel(false);
    } else {
        ShowButton("ButtonGo", false);
        ShowButton("ButtonStop", true);
    }
    state = SessionState::Play;
    if (placement) placement->SuspendForRun();
    SetListDragEnabled(false);
    // Taken before the run moves a body, since this is the arrangement every later rewind returns
    // to.
    SaveLayout();
    SetListDragEnabled(interrupted);
    frameCounter = 0;
    jointTravel.Start();
    if (!interrupted) Trace("run-started", CurrentPhysicsLevel ? CurrentPhysicsLevel->title : std::string());
}

void PhysicsLevelSession::Rewind()
{
    // Playback starts at the end of the recording, and UpdateState moves the position down to 0.
    // The world stays empty meanwhile; the restart at the end fills it again.
    rewindPosition = static_cast<float>(recording.BodyFrameCount());
    rewindFrame = recording.BodyFrameCount();
    state = SessionState::Rewind;
    ClearPhysicsWorld();
}

void PhysicsLevelSession::OnStop()
{
    PhysicsWorldHolder::stopped = true;
    running = false;
    PhysicsLevelScore::Reset();
    EnableButton("ButtonPause", false, CButton::kStatePressed);
    SetListDragEnabled(true);
    rewindPosition = static_cast<float>(recording.BodyFrameCount());
    rewindFrame = recording.BodyFrameCount();
    if (CurrentPhysicsLevel) {
        // Without a level there is nothing to restart, so the state and the world are left alone.
        // Go comes back at once, and pressing it during the rewind takes the interrupted path of
        // OnGo.
        state = SessionState::Rewind;
        ClearPhysicsWorld();
    }
    AnimationManager::ClearSpawned();
    ShowButton("ButtonGo", true);
    ShowButton("ButtonStop", false);
    Trace("run-stopped", CurrentPhysicsLevel ? CurrentPhysicsLevel->title : std::string());
}

void PhysicsLevelSession::OnPause()
{
    PhysicsWorldHolder::stopped = true;
}

void PhysicsLevelSession::OnResume()
{
    PhysicsWorldHolder::stopped = false;
    SetListDragEnabled(false);
}

void PhysicsLevelSession::OnRefresh()
{
    HideLevelNotice();
    PhysicsWorldHolder::stopped = true;
    // Unlike Stop, this skips the rewind and gives up the player's arrangement for the level's own
    // scene; the saved layout stays until the next Go replaces it.
    RestartLevel(true);
    EnableButton("ButtonPause", false, CButton::kStatePressed);
}

void PhysicsLevelSession::OnHelp()
{
    OpenHelp(true, true);
}

void PhysicsLevelSession::OpenHelp(bool hintButton, bool open)
{
    CBaseGui* help = Control("help_dialog");
    // A false open leaves the dialog as it is; it does not close one that is open.
    if (!help || !open) return;
    if (auto* dialog = dynamic_cast<CXDialog*>(help)) dialog->Open();
    if (CBaseGui* hint = help->GetChild("button_promting")) {
        hint->SetVisible(hintButton);
        hint->SetEnabled(hintButton);
    }
    ShowHelpPage(kHelpTextPage);
}

void PhysicsLevelSession::ShowHelpPage(int page)
{
    CBaseGui* help = Control("help_dialog");
    if (!help) return;
    for (const char* text : {"rich_text", "rich_text_level"})
        if (CBaseGui* child = help->GetChild(text)) child->SetVisible(page == kHelpTextPage);
    CBaseGui* picture = help->GetChild("BackHelp");
    if (!picture) return;
    picture->SetImageSet(page);
    // Fits the control to the sprite's own size, as the pages may hold pictures of different
    // sizes; a page without frames keeps the former rectangle.
    if (const GuiImageSet* set = picture->GetImageSet(page); set && !set->frames.empty() && set->frames[0].sprite) {
        float tx = 0, ty = 0, tw = 0, th = 0;
        set->frames[0].sprite->GetTextureRect(&tx, &ty, &tw, &th);
        picture->SetRect(0, 0, static_cast<int>(tw), static_cast<int>(th));
        picture->SetTextureRect(tx, ty, tw, th);
    }
    picture->SetVisible(page != kHelpTextPage);
}

void PhysicsLevelSession::ShowHintPage()
{
    CBaseGui* help = Control("help_dialog");
    if (!help) return;
    if (CBaseGui* hint = help->GetChild("button_promting")) {
        hint->SetVisible(false);
        hint->SetEnabled(false);
        GuiEventRegistry::Subscribe(0, kGuiClick, hint, this, Call<&PhysicsLevelSession::ShowHintPage>);
    }
    ShowHelpPage(kHelpPicturePage);
}

void PhysicsLevelSession::ShowTime(bool relax)
{
    if (!timeControl) return;
    if (relax) {
        SetControlText(timeControl, TranslationTable::Translate("Relax Mode"));
        return;
    }
    // Fractions are cut off: 59.9 seconds are shown as 59.
    const int seconds = CurrentPhysicsLevel ? static_cast<int>(CurrentPhysicsLevel->timeLeft) : 0;
    SetControlText(timeControl,
                   FormatString("%s %s", TranslationTable::Translate("Time").c_str(), FormatHms(seconds).c_str()));
}

void PhysicsLevelSession::Update(float dt)
{
    UpdateLevelNotice(dt);
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // Relax mode stops the clock, except in a level with a Saveguard goal, where the time still
    // counts.
    const bool relax = profile && profile->settings.relax_mode && !goals.GoalOfKind(BodyEventType::Saveguard);
    if (timeControl) timeControl->SetVisible(true);
    PhysicsLevelEntry* level = CurrentPhysicsLevel;
    if (!PhysicsWorldHolder::stopped && level) {
        if (!relax) level->timeLeft -= dt;
        // The cast cuts off the fraction, so time is up below one second: at 0.9 left the test
        // already holds, matching the 0 the display would show.
        if (static_cast<int>(level->timeLeft) <= 0) {
            level->timeLeft = 0.0f;
            // A rewind is left to finish. In CountUp and Wait the outcome is already known, so
            // running out of time there just ends the level sooner.
            if (state != SessionState::Rewind) {
                // An undecided run is decided by the time: by the latest goal test.
                if (state == SessionState::Play) {
                    timedOut_ = !success;
                    jointTravel.Report();
                    Trace("level-decided", success ? "1" : "0");
                }
                EndLevel();
                return;
            }
        }
        ShowTime(relax);
        UpdateState(dt);
        return;
    }
    UpdateState(dt);
    ShowTime(relax);
}

// Advances the state by one frame. It also runs while the world is stopped, because a rewind has
// to go on then; recording and joint travel are skipped in that case.
void PhysicsLevelSession::UpdateState(float dt)
{
    PhysicsLevelEntry* level = CurrentPhysicsLevel;
    switch (state) {
    case SessionState::Play: {
        if (!PhysicsWorldHolder::stopped) {
            jointTravel.Update();
            // If kRecordEveryFrames were 3, the counter would go 0, 1, 2 and the third running
            // frame would be recorded, starting the count over.
            if (frameCounter >= kRecordEveryFrames - 1) {
                frameCounter = 0;
                RecordBodyFrame(&recording);
            } else {
                ++frameCounter;
            }
        }
        // Cleared before each test, so that a timeout in Update goes by the latest test and not by
        // an older success.
        success = false;
        if (!level) break;
        const bool decided = level->isMiniGame
                                 ? rules.TestWin(&success, goals.GoalOfKind(BodyEventType::Initiator), level)
                                 : goals.TestGoal(&success);
        if (decided && !Editing()) {
            // A win first counts up its bonuses, a loss goes straight to the wait. The leftover
            // bonus is added in both cases before the count reads the total; after a loss EndLevel
            // resets it.
            state = success ? SessionState::CountUp : SessionState::Wait;
            PhysicsLevelScore::AddBonus(LevelBonusKind::LeftoverInstruments, level);
            jointTravel.Report();
            Trace("level-decided", success ? "1" : "0");
        }
        break;
    }
    case SessionState::Rewind: {
        const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
        // With playback off, or without a profile, the position jumps to the target, so the
        // recording is not shown before the restart.
        if (!profile || !profile->settings.play_back) rewindPosition = 0.0f;
        const float start = 0.0f;
        if (!MoveToward(&rewindPosition, &start, kRewindSpeed)) {
            state = SessionState::Play;
            ParticleRegistry::Clear();
            RestartLevel(false);
        }
        rewindFrame = static_cast<int>(rewindPosition);
        break;
    }
    case SessionState::Wait:
        winWait -= dt;
        if (winWait <= 0.0f) EndLevel();
        break;
    case SessionState::CountUp: {
        const float total = static_cast<float>(PhysicsLevelScore::bonusTotal);
        if (!MoveToward(&shownScore, &total, kScoreCountSpeed)) state = SessionState::Wait;
        break;
    }
    default:
        break;
    }
    // Time spent with a modal dialog open is not taken from the marker.
    if (IsModalDialogStackEmpty()) markerTime -= dt;
}

// Closes a decided run. A loss, and any run in the editor, rewinds to the arrangement and drops
// the bonuses; a win is committed before the dialog opens, so the points do not depend on how it
// is closed.
void PhysicsLevelSession::EndLevel()
{
    state = SessionState::Play;
    PhysicsLevelEntry* level = CurrentPhysicsLevel;
    if (!level) return;
    if (auto* panel = dynamic_cast<CBaseListBox*>(Control("list_comp"))) {
        panel->Clear();
        panel->Update(0.0f);
    }
    if (!success || Editing()) {
        if (!Editing())
            ShowLevelNotice(timedOut_ ? TranslatedOr(kTimeOutKey, kTimeOutText)
                                      : TranslatedOr(kRunLostKey, kRunLostText));
        timedOut_ = false;
        Rewind();
        PhysicsLevelScore::Reset();
        return;
    }
    const int base = PhysicsLevelScore::BaseScoreOf(level);
    // Everything the run earned: the gadgets' bonuses and the instruments left over.
    const int bonus = PhysicsLevelScore::bonusTotal;
    CommitWin(level);
    if (CBaseGui* end = Control("exit_splash")) {
        // The last value is the time used: 120 seconds with 45.5 left gives 74.5. In relax mode
        // the clock stands, so it is 0.
        SetLevelEndResults(end, base, bonus, level->fullTime - level->timeLeft);
        if (auto* dialog = dynamic_cast<CXDialog*>(end)) dialog->Open();
    }
    AnimationManager::ClearSpawned();
    Trace("level-end", level->title + " " + std::to_string(base + bonus));
}

void PhysicsLevelSession::CommitWin(PhysicsLevelEntry* level)
{
    // Once a level: a level end closed without going on and won again adds nothing more.
    if (committedWin_ == level) return;
    // The marker lasts until the player goes on to the next level; playing on after a cancelled
    // dialog leaves it set.
    committedWin_ = level;
    PhysicsLevelScore::Commit(level);
    // The score line adds the shown bonus to the profile's score, which holds it now.
    shownScore = 0.0f;
    // The save moves on while the dialog is still open, to the next level or, after the last one,
    // back to the first. Release then leaves that save alone.
    PhysicsLevelEntry* following = PhysicsLevelList::Next(level, CurrentMiniGameNumber);
    WriteLevelSaveAhead(ProfileManager::GetCurrentProfile(), following ? following : PhysicsLevelList::First());
}

void PhysicsLevelSession::OnLevelEndClosed(bool next)
{
    if (!next) {
        // Closing without going on offers the level again: the rewind leads back to the
        // arrangement, and the bonuses start from none.
        if (placement && !Editing()) {
            Rewind();
            PhysicsLevelScore::Reset();
        }
        return;
    }
    PhysicsLevelEntry* current = CurrentPhysicsLevel;
    PhysicsLevelEntry* following = PhysicsLevelList::Next(current, CurrentMiniGameNumber);
    // The win was committed when the level end opened.
    if (current) CommitWin(current);
    // Cleared so that a later win of the same level is booked again, and so that Release saves the
    // new level.
    committedWin_ = nullptr;
    PhysicsLevelScore::Reset();
    // The layout belongs to the level just left; kept, it could be built into the next one by a
    // restart that asks for a layout.
    hasSavedLayout = false;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (following) {
        StartPhysicsLevel(following, true, false, false);
        // Saved after the start, because SaveLevel goes by whether the new level's bodies could be
        // built.
        SaveLevel(profile, following);
        return;
    }
    SceneManager::RequestScene(kSceneMainMenu, false);
    // The last level's world goes before the first level is built: without a current level nothing frees it.
    FreeLevel();
    CurrentPhysicsLevel = nullptr;
    StartPhysicsLevel(PhysicsLevelList::First(), true, false, false);
    SaveLevel(profile, PhysicsLevelList::First());
}

// Turns a plain level's place into a part of the map. With 20 plain levels in five parts a part
// has 4: index 8 reaches stage 2, index 9 gives -1, or 2 without reached when forced.
int GlobalMapStage(int index, int plainCount, bool force, bool* reached)
{
    *reached = false;
    if (index < 0) return -1;
    const int step = plainCount / kMapParts;
    int stage = -1;
    if (index == 0) {
        stage = 0;
    } else if (step > 0) {
        for (int k = 1; k <= kLastMapStage; ++k)
            if (index == k * step) stage = k;
    }
    *reached = stage >= 0;
    if (*reached || !force) return stage;
    // Fewer than five plain levels make no parts: the level's own place, at most the last part.
    return step > 0 ? index / step : std::min(index, kLastMapStage);
}

void PhysicsLevelSession::ShowGlobalMapProgress(bool force)
{
    bool reached = false;
    // Mini-games are left out of both the place and the count, so they do not shift the borders of
    // the map's parts.
    const int place = PhysicsLevelList::IndexOf(CurrentPhysicsLevel, true);
    const int stage = GlobalMapStage(place, PhysicsLevelList::PlainCount(), force, &reached);
    if (stage < 0) return;
    CBaseGui* map = Control("global_map_dialog");
    if (!map) return;
    SetMapProgress(map, stage, reached);
    if (auto* dialog = dynamic_cast<CXDialog*>(map)) dialog->Open();
    Trace("map-opened", FormatString("%d %d", stage, reached ? 1 : 0));
}

void PhysicsLevelSession::Release()
{
    // The bonuses are dropped in any case, even when nothing is saved below. A run under way is
    // not saved, since its bodies have left the places the player gave them.
    PhysicsLevelScore::Reset();
    // A won level has saved the level it leads to.
    if (!CurrentPhysicsLevel || running || committedWin_) return;
    // A rewind has cleared the world: the arrangement the player had set up is what is saved then.
    if (state == SessionState::Rewind && hasSavedLayout) {
        ClearPhysicsWorld();
        BuildPhysicsScene(savedLayout);
    }
    SaveLevel(ProfileManager::GetCurrentProfile(), CurrentPhysicsLevel);
}

void PhysicsLevelSession::SaveLevel(PlayerProfile* profile, const PhysicsLevelEntry* entry) const
{
    // A refused level has no properly built bodies to capture, so the save records the level
    // without a scene.
    if (refused_) WriteLevelSaveWithoutScene(profile, entry);
    else WriteLevelSave(profile, entry);
}
