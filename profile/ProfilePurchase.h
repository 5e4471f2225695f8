#pragma once
// The player's economy changes as wholes: a purchase in the shop or the laboratory, a planting and a removal
// from the garden either happen entirely, in memory and in the progress file, or not at all. Each is written at
// once, so a later reading of the progress file (every game start reads it again) can neither give the money
// back nor take the goods away.
#include <cstdint>
#include <functional>
#include <string>

#include "ProfileProgress.h"

class PlayerProfile;

// A change of a progress record; false refuses it.
using ProgressChange = std::function<bool(ProfileProgress&)>;

// Applies the change to the profile's progress and writes the progress file. Outside free play the whole
// progress is written. Free play saves nothing of its games, so there the change is applied once more to the
// saved progress, which alone is written back: the purchase is kept and paid from the saved money, and nothing
// else of free play reaches the file. When the change refuses, or the saved progress cannot be read (free play)
// or the file written, the progress is as it was, the file untouched, and the answer false.
bool CommitProgressChange(PlayerProfile& profile, const ProgressChange& change);

// The item's count in owned_items; 0 when absent.
int32_t OwnedCount(const ProfileProgress& progress, const std::string& name);
// How many garden placements carry the item's name.
int32_t PlantedCount(const ProfileProgress& progress, const std::string& name);
// Adds delta to the item's owned count (a new entry starts from 0); a count of 0 or below erases the entry.
void AddOwnedItem(ProfileProgress& progress, const std::string& name, int32_t delta);
// Takes the price from the money; false, with nothing changed, when the money does not cover it.
bool PayMoney(ProfileProgress& progress, int32_t price);
