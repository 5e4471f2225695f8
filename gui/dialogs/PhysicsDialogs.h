#pragma once
// The dialogs that work on the physics levels (the level end, the mini-game chooser), registered by class name
// at start-up, and what they read of the physics mode that is not built yet.
#include "PhysicsLevelList.h"  // CurrentPhysicsLevel, the running level

class PlayerProfile;

// Makes the dialogs creatable by their class names; start-up calls it.
void RegisterPhysicsDialogs();

// The level the profile saved last, or null. The profile's level save reads no level back, so the default reader
// answers null for every profile; tests install their own.
using SavedLevelReader = PhysicsLevelEntry* (*)(const PlayerProfile* profile);
void SetSavedLevelReader(SavedLevelReader reader);  // null restores the default
PhysicsLevelEntry* SavedLevelOf(const PlayerProfile* profile);
