#include "AdventureShell.h"

#include "HiddenObjectWorld.h"
#include "ShellServices.h"

void InstallAdventureShellServices()
{
    Shell().releaseLocation = [] { HiddenObjectWorld::Instance().ReleaseLocation(); };
}
