#pragma once
// The find-the-listed-objects game, game kind 0 and the base of every find variant: a painted scene of the
// hidden-object world with a HUD list of object types to find. A press on a listed object scores (its own
// bonus for a revealed secret, else the click score times the combo), pays the description's money, fires the
// promts and achievements, and removes the object with its found effect; a press that finds nothing is a wrong
// click, and every 30th in a row costs time and shakes the pointer. The hint points at a remaining object, the
// markers show entrances and locked objects, and the scene is the saved state.
//
// The special objects (entrances, close-up windows, take-away objects, composite parts, inventory targets,
// locked and secret objects) plug into the frame through the protected rules below.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "CBaseGame.h"
#include "HiddenObjectWorld.h"

class CBaseGui;
class CXDialog;
class ParticleSystem;

class CFindObject : public CBaseGame {
public:
    // Pointer images of the cursor set.
    static constexpr int kCursorNone = -1;
    static constexpr int kCursorDefault = 0;
    static constexpr int kCursorHand = 6;
    static constexpr int kCursorHandTake = 7;
    static constexpr int kCursorMagnifier = 9;

    static constexpr float kHintSeconds = 3.0f;
    static constexpr float kHintParticleSize = 3.0f;
    static constexpr int kFullHintAlpha = 255;
    // Finds within this much play count for the "attentiveness" achievement.
    static constexpr float kAttentiveSeconds = 20.0f;
    // A part of a global object scores this many times the click score.
    static constexpr int kGlobalPartScoreFactor = 5;
    static constexpr int kWrongClicksWarning = 20;
    static constexpr int kWrongClicksPenalty = 30;
    static constexpr float kShakeRadius = 50.0f;
    static constexpr float kShakeMinSeconds = 3.0f;
    static constexpr float kShakeMaxSeconds = 5.0f;
    static constexpr float kShakeStep = 0.01f;  // radians a frame
    // Particle ids under this game: the hint, the entrance markers from 1, the block markers from 100.
    static constexpr int kHintParticleId = 0;
    static constexpr int kFirstEntranceMarkerId = 1;
    static constexpr int kFirstBlockMarkerId = 100;
    // The close-up window is drawn among the scene's objects by a GUI object of this layer.
    static constexpr int kWindowObjectLayer = HiddenObjectWorld::kCloseUpWindowOrder;
    static constexpr const char* kWindowObjectName = "gui";

    CFindObject();
    ~CFindObject() override;

    bool Init() override;
    bool Update(float dt) override;
    // The pointer (or the held part under it) and the block markers, then the inventory flights.
    void Render() override;
    // The hint: its particle and the hinted object drawn above the scene.
    void RenderOverlay() override;
    bool IsComplete() override { return complete_; }
    bool IsFinished() override { return finished_; }
    bool IsFailed() override { return false; }
    // The scene file of the record ("path") in place of the world's contents.
    bool Load(const TGame& game) override;
    // Played time such that the given seconds are left.
    void SetTimeLeft(int32_t seconds) override;
    // The live scene as text, in the result's scene and game states.
    bool SaveState(GameResult* result) override;
    bool SaveExtraState(GameResult* result) override;
    // The kept scene text put over the live objects: the game's own state for an "alone_game", else the scene
    // state, or on a restart of a main game the extra state.
    bool Restore(const GameResult& result, bool restart) override;
    bool KeepsSceneState() override { return true; }
    void UseHint() override;
    // Rebuilds the entrance markers.
    void OnGameStarted() override;
    // "(left/total)".
    std::string GetProgressText() override;

    // A found object that is no revealed secret: its type counted, its money paid, "find_bonus".
    virtual void OnFound(CWorldObject* object);
    // A placed object of a listed type (the object that reveals it, for a hidden secret); null for none.
    virtual CWorldObject* ChooseHintTarget();
    virtual int GetHintAlpha() { return kFullHintAlpha; }
    // Markers on the objects that a "find_open_objects" block keeps locked.
    void CreateBlockMarkers();

