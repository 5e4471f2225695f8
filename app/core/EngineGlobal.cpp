#include "EngineGlobal.h"

hgeEngine* g_Hge = nullptr;
