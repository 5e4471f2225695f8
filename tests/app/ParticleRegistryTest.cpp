// The particle registry: copies of declared systems, the key semantics, giving systems back and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"

namespace {

// A particle script with two systems over an untextured sprite, in the folder the registry reads.
class ParticleRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(1.0f / 60);
        // Endless emission of particles that live a second.
        std::string psi(128, '\0');
        psi[4] = 100;  // particles per second
        psi.replace(8, 4, "\x00\x00\x80\xBF", 4);
        psi.replace(12, 4, "\x00\x00\x80\x3F", 4);
        psi.replace(16, 4, "\x00\x00\x80\x3F", 4);
        folder_.Write("Data/Scripts/Particles/main.res",
                      "Sprite spt_dot { rect = 0, 0, 4, 4 }\n"
                      "Particle par_a { filename = \"Data/a.psi\" sprite = spt_dot }\n"
                      "Particle par_b { filename = \"Data/b.psi\" sprite = spt_dot }\n");
        folder_.Write("Data/a.psi", psi);
        psi[4] = 7;
        folder_.Write("Data/b.psi", psi);
        ParticleRegistry::Release();
        ParticleRegistry::LoadParticleEffects();
        ASSERT_TRUE(ParticleRegistry::IsLoaded());
    }
    void TearDown() override { ParticleRegistry::Release(); }

    ScratchFolder folder_;
    int owner_ = 0, otherOwner_ = 0;
};

TEST_F(ParticleRegistryTest, CopiesOfDeclaredSystemsAndNullForWhatIsNotThere)
{
    ParticleSystem* a = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, false);
    ParticleSystem* b = ParticleRegistry::CreateParticleEffect("par_b", &owner_, 1, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->info.nEmission, 100);
    EXPECT_EQ(b->info.nEmission, 7);
    EXPECT_EQ(a->info.sprite, b->info.sprite);  // the declared systems' shared sprite
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_missing", &owner_, 2, true), nullptr);
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect(nullptr, &owner_, 2, true), nullptr);
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("PAR_A", &owner_, 2, true), nullptr);  // names are exact
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 0u);
    ParticleRegistry::ReleaseParticleEffect(a);
    ParticleRegistry::ReleaseParticleEffect(b);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);

    ParticleRegistry::Release();
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, false), nullptr);
}

TEST_F(ParticleRegistryTest, AKeyGivesBackItsSystemWhateverTheName)
{
    ParticleSystem* first = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true), first);
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_b", &owner_, 1, false), first);
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_missing", &owner_, 1, false), first);
    ParticleSystem* otherId = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 2, true);
    ParticleSystem* otherOwner = ParticleRegistry::CreateParticleEffect("par_a", &otherOwner_, 1, true);
    EXPECT_NE(otherId, first);
    EXPECT_NE(otherOwner, first);
    EXPECT_NE(otherId, otherOwner);
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 3u);

    // Without registration every call makes a new copy.
    ParticleSystem* loose1 = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 9, false);
    ParticleSystem* loose2 = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 9, false);
    EXPECT_NE(loose1, loose2);
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 3u);
    ParticleRegistry::ReleaseParticleEffect(loose1);
    ParticleRegistry::ReleaseParticleEffect(loose2);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 3u);
}

TEST_F(ParticleRegistryTest, GivingBackEndsTheRegistrationAndTheLastHolderDestroysIt)
{
    // Two holders of one registered system.
    ParticleSystem* shared = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true);
    ASSERT_EQ(ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true), shared);
    shared->Fire();
    ParticleRegistry::ReleaseParticleEffect(shared);
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 0u);

    // The key now makes a new system, while the other holder still has the old one.
    ParticleSystem* fresh = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, shared);
    EXPECT_LT(fresh->GetAge(), -1.0f);  // a new copy, not fired
    shared->Update(0.1f);                // still alive for its second holder
    EXPECT_GT(shared->GetParticlesAlive(), 0);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 2u);

    ParticleRegistry::ReleaseParticleEffect(shared);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 1u);
    ParticleRegistry::ReleaseParticleEffect(shared);  // no longer known: ignored
    ParticleRegistry::ReleaseParticleEffect(fresh);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
    ParticleRegistry::ReleaseParticleEffect(nullptr);
}

TEST_F(ParticleRegistryTest, ClearDestroysTheRegisteredAndLeavesTheRest)
{
    ParticleSystem* registered = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true);
    ParticleSystem* loose = ParticleRegistry::CreateParticleEffect("par_b", &owner_, 2, false);
    ASSERT_NE(registered, nullptr);
    ASSERT_NE(loose, nullptr);
    ParticleRegistry::Clear();
    EXPECT_EQ(ParticleRegistry::RegisteredCount(), 0u);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 1u);
    ParticleRegistry::ReleaseParticleEffect(registered);  // already destroyed by the clear: ignored
    loose->Update(0.1f);
    ParticleRegistry::ReleaseParticleEffect(loose);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);

    // Loading again keeps the open script and its registrations.
    ParticleSystem* again = ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true);
    ParticleRegistry::LoadParticleEffects();
    EXPECT_EQ(ParticleRegistry::CreateParticleEffect("par_a", &owner_, 1, true), again);
}

}  // namespace

namespace {

TEST_F(ParticleRegistryTest, AReleaseAfterClearNeverReachesANewSystem)
{
    // Holders of systems the clear destroyed, then many new systems: none may land on an old address, or the
    // old holder's release would destroy it.
    std::vector<ParticleSystem*> old;
    for (int id = 0; id < 8; ++id) old.push_back(ParticleRegistry::CreateParticleEffect("par_a", &owner_, id, true));
    ASSERT_EQ(ParticleRegistry::CreateParticleEffect("par_a", &owner_, 0, true), old[0]);  // two holders
    ParticleRegistry::Clear();
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
    std::vector<ParticleSystem*> fresh;
    for (int id = 0; id < 64; ++id) fresh.push_back(ParticleRegistry::CreateParticleEffect("par_b", &otherOwner_, id, id % 2));
    for (ParticleSystem* f : fresh)
        for (ParticleSystem* o : old) ASSERT_NE(f, o);
    ParticleRegistry::ReleaseParticleEffect(old[0]);
    for (ParticleSystem* o : old) ParticleRegistry::ReleaseParticleEffect(o);
    EXPECT_EQ(ParticleRegistry::LiveCount(), fresh.size());
    for (ParticleSystem* f : fresh) f->Update(0.1f);  // all still alive
    for (ParticleSystem* f : fresh) ParticleRegistry::ReleaseParticleEffect(f);
    EXPECT_EQ(ParticleRegistry::LiveCount(), 0u);
}

}  // namespace
