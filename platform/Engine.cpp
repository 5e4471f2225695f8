// The engine over SDL2 and OpenGL, with a window backend and a headless one (offscreen video, dummy audio,
// fixed frame time, seeded random, scripted input, frame captures and a trace file).
#include "Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, Clang through __has_feature, hence
// two tests for one switch.
#define GAME_PIN_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_PIN_LIBRARIES 1
#endif
#endif
#ifdef GAME_PIN_LIBRARIES
#include <dlfcn.h>
#include <link.h>
#endif

#include "DataPath.h"
#include "GlFunctions.h"
#include "GlRenderer.h"
#include "ImageDecoder.h"
#include "InputScript.h"
#include "KeyMap.h"
#include "MemoryCounts.h"
#include "ProcessMemory.h"

namespace {

#ifdef GAME_PIN_LIBRARIES
// Under the leak checker: keep the graphics driver's libraries loaded to the end, so that what they leak
// is reported under their names (and suppressed) instead of as unknown code.
void PinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD finds only
            // what is loaded already, and RTLD_NODELETE keeps it mapped when its owner closes it
            // later. Returning 0 continues the walk.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

// A variable that is set but empty counts as not set.
const char* EnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? v : fallback;
}

// Code points of UTF-8 text; malformed bytes are skipped.
std::vector<int> DecodeUtf8(const std::string& s)
{
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte met here (0x80 to 0xBF) matches no pattern and gives 0, as do
        // bytes from 0xF8 up.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also drops a sequence cut off by the end of the string, so the loop below does not read
        // past it.
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // Strips the length bits. For C3 A9 the mask is 0x1F and leaves 3; the loop then shifts by
        // 6 and adds 0x29, giving 0xE9.
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken sequence costs one byte, not its announced length, so a good character right
        // behind the bad lead byte is still read: C3 41 yields the letter A.
        i += ok ? len : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

// The whole engine in one object, shared by its users through g_engine and a reference count. The
// constructor reads the GAME_* variables, System_Initiate makes the window and the renderer,
// System_Start runs the frames until something ends them, and System_Shutdown undoes
// System_Initiate. States set before System_Initiate are only kept and take effect there. Drawing
// and texture calls go straight to renderer_, while input is gathered once per frame into fields
// that the Input_ methods read.
class Engine final : public hgeEngine {
public:
    Engine();
    ~Engine() override;

    // Relaxed order is enough for taking a reference, as the caller already holds one or the lock
    // in hgeCreate. Release does the ordering that the deletion needs.
    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override { return error_.c_str(); }
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char* url) override;
    void System_Snapshot(const char* filename) override;

    void System_SetState(hgeBoolState state, bool value) override;
    void System_SetState(hgeFuncState state, hgeCallback value) override;
    void System_SetState(hgeLoadFuncState, hgeLoadCallback value) override { loadFunc_ = value; }
    void System_SetState(hgeFreeFuncState, hgeFreeCallback value) override { freeFunc_ = value; }
    void System_SetState(hgeHwndState state, void* value) override;
    void System_SetState(hgeIntState state, int value) override;
    void System_SetState(hgeStringState state, const char* value) override;
    bool System_GetState(hgeBoolState state) override;
    hgeCallback System_GetState(hgeFuncState state) override;
    void* System_GetState(hgeHwndState state) override;
    int System_GetState(hgeIntState state) override;
    const char* System_GetState(hgeStringState state) override;

    void* Resource_Load(const char* filename, DWORD* size) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char* filename, const char* password) override;
    void Resource_RemovePack(const char* filename) override;
    void Resource_RemoveAllPacks() override { packs_.clear(); }
    const char* Resource_MakePath(const char* filename) override;

    void Random_Seed(int seed) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetTime() override { return time_; }
    float Timer_GetDelta() override { return delta_; }
    int Timer_GetFPS() override { return fps_; }

    // The engine plays no sound itself: each load gives the null handle 0, and the calls that free
    // or change a sound do nothing.
    HEFFECT Effect_Load(const char*, DWORD) override { return 0; }
    void Effect_Free(HEFFECT) override {}
    HMUSIC Music_Load(const char*, DWORD) override { return 0; }
    void Music_Free(HMUSIC) override {}
    void Music_SetAmplification(HMUSIC, int) override {}
    HSTREAM Stream_Load(const char*, DWORD) override { return 0; }
    void Stream_Free(HSTREAM) override {}

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override { return wheel_; }
    bool Input_IsMouseOver() override { return mouseOver_; }
    // The edge arrays hold for one frame, keyState_ for as long as the key is down. A key outside
    // 0 to 255 reads as not pressed.
    bool Input_KeyDown(int key) override { return key >= 0 && key < 256 && keyDownEdge_[key]; }
    bool Input_KeyUp(int key) override { return key >= 0 && key < 256 && keyUpEdge_[key]; }
    bool Input_GetKeyState(int key) override { return key >= 0 && key < 256 && keyState_[key]; }
    const char* Input_GetKeyName(int key) override { return EngineKeyName(key); }
    int Input_GetKey() override { return lastKey_; }
    int Input_GetChar() override { return frameChar_; }
    bool Input_GetEvent(hgeInputEvent* event) override;
    const char* Input_GetText() override { return frameText_.c_str(); }

    bool Gfx_BeginScene(HTARGET target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override { renderer_.Clear(color); }
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override
    {
        renderer_.RenderLine(x1, y1, x2, y2, color, z);
    }
    void Gfx_RenderTriple(const hgeTriple* triple) override { renderer_.RenderTriple(triple); }
    void Gfx_RenderQuad(const hgeQuad* quad) override { renderer_.RenderQuad(quad); }
    hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, int blend, int* max_prim) override
    {
        return renderer_.StartBatch(prim_type, tex, blend, max_prim);
    }
    void Gfx_FinishBatch(int nprim) override { renderer_.FinishBatch(nprim); }
    void Gfx_SetClipping(int x, int y, int w, int h) override { renderer_.SetClipping(x, y, w, h); }
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override
    {
        renderer_.SetTransform(x, y, dx, dy, rot, hscale, vscale);
    }

    HTARGET Target_Create(int width, int height, bool zbuffer, bool) override
    {
        return renderer_.CreateTarget(width, height, zbuffer);
    }
    void Target_Free(HTARGET target) override { renderer_.FreeTarget(target); }
    HTEXTURE Target_GetTexture(HTARGET target) override { return renderer_.TargetTexture(target); }

    HTEXTURE Texture_Create(int width, int height) override { return renderer_.CreateTexture(width, height); }
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool bMipmap) override;
    void Texture_Free(HTEXTURE tex) override { renderer_.FreeTexture(tex); }
    int Texture_GetWidth(HTEXTURE tex, bool) override { return renderer_.TextureWidth(tex); }
    int Texture_GetHeight(HTEXTURE tex, bool) override { return renderer_.TextureHeight(tex); }
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height) override
    {
        return renderer_.LockTexture(tex, bReadOnly, left, top, width, height);
    }
    void Texture_Unlock(HTEXTURE tex) override { renderer_.UnlockTexture(tex); }
    int Texture_GetAlpha(HTEXTURE tex, int x, int y) override { return renderer_.TextureAlpha(tex, x, y); }

    // Looked at after the frame has been drawn and captured, so the frame that asks to quit is
    // still completed.
    void System_PostQuit() override { quitPosted_ = true; }
    // System_Start counts this down at the end of each frame: asked during frame 10, it falls to 1
    // at the end of 10 and to 0 at the end of 11, where the memory is given back.
    void System_ReturnFreeMemory() override { returnFreeMemory_ = 2; }
    int System_GetFrame() override { return frame_; }
    void System_SetFrameTime(float seconds) override
    {
        // Zero or a negative value returns to measured time. A positive one also goes into delta_
        // at once, so Timer_GetDelta agrees with it before the next frame begins.
        fixedDelta_ = seconds > 0 ? seconds : 0;
        if (fixedDelta_ > 0) delta_ = fixedDelta_;
    }
    bool System_IsHeadless() override { return headless_; }
    void System_Trace(const char* event, const char* details) override;
    bool System_ReadPixels(std::vector<DWORD>& pixels, int& width, int& height, HTARGET target) override
    {
        return renderer_.ReadPixels(target, pixels, width, height);
    }
    void System_SimulateDeviceLoss() override;
    void System_SetLogSink(std::function<void(const char*)> sink) override
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        // The sink is later called with this same mutex held, and the mutex is not recursive: a
        // sink must neither log nor set a new sink. The trace sink is bound in the same way by
        // traceMutex_.
        logSink_ = std::move(sink);
    }
    void System_SetTraceSink(std::function<void(const char*)> sink) override
    {
        std::lock_guard<std::mutex> lock(traceMutex_);
        traceSink_ = std::move(sink);
    }
    void Input_Script(const std::vector<ScriptedInput>& events) override;
    void Input_Reset() override;
    void System_GetWindowSize(int* width, int* height) override;
    void System_BringToFront() override
    {
        if (!window_ || headless_) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    void System_GetDesktopSize(int* width, int* height) override;

private:
    void ReadRunOptions();
    void BeginFrameInput();
    void ApplyScripted(int frame);
    void HandleEvent(const SDL_Event& e);
    static int EngineKeyOf(const SDL_Event& e);  // the engine's key for a key or button event, else 0
    bool ReleasesKeyPressedThisFrame(const SDL_Event& e) const;
    void KeyEvent(int key, bool down, int chr);
    void WindowToScreen(int wx, int wy, float& x, float& y);
    void ApplyWindowMode();
    void PresentPicture(int drawableWidth, int drawableHeight);  // traces where the picture went when it moved
    void FocusChanged(bool focused);
    void TakeCaptures();
    void UpdateTiming();
    void PushEvent(int type, int key, int chr, int wheel);

    // Taken and given back from any thread (the level loader makes resource sets too).
    std::atomic<int> refs_{1};
    // Text of the latest failure. The pointer that System_GetErrorMessage hands out points into it
    // and holds until the next failure replaces the text.
    std::string error_;

    // States.
    bool windowed_ = true, zbuffer_ = false, textureFilter_ = true, useSound_ = false, dontSuspend_ = false;
    bool hideMouse_ = true, showSplash_ = false;
    hgeCallback frameFunc_ = nullptr, renderFunc_ = nullptr, focusLostFunc_ = nullptr, focusGainFunc_ = nullptr;
    hgeCallback gfxRestoreFunc_ = nullptr, exitFunc_ = nullptr, deviceLostFunc_ = nullptr;
    hgeLoadCallback loadFunc_ = nullptr;
    hgeFreeCallback freeFunc_ = nullptr;
    int screenW_ = 800, screenH_ = 600, screenBpp_ = 32, sampleRate_ = 44100, fxVolume_ = 100, musVolume_ = 100;
    int streamVolume_ = 100, fpsLimit_ = HGEFPS_UNLIMITED;
    std::string title_, iniFile_, logFile_;
    // Guarded by logMutex_, since the file may be exchanged while another thread is logging. Null
    // when no log file is open.
    FILE* log_ = nullptr;
    std::mutex logMutex_;
    std::function<void(const char*)> logSink_;
    std::function<void(const char*)> traceSink_;

    // Run options.
    bool headless_ = false;
    // Seconds per frame when the step is fixed; 0 means that the clock is measured.
    float fixedDelta_ = 0;
    // The number of the last frame to run; 0 sets no limit.
    int maxFrames_ = 0;
    int memoryEvery_ = 0;  // GAME_MEMORY: frames between two memory trace lines
    int returnFreeMemory_ = 0;  // frames until the heap's free memory goes back to the system; 0: not asked
    unsigned seedOption_ = 0;
    bool seedGiven_ = false;
    // Frame number to the files that receive its picture; one frame may have several.
    std::map<int, std::vector<std::string>> captures_;
    FILE* trace_ = nullptr;
    std::mutex traceMutex_;
    std::vector<ScriptedInput> script_;
    // Entries of script_ before this index have been applied; those from it on are kept sorted by
    // frame.
    size_t scriptPos_ = 0;

    // Window and drawing.
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlRenderer renderer_;
    bool initiated_ = false;
    bool focused_ = true;
    bool lostFocusOnce_ = false;
    // What the window shows now, while windowed_ is what the game asked for. ApplyWindowMode acts
    // when the two disagree.
    bool fullscreenApplied_ = false;
    // How the window was made to fill the display, and its place and size before, to give them back.
    enum class FullScreenWay { None, WindowManager, CoveringWindow };
    FullScreenWay fullScreenWay_ = FullScreenWay::None;
    SDL_Rect windowedRect_ = {0, 0, 0, 0};
    // Left, top, width and height of the picture inside the window, in drawable pixels. A width of
    // 0 means that nothing has been placed yet, and the mouse conversions test for that.
    int presentDest_[4] = {0, 0, 0, 0};
    bool inScene_ = false;
    // Target of the open scene. 0 is the back buffer, the one whose scene ends with showing a
    // frame.
    HTARGET sceneTarget_ = 0;

    // Timing.
    std::atomic<int> frame_{0};  // read by the trace from any thread
    float time_ = 0, delta_ = 0;
    int fps_ = 0, fpsFrames_ = 0;
    uint64_t lastTicks_ = 0, fpsTicks_ = 0;
    unsigned seed_ = 1;
    // Threads other than the one that made the engine (the level loader) draw from streams of their own, numbered
    // in the order they first draw after a seeding: sharing one stream, a seeded run's deals would follow how the
    // threads' draws happened to interleave.
    std::thread::id mainThread_ = std::this_thread::get_id();
    // Number of the latest seeding. A thread whose stream carries another number starts a new one
    // at its next draw.
    std::atomic<unsigned> seedGeneration_{0};
    std::atomic<unsigned> baseSeed_{1};  // the seed given, which the other streams start from
    std::atomic<unsigned> threadStreams_{0};
    unsigned& Stream();

    // Input.
    bool keyState_[256] = {};
    bool keyDownEdge_[256] = {};
    bool keyUpEdge_[256] = {};
    int lastKey_ = 0;
    int frameChar_ = 0;
    // Typed characters that wait their turn: Input_GetChar can report one per frame, so the rest
    // stay here for the following frames.
    std::deque<int> pendingChars_;
    std::string frameText_;
    float mouseX_ = 0, mouseY_ = 0;
    bool mouseOver_ = false;
    int wheel_ = 0;
    std::deque<hgeInputEvent> events_;
    std::deque<SDL_Event> heldEvents_;  // window events that wait for the next frame
    bool quitPosted_ = false;

    std::vector<std::string> packs_;
};

