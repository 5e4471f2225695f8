#pragma once
// The engine's callbacks: the frame function, the render function, and the focus and device functions.

bool FrameCallback();
bool RenderCallback();
bool FocusLostCallback();
bool FocusGainCallback();
bool GfxRestoreCallback();
bool DeviceLostCallback();

// The character typed in this frame in the fonts' single-byte code page, 0 for none (or one it lacks).
char TypedCharacter();

// Receives the name of every step the frame and render functions take (tests and frame traces).
using FrameStepObserver = void (*)(const char* step);
void SetFrameStepObserver(FrameStepObserver observer);
