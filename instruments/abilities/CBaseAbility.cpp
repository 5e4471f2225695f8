/*
 * Carries gadget behaviours from creation to explosion: attaching builds them from a template's
 * descriptions and calls Init, the tick runs Update on each world step, and an explosion is passed
 * on to a body's other abilities. An ability reaches its animations through integer handles, each
 * mapped to a key under which AnimationManager holds the playback state. The draw methods draw at
 * once and, while the simulation runs, also append to the record lists that Render empties. An
 * Update may destroy its own body and so the ability itself, which the tick allows for.
 */
#include "CBaseAbility.h"

#include <utility>
#include <vector>

#include "AbilityFactory.h"
#include "BodyHandle.h"
#include "CBodyEntity.h"
#include "CurrentProfile.h"
#include "FrameAnimation.h"
#include "InstrumentLibrary.h"
#include "ParticleSystem.h"
#include "PhysicsWorldHolder.h"
#include "ShapeMesh.h"
#include "ShellState.h"
#include "SoundManager.h"
#include "SpriteEffect.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2World.h"
#include "hgeSprite.h"

CBaseAbility::~CBaseAbility()
{
    // The manager holds the states under keys made from this object's address, so they would
    // otherwise outlast it.
    for (const auto& [handle, effect] : effects) AnimationManager::EraseState(effect.key);
}

void CBaseAbility::Update(float) {}
void CBaseAbility::Init() {}

void CBaseAbility::Render()
{
    // The draw methods only append, so without this the lists would grow frame after frame and
    // repeat old draws.
    particleRecords.clear();
    animationRecords.clear();
    spriteRecords.clear();
}

void CBaseAbility::Mirror() {}
void CBaseAbility::Explode() {}
void CBaseAbility::BeginLink() {}
bool CBaseAbility::IsLinkable()
{
    return false;
}
void CBaseAbility::EndLink() {}
void CBaseAbility::OnRemoved() {}
void CBaseAbility::CancelLink() {}
void CBaseAbility::Rotate(float) {}
bool CBaseAbility::NeedsPower()
{
    return false;
}
void CBaseAbility::Reserved() {}

const CBaseAbility::Effect* CBaseAbility::FindEffect(EffectHandle handle) const
{
    auto it = effects.find(handle);
    return it == effects.end() ? nullptr : &it->second;
}

CBaseAbility::Effect* CBaseAbility::FindEffect(EffectHandle handle)
{
    auto it = effects.find(handle);
    return it == effects.end() ? nullptr : &it->second;
}

CBaseAbility::EffectHandle CBaseAbility::CreateEffect(const char* declarationName)
{
    if (!declarationName) return kNoEffect;
    AnimationDeclaration* declaration = AnimationManager::GetDeclaration(declarationName);
    if (!declaration) return kNoEffect;
    Effect effect;
    // The handle number is part of the key, so two effects of one declaration on the same ability
    // play independently. A failed attempt uses up no number, and numbers are not given out twice.
    if (!AnimationManager::MakeKey(declaration, this, nextEffectHandle, &effect.key)) return kNoEffect;
    effect.state = AnimationManager::GetOrCreateState(effect.key);
    effects[nextEffectHandle] = effect;
    return nextEffectHandle++;
}

bool CBaseAbility::PlayEffect(EffectHandle handle, bool play)
{
    const Effect* effect = FindEffect(handle);
    if (!effect) return false;
    AnimationManager::PlayByKey(effect->key, play, false);
    return true;
}

void CBaseAbility::RewindEffect(EffectHandle handle)
{
    const Effect* effect = FindEffect(handle);
    // Looked up again: the manager may have dropped the state since it was made.
    AnimationState* state = effect ? AnimationManager::GetOrCreateState(effect->key) : nullptr;
    if (!state) return;
    // Only the position goes back to the start; the playing flag and the direction stay as they
    // were.
    state->part = 0;
    state->frame = 0;
}

void CBaseAbility::UpdateEffect(EffectHandle handle, float dt)
{
    if (const Effect* effect = FindEffect(handle)) AnimationManager::UpdateByKey(effect->key, dt);
}

void CBaseAbility::SetEffectForward(EffectHandle handle, bool forward)
{
    const Effect* effect = FindEffect(handle);
    AnimationState* state = effect ? AnimationManager::GetOrCreateState(effect->key) : nullptr;
    if (state) state->forward = forward;
}

TextureRect CBaseAbility::GetEffectFrameRect(EffectHandle handle) const
{
    const Effect* effect = FindEffect(handle);
    return effect ? effect->frameRect : TextureRect{};
}

void CBaseAbility::SetEffectFrameRect(EffectHandle handle, float tx, float ty, float w, float h)
{
    if (Effect* effect = FindEffect(handle)) effect->frameRect = {tx, ty, w, h};
}

