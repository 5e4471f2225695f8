/*
 * Writes the player's level save and reads it back. A save is a level name with a scene text,
 * which comes from the live world, from the level's own file, or is left empty; the two that have
 * a scene go through WriteSceneText. ReadSaved finds the list's entry by the saved name and, when
 * asked, parses and checks the scene. A scene that fails does not fail the reading: the entry
 * still comes back, with hasScene false.
 */
#include "LevelSave.h"

#include <string>

#include "EngineGlobal.h"
#include "LevelSaveFile.h"
#include "LevelSceneCheck.h"
#include "PhysicsLevelList.h"
#include "PhysicsSceneCapture.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "XmlDocument.h"

namespace {

// The saved scene, as a level may be built from it.
bool ParseScene(const std::string& text, TB2Scene* scene, std::string* problem)
{
    if (!ParsePhysicsSceneText(text.c_str(), scene, problem)) return false;
    // CheckPhysicsScene passes a scene without worlds, so that case has to be refused here.
    if (scene->Physics.Worlds.empty()) {
        *problem = "it holds no world";
        return false;
    }
    return CheckPhysicsScene(*scene, problem);
}

bool ReadSaved(const PlayerProfile* profile, SavedLevel* saved, bool withScene)
{
    if (!profile || !saved) return false;
    LevelSaveContent content;
    if (!ReadLevelSaveFile(*profile, &content) || !content.hasLevel) return false;
    PhysicsLevelEntry* entry = FindPhysicsLevelByName(content.levelName);
    if (!entry) return false;
    saved->entry = entry;
    saved->score = content.score;
    saved->hasScene = false;
    // Saved without a scene: the level starts from its own.
    if (withScene && !content.sceneText.empty()) {
        // Emptied first, so a SavedLevel used before brings nothing of its old scene into the
        // parse.
        saved->scene = TB2Scene();
        std::string problem;
        saved->hasScene = ParseScene(content.sceneText, &saved->scene, &problem);
        // The level starts from its own scene, and the next save would replace this one.
        if (!saved->hasScene)
            KeepUnreadableLevelSave(*profile, "holds a scene the level cannot be built from (" + problem +
                                                  "); the level starts afresh");
    }
    return true;
}

}  // namespace

namespace {

// Takes over the text buffer: it is copied by its length and then freed, so callers must not touch
// it afterwards.
void WriteSceneText(PlayerProfile* profile, const PhysicsLevelEntry& entry, char* text, int length)
{
    const std::string scene(text, static_cast<size_t>(length));
    delete[] text;
    if (WriteLevelSaveFile(*profile, &entry.name, scene) && g_Hge)
        g_Hge->System_Trace("level-saved", entry.title.c_str());
}

}  // namespace

void WriteLevelSave(PlayerProfile* profile, const PhysicsLevelEntry* entry)
{
    if (!profile || CurrentMiniGameNumber != -1) return;
    if (!entry) {
        // Without an entry the save is still written, with no level name and no scene.
        WriteLevelSaveFile(*profile, nullptr, {});
        return;
    }
    char* text = nullptr;
    int length = 0;
    if (!SavePhysicsSceneToBuffer(&text, &length)) return;
    WriteSceneText(profile, *entry, text, length);
}

void WriteLevelSaveAhead(PlayerProfile* profile, const PhysicsLevelEntry* entry)
{
    if (!profile || !entry || CurrentMiniGameNumber != -1) return;
    TB2Scene scene;
    char* text = nullptr;
    int length = 0;
    // The file is parsed and turned back into text rather than copied; if either step fails, the
    // earlier save stays as it was.
    if (!LoadPhysicsSceneDocument(entry->physicsScenePath.c_str(), &scene) ||
        !PhysicsSceneToBuffer(scene, &text, &length)) {
        if (g_Hge) g_Hge->System_Log("Physics level scene %s cannot be read", entry->physicsScenePath.c_str());
        return;
    }
    WriteSceneText(profile, *entry, text, length);
}

void WriteLevelSaveWithoutScene(PlayerProfile* profile, const PhysicsLevelEntry* entry)
{
    if (!profile || !entry || CurrentMiniGameNumber != -1) return;
    if (WriteLevelSaveFile(*profile, &entry->name, {}) && g_Hge) g_Hge->System_Trace("level-saved", entry->title.c_str());
}

bool ReadSavedLevel(const PlayerProfile* profile, SavedLevel* saved)
{
    return ReadSaved(profile, saved, true);
}

PhysicsLevelEntry* LoadSavedLevel(bool miniGameChosen)
{
    SavedLevel saved;
    (void)miniGameChosen;  // the entry alone either way; the session reads the scene itself when it resumes
    // With the scene left out nothing is parsed, so asking for the entry never reaches
    // KeepUnreadableLevelSave.
    return ReadSaved(ProfileManager::GetCurrentProfile(), &saved, false) ? saved.entry : nullptr;
}

PhysicsLevelEntry* GetSavedLevel(const PlayerProfile* profile)
{
    SavedLevel saved;
    return ReadSaved(profile, &saved, false) ? saved.entry : nullptr;
}
