#pragma once
// The engine interface of the run, created first at start-up and kept for the whole run.
#include "Engine.h"

extern hgeEngine* g_Hge;