// The one engine, or null before the first hgeCreate and after the last Release.
Engine* g_engine = nullptr;
// Guards g_engine: the first hgeCreate makes the engine, the last Release deletes it, on whichever thread.
std::mutex g_engineMutex;

Engine::Engine()
{
    ReadRunOptions();
    // GAME_SEED decides when given. Otherwise a headless run starts from 1, so that it repeats,
    // and a windowed one passes 0, which Random_Seed turns into a start taken from the clock.
    Random_Seed(seedGiven_ ? static_cast<int>(seedOption_) : (headless_ ? 1 : 0));
    if (fixedDelta_ > 0) delta_ = fixedDelta_;
}

Engine::~Engine()
{
    System_Shutdown();
    if (trace_) std::fclose(trace_);
    if (log_) std::fclose(log_);
}

void Engine::Release()
{
    {
        // The same lock as in hgeCreate: without it another thread could pick up the engine
        // between the count reaching zero and g_engine being cleared.
        std::lock_guard<std::mutex> lock(g_engineMutex);
        // fetch_sub returns the count before the subtraction, so 1 means that this was the last
        // reference.
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        g_engine = nullptr;
    }
    // Done after the lock is given back, so closing the window and the files does not hold up an
    // hgeCreate on another thread.
    delete this;
}

