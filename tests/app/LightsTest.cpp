// Lights: loading the description and the light files, the random schedule of bursts and the flashes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "Lights.h"
#include "PresentTestUtil.h"

namespace {

constexpr float kDt = 1.0f / 60;

std::string LightFile(const std::string& ability, const std::string& param1 = "5", const std::string& param2 = "10",
                      const std::string& sprite = "spt_flash")
{
    return "<Light><Sprite>" + sprite + "</Sprite><Ability>" + ability +
           "</Ability><Receiver>0</Receiver><MaxLightDensity>255</MaxLightDensity><Emission>2</Emission>"
           "<Param1>" + param1 + "</Param1><Param2>" + param2 + "</Param2></Light>";
}

class LightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(kDt);
        folder_.Write("Data/white.png", SolidPng(8, 8, 0xFFFFFFFF));
        folder_.Write("Data/lights.res", "Texture tex_white { filename = \"Data/white.png\" }\n"
                                         "Sprite spt_flash { texture = tex_white rect = 0, 0, 8, 8 }\n");
        folder_.Write("Data/Scripts/Lighting/Descritpion.xml",
                      "<LightsManager><Resources>Data/lights.res</Resources><Lights size=\"6\">"
                      "<Light><name>storm</name><path>Data/storm.xml</path></Light>"
                      "<Light><name>still</name><path>Data/still.xml</path></Light>"
                      "<Light><name>partial</name><path>Data/partial.xml</path></Light>"
                      "<Light><name>absent</name><path>Data/absent.xml</path></Light>"
                      "<Light><name>wrong_root</name><path>Data/wrong_root.xml</path></Light>"
                      "<Light><name>unseen</name><path>Data/unseen.xml</path></Light>"
                      "</Lights></LightsManager>");
        folder_.Write("Data/storm.xml", LightFile("0"));
        folder_.Write("Data/still.xml", LightFile("1"));
        // No "Receiver": the record fails after "Ability", yet the light is kept with what was read.
        folder_.Write("Data/partial.xml", "<Light><Sprite>spt_flash</Sprite><Ability>0</Ability>"
                                          "<MaxLightDensity>200</MaxLightDensity></Light>");
        folder_.Write("Data/wrong_root.xml", "<light>" + LightFile("0") + "</light>");
        folder_.Write("Data/unseen.xml", LightFile("0", "5", "10", "spt_none"));
        ASSERT_TRUE(LightsManager::LoadDefault());
    }
    void TearDown() override { LightsManager::Release(); }

    ScratchFolder folder_;
};

