// The sprite draw queue: what a flush empties, draws and in which order, the particle requests, the link
// body's gadget tree, and a capture of a whole back pass.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "LevelLoading.h"
#include "ParticleSystem.h"
#include "SceneBackground.h"
#include "SpriteDrawQueue.h"
#include "SpriteDrawing.h"
#include "b2Body.h"
#include "hgeSprite.h"

// The entity of the puzzle mode as these tests see it: a name to log.
class CBaseEntity {
public:
    explicit CBaseEntity(std::string n) : name(std::move(n)) {}
    std::string name;
};

namespace {

// Extra drawing for a single test, run by the world hook after it has logged "world"; while null,
// the world only logs. The lambdas put here capture test locals by reference, so a test must not
// leave one behind for a later flush.
std::function<void()> g_worldDraw;
std::vector<std::string> g_log;

class SpriteDrawQueueTest : public AnimationFixture {
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        // The queue and the background are reached through static calls and keep their state
        // between tests. Both are reset here and again in TearDown, so a test sees neither old
        // requests nor old sprites.
        SpriteDrawQueue::Reset();
        SceneBackground::Reset();
        LevelLoadedFlag = true;
        g_worldDraw = nullptr;
        g_log.clear();
        HiddenObjectWorldHooks world;
        world.render = [] {
            g_log.emplace_back("world");
            if (g_worldDraw) g_worldDraw();
        };
        // Every flush in these tests reaches the world through this hook. That makes "world" in
        // g_log the marker for the moment the world was drawn, against which the order of other
        // entries is checked.
        InstallHiddenObjectWorldHooks(world);
        // Left half red, right half green.
        halves_ = MakeTexture(16, 8, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF00FF00u; });
        white_ = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override
    {
        SpriteDrawQueue::Reset();
        SceneBackground::Reset();
        g_worldDraw = nullptr;
        g_Hge->Texture_Free(halves_);
        g_Hge->Texture_Free(white_);
        AnimationFixture::TearDown();
    }

    // A running emitter of long-lived, still particles.
    ParticleSystemInfo StillParticles(hgeSprite* sprite) const
    {
        // Equal minimum and maximum give every particle the same ten-second life, and no speed is
        // set. After a few short updates the particles are therefore still alive, and only a move
        // of the emitter can explain a changed place.
        ParticleSystemInfo info;
        info.sprite = sprite;
        info.nEmission = 60;
        info.fLifetime = -1;
        info.fParticleLifeMin = info.fParticleLifeMax = 10;
        info.fSizeStart = info.fSizeEnd = 1;
        info.colColorStart = info.colColorEnd = {1, 1, 1, 1};
        return info;
    }

    HTEXTURE halves_ = 0, white_ = 0;
};

}  // namespace

TEST_F(SpriteDrawQueueTest, QueuedSpriteTakesTheSpritesRectangleForValuesNotGiven)
{
    hgeSprite sprite(halves_, 4, 2, 12, 6);
    // Texture x and width are given, y and height are not. The request must mix both sources: 1
    // and 5 from the call, 2 and 6 from the sprite's own rectangle (4, 2, 12, 6).
    SpriteDrawQueue::QueueSprite(&sprite, 1, 2, 0.5f, 2, 3, 0xFF00FF00, 1.0f, std::nullopt, 5.0f, std::nullopt);
    // A null sprite adds no request, which is why the size below is 1 and not 2.
    SpriteDrawQueue::QueueSprite(nullptr, 1, 2, 0, 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(SpriteDrawQueue::GetQueuedSprites().size(), 1u);
    const QueuedSprite& q = SpriteDrawQueue::GetQueuedSprites()[0];
    EXPECT_EQ(q.sprite, &sprite);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 2.0f);
    EXPECT_EQ(q.rotation, 0.5f);
    EXPECT_EQ(q.hscale, 2.0f);
    EXPECT_EQ(q.vscale, 3.0f);
    EXPECT_EQ(q.colour, 0xFF00FF00u);
    EXPECT_EQ(q.textureX, 1.0f);
    EXPECT_EQ(q.textureY, 2.0f);
    EXPECT_EQ(q.textureWidth, 5.0f);
    EXPECT_EQ(q.textureHeight, 6.0f);
}

