/*
 * Keeps the program's one list of physics levels and the hooks that move a level's scene in and
 * out of the hidden-object world. LoadPhysicsLevelList turns the records of the level file into
 * entries, and the rest of the game walks them by pointer through First, Next and IndexOf. Those
 * pointers, the chosen mini-game and the running level among them, hold until Clear, which a
 * successful reload also calls. The scene functions answer false until a hook has been set.
 */
#include "PhysicsLevelList.h"

#include <iterator>
#include <vector>

#include "EngineGlobal.h"
#include "PhysicsLevelListFormat.h"
#include "ShellServices.h"
#include "hgeResourceManager.h"

int CurrentMiniGameNumber = -1;
PhysicsLevelEntry* CurrentMiniGameEntry = nullptr;
PhysicsLevelEntry* CurrentPhysicsLevel = nullptr;

namespace {

// A list keeps the addresses of its entries while others are added.
std::list<PhysicsLevelEntry>& Entries()
{
    // Built at the first call, so code that runs during static initialisation elsewhere can use
    // the list as well.
    static std::list<PhysicsLevelEntry> entries;
    return entries;
}

LevelSceneLoader g_sceneLoader = nullptr;
LevelSceneLoader g_sceneSaver = nullptr;
LevelSceneLoader g_savedSceneLoader = nullptr;

inline constexpr int kFirstMiniGameNumber = 1;
inline constexpr int kLastMiniGameNumber = 6;

// Compares addresses and never looks inside the argument, so a null pointer or one to an entry
// already gone simply gives end().
std::list<PhysicsLevelEntry>::iterator FindEntry(const PhysicsLevelEntry* entry)
{
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (&*it == entry) return it;
    return entries.end();
}

// The level's walkthrough record; an action name of none of the placement's actions asks for no action.
PlacementHint HintOf(const TPhysicsLevelDesc& level)
{
    const TPlacementHintDesc& d = level.hint;
    PlacementHint hint;
    hint.typeName = d.type_name;
    hint.introText = d.intro_text;
    hint.targetPoint = d.target_point;
    hint.targetRadius = d.target_radius;
    hint.targetText = d.target_text;
    hint.actionText = d.action_text;
    hint.finalText = d.final_text;
    // The index of the matching name is what the placement record stores, so the order of
    // kHintActionNames is part of the meaning.
    for (int i = 0; i < static_cast<int>(std::size(kHintActionNames)); ++i)
        if (d.expected_action == kHintActionNames[i]) hint.expectedAction = i;
    if (!d.expected_action.empty() && hint.expectedAction < 0 && g_Hge)
        g_Hge->System_Log("Physics level %s: the walkthrough's action %s is none of the placement's",
                          level.title.c_str(), d.expected_action.c_str());
    return hint;
}

}  // namespace

PhysicsLevelEntry::PhysicsLevelEntry() = default;

PhysicsLevelEntry::PhysicsLevelEntry(const PhysicsLevelEntry& other)
{
    CopyFields(other);
}

PhysicsLevelEntry& PhysicsLevelEntry::operator=(const PhysicsLevelEntry& other)
{
    if (this != &other) CopyFields(other);
    return *this;
}

// Written out by hand because the unique_ptr to the resources cannot be copied. A field added to
// the class must be added here too, or Add will store an entry without it.
void PhysicsLevelEntry::CopyFields(const PhysicsLevelEntry& other)
{
    fullTime = other.fullTime;
    timeLeft = other.timeLeft;
    isMiniGame = other.isMiniGame;
    miniGameNumber = other.miniGameNumber;
    helpSpriteName = other.helpSpriteName;
    backgroundSpriteName = other.backgroundSpriteName;
    helpText = other.helpText;
    title = other.title;
    resourceScript = other.resourceScript;
    scenePath = other.scenePath;
    physicsScenePath = other.physicsScenePath;
    name = other.name;
    placementRecord = other.placementRecord;
}

PhysicsLevelEntry::~PhysicsLevelEntry() = default;

void PhysicsLevelEntry::Load(bool loadScene)
{
    // A level without a script gets an empty set rather than a failed parse in the log.
    resources_ = std::make_unique<hgeResourceManager>(resourceScript.empty() ? nullptr : resourceScript.c_str());
    // The loader's answer is dropped here: a scene that cannot be read does not stop the level
    // from loading.
    if (loadScene && g_sceneLoader) g_sceneLoader(scenePath.c_str());
    timeLeft = fullTime;
}

void PhysicsLevelEntry::ReleaseResources()
{
    resources_.reset();
}

hgeSprite* PhysicsLevelEntry::GetHelpSprite() const
{
    return resources_ ? resources_->GetSprite(helpSpriteName.c_str()) : nullptr;
}

hgeSprite* PhysicsLevelEntry::GetBackgroundSprite() const
{
    return resources_ ? resources_->GetSprite(backgroundSpriteName.c_str()) : nullptr;
}

void LoadLevel(PhysicsLevelEntry* entry, bool loadScene)
{
    if (entry) entry->Load(loadScene);
}

std::string GetLevelTitle(const PhysicsLevelEntry* entry)
{
    return entry ? entry->title : std::string();
}

