/*
 * Runs child processes and builds on them a private X display for tests. The XDisplay constructor
 * starts Xvfb and turns the number it writes to a pipe into name_; later calls hand name_ to the
 * window manager and to each xdotool command as DISPLAY, so they depend on the constructor having
 * succeeded. Start-up failures leave a sentence in problem_ instead of throwing. When the object
 * goes, the window manager is stopped before the server, since members are destroyed in reverse
 * order of declaration.
 */
#include "XDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameRun.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::~ChildProcess()
{
    // A reaped pid may already belong to another process, so it must not be signalled.
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGTERM);
    if (Wait(3) == -1000) {
        ::kill(pid_, SIGKILL);
        Wait(3);
    }
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& output, int displayFd)
{
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s(*e);
        // A variable named in env is dropped here and added back below only with a non-empty
        // value: DISPLAY given as ":7" replaces the old one, given as "" it is removed.
        if (!env.count(s.substr(0, s.find('=')))) envStrings.push_back(s);
    }
    for (const auto& [k, v] : env)
        if (!v.empty()) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // The pointers are taken only once envStrings is complete: a later push_back could move the
    // strings and leave them dangling.
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? "/dev/null" : output;
    // The child carries out the actions in this order: the output must be open as 1 before it is
    // copied to 2.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    (void)displayFd;  // inherited as it is
    const int spawned = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // On failure pid_ holds no usable value; -1 makes Wait, Running and the destructor do nothing.
    if (spawned != 0) pid_ = -1;
    reaped_ = false;
    return pid_ > 0;
}

int ChildProcess::Wait(double seconds)
{
    if (pid_ <= 0) return -1000;
    if (!reaped_) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // Polled before the time is checked, so Wait(0) still notices a child that has already
            // ended.
            const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
            if (done == pid_) {
                reaped_ = true;
                break;
            }
            if (done < 0 || Clock::now() >= end) return -1000;
            Sleep(0.02);
        }
    }
    // The cast restores negative codes: exit(-1) arrives as 255 and comes back as -1. Exit codes
    // thus stay within -128 to 127, clear of the -1000 that also stands for an end by a signal.
    return WIFEXITED(status_) ? static_cast<signed char>(WEXITSTATUS(status_)) : -1000;
}

bool ChildProcess::Running()
{
    if (pid_ <= 0 || reaped_) return false;
    // Wait also gives -1000 for a child ended by a signal, but sets reaped_ then, so reaped_ must
    // be read after the call.
    return Wait(0) == -1000 && !reaped_;
}

bool ProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

XDisplay::XDisplay(int width, int height)
{
    if (!ProgramOnPath("Xvfb")) {
        problem_ = "no X server: Xvfb is not installed (scripts/setup installs it)";
        return;
    }
    if (!ProgramOnPath("xdotool")) {
        problem_ = "no pointer to drive: xdotool is not installed (scripts/setup installs it)";
        return;
    }
    int fds[2];
    // pipe leaves close-on-exec unset, so the server inherits the write end under the same number
    // that -displayfd names.
    if (::pipe(fds) != 0) {
        problem_ = "no pipe for the X server's display number";
        return;
    }
    // The server picks a free display and writes its number to the pipe once it takes connections.
    const std::string log = TempPath("xvfb.txt");
    if (!server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                       {}, log, fds[1])) {
        problem_ = "the X server (Xvfb) could not be started";
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    ::close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // A read of 0 means no writer is left. Closing our own write end above lets a server that
        // dies early show up here instead of after 20 seconds.
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        problem_ = "the X server (Xvfb) did not start: " + text.substr(0, 300);
        fs::remove(log);
        return;
    }
    fs::remove(log);
    // The text "7" and a newline become ":7". name_ is set only here, so it stays empty after a
    // failure.
    name_ = ":" + number.substr(0, number.find('\n'));
}

bool XDisplay::StartWindowManager(const std::string& program)
{
    if (name_.empty()) return false;
    if (!ProgramOnPath(program)) {
        problem_ = "no window manager: " + program + " is not installed (scripts/setup installs it)";
        return false;
    }
    // The window manager runs its start-up command once it manages the screen.
    const std::string ready = TempPath("wm_ready");
    if (!windowManager_.Start({program, "--startup", "touch " + ready}, {{"DISPLAY", name_}})) {
        problem_ = "the window manager " + program + " could not be started";
        return false;
    }
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && !fs::exists(ready)) Sleep(0.05);
    const bool up = fs::exists(ready);
    fs::remove(ready);
    if (!up) problem_ = "the window manager " + program + " did not come up";
    return up;
}

std::string XDisplay::Run(const std::vector<std::string>& argv)
{
    const std::string out = TempPath("xdotool.txt");
    ChildProcess tool;
    std::string text;
    // A tool still running after 20 seconds gives empty text and is stopped when it leaves scope;
    // a non-zero exit code still gives its output.
    if (tool.Start(argv, {{"DISPLAY", name_}}, out) && tool.Wait(20) != -1000) {
        std::ifstream in(out);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(out);
    return text;
}

std::string XDisplay::FindWindow(const std::string& title, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        // The anchors ask for the whole title: Game does not find Game Settings.
        std::istringstream ids(Run({"xdotool", "search", "--name", "^" + title + "$"}));
        std::string id;
        if (ids >> id) return id;
        Sleep(0.2);
    } while (Clock::now() < end);
    return std::string();
}

XDisplay::Geometry XDisplay::WindowGeometry(const std::string& window)
{
    Geometry g;
    std::istringstream lines(Run({"xdotool", "getwindowgeometry", "--shell", window}));
    // Lines have the form KEY=value, as in X=100; other keys are skipped, and empty output leaves
    // the zeros.
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        else if (key == "Y") g.y = value;
        else if (key == "WIDTH") g.width = value;
        else if (key == "HEIGHT") g.height = value;
    }
    return g;
}

void XDisplay::ClickInWindow(const std::string& window, int x, int y)
{
    // With --window the point counts from the window's corner, so the caller needs no screen
    // position.
    Run({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    // Held over a few frames, as a hand holds it: the game reads the button once a frame.
    Sleep(0.15);
    Run({"xdotool", "mousedown", "1"});
    Sleep(0.15);
    Run({"xdotool", "mouseup", "1"});
}