TEST_F(LightsTest, TheDescriptionAndItsLightFiles)
{
    const LightKind* storm = LightsManager::FindKind("storm");
    ASSERT_NE(storm, nullptr);
    EXPECT_NE(storm->desc.sprite, nullptr);
    EXPECT_EQ(storm->desc.Emission, 2);
    EXPECT_FLOAT_EQ(storm->minDelay, 5.0f);
    EXPECT_FLOAT_EQ(storm->maxDelay, 10.0f);

    const LightKind* partial = LightsManager::FindKind("partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->desc.Ability, 0);
    EXPECT_EQ(partial->desc.MaxLightDensity, 1);  // never reached: the record stopped at "Receiver"

    EXPECT_EQ(LightsManager::FindKind("absent"), nullptr);
    EXPECT_EQ(LightsManager::FindKind("wrong_root"), nullptr);
    ASSERT_NE(LightsManager::FindKind("unseen"), nullptr);
    EXPECT_EQ(LightsManager::FindKind("unseen")->desc.sprite, nullptr);  // kept, drawn as nothing

    EXPECT_EQ(CreateLight("STORM", nullptr), nullptr);
    EXPECT_EQ(CreateLight(nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateLight("absent", nullptr), nullptr);
    EXPECT_EQ(LightsManager::InstanceCount(), 0u);

    // A description that cannot be read leaves no lights.
    EXPECT_FALSE(LoadLights("Data/Scripts/Lighting/missing.xml"));
    EXPECT_EQ(CreateLight("storm", nullptr), nullptr);
}

// The frames until the first burst starts, and the bursts' shape: frames of each rise and fall.
struct Burst {
    int startFrame = -1;
    int flashes = 0;
    std::vector<int> riseFrames, fallFrames;
};

Burst WatchFirstBurst(LightInstance* light)
{
    Burst b;
    int frame = 0;
    while (light->flashesLeft == 0 && frame < 60 * 20) {
        LightsManager::Update(kDt);
        ++frame;
    }
    b.startFrame = frame;
    b.flashes = light->flashesLeft;
    int count = 0, phase = light->phase;
    while (light->flashesLeft > 0 && count < 60 * 5) {
        LightsManager::Update(kDt);
        ++count;
        EXPECT_EQ(light->colour >> 24, static_cast<uint32_t>(light->brightness));
        if (light->phase != phase || light->flashesLeft == 0) {
            (phase == 0 ? b.riseFrames : b.fallFrames).push_back(count);
            phase = light->phase;
            count = 0;
        }
    }
    return b;
}

TEST_F(LightsTest, TheFirstBurstComesInsideThePauseWindowWithOneToThreeFlashes)
{
    std::set<int> starts, flashCounts;
    for (uint32_t i = 1; i <= 12; ++i) {
        // Spread seeds: the engine's generator gives nearby first values for nearby small seeds.
        const int seed = static_cast<int>((i * 0x9E3779B1u) >> 1);
        SCOPED_TRACE(seed);
        g_Hge->Random_Seed(seed);
        const hgeVector at(30, 40);
        LightInstance* light = CreateLight("storm", &at);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->x, 30.0f);
        EXPECT_EQ(light->colour, 0x00FFFFFFu);  // dark until it flashes
        const Burst b = WatchFirstBurst(light);
        EXPECT_GE(b.startFrame * kDt, 5.0f - kDt);
        EXPECT_LE(b.startFrame * kDt, 10.0f + kDt);
        EXPECT_GE(b.flashes, 1);
        EXPECT_LE(b.flashes, 3);
        ASSERT_EQ(b.riseFrames.size(), static_cast<size_t>(b.flashes));
        ASSERT_EQ(b.fallFrames.size(), static_cast<size_t>(b.flashes));
        for (int i = 0; i < b.flashes; ++i) {
            // A rise at 2500 to 3000 per second: about 0.09 s (six or seven frames, the last of them the snap).
            EXPECT_GE(b.riseFrames[i], 6);
            EXPECT_LE(b.riseFrames[i], 7);
            if (i + 1 < b.flashes) {
                EXPECT_EQ(b.fallFrames[i], b.riseFrames[i]);  // earlier falls as fast as the rise
            }
        }
        EXPECT_NEAR(b.fallFrames.back() * kDt, 255.0f / kLightLastFallSpeed, 2 * kDt);  // about 0.64 s
        EXPECT_EQ(light->colour, 0x00FFFFFFu);
        // The next pause was drawn when the burst started and runs once the burst is over.
        EXPECT_GE(light->delay, 5.0f);
        EXPECT_LE(light->delay, 10.0f);
        starts.insert(b.startFrame);
        flashCounts.insert(b.flashes);
        RemoveLight(&light);
    }
    EXPECT_GT(starts.size(), 6u);       // the pause is drawn anew, not fixed
    EXPECT_EQ(flashCounts.size(), 3u);  // one, two and three flashes all come up
}

TEST_F(LightsTest, OnlyAbilityZeroFlashes)
{
    LightInstance* still = CreateLight("still", nullptr);
    LightInstance* storm = CreateLight("storm", nullptr);
    ASSERT_NE(still, nullptr);
    float brightest = 0;
    for (int frame = 0; frame < 60 * 11; ++frame) {
        LightsManager::Update(kDt);
        EXPECT_EQ(still->colour, 0x00FFFFFFu);
        EXPECT_EQ(still->flashesLeft, 0);
        brightest = std::max(brightest, storm->brightness);
    }
    EXPECT_EQ(brightest, 255.0f);
}

TEST_F(LightsTest, ABrightLightDrawsItsGlowPassesOverTheSprite)
{
    const hgeVector at(20, 30);
    LightInstance* light = CreateLight("storm", &at);
    LightInstance* unseen = CreateLight("unseen", &at);
    ASSERT_NE(light, nullptr);
    // Over black, one pass at brightness b gives b; each of the two additive glow passes adds b again.
    struct Case {
        float brightness;
        int expected;
    } cases[] = {{10, 10}, {15, 15}, {16, 48}, {60, 180}, {200, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        light->brightness = c.brightness;
        light->colour = static_cast<uint32_t>(c.brightness) << 24 | 0xFFFFFF;
        int w = 0;
        const std::vector<DWORD> px = Capture([&] {
            light->Render();
            unseen->Render();  // no sprite: nothing
        }, &w);
        EXPECT_NEAR(static_cast<int>(px[34 * w + 24] & 0xFF), c.expected, 2);
        EXPECT_EQ(px[34 * w + 30], 0xFF000000u);  // beside the sprite
    }
    RemoveLight(&light);
    RemoveLight(&unseen);
}

TEST_F(LightsTest, RemoveLightClearsTheCallersPointerOnlyForItsOwnLights)
{
    LightInstance* a = CreateLight("storm", nullptr);
    LightInstance* b = CreateLight("storm", nullptr);
    ASSERT_EQ(LightsManager::InstanceCount(), 2u);
    LightInstance stranger;
    LightInstance* notOurs = &stranger;
    RemoveLight(&notOurs);
    EXPECT_EQ(notOurs, &stranger);
    RemoveLight(nullptr);
    LightInstance* none = nullptr;
    RemoveLight(&none);
    EXPECT_EQ(LightsManager::InstanceCount(), 2u);

    RemoveLight(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(LightsManager::InstanceCount(), 1u);
    // A reload keeps the light that is still out there working.
    ASSERT_TRUE(LightsManager::LoadDefault());
    for (int frame = 0; frame < 60 * 11; ++frame) LightsManager::Update(kDt);
    EXPECT_NE(b->kind, nullptr);
    RemoveLight(&b);
    EXPECT_EQ(LightsManager::InstanceCount(), 0u);
}

}  // namespace
