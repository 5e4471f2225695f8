#pragma once
// Translation of SDL's key codes into the engine's key numbers.

// The engine key code of an SDL key code (SDL_Keycode); 0 for keys the engine does not know.
int EngineKeyFromSdl(int sdlKey);
// The engine key code of an SDL key name ("Escape", "Return", "A", "Left Shift"); 0 when unknown.
int EngineKeyFromName(const char* name);
// A readable name of an engine key code; "?" when unknown.
const char* EngineKeyName(int key);
