#pragma once
// Helpers of the GUI tests: the real engine run headless with the GUI driven as the shell drives it, layout
// files held in memory, the sample game's menus served by the real file-system module, and captures compared
// with the references in tests/fixtures/gui/.
#include <functional>
#include <memory>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectsTestUtil.h"
#include "Engine.h"
#include "Fixtures.h"
#include "CBaseGui.h"
#include "GuiManager.h"
#include "MemoryVfs.h"

// Every GUI test draws into one back buffer of the virtual screen's size.
inline constexpr int kGuiScreenWidth = 1024;
inline constexpr int kGuiScreenHeight = 768;

// Scripted input; frame 1 is the first frame of the next RunGuiFrames.
ScriptedInput MoveAt(int frame, float x, float y);
ScriptedInput PressAt(int frame);
ScriptedInput ReleaseAt(int frame);
ScriptedInput KeyAt(int frame, int key);
ScriptedInput TypeAt(int frame, const std::string& utf8);
ScriptedInput WheelAt(int frame, int notches);
// Move there, press in the next frame, release in the one after.
std::vector<ScriptedInput> ClickAt(int frame, float x, float y);

// Runs count frames of the headless engine. Each frame does for the GUI what the shell's frame function does
// (the typed character and the key to the GUI, then its update), then calls afterUpdate with the frame number
// (1..count); each render draws on black what underControls draws (the scene), the control layer, the dialog
// layer, and what overDialogs draws (a game's front pass).
void RunGuiFrames(int count, const std::vector<ScriptedInput>& script,
                  const std::function<void(int frame)>& afterUpdate = {},
                  const std::function<void()>& underControls = {}, const std::function<void()>& overDialogs = {});
// The screen as the last frame of RunGuiFrames drew it (ARGB rows from the top).
std::vector<DWORD> LastScreen();
// How many pixels of the screen's rectangle differ from the colour.
int PixelsUnlike(const std::vector<DWORD>& screen, int x, int y, int width, int height, DWORD colour);

// Compares a region of a screen capture with tests/fixtures/<folder>/<name> within a per-channel tolerance.
// GAME_UPDATE_REFERENCES=1 writes the reference instead (then review and commit it).
void ExpectRegionMatchesReference(const std::vector<DWORD>& screen, int x, int y, int width, int height,
                                  const std::string& name, int tolerance = 8, const std::string& folder = "gui");

// The control tree of a top layout, one control a line, children indented.
std::string DumpLayout(int layout);

// Sounds of buttons and dialogs play only for a current profile: the tests decide whether there is one.
void SetTestProfile(bool exists, int soundVolume = 80);

// Each test: a fresh GUI on the headless engine, the file-system module replaced by files in memory and the
// engine's resource loading going through it.
class GuiMemoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layout file around the given "ctrl" entries.
    static std::string LayoutFile(const std::string& ctrls, float x = 0, float y = 0,
                                  const std::string& resources = "Data/Test/gui.res");
    // One "ctrl" entry of the given child elements.
    static std::string Ctrl(const std::string& elements) { return "<ctrl>" + elements + "</ctrl>"; }
    // A resource script and a picture for each sprite: name -> (width, height, colour).
    void AddSprite(const std::string& name, int width, int height, uint32_t colour);
    void AddPictureSprite(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);
    // The sample game's main resource set (with its font "fnt_main") and particle script, served from memory.
    void UseSampleServices();
    // The sample game's spinning coin (32 x 32 about its centre, opaque in its middle) declared under the name.
    void DeclareCoinAnimationAs(const std::string& name);
    // A control made as the loader makes one, from its parameters, appended to the current layout and
    // initialised; null when its Init fails (it stays in the layout).
    template <class T>
    T* AddControl(const std::map<std::string, std::string>& params, float x, float y, int width, int height,
                  int type = -1)
    {
        auto control = std::make_unique<T>();
        T* raw = control.get();
        PlaceNewControl(raw, params, x, y, width, height, type);
        GuiManager::GetLayout(GuiManager::GetCurrentLayout())->controls.push_back(std::move(control));
        return raw->Init() ? raw : nullptr;
    }

    MemoryVfs vfs_;
    std::string script_;
    bool sampleServices_ = false;
    bool declaredAnimations_ = false;

private:
    static void PlaceNewControl(CBaseGui* control, const std::map<std::string, std::string>& params, float x, float y,
                                int width, int height, int type);
};

// The sample game's data through the real file-system module, with its main resource set, particles,
// animations and sounds (played on a device that records them) loaded as start-up loads them.
class SampleGuiTest : public SampleDataSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // How many times the named sound has been played since the suite began.
    static int PlayCount(const char* sound);
    // The device volume of the sound's latest play; -1 when it has not played.
    static int LastPlayVolume(const char* sound);
    // The device volume of the sound's own channel (the one the background music plays on); -1 without one.
    static int OwnChannelVolume(const char* sound);
};

// Counts the channel-0 events a control fires, by code.
class EventCounter {
public:
    EventCounter() = default;
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    ~EventCounter() { Reset(); }

    void Watch(void* control, std::initializer_list<int> codes);
    int operator[](int code) const;
    // Forgets the counts and drops the subscriptions, which point into them.
    void Reset();

private:
    std::map<int, int> counts_;
};
