#pragma once
// The game side of a physics body or joint, stored as its user data: sprite names and sprites, render blocks
// (active and inactive looks with their animations), the gadget behaviours, the level-goal roles, the
// explosion it turns into, its draw priority, colour and visibility.
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Engine.h"
#include "EntityFormat.h"

class CBaseAbility;
class hgeSprite;

// One animation frame drawn while the simulation runs, kept for the replay.
using AnimationFrameRecord = AnimationRenderRecord;

// One alternative look, built from a TRenderBlockDesc; the four keys play the four animations.
struct RenderBlock {
    hgeSprite* activeBodySprite = nullptr;
    hgeSprite* activeShadowSprite = nullptr;
    hgeSprite* inactiveBodySprite = nullptr;
    hgeSprite* inactiveShadowSprite = nullptr;
    AnimationDeclaration* activeBodyAnim = nullptr;
    AnimationDeclaration* activeShadowAnim = nullptr;
    AnimationDeclaration* inactiveBodyAnim = nullptr;
    AnimationDeclaration* inactiveShadowAnim = nullptr;
    AnimationKey activeBodyKey;
    AnimationKey activeShadowKey;
    AnimationKey inactiveBodyKey;
    AnimationKey inactiveShadowKey;
};

namespace EntityType {
enum : int { Body = 0, Joint = 1 };
}

class CBaseEntity {
public:
    explicit CBaseEntity(int type);
    // Deletes the abilities in list order.
    virtual ~CBaseEntity();
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    virtual void LoadSprites() = 0;
    virtual void BuildRenderBlocks() = 0;
    virtual void ResetAnimation(const AnimationKey& key) = 0;
    virtual void Render() = 0;
    virtual void Update(float dt);

    // Entities alive in the process, and entities deleted so far: leak checks, and callers that must notice
    // an entity going while they walk the world.
    static int LiveCount();
    static int DeletedCount();

    int type;
    std::string bodySpriteName;    // "body_sprite"
    std::string shadowSpriteName;  // "shadow_sprite"
    std::string iconSpriteName;    // "icon_sprite": the instrument panel's icon
    std::vector<TRenderBlockDesc> renderBlockDescs;
    std::vector<RenderBlock> renderBlocks;
    float settingRadius = 0.0f;
    std::vector<TAbility> abilityDescs;
    std::vector<TBodyEvent> bodyEvents;
    // Blown up or swallowed: nothing of the body is drawn, and abilities skip it.
    bool hidden = false;
    int currentRenderBlock = -1;  // "used_render_blocks"
    std::vector<AnimationFrameRecord> frameRecords;
    std::string explosionName;  // "explode"
    int renderPriority = 0;     // "render_prior"
    DWORD colour = 0xFFFFFFFF;
    bool animForward = true;  // handed to the animations at each draw
    std::vector<std::unique_ptr<CBaseAbility>> abilities;
};

// Each ability's Render in list order.
void RenderAbilities(CBaseEntity* entity);
// The first ability of that kind in list order; null for a null entity or none.
CBaseAbility* FindAbilityOfType(const CBaseEntity* entity, int kind);
