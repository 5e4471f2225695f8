#pragma once
// The base of every game the player can be given: the hidden-object find kinds and the cell-field mini-games.
// It holds what all kinds share (the record's parameters, the clocks and time budget, the HUD controls of the
// find list, the promts and per-game achievements, the sub-games and the guided-hint step) and keeps the clocks
// running each frame. Drawing and deciding the outcome belong to the kinds. One game is alive at a time,
// `CurrentGame`, driven and deleted by the game flow.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DialogueFormat.h"
#include "GameFormat.h"

class CBaseGui;
class CBaseListBox;
class CText;
class CWorldObject;
struct GameResult;
struct TGlobalObject;
struct THidingObjectDesc;

// A find-list entry: a description type and a count of instances.
using FindEntry = std::pair<std::string, int32_t>;

class CBaseGame {
public:
    // The HUD of the hidden-object layout that the base caches.
    static constexpr const char* kHudPanelName = "right_menu";
    static constexpr const char* kRemainingTextName = "remaining_obj";
    static constexpr const char* kFindListBoxName = "list_game";
    // The text that tells what to do where a game shows no list.
    static constexpr const char* kPlaceDescName = "place_desc";
    static constexpr const char* kLeftRotateButtonName = "left_rotate_btn";
    static constexpr const char* kRightRotateButtonName = "right_rotate_btn";
    // The match-3 board's game-type buttons.
    static constexpr std::array<const char*, 5> kGameTypeButtonNames = {"classic_btn", "group_btn", "spend_btn",
                                                                         "stretch_btn", "gun_btn"};
    static constexpr int kInitialFindCount = 100;
    static constexpr int kInitialActiveRows = 20;

    CBaseGame() = default;
    CBaseGame(const CBaseGame&) = delete;
    CBaseGame& operator=(const CBaseGame&) = delete;

    // --- The operations the game flow calls ---
    virtual ~CBaseGame();
    // Once, after the flow filled params, subGames, timeBudget, levelTime, descriptionText, isSubGame and
    // gameDesc. Kinds call the base first.
    virtual bool Init();
    // Each frame while no modal dialog blocks the game; true while a fly-to-inventory effect is in flight.
    // Kinds call the base first.
    virtual bool Update(float dt);
    virtual void Render() {}
    virtual void RenderBack() {}
    virtual void RenderOverlay() {}
    virtual bool IsComplete() = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsFailed() = 0;
    virtual bool Load(const TGame& game) = 0;
    virtual void Restart() {}
    virtual void OnTemplateButton() {}
    virtual void Rotate(bool /*left*/) {}
    // Whole seconds left, never below 0: of the level time when the game has one, else of the time budget.
    virtual int32_t GetTimeLeft();
    virtual void SetTimeLeft(int32_t /*seconds*/) {}
    virtual bool SaveState(GameResult* result) = 0;
    virtual bool SaveExtraState(GameResult* /*result*/) { return true; }
    virtual bool Restore(const GameResult& result, bool flag) = 0;
    virtual bool KeepsSceneState() { return false; }
    // The hidden-object world's topmost object under the virtual-screen point, or null.
    virtual CWorldObject* ObjectAtPoint(float x, float y);
    virtual void UseHint() {}
    virtual void OnGameStarted() {}
    virtual std::string GetProgressText() { return std::string(); }
    virtual void SetDescription(const TGame* game) { gameDesc = game; }
    // Reserved: neither the base nor the game flow asks it.
    virtual bool CanEnd() { return true; }
    virtual bool IsSkippable() { return false; }
    virtual void FillCircleSet(std::set<int32_t>* /*lights*/) {}
    // The find list (games/CBaseGameFindList.cpp): chooses findList from the candidates and fills the list box.
    virtual void BuildFindList();
    // Whether one of the first GetActiveCount rows of the list box carries the object's type.
    virtual bool IsInFindList(const CWorldObject* object);
    // Whether a placed object of the entry's type is in the mood range.
    virtual bool IsFindable(const FindEntry& entry);
    // One row for up to count placed instances of the description's type, within what is left to find.
    virtual void AddFindListRow(const THidingObjectDesc* description, CBaseListBox* listBox, int32_t count);
    // The placed objects of the description's type; false when none is placed.
    virtual bool CountInstances(const THidingObjectDesc* description, int32_t* count);
    // foundCounts of the description's type; 0 for none or null.
    virtual int32_t CountFoundOfType(const THidingObjectDesc* description);
    virtual int32_t GetActiveCount() { return activeRows; }

    // --- Other operations ---
    // The HUD's "place_desc" text, given the game's description text; null when the HUD has none.
    CText* ShowPlaceDescription();
    // The value of the first parameter named exactly so, else of the first that holds the name anywhere (a
    // substring test, value included).
    std::string GetParam(const char* name) const;
    // Its leading decimal integer; 0 for a missing parameter or one without a number.
    int32_t GetParamInt(const char* name) const;
    // The flow adds it to the player block's game time, then clears flowElapsed.
    int32_t GetFlowElapsedSeconds() const;
    void SetPromtTexts(const std::vector<TPromt>& promts) { promtTexts = promts; }
    // Sub-games opened by clicking an object; all -1 in free play, for null or without sub-games.
    int32_t FindSubGameGame(const CWorldObject* object, TSubGameBlock* block = nullptr) const;
    int32_t FindSubGameSubLocation(const CWorldObject* object) const;
    // By the close-up window the object belongs to.
    int32_t FindSubGameByCategory(const CWorldObject* object, TSubGameBlock* block = nullptr) const;

