#pragma once
// The controller of the hidden-object scene: which location, player block, sub-location and game are being
// played; it owns the running game (CurrentGame), runs for each game a queue of steps (character dialogues,
// comics, the location map, the game itself), drives the game every frame, ends levels and records progress
// in the current profile. The hidden-object scene hosts one (through the shell's table, FlowShell.h):
// InitGameFlow on its loader thread, UpdateGameFlow each frame, the render hooks, and LeaveGameFlow.
#include <cstdint>
#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CircleLights.h"
#include "hgeVector.h"

class CBaseGui;
class CXDialog;
class ParticleSystem;
class hgeSprite;
struct LocationEntry;
struct TGame;
struct TPlayerBlockDesc;
struct TSubLocation;

// The states of the flow.
namespace FlowState {
enum : int {
    Idle = 0,                // no game update
    Playing = 2,
    PlayingAfterEnd = 3,     // the game runs on after its end dialog; its goal no longer ends the level
    LevelEnd = 4,
    ShowEndDialog = 5,
    Failed = 6,
    SubGameRequested = 9,
    SubLocationRequested = 10,    // by the running game
    PlayerSubLocation = 11,       // by a player switch
    LostDialogOpen = 12,
};
}

// A spark rising from the time bar's fill.
struct TimeBarSpark {
    hgeSprite* sprite = nullptr;
    hgeVector position;
    float speed = 0.0f;  // of the point mover: speed x 333 units per second
    float alpha = 0.0f;
    int phase = 0;  // 0 fading in, 1 fading out
    bool dead = false;
};

class GameFlow {
public:
    // Fixed numbers of the flow.
    static constexpr float kLevelEndDelay = 3.8f;     // seconds the won game runs on before its steps
    static constexpr float kHintRecharge = 10.0f;     // seconds until the hint button is offered again
    static constexpr float kStartHintCharge = 1000.0f;
    static constexpr float kSplashSpeed = 1000.0f;    // milliseconds of the map splash per second
    static constexpr int kDeveloperKeyPoints = 300000;
    static constexpr const char* kDefaultScene = "data/maps/default.xml";
    static constexpr const char* kFlowLayoutName = "layout 2 (Data/Gui/Hiding/main.xml)";

    GameFlow();
    ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // The one flow of the current hidden-object scene; null without a scene.
    static GameFlow* Active();
    static void SetActive(GameFlow* flow);

    // --- Scene hooks ---
    void InitGameFlow();  // on the loader thread
    void UpdateGameFlow(float dt);
    void LeaveGameFlow();
    void RenderCurrentGameBack();
    void RenderCurrentGame();
    void RenderGameFlow();
    void RenderGameFlowFade();

    // --- The step queue ---
    void SetFlowSteps(const TGame* game);
    void PopFlowStep();
    void PopFlowStepOrIdle();
    void RunFlowStep();
    void RemovePreGameSteps();
    void OpenGlobalMapStep();
    void OnFlowQueueEmpty();
    void OnDialogStepClosed();
    void OnGameStepDone();
    std::string MakeHelpKey() const;
    void MarkLocationSeen();

    // --- Games ---
    void StartGame(int32_t n, int32_t i, bool fresh, bool replay);
    // A game whose Load failed: logged, dropped, and the map opens again.
    void LeaveUnplayableGame(TGame* g);
    void PayWinLeftUnpaid();
    void FinishGame();
    void AdvanceGame();
    void SaveGameProgress(bool flag);
    void SwitchPlayer(int32_t index);
    void ContinueRequestedSubLocation();
    void SwitchSubGame();
    void OnSkipButton();
    bool CanFinishCurrentGame() const;
    void OnMapChoice();
    void OnLocationsMapChoice();

    // --- The level end ---
    void OnEndDialogClosed(bool ok);
    void ReplayLevel();
    void ShowLevelEndDialog();
    void OnHintButton();
    // The menu button and the map's cancel: to the main menu behind the flow's fade.
    void LeaveForMainMenu();

