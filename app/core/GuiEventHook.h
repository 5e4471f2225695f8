#pragma once
// The way code below the GUI toolkit reports a GUI event (the black fader's covered and done reports). The GUI's
// event registry installs itself here; until it does, no one can have subscribed, so firing does nothing.
#include <atomic>

// Channel 1 carries the fader's reports, with the fader as source.
constexpr int kFadeEventChannel = 1;
constexpr int kFadeCoveredEvent = 0;  // the screen is fully black
constexpr int kFadeDoneEvent = 1;     // the fade has ended

// Fires (channel, code, source) to every subscriber; returns the number of callbacks called.
using GuiEventFireHook = int (*)(int channel, int code, void* source);

// Installs the hook (null removes it); returns the one installed before. Safe from any thread.
GuiEventFireHook InstallGuiEventHook(GuiEventFireHook hook);

// Fires through the installed hook; 0 without one.
int FireGuiEvent(int channel, int code, void* source);
