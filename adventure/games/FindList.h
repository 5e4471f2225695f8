#pragma once
// The find list of the game base: which placed objects the player has to find (by their description's type)
// and when an object counts as findable at the player block's mood.
class CWorldObject;

// The mood of the current profile's record of the active player block, 70 without one.
int CurrentMood();
// Whether the object's description allows the current mood, both ends included; false for null or an object
// without a description.
bool IsInMoodRange(const CWorldObject* object);

// Free play lists every findable type, as many as there are.
inline constexpr int kFreePlayFindCount = 10000;
inline constexpr int kDefaultMood = 70;
// A row for more than one instance.
inline constexpr const char* kFindRowCountFormat = "%s (%d)";
