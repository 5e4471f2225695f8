#pragma once
// The program's command line in the usual form: --help, --version, --data DIR, --windowed, --fullscreen, and
// the game's own words "novfs" and "fast_accept". Anything else is refused, so a mistyped option never starts
// a game the player did not ask for.
#include <string>
#include <vector>

enum class WindowModeChoice { Profile, Windowed, FullScreen };

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string dataFolder;                 // --data, empty when not given
    WindowModeChoice windowMode = WindowModeChoice::Profile;
    std::vector<std::string> gameWords;     // "novfs", "fast_accept", as given
    std::string refusal;                    // why the command line was refused (Action::Refuse)
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text: the options and the GAME_* variables, for --help and after a refused command line.
std::string UsageText(const std::string& program);

// The line --version prints.
std::string VersionText();
