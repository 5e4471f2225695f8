// The sample game's effects, read as the game reads them: the particle script, the lights, the wind and the
// intro movie through the real file-system module.
#include <gtest/gtest.h>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "Lights.h"
#include "MovieLibrary.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"
#include "Wind.h"

namespace {

// Builds on the sample-data suite's set-up and then starts a headless engine of the effects tests'
// size.
class SampleEffects : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        StartHeadless(kEffectsWidth, kEffectsHeight);
    }
};

TEST_F(SampleEffects, TheParticleScriptDeclaresTheGamesEffects)
{
    // The registry is static and outlives a test, so it is emptied before the load and again at
    // the end.
    ParticleRegistry::Release();
    ParticleRegistry::LoadParticleEffects();
    int owner = 0;
    for (const char* name : {"par_sparkle", "par_trail"}) {
        // The owner is just the address of a local that outlives every system made in this loop.
        ParticleSystem* system = ParticleRegistry::CreateParticleEffect(name, &owner, 0, false);
        ASSERT_NE(system, nullptr) << name;
        EXPECT_NE(system->info.sprite, nullptr);
        EXPECT_GT(system->info.nEmission, 0);
        ParticleRegistry::ReleaseParticleEffect(system);
    }
    ParticleRegistry::Release();
}

TEST_F(SampleEffects, LightsWindAndTheIntroMovie)
{
    ASSERT_TRUE(LightsManager::LoadDefault());
    for (const char* name : {"storm_left", "storm_right"}) {
        const LightKind* kind = LightsManager::FindKind(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_NE(kind->desc.sprite, nullptr);
        EXPECT_EQ(kind->desc.Ability, 0);
        // The comparison is strict, so a light whose two delays are equal fails as well.
        EXPECT_LT(kind->minDelay, kind->maxDelay);
    }
    LightsManager::Release();

    ViewTransform::Reset();
    WindDeclarations::Clear();
    ASSERT_TRUE(WindDeclarations::LoadDefault());
    std::unique_ptr<Wind> wind = CreateWind("leafs1");
    ASSERT_NE(wind, nullptr);
    // Both counts follow from what the sample data declares for leafs1 and must change with it.
    EXPECT_EQ(wind->SpriteCount(), 2u);
    EXPECT_EQ(wind->Particles().size(), 24u);
    // The wind is destroyed first, so it does not outlive the declarations it was made from.
    wind.reset();
    WindDeclarations::Clear();

    MovieLibrary::Clear();
    ASSERT_TRUE(MovieLibrary::LoadDefault());
    std::unique_ptr<MoviePlayer> intro = MovieLibrary::CreatePlayer("intro");
    ASSERT_NE(intro, nullptr);
    // An assertion and not an expectation, because layer 0 is indexed below.
    ASSERT_EQ(intro->Layers().size(), 2u);
    for (const MovieLayer& layer : intro->Layers()) EXPECT_NE(layer.sprite, nullptr);
    EXPECT_EQ(intro->Layers()[0].sprite->GetWidth(), 1024.0f);
    MovieLibrary::Clear();
}

}  // namespace