void Engine::ReadRunOptions()
{
    headless_ = std::strcmp(EnvOr("GAME_HEADLESS", "0"), "1") == 0;
    if (headless_) {
        // Set before SDL starts its video, which is when it reads the variable. The final 0 leaves
        // a driver already named in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (const char* ft = std::getenv("GAME_FRAME_TIME"); ft && *ft) fixedDelta_ = std::max(0.0f, std::strtof(ft, nullptr));
    // Comes after GAME_FRAME_TIME has been read, so that a given step wins. A headless run gets a
    // fixed step in any case, which keeps its timing independent of the machine's speed.
    if (headless_ && fixedDelta_ <= 0) fixedDelta_ = 1.0f / 60.0f;
    if (const char* s = std::getenv("GAME_SEED"); s && *s) {
        seedOption_ = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
        // Kept apart from the number, since 0 is also what an unset seedOption_ holds.
        seedGiven_ = true;
    }
    if (const char* f = std::getenv("GAME_FRAMES"); f && *f) maxFrames_ = std::max(0, std::atoi(f));
    if (const char* m = std::getenv("GAME_MEMORY"); m && *m) memoryEvery_ = std::max(0, std::atoi(m));
    if (const char* c = std::getenv("GAME_CAPTURE"); c && *c) {
        // "10:a.png,20:b.png,10:c.png" gives frame 10 two files and frame 20 one. An item is split
        // at its first colon, so a file name may contain colons but no comma; an item without a
        // colon is passed over.
        std::stringstream list(c);
        std::string item;
        while (std::getline(list, item, ',')) {
            size_t colon = item.find(':');
            if (colon == std::string::npos) continue;
            captures_[std::atoi(item.substr(0, colon).c_str())].push_back(item.substr(colon + 1));
        }
    }
    if (const char* t = std::getenv("GAME_TRACE"); t && *t) trace_ = std::fopen(t, "w");
    if (const char* in = std::getenv("GAME_INPUT"); in && *in) {
        // A folder opens like a file and reads as nothing: it would run without a word.
        std::error_code ec;
        const bool isFile = std::filesystem::is_regular_file(in, ec);
        std::ifstream f;
        if (isFile) f.open(in, std::ios::binary);
        std::stringstream text;
        if (f) text << f.rdbuf();
        std::string err;
        std::vector<ScriptedInput> events;
        if (!isFile || !f || !ParseInputScript(text.str(), EngineKeyFromName, events, err))
            std::fprintf(stderr, "GAME_INPUT: %s: %s\n", in,
                         !isFile ? "not a file" : f ? err.c_str() : "cannot read the file");
        Input_Script(events);
    }
}

void Engine::System_Log(const char* format, ...)
{
    char buf[4096];
    // strtof-like leniency ends here: a variable argument list must be closed by va_end before the
    // function returns.
    va_list ap;
    va_start(ap, format);
    // Formatted before the lock is taken, so threads wait only for the writing. A message longer
    // than 4095 characters is cut.
    std::vsnprintf(buf, sizeof(buf), format, ap);
    va_end(ap);
    std::lock_guard<std::mutex> lock(logMutex_);
    std::fprintf(stderr, "%s\n", buf);
    if (log_) {
        std::fprintf(log_, "%s\n", buf);
        // Flushed line by line, so the last messages are in the file even when the program dies
        // right after.
        std::fflush(log_);
    }
    if (logSink_) logSink_(buf);
}

void Engine::System_Trace(const char* event, const char* details)
{
    std::lock_guard<std::mutex> lock(traceMutex_);
    const char* separator = details && *details ? " " : "";
    // The sink gets the event and its details without the frame number, which only the file
    // carries. A null event or null details count as empty text.
    if (traceSink_) traceSink_((std::string(event ? event : "") + separator + (details ? details : "")).c_str());
    if (!trace_) return;
    // At frame 12 the event "window-mode" with "windowed" is written as "12 window-mode windowed".
    // The explicit load is needed because an atomic cannot be passed through a variable argument
    // list.
    std::fprintf(trace_, "%d %s%s%s\n", frame_.load(), event ? event : "", separator, details ? details : "");
    std::fflush(trace_);
}

bool Engine::System_Launch(const char* url)
{
    // Only addresses with these two prefixes, in lower case, reach the desktop; a file path,
    // another scheme or null is turned down.
    if (!url || (std::strncmp(url, "http://", 7) != 0 && std::strncmp(url, "https://", 8) != 0)) return false;
    return SDL_OpenURL(url) == 0;
}

void Engine::System_Snapshot(const char* filename)
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (!renderer_.ReadPixels(0, pixels, w, h)) return;
    WritePngArgb(filename ? filename : "snapshot.png", pixels.data(), w, h);
}

void Engine::System_SetState(hgeBoolState state, bool value)
{
    switch (state) {
    case HGE_WINDOWED:
        // The same value again does nothing. Before System_Initiate the wish is only stored, and
        // System_Initiate applies it once the window exists.
        if (windowed_ != value) {
            windowed_ = value;
            if (initiated_) {
                System_Trace("window-mode", value ? "windowed" : "full-screen");
                ApplyWindowMode();
            }
        }
        break;
    case HGE_ZBUFFER:
        // The depth buffer is settled when the renderer is started, so a later change would make
        // the reported state disagree with the real one.
        if (!initiated_) zbuffer_ = value;
        break;
    case HGE_TEXTUREFILTER:
        textureFilter_ = value;
        // The renderer is told at once, and System_Initiate repeats the setting after the renderer
        // has been started.
        renderer_.SetTextureFilter(value);
        break;
    case HGE_USESOUND: useSound_ = value; break;
    case HGE_DONTSUSPEND: dontSuspend_ = value; break;
    case HGE_HIDEMOUSE:
        hideMouse_ = value;
        if (initiated_ && !headless_) SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
        break;
    case HGE_SHOWSPLASH: showSplash_ = value; break;
    }
}

void Engine::System_SetState(hgeFuncState state, hgeCallback value)
{
    switch (state) {
    case HGE_FRAMEFUNC: frameFunc_ = value; break;
    case HGE_RENDERFUNC: renderFunc_ = value; break;
    case HGE_FOCUSLOSTFUNC: focusLostFunc_ = value; break;
    case HGE_FOCUSGAINFUNC: focusGainFunc_ = value; break;
    case HGE_GFXRESTOREFUNC: gfxRestoreFunc_ = value; break;
    case HGE_EXITFUNC: exitFunc_ = value; break;
    case HGE_DEVICELOSTFUNC: deviceLostFunc_ = value; break;
    }
}

// The window is made by System_Initiate and cannot be supplied from outside, so this request is
// ignored.
void Engine::System_SetState(hgeHwndState, void*) {}

