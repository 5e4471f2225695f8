#pragma once
// Whether a hidden-object level is loaded: cleared by the hidden-object scene when its loader thread starts and
// set by the loader when it is done. While it is clear the frame and render functions take their loading path
// and the scene background ignores new sprites, so the loader never changes what the main thread draws.
//
// The loader sets LoaderDoneFlag and then LevelLoadedFlag, each with release ordering after all its work; the
// main thread reads them with acquire ordering, so everything the loader built is visible to the main thread
// once it sees a flag set. The loader's work is published by these flags alone: until then the main thread
// draws nothing the loader builds.
#include <atomic>

extern std::atomic<bool> LevelLoadedFlag;
extern std::atomic<bool> LoaderDoneFlag;

// Set when the scene is released or the program ends while the loader runs: the loader's work checks it
// between its steps and stops at the next one, leaving what it built for the release to free.
bool LevelLoadStopRequested();
void RequestLevelLoadStop(bool stop);
