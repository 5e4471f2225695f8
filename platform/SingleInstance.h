#pragma once
// One running copy per user and window title: a lock held for the run, and a way for a second copy to ask
// the first to bring its window to the front.
#include <string>

class SingleInstance {
public:
    ~SingleInstance();

    // True when this process now holds the lock for the title; false when another process holds it.
    bool Acquire(const std::string& title);
    // Asks the copy holding the lock to show its window; nothing when none listens.
    static void AskFirstToShow(const std::string& title);
    // True once for every request that arrived since the last call (the holder polls this each frame).
    bool TakeShowRequest();
    void Release();

private:
    int lockFd_ = -1;
    int socketFd_ = -1;
};
