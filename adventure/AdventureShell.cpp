#include "AdventureShell.h"

#include "AchievementList.h"
#include "HiddenObjectWorld.h"
#include "HintStepSystem.h"
#include "ShellServices.h"

void InstallAdventureShellServices()
{
    ShellServices& s = Shell();
    s.releaseLocation = [] { HiddenObjectWorld::Instance().ReleaseLocation(); };
    s.loadAchievements = [] { AchievementList::Instance().Load(); };
    s.releaseAchievements = [] { AchievementList::Instance().Release(); };
    InstallHintStepSystem();
}