    // --- Drawing ---
    void RenderTimeBar();
    void UpdateTimeBarSparks(float dt);
    void RenderTimeBarSparks();
    // Percent of the level time left: 100 without a game and in relax mode.
    float TimeBarPercent() const;

    CBlackBlender& Blender() { return blender_; }
    CircleLights& Circles() { return circles_; }
    int State() const { return state_; }
    void SetState(int state) { state_ = state; }
    int CurrentStep() const { return currentStep_; }
    const std::vector<int32_t>& StepQueue() const { return stepQueue_; }
    bool FromMapChoice() const { return fromMapChoice_; }
    void SetFromMapChoice(bool on) { fromMapChoice_ = on; }
    bool LevelLost() const { return levelLost_; }
    bool LevelTimeUp() const { return levelTimeUp_; }
    float LevelEndDelay() const { return levelEndDelay_; }
    const std::vector<TimeBarSpark>& Sparks() const { return sparks_; }
    bool GlobalSplashActive() const { return globalSplashActive_; }

private:
    void Subscribe();
    // False when the frame ends without the HUD texts.
    bool RunStateStep(float dt);
    bool UpdatePlaying(float dt);
    void UpdateLevelEnd(float dt);
    void UpdateHudTexts();
    void RecordRunningGame(bool flag);
    // Whether the game's start, not chosen on a map, would open the map before the game.
    bool BeginsAtMap(const TGame* game);
    void RunMapStep();
    void RunDialogStep(const std::string& scriptPath);
    void RunComicsStep(const std::vector<std::string>& pages);
    void RunGameStep();
    void RenderHintGauge();
    TPlayerBlockDesc* CurrentBlock() const;
    void LogMissingDialog(const char* name) const;
    // The current block's player button selected, on the HUD and on the map.
    void SelectPlayerButtons();

    CBlackBlender blender_;
    float levelEndDelay_ = 0.0f;
    const LocationEntry* locationEntry_ = nullptr;
    int state_ = FlowState::Idle;
    bool suppressEndDialog_ = false;
    ParticleSystem* timeParticle_ = nullptr;
    CBaseGui* textScores_ = nullptr;
    CBaseGui* textTimeLeft_ = nullptr;
    CBaseGui* textEmotions_ = nullptr;
    CBaseGui* textMoney_ = nullptr;
    int32_t requestedGameIndex_ = -1;
    int32_t requestedSubLocation_ = -1;
    std::vector<int32_t> stepQueue_;
    int32_t currentStep_ = -1;
    bool fromMapChoice_ = false;
    CBaseGui* hintButton_ = nullptr;
    hgeSprite* hintGray_ = nullptr;
    hgeSprite* hintGreen_ = nullptr;
    hgeSprite* hintText_ = nullptr;
    bool globalSplashPending_ = false;
    bool globalSplashActive_ = false;
    hgeSprite* timeGreen_ = nullptr;
    hgeSprite* timeYellow_ = nullptr;
    hgeSprite* timeOver_ = nullptr;
    float sparkTimer_ = 0.0f;
    // The first pause is drawn by the first update: the loader thread must not take numbers from the engine's
    // random stream, which the main thread draws from meanwhile (a race, and runs that differ by timing).
    bool sparkTimerDrawn_ = false;
    std::vector<hgeSprite*> bubbleSprites_;
    std::vector<TimeBarSpark> sparks_;
    bool levelLost_ = false;
    bool levelTimeUp_ = false;  // lost because its time ran out, not by failing
    // What of the running game's win has reached the profile, each paid once: a game left complete (the player
    // quits while its last finds fly or its level end counts down) pays the rest on its way out.
    struct WinPaid {
        bool total = false;  // the score total, to the money, when the game reports it is finished
        bool money = false;  // the game's own money, when the countdown ends
        bool score = false;  // the score total, to the score, when the end dialog closes with OK
    } winPaid_;
    CircleLights circles_;
    // Set when the map step, on the loader thread, finds no map to show: the main thread then goes on at its
    // first update, starting the next game as if chosen (the location map) or running the next step (free play).
    enum class PendingAfterMap { None, Choice, NextStep };
    PendingAfterMap pendingAfterMap_ = PendingAfterMap::None;
};
