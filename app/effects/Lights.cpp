/*
 * Loads kinds of flashing light by name, creates instances of them and animates their brightness.
 * LoadLights fills the map of kinds; CreateLight adds an instance that shares its kind and starts
 * with a random pause. LightsManager::Update then steps the instances and packs their brightness
 * into the colour that Render draws with. Kinds and instances live in one static store, and shared
 * pointers keep a kind and its resource set alive while an instance still refers to them.
 */
#include "Lights.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

namespace {

struct Lights {
    std::map<std::string, std::shared_ptr<const LightKind>, std::less<>> kinds;
    std::vector<std::unique_ptr<LightInstance>> instances;  // creation order, so a seed repeats a run
};

Lights& TheLights()
{
    static Lights lights;
    return lights;
}

uint32_t LightColour(float brightness)
{
    // Clamping first keeps the shift inside the top byte. A brightness of 127.5 becomes alpha 127,
    // giving 0x7FFFFFFF.
    const int alpha = brightness < 0.0f ? 0 : brightness > 255.0f ? 255 : static_cast<int>(brightness);
    return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
}

float RandomFloat(float min, float max)
{
    return g_Hge ? g_Hge->Random_Float(min, max) : min;
}

void StepLight(LightInstance& light, float dt)
{
    const TLightDesc& desc = light.kind->desc;
    // While flashes are left the light alternates between rising (phase 0) and falling (phase 1),
    // and a flash is counted off when its fall reaches 0. The pause runs down only between bursts.
    if (light.flashesLeft > 0) {
        if (light.phase == 0) {
            if (!MoveTowardValue(&light.brightness, static_cast<float>(desc.MaxLightDensity), light.risingSpeed))
                light.phase = 1;
        } else {
            // The last fall uses the slow speed, so the burst dies away: at 400 per second a
            // brightness of 200 takes half a second to go. Earlier falls are as fast as the rises.
            const float speed = light.flashesLeft == 1 ? light.fallingSpeed : light.risingSpeed;
            if (!MoveTowardValue(&light.brightness, 0.0f, speed)) {
                --light.flashesLeft;
                light.phase = 0;
            }
        }
    } else {
        light.delay -= dt;
        if (light.delay <= 0.0f) {
            // The next pause is drawn now but does not count down until this burst is over, so it
            // measures darkness between bursts, not the time from start to start.
            light.delay = RandomFloat(light.kind->minDelay, light.kind->maxDelay);
            light.brightness = 0.0f;
            light.risingSpeed = RandomFloat(kLightRiseSpeedMin, kLightRiseSpeedMax);
            light.fallingSpeed = kLightLastFallSpeed;
            light.flashesLeft = g_Hge ? g_Hge->Random_Int(kLightFlashesMin, kLightFlashesMax) : kLightFlashesMin;
        }
    }
}

}  // namespace

bool LoadLights(const char* path)
{
    Lights& lights = TheLights();
    // The old kinds go before the description is read, so a failed load leaves none to create
    // from. Existing instances keep theirs.
    lights.kinds.clear();
    TLightManagerDesc description;
    if (!LoadXmlDocument(path, "LightsManager", &description)) return false;
    // All kinds of this load share one resource set, which is freed with the last kind that holds
    // it.
    auto resources = std::make_shared<hgeResourceManager>(
        description.Resources.empty() ? nullptr : description.Resources.c_str());
    for (const TLightManagerData& entry : description.Lights) {
        auto kind = std::make_shared<LightKind>();
        // A light file that fails its record is still used with what it read; only one that cannot be read
        // or has another root is left out.
        if (!LoadXmlDocument(entry.path.c_str(), "Light", &kind->desc)) continue;
        kind->resources = resources;
        kind->desc.sprite = resources->GetSprite(kind->desc.Sprite.c_str());
        // Text that does not start with a number reads as 0, which means no pause.
        kind->minDelay = std::strtof(kind->desc.Param1.c_str(), nullptr);
        kind->maxDelay = std::strtof(kind->desc.Param2.c_str(), nullptr);
        lights.kinds[entry.name] = std::move(kind);
    }
    return true;
}

LightInstance* CreateLight(const char* name, const hgeVector* position)
{
    if (!name) return nullptr;
    Lights& lights = TheLights();
    auto it = lights.kinds.find(std::string_view(name));
    if (it == lights.kinds.end()) return nullptr;
    auto light = std::make_unique<LightInstance>();
    light->kind = it->second;
    if (position) {
        light->x = position->x;
        light->y = position->y;
    }
    light->colour = LightColour(0.0f);
    light->delay = RandomFloat(it->second->minDelay, it->second->maxDelay);
    lights.instances.push_back(std::move(light));
    // The instance is allocated on its own, so this pointer stays valid when the vector grows,
    // until RemoveLight or Release destroys it.
    return lights.instances.back().get();
}

void RemoveLight(LightInstance** light)
{
    if (!light || !*light) return;
    auto& instances = TheLights().instances;
    for (auto it = instances.begin(); it != instances.end(); ++it) {
        // The light is matched by address alone, without reading through the caller's pointer.
        // Erasing keeps the others in creation order.
        if (it->get() == *light) {
            instances.erase(it);
            *light = nullptr;
            return;
        }
    }
}

void LightInstance::Render() const
{
    hgeSprite* sprite = kind ? kind->desc.sprite : nullptr;
    if (!sprite) return;
    // A dim light draws no glow: its passes would add nothing visible.
    const SpriteGlow glow{kind->desc.Emission, brightness, 0x00FFFFFF};
    DrawSprite(sprite, x, y, 0.0f, 1.0f, 0.0f, colour, brightness > kLightGlowThreshold ? &glow : nullptr);
}

bool LightsManager::LoadDefault()
{
    return LoadLights(kLightsDescriptionPath);
}

void LightsManager::Update(float dt)
{
    for (auto& light : TheLights().instances) {
        if (light->kind->desc.Ability == 0) StepLight(*light, dt);
        // Lights that do not flash stay dark.
        light->colour = LightColour(light->brightness);
    }
}

void LightsManager::Release()
{
    Lights& lights = TheLights();
    lights.instances.clear();
    lights.kinds.clear();
}

const LightKind* LightsManager::FindKind(std::string_view name)
{
    Lights& lights = TheLights();
    auto it = lights.kinds.find(name);
    return it == lights.kinds.end() ? nullptr : it->second.get();
}

size_t LightsManager::InstanceCount()
{
    return TheLights().instances.size();
}