void Engine::System_SetState(hgeIntState state, int value)
{
    switch (state) {
    case HGE_SCREENWIDTH:
    case HGE_SCREENHEIGHT:
        // Kept and reported, but the back buffer keeps its start-up size for the whole run: in full screen it
        // is stretched over the display, and the wide screen's drawing transform is made for exactly that.
        if (value > 0) (state == HGE_SCREENWIDTH ? screenW_ : screenH_) = value;
        break;
    case HGE_SCREENBPP:
        if (!initiated_) screenBpp_ = value;
        break;
    case HGE_SAMPLERATE: sampleRate_ = value; break;
    case HGE_FXVOLUME: fxVolume_ = value; break;
    case HGE_MUSVOLUME: musVolume_ = value; break;
    case HGE_STREAMVOLUME: streamVolume_ = value; break;
    case HGE_FPS:
        fpsLimit_ = value;
        if (initiated_ && !headless_) SDL_GL_SetSwapInterval(value == HGEFPS_VSYNC ? 1 : 0);
        break;
    case HGE_POWERSTATUS: break;
    }
}

void Engine::System_SetState(hgeStringState state, const char* value)
{
    switch (state) {
    case HGE_ICON: break;  // the window keeps the desktop's default icon
    case HGE_TITLE:
        title_ = value ? value : "";
        if (window_) SDL_SetWindowTitle(window_, title_.c_str());
        break;
    case HGE_INIFILE: iniFile_ = value ? value : ""; break;
    case HGE_LOGFILE: {
        // Held across closing and opening, so that no other thread writes to a file that has just
        // been closed. Null or an empty name ends the logging to a file, while stderr and the sink
        // go on. Opening with "w" empties an existing file.
        std::lock_guard<std::mutex> lock(logMutex_);
        if (log_) std::fclose(log_);
        log_ = nullptr;
        logFile_ = value ? value : "";
        if (!logFile_.empty()) log_ = std::fopen(logFile_.c_str(), "w");
        break;
    }
    }
}

bool Engine::System_GetState(hgeBoolState state)
{
    switch (state) {
    case HGE_WINDOWED: return windowed_;
    case HGE_ZBUFFER: return zbuffer_;
    case HGE_TEXTUREFILTER: return textureFilter_;
    case HGE_USESOUND: return useSound_;
    case HGE_DONTSUSPEND: return dontSuspend_;
    case HGE_HIDEMOUSE: return hideMouse_;
    case HGE_SHOWSPLASH: return showSplash_;
    }
    return false;
}

hgeCallback Engine::System_GetState(hgeFuncState state)
{
    switch (state) {
    case HGE_FRAMEFUNC: return frameFunc_;
    case HGE_RENDERFUNC: return renderFunc_;
    case HGE_FOCUSLOSTFUNC: return focusLostFunc_;
    case HGE_FOCUSGAINFUNC: return focusGainFunc_;
    case HGE_GFXRESTOREFUNC: return gfxRestoreFunc_;
    case HGE_EXITFUNC: return exitFunc_;
    case HGE_DEVICELOSTFUNC: return deviceLostFunc_;
    }
    return nullptr;
}

void* Engine::System_GetState(hgeHwndState state)
{
    // This is the SDL window and not the desktop system's own handle; it is null until
    // System_Initiate has succeeded.
    return state == HGE_HWND ? static_cast<void*>(window_) : nullptr;
}

int Engine::System_GetState(hgeIntState state)
{
    switch (state) {
    case HGE_SCREENWIDTH: return screenW_;
    case HGE_SCREENHEIGHT: return screenH_;
    case HGE_SCREENBPP: return screenBpp_;
    case HGE_SAMPLERATE: return sampleRate_;
    case HGE_FXVOLUME: return fxVolume_;
    case HGE_MUSVOLUME: return musVolume_;
    case HGE_STREAMVOLUME: return streamVolume_;
    case HGE_FPS: return fpsLimit_;
    case HGE_POWERSTATUS: return -1;  // no battery information
    }
    return 0;
}

const char* Engine::System_GetState(hgeStringState state)
{
    switch (state) {
    case HGE_ICON: return nullptr;
    case HGE_TITLE: return title_.c_str();
    // An unset file name is reported as null, unlike the title, which comes back as empty text.
    // The pointers hold until the state is set again.
    case HGE_INIFILE: return iniFile_.empty() ? nullptr : iniFile_.c_str();
    case HGE_LOGFILE: return logFile_.empty() ? nullptr : logFile_.c_str();
    }
    return nullptr;
}

// Returns a block that the caller gives back through Resource_Free, or null. On failure the
// built-in reader leaves size untouched.
void* Engine::Resource_Load(const char* filename, DWORD* size)
{
    if (!filename) return nullptr;
    // A loader set by the game replaces the reading below completely; there is no second try on
    // the disk when it fails.
    if (loadFunc_) return loadFunc_(filename, size);
    std::string real = ResolveDataPath(filename);
    if (real.empty()) return nullptr;
    FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return nullptr;
    std::fseek(f, 0, SEEK_END);
    long len = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // One byte more than the file, for a closing zero that lets text files be used as C strings;
    // it is not counted in size. The cast comes before the addition, so the sum cannot overflow a
    // signed long. A negative length means that the position could not be told.
    char* buf = len >= 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1)) : nullptr;
    // A short read counts as failure, so a caller does not get a block that is only partly filled.
    if (buf && std::fread(buf, 1, static_cast<size_t>(len), f) != static_cast<size_t>(len)) {
        std::free(buf);
        buf = nullptr;
    }
    std::fclose(f);
    if (!buf) return nullptr;
    buf[len] = 0;
    if (size) *size = static_cast<DWORD>(len);
    return buf;
}

void Engine::Resource_Free(void* res)
{
    if (!res) return;
    // The callback set now decides how the block is freed, so a block must go back under the same
    // pair of load and free callbacks that it came from. The callback gets the address of the
    // local copy, so the caller's own pointer keeps its value.
    if (freeFunc_) {
        freeFunc_(&res);
        return;
    }
    std::free(res);
}

bool Engine::Resource_AttachPack(const char* filename, const char*)
{
    // The file must exist for its name to be recorded. The password is not used.
    if (!filename || ResolveDataPath(filename).empty()) return false;
    packs_.emplace_back(filename);
    return true;
}

void Engine::Resource_RemovePack(const char* filename)
{
    if (!filename) return;
    packs_.erase(std::remove(packs_.begin(), packs_.end(), std::string(filename)), packs_.end());
}

const char* Engine::Resource_MakePath(const char* filename)
{
    // One buffer per thread, so the level loader and the game do not overwrite each other's path.
    // The returned pointer holds until the same thread calls again.
    thread_local std::string path;
    char cwd[4096];
    // getcwd fails when the path does not fit the buffer or the folder is gone; the path is then
    // relative to ".".
    path = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
    path += '/';
    // Null gives just the working folder with a slash behind it, which Texture_Load uses as the
    // front part of its keys.
    if (filename) {
        path += filename;
        std::replace(path.begin(), path.end(), '\\', '/');
    }
    return path.c_str();
}

namespace {

// Counted for the whole program and not per engine: a thread that outlives one engine would
// otherwise find its old number again in the next and keep a stale stream. The first seeding is 1,
// which leaves 0 for "none yet".
std::atomic<unsigned> g_seedings{0};

// Random state of one thread other than the engine's own. Engine::Stream renews it when its
// generation is out of date.
struct ThreadStream {
    unsigned generation = 0;  // the seeding it was made after; 0: none yet
    unsigned seed = 1;
};
thread_local ThreadStream t_stream;

}  // namespace