    // --- State, for the variants and the flow ---
    bool previousRelease = false;  // the left button at the end of the previous frame
    bool previousPress = false;    // the left button in the previous frame
    float timePerClick = 0.0f;     // "time_per_click"
    float comboTimer = 0.0f;
    int32_t clickScore = 0;  // "click_score"
    int32_t combo = 1;
    int32_t findsMade = 0;
    ParticleSystem* hintParticle = nullptr;  // the registry's, keyed to this game
    float hintTimer = kHintSeconds;
    CWorldObject* hintTarget = nullptr;  // compared with the placed objects before it is read
    CWorldObject* heldPart = nullptr;    // a composite part being dragged; likewise
    WorldObjectSet revealedSecrets;      // rebuilt every frame
    float wrongClickPenalty = 0.0f;      // "take_away_time_false_clicks"
    int32_t cursorKind = kCursorDefault;
    float playTime = 0.0f;  // seconds of this game's own updates
    std::map<CWorldObject*, ParticleSystem*> blockMarkers;
    CBaseGui* windowDialog = nullptr;       // "subsublocation_dlg"
    CWorldObject* windowObject = nullptr;   // the GUI object drawing it in the scene
    std::string draggedItem;  // an inventory item put down on the scene
    float shakeTime = 0.0f;
    float shakeAngle = 0.0f;
    float shakeCentreX = 0.0f, shakeCentreY = 0.0f;

protected:
    // What the frame's press is about, handed to the special-object rules.
    struct FindFrame {
        float x = 0.0f, y = 0.0f;  // the pointer, virtual screen
        bool pressed = false;      // the left button now
        CWorldObject* object = nullptr;  // under the pointer, after the click-type filter
        bool countsAsFind = false;  // a rule made the click a find
        bool assembled = false;     // the object is a composite just assembled ("find_composite_object")
    };

    // The rules of the special objects, called at their places in the frame (CFindObjectSpecialObjects.cpp).
    // Entrances of the scene that lead somewhere now, into the set when given; false in free play.
    virtual bool CollectEntrances(WorldObjectSet* entrances);
    // A take-away object pressed flies to the inventory; true ends the frame.
    virtual bool ApplyTakeAwayRule(FindFrame& frame);
    // A sub-location entrance shows the hand and, pressed, is asked for; true ends the frame.
    virtual bool ApplySubLocationEntranceRule(FindFrame& frame);
    // A close-up window entrance opens its window; true ends the frame.
    virtual bool ApplyCloseUpWindowRule(FindFrame& frame);
    // An object whose entry names a game of the sub-location and no window asks the flow for that game, unless it
    // was played from this game already; true ends the frame.
    virtual bool ApplySubGameRule(FindFrame& frame);
    // The texts of locked objects on a fresh press; true when the click is blocked (neither find nor wrong).
    virtual bool FindOpenClickText(FindFrame& frame);
    // While the button is down: a composite part is picked up.
    virtual void ApplyCompositePickUp(FindFrame& frame);
    // On the release: a part dropped on its partner, an inventory item dropped on its object.
    virtual void ApplyDropRules(FindFrame& frame);
    // At the start of the find step: finding a revealing object reveals its secrets.
    virtual void ApplySecretReveal(FindFrame& frame);
    // Revealed secrets last their time.
    virtual void UpdateSecretCountdown(float dt);
    // After a find: the close-up window of the object is recorded as done when it is empty.
    virtual void UpdateWindowCompletion(CWorldObject* found);
    // The close-up window of the block, dressed in the block's pictures, opened over the scene.
    void OpenCloseUpWindow(const TSubGameBlock& block);
    // The open close-up window that shows the object; null for an object of the main scene or of a window
    // that is closed.
    static CXDialog* WindowShowing(const CWorldObject& object);
    // Whether the player can click the object now: an object of the main scene, or one the open close-up window
    // shows. Hints point only at such objects.
    static bool ClickableNow(const CWorldObject& object);

    // The find step of a press: scoring a find, or a wrong click.
    void RunFindStep(FindFrame& frame);
    void ScoreFind(FindFrame& frame);
    void CountWrongClick(const FindFrame& frame);
    // complete, finished, and with mark the finished sub-location's flags.
    void UpdateCompletion(bool mark);
    // The profile's record of the finished sub-location game.
    void MarkSubLocationFinished();
    // A found part of a global object is entered in the profile's found type names.
    void RecordGlobalPart(const THidingObjectDesc* description);
    // The seconds of the game's own time limit (its level time, else its budget) used so far.
    int32_t SecondsUsed();

    bool finished_ = false;
    bool complete_ = false;

private:
    static void OnInventoryItemDropped(void* source, void* listener);
    // The placed parts of global objects the profile has collected leave the world.
    static void DeleteCollectedParts(const std::map<std::string, std::set<std::string>>& collected);
    // Gives the entrance markers back to the registry and empties the map.
    void ReleaseEntranceMarkers();
};
