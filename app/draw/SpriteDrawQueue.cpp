/*
 * Draws one frame's back layer in a fixed order and keeps the requests made meanwhile. A flush
 * empties both lists, renders the two worlds, whose objects may call the queue functions, then
 * draws the queued sprites, the particles, the spawned animations and finally the link body's
 * tree. All of it works on one static state, so anything queued before a flush starts is dropped
 * undrawn.
 */
#include "SpriteDrawQueue.h"

#include "AnimationManager.h"
#include "SpriteDrawing.h"
#include "WorldDrawHooks.h"
#include "b2Body.h"
#include "hgeSprite.h"

namespace {

// Gadget trees are a few bodies deep; a body listed among its own descendants must not recurse for ever.
constexpr int kMaxTreeDepth = 64;

struct QueueState {
    bool flushEnabled = true;
    bool worldDebug = false;
    std::vector<QueuedSprite> sprites;
    b2Body* linkBody = nullptr;
    std::vector<QueuedParticle> particles;
    bool treePass = false;
};

QueueState g_queue;

// Draws a parent before its children, so children lie on top. The root has depth 0 and depth 64 is
// still drawn, so a body listed as its own only child is drawn 65 times before the walk ends.
void RenderBodyTree(b2Body* body, int depth)
{
    if (!body || depth > kMaxTreeDepth) return;
    RenderBodyEntity(FindBodyEntity(body));
    // By index: an entity's render must not be able to invalidate the walk.
    for (size_t i = 0; i < body->childBodies.size(); ++i) RenderBodyTree(body->childBodies[i], depth + 1);
}

}  // namespace

void SpriteDrawQueue::QueueSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                                  DWORD colour, std::optional<float> textureX, std::optional<float> textureY,
                                  std::optional<float> textureWidth, std::optional<float> textureHeight)
{
    if (!sprite) return;
    float tx = 0, ty = 0, tw = 0, th = 0;
    // Missing rectangle values are settled now, so a later change to the sprite's rectangle does
    // not alter this request.
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    QueuedSprite& q = g_queue.sprites.emplace_back();
    q.sprite = sprite;
    q.x = x;
    q.y = y;
    q.rotation = rotation;
    q.hscale = hscale;
    q.vscale = vscale;
    q.colour = colour;
    q.textureX = textureX.value_or(tx);
    q.textureY = textureY.value_or(ty);
    q.textureWidth = textureWidth.value_or(tw);
    q.textureHeight = textureHeight.value_or(th);
}

void SpriteDrawQueue::QueueParticle(ParticleSystem* system, std::optional<int> alpha)
{
    if (!system || IsPhysicsSimulationStopped()) return;
    QueuedParticle& q = g_queue.particles.emplace_back();
    q.system = system;
    system->GetPosition(&q.x, &q.y);
    // Place and description are copied because the system may move on or be queued again before
    // the flush draws it.
    q.info = system->info;
    q.alpha = alpha.value_or(255);
    q.alphaGiven = alpha.has_value();
}

void SpriteDrawQueue::Render()
{
    if (g_queue.flushEnabled) Flush();
}

void SpriteDrawQueue::SetWorldDebug(bool on)
{
    g_queue.worldDebug = on;
}

bool SpriteDrawQueue::IsWorldDebug()
{
    return g_queue.worldDebug;
}

void SpriteDrawQueue::Flush()
{
    // Cleared before the worlds render, so the records left afterwards belong to this flush alone.
    AnimationManager::ClearRenderQueue();
    // Emptied, not freed: the lists keep their storage from frame to frame.
    g_queue.sprites.clear();
    g_queue.particles.clear();

    // The world's objects and gadgets may queue requests here; they are drawn below in this same flush.
    RenderHiddenObjectWorld();
    RenderPhysicsWorld();

    for (size_t i = 0; i < g_queue.sprites.size(); ++i) {
        const QueuedSprite& q = g_queue.sprites[i];
        float tx = 0, ty = 0, tw = 0, th = 0;
        q.sprite->GetTextureRect(&tx, &ty, &tw, &th);
        q.sprite->SetTextureRect(q.textureX, q.textureY, q.textureWidth, q.textureHeight);
        DrawSpriteAtWorld(q.sprite, q.x, q.y, q.rotation, q.hscale, q.vscale, q.colour);
        // One sprite can be queued several times with different cuts; putting its own rectangle
        // back keeps a cut from leaking into later draws.
        q.sprite->SetTextureRect(tx, ty, tw, th);
    }
    if (g_queue.worldDebug) RenderPhysicsDebug();

    for (size_t i = 0; i < g_queue.particles.size(); ++i) {
        const QueuedParticle& q = g_queue.particles[i];
        // Place and emission are set anew for each request and not put back, so the system keeps
        // those of its last one.
        q.system->MoveTo(q.x, q.y, true);
        q.system->info.nEmission = q.info.nEmission;
        // -1 stands for no alpha given; the 255 stored in that case is only for readers of the
        // list.
        q.system->Render(q.alphaGiven ? q.alpha : -1);
    }

    AnimationManager::RenderSpawned();

    b2Body* link = g_queue.linkBody;
    if (!link) return;
    // The link body is drawn twice: here with the tree flag off, then as the root of the walk with
    // it on.
    RenderBodyEntity(FindBodyEntity(link));
    g_queue.treePass = true;
    RenderBodyTree(link, 0);
    g_queue.treePass = false;
}

void SpriteDrawQueue::Update(float)
{
}

void SpriteDrawQueue::SetLinkBody(b2Body* body)
{
    g_queue.linkBody = body;
}

b2Body* SpriteDrawQueue::GetLinkBody()
{
    return g_queue.linkBody;
}

bool SpriteDrawQueue::IsTreePass()
{
    return g_queue.treePass;
}

const std::vector<QueuedSprite>& SpriteDrawQueue::GetQueuedSprites()
{
    return g_queue.sprites;
}

const std::vector<QueuedParticle>& SpriteDrawQueue::GetQueuedParticles()
{
    return g_queue.particles;
}

void SpriteDrawQueue::Reset()
{
    g_queue.sprites.clear();
    g_queue.particles.clear();
    g_queue.linkBody = nullptr;
    g_queue.treePass = false;
    g_queue.flushEnabled = true;
    g_queue.worldDebug = false;
}
