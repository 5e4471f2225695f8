// The particle system: the description record, emission, the particle limit, drawing colours, and a capture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineGlobal.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

// Builds the 128 bytes of a particle file from pairs of byte offset and float. Emission sits at
// offset 4, lowest byte first: 321 becomes 0x41, 0x01, 0, 0. Offsets aren't checked, so none may
// be above 124.
std::vector<unsigned char> Record(std::initializer_list<std::pair<size_t, float>> fields, int emission)
{
    std::vector<unsigned char> rec(128, 0);
    for (int i = 0; i < 4; ++i) rec[4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(emission) >> (8 * i));
    for (auto [at, value] : fields) {
        uint32_t u = 0;
        // Copies the bits of the float unchanged; the shifts below then write them lowest byte
        // first whatever the byte order of the machine.
        std::memcpy(&u, &value, 4);
        for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<unsigned char>(u >> (8 * i));
    }
    return rec;
}

// An emitter that doesn't run out (lifetime -1) and whose particles all live equally long, as the
// minimum and maximum at offsets 12 and 16 are the same. The description comes through
// ReadParticleInfo and has no sprite yet, so each test sets info.sprite before building a system
// from it.
ParticleSystemInfo SteadyInfo(int emission, float life)
{
    auto rec = Record({{8, -1.0f}, {12, life}, {16, life}, {64, 1.0f}, {68, 1.0f}, {88, 1.0f}, {92, 0.5f},
                       {96, 0.25f}, {100, 1.0f}, {104, 1.0f}, {108, 0.5f}, {112, 0.25f}, {116, 1.0f}},
                      emission);
    return ReadParticleInfo(rec.data(), rec.size());
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        tex_ = g_Hge->Texture_Create(2, 2);
        DWORD* p = g_Hge->Texture_Lock(tex_, false);
        // Opaque white, so the colour of a drawn particle is the colour it was given.
        for (int i = 0; i < 4; ++i) p[i] = 0xFFFFFFFF;
        g_Hge->Texture_Unlock(tex_);
        sprite_ = std::make_unique<hgeSprite>(tex_, 0, 0, 2, 2);
        // The middle of the sprite, so a particle is centred on its location.
        sprite_->SetHotSpot(1, 1);
    }
    void TearDown() override
    {
        // The sprite refers to the texture, so it goes first.
        sprite_.reset();
        g_Hge->Texture_Free(tex_);
    }
    HTEXTURE tex_ = 0;
    std::unique_ptr<hgeSprite> sprite_;
};

TEST_F(ParticleSystemTest, RecordIsReadFieldByFieldAndAShortFileIsZeroFilled)
{
    auto rec = Record({{8, 2.5f}, {12, 0.5f}, {16, 1.5f}, {24, 0.75f}, {124, 0.125f}}, 321);
    rec[28] = 1;
    ParticleSystemInfo info = ReadParticleInfo(rec.data(), rec.size());
    EXPECT_EQ(info.nEmission, 321);
    EXPECT_FLOAT_EQ(info.fLifetime, 2.5f);
    EXPECT_FLOAT_EQ(info.fParticleLifeMax, 1.5f);
    EXPECT_FLOAT_EQ(info.fSpread, 0.75f);
    EXPECT_TRUE(info.bRelative);
    EXPECT_FLOAT_EQ(info.fAlphaVar, 0.125f);

    // 14 bytes hold the emission (4 to 7) and the lifetime (8 to 11) in full. Whatever lies past
    // the end must come out as zero and not as leftover memory.
    ParticleSystemInfo shortInfo = ReadParticleInfo(rec.data(), 14);  // up to the middle of the life minimum
    EXPECT_EQ(shortInfo.nEmission, 321);
    EXPECT_FLOAT_EQ(shortInfo.fLifetime, 2.5f);
    EXPECT_EQ(shortInfo.fParticleLifeMax, 0.0f);
    EXPECT_FALSE(shortInfo.bRelative);
    EXPECT_EQ(shortInfo.fAlphaVar, 0.0f);

    ScratchFolder folder;
    // 20 bytes end right after the maximum life at offset 16, so the spread at 24 is missing from
    // the file.
    folder.Write("short.psi", std::string(reinterpret_cast<const char*>(rec.data()), 20));
    ParticleSystem fromFile("short.psi", sprite_.get());
    EXPECT_EQ(fromFile.info.nEmission, 321);
    EXPECT_EQ(fromFile.info.fSpread, 0.0f);
    EXPECT_EQ(fromFile.info.sprite, sprite_.get());
    // A missing file isn't an error: the system exists but emits nothing.
    ParticleSystem missing("none.psi", sprite_.get());
    EXPECT_EQ(missing.info.nEmission, 0);
}

