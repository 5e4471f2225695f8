#pragma once
// A virtual X display for the runs that need a real window (the window modes): the X server, optionally a window
// manager on it, the game in a window there, and the pointer driven by xdotool as a player's mouse would be.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// A process started on its own; killed and reaped with the object when still running.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();
    // Starts `argv[0]` found on PATH with the environment given on top of this process's (an empty value
    // removes a variable); its standard output and error go to `output` (empty: /dev/null).
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& output = std::string(), int displayFd = -1);
    // The exit code once it has ended within the time, else -1000 (it is then left running).
    int Wait(double seconds);
    bool Running();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

// True when a program of that name is on PATH.
bool ProgramOnPath(const std::string& name);

class XDisplay {
public:
    // Starts an X server with a screen of that size; Name() is empty when none could be started, and
    // Problem() says why.
    XDisplay(int width, int height);
    const std::string& Name() const { return name_; }
    const std::string& Problem() const { return problem_; }
    // Starts the window manager on it and waits until it is up; false (with Problem()) when it could not.
    bool StartWindowManager(const std::string& program);

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry& o) const
        {
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
    };
    // The id of the first window of that exact title, waited for; empty when none appeared in time.
    std::string FindWindow(const std::string& title, double seconds);
    // The window's place and size as the X server has them; all 0 when it cannot be read.
    Geometry WindowGeometry(const std::string& window);
    // Moves the pointer to a point of the window's area and presses and releases the left button there.
    void ClickInWindow(const std::string& window, int x, int y);

private:
    std::string Run(const std::vector<std::string>& argv);  // an xdotool command's output
    ChildProcess server_, windowManager_;
    std::string name_, problem_;
};
