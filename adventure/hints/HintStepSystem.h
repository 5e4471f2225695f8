#pragma once
// The guided hints: the running game's behaviour file holds blocks of steps, all running side by side. Each
// step waits for the event its "type_action" names, then shows the floating window "hint_splash" laid out by its
// "hint_desc", and waits for the event its "close_type" names (or for the player's answer) before its block goes
// on to the next step. Block 0's step is the one kept with the saved game. The driver runs once a frame, after
// the GUI's update; while the current profile has turned hints off nothing is evaluated.
#include <memory>
#include <string>
#include <vector>

#include "HintFormat.h"
#include "PhysicsBodyQuery.h"

class CBaseGui;
class CHintDialog;
class hgeResourceManager;

class HintStepSystem {
public:
    static constexpr const char* kSplashName = "hint_splash";
    static constexpr const char* kActivateSound = "hint_activate";

    static HintStepSystem& Instance();

    // The player's answer in the window: 0 ok, 1 yes (hints stay on), 2 no (hints off for the profile); block 0
    // goes on and the window closes.
    void OnHintAnswer(int answer);
    // Block 0 goes on to its next step; false without blocks.
    bool AdvanceFirstBlock();
    // Block 0 goes on at the end of this frame's pass.
    void RequestAdvance() { advanceRequest_ = true; }
    void ClearAdvanceRequest() { advanceRequest_ = false; }
    // Every step's event kinds by name and its sprites from the hint resources.
    void ResolveSteps();
    // Whether no placed object of the type is idle: each one found or pulsing, or none placed.
    static bool AllOfTypeFound(const std::string& type);

    std::vector<TBlockHint>& Blocks() { return blocks_; }
    bool AdvanceRequested() const { return advanceRequest_; }
    // Blocks, resources and the request dropped (tests).
    void Reset();

private:
    friend bool LoadHintBehavior(const char* path, const char* resourcePath);

    bool advanceRequest_ = false;
    std::vector<TBlockHint> blocks_;
    std::unique_ptr<hgeResourceManager> resources_;
    // Kept from frame to frame for the physics tests.
    std::vector<PhysicsBodyView> bodies_;
    friend bool TestHintStep(TStepHint& step);
};

// Replaces the behaviour by the file's (the game flow calls it when a game starts): the old steps and
// resources go, the window closes. False without "hint_splash", for an empty path, a file that cannot be read or
// another root, and without a running game; block 0 then resumes at the running game's saved hint step.
bool LoadHintBehavior(const char* path, const char* resourcePath);
// The frame's pass over every block.
void UpdateHintSteps(float dt);
// The event the step waits for now (its showing event before it is shown, its closing one after).
bool TestHintStep(TStepHint& step);
// The window filled from the step's layout and opened, or closed.
void ShowHintStep(const TStepHint& step, bool show);
// The hidden-object scene binds the window's three buttons to the answers when it starts.
void BindHintSplashButtons();
// The "upper_gui" flag of the step the window shows; false for anything but the hint window.
bool HintSplashUpperGui(const CBaseGui* splash);

// Start-up: the reports of the toolkit and the games reach the driver, and the shell's frame and render
// functions run it.
void InstallHintStepSystem();