TEST_F(ParticleSystemTest, EmissionRemainderCarriesOverBetweenUpdates)
{
    // 10 a second is a sixth of a particle per frame. If the fraction were dropped after each
    // update none would ever be born; carried over, it gives one birth every 6 frames. The life of
    // 100 s keeps deaths out of the count.
    ParticleSystemInfo info = SteadyInfo(10, 100.0f);
    info.sprite = sprite_.get();
    ParticleSystem ps(info);
    ps.Fire();
    std::vector<int> births;
    int alive = 0;
    for (int i = 0; i < 120; ++i) {
        ps.Update(1.0f / 60);
        if (ps.GetParticlesAlive() > alive) births.push_back(i);
        alive = ps.GetParticlesAlive();
    }
    EXPECT_EQ(alive, 20);  // 10 per second over two seconds
    ASSERT_GE(births.size(), 3u);
    for (size_t i = 1; i < births.size(); ++i) EXPECT_EQ(births[i] - births[i - 1], 6);
}

TEST_F(ParticleSystemTest, AtMost500LiveParticles)
{
    // One second at this rate asks for 100000 particles, far beyond the limit.
    ParticleSystemInfo info = SteadyInfo(100000, 0.2f);
    info.sprite = sprite_.get();
    ParticleSystem ps(info);
    ps.Fire();
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
    ps.Update(0.1f);  // none died: none is born
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
    // The particles are now 0.25 s old against a life of 0.2 s. The same update removes them and
    // fills their places, so deaths have to be handled before births.
    ps.Update(0.15f);  // all died; new ones fill the places again
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
    // Passing true removes the live particles as well as stopping the emitter.
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, LifetimeStopsTheEmitterAndTheParticlesRunOut)
{
    ParticleSystemInfo info = SteadyInfo(60, 0.5f);
    info.fLifetime = 0.25f;
    info.sprite = sprite_.get();
    ParticleSystem ps(info);
    ps.Update(0.1f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);  // not fired
    ps.Fire();
    // 30 frames are 0.5 s. The emitter stopped at 0.25 s, which an age of -2 marks, but the
    // particles born last live until about 0.75 s.
    for (int i = 0; i < 30; ++i) ps.Update(1.0f / 60);
    EXPECT_EQ(ps.GetAge(), -2.0f);
    EXPECT_GT(ps.GetParticlesAlive(), 0);
    for (int i = 0; i < 60; ++i) ps.Update(1.0f / 60);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, MoveToLeavesATrailOnlyWhileRunning)
{
    // 6000 a second give about 60 births in 0.01 s, enough for random places along the way to come
    // near both of its ends.
    ParticleSystemInfo info = SteadyInfo(6000, 10.0f);
    info.sprite = sprite_.get();
    ParticleSystem stopped(info);
    // Moved before it is fired, the emitter has no path behind it, so births keep within about 2
    // units of the new place.
    stopped.MoveTo(100, 0);
    stopped.Fire();
    stopped.Update(0.01f);
    for (int i = 0; i < stopped.GetParticlesAlive(); ++i)
        EXPECT_NEAR(stopped.GetParticle(i).vecLocation.x, 100, 2.01f);

    ParticleSystem running(info);
    running.Fire();
    // An update of no time gives no births, so the particles measured below come from after the
    // move.
    running.Update(0.0f);
    running.MoveTo(100, 0);
    running.Update(0.01f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < running.GetParticlesAlive(); ++i) {
        lo = std::min(lo, running.GetParticle(i).vecLocation.x);
        hi = std::max(hi, running.GetParticle(i).vecLocation.x);
    }
    EXPECT_LT(lo, 20);  // born along the way from 0 to 100
    EXPECT_GT(hi, 80);

    running.MoveTo(150, 10, true);  // moving the particles shifts them with the emitter
    float moved = 1e9f;
    for (int i = 0; i < running.GetParticlesAlive(); ++i) moved = std::min(moved, running.GetParticle(i).vecLocation.x);
    // The emitter goes from x = 100 to 150, so the leftmost particle must shift by the same 50.
    EXPECT_NEAR(moved, lo + 50, 1e-3);
}

