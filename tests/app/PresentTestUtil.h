#pragma once
// Helpers of the presentation tests: scripts held in memory, and the real engine run headless.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ResourceScript.h"

// Scripts by name, and every logged line.
class MemoryHost final : public ScriptHost {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> log;

    bool Load(const char* name, std::string& text) override
    {
        auto it = files.find(name ? name : "");
        if (it == files.end()) return false;
        text = it->second;
        return true;
    }
    void Log(const char* line) override { log.emplace_back(line); }
};

#include <gtest/gtest.h>

#include "Engine.h"

// The real engine, headless, with a back buffer of width x height (created once per process, resized after).
hgeEngine* StartHeadless(int width, int height, bool windowed = true);
// Restarts the engine in the given window mode (a headless engine keeps the mode it started with).
hgeEngine* RestartHeadless(int width, int height, bool windowed);
// The engine's resource loading goes through the file-system module in g_Vfs, as start-up routes it; off: the
// engine reads files itself again.
void RouteResourcesThroughVfs(bool on);
// Clears the back buffer, runs draw inside a scene and returns the pixels drawn.
std::vector<DWORD> Capture(const std::function<void()>& draw, int* width = nullptr, int* height = nullptr,
                           DWORD background = 0xFF000000);
// Compares with tests/fixtures/present/<name> within a per-channel tolerance. GAME_UPDATE_REFERENCES=1 writes
// the reference instead (then review and commit it).
void ExpectMatchesReference(const std::vector<DWORD>& pixels, int width, int height, const std::string& name,
                            int tolerance = 8);
// Works in a fresh empty folder (files written there are what the engine loads) until the test ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    void Write(const std::string& name, const std::string& bytes);
    void WritePng(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);

private:
    std::string previous_;
    std::string path_;
};
// Works in the sample game's data folder until the object goes.
class InSampleData {
public:
    InSampleData();
    ~InSampleData();

private:
    std::string previous_;
};
