/*
 * Draws a body's sprites, its current render block and its animations, and advances their
 * playback. LoadSprites turns names into sprites and then rebuilds the render blocks from their
 * descriptions, with an animation key for a slot that has a declaration. Render and RenderShadow
 * pick a slot of the current block by the body's enable flag, while Update advances the keys of
 * that same block. The playback state lives in AnimationManager and the blocks hold only keys to
 * it, so the states must be erased before the blocks are dropped. The lookups at the end lead from
 * a body's user data back to its entity.
 */
#include "CBodyEntity.h"

#include "CBaseAbility.h"
#include "FrameAnimation.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "ShapeMesh.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "hgeSprite.h"

namespace {

constexpr DWORD kShapeMeshColour = 0x80FF0000;

// Ids of the entities' animation keys: never reused, so keys of different entities never meet.
int g_animationKeyCounter = 0;

// Gives null for an empty name or while no library is loaded; the drawing code takes a null sprite
// as nothing to draw.
hgeSprite* LibrarySprite(const std::string& name)
{
    return g_InstrumentLibrary && !name.empty() ? g_InstrumentLibrary->GetSprite(name.c_str()) : nullptr;
}

AnimationDeclaration* Declaration(const std::string& name)
{
    return name.empty() ? nullptr : AnimationManager::GetDeclaration(name.c_str());
}

// The slot order, active body, active shadow, inactive body, inactive shadow, must match the
// declarations array in BuildRenderBlocks. The index is not checked and must be 0 to 3.
AnimationKey* BlockKeys(RenderBlock& block, int i)
{
    AnimationKey* keys[4] = {&block.activeBodyKey, &block.activeShadowKey, &block.inactiveBodyKey,
                             &block.inactiveShadowKey};
    return keys[i];
}

void EraseBlockStates(std::vector<RenderBlock>& blocks)
{
    for (RenderBlock& block : blocks)
        for (int i = 0; i < 4; ++i)
            if (BlockKeys(block, i)->declaration) AnimationManager::EraseState(*BlockKeys(block, i));
}

}  // namespace

CBodyEntity::CBodyEntity(b2Body* b) : CBaseEntity(EntityType::Body), body(b)
{
}

CBodyEntity::~CBodyEntity()
{
    FreeShapeMeshes(shapeMeshes);
    shapeMeshes = nullptr;
    // The manager would otherwise keep the playback of every entity ever made.
    EraseBlockStates(renderBlocks);
}

void CBodyEntity::LoadSprites()
{
    bodySprite = LibrarySprite(bodySpriteName);
    shadowSprite = LibrarySprite(shadowSpriteName);
    // One sprite of the two is enough, so the drawing code still tests the one it needs.
    hasSprites = bodySprite || shadowSprite;
    BuildRenderBlocks();
}

void CBodyEntity::BuildRenderBlocks()
{
    // The keys are stored in the blocks, so after the clear the manager's states could no longer
    // be found and erased.
    EraseBlockStates(renderBlocks);
    renderBlocks.clear();
    for (const TRenderBlockDesc& desc : renderBlockDescs) {
        ::RenderBlock block;
        block.activeBodySprite = LibrarySprite(desc.active_body_sprite);
        block.activeShadowSprite = LibrarySprite(desc.active_shadow_sprite);
        // Only an empty inactive name falls back to the active sprite; a name that is given is
        // looked up, and its result stands even when null.
        block.inactiveBodySprite = desc.inactive_body_sprite.empty() ? block.activeBodySprite
                                                                     : LibrarySprite(desc.inactive_body_sprite);
        block.inactiveShadowSprite = desc.inactive_shadow_sprite.empty()
                                         ? block.activeShadowSprite
                                         : LibrarySprite(desc.inactive_shadow_sprite);
        block.activeBodyAnim = Declaration(desc.active_body_anim);
        block.activeShadowAnim = Declaration(desc.active_shadow_anim);
        block.inactiveBodyAnim =
            desc.inactive_body_anim.empty() ? block.activeBodyAnim : Declaration(desc.inactive_body_anim);
        block.inactiveShadowAnim =
            desc.inactive_shadow_anim.empty() ? block.activeShadowAnim : Declaration(desc.inactive_shadow_anim);

        AnimationDeclaration* declarations[4] = {block.activeBodyAnim, block.activeShadowAnim,
                                                 block.inactiveBodyAnim, block.inactiveShadowAnim};
        for (int i = 0; i < 4; ++i) {
            AnimationKey* key = BlockKeys(block, i);
            // A slot with no declaration, or one MakeKey refuses, uses up no number. Slots that
            // share a declaration still get their own: with only a body animation named and the
            // counter at 5, slot 0 gets 5 and slot 2 gets 6.
            if (!declarations[i] || !AnimationManager::MakeKey(declarations[i], this, g_animationKeyCounter, key))
                continue;
            ++g_animationKeyCounter;
            AnimationManager::GetOrCreateState(*key);
            AnimationManager::PlayByKey(*key, true, false);
        }
        for (int i = 0; i < 4; ++i) ResetAnimation(*BlockKeys(block, i));
        renderBlocks.push_back(block);
        // The first block built replaces an index of -1. An index set earlier is kept even if no
        // block has it, which is why RenderBlock and Update test the range.
        if (currentRenderBlock == -1) currentRenderBlock = 0;
    }
}

