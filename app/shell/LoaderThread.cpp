#include "LoaderThread.h"

#include <mutex>
#include <thread>

#include "LevelLoading.h"

namespace {

// Started, joined and stopped on the main thread only; the lock keeps the handle sound should a test do
// otherwise.
std::mutex g_handleMutex;
std::thread g_thread;

}  // namespace

namespace LoaderThreadHandle {

bool Start(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(g_handleMutex);
    if (g_thread.joinable() || !work) return false;
    RequestLevelLoadStop(false);
    g_thread = std::thread(std::move(work));
    return true;
}

bool Held()
{
    std::lock_guard<std::mutex> lock(g_handleMutex);
    return g_thread.joinable();
}

void Join()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(g_handleMutex);
        thread = std::move(g_thread);
    }
    if (thread.joinable()) thread.join();
}

void Stop()
{
    if (!Held()) return;
    RequestLevelLoadStop(true);
    Join();
    RequestLevelLoadStop(false);
}

}  // namespace LoaderThreadHandle
