#pragma once
// Shell globals that the GUI toolkit and the loading code above it read and write.
#include <atomic>

class BitmapFont;

// True while the program window has the input focus (the focus callbacks set it); sounds of the GUI play
// silent while it is false.
extern std::atomic<bool> WindowFocusFlag;

// Percent shown by the hidden-object loading view; written by the layout loader and the level loader thread.
extern std::atomic<float> LoadingProgress;

// The font of the controls' developer overlay, set at start-up; no overlay while it is null.
extern BitmapFont* GuiDebugFont;
