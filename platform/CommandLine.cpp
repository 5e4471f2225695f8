/*
 * Reads the program's arguments from left to right into one CommandLine value and builds the texts
 * for help and version. The pass stops at the first argument it cannot accept, so the refusal
 * names that one even when later ones are wrong too. Nothing is printed and no folder is looked up
 * here; the caller acts on the returned action.
 */
#include "CommandLine.h"

#include <cstring>

#include "InstallLayout.h"

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool windowChosen = false;
    // Marks the shared result as refused and returns a copy, so a branch can leave the parser in
    // one statement. Fields read before the refusal stay filled, so the action has to be looked at
    // first.
    auto refuse = [&](std::string why) {
        line.action = CommandLine::Action::Refuse;
        line.refusal = std::move(why);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            // Help wins in either order: here it is kept, and the branch above overwrites Version.
            if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
        } else if (arg == "--data" || arg.rfind("--data=", 0) == 0) {
            std::string folder;
            if (arg == "--data") {
                // The next argument is taken as the folder whatever it looks like: "--data
                // --windowed" asks for a folder named "--windowed".
                if (i + 1 >= argc) return refuse("--data needs a folder");
                folder = argv[++i];
            } else {
                folder = arg.substr(std::strlen("--data="));
            }
            // Catches both "--data=" and an empty separate argument. An empty dataFolder means
            // that the option was not given, so it cannot also stand for a folder.
            if (folder.empty()) return refuse("--data needs a folder");
            line.dataFolder = folder;
        } else if (arg == "--windowed" || arg == "--fullscreen") {
            const WindowModeChoice mode =
                arg == "--windowed" ? WindowModeChoice::Windowed : WindowModeChoice::FullScreen;
            // Repeating the same option is accepted. The flag is needed because windowMode starts
            // as Profile, which differs from both choices and would make the first option look
            // like a conflict.
            if (windowChosen && mode != line.windowMode) return refuse("--windowed and --fullscreen exclude each other");
            line.windowMode = mode;
            windowChosen = true;
        } else if (arg == "novfs" || arg == "fast_accept") {
            line.gameWords.push_back(arg);
        } else {
            return refuse("unknown option " + arg);
        }
    }
    return line;
}

std::string UsageText(const std::string& program)
{
    return "Usage: " + program +
           " [OPTION]... [novfs] [fast_accept]\n"
           "Starts " +
           std::string(kGameTitle) +
           ".\n"
           "\n"
           "  --data DIR     play the game data in DIR (a folder holding Data/ or Packs/pack.dat);\n"
           "                 the same as GAME_DATA, which it overrides\n"
           "  --windowed     play in a window for this run\n"
           "  --fullscreen   play full screen for this run (otherwise the profile's setting holds)\n"
           "  --help         show this text and exit\n"
           "  --version      show the version and exit\n"
           "  novfs          read the unpacked data even when a pack is present\n"
           "  fast_accept    a developer key of the swap puzzle and match-3 works with packed data\n"
           "\n"
           "Without --data or GAME_DATA the game plays the data installed with it, else the current folder.\n"
           "\n"
           "Environment:\n"
           "  GAME_DATA          the data folder\n"
           "  GAME_USER_DATA     the folder of the player profiles (default $XDG_DATA_HOME/<game>)\n"
           "  GAME_HEADLESS=1    no window and silent sound\n"
           "  GAME_FRAMES        quit after that many frames\n"
           "  GAME_FRAME_TIME    fixed seconds per frame\n"
           "  GAME_SEED          seed of the random numbers\n"
           "  GAME_INPUT         a script of input events\n"
           "  GAME_CAPTURE       <frame>:<file.png>[,...] screen captures\n"
           "  GAME_TRACE         a file receiving one line per traced event\n"
           "  GAME_DESKTOP       <width>x<height> desktop size the game sees\n"
           "  GAME_LOAD_FRAMES   frames the level loader holds each of its first steps\n"
           "\n"
           "Exit status: 0 after a normal run, 1 when the data folder cannot be used, 2 for a refused option or\n"
           "variable.\n";
}

std::string VersionText()
{
    return std::string(kProgramName) + " " + ProgramVersion();
}