b2Vec2 CBaseAbility::GetEffectHotSpot(EffectHandle handle) const
{
    const Effect* effect = FindEffect(handle);
    // The hot spot is that of the part playing now, so the answer can change as the animation
    // moves to another part.
    FrameAnimation* part = effect ? AnimationManager::GetCurrentPartByKey(effect->key) : nullptr;
    if (!part) return b2Vec2(0.0f, 0.0f);
    b2Vec2 hot;
    part->GetHotSpot(&hot.x, &hot.y);
    return hot;
}

void CBaseAbility::SetEffectHotSpot(EffectHandle handle, float x, float y)
{
    const Effect* effect = FindEffect(handle);
    if (FrameAnimation* part = effect ? AnimationManager::GetCurrentPartByKey(effect->key) : nullptr)
        part->SetHotSpot(x, y);
}

void CBaseAbility::DrawEffect(EffectHandle handle, float x, float y, float rotation)
{
    const Effect* effect = FindEffect(handle);
    if (!effect) return;
    // A frame rectangle given a width is drawn at that width, its height the declaration's where none is given.
    if (effect->frameRect.width > 0.0f && effect->key.declaration) {
        // A rectangle of width 40 and height 0 on a declaration with frame height 32 is drawn 40
        // by 32. The rectangle's x and y do not reach the draw call; they only go into the record.
        const float height =
            effect->frameRect.height > 0.0f ? effect->frameRect.height : effect->key.declaration->frameHeight;
        AnimationManager::RenderCutByKey(effect->key, x, y, rotation, effect->frameRect.width, height);
    } else {
        AnimationManager::RenderByKey(effect->key, x, y, rotation, std::nullopt, std::nullopt);
    }
    // The effect is already on the screen here; a stopped simulation only skips the recording.
    if (PhysicsWorldHolder::stopped) return;
    AnimationRenderRecord record;
    record.declaration = effect->key.declaration;
    record.x = x;
    record.y = y;
    record.rotation = rotation;
    // FindState may give null, and the record then keeps its default frame, part and playing flag.
    if (const AnimationState* state = AnimationManager::FindState(effect->key)) {
        record.frame = state->frame;
        record.part = state->part;
        record.playing = state->playing;
    }
    if (FrameAnimation* part = AnimationManager::GetCurrentPartByKey(effect->key))
        part->GetHotSpot(&record.hotX, &record.hotY);
    record.rectX = effect->frameRect.x;
    record.rectY = effect->frameRect.y;
    record.rectWidth = effect->frameRect.width;
    record.rectHeight = effect->frameRect.height;
    animationRecords.push_back(record);
}

AnimationKey CBaseAbility::SpawnEffect(const char* declarationName, float x, float y, float rotation)
{
    AnimationKey key;
    AnimationManager::SpawnAnimation(&key, declarationName, x, y, rotation, this);
    return key;
}

bool CBaseAbility::RestartSpawnedEffect(const AnimationKey& key)
{
    return AnimationManager::RestartSpawned(key);
}

bool CBaseAbility::DrawsForPrototype() const
{
    return body && body->prototype;
}

void CBaseAbility::DrawSpriteEffect(CSpriteEffect* effect, float x, float y, float rotation, const TextureRect* rect)
{
    if (!effect || DrawsForPrototype()) return;
    // Render fills this in, and only the colour is taken from it; position and rotation are
    // recorded as the caller gave them.
    GadgetRenderRecord drawn;
    effect->Render(x, y, rotation, &drawn, 1.0f);
    if (PhysicsWorldHolder::stopped || !effect->sprite) return;
    QueuedSprite record;
    record.sprite = effect->sprite;
    record.x = x;
    record.y = y;
    record.rotation = rotation;
    record.colour = drawn.colour;
    if (rect) {
        record.textureX = rect->x;
        record.textureY = rect->y;
        record.textureWidth = rect->width;
        record.textureHeight = rect->height;
    } else {
        effect->sprite->GetTextureRect(&record.textureX, &record.textureY, &record.textureWidth,
                                       &record.textureHeight);
    }
    spriteRecords.push_back(record);
}

void CBaseAbility::DrawParticles(ParticleSystem* system)
{
    if (!system || DrawsForPrototype()) return;
    // Set before each draw, so that the particles follow a zoom that changed since the last frame.
    system->SetScale(ViewTransform::zoom);
    system->Render();
    if (PhysicsWorldHolder::stopped) return;
    QueuedParticle record;
    record.system = system;
    system->GetPosition(&record.x, &record.y);
    record.info = system->info;
    particleRecords.push_back(record);
}

b2Vec2 CBaseAbility::GetPointAt(float dx, float dy) const
{
    // Without a body the offset itself is the answer. With a body at (10, 5) turned by a quarter
    // turn, the offset (2, 0) becomes (0, 2) and the point (10, 7).
    if (!body) return b2Vec2(dx, dy);
    return body->position + b2Mul(b2Mat22(body->rotation), b2Vec2(dx, dy));
}

b2Vec2 CBaseAbility::GetPoint() const
{
    return GetPointAt(DX, DY);
}