TEST_F(SpriteDrawQueueTest, ParticlesAreQueuedOnlyWhileTheSimulationRuns)
{
    hgeSprite dot(white_, 0, 0, 4, 4);
    ParticleSystem system(StillParticles(&dot));
    system.MoveTo(30, 40);
    SpriteDrawQueue::QueueParticle(&system);  // nothing installed: stopped
    {
        // Lives only for this block, so the explicit stopped state is tested apart from the case
        // above where nothing was installed. The request must be dropped in both.
        SimulationRunning stopped(false);
        SpriteDrawQueue::QueueParticle(&system, 10);
    }
    EXPECT_TRUE(SpriteDrawQueue::GetQueuedParticles().empty());

    SimulationRunning running;
    SpriteDrawQueue::QueueParticle(nullptr);
    SpriteDrawQueue::QueueParticle(&system, 10);
    SpriteDrawQueue::QueueParticle(&system);
    const std::vector<QueuedParticle>& q = SpriteDrawQueue::GetQueuedParticles();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].system, &system);
    // The request holds the place the system had when it was queued, here the one from MoveTo(30,
    // 40).
    EXPECT_EQ(q[0].x, 30.0f);
    EXPECT_EQ(q[0].y, 40.0f);
    EXPECT_EQ(q[0].info.nEmission, 60);
    EXPECT_TRUE(q[0].alphaGiven);
    EXPECT_EQ(q[0].alpha, 10);
    // An omitted alpha is stored as 255 but flagged as not given, so code reading the queue can
    // tell it from an explicit 255.
    EXPECT_FALSE(q[1].alphaGiven);
    EXPECT_EQ(q[1].alpha, 255);
}

TEST_F(SpriteDrawQueueTest, FlushEmptiesTheListsFirstAndDrawsWhatTheWorldQueuesOverIt)
{
    hgeSprite sprite(halves_, 0, 0, 16, 8);
    hgeSprite mark(white_, 0, 0, 4, 4);
    ViewTransform::zoom = 2;
    SpriteDrawQueue::QueueSprite(&sprite, 40, 0, 0, 1, 1, 0xFFFFFFFF);  // before the flush: never drawn
    g_worldDraw = [&] {
        // Drawn straight in screen pixels, not through the queue: 4 texels at scale 2 cover pixels
        // 0 to 7. The overlap with the queued sprite, which starts at pixel 4, shows which of the
        // two comes last.
        mark.RenderEx(0, 0, 0, 2);  // the world draws first...
        // ...and queues the right half, drawn over it in this same flush.
        SpriteDrawQueue::QueueSprite(&sprite, 2, 2, 0, 1, 1, 0xFFFFFFFF, 8.0f, std::nullopt, 8.0f, std::nullopt);
    };
    int w = 0;
    std::vector<DWORD> px = Capture([] { SpriteDrawQueue::Flush(); }, &w);
    EXPECT_TRUE(NearColour(PixelAt(px, w, 2, 2), 0xFFFFFFFF));      // the world
    // World (2, 2) at zoom 2 starts at pixel 4, and the 8 x 8 cut becomes 16 pixels wide and high.
    // It covers 4 to 19, so (5, 5) must be green over the white mark, (19, 19) is the last pixel
    // and x = 20 is outside.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 5, 5), 0xFF00FF00));      // the queued cut at world (2, 2), zoom 2
    EXPECT_TRUE(NearColour(PixelAt(px, w, 19, 19), 0xFF00FF00));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 20, 12), 0xFF000000));
    // World x 40 at zoom 2 would start at pixel 80, so this pixel would be red if the old request
    // had survived the emptying.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 84, 4), 0xFF000000));     // the request from before the flush
    float tx, ty, tw, th;
    // The cut applied to the queued draw must not stay on the sprite, which is shared with its
    // owner: the rectangle is the full 16 columns again, not the 8 of the request.
    sprite.GetTextureRect(&tx, &ty, &tw, &th);
    EXPECT_EQ(tx, 0.0f);
    EXPECT_EQ(tw, 16.0f);
    // The requests stay readable after the flush, for the replay recording.
    ASSERT_EQ(SpriteDrawQueue::GetQueuedSprites().size(), 1u);
    EXPECT_EQ(SpriteDrawQueue::GetQueuedSprites()[0].x, 2.0f);
    // With no world drawing, nothing refills the list during the next call. An empty list
    // afterwards proves that Render drops the old requests too.
    g_worldDraw = nullptr;
    Capture([] { SpriteDrawQueue::Render(); });
    EXPECT_TRUE(SpriteDrawQueue::GetQueuedSprites().empty());
}

