/*
 * Stores what a run looked like as records and later draws them again through the library's
 * prototypes. RecordBodyFrame walks the world's bodies and RecordDrawFrame copies the drawing
 * queues, each appending one entry to its own lists. DrawRecordedFrame uses one index for all the
 * lists, so the two calls have to be made in pairs for body and queue entries to belong together.
 * Particle systems are swapped for the recording's own copies as the records are made, while a
 * body's sprite stays a plain pointer that must still be alive at the rewind.
 */
#include "FrameRecording.h"

#include <list>

#include "AnimationDeclaration.h"
#include "AnimationManager.h"
#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "EngineGlobal.h"
#include "FrameAnimation.h"
#include "InstrumentLibrary.h"
#include "ParticleSystem.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawing.h"
#include "ToolManager.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2World.h"
#include "hgeSprite.h"

namespace {

// Null counts as ground too. Recording and drawing both skip joint neighbours with this test,
// which keeps the joined records in step with the prototype's joints.
bool IsGround(const b2Body* body)
{
    return !body || body == PhysicsWorldHolder::groundBody ||
           (PhysicsWorldHolder::world && body == PhysicsWorldHolder::world->GetGroundBody());
}

// The abilities' draws and the entity's frames, as groups of the record.
void RecordLook(FrameRecording* recording, const CBodyEntity& entity, BodyFrameRecord* record)
{
    for (const auto& ability : entity.abilities) {
        std::vector<QueuedParticle>& particles = record->particleGroups.emplace_back(ability->particleRecords);
        for (QueuedParticle& q : particles) recording->KeepParticles(&q);
        record->animationGroups.push_back(ability->animationRecords);
        record->spriteGroups.push_back(ability->spriteRecords);
    }
    record->animationGroups.push_back(entity.frameRecords);
}

void RecordJoined(FrameRecording* recording, b2Body* other, BodyFrameRecord* joined)
{
    joined->x = other->position.x;
    joined->y = other->position.y;
    joined->angle = other->rotation;
    joined->enable = other->enable != 0;
    if (const CBodyEntity* entity = GetBodyEntity(other)) {
        joined->hidden = entity->hidden;
        joined->renderBlock = entity->currentRenderBlock;
        // Without abilities the sprite stays null, which makes ApplyFrameRecord leave the
        // prototype's own sprite in place. Crop and colour are not taken for joined bodies, so
        // these are drawn with the record's defaults, 0 and opaque white.
        if (!entity->abilities.empty()) joined->bodySprite = entity->bodySprite;
        RecordLook(recording, *entity, joined);
    }
}

void DrawSpriteRecord(const QueuedSprite& q)
{
    if (!q.sprite) return;
    // The sprite is not the record's own, so its texture region is saved here and put back after
    // the draw.
    float tx = 0, ty = 0, tw = 0, th = 0;
    q.sprite->GetTextureRect(&tx, &ty, &tw, &th);
    q.sprite->SetTextureRect(q.textureX, q.textureY, q.textureWidth, q.textureHeight);
    DrawSpriteAtWorld(q.sprite, q.x, q.y, q.rotation, q.hscale, q.vscale, q.colour);
    q.sprite->SetTextureRect(tx, ty, tw, th);
}

void DrawParticleRecord(const QueuedParticle& q, bool withAlpha)
{
    if (!q.system) return;
    const float dt = g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
    // The system is a running simulation, not a stored picture: each draw sets the recorded
    // emission and place, then advances it by the current frame's time. It therefore runs forwards
    // even while the frames are drawn backwards.
    q.system->info.nEmission = q.info.nEmission;
    q.system->MoveTo(q.x, q.y, true);
    q.system->Update(dt);
    q.system->Render(withAlpha && q.alphaGiven ? q.alpha : -1);
}

void DrawAnimationRecord(const AnimationFrameRecord& r, bool withRegion)
{
    if (!r.declaration) return;
    FrameAnimation* part = AnimationManager::GetDeclarationPart(r.declaration->name.c_str(), r.part);
    if (!part) return;
    part->SetFrame(r.frame);
    if (!r.playing) return;
    float hotX = 0, hotY = 0;
    part->GetHotSpot(&hotX, &hotY);
    if (withRegion) part->SetHotSpot(r.hotX, r.hotY);
    part->RenderEx(r.x, r.y, r.rotation, ViewTransform::zoom, 0.0f);
    if (withRegion) part->SetHotSpot(hotX, hotY);
}

void PlaceAt(b2Body* body, float x, float y, float angle)
{
    body->WakeUp();
    body->rotation = body->rotation0 = angle;
    body->R.SetAngle(angle);
    body->position.Set(x, y);
    // The previous pose is set equal to the new one, so the jump does not read as movement over a
    // step.
    body->position0 = body->position;
    body->linearVelocity.SetZero();
    body->angularVelocity = 0.0f;
    // A prototype is frozen out of the broad phase; only a body of the run takes the ground kind again.
    if (!body->prototype) RefreshStaticBodyFilter(body);
}

// A body the rewind borrows to draw a record with, as it was before: the draw moves and restyles it, and a
// library prototype must come back to the library's pose and look.
class BorrowedBody {
public:
    // Takes the snapshot, so it has to be constructed before ApplyFrameRecord touches the body,
    // and the body has to outlive it.
    explicit BorrowedBody(b2Body* body) : body_(body)
    {
        flags_ = body->flags;
        position_ = body->position;
        position0_ = body->position0;
        rotation_ = body->rotation;
        rotation0_ = body->rotation0;
        linearVelocity_ = body->linearVelocity;
        angularVelocity_ = body->angularVelocity;
        sleepTime_ = body->sleepTime;
        enable_ = body->enable;
        if (const CBodyEntity* entity = GetBodyEntity(body)) {
            hasEntity_ = true;
            spriteCrop_ = entity->spriteCrop;
            hidden_ = entity->hidden;
            renderBlock_ = entity->currentRenderBlock;
            colour_ = entity->colour;
            bodySprite_ = entity->bodySprite;
            hasSprites_ = entity->hasSprites;
        }
    }
    ~BorrowedBody()
    {
        body_->flags = flags_;
        body_->position = position_;
        body_->position0 = position0_;
        body_->rotation = rotation_;
        body_->R.SetAngle(rotation_);
        body_->rotation0 = rotation0_;
        body_->linearVelocity = linearVelocity_;
        body_->angularVelocity = angularVelocity_;
        body_->sleepTime = sleepTime_;
        body_->enable = enable_;
        CBodyEntity* entity = GetBodyEntity(body_);
        // The saved look means something only if an entity was there at the start; otherwise the
        // members still hold their defaults, which must not be written into an entity.
        if (!hasEntity_ || !entity) return;
        entity->spriteCrop = spriteCrop_;
        entity->hidden = hidden_;
        entity->currentRenderBlock = renderBlock_;
        entity->colour = colour_;
        entity->bodySprite = bodySprite_;
        entity->hasSprites = hasSprites_;
    }
    BorrowedBody(const BorrowedBody&) = delete;
    BorrowedBody& operator=(const BorrowedBody&) = delete;

private:
    b2Body* body_;
    uint32 flags_ = 0;
    b2Vec2 position_, position0_, linearVelocity_;
    float rotation_ = 0.0f, rotation0_ = 0.0f, angularVelocity_ = 0.0f, sleepTime_ = 0.0f;
    uint8 enable_ = 1;
    bool hasEntity_ = false;
    float spriteCrop_ = 0.0f;
    bool hidden_ = false;
    int renderBlock_ = -1;
    DWORD colour_ = 0xFFFFFFFF;
    hgeSprite* bodySprite_ = nullptr;
    bool hasSprites_ = false;
};

}  // namespace

