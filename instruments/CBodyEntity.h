#pragma once
// The entity of a body: draws the body's sprite and current render block, advances its animations and
// records the frames it draws while the simulation runs.
#include "CBaseEntity.h"

struct ForceRecord;
struct ShapeMesh;
struct b2Body;

// A shadow is drawn this far left of and below the body.
inline constexpr float ShadowOffset = 8.0f;

class CBodyEntity : public CBaseEntity {
public:
    explicit CBodyEntity(b2Body* body);
    // Frees the shape meshes, then the base deletes the abilities. The body is not touched.
    ~CBodyEntity() override;

    void LoadSprites() override;
    void BuildRenderBlocks() override;
    void ResetAnimation(const AnimationKey& key) override;
    void Render() override;
    void Update(float dt) override;
    virtual void RenderShadow();

    void RenderBody(bool withAnimations);
    void RenderBlock(bool shadow, bool withAnimations);
    void DrawEntitySprite(hgeSprite* sprite, bool shadow);
    void RenderAnimation(const AnimationKey& key, bool shadow);

    b2Body* body;
    bool hasSprites = false;  // the body or the shadow sprite was found
    ShapeMesh* shapeMeshes = nullptr;  // debug outlines, made at the first ability tick
    hgeSprite* bodySprite = nullptr;
    hgeSprite* shadowSprite = nullptr;
    int materialId = 0;      // carried through save and load only
    float spriteCrop = 0.0f;  // pixels cut from the top of the body sprite
    ForceRecord* forceRecords = nullptr;  // head of the body's force records (tools/WorldStateBlock.h)
};

// The body's user data; null for a null body or none.
CBodyEntity* GetBodyEntity(b2Body* body);
CBaseAbility* FindBodyAbilityOfType(b2Body* body, int kind);