void Engine::Random_Seed(int seed)
{
    // A seed of 0 asks for a start that differs from run to run, taken from the milliseconds since
    // SDL started.
    seed_ = seed ? static_cast<unsigned>(seed) : static_cast<unsigned>(SDL_GetTicks() ^ 0x5DEECE66u);
    if (!seed_) seed_ = 1;
    baseSeed_ = seed_;
    threadStreams_ = 0;
    // Stored after the base seed and the stream count: a thread that sees the new generation
    // number must also find the new values when it starts its stream from them.
    seedGeneration_ = ++g_seedings;
}

unsigned& Engine::Stream()
{
    // The engine's own thread draws from seed_, a plain field used without a lock, so Random_Seed
    // belongs on that thread too.
    if (std::this_thread::get_id() == mainThread_) return seed_;
    const unsigned generation = seedGeneration_;
    // Each seeding makes the other threads start afresh at their next draw. The stream number is
    // handed out right then, so it follows the order of their first draws.
    if (t_stream.generation != generation) {
        t_stream.generation = generation;
        // A well-mixed start per stream, so no two streams run in step.
        unsigned x = baseSeed_ * 0x9E3779B1u + 0x7F4A7C15u * (threadStreams_.fetch_add(1) + 1);
        x ^= x >> 16;
        x *= 0x85EBCA6Bu;
        x ^= x >> 13;
        t_stream.seed = x ? x : 1;
    }
    return t_stream.seed;
}

int Engine::Random_Int(int min, int max)
{
    // An empty or reversed range gives min and does not move the stream on.
    if (max <= min) return min;
    unsigned& seed = Stream();
    seed = 214013u * seed + 2531011u;
    // The low bits of such a generator repeat after a few draws, and the remainder below depends
    // on them, so higher bits are mixed in first.
    unsigned r = seed ^ (seed >> 15);
    // Both ends can be drawn: for 1 to 6 the remainder by 6 is 0 to 5, and adding 1 gives 1 to 6.
    // The width max - min + 1 has to fit in an int.
    return min + static_cast<int>(r % static_cast<unsigned>(max - min + 1));
}

float Engine::Random_Float(float min, float max)
{
    unsigned& seed = Stream();
    seed = 214013u * seed + 2531011u;
    // The upper 16 bits give 0 to 65535, so 0 yields min and 65535 yields max. Equal bounds still
    // use up a draw, unlike in Random_Int.
    return min + ((seed >> 16) * (1.0f / 65535.0f)) * (max - min);
}

void Engine::Input_GetMousePos(float* x, float* y)
{
    if (x) *x = mouseX_;
    if (y) *y = mouseY_;
}

void Engine::Input_SetMousePos(float x, float y)
{
    // Stored at once, so Input_GetMousePos reports the new place in the same frame. Input_GetEvent
    // learns nothing of it from here.
    mouseX_ = x;
    mouseY_ = y;
    if (window_ && !headless_ && presentDest_[2] > 0) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Window units per drawable pixel: on a dense display a window 800 wide may have 1600
        // pixels, which gives 0.5.
        float sx = dw ? static_cast<float>(ww) / dw : 1, sy = dh ? static_cast<float>(wh) / dh : 1;
        float bx = x * renderer_.BackBufferScaleX(), by = y * renderer_.BackBufferScaleY();
        // The reverse of WindowToScreen. With a screen 800 wide at scale 1 and the picture 1600
        // pixels wide from pixel 100, x = 400 lands on 100 + 400 * 1600 / 800 = 900; the factor
        // 0.5 makes that 450 in the window.
        float px = presentDest_[0] + bx * presentDest_[2] / renderer_.ScreenWidth();
        float py = presentDest_[1] + by * presentDest_[3] / renderer_.ScreenHeight();
        SDL_WarpMouseInWindow(window_, static_cast<int>(px * sx), static_cast<int>(py * sy));
    }
}

bool Engine::Input_GetEvent(hgeInputEvent* event)
{
    if (events_.empty()) return false;
    // With a null pointer the oldest event is dropped unread.
    if (event) *event = events_.front();
    events_.pop_front();
    return true;
}

void Engine::PushEvent(int type, int key, int chr, int wheel)
{
    hgeInputEvent e{};
    e.type = type;
    e.key = key;
    e.chr = chr;
    e.wheel = wheel;
    // Position and modifiers are taken from the current state, so callers update those first.
    // KeyEvent does, and so the press of Shift itself already carries the Shift flag.
    e.x = mouseX_;
    e.y = mouseY_;
    e.flags = (keyState_[HGEK_SHIFT] ? HGEINP_SHIFT : 0) | (keyState_[HGEK_CTRL] ? HGEINP_CTRL : 0) |
              (keyState_[HGEK_ALT] ? HGEINP_ALT : 0);
    events_.push_back(e);
}

// With size 0 filename is a name in the game data; otherwise it points to size bytes of an encoded
// picture in memory. Both end in the same decoding. The result is 0 on failure, with the reason
// logged except for a null filename.
HTEXTURE Engine::Texture_Load(const char* filename, DWORD size, bool)
{
    if (!filename) return 0;
    // A load of a file whose picture a texture still holds shares that texture's. The data folder is part of the
    // key: the same name in another folder is another picture.
    std::string key;
    if (size == 0 && NormalizeDataPath(filename, key)) {
        // Lower case makes names that differ only in letter case meet in one key.
        key = std::string(Resource_MakePath(nullptr)) + ToLowerAscii(key);
        if (HTEXTURE shared = renderer_.ShareTexture(key)) return shared;
    }
    const void* data = filename;
    void* owned = nullptr;
    DWORD len = size;
    if (size == 0) {
        owned = Resource_Load(filename, &len);
        if (!owned) {
            System_Log("Picture %s cannot be read", filename);
            return 0;
        }
        data = owned;
    }
    ImageArgb image;
    int w = 0, h = 0;
    bool ok = false;
    // Looked at before decoding, so an oversized picture is turned away before its pixels are
    // unpacked. ok then stays false and the common failure path below runs.
    if (ImageOverPixelCap(data, len, &w, &h))
        System_Log("Picture %s is %d x %d pixels, over the limit of %llu pixels; not loaded",
                   size == 0 ? filename : "(from memory)", w, h, static_cast<unsigned long long>(kMaxImagePixels));
    else if (!(ok = DecodeImageArgb(data, len, image)))
        System_Log("Picture %s is damaged or of an unknown kind", size == 0 ? filename : "(from memory)");
    std::vector<uint8_t> encoded;
    // Copied while data is still there: the next line may free the block it points into, and a
    // picture from memory belongs to the caller.
    if (ok) encoded.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + len);
    if (owned) Resource_Free(owned);
    if (!ok) return 0;
    HTEXTURE tex = renderer_.CreateTexture(image.width, image.height, std::move(image.pixels));
    renderer_.SetTextureKey(tex, key);
    renderer_.SetTextureSource(tex, std::move(encoded));
    return tex;
}