void CBodyEntity::ResetAnimation(const AnimationKey& key)
{
    // GetOrCreateState would make a state for a key that has none, such as the key of a skipped
    // slot.
    if (!AnimationManager::FindState(key)) return;
    AnimationState* state = AnimationManager::GetOrCreateState(key);
    state->part = 0;
    state->frame = 0;
}

void CBodyEntity::Render()
{
    RenderBody(true);
    RenderAbilities(this);
}

void CBodyEntity::RenderBody(bool withAnimations)
{
    // Starts a new list of drawn frames. RenderShadow adds its frames to the same list without
    // clearing it.
    frameRecords.clear();
    if (hasSprites && bodySprite && !hidden) DrawEntitySprite(bodySprite, false);
    RenderBlock(false, withAnimations);
    if (shapeMeshes && PhysicsWorldHolder::debugDraw)
        DrawShapeMeshes(shapeMeshes, body->position, body->rotation, kShapeMeshColour);
}

void CBodyEntity::RenderBlock(bool shadow, bool withAnimations)
{
    // An index the blocks do not reach (a description naming a block it lacks) draws no block.
    if (currentRenderBlock < 0 || currentRenderBlock >= static_cast<int>(renderBlocks.size())) return;
    const ::RenderBlock& block = renderBlocks[currentRenderBlock];
    hgeSprite* sprite;
    const AnimationKey* key;
    // A disabled body shows the inactive pair of slots; sprite and key must come from the same
    // slot.
    if (body->enable) {
        sprite = shadow ? block.activeShadowSprite : block.activeBodySprite;
        key = shadow ? &block.activeShadowKey : &block.activeBodyKey;
    } else {
        sprite = shadow ? block.inactiveShadowSprite : block.inactiveBodySprite;
        key = shadow ? &block.inactiveShadowKey : &block.inactiveBodyKey;
    }
    DrawEntitySprite(sprite, shadow);
    if (withAnimations) RenderAnimation(*key, shadow);
}

void CBodyEntity::DrawEntitySprite(hgeSprite* sprite, bool shadow)
{
    if (!sprite || hidden) return;
    b2Vec2 position = body->position;
    if (shadow) position -= b2Vec2(ShadowOffset, ShadowOffset);
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    // A crop of the whole height or more leaves nothing; a negative height would draw the sprite flipped.
    if (th - spriteCrop <= 0.0f) return;
    sprite->SetTextureRect(tx, spriteCrop, tw, th - spriteCrop);
    // The draw point moves by the crop along the body's own vertical axis: with a crop of 10, an
    // unrotated body at y 100 is drawn at y 90.
    const b2Vec2 at = position + b2Mul(body->R, b2Vec2(0.0f, -spriteCrop));
    DrawSpriteAtWorld(sprite, at.x, at.y, -body->rotation, 1.0f, 1.0f, colour);
    // The full rectangle is put back, since the crop is taken from the height read at the next
    // draw and would otherwise add up.
    sprite->SetTextureRect(tx, ty, tw, th);
}

void CBodyEntity::RenderAnimation(const AnimationKey& key, bool shadow)
{
    if (hidden || !key.declaration) return;
    if (FrameAnimation* part = AnimationManager::GetCurrentPartByKey(key)) part->SetColor(colour);
    b2Vec2 position = body->position;
    if (shadow) position -= b2Vec2(ShadowOffset, ShadowOffset);
    const hgeVector world(position.x, position.y);
    hgeVector screen;
    ViewTransform::WorldToScreen(&screen, &world);
    const float rotation = -body->rotation;
    AnimationManager::RenderByKey(key, screen.x, screen.y, rotation, std::nullopt, std::nullopt);
    // Tested first so that drawing does not create a playback state.
    if (!AnimationManager::FindState(key)) return;
    AnimationState* state = AnimationManager::GetOrCreateState(key);
    state->forward = animForward;
    // Frames are recorded only while the world runs and the animation plays; a paused picture adds
    // none.
    if (PhysicsWorldHolder::stopped || !state->playing) return;
    FrameAnimation* part = AnimationManager::GetCurrentPartByKey(key);
    if (!part) return;
    frameRecords.push_back(
        AnimationManager::MakeRenderRecord(key.declaration, part, state->part, screen.x, screen.y, rotation));
}

void CBodyEntity::RenderShadow()
{
    if (hidden) return;
    if (hasSprites && shadowSprite) DrawEntitySprite(shadowSprite, true);
    RenderBlock(true, true);
}

void CBodyEntity::Update(float dt)
{
    if (currentRenderBlock < 0 || currentRenderBlock >= static_cast<int>(renderBlocks.size())) return;
    // The animations of a disabled body stand still unless animateAlways is set.
    if (!body->enable && !body->animateAlways) return;
    ::RenderBlock& block = renderBlocks[currentRenderBlock];
    // The hidden slots advance too, so a body that changes its enable flag shows the other slot at
    // its current playback position.
    for (int i = 0; i < 4; ++i) AnimationManager::UpdateByKey(*BlockKeys(block, i), dt);
}

CBodyEntity* GetBodyEntity(b2Body* body)
{
    // The user data must be null or have been stored as a CBaseEntity pointer, because the type
    // tag is read through it before the downcast.
    CBaseEntity* entity = body ? static_cast<CBaseEntity*>(body->userData) : nullptr;
    return entity && entity->type == EntityType::Body ? static_cast<CBodyEntity*>(entity) : nullptr;
}

CBaseAbility* FindBodyAbilityOfType(b2Body* body, int kind)
{
    return FindAbilityOfType(GetBodyEntity(body), kind);
}