void FrameRecording::Clear()
{
    bodyFrames.clear();
    spriteFrames.clear();
    animationFrames.clear();
    particleFrames.clear();
    // The records point into these copies, so both have to be emptied together.
    particleCopies.clear();
}

void FrameRecording::KeepParticles(QueuedParticle* record)
{
    if (!record || !record->system) return;
    // The serial tells apart two systems that had the same address one after the other. The copy
    // holds the state at the first record, and later records of that system share it. Call this
    // once for a record: a second call would take the copy for a new system and copy it again.
    std::unique_ptr<ParticleSystem>& copy = particleCopies[{record->system, record->system->Serial()}];
    if (!copy) copy = std::make_unique<ParticleSystem>(*record->system);
    record->system = copy.get();
}

void RecordBodyFrame(FrameRecording* recording)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!recording || !world) return;
    std::vector<BodyFrameRecord>& frame = recording->bodyFrames.emplace_back();
    for (b2Body* body = world->bodyList; body; body = body->next) {
        if (body->prototype) continue;
        const bool root = !body->parentBody && !body->typeName.empty();
        // Chain links are recorded on their own even when they have a parent or no type name;
        // other bodies get in only through the joints of a recorded one.
        if (!root && !FindBodyAbilityOfType(body, AbilityKind::Chain)) continue;
        BodyFrameRecord& record = frame.emplace_back();
        record.typeName = body->typeName;
        record.x = body->position.x;
        record.y = body->position.y;
        record.angle = body->rotation;
        record.enable = body->enable != 0;
        if (const CBodyEntity* entity = GetBodyEntity(body)) {
            record.hidden = entity->hidden;
            record.spriteCrop = entity->spriteCrop;
            record.renderBlock = entity->currentRenderBlock;
            record.bodySprite = entity->bodySprite;
            record.colour = entity->colour;
            RecordLook(recording, *entity, &record);
        }
        for (JointNode* node = body->jointList; node; node = node->next) {
            if (IsGround(node->other)) continue;
            // One record for each joint, not for each body: a neighbour held by two joints is
            // recorded twice. Neighbours of a neighbour are not followed.
            RecordJoined(recording, node->other, &record.joined.emplace_back());
        }
    }
}