bool Engine::System_Initiate()
{
    // A second call while running is a success without effect. A failed call takes back what it
    // had made, so it can be tried again.
    if (initiated_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("cannot start the video: ") + SDL_GetError();
        System_Log("%s", error_.c_str());
        return false;
    }
    int desktopW = 0, desktopH = 0;
    System_GetDesktopSize(&desktopW, &desktopH);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int winW = screenW_, winH = screenH_;
    if (!headless_) {
        // Made as a window in any case: full screen is applied once the window is up (below), the one way.
        flags |= SDL_WINDOW_RESIZABLE;
        // A window larger than the desktop is shown scaled down, keeping the screen's shape.
        if (desktopW > 0 && desktopH > 0 && (winW > desktopW || winH > desktopH)) {
            // The smaller factor keeps both sides within nine tenths of the desktop. A 1600 x 1200
            // screen on a 1280 x 720 desktop has 0.72 and 0.54, so the window becomes about 864 x
            // 648.
            float s = std::min(desktopW * 0.9f / winW, desktopH * 0.9f / winH);
            winW = static_cast<int>(winW * s);
            winH = static_cast<int>(winH * s);
        }
    }
    bool core = true;
    // The window's and the context's memory is the driver's.
    DriverCall driver;
    // The attributes must be set before the window is made, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // No 3.3 core profile: try a 2.1 context.
        if (window_) SDL_DestroyWindow(window_);
        // Tells the renderer which kind of context it gets. The window is made anew as well, since
        // the changed attributes do not apply to an existing one.
        core = false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    // The order matters: the GL functions are looked up with the new context current, and the
    // renderer can start only once they are found.
    if (!context_ || !gl::LoadFunctions(SDL_GL_GetProcAddress) ||
        !renderer_.Init(screenW_, screenH_, zbuffer_, core)) {
        // The error text is copied before the cleanup, whose own SDL calls could replace it.
        error_ = std::string("cannot create the drawing context: ") + SDL_GetError();
        System_Log("%s", error_.c_str());
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    renderer_.SetTextureFilter(textureFilter_);
    // Placed after the context has been created, because the driver's libraries are loaded by then
    // and can be found.
    PinLoadedLibraries();
    if (!headless_) {
        // With a numeric frame limit the swap does not wait for the display; the delay at the end
        // of each round in System_Start sets the pace.
        SDL_GL_SetSwapInterval(fpsLimit_ == HGEFPS_UNLIMITED || fpsLimit_ == HGEFPS_VSYNC ? 1 : 0);
        SDL_ShowCursor(hideMouse_ ? SDL_DISABLE : SDL_ENABLE);
    }
    // Each new window starts out windowed, also after an earlier one ended in full screen.
    fullscreenApplied_ = false;
    if (!headless_ && !windowed_) {
        // The window manager's frame, which tells how to fill the display, is known once its events are read.
        SDL_PumpEvents();
        ApplyWindowMode();
    }
    // Typed characters arrive as SDL_TEXTINPUT events, which SDL sends only while text input is
    // on.
    SDL_StartTextInput();
    System_Log("Screen: %dx%d, %s, OpenGL %s", screenW_, screenH_, headless_ ? "headless" : "window",
               reinterpret_cast<const char*>(gl::glGetString(GL_VERSION)));
    initiated_ = true;
    // The clocks start here, so the time spent on starting does not count into the first frame's
    // step.
    lastTicks_ = fpsTicks_ = SDL_GetPerformanceCounter();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Fills presentDest_ before the first events are handled, so that the first mouse positions
    // are already converted properly.
    PresentPicture(dw, dh);
    return true;
}

void Engine::System_Shutdown()
{
    // Makes a second call harmless, which happens when the game shuts down itself and the
    // destructor does so again.
    if (!initiated_) return;
    SDL_StopTextInput();
    DriverCall driver;
    // Comes first, while the context still exists, since GL objects can only be deleted through a
    // current context.
    renderer_.Shutdown();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    initiated_ = false;
}

void Engine::ApplyWindowMode()
{
    // A headless run has no display to fill: it stays windowed whatever the game asks.
    if (!window_ || headless_) return;
    const bool full = !windowed_;
    // Without this test a repeated request for full screen would store the display's size in
    // windowedRect_ and lose the window's own place.
    if (full == fullscreenApplied_) return;
    fullscreenApplied_ = full;
    if (full) {
        SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
        SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
        // A window manager frames the window and puts it into its full-screen state when asked. Without one
        // nobody would, while the video layer would take the window for as large as the display from then on
        // (the picture drawn enlarged and cut, the mouse mapped to it): the window then covers the display itself.
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                            (top > 0 || left > 0 || bottom > 0 || right > 0);
        SDL_Rect display = {0, 0, 0, 0};
        // SDL gives a negative index when it cannot tell the display; the first one is used then.
        const int index = SDL_GetWindowDisplayIndex(window_);
        const bool bounds = SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0 && display.w > 0 && display.h > 0;
        // Covering the display by hand needs its bounds, so an unframed window with unknown bounds
        // also goes the SDL way.
        if (framed || !bounds) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            fullScreenWay_ = FullScreenWay::WindowManager;
        } else {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            fullScreenWay_ = FullScreenWay::CoveringWindow;
        }
        return;
    }
    if (fullScreenWay_ == FullScreenWay::WindowManager) {
        // The window manager gives the frame back where it was; placing it again would move it by its frame.
        SDL_SetWindowFullscreen(window_, 0);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // The size is set again only when leaving full screen did not bring it back.
        if (w != windowedRect_.w || h != windowedRect_.h) SDL_SetWindowSize(window_, windowedRect_.w, windowedRect_.h);
    } else if (fullScreenWay_ == FullScreenWay::CoveringWindow) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedRect_.w, windowedRect_.h);
        SDL_SetWindowPosition(window_, windowedRect_.x, windowedRect_.y);
    }
    // The display is no longer filled, and the next switch to full screen chooses its way anew.
    fullScreenWay_ = FullScreenWay::None;
}

void Engine::System_GetWindowSize(int* width, int* height)
{
    // Before the window exists the screen size stands in for it.
    int w = screenW_, h = screenH_;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void Engine::System_GetDesktopSize(int* width, int* height)
{
    // These values hold for a headless run without GAME_DESKTOP, for a display that cannot be
    // asked, and for a GAME_DESKTOP that does not read as two positive numbers. In that last case
    // the real display is not asked either.
    int w = 1024, h = 768;
    if (const char* d = std::getenv("GAME_DESKTOP"); d && *d) {
        int dw = 0, dh = 0;
        if (std::sscanf(d, "%dx%d", &dw, &dh) == 2 && dw > 0 && dh > 0) {
            w = dw;
            h = dh;
        }
    } else if (!headless_) {
        // The game may ask before System_Initiate. The video is then started for this one question
        // and ended again, while a video that is already running is left alone.
        bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (started || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                w = mode.w;
                h = mode.h;
            }
            if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    if (width) *width = w;
    if (height) *height = h;
}

void Engine::WindowToScreen(int wx, int wy, float& x, float& y)
{
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Mouse events count in window units, but the picture is placed in drawable pixels, so the
    // position is converted first. A window of width 0 would divide by zero and keeps its raw
    // value.
    float px = ww ? wx * static_cast<float>(dw) / ww : static_cast<float>(wx);
    float py = wh ? wy * static_cast<float>(dh) / wh : static_cast<float>(wy);
    // Until a picture has been placed there is nothing to measure against, and the pixel position
    // is passed on as it is.
    if (presentDest_[2] <= 0 || presentDest_[3] <= 0) {
        x = px;
        y = py;
        return;
    }
    // With the picture 1440 pixels wide from pixel 240 and a screen 800 wide, pixel 960 becomes
    // (960 - 240) * 800 / 1440 = 400. Positions beside the picture come out negative or beyond the
    // screen and are not clamped.
    x = (px - presentDest_[0]) * renderer_.ScreenWidth() / presentDest_[2];
    y = (py - presentDest_[1]) * renderer_.ScreenHeight() / presentDest_[3];
    // Under a scaling drawing transform (the wide screen's 0.8) the mouse counts in the units drawn at that
    // scale, so that what is drawn at a position is under the mouse reported there.
    x /= renderer_.BackBufferScaleX();
    // At scale 0.8 a y of 480 becomes 600, so the reported values can exceed the screen size.
    // HandleEvent multiplies the scale back in before it tests whether the mouse is over the
    // picture.
    y /= renderer_.BackBufferScaleY();
}

void Engine::BeginFrameInput()
{
    // Clears what counts for a single frame. keyState_ and pendingChars_ are left alone because
    // they last longer, while events that the game did not fetch with Input_GetEvent are dropped
    // here.
    std::memset(keyDownEdge_, 0, sizeof(keyDownEdge_));
    std::memset(keyUpEdge_, 0, sizeof(keyUpEdge_));
    lastKey_ = 0;
    wheel_ = 0;
    frameText_.clear();
    events_.clear();
}

void Engine::KeyEvent(int key, bool down, int chr)
{
    // Keys and buttons without an engine code arrive as 0 and end here.
    if (key <= 0 || key >= 256) return;
    if (down) {
        // An edge marks a change, so a second press without a release between sets none, though it
        // is still queued as an event below.
        if (!keyState_[key]) keyDownEdge_[key] = true;
        keyState_[key] = true;
        if (key != HGEK_LBUTTON && key != HGEK_RBUTTON && key != HGEK_MBUTTON) lastKey_ = key;
    } else {
        // After a focus loss has cleared keyState_, the late release of a key gives no up edge.
        if (keyState_[key]) keyUpEdge_[key] = true;
        keyState_[key] = false;
    }
    bool mouse = key == HGEK_LBUTTON || key == HGEK_RBUTTON || key == HGEK_MBUTTON;
    PushEvent(mouse ? (down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP) : (down ? INPUT_KEYDOWN : INPUT_KEYUP), key, chr, 0);
}

void Engine::FocusChanged(bool focused)
{
    // focused_ starts as true, so the focus that a new window gains at the start calls nothing.
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        lostFocusOnce_ = true;
        // Keys let go while another window is active are not reported to this one and would
        // otherwise seem held for good. The game sees no up edges for them.
        std::memset(keyState_, 0, sizeof(keyState_));
        if (focusLostFunc_) focusLostFunc_();
    } else if (lostFocusOnce_ && focusGainFunc_) {
        focusGainFunc_();
    }
}

// Mouse buttons share the key numbering, so the same state and edge arrays serve both.
int Engine::EngineKeyOf(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return EngineKeyFromSdl(e.key.keysym.sym);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.button == SDL_BUTTON_LEFT     ? HGEK_LBUTTON
               : e.button.button == SDL_BUTTON_RIGHT  ? HGEK_RBUTTON
               : e.button.button == SDL_BUTTON_MIDDLE ? HGEK_MBUTTON
                                                      : 0;
    default: return 0;
    }
}

