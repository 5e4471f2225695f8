#pragma once
// Scene kind 2: the physics puzzle levels. It makes the instrument library and the physics world, lays out the
// physics layout, steps the simulation and hands its updates and drawing to the instrument placement and the
// level session of the puzzle mode (through app/shell/PhysicsSceneHooks.h). With unpacked data it offers developer
// keys and a frame-rate text. "ButtonMenu" returns to the main menu; Escape ends the program here.
#include "CBaseScene.h"

class hgeSprite;

class CBaseGameScene : public CBaseGameInitializatorScene {
public:
    static constexpr float kOverlayAlpha = 76.8f;      // the brown veil over a rewind
    static constexpr float kOverlaySpeed = 500.0f;     // alpha per second
    static constexpr const char* kWorldScenePath = "Data/Maps/World.xml";
    static constexpr const char* kInstrumentResources = "Data/Scripts/Objects/Instruments.res";
    static constexpr const char* kInstrumentList = "Data/Scripts/Objects/Instruments.xml";
    static constexpr const char* kEditingText = "Editing Mode( Change - E )";
    static constexpr const char* kPlayText = "Play Mode( Change - E )";

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderBack() override;
    void Release() override;

    bool IsEditing() const { return editing_; }
    float OverlayAlpha() const { return overlayAlpha_; }
    bool WorldSceneLoaded() const { return worldSceneLoaded_; }

private:
    void UpdateDeveloperKeys();
    // Key went up (down for E) in this frame, from the state kept since the last frame.
    bool Released(int key, bool* held);

    bool editing_ = false;
    bool worldSceneLoaded_ = false;
    hgeSprite* overlay_ = nullptr;  // "spt_brown" of the main resource set
    float overlayAlpha_ = 0.0f;
    bool key1_ = false, key2_ = false, keyD_ = false, keyC_ = false, keyE_ = false;
};
