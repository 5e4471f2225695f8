#pragma once
// Flashing lights such as the lightning over the main menu: a sprite that stays dark for a random pause, then
// flashes one to three times in quick succession and falls dark again. The kinds are declared in the lights
// description; scenes create instances by name and draw them; the manager animates every instance.
#include <cstdint>
#include <memory>
#include <string_view>

#include "LightWindFormat.h"
#include "hgeVector.h"

class hgeResourceManager;

constexpr const char* kLightsDescriptionPath = "data/Scripts/Lighting/Descritpion.xml";

constexpr float kLightRiseSpeedMin = 2500.0f;  // brightness per second
constexpr float kLightRiseSpeedMax = 3000.0f;
constexpr float kLightLastFallSpeed = 400.0f;  // the last fall of a burst is the slow one
constexpr int kLightFlashesMin = 1;
constexpr int kLightFlashesMax = 3;
constexpr float kLightGlowThreshold = 15.0f;  // no glow passes at or below this brightness

// One kind of light as loaded. Instances share it, so a reload never leaves one with a freed record or sprite.
struct LightKind {
    TLightDesc desc;  // its sprite belongs to resources
    std::shared_ptr<hgeResourceManager> resources;
    float minDelay = 0.0f;  // Param1 and Param2 as numbers
    float maxDelay = 0.0f;
};

struct LightInstance {
    std::shared_ptr<const LightKind> kind;
    float x = 0.0f, y = 0.0f;  // screen position of the sprite's hot spot
    uint32_t colour = 0x00FFFFFF;  // brightness << 24 | white
    float delay = 0.0f;            // seconds until the next burst
    float brightness = 0.0f;
    int flashesLeft = 0;
    float risingSpeed = 0.0f;
    float fallingSpeed = 0.0f;
    int phase = 0;  // 0 rising, 1 falling

    // The sprite in the instance's colour, and while bright the kind's additive glow passes over it.
    void Render() const;
};

// Reads the description and every light file it names; false when the description cannot be read.
bool LoadLights(const char* path);
// A new instance of the named kind at the position (the origin without one); null for a null or unknown name.
LightInstance* CreateLight(const char* name, const hgeVector* position);
// Destroys the light and clears the caller's pointer; nothing for a null pointer or light, or one the manager
// does not hold.
void RemoveLight(LightInstance** light);

class LightsManager {
public:
    LightsManager() = delete;

    static bool LoadDefault();
    // Every frame: the lights that flash (Ability 0) wait, burst and fade.
    static void Update(float dt);
    // Shut-down: destroys the instances, the kinds and their resource set.
    static void Release();

    static const LightKind* FindKind(std::string_view name);
    static size_t InstanceCount();
};
