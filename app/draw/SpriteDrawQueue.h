#pragma once
// The back-render pass of the scenes: the hidden-object world and the physics world's bodies, then what the
// physics gadgets queued while they were drawn (sprites, then particle systems), the animation manager's spawned
// animations and the gadget tree of the body being linked. The request lists stay readable after a flush until
// the next one: the physics level records them for its replays. One static object.
#include <optional>
#include <vector>

#include "Engine.h"
#include "ParticleSystem.h"

class hgeSprite;
struct b2Body;

// A sprite to draw later, at a world position, cut to a texture rectangle.
struct QueuedSprite {
    hgeSprite* sprite = nullptr;
    float x = 0, y = 0;
    float rotation = 0;
    float hscale = 1, vscale = 1;
    DWORD colour = 0xFFFFFFFF;
    float textureX = 0, textureY = 0, textureWidth = 0, textureHeight = 0;
};

// A particle system to draw later, with its place and description as they were when it was queued.
struct QueuedParticle {
    ParticleSystem* system = nullptr;
    float x = 0, y = 0;
    ParticleSystemInfo info;
    int alpha = 255;
    bool alphaGiven = false;
};

class SpriteDrawQueue {
public:
    // Each rectangle value not given is the sprite's current one. Nothing for a null sprite.
    static void QueueSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                            DWORD colour, std::optional<float> textureX = std::nullopt,
                            std::optional<float> textureY = std::nullopt,
                            std::optional<float> textureWidth = std::nullopt,
                            std::optional<float> textureHeight = std::nullopt);
    // Nothing for a null system or while the physics simulation is stopped.
    static void QueueParticle(ParticleSystem* system, std::optional<int> alpha = std::nullopt);

    // The physics scene's back render: a flush, with the physics world's debug view after the queued sprites while
    // the world-debug flag is set.
    static void Render();
    // The hidden-object scene's back render.
    static void Flush();
    // The frame function's step; nothing is ever queued for it.
    static void Update(float dt);

    // The body whose gadgets are being linked, set and cleared by the placement tools; null for none.
    static void SetLinkBody(b2Body* body);
    static b2Body* GetLinkBody();
    // True only while the link body's tree is drawn (the pinion gadget draws differently then).
    static bool IsTreePass();

    // Off at start; the physics scene's key D switches it together with the bodies' debug meshes.
    static void SetWorldDebug(bool on);
    static bool IsWorldDebug();

    static const std::vector<QueuedSprite>& GetQueuedSprites();
    static const std::vector<QueuedParticle>& GetQueuedParticles();
    // Empty lists, no link body (tests).
    static void Reset();
};
