// PLACEHOLDER bodies of the game base's operations that belong to the promts and game achievements, the find
// list and the fly-to-inventory effects: each replaced by its own file when that is built.
#include "CBaseGame.h"

void CBaseGame::ParsePromts(const std::string& /*text*/)
{
    promtTriggers.clear();
}

void CBaseGame::ParseAchievements(const std::string& /*text*/)
{
    gameAchievements.clear();
}

void CBaseGame::ShowQueuedPromt(const std::string& /*token*/) {}

bool CBaseGame::UpdateFlyToInventory(float /*dt*/)
{
    return false;
}

void CBaseGame::BuildFindList() {}

bool CBaseGame::IsInFindList(const CWorldObject* /*object*/)
{
    return false;
}

bool CBaseGame::IsFindable(const FindEntry& /*entry*/)
{
    return false;
}

void CBaseGame::AddFindListRow(const THidingObjectDesc* /*description*/, CBaseListBox* /*listBox*/,
                               int32_t /*count*/)
{
}

bool CBaseGame::CountInstances(const THidingObjectDesc* /*description*/, int32_t* /*count*/)
{
    return false;
}
