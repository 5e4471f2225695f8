#pragma once
// The hidden-object scene's one worker thread (`LoaderThreadHandle`): it runs the level's loading work while
// the main thread draws the loading view. The work is given as a function; the thread is joined when the
// scene sees the work done, when the scene is released, and at shut-down, whichever comes first.
#include <functional>

namespace LoaderThreadHandle {

// Starts the work on a new thread; false when a thread is still held (it is not replaced).
bool Start(std::function<void()> work);
// A thread is held: started and not yet joined.
bool Held();
// Waits for the thread and closes the handle; nothing without one.
void Join();
// Asks the work to stop at its next safe point (LevelLoadStopRequested), waits for it and closes the handle;
// the request is withdrawn afterwards.
void Stop();

}  // namespace LoaderThreadHandle