bool Engine::ReleasesKeyPressedThisFrame(const SDL_Event& e) const
{
    if (e.type != SDL_KEYUP && e.type != SDL_MOUSEBUTTONUP) return false;
    int key = EngineKeyOf(e);
    // Reads the edges set by the events handled so far in this frame, so it gives the right answer
    // only when asked in event order, between the calls of HandleEvent.
    return key > 0 && key < 256 && keyDownEdge_[key];
}

void Engine::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int key = EngineKeyOf(e);
        bool down = e.type == SDL_KEYDOWN;
        // The control characters that typing produces on the original platform.
        int chr = 0;
        if (down && (key == HGEK_ENTER || key == HGEK_BACKSPACE || key == HGEK_ESCAPE || key == HGEK_TAB))
            chr = key;
        // The system's key repeat renews the last key and the typed character, so that text
        // editing repeats, but it makes no new edge and no queued event.
        if (down && e.key.repeat) {
            if (key > 0) lastKey_ = key;
            if (chr) pendingChars_.push_back(chr);
            break;
        }
        KeyEvent(key, down, chr);
        if (chr) pendingChars_.push_back(chr);
        break;
    }
    case SDL_TEXTINPUT: {
        frameText_ += e.text.text;
        // Two characters typed within one frame are both in Input_GetText for that frame, while
        // Input_GetChar gives them one by one over two frames.
        for (int cp : DecodeUtf8(e.text.text)) pendingChars_.push_back(cp);
        break;
    }
    case SDL_MOUSEMOTION:
        WindowToScreen(e.motion.x, e.motion.y, mouseX_, mouseY_);
        // The scale is multiplied back in: at 0.8 on a screen 800 wide, x = 900 stands for 720 and
        // is still inside.
        mouseOver_ = mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ * renderer_.BackBufferScaleX() < renderer_.ScreenWidth() &&
                     mouseY_ * renderer_.BackBufferScaleY() < renderer_.ScreenHeight();
        PushEvent(INPUT_MOUSEMOVE, 0, 0, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int key = EngineKeyOf(e);
        // The position is brought up to date before KeyEvent, so that the queued click carries the
        // place where it happened.
        WindowToScreen(e.button.x, e.button.y, mouseX_, mouseY_);
        KeyEvent(key, e.type == SDL_MOUSEBUTTONDOWN, 0);
        break;
    }
    case SDL_MOUSEWHEEL:
        // Several turns within a frame add up for Input_GetMouseWheel, while each queued event
        // keeps its own amount.
        wheel_ += e.wheel.y;
        PushEvent(INPUT_MOUSEWHEEL, 0, 0, e.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(true);
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseOver_ = false;
        else if (e.window.event == SDL_WINDOWEVENT_ENTER) mouseOver_ = true;
        break;
    default:
        break;
    }
}

void Engine::Input_Script(const std::vector<ScriptedInput>& events)
{
    script_.insert(script_.end(), events.begin(), events.end());
    // Only the part not yet applied is sorted, so scriptPos_ stays valid. The stable sort keeps
    // events of one frame in the order given, which matters for a move followed by a press.
    std::stable_sort(script_.begin() + static_cast<long>(scriptPos_), script_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
}

void Engine::Input_Reset()
{
    BeginFrameInput();
    // Held keys are forgotten without up edges. The mouse position and focused_ stay as they are.
    std::memset(keyState_, 0, sizeof(keyState_));
    frameChar_ = 0;
    pendingChars_.clear();
    heldEvents_.clear();
    script_.clear();
    scriptPos_ = 0;
}

void Engine::ApplyScripted(int frame)
{
    // Events whose frame has already passed are applied too, so an event added late takes effect
    // at the next frame instead of blocking those behind it. Unlike window events, a release is
    // not held back here: press and release scripted for one frame leave both edges set but the
    // key up.
    while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
        const ScriptedInput& e = script_[scriptPos_++];
        switch (e.kind) {
        case ScriptedInput::Move:
            // Scripted positions are already in the game's units and skip the conversion from the
            // window.
            mouseX_ = e.x;
            mouseY_ = e.y;
            mouseOver_ = true;
            PushEvent(INPUT_MOUSEMOVE, 0, 0, 0);
            break;
        case ScriptedInput::Press: KeyEvent(e.key, true, 0); break;
        case ScriptedInput::Release: KeyEvent(e.key, false, 0); break;
        case ScriptedInput::Wheel:
            wheel_ += e.wheel;
            PushEvent(INPUT_MOUSEWHEEL, 0, 0, e.wheel);
            break;
        case ScriptedInput::KeyDown:
        case ScriptedInput::KeyUp: {
            bool down = e.kind == ScriptedInput::KeyDown;
            // Gives the same four control characters as HandleEvent, so that scripted keys type
            // like real ones.
            int chr = (down && (e.key == HGEK_ENTER || e.key == HGEK_BACKSPACE || e.key == HGEK_ESCAPE ||
                                e.key == HGEK_TAB)) ? e.key : 0;
            KeyEvent(e.key, down, chr);
            if (chr) pendingChars_.push_back(chr);
            break;
        }
        case ScriptedInput::Text:
            frameText_ += e.text;
            for (int cp : DecodeUtf8(e.text)) pendingChars_.push_back(cp);
            break;
        case ScriptedInput::FocusLost: FocusChanged(false); break;
        case ScriptedInput::FocusGained: FocusChanged(true); break;
        }
    }
}