TEST_F(ParticleSystemTest, RenderColoursAlphaOverrideAndSpriteColour)
{
    ParticleSystemInfo info = SteadyInfo(1000, 10.0f);
    // Without speed the particles stay near (32, 32), where the pixel is read. At size 4 the 2 by
    // 2 sprite is 8 pixels wide, enough to cover that pixel despite the scatter at birth.
    info.fSpeedMax = info.fSpeedMin = 0;
    info.colColorStart = {1.0f, 0.0f, 0.0f, 1.0f};
    info.colColorEnd = info.colColorStart;
    info.fSizeStart = info.fSizeEnd = 4;
    info.sprite = sprite_.get();
    ParticleSystem ps(info);
    ps.MoveTo(32, 32);
    ps.Fire();
    ps.Update(0.01f);
    ASSERT_GT(ps.GetParticlesAlive(), 0);
    // Green, unlike the red of the particles, so the pixel shows which of the two colours was
    // used.
    sprite_->SetColor(0xFF00FF00);
    struct Case {
        const char* what;
        float startRed;
        int alpha;
        DWORD centre;
    };
    const Case cases[] = {
        {"its own colour", 1.0f, -1, 0xFFFF0000},
        {"alpha override 0", 1.0f, 0, 0xFF000000},
        {"the sprite's colour with the particle alpha", -1.0f, -1, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the running system: Render reads the start colour at each draw, and a negative
        // red makes it use the sprite's colour. An alpha of -1 means no override.
        ps.info.colColorStart.r = c.startRed;
        auto px = Capture([&] { ps.Render(c.alpha); });
        EXPECT_EQ(px[32 * 64 + 32], c.centre);
        // The sprite may be shared with other systems, so a colour left behind by Render would
        // show in their drawing.
        EXPECT_EQ(sprite_->GetColor(), 0xFF00FF00u);  // restored
    }
}

TEST_F(ParticleSystemTest, CopiesShareTheSpriteAndKeepTheirParticles)
{
    ParticleSystemInfo info = SteadyInfo(100, 10.0f);
    info.sprite = sprite_.get();
    ParticleSystem ps(info);
    ps.Fire();
    ps.Update(0.1f);
    ParticleSystem copy(ps);
    EXPECT_EQ(copy.GetParticlesAlive(), ps.GetParticlesAlive());
    EXPECT_EQ(copy.info.sprite, ps.info.sprite);
    // Only the copy runs on. It adds to the particles it took over while the original keeps its
    // count, so the two don't share their particles.
    copy.Update(0.1f);
    EXPECT_GT(copy.GetParticlesAlive(), ps.GetParticlesAlive());
}

// The sample sparkle fired with a fixed seed and drawn after 20 frames of 1/60 s.
TEST(ParticleSystemCapture, BurstMatchesTheReference)
{
    StartHeadless(128, 128);
    InSampleData data;
    hgeResourceManager rm("Data/main.res");
    ParticleSystem* sparkle = rm.GetParticleSystem("par_sparkle");
    ASSERT_TRUE(sparkle);
    EXPECT_EQ(sparkle, rm.GetParticleSystem("par_sparkle"));
    // The manager hands out the same object for each request, so the test fires a copy and leaves
    // the shared one alone.
    ParticleSystem burst(*sparkle);
    // Births draw on the engine's random numbers, so the seed has to be set before the first
    // update for the picture to repeat.
    g_Hge->Random_Seed(1234);
    burst.MoveTo(64, 90);
    burst.Fire();
    for (int i = 0; i < 20; ++i) burst.Update(1.0f / 60);
    // Makes sure that there is something to draw before the picture is compared.
    EXPECT_GT(burst.GetParticlesAlive(), 40);
    int w = 0, h = 0;
    auto pixels = Capture([&] { burst.Render(); }, &w, &h);
    ExpectMatchesReference(pixels, w, h, "particle_burst.png");
}

TEST(ParticleSystemScript, ParticleWithoutItsSpriteIsNotCreated)
{
    StartHeadless(64, 64);
    InSampleData data;
    MemoryHost host;
    // The script declares no sprite with this name. The result must be null, not a system without
    // a sprite.
    host.files["p.res"] = "Particle p { filename = \"Data/Particles/sparkle.psi\" sprite = nothing }";
    hgeResourceManager rm("p.res", host);
    EXPECT_EQ(rm.GetParticleSystem("p"), nullptr);
}

}  // namespace