TEST_F(SpriteDrawQueueTest, QueuedParticlesGoBackToTheirPlaceWithTheirEmission)
{
    SimulationRunning running;
    hgeSprite dot(white_, 0, 0, 4, 4);
    ParticleSystem system(StillParticles(&dot));
    system.MoveTo(20, 20);
    system.Fire();
    // Ten steps of 1/60 s at 60 particles a second give the emitter time to release some, since
    // the check of the moved particle needs at least one.
    for (int i = 0; i < 10; ++i) system.Update(1.0f / 60);
    ASSERT_GT(system.GetParticlesAlive(), 0);
    g_worldDraw = [&] {
        // Place and settings are recorded at this moment: (20, 20) and an emission of 60. The
        // changes that follow must be undone by the flush when it draws the request.
        SpriteDrawQueue::QueueParticle(&system);
        // Moved and changed after it was queued.
        system.MoveTo(100, 60);
        system.info.nEmission = 999;
    };
    // Read before the flush, with the emitter at (20, 20). The move to (100, 60) leaves live
    // particles where they are, while the flush's move back takes them along, so the net shift is
    // (20 - 100, 20 - 60) = (-80, -40).
    const hgeVector before = system.GetParticle(0).vecLocation;
    Capture([] { SpriteDrawQueue::Flush(); });
    float x = 0, y = 0;
    system.GetPosition(&x, &y);
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(system.info.nEmission, 60);
    // The live particles move along with the emitter.
    EXPECT_EQ(system.GetParticle(0).vecLocation, before + hgeVector(-80, -40));
}

TEST_F(SpriteDrawQueueTest, LinkBodyEntityThenItsTreeAfterTheWorld)
{
    PhysicsModeHooks hooks;
    // A body without userData gives a null entity here, which is how "bare" becomes a node with
    // nothing to draw.
    hooks.getBodyEntity = [](b2Body* body) { return static_cast<CBaseEntity*>(body->userData); };
    hooks.renderEntity = [](CBaseEntity* e) {
        // The star marks entities drawn during the tree pass, so the log tells the link body's own
        // draw from its second one as the root of the tree.
        g_log.push_back(e->name + (SpriteDrawQueue::IsTreePass() ? "*" : ""));
    };
    InstallPhysicsModeHooks(hooks);
    BodyDef def;
    b2Body root(&def, nullptr), a(&def, nullptr), a1(&def, nullptr), bare(&def, nullptr), b(&def, nullptr);
    CBaseEntity eRoot("root"), eA("a"), eA1("a1"), eB("b");
    root.userData = &eRoot;
    a.userData = &eA;
    a1.userData = &eA1;
    b.userData = &eB;
    // b hangs under root and also under bare, so the walk meets it twice. Children are visited in
    // list order and depth first: a, a1, then b through bare, then b directly.
    root.childBodies = {&a, &bare, &b};
    a.childBodies = {&a1};
    bare.childBodies = {&b};  // a body without entity is passed over, its children are not

    Capture([] { SpriteDrawQueue::Flush(); });
    EXPECT_EQ(g_log, (std::vector<std::string>{"world"}));  // no link body: no tree

    g_log.clear();
    SpriteDrawQueue::SetLinkBody(&root);
    Capture([] { SpriteDrawQueue::Flush(); });
    // The link body is drawn once outside the tree pass, then the whole tree including the root
    // again. The pass flag must be down once the flush returns, or later draws would count as tree
    // draws.
    EXPECT_EQ(g_log, (std::vector<std::string>{"world", "root", "root*", "a*", "a1*", "b*", "b*"}));
    EXPECT_FALSE(SpriteDrawQueue::IsTreePass());

    // A body among its own descendants ends the walk instead of the program.
    g_log.clear();
    // Makes a loop root, a, a1, root. The link body is still set from above, so the flush walks
    // it: more than 7 entries show that it goes round, fewer than 1000 that it is cut off.
    a1.childBodies = {&root};
    Capture([] { SpriteDrawQueue::Flush(); });
    EXPECT_GT(g_log.size(), 7u);
    EXPECT_LT(g_log.size(), 1000u);
    // The queue holds a plain pointer to a body that is local to this test, so it has to be
    // cleared before the body goes out of scope.
    SpriteDrawQueue::SetLinkBody(nullptr);
}

