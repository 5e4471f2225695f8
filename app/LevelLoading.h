#pragma once
// Whether a hidden-object level is loaded: cleared by the hidden-object scene when its loader thread starts and
// set by the loader when it is done. While it is clear the frame and render functions take their loading path
// and the scene background ignores new sprites, so the loader never changes what the main thread draws.
#include <atomic>

extern std::atomic<bool> LevelLoadedFlag;