PhysicsLevelEntry* PhysicsLevelList::First()
{
    auto& entries = Entries();
    return entries.empty() ? nullptr : &entries.front();
}

PhysicsLevelEntry* PhysicsLevelList::Next(const PhysicsLevelEntry* current, int miniGameNumber)
{
    auto it = FindEntry(current);
    if (it == Entries().end()) return nullptr;
    // The search starts behind current and does not wrap. With mini-game numbers 2, 3, 2 in the
    // list, asking from the first for 2 gives the third entry, and asking again from there gives
    // null.
    for (++it; it != Entries().end(); ++it)
        if (miniGameNumber == -1 || (it->isMiniGame && it->miniGameNumber == miniGameNumber)) return &*it;
    return nullptr;
}

int PhysicsLevelList::IndexOf(const PhysicsLevelEntry* entry, bool skipMiniGames)
{
    if (!entry) return -1;
    int position = 0;
    // Takes back the mini-games counted in position. For plain A, mini-game B, plain C with
    // skipMiniGames, C stands at position 2 with correction -1 and gets 1; B stands at 1, is
    // itself taken off, and gets 0.
    int correction = 0;
    for (const PhysicsLevelEntry& candidate : Entries()) {
        // A mini-game entry is not counted, itself included.
        if (skipMiniGames && candidate.isMiniGame) --correction;
        if (&candidate == entry) return position + correction;
        ++position;
    }
    return -1;
}

void PhysicsLevelList::CollectMiniGameLevels(std::list<PhysicsLevelEntry*>* out)
{
    if (!out) return;
    out->clear();
    for (PhysicsLevelEntry& entry : Entries())
        if (entry.isMiniGame) out->push_back(&entry);
}

void PhysicsLevelList::Release() {}

void PhysicsLevelList::Update(float) {}

PhysicsLevelEntry* PhysicsLevelList::Add(const PhysicsLevelEntry& entry)
{
    Entries().push_back(entry);
    return &Entries().back();
}

void PhysicsLevelList::Clear()
{
    // Has to come before the entries are destroyed, or both globals would be left pointing at
    // freed memory. A pointer to an entry outside the list is left alone.
    if (FindEntry(CurrentMiniGameEntry) != Entries().end()) CurrentMiniGameEntry = nullptr;
    if (FindEntry(CurrentPhysicsLevel) != Entries().end()) CurrentPhysicsLevel = nullptr;
    Entries().clear();
}

int PhysicsLevelList::Count()
{
    return static_cast<int>(Entries().size());
}

int PhysicsLevelList::PlainCount()
{
    int count = 0;
    for (const PhysicsLevelEntry& entry : Entries()) count += !entry.isMiniGame;
    return count;
}

bool LoadPhysicsLevelList(const char* path)
{
    std::vector<TPhysicsLevelDesc> levels;
    // Read in full before the old list is cleared, so a failed read leaves the list and the
    // pointers into it as they were.
    if (!LoadPhysicsLevelDescs(path, &levels)) return false;
    PhysicsLevelList::Clear();
    for (const TPhysicsLevelDesc& level : levels) {
        PhysicsLevelEntry entry;
        entry.title = level.title;
        entry.helpText = level.help_text;
        entry.helpSpriteName = level.help_sprite;
        entry.backgroundSpriteName = level.background_sprite;
        entry.resourceScript = level.resources;
        entry.scenePath = level.scene;
        entry.physicsScenePath = level.physics;
        // Saves find a level by this name, so a level without one goes by its title and is still
        // found.
        entry.name = level.name.empty() ? level.title : level.name;
        entry.fullTime = level.full_time;
        entry.timeLeft = level.full_time;
        // A number outside the range is still stored below, but the entry counts as a plain level:
        // Next skips it when looking for a mini-game number, and PlainCount includes it.
        entry.isMiniGame = level.mini_game >= kFirstMiniGameNumber && level.mini_game <= kLastMiniGameNumber;
        entry.miniGameNumber = level.mini_game;
        entry.placementRecord = HintOf(level);
        PhysicsLevelList::Add(entry);
    }
    return true;
}

void SetLevelSceneLoader(LevelSceneLoader loader)
{
    g_sceneLoader = loader;
}

void SetLevelSceneSaver(LevelSceneLoader saver)
{
    g_sceneSaver = saver;
}

void SetSavedSceneLoader(LevelSceneLoader loader)
{
    g_savedSceneLoader = loader;
}

bool LoadSavedScene(const char* path)
{
    return path && g_savedSceneLoader && g_savedSceneLoader(path);
}

bool LoadLevelScene(const char* path)
{
    return path && g_sceneLoader && g_sceneLoader(path);
}

bool SaveLevelScene(const char* path)
{
    return path && g_sceneSaver && g_sceneSaver(path);
}

PhysicsLevelEntry* FindPhysicsLevelByName(const std::string& name)
{
    if (name.empty()) return nullptr;
    // When two levels share a name the earlier one is returned, so the later one cannot be reached
    // by name.
    for (PhysicsLevelEntry& entry : Entries())
        if (entry.name == name) return &entry;
    return nullptr;
}

void InstallPhysicsLevelList()
{
    Shell().loadPhysicsLevels = [] { LoadPhysicsLevelList(kPhysicsLevelListPath); };
}