// The descriptions are replaced, but the abilities are appended to whatever the entity already
// holds.
void AttachBodyAbilities(b2Body* body, InstrumentTemplate* bodyTemplate)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    entity->abilityDescs.clear();
    if (bodyTemplate) entity->abilityDescs = bodyTemplate->description.entity.abilities;
    // Every body ends with one plain ability after those of its description.
    TAbility plain;
    plain.name = kBodyAbilityName;
    entity->abilityDescs.push_back(plain);

    // A copy: an ability's Init may look at the entity's lists.
    const std::vector<TAbility> descs = entity->abilityDescs;
    for (const TAbility& desc : descs) {
        const int kind = FindAbilityKind(desc.name);
        // A description with an unknown name stays in abilityDescs without an ability, so
        // positions in the two lists need not match.
        if (kind < 0) continue;
        CBaseAbility* ability = CreateAbility(kind);
        if (!ability) continue;
        // All fields must be set before Init, which reads them: CAntiGravAbility, for one, turns
        // its first three texts into numbers there.
        ability->kind = kind;
        ability->maxRadiusEffect = desc.max_radius_effect;
        ability->DX = desc.DX;
        ability->DY = desc.DY;
        ability->param1 = desc.param1;
        ability->param2 = desc.param2;
        ability->param3 = desc.param3;
        ability->param4 = desc.param4;
        ability->param5 = desc.param5;
        ability->param6 = desc.param6;
        ability->param7 = desc.param7;
        ability->param8 = desc.param8;
        ability->param9 = desc.param9;
        ability->param10 = desc.param10;
        ability->body = body;
        ability->bodyTemplate = bodyTemplate;
        // The entity's list takes ownership here, so the raw pointer needs no delete.
        entity->abilities.emplace_back(ability);
        // At once, so an ability sees those before it in the list and none after it.
        ability->Init();
    }
}

void TickBodyAbilities(float dt, int)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    // Collected first: an ability's Update may destroy bodies and so change the body list. Held by their
    // bodies' serials, as an entity made in this tick may take a deleted one's address.
    static std::vector<std::pair<BodyHandle, CBodyEntity*>> ticked;
    // The vector is static to keep its memory between ticks, so the entries of the last tick must
    // go first.
    ticked.clear();
    for (b2Body* b = world->bodyList; b; b = b->next) {
        CBodyEntity* entity = GetBodyEntity(b);
        if (!entity) continue;
        // This comes before the filter below, so ghosts and prototypes get their mesh too although
        // their abilities are not ticked.
        if (!entity->shapeMeshes) {
            entity->shapeMeshes = new ShapeMesh;
            BuildShapeMeshes(*entity->shapeMeshes, b);
        }
        if (BodyKind(b) != BodyKindCode::Ghost && !b->prototype) ticked.emplace_back(b, entity);
    }
    // The stored entity pointer may dangle, so it is only compared, never followed, until its body
    // has proved to be the same one and still to carry that entity.
    const auto alive = [](const std::pair<BodyHandle, CBodyEntity*>& t) {
        b2Body* body = t.first.Get();
        return body && GetBodyEntity(body) == t.second;
    };
    for (const auto& t : ticked) {
        // An entity deleted by an earlier ability in this tick is skipped.
        if (!alive(t)) continue;
        CBodyEntity* entity = t.second;
        // The index and the size are read anew on each pass, so an ability added to this entity
        // during an Update does not upset the loop and is reached in the same tick.
        for (size_t a = 0; a < entity->abilities.size(); ++a) {
            const int deletedBefore = CBaseEntity::DeletedCount();
            // The count taken before this call spares the check of body and entity when nothing
            // was deleted. After a deletion that check must come before the loop reads the
            // entity's list again.
            if (entity->abilities[a]) entity->abilities[a]->Update(dt);
            // The ability may have destroyed its own body, and with it the entity.
            if (CBaseEntity::DeletedCount() != deletedBefore && !alive(t)) break;
        }
    }
}

void ExplodeBodyAbilities(b2Body* body, CBaseAbility* except)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    // The exception is matched by address, so passing null leaves no ability out. An ability that
    // sets off its own body passes itself to avoid being called again.
    for (size_t i = 0; i < entity->abilities.size(); ++i)
        if (entity->abilities[i] && entity->abilities[i].get() != except) entity->abilities[i]->Explode();
}

int PlayAbilitySound(const char* name, bool loop)
{
    if (!name) return -1;
    const SoundId id = SoundManager::GetSoundId(name);
    if (id == -1) return -1;
    CurrentProfileSettings settings;
    // The settings are read on each call, so a changed volume applies from the next sound on.
    if (!ReadCurrentProfileSettings(&settings)) return -1;
    // Without focus the sound still starts, only at volume 0, and the caller still gets what Play
    // returns. With a sound_volume of 70 it plays at 70 when focused.
    const int volume = WindowFocused ? settings.sound_volume : 0;
    SoundManager::SetVolume(id, volume, false);
    return SoundManager::Play(id, loop, volume);
}
