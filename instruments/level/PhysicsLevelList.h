#pragma once
// The physics puzzle levels, in the order they are played: one program-wide list of entries, each with the
// texts and pictures of its dialogs, its resources and scene, its time and, for a mini-game level, the rule it is
// won by. The list is filled from the level list file at start-up; every reader copes with an empty list.
#include <list>
#include <memory>
#include <string>

#include "PlacementHint.h"

class hgeResourceManager;
class hgeSprite;

class PhysicsLevelEntry {
public:
    PhysicsLevelEntry();
    // A copy takes every field but the resources: those stay with the entry that loaded them.
    PhysicsLevelEntry(const PhysicsLevelEntry& other);
    PhysicsLevelEntry& operator=(const PhysicsLevelEntry& other);
    ~PhysicsLevelEntry();

    // A resource set of resourceScript; with loadScene the scene file goes into the hidden-object world. The
    // level's time starts full. A caller that loads again releases first.
    void Load(bool loadScene);
    void ReleaseResources();
    // Null without resources or without a sprite of that name.
    hgeSprite* GetHelpSprite() const;
    hgeSprite* GetBackgroundSprite() const;
    hgeResourceManager* Resources() const { return resources_.get(); }

    float fullTime = 0.0f;
    float timeLeft = 0.0f;
    bool isMiniGame = false;
    int miniGameNumber = 0;  // 1 to 6 for a mini-game level
    std::string helpSpriteName;
    std::string backgroundSpriteName;
    std::string helpText;  // UTF-8
    std::string title;     // UTF-8
    std::string resourceScript;
    std::string scenePath;  // the level session may put "game.xml" in its place
    std::string physicsScenePath;  // the physics scene document of the level's bodies, goal and instruments
    std::string name;              // what the level save calls the level
    PlacementHint placementRecord;

private:
    void CopyFields(const PhysicsLevelEntry& other);

    std::unique_ptr<hgeResourceManager> resources_;
};

// Load for an entry that may be null.
void LoadLevel(PhysicsLevelEntry* entry, bool loadScene);
// A copy of the title; empty for a null entry.
std::string GetLevelTitle(const PhysicsLevelEntry* entry);

// The one list for the program's lifetime. Entries are addressed by pointer and compared by identity; a null
// or foreign entry is answered as "not in the list".
class PhysicsLevelList {
public:
    // Null for an empty list.
    static PhysicsLevelEntry* First();
    // miniGameNumber -1: the entry right after current; otherwise the first mini-game entry after current with
    // that number. Null when there is none or current is not in the list.
    static PhysicsLevelEntry* Next(const PhysicsLevelEntry* current, int miniGameNumber);
    // The position of the entry; with skipMiniGames, the number of plain entries before it. -1 when not found.
    static int IndexOf(const PhysicsLevelEntry* entry, bool skipMiniGames);
    // Emptied, then every mini-game entry in list order.
    static void CollectMiniGameLevels(std::list<PhysicsLevelEntry*>* out);
    // The physics scene's release and per-frame hooks; the list has nothing to do in either.
    static void Release();
    static void Update(float dt);

    // Appends a copy; returns the entry in the list.
    static PhysicsLevelEntry* Add(const PhysicsLevelEntry& entry);
    // Also forgets the chosen mini-game level when it was one of them.
    static void Clear();
    static int Count();
    // The entries that are no mini-game levels.
    static int PlainCount();
};

// Start-up: fills the list from the level list file (disk, else the file-system module), replacing what it held.
// A level with a mini-game number 1 to 6 is a mini-game level. False when there is no such file.
bool LoadPhysicsLevelList(const char* path);
// Start-up: the shell reads the list from kPhysicsLevelListPath once the file-system module is up.
void InstallPhysicsLevelList();

// What the mini-game chooser chose: a number 1 to 6 and its level while a mini-game is played, -1 and null while
// physics levels are played. The chooser (instruments/dialogs/CMiniGameDialog.h) sets them; the physics scene's
// release sets them back.
extern int CurrentMiniGameNumber;
extern PhysicsLevelEntry* CurrentMiniGameEntry;

// How a level's scene file goes into the hidden-object world (false when it cannot be read), and how the
// world is written to and read back from a scene file of the player's user folder (the layout saved at Go), at
// that path as it stands. The adventure installs them at start-up, as the puzzle mode cannot reach the
// hidden-object world itself; until then nothing is loaded or saved.
using LevelSceneLoader = bool (*)(const char* path);
void SetLevelSceneLoader(LevelSceneLoader loader);
void SetLevelSceneSaver(LevelSceneLoader saver);
void SetSavedSceneLoader(LevelSceneLoader loader);
bool LoadLevelScene(const char* path);
bool SaveLevelScene(const char* path);
bool LoadSavedScene(const char* path);

// The running physics level, null when none: the level session sets it; the level-end dialog and the
// level-parts map read it.
extern PhysicsLevelEntry* CurrentPhysicsLevel;
// The entry of that name (the level save's), null for none.
PhysicsLevelEntry* FindPhysicsLevelByName(const std::string& name);
