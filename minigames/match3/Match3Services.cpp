#include "Match3Services.h"

#include "PlayerBlockIndex.h"
#include "ProfileManager.h"

void GiveInventoryObject(const std::string& name, const hgeVector&)
{
    if (name.empty()) return;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    ++profile->progress.GetLocationRecord(CurrentPlayerIndex).inventory[name];
}

bool FindCircleLight(int, hgeVector*)
{
    return false;
}

void ClearEndedGameHintFlag() {}

void RaiseFirstGoalHintEvent(int) {}

namespace {

LevelEndReader g_levelEnd = nullptr;

}  // namespace

void SetLevelEndReader(LevelEndReader reader)
{
    g_levelEnd = reader;
}

bool IsLevelEndPending()
{
    return g_levelEnd && g_levelEnd();
}
