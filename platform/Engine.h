#pragma once
// The 2D engine interface: one object, created by hgeCreate, through which the game draws, times and reads
// input. The operations carry the engine's published names; the few additions of the game's own engine build
// (the device-lost function, the resource load and free hooks, the fourth argument of Target_Create) are here
// too, as are the test hooks of the headless runs (frame counter, capture, trace, scripted input, device loss).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VfsInterface.h"  // DWORD

constexpr int HGE_VERSION = 0x180;

using HTEXTURE = DWORD;
using HTARGET = DWORD;
using HEFFECT = DWORD;
using HMUSIC = DWORD;
using HSTREAM = DWORD;
using HCHANNEL = DWORD;

constexpr DWORD ARGB(DWORD a, DWORD r, DWORD g, DWORD b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr DWORD GETA(DWORD col) { return col >> 24; }
constexpr DWORD GETR(DWORD col) { return (col >> 16) & 0xFF; }
constexpr DWORD GETG(DWORD col) { return (col >> 8) & 0xFF; }
constexpr DWORD GETB(DWORD col) { return col & 0xFF; }
constexpr DWORD SETA(DWORD col, DWORD a) { return (col & 0x00FFFFFF) | (a << 24); }
constexpr DWORD SETR(DWORD col, DWORD r) { return (col & 0xFF00FFFF) | (r << 16); }
constexpr DWORD SETG(DWORD col, DWORD g) { return (col & 0xFFFF00FF) | (g << 8); }
constexpr DWORD SETB(DWORD col, DWORD b) { return (col & 0xFFFFFF00) | b; }

// Blend mode bits: colour add or multiply, alpha blend or add, z write.
constexpr int BLEND_COLORADD = 1;
constexpr int BLEND_COLORMUL = 0;
constexpr int BLEND_ALPHABLEND = 2;
constexpr int BLEND_ALPHAADD = 0;
constexpr int BLEND_ZWRITE = 4;
constexpr int BLEND_NOZWRITE = 0;
constexpr int BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
constexpr int BLEND_DEFAULT_Z = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;

enum hgeBoolState {
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
};

enum hgeFuncState {
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,
    HGE_DEVICELOSTFUNC = 1000,  // called when the device is lost, before the graphics-restore function
};

enum hgeLoadFuncState { HGE_RESLOADFUNC = 1010 };
enum hgeFreeFuncState { HGE_RESFREEFUNC = 1020 };

enum hgeHwndState {
    HGE_HWND = 15,
    HGE_HWNDPARENT = 16,
};

enum hgeIntState {
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19,
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23,
    HGE_FPS = 24,
    HGE_POWERSTATUS = 25,
};

enum hgeStringState {
    HGE_ICON = 26,
    HGE_TITLE = 27,
    HGE_INIFILE = 28,
    HGE_LOGFILE = 29,
};

constexpr int HGEFPS_UNLIMITED = 0;
constexpr int HGEFPS_VSYNC = -1;

using hgeCallback = bool (*)();
using hgeLoadCallback = void* (*)(const char* name, DWORD* size);
using hgeFreeCallback = void (*)(void** buffer);

struct hgeVertex {
    float x, y;    // screen position
    float z;       // 0 to 1
    DWORD col;     // ARGB
    float tx, ty;  // texture coordinates
};

struct hgeTriple {
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

struct hgeQuad {
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
};

constexpr int HGEPRIM_LINES = 2;
constexpr int HGEPRIM_TRIPLES = 3;
constexpr int HGEPRIM_QUADS = 4;

// Input event types and flags.
constexpr int INPUT_KEYDOWN = 1;
constexpr int INPUT_KEYUP = 2;
constexpr int INPUT_MBUTTONDOWN = 3;
constexpr int INPUT_MBUTTONUP = 4;
constexpr int INPUT_MOUSEMOVE = 5;
constexpr int INPUT_MOUSEWHEEL = 6;

constexpr int HGEINP_SHIFT = 1;
constexpr int HGEINP_CTRL = 2;
constexpr int HGEINP_ALT = 4;

struct hgeInputEvent {
    int type;
    int key;
    int flags;
    int chr;
    int wheel;
    float x, y;
};

// Key codes: the engine's published numbers (the Windows virtual-key codes), which game code compares against.
enum : int {
    HGEK_LBUTTON = 0x01,
    HGEK_RBUTTON = 0x02,
    HGEK_MBUTTON = 0x04,
    HGEK_ESCAPE = 0x1B,
    HGEK_BACKSPACE = 0x08,
    HGEK_TAB = 0x09,
    HGEK_ENTER = 0x0D,
    HGEK_SPACE = 0x20,
    HGEK_SHIFT = 0x10,
    HGEK_CTRL = 0x11,
    HGEK_ALT = 0x12,
    HGEK_LWIN = 0x5B,
    HGEK_RWIN = 0x5C,
    HGEK_APPS = 0x5D,
    HGEK_PAUSE = 0x13,
    HGEK_CAPSLOCK = 0x14,
    HGEK_NUMLOCK = 0x90,
    HGEK_SCROLLLOCK = 0x91,
    HGEK_PGUP = 0x21,
    HGEK_PGDN = 0x22,
    HGEK_HOME = 0x24,
    HGEK_END = 0x23,
    HGEK_INSERT = 0x2D,
    HGEK_DELETE = 0x2E,
    HGEK_LEFT = 0x25,
    HGEK_UP = 0x26,
    HGEK_RIGHT = 0x27,
    HGEK_DOWN = 0x28,
    HGEK_0 = 0x30, HGEK_1, HGEK_2, HGEK_3, HGEK_4, HGEK_5, HGEK_6, HGEK_7, HGEK_8, HGEK_9,
    HGEK_A = 0x41, HGEK_B, HGEK_C, HGEK_D, HGEK_E, HGEK_F, HGEK_G, HGEK_H, HGEK_I, HGEK_J, HGEK_K, HGEK_L, HGEK_M,
    HGEK_N, HGEK_O, HGEK_P, HGEK_Q, HGEK_R, HGEK_S, HGEK_T, HGEK_U, HGEK_V, HGEK_W, HGEK_X, HGEK_Y, HGEK_Z,
    HGEK_GRAVE = 0xC0,
    HGEK_MINUS = 0xBD,
    HGEK_EQUALS = 0xBB,
    HGEK_BACKSLASH = 0xDC,
    HGEK_LBRACKET = 0xDB,
    HGEK_RBRACKET = 0xDD,
    HGEK_SEMICOLON = 0xBA,
    HGEK_APOSTROPHE = 0xDE,
    HGEK_COMMA = 0xBC,
    HGEK_PERIOD = 0xBE,
    HGEK_SLASH = 0xBF,
    HGEK_NUMPAD0 = 0x60, HGEK_NUMPAD1, HGEK_NUMPAD2, HGEK_NUMPAD3, HGEK_NUMPAD4, HGEK_NUMPAD5, HGEK_NUMPAD6,
    HGEK_NUMPAD7, HGEK_NUMPAD8, HGEK_NUMPAD9,
    HGEK_MULTIPLY = 0x6A,
    HGEK_DIVIDE = 0x6F,
    HGEK_ADD = 0x6B,
    HGEK_SUBTRACT = 0x6D,
    HGEK_DECIMAL = 0x6E,
    HGEK_F1 = 0x70, HGEK_F2, HGEK_F3, HGEK_F4, HGEK_F5, HGEK_F6, HGEK_F7, HGEK_F8, HGEK_F9, HGEK_F10, HGEK_F11,
    HGEK_F12,
};

// One scripted input event of a headless run (see EngineScript.h for the text form).
struct ScriptedInput {
    int frame = 0;
    enum Kind { Move, Press, Release, Wheel, KeyDown, KeyUp, Text, FocusLost, FocusGained } kind = Move;
    float x = 0, y = 0;  // Move: engine screen units
    int key = 0;         // Press/Release: HGEK_LBUTTON..; KeyDown/KeyUp: engine key code
    int wheel = 0;
    std::string text;    // UTF-8
};

class hgeEngine {
public:
    virtual ~hgeEngine() = default;
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool System_Launch(const char* url) = 0;
    virtual void System_Snapshot(const char* filename = nullptr) = 0;

    virtual void System_SetState(hgeBoolState state, bool value) = 0;
    virtual void System_SetState(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetState(hgeLoadFuncState state, hgeLoadCallback value) = 0;
    virtual void System_SetState(hgeFreeFuncState state, hgeFreeCallback value) = 0;
    virtual void System_SetState(hgeHwndState state, void* value) = 0;
    virtual void System_SetState(hgeIntState state, int value) = 0;
    virtual void System_SetState(hgeStringState state, const char* value) = 0;
    virtual bool System_GetState(hgeBoolState state) = 0;
    virtual hgeCallback System_GetState(hgeFuncState state) = 0;
    virtual void* System_GetState(hgeHwndState state) = 0;
    virtual int System_GetState(hgeIntState state) = 0;
    virtual const char* System_GetState(hgeStringState state) = 0;

    // Resource files: through the load and free hooks when they are set, else the file on disk under the
    // working directory (found as data paths are). The buffer ends with a zero byte.
    virtual void* Resource_Load(const char* filename, DWORD* size = nullptr) = 0;
    virtual void Resource_Free(void* res) = 0;
    virtual bool Resource_AttachPack(const char* filename, const char* password = nullptr) = 0;
    virtual void Resource_RemovePack(const char* filename) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    virtual const char* Resource_MakePath(const char* filename = nullptr) = 0;

    virtual void Random_Seed(int seed = 0) = 0;
    virtual int Random_Int(int min, int max) = 0;
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0;
    virtual int Timer_GetFPS() = 0;

    // The engine's own sound is switched off in this game; these load nothing.
    virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Effect_Free(HEFFECT eff) = 0;
    virtual HMUSIC Music_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Music_Free(HMUSIC mus) = 0;
    virtual void Music_SetAmplification(HMUSIC music, int ampl) = 0;
    virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;

    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int key) = 0;  // went down in this frame
    virtual bool Input_KeyUp(int key) = 0;    // went up in this frame
    virtual bool Input_GetKeyState(int key) = 0;
    virtual const char* Input_GetKeyName(int key) = 0;
    virtual int Input_GetKey() = 0;   // a key that went down in this frame, 0 none
    virtual int Input_GetChar() = 0;  // a character typed in this frame (Unicode code point), 0 none
    virtual bool Input_GetEvent(hgeInputEvent* event) = 0;
    // Everything typed in this frame, UTF-8.
    virtual const char* Input_GetText() = 0;

    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    virtual hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, int blend, int* max_prim) = 0;
    virtual void Gfx_FinishBatch(int nprim) = 0;
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    // Rotation and scale about (x, y), then a shift by (dx, dy); a vertical scale of 0 resets the transform.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                  float hscale = 0, float vscale = 0) = 0;

    // original: the target keeps its size exactly (the game's build flag; every target here does).
    virtual HTARGET Target_Create(int width, int height, bool zbuffer, bool original = true) = 0;
    virtual void Target_Free(HTARGET target) = 0;
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    virtual HTEXTURE Texture_Create(int width, int height) = 0;
    // A file name, or with size > 0 the address of an image of size bytes in memory.
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0;
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    // ARGB pixels of the texture, rows of Texture_GetWidth pixels, starting at (left, top); null on failure. A
    // picture already drawn is read back from the driver for the lock, on the drawing thread only.
    virtual DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                                int height = 0) = 0;
    virtual void Texture_Unlock(HTEXTURE tex) = 0;

    // --- Additions of this platform ---
    // After a scene or a location has gone: at the end of the next frame, once the driver has let go of what was
    // freed before it, the heap's free memory goes back to the system.
    virtual void System_ReturnFreeMemory() = 0;
    // The alpha (0 to 255) of one texel, for pixel-exact hit tests: cheaper than a lock, since a picture already
    // drawn keeps no CPU copy and only its alpha is read back (once). -1 outside the texture or where it cannot be
    // read.
    virtual int Texture_GetAlpha(HTEXTURE tex, int x, int y) = 0;
    // Ends the engine loop after the current frame (stands for posting a quit message).
    virtual void System_PostQuit() = 0;
    // Frames run so far: 0 during start-up, n while the n-th frame runs.
    virtual int System_GetFrame() = 0;
    // Fixes the frame time Timer_GetDelta reports (seconds; 0 = measured). GAME_FRAME_TIME sets it at creation.
    virtual void System_SetFrameTime(float seconds) = 0;
    // True when the run is headless (offscreen video, dummy audio), deterministic.
    virtual bool System_IsHeadless() = 0;
    // One line "<frame> <event> <details>" into the trace file of the run (GAME_TRACE); nothing without one.
    virtual void System_Trace(const char* event, const char* details) = 0;
    // The last finished frame of the back buffer (or a target), ARGB rows from the top.
    virtual bool System_ReadPixels(std::vector<DWORD>& pixels, int& width, int& height, HTARGET target = 0) = 0;
    // Loses and restores the device as a display change would: the device-lost function, every target's
    // contents gone, then the graphics-restore function.
    virtual void System_SimulateDeviceLoss() = 0;
    // Receives every log line as well (tests).
    virtual void System_SetLogSink(std::function<void(const char*)> sink) = 0;
    // Receives every traced event as "<event> <details>", with or without a trace file (tests).
    virtual void System_SetTraceSink(std::function<void(const char*)> sink) = 0;
    // Feeds input events as if they came from the window; applied at the start of their frame.
    virtual void Input_Script(const std::vector<ScriptedInput>& events) = 0;
    // Back to input at rest: no key or button held, nothing of this frame, no scripted event still to come. The
    // engine lives for the whole process, so a test case would otherwise inherit what the one before left held.
    virtual void Input_Reset() = 0;
    // Restores the window from minimised or maximised, raises it and gives it the input focus.
    virtual void System_BringToFront() = 0;
    // The window's own size.
    virtual void System_GetWindowSize(int* width, int* height) = 0;
    // The desktop's usable size (what full screen would cover).
    virtual void System_GetDesktopSize(int* width, int* height) = 0;
};

// Creates the engine interface; null for another version. The game keeps it in one global.
hgeEngine* hgeCreate(int version);