TEST_F(SpriteDrawQueueTest, CaptureOfABackPassWithQueuedSpritesParticlesAndAnimationsOverTheBackground)
{
    SimulationRunning running;
    // Red grows with x and green with y, so a background pixel tells its own place. At (120, 5)
    // red is 150 and green 45; a background drawn with its hot spot still at (9, 9) would give
    // other values.
    HTEXTURE picture = MakeTexture(kDrawWidth, kDrawHeight, [](int x, int y) {
        return 0xFF000000u | static_cast<DWORD>(30 + x) << 16 | static_cast<DWORD>(40 + y) << 8 | 0x60u;
    });
    hgeSprite back(picture, 0, 0, kDrawWidth, kDrawHeight);
    back.SetHotSpot(9, 9);  // the background puts it back to the corner
    hgeSprite tile(halves_, 0, 0, 16, 8);
    tile.SetHotSpot(8, 4);
    hgeSprite dot(white_, 0, 0, 4, 4);
    dot.SetHotSpot(2, 2);
    ParticleSystemInfo info = StillParticles(&dot);
    info.nEmission = 200;
    info.fParticleLifeMin = 0.5f;
    info.fParticleLifeMax = 1.0f;
    info.fSpread = 6.28f;
    info.fSpeedMin = 20;
    info.fSpeedMax = 50;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 0.5f;
    info.colColorStart = {1.0f, 0.9f, 0.3f, 1.0f};
    info.colColorEnd = {1.0f, 0.2f, 0.1f, 0.3f};
    // The seed must come before the system is fired and updated. Otherwise the particles would
    // take different random paths on each run and the frame could not match the stored picture.
    g_Hge->Random_Seed(7);
    ParticleSystem sparks(info);
    sparks.MoveTo(90, 30);
    sparks.Fire();
    // Half a second of updates against lives of 0.5 to 1 second: the picture shows particles of
    // different ages, with size and colour between their start and end values.
    for (int i = 0; i < 30; ++i) sparks.Update(1.0f / 60);

    const int owner = 0;
    AnimationKey spawned;
    ASSERT_TRUE(AnimationManager::SpawnAnimation(&spawned, "loop4", 100, 70, 0.3f, &owner));
    AnimationManager::RestartSpawned(spawned);
    for (int i = 0; i < 3; ++i) AnimationManager::UpdateSpawned(0.1f);

    SceneBackground::SetSprites(&back, nullptr);
    ViewTransform::cameraX = 0;
    g_worldDraw = [&] {
        // With its hot spot at (8, 4) and scale 2, the tile covers x 4 to 35 and y 12 to 27. Pixel
        // (14, 20), checked below, lies in its red left half.
        SpriteDrawQueue::QueueSprite(&tile, 20, 20, 0, 2, 2, 0xFFFFFFFF);
        // Only the green right half is asked for, turned and partly transparent. The vertical
        // scale of 0 stands for the horizontal 1.5.
        SpriteDrawQueue::QueueSprite(&tile, 50, 60, 0.6f, 1.5f, 0, 0xC0FFFFFF, 8.0f, 0.0f, 8.0f, 8.0f);
        SpriteDrawQueue::QueueParticle(&sparks, 200);
    };
    int w = 0, h = 0;
    std::vector<DWORD> px = Capture(
        [] {
            // The background has to come first: it fills the frame and would cover what the flush
            // draws.
            SceneBackground::Render();
            SpriteDrawQueue::Flush();
        },
        &w, &h);
    EXPECT_TRUE(NearColour(PixelAt(px, w, 14, 20), 0xFFFF0000));  // the queued sprite over the background
    EXPECT_TRUE(NearColour(PixelAt(px, w, 120, 5), 0xFF000000 | (30 + 120) << 16 | (40 + 5) << 8 | 0x60));
    ExpectMatchesReference(px, w, h, "draw_queue_frame.png");
    // Made by this test and not by the fixture, so TearDown does not free it.
    g_Hge->Texture_Free(picture);
}
