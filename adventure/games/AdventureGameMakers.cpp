#include "AdventureGameMakers.h"

#include "CFindObject.h"
#include "GameFactory.h"

void InstallAdventureGameMakers()
{
    InstallGameMaker(GameKind::FindObject, []() -> CBaseGame* { return new CFindObject; });
}