    // --- The find candidates and the HUD list (games/CBaseGameFindList.cpp) ---
    // The candidates of a "finds" text (type#count, '*' last for a mandatory one, pieces joined by '|'), or in
    // free play every findable type of the scene; then BuildFindList.
    void SetFinds(const std::string& finds);
    // The candidates of a "finds" text alone, as SetFinds reads them outside free play.
    static void ParseFindsText(const std::string& finds, std::vector<FindEntry>* mandatory,
                               std::vector<FindEntry>* optional);
    // Refills the list box from findList; the find kinds call it after every find.
    void FillFindListBox();
    // The description that a row of the list box carries; null for none.
    const THidingObjectDesc* RowDescription(int row) const;

    // --- Promts (games/CBaseGamePromts.cpp) ---
    // Rebuilds promtTriggers from a "promts" text (kind#threshold%token pieces joined by '|').
    void ParsePromts(const std::string& text);
    // Queues the first "time" promt, in threshold text order, whose threshold the seconds used have reached.
    void FireTimePromts(int32_t seconds);
    // Queues the "find" promt of the description's name, and the "count" promt of n finds.
    void FireFindPromt(const THidingObjectDesc* description);
    void FireCountPromt(int32_t n);
    // Shows the promt of the token in "promt_dialog", once per profile and promt scope.
    void ShowQueuedPromt(const std::string& token);

    // --- Game achievements (games/CBaseGameAchievements.cpp) ---
    // Rebuilds gameAchievements from an "achievements" text (kind[$extra]#threshold%name pieces).
    void ParseAchievements(const std::string& text);
    // Awards what the rules of one achievement kind choose now.
    void CheckGameAchievement(int32_t kind);
    // Through the achievement list, with the award dialog of that number and "get_achi", once per game.
    void AwardGameAchievement(const std::string& name, int32_t dialogNumber);
    // Records a found part of a global object in the profile and shows it; the object's points when it is whole.
    void OnGlobalObjectPartFound(const TGlobalObject* global, const THidingObjectDesc* part);

    // Advances the fly-to-inventory effects and hands the arrived items to the strip (inventory/FlyToInventory.cpp);
    // true while one is still in flight.
    bool UpdateFlyToInventory(float dt);

    // --- Members, initial values as a new game has them ---
    std::map<std::string, int32_t> foundCounts;  // per description type; restored with a saved game
    int32_t timeBudget = 0;  // seconds: the player block's remaining time, set by the flow before Init
    bool resumeFlag = false;  // set by the flow when it leaves the game waiting to be resumed
    int32_t money = 0;  // the parameter "money"
    int32_t gameKind = -1;  // each kind's constructor sets its own
    float elapsed = 0.0f;  // seconds played in this game
    float levelTime = 0.0f;  // seconds of the game's own; 0: the time budget applies
    float flowElapsed = 0.0f;  // seconds for the flow, read and cleared by it
    std::vector<std::string> params;  // name ':' value
    int32_t scoreTotal = 0;
    std::vector<FindEntry> mandatoryFinds;
    std::vector<FindEntry> optionalFinds;
    CBaseListBox* findListBox = nullptr;  // the layouts own the three HUD controls
    CText* remainingText = nullptr;
    std::map<int32_t, std::map<std::string, std::string>> promtTriggers;  // kind -> threshold -> token
    std::map<int32_t, std::map<std::pair<std::string, std::string>, std::string>> gameAchievements;
    std::vector<TPromt> promtTexts;
    int32_t shownInstances = 0;
    std::string descriptionText;
    CBaseGui* hudPanel = nullptr;
    std::vector<TSubGameDesc> subGames;
    int32_t requestedGame = -1;  // consumed by the flow
    int32_t requestedSubLocation = -1;
    const TGame* gameDesc = nullptr;  // the location data owns it
    std::string promtScopeBlock;
    int32_t promtScopeSubLocation = -1;  // set by the flow after Init
    int32_t promtScopeGame = -1;
    int32_t findCount = kInitialFindCount;  // Init overwrites it
    int32_t hintActive = 0;
    int32_t activeRows = kInitialActiveRows;
    std::vector<FindEntry> findList;
    uint8_t isSubGame = 0;
    int32_t wrongClicksRun = 0;
    int32_t wrongClicks = 0;
    std::vector<std::string> promtQueue;  // first in, first out
    int32_t foundInList = 0;
    int32_t attentiveness = 0;  // restored with a saved game
    std::set<std::string> awardedHere;  // restored with a saved game
    int32_t hintStep = 0;  // restored with a saved game, written back by the hint driver
    // What each row of findListBox stands for: a row's user value is its index here.
    std::vector<const THidingObjectDesc*> listedDescriptions;

private:
    int32_t FindSubGameEntry(const CWorldObject* object) const;
};

// Whether every sub-location of the current location has its last game recorded; false without a profile.
bool IsLocationComplete();
