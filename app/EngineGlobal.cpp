/*
 * Defines the shared engine pointer, null until start-up code assigns it.
 */
#include "EngineGlobal.h"

HGE* g_Hge = nullptr;
