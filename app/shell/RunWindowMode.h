#pragma once
// The window mode the command line chose for this run (--windowed, --fullscreen) over the current profile's
// setting. It holds until the profile's own setting changes under it (the player ticks the settings' box, or
// another profile with another setting is chosen): from then on the profile decides, as without the option.
#include "CommandLine.h"

void ChooseWindowModeForRun(WindowModeChoice choice);

// Whether the window is to be full screen now, for the current profile's setting; hasProfile false: there is
// no current profile, and the window stays as it is unless the command line chose a mode (then *decided is set).
bool FullScreenForRun(bool hasProfile, bool profileFullScreen, bool* decided);
