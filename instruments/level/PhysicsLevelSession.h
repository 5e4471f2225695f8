#pragma once
// One physics level at a time inside the physics scene: its start from the level list (resources, scene, bodies,
// help, goals), the Go, Stop, Pause, Refresh and Help buttons, the time running down, the goal test every frame,
// the recording of a run and its rewind after a failure or a Stop, the score counting up after a success, the
// level-end dialog and the next level. The arrangement the player set up is captured at Go and built again when
// a run is rewound.
#include <list>

#include "FrameRecording.h"
#include "JointTravel.h"
#include "LevelGoals.h"
#include "MiniGameRules.h"
#include "PhysicsSceneFormat.h"

class CBaseGui;
class InstrumentPlacement;
class PhysicsLevelEntry;
class PlayerProfile;
class hgeResourceManager;
class hgeSprite;

namespace SessionState {
enum : int { Play = 0, Rewind = 1, Wait = 2, CountUp = 3 };
}

inline constexpr float kMarkerSeconds = 3.0f;
inline constexpr float kMarkerBob = 7.0f;
inline constexpr float kMarkerBobSpeed = 40.0f;
inline constexpr float kMarkerDx = 22.0f;
inline constexpr float kMarkerRotation = 4.712389f;  // three quarters of a turn
inline constexpr float kDecisionWait = 0.5f;
inline constexpr float kScoreCountSpeed = 30000.0f;  // points per second
inline constexpr float kRewindSpeed = 400.0f;        // recorded frames per second
inline constexpr int kRecordEveryFrames = 3;
inline constexpr int kMapParts = 5;
inline constexpr int kLastMapStage = 4;
// The scene document written at Go, in the user data folder.
inline constexpr const char* kSavedLayoutFileName = "game.xml";
// A lost run is told in the layout's notice while the layout comes back; the texts by their translation keys,
// and the words a game without them shows.
inline constexpr const char* kTimeOutKey = "physics_time_up";
inline constexpr const char* kTimeOutText = "Time is up! The layout of Go is back: try again.";
inline constexpr const char* kRunLostKey = "physics_run_lost";
inline constexpr const char* kRunLostText = "Not this time. The layout of Go is back: try again.";
// A level whose bodies cannot be built is never run: an empty world would only be lost at Go.
inline constexpr const char* kLevelRefusedKey = "physics_level_refused";
inline constexpr const char* kLevelRefusedText = "This level's file is damaged: it cannot be played.";

class PhysicsLevelSession {
public:
    PhysicsLevelSession() = default;
    PhysicsLevelSession(const PhysicsLevelSession&) = delete;
    PhysicsLevelSession& operator=(const PhysicsLevelSession&) = delete;

    void SetResources(hgeResourceManager* resources) { resources_ = resources; }
    void SetPlacement(InstrumentPlacement* p) { placement = p; }
    void BindButtons();
    // Starts the chosen, saved or first level.
    void Init();
    void Update(float dt);
    // The goal markers, the rewind (or the recording of this frame's drawing) and the score line.
    void Render();
    // The level save unless a run is under way.
    void Release();

    void StartPhysicsLevel(PhysicsLevelEntry* entry, bool openHelp, bool useSavedLayout, bool resume);
    void RestartLevel(bool ownScene);
    void FreeLevel();
    // The level save of the live world, or without a scene while the level is refused.
    void SaveLevel(PlayerProfile* profile, const PhysicsLevelEntry* entry) const;
    void SaveLayout();
    void EndLevel();
    void OnLevelEndClosed(bool next);
    void ShowGlobalMapProgress(bool force);
    void OpenHelp(bool hintButton, bool open);
    void ShowHelpPage(int page);
    void ShowHintPage();
    void SetListDragEnabled(bool enabled);

    void OnGo();
    void OnStop();
    void OnPause();
    void OnResume();
    void OnRefresh();
    void OnHelp();

    int State() const { return state; }
    bool IsReplaying() const { return state == SessionState::Rewind; }
    // A run is under way (Go pressed and not stopped since).
    bool IsRunning() const { return running; }
    // The placement has nothing to do: a run is under way.
    bool IsLevelStored() const { return running; }

    int markerPhase = 1;
    float markerOffset = 0.0f;
    bool running = false;
    CBaseGui* timeControl = nullptr;
    CBaseGui* scoreControl = nullptr;
    CBaseGui* levelControl = nullptr;
    bool success = false;
    float winWait = 0.0f;
    float markerTime = 0.0f;
    hgeSprite* markerSprite = nullptr;
    int state = SessionState::Play;
    InstrumentPlacement* placement = nullptr;
    float rewindPosition = -1.0f;
    int rewindFrame = -1;
    FrameRecording recording;
    int frameCounter = 0;
    JointTravel jointTravel;
    LevelGoals goals;
    MiniGameRules rules;
    float shownScore = 0.0f;
    PhysicsLevelEntry* lastStartedLevel = nullptr;
    // The arrangement captured at the last Go.
    TB2Scene savedLayout;
    bool hasSavedLayout = false;

private:
    void UpdateState(float dt);
    void ShowTime(bool relax);
    void Rewind();
    void RenderMarkers();
    void RenderScoreLine();
    bool Editing() const;
    // What the player saved last is built instead of the level's own scene.
    bool BuildLevelBodies(PhysicsLevelEntry* entry, bool useSavedLayout, const TB2Scene* resumed);
    // The win kept at once, before the level end is closed: the points, the level marked won and the level save
    // naming the level it leads to.
    void CommitWin(PhysicsLevelEntry* level);

    hgeResourceManager* resources_ = nullptr;
    // The level whose win was committed and whose level end is not closed yet; null otherwise.
    PhysicsLevelEntry* committedWin_ = nullptr;
    bool timedOut_ = false;  // the run now ending ran out of time
    bool refused_ = false;   // the current level's bodies could not be built: Go stays away
};

// The scene document written at Go: "game.xml" in the user data folder, else in the working folder.
std::string SavedLayoutPath();

// The part of the level-parts map the plain level of that index shows: 0 for the first level, k for the level
// k fifths of the way; -1 for another level unless forced, when its own part is taken (with fewer than five plain
// levels, its index, at most the last part). *reached tells whether the level stands at a part's start.
int GlobalMapStage(int index, int plainCount, bool force, bool* reached);
