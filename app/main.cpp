// The program's entry point: it reads its command line, works from the data folder (--data, GAME_DATA, else
// the data installed with it, else the working directory), wires the subsystems above the shell into it, and
// runs the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AdventureDialogs.h"
#include "CommandLine.h"
#include "DataFolder.h"
#include "EngineGlobal.h"
#include "AdventureGameMakers.h"
#include "AdventureShell.h"
#include "GuiShell.h"
#include "CMatch3.h"
#include "EconomyDialogs.h"
#include "HiddenObjectWorld.h"
#include "HintBodyReader.h"
#include "InstallLayout.h"
#include "ModuleLoader.h"
#include "MiniGameMakers.h"
#include "PhysicsDialogs.h"
#include "PhysicsLevelList.h"
#include "PhysicsSceneServices.h"
#include "PhysicsWorldHolder.h"
#include "ProfileDialogs.h"
#include "ProfileShell.h"
#include "RunOptions.h"
#include "RunWindowMode.h"
#include "ScenePlacer.h"
#include "ScoreCounter.h"
#include "Startup.h"
#include "StripControls.h"
#include "ToolManager.h"

namespace {

// A missing or empty argv[0] falls back to kProgramName; otherwise only the part after the last
// slash is kept, so /opt/game/run gives run.
std::string ProgramName(const char* argv0)
{
    const std::string path = argv0 && *argv0 ? argv0 : kProgramName;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasWord(const CommandLine& line, const char* word)
{
    for (const std::string& w : line.gameWords)
        if (w == word) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.refusal.c_str(), UsageText(program).c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    // Checked before the working directory is changed or anything is installed. A bad option exits
    // with 2, like a refused command line, while an unusable data folder exits with 1.
    if (const std::string refused = CheckRunOptions(); !refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return 2;
    }
    const char* variable = std::getenv("GAME_DATA");
    // The command line wins over GAME_DATA. The null test is needed because a std::string cannot
    // be built from a null pointer; an unset variable then counts the same as an empty one.
    const std::string asked = !line.dataFolder.empty() ? line.dataFolder : variable ? variable : "";
    const char* source = !line.dataFolder.empty() ? "--data" : "GAME_DATA";
    const std::string data = ChooseDataFolder(asked, InstalledDataFolder(ExecutableFolder()));
    // An empty choice leaves the working directory as it is. Relative paths used later, such as
    // data/Scripts/Particles/main.res, start from the folder set here.
    if (!data.empty() && chdir(data.c_str()) != 0) {
        // When nothing was asked for, the message carries the program's name instead of an option
        // or variable the user never gave.
        std::fprintf(stderr, "%s: cannot use the data folder %s: %s\n", asked.empty() ? program.c_str() : source,
                     data.c_str(), std::strerror(errno));
        return 1;
    }
    // Done after the change of folder and before the first subsystem is installed, so a wrong
    // folder ends the run with nothing to undo.
    if (const std::string refused = CheckDataFolder(std::string(), !HasWord(line, "novfs")); !refused.empty()) {
        std::fprintf(stderr, "%s: %s; name the game's data folder with --data DIR or GAME_DATA\n", program.c_str(),
                     refused.c_str());
        return 1;
    }
    // Everything from here to the last call only wires things up; GameMain runs the game, so
    // whatever it needs has to be in place before it.
    ChooseWindowModeForRun(line.windowMode);
    InstallEngineDataFileLog();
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
    // Level scenes are loaded through LoadSceneStateFile but saved to a user file, so a saved
    // scene needs the third function to be read back.
    SetLevelSceneLoader([](const char* path) { return LoadSceneStateFile(path); });
    SetLevelSceneSaver([](const char* path) { return SaveSceneStateToUserFile(path); });
    SetSavedSceneLoader([](const char* path) { return LoadSceneStateFromUserFile(path); });
    // Only the game's own words reach it: a data folder's name holding "novfs" switches nothing off.
    std::string commandLine;
    for (const std::string& word : line.gameWords) commandLine += (commandLine.empty() ? "" : " ") + word;
    return GameMain(commandLine);
}
