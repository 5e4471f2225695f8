#pragma once
// The dialogs that work on the physics levels (the level end, the mini-game chooser), registered by class name
// at start-up, and what they read of the physics mode that is not built yet.
class PhysicsLevelEntry;
class PlayerProfile;

// Makes the dialogs creatable by their class names; start-up calls it.
void RegisterPhysicsDialogs();

// The running physics level, null when none.
// PLACEHOLDER until the physics level session is built: it will own and set this; until then no level runs.
extern PhysicsLevelEntry* CurrentPhysicsLevel;

// The level the profile saved last, or null. The profile's level save reads no level back, so the default reader
// answers null for every profile; tests install their own.
using SavedLevelReader = PhysicsLevelEntry* (*)(const PlayerProfile* profile);
void SetSavedLevelReader(SavedLevelReader reader);  // null restores the default
PhysicsLevelEntry* SavedLevelOf(const PlayerProfile* profile);
