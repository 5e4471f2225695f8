#pragma once
// A gadget behaviour attached to a body's entity: made by kind name from the body's description, ticked at
// the fixed physics rate and drawn with its entity. The base gives every ability its effect handles over the
// animation manager, its recorded draws for the replay, its attachment point and the ability sound rule.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "EntityFormat.h"
#include "SpriteDrawQueue.h"
#include "b2Math.h"

class CSpriteEffect;
class ParticleSystem;
struct InstrumentTemplate;
struct b2Body;

// Positions in kAbilityKindNames.
namespace AbilityKind {
enum : int {
    Body = 0,
    Magnet = 1,
    Lazer = 2,
    Mirror = 3,
    Chain = 4,
    MagnetInfluence = 5,  // a plain base: marks a body that magnets attract
    Gravitation = 6,
    Dynamit = 7,
    Shield = 8,    // a plain base: marks a body that shields explosions
    AntiBoom = 9,  // a plain base: marks a body that explosions do not destroy
    Pinion = 10,
    Mine = 11,
    Conveyor = 12,
    Fan = 13,
    Transformer = 14,
    Socket = 15,
    Engine = 16,
    InTeleport = 17,
    OutTeleport = 18,
    Lever = 19,
    Switcher = 20,
    Rocket = 21,
    AntiGrav = 22,
    BlackHole = 23,
    LazerTimer = 24,
};
}

// A sub-rectangle of a texture, in texels.
struct TextureRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class CBaseAbility {
public:
    using EffectHandle = int;
    static constexpr EffectHandle kNoEffect = -1;

    CBaseAbility() = default;
    // Erases the playback state of every effect handle.
    virtual ~CBaseAbility();
    CBaseAbility(const CBaseAbility&) = delete;
    CBaseAbility& operator=(const CBaseAbility&) = delete;

    // The slots every ability has, in this order; the base does nothing but where noted.
    virtual void Update(float dt);
    virtual void Init();
    // Empties the recorded draws; every override calls it first.
    virtual void Render();
    virtual void Mirror();
    virtual void Explode();
    virtual void BeginLink();
    virtual bool IsLinkable();
    virtual void EndLink();
    virtual void OnRemoved();
    virtual void CancelLink();
    virtual void Rotate(float angle);
    virtual bool NeedsPower();
    virtual void Reserved();

    // Effect handles; every operation ignores kNoEffect and handles it never gave out.
    // kNoEffect for a null name or an undeclared one.
    EffectHandle CreateEffect(const char* declarationName);
    bool PlayEffect(EffectHandle handle, bool play);
    void RewindEffect(EffectHandle handle);
    void UpdateEffect(EffectHandle handle, float dt);
    void SetEffectForward(EffectHandle handle, bool forward);
    TextureRect GetEffectFrameRect(EffectHandle handle) const;
    void SetEffectFrameRect(EffectHandle handle, float tx, float ty, float w, float h);
    b2Vec2 GetEffectHotSpot(EffectHandle handle) const;
    void SetEffectHotSpot(EffectHandle handle, float x, float y);
    // At a screen position; recorded while the simulation runs.
    void DrawEffect(EffectHandle handle, float x, float y, float rotation);

    // A self-running copy owned by this ability; the key stays empty for an undeclared name.
    AnimationKey SpawnEffect(const char* declarationName, float x, float y, float rotation);
    bool RestartSpawnedEffect(const AnimationKey& key);

    // At a world position, scale 1; nothing for a prototype body. The rectangle only goes into the record
    // (null: the sprite's own).
    void DrawSpriteEffect(CSpriteEffect* effect, float x, float y, float rotation, const TextureRect* rect);
    // At the view's zoom; nothing for a prototype body.
    void DrawParticles(ParticleSystem* system);

    // Body position plus (dx, dy) turned with the body.
    b2Vec2 GetPointAt(float dx, float dy) const;
    // The ability point: GetPointAt(DX, DY).
    b2Vec2 GetPoint() const;

    // The draws of the last frame while the simulation ran, for the replay.
    std::vector<QueuedParticle> particleRecords;
    std::vector<AnimationRenderRecord> animationRecords;
    std::vector<QueuedSprite> spriteRecords;
    // The description's texts, each ability giving them its own meaning.
    std::string param1, param2, param3, param4, param5, param6, param7, param8, param9, param10;
    b2Body* body = nullptr;
    float maxRadiusEffect = 0.0f;
    float DX = 0.0f;
    float DY = 0.0f;
    int kind = -1;  // AbilityKind; -1 until attached
    InstrumentTemplate* bodyTemplate = nullptr;
    EffectHandle nextEffectHandle = 0;

    struct Effect {
        AnimationState* state = nullptr;
        AnimationKey key;
        // The manager keeps one frame rectangle per declaration, so each handle keeps its own.
        TextureRect frameRect;
    };
    std::map<EffectHandle, Effect> effects;

private:
    const Effect* FindEffect(EffectHandle handle) const;
    Effect* FindEffect(EffectHandle handle);
    bool DrawsForPrototype() const;
};

// Builds the body entity's abilities from the template's description, one plain base ability last; each is
// initialised as it joins. Nothing for a null body or one without an entity.
void AttachBodyAbilities(b2Body* body, InstrumentTemplate* bodyTemplate);

// The fixed-rate tick, once per step of the world holder: every entity's abilities in body-list order, except
// those of prototype bodies and of bodies of kind 4; an entity gets its shape mesh on its first tick.
void TickBodyAbilities(float dt, int iterations);

// Explode on every ability of the body except the one given.
void ExplodeBodyAbilities(b2Body* body, CBaseAbility* except);

// The ability sound rule: by name, at the current profile's sound volume (0 while the window lacks focus);
// nothing without the sound or a current profile. The channel, or -1 when nothing played.
int PlayAbilitySound(const char* name, bool loop = false);