void Engine::UpdateTiming()
{
    uint64_t now = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (fixedDelta_ > 0) {
        delta_ = fixedDelta_;
        // A step of one sixtieth of a second is reported as 60, whatever the real speed is.
        fps_ = static_cast<int>(std::lround(1.0 / fixedDelta_));
    } else {
        // A stalled loop (a dragged window, a debugger) must not hand the game a huge step.
        delta_ = static_cast<float>(std::min(0.1, (now - lastTicks_) / freq));
        ++fpsFrames_;
        // The rate is renewed once at least a second has passed and stands still in between.
        if ((now - fpsTicks_) / freq >= 1.0) {
            fps_ = fpsFrames_;
            fpsFrames_ = 0;
            fpsTicks_ = now;
        }
    }
    // System_Start also reads this as the start of the frame when it works out how long to wait.
    lastTicks_ = now;
    // The sum of the steps and not the clock: after a stall, whose step is capped at 0.1, it falls
    // behind real time.
    time_ += delta_;
}

void Engine::TakeCaptures()
{
    auto it = captures_.find(frame_);
    if (it == captures_.end()) return;
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    // The picture is read back once and then written to each of the frame's files.
    if (!renderer_.ReadPixels(0, pixels, w, h)) return;
    for (const std::string& file : it->second)
        if (!WritePngArgb(file, pixels.data(), w, h)) System_Log("GAME_CAPTURE: cannot write %s", file.c_str());
}

// Runs the frames until the game, the player or GAME_FRAMES ends them. Each round goes through
// window events, scripted input, timing, the frame function, the render function and the captures,
// in that order. The result is false only when the loop could not begin.
bool Engine::System_Start()
{
    if (!initiated_) {
        error_ = "System_Start: System_Initiate wasn't called";
        System_Log("%s", error_.c_str());
        return false;
    }
    if (!frameFunc_) {
        error_ = "System_Start: No frame function defined";
        System_Log("%s", error_.c_str());
        return false;
    }
    // A quit posted in an earlier run must not end this one after its first frame.
    quitPosted_ = false;
    for (;;) {
        BeginFrameInput();
        bool quit = false;
        // A release that follows its press within one frame waits for the next frame, with every event after
        // it, so that a quick click or tap is seen down for a frame and then up, in its order.
        std::deque<SDL_Event> events;
        // The events held back in the last frame go first, ahead of the new ones, which keeps the
        // order in which they happened.
        events.swap(heldEvents_);
        SDL_Event polled;
        while (SDL_PollEvent(&polled)) events.push_back(polled);
        for (const SDL_Event& e : events) {
            // When a press and its release arrive together, the press is handled now and the
            // release is stored; from then on each later event is stored as well, even a request
            // to quit. BeginFrameInput clears the edge next round, so the release passes then.
            if (!heldEvents_.empty() || ReleasesKeyPressedThisFrame(e)) {
                heldEvents_.push_back(e);
            } else if (e.type == SDL_QUIT) {
                // The exit function can refuse by returning false, and the loop goes on. Without
                // one the request is granted.
                if (!exitFunc_ || exitFunc_()) quit = true;
            } else {
                HandleEvent(e);
            }
        }
        if (quit) break;
        if (!focused_ && !dontSuspend_ && !headless_) {
            // An inactive window waits, as the original engine did, and keeps its last (black) frame.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarts the measuring, so that the first frame after the wait does not count the
            // time spent waiting.
            lastTicks_ = SDL_GetPerformanceCounter();
            continue;
        }
        // Only rounds that are played count, so neither the script nor the frame limit moves on
        // while the window waits. The first frame is number 1.
        ++frame_;
        ApplyScripted(frame_);
        frameChar_ = 0;
        if (!pendingChars_.empty()) {
            // Taken after the scripted input, so a character scripted for this frame can be
            // reported in it if no other is waiting.
            frameChar_ = pendingChars_.front();
            pendingChars_.pop_front();
        }
        UpdateTiming();
        // A frame function that returns true ends the run at once: this frame is neither drawn nor
        // captured.
        if (frameFunc_()) break;
        if (renderFunc_) renderFunc_();
        TakeCaptures();
        // The textures freed before the last frame are deleted at its start and let go by the driver at its end.
        if (returnFreeMemory_ > 0 && --returnFreeMemory_ == 0) ReturnFreeHeapMemory();
        if (memoryEvery_ > 0 && frame_ % memoryEvery_ == 0) System_Trace("memory", MemoryTraceLine().c_str());
        if (quitPosted_) break;
        // Tested at the end, so the last frame is drawn and its captures are written before the
        // run stops.
        if (maxFrames_ > 0 && frame_ >= maxFrames_) break;
        if (!headless_ && fpsLimit_ > 0) {
            double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            double spent = (SDL_GetPerformanceCounter() - lastTicks_) / freq;
            // With a limit of 50 frames a second and 5 ms of work, 20 - 5 = 15 ms are left to
            // wait. The delay is cut to whole milliseconds.
            double wait = 1.0 / fpsLimit_ - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    return true;
}

bool Engine::Gfx_BeginScene(HTARGET target)
{
    if (!renderer_.BeginScene(target)) return false;
    inScene_ = true;
    // Remembered for Gfx_EndScene, which is not told which target it closes.
    sceneTarget_ = target;
    return true;
}

void Engine::Gfx_EndScene()
{
    if (!inScene_) return;
    renderer_.EndScene();
    inScene_ = false;
    // Scenes drawn into a texture end here. Only a scene on the back buffer goes on to be shown
    // and closes the renderer's frame, so a frame may hold several target scenes before it.
    if (sceneTarget_ != 0) return;
    int dw = 0, dh = 0;
    // Asked anew each time, because the player can resize the window between two frames.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    DriverCall driver;
    if (headless_) {
        // The offscreen swap does nothing; without a flush the driver's queue only grows.
        gl::glFlush();
    } else {
        PresentPicture(dw, dh);
        SDL_GL_SwapWindow(window_);
    }
    renderer_.EndFrame();
}

void Engine::PresentPicture(int drawableWidth, int drawableHeight)
{
    // Present writes the new place over presentDest_, so the old one is saved first to tell
    // whether the picture moved.
    const int before[4] = {presentDest_[0], presentDest_[1], presentDest_[2], presentDest_[3]};
    renderer_.Present(drawableWidth, drawableHeight, presentDest_);
    if (!headless_ && std::memcmp(before, presentDest_, sizeof before) != 0)
        System_Trace("picture-placed", (std::to_string(presentDest_[0]) + " " + std::to_string(presentDest_[1]) + " " +
                                        std::to_string(presentDest_[2]) + " " + std::to_string(presentDest_[3]))
                                           .c_str());
}

void Engine::System_SimulateDeviceLoss()
{
    if (!initiated_) return;
    // The game is told before the targets are lost and called again afterwards, so that it can
    // draw their contents anew once the loss is complete.
    if (deviceLostFunc_) deviceLostFunc_();
    renderer_.LoseTargets();
    if (gfxRestoreFunc_) gfxRestoreFunc_();
}

}  // namespace

hgeEngine* hgeCreate(int version)
{
    // A caller that asks for a different interface version gets null instead of an object whose
    // methods may not match.
    if (version != HGE_VERSION) return nullptr;
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (g_engine) {
        // Each successful call hands out a reference of its own and needs its own Release.
        g_engine->AddRef();
        return g_engine;
    }
    // A new engine already counts one reference, so none is added here.
    g_engine = new Engine();
    return g_engine;
}
