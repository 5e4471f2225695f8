#pragma once
// Helpers of the drawing tests: a file-system module over the working directory that remembers what was
// asked of it, the animation fixture written into a scratch folder, and pixel checks.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataPath.h"
#include "Engine.h"
#include "EngineGlobal.h"
#include "PresentTestUtil.h"
#include "VfsInterface.h"

// Serves files of the working directory as the module does (data paths, any letter case) while it lives.
class DiskVfs {
public:
    DiskVfs() : previous_(g_Vfs)
    {
        Requests().clear();
        table_.LoadFile = &Load;
        table_.FreeFile = &Free;
        table_.Init = [] { return true; };
        table_.IsPackMode = [] { return false; };
        table_.SetPackMode = [](bool) {};
        g_Vfs = &table_;
    }
    ~DiskVfs() { g_Vfs = previous_; }
    DiskVfs(const DiskVfs&) = delete;
    DiskVfs& operator=(const DiskVfs&) = delete;

    // Every path asked for, in order.
    static std::vector<std::string>& Requests()
    {
        static std::vector<std::string> requests;
        return requests;
    }
    static bool WasRequested(const std::string& path)
    {
        for (const std::string& r : Requests())
            if (r == path) return true;
        return false;
    }

private:
    static void* Load(const char* path, DWORD* size)
    {
        Requests().emplace_back(path ? path : "");
        const std::string real = ResolveDataPath(path ? path : "");
        if (real.empty() || std::filesystem::is_directory(real)) return nullptr;
        std::ifstream in(real, std::ios::binary);
        if (!in) return nullptr;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (!buffer) return nullptr;
        std::memcpy(buffer, bytes.data(), bytes.size());
        buffer[bytes.size()] = 0;
        if (size) *size = static_cast<DWORD>(bytes.size());
        return buffer;
    }
    static void Free(void** buffer)
    {
        if (!buffer) return;
        std::free(*buffer);
        *buffer = nullptr;
    }

    VfsInterface table_{};
    VfsInterface* previous_;
};

// Every drawing test of the program runs on one back buffer of this size (it keeps its first size).
inline constexpr int kDrawWidth = 128;
inline constexpr int kDrawHeight = 96;

// A texture of the given pixels (ARGB rows), made on the running engine.
inline HTEXTURE MakeTexture(int w, int h, const std::function<DWORD(int x, int y)>& pixel)
{
    HTEXTURE t = g_Hge->Texture_Create(w, h);
    DWORD* p = g_Hge->Texture_Lock(t, false);
    const int pitch = g_Hge->Texture_GetWidth(t);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * pitch + x] = pixel(x, y);
    g_Hge->Texture_Unlock(t);
    return t;
}

// Frame colours of the test strip (see tests/fixtures/animations/Data/Anim/anim.res).
inline constexpr DWORD kStripRow0[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
inline constexpr DWORD kStripRow1[3] = {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
inline constexpr DWORD kStripBig[2] = {0xFFFF8000, 0xFF808080};

// Copies tests/fixtures/animations into the scratch folder and draws Data/Anim/strip.png (64 x 32).
inline void WriteAnimationFixture(ScratchFolder& scratch)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "tests/fixtures/animations";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        scratch.Write(fs::relative(entry.path(), root).string(),
                      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    std::vector<uint32_t> px(64 * 32, 0);
    auto fill = [&](int x0, int y0, int w, int h, uint32_t c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) px[static_cast<size_t>(y) * 64 + x] = c;
    };
    for (int f = 0; f < 4; ++f) fill(f * 8, 0, 8, 8, kStripRow0[f]);
    for (int f = 0; f < 3; ++f) fill(f * 8, 8, 8, 8, kStripRow1[f]);
    for (int f = 0; f < 2; ++f) fill(f * 16, 16, 16, 16, kStripBig[f]);
    scratch.WritePng("Data/Anim/strip.png", px, 64, 32);
}

// The pixel at (x, y) of a capture.
inline DWORD PixelAt(const std::vector<DWORD>& px, int width, int x, int y)
{
    return px[static_cast<size_t>(y) * width + x];
}

// Colours compared channel by channel (alpha ignored: the screen is opaque) within a small tolerance.
inline ::testing::AssertionResult NearColour(DWORD got, DWORD want, int tolerance = 3)
{
    for (int s = 0; s < 24; s += 8) {
        const int a = static_cast<int>((got >> s) & 0xFF), b = static_cast<int>((want >> s) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), "%08X, wanted %08X", got, want);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

#include "AnimationManager.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"

// The headless engine in a scratch folder holding the animation fixture, its declarations loaded.
class AnimationFixture : public ::testing::Test {
protected:
    static constexpr const char* kList = "data/anim/Animations.xml";

    void SetUp() override
    {
        StartHeadless(kDrawWidth, kDrawHeight);
        ViewTransform::Reset();
        ResetWorldDrawHooks();
        AnimationManager::Reset();
        WriteAnimationFixture(scratch_);
        AnimationManager::LoadAnimations(kList);
    }
    void TearDown() override
    {
        AnimationManager::Reset();
        ResetWorldDrawHooks();
        ViewTransform::Reset();
    }

    // The instance's own playback state; a default one when there is none.
    static AnimationState StateOf(AnimationHandle handle)
    {
        AnimationKey key;
        if (!AnimationManager::GetHandleKey(handle, &key)) return AnimationState();
        const AnimationState* state = AnimationManager::FindState(key);
        return state ? *state : AnimationState();
    }

    ScratchFolder scratch_;
    DiskVfs vfs_;
};

// Installs a physics mode whose simulation runs (or not) for as long as the object lives.
class SimulationRunning {
public:
    explicit SimulationRunning(bool running = true)
    {
        Running() = running;
        PhysicsModeHooks hooks;
        hooks.isSimulationStopped = [] { return !Running(); };
        InstallPhysicsModeHooks(hooks);
    }
    ~SimulationRunning() { InstallPhysicsModeHooks(PhysicsModeHooks()); }
    static bool& Running()
    {
        static bool running = false;
        return running;
    }
};
