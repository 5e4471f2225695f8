/*
 * Maps keys in two directions. EngineKeyFromName lets SDL turn a name into its key code and passes
 * that to EngineKeyFromSdl, so both know the same keys. EngineKeyName goes from an engine code to
 * text for a reader, out of its own tables. Its names are not meant to be read back: it gives
 * "Enter" where SDL's name is "Return".
 */
#include "KeyMap.h"

#include <SDL.h>

#include "Engine.h"

// Runs of consecutive codes are handled by offset and the remaining keys by the switch. The
// offsets hold only while the engine's codes run in the same order without gaps.
int EngineKeyFromSdl(int sdlKey)
{
    // SDL numbers letter keys by their lower-case ASCII codes, so 'c' gives HGEK_A + 2, with or
    // without Shift held.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return HGEK_A + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return HGEK_0 + (sdlKey - SDLK_0);
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return HGEK_F1 + (sdlKey - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so it cannot join this run and has its own case below.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return HGEK_NUMPAD1 + (sdlKey - SDLK_KP_1);
    switch (sdlKey) {
    case SDLK_ESCAPE: return HGEK_ESCAPE;
    case SDLK_BACKSPACE: return HGEK_BACKSPACE;
    case SDLK_TAB: return HGEK_TAB;
    // Keys that share a result cannot be told apart afterwards: both Enter keys give one code, as
    // do left and right Shift, Ctrl and Alt. The two GUI keys stay separate.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HGEK_ENTER;
    case SDLK_SPACE: return HGEK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return HGEK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return HGEK_CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return HGEK_ALT;
    case SDLK_LGUI: return HGEK_LWIN;
    case SDLK_RGUI: return HGEK_RWIN;
    case SDLK_APPLICATION: return HGEK_APPS;
    case SDLK_PAUSE: return HGEK_PAUSE;
    case SDLK_CAPSLOCK: return HGEK_CAPSLOCK;
    case SDLK_NUMLOCKCLEAR: return HGEK_NUMLOCK;
    case SDLK_SCROLLLOCK: return HGEK_SCROLLLOCK;
    case SDLK_PAGEUP: return HGEK_PGUP;
    case SDLK_PAGEDOWN: return HGEK_PGDN;
    case SDLK_HOME: return HGEK_HOME;
    case SDLK_END: return HGEK_END;
    case SDLK_INSERT: return HGEK_INSERT;
    case SDLK_DELETE: return HGEK_DELETE;
    case SDLK_LEFT: return HGEK_LEFT;
    case SDLK_UP: return HGEK_UP;
    case SDLK_RIGHT: return HGEK_RIGHT;
    case SDLK_DOWN: return HGEK_DOWN;
    case SDLK_BACKQUOTE: return HGEK_GRAVE;
    case SDLK_MINUS: return HGEK_MINUS;
    case SDLK_EQUALS: return HGEK_EQUALS;
    case SDLK_BACKSLASH: return HGEK_BACKSLASH;
    case SDLK_LEFTBRACKET: return HGEK_LBRACKET;
    case SDLK_RIGHTBRACKET: return HGEK_RBRACKET;
    case SDLK_SEMICOLON: return HGEK_SEMICOLON;
    case SDLK_QUOTE: return HGEK_APOSTROPHE;
    case SDLK_COMMA: return HGEK_COMMA;
    case SDLK_PERIOD: return HGEK_PERIOD;
    case SDLK_SLASH: return HGEK_SLASH;
    case SDLK_KP_0: return HGEK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return HGEK_MULTIPLY;
    case SDLK_KP_DIVIDE: return HGEK_DIVIDE;
    case SDLK_KP_PLUS: return HGEK_ADD;
    case SDLK_KP_MINUS: return HGEK_SUBTRACT;
    case SDLK_KP_PERIOD: return HGEK_DECIMAL;
    default: return 0;
    }
}

int EngineKeyFromName(const char* name)
{
    // An unknown name makes SDL return SDLK_UNKNOWN, which is 0 and falls to the default case
    // above.
    if (!name || !*name) return 0;
    return EngineKeyFromSdl(SDL_GetKeyFromName(name));
}

// The returned text is static, so the caller must not free it and may keep the pointer. Mouse
// buttons are included, though EngineKeyFromSdl never yields them.
const char* EngineKeyName(int key)
{
    static const struct {
        int key;
        const char* name;
    } kNames[] = {
        {HGEK_LBUTTON, "Left Mouse Button"}, {HGEK_RBUTTON, "Right Mouse Button"},
        {HGEK_MBUTTON, "Middle Mouse Button"}, {HGEK_ESCAPE, "Escape"}, {HGEK_BACKSPACE, "Backspace"},
        {HGEK_TAB, "Tab"}, {HGEK_ENTER, "Enter"}, {HGEK_SPACE, "Space"}, {HGEK_SHIFT, "Shift"},
        {HGEK_CTRL, "Ctrl"}, {HGEK_ALT, "Alt"}, {HGEK_PGUP, "Page Up"}, {HGEK_PGDN, "Page Down"},
        {HGEK_HOME, "Home"}, {HGEK_END, "End"}, {HGEK_INSERT, "Insert"}, {HGEK_DELETE, "Delete"},
        {HGEK_LEFT, "Left Arrow"}, {HGEK_UP, "Up Arrow"}, {HGEK_RIGHT, "Right Arrow"}, {HGEK_DOWN, "Down Arrow"},
    };
    for (const auto& n : kNames)
        if (n.key == key) return n.name;
    // These tables are indexed by the distance from the first code of a run: HGEK_F1 + 4 picks
    // kF[4], "F5". Each must keep one entry for every code its range check below lets through.
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (key >= HGEK_0 && key <= HGEK_9) return kDigits[key - HGEK_0];
    if (key >= HGEK_A && key <= HGEK_Z) return kLetters[key - HGEK_A];
    if (key >= HGEK_F1 && key <= HGEK_F12) return kF[key - HGEK_F1];
    return "?";
}