void RecordDrawFrame(FrameRecording* recording)
{
    if (!recording) return;
    recording->spriteFrames.push_back(SpriteDrawQueue::GetQueuedSprites());
    recording->animationFrames.push_back(AnimationManager::GetRenderQueue());
    std::vector<QueuedParticle>& particles =
        recording->particleFrames.emplace_back(SpriteDrawQueue::GetQueuedParticles());
    for (QueuedParticle& q : particles) recording->KeepParticles(&q);
}

void ApplyFrameRecord(b2Body* body, const BodyFrameRecord& record)
{
    if (!body) return;
    // The changes stay on the body afterwards; DrawRecordedFrame undoes them with a BorrowedBody
    // made before the call.
    PlaceAt(body, record.x, record.y, record.angle);
    body->enable = record.enable ? 1 : 0;
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        entity->spriteCrop = record.spriteCrop;
        entity->hidden = record.hidden;
        entity->currentRenderBlock = record.renderBlock;
        entity->colour = record.colour;
        if (record.bodySprite) entity->bodySprite = record.bodySprite;
        entity->hasSprites = true;
        entity->RenderBody(false);
    }
    for (const auto& group : record.particleGroups)
        for (const QueuedParticle& q : group) DrawParticleRecord(q, false);
    for (const auto& group : record.animationGroups)
        for (const AnimationFrameRecord& r : group) DrawAnimationRecord(r, true);
    for (const auto& group : record.spriteGroups)
        for (const QueuedSprite& q : group) DrawSpriteRecord(q);
}

void DrawRecordedFrame(const FrameRecording& recording, int frame)
{
    if (frame < 0 || frame >= recording.BodyFrameCount()) return;
    for (const BodyFrameRecord& record : recording.bodyFrames[static_cast<size_t>(frame)]) {
        // Without the library only the bodies are left out; the queued draws below still happen.
        if (!g_InstrumentLibrary) break;
        const auto found = g_InstrumentLibrary->prototypes.find(record.typeName);
        // A prototype something removed from the world is not drawn from.
        b2Body* prototype = found == g_InstrumentLibrary->prototypes.end() ? nullptr : ValidateWorldBody(found->second);
        if (!prototype) continue;
        // A list, because BorrowedBody can be neither copied nor moved, and a vector would need
        // that to grow.
        std::list<BorrowedBody> borrowed;
        borrowed.emplace_back(prototype);
        ApplyFrameRecord(prototype, record);
        size_t k = 0;
        // The nth neighbour that is not ground gets the nth joined record. With joints to the
        // ground, A and B, the ground is skipped without using up a record, so A takes joined[0]
        // and B takes joined[1]. The walk ends at the shorter of the two lists.
        for (JointNode* node = prototype->jointList; node && k < record.joined.size(); node = node->next) {
            if (IsGround(node->other)) continue;
            borrowed.emplace_back(node->other);
            ApplyFrameRecord(node->other, record.joined[k++]);
        }
        // Given back in the reverse order: a body borrowed twice ends as it was at first.
        while (!borrowed.empty()) borrowed.pop_back();
    }
    // The lists below are filled by a separate call and can differ in length from the body frames,
    // so each is checked on its own.
    const size_t i = static_cast<size_t>(frame);
    if (i < recording.spriteFrames.size())
        for (const QueuedSprite& q : recording.spriteFrames[i]) DrawSpriteRecord(q);
    if (i < recording.animationFrames.size())
        for (const AnimationFrameRecord& r : recording.animationFrames[i]) DrawAnimationRecord(r, false);
    if (i < recording.particleFrames.size())
        for (const QueuedParticle& q : recording.particleFrames[i]) DrawParticleRecord(q, true);
}
