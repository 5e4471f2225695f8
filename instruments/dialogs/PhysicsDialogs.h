#pragma once
// The dialogs that work on the physics levels (the level end, the mini-game chooser, the level-parts map, the
// level editor's body roles), registered by class name at start-up with what the level session and the
// editor hand them before they open them.
#include "PhysicsLevelList.h"  // CurrentPhysicsLevel, the running level

class PlayerProfile;

// Makes the dialogs creatable by their class names; start-up calls it.
void RegisterPhysicsDialogs();

// The level the profile saved last, or null: by default the profile's level save read back (LevelSave.h); tests
// install their own.
using SavedLevelReader = PhysicsLevelEntry* (*)(const PlayerProfile* profile);
void SetSavedLevelReader(SavedLevelReader reader);  // null restores the default
PhysicsLevelEntry* SavedLevelOf(const PlayerProfile* profile);
