#pragma once
// The physics side of the player's level save: what is saved (the running level's name and its physics scene
// text, only while the plain levels are played) and the saved level read back, by which a later start resumes.
#include <cstdint>

#include "PhysicsSceneFormat.h"

class PhysicsLevelEntry;
class PlayerProfile;

// The profile's score and, with an entry, the entry's name and the captured physics scene; nothing while a
// mini-game is chosen, without a profile, or when the scene cannot be captured. Traced as "level-saved".
void WriteLevelSave(PlayerProfile* profile, const PhysicsLevelEntry* entry);
// The same for a level not begun yet (the one a won level leads to): its own scene as its level file holds it,
// not the live world. Nothing when that file cannot be read (logged).
void WriteLevelSaveAhead(PlayerProfile* profile, const PhysicsLevelEntry* entry);
// The profile's score and the entry's name without a scene: the level starts from its own scene when it is
// resumed. For a level whose bodies could not be built, whose empty world must not stand in for its scene.
void WriteLevelSaveWithoutScene(PlayerProfile* profile, const PhysicsLevelEntry* entry);

struct SavedLevel {
    PhysicsLevelEntry* entry = nullptr;  // the list's entry of the saved name
    int32_t score = 0;
    bool hasScene = false;  // the saved scene text read as a physics scene
    TB2Scene scene;
};

// The profile's level save read back; false without one, or when it names no level of the list.
bool ReadSavedLevel(const PlayerProfile* profile, SavedLevel* saved);
// The current profile's saved level, null for none; its scene is not read here.
PhysicsLevelEntry* LoadSavedLevel(bool miniGameChosen);
// The profile's saved level for the mini-game chooser; null for none.
PhysicsLevelEntry* GetSavedLevel(const PlayerProfile* profile);
