#include "AdventureShell.h"

#include "AchievementList.h"
#include "ShellServices.h"

void InstallAdventureServices()
{
    ShellServices& s = Shell();
    s.loadAchievements = [] { AchievementList::Instance().Load(); };
    s.releaseAchievements = [] { AchievementList::Instance().Release(); };
}
