#pragma once
// The engine interface of the run, created first at start-up and kept for the whole run.
#include "Engine.h"

extern hgeEngine* g_Hge;

// Sends the data layer's lines about files it could not read as written to the engine's log (to standard error
// while there is no engine). Start-up installs it first.
void InstallEngineDataFileLog();
