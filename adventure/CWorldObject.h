#pragma once
// One thing placed in a hidden-object scene: a sprite, an animation, a cut-scene movie, a GUI control drawn
// among the objects, or a match-3 piece. The hidden-object world creates, places and destroys them; the
// scene placer copies the per-object values of the scene document into the public members.
#include <cstdint>
#include <memory>
#include <string>

#include "ObjectDescFormat.h"
#include "hgeVector.h"

class CScaleEffect;
class CScaleFadeEffect;
class ParticleSystem;

class CWorldObject {
public:
    // Effect modes.
    static constexpr int kNoEffect = 0;
    static constexpr int kFoundEffect = 1;
    static constexpr int kPulseEffect = 2;

    CWorldObject();
    virtual ~CWorldObject();
    CWorldObject(const CWorldObject&) = delete;
    CWorldObject& operator=(const CWorldObject&) = delete;

    virtual bool InitByName(const char* name);
    virtual bool InitFromDescription(THidingObjectDesc* description) = 0;
    virtual void Release();
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;
    // x, y in world units (screen units relative to the window for a close-up window's objects).
    virtual bool HitTest(float x, float y) = 0;
    virtual void SetPosition(float x, float y);
    // Base: leaves the world at once, without an effect.
    virtual void StartFoundEffect();
    virtual void RemoveFromWorld();
    virtual void Pulse();
    virtual hgeVector GetPosition() const;
    virtual THidingObjectDesc* GetDescription() const;
    virtual void SetAnimIdle(float seconds);
    virtual float GetAnimIdle() const;
    virtual void SetAnimBegin(float seconds);
    virtual float GetAnimBegin() const;
    virtual void GetName(std::string* name) const;
    virtual void AttachParticle(const char* particleName);

    void FireParticle();
    void StopParticle();
    std::string GetInventoryObjectName() const { return inventoryObject; }

    // The identity order of the world's object sets: creation order, the same in every run.
    uint64_t Serial() const { return serial_; }
    // World objects alive in the process: leak checks.
    static int LiveCount();

    bool locked = true;  // picks the found effect's trail colour
    float scale = 1.0f;
    float x = 0.0f, y = 0.0f;
    ParticleSystem* particle = nullptr;  // the particle registry's
    bool silhouetteRequest = false;      // drawn once as the silhouette, then cleared
    bool manualRender = false;
    CWorldObject* link = nullptr;  // cleared by the world when the target leaves it
    std::string inventoryObject;
    int clickType = 0;
    float drawOffsetX = 0.0f, drawOffsetY = 0.0f;
    bool fadingIn = false;
    int subSubLocation = 0;  // the close-up window the object belongs to; 0 = the main scene
    float rotation = 0.0f;
    int type = -1;
    THidingObjectDesc* description = nullptr;
    bool hide = false;
    int renderOrder = 0;
    int initialRenderOrder = -1;
    std::unique_ptr<CScaleFadeEffect> foundEffect;
    std::unique_ptr<CScaleEffect> pulseEffect;
    int effectMode = kNoEffect;
    int hideType = 0;  // 1: drawn only in the glass view
    bool loop = false;
    int receiverMutex = 0;    // above 0: hidden and never hit
    int combiMutex = 0;
    int hideMutexSecret = 0;  // the secret group that finding this object reveals
    int hideObjectMutex = 0;  // a hidden secret's group; -1 once revealed
    float secretTimer = 0.0f;
    float alpha = 255.0f;
    int bonusScore = 0;
    int layer = 0;

private:
    uint64_t serial_;
};

// Orders the world's object sets by identity.
struct WorldObjectIdentityOrder {
    bool operator()(const CWorldObject* a, const CWorldObject* b) const { return a->Serial() < b->Serial(); }
};
