// The program's entry point: it works from the data folder (GAME_DATA), wires the subsystems above the shell
// into it, and runs the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AdventureDialogs.h"
#include "AdventureGameMakers.h"
#include "AdventureShell.h"
#include "GuiShell.h"
#include "CMatch3.h"
#include "EconomyDialogs.h"
#include "HiddenObjectWorld.h"
#include "HintBodyReader.h"
#include "MiniGameMakers.h"
#include "PhysicsDialogs.h"
#include "PhysicsLevelList.h"
#include "PhysicsSceneServices.h"
#include "PhysicsWorldHolder.h"
#include "ProfileDialogs.h"
#include "ProfileShell.h"
#include "RunOptions.h"
#include "ScenePlacer.h"
#include "ScoreCounter.h"
#include "Startup.h"
#include "StripControls.h"
#include "ToolManager.h"

int main(int argc, char** argv)
{
    if (const std::string refused = CheckRunOptions(); !refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return 2;
    }
    if (const char* data = std::getenv("GAME_DATA"); data && *data && chdir(data) != 0) {
        std::fprintf(stderr, "GAME_DATA: cannot use the data folder %s: %s\n", data, std::strerror(errno));
        return 1;
    }
    InstallGuiShellServices();
    InstallProfileServices();
    RegisterProfileDialogs();
    RegisterAdventureDialogs();
    RegisterPhysicsDialogs();
    RegisterStripControls();
    RegisterEconomyDialogs();
    InstallHiddenObjectWorldDrawing();
    InstallAdventureShellServices();
    InstallAdventureGameMakers();
    InstallPhysicsModeDrawing();
    InstallHintBodyReader();
    InstallPhysicsLevelList();
    InstallToolManager();
    InstallPhysicsScene();
    InstallScoreAccumulator();
    InstallMiniGameMakers();
    InstallMatch3Makers();
    SetLevelSceneLoader([](const char* path) { return LoadSceneStateFile(path); });
    SetLevelSceneSaver([](const char* path) { return SaveSceneStateToUserFile(path); });
    SetSavedSceneLoader([](const char* path) { return LoadSceneStateFromUserFile(path); });
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return GameMain(commandLine);
}
