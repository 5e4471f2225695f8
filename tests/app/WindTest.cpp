// Wind: the declarations, the particles a wind starts with, their fall, rise, wrap and fade, and the handover
// of a wind from the loader thread to the drawing thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "MemoryVfs.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"
#include "Wind.h"

namespace {

constexpr float kDt = 1.0f / 60;

std::string WindFile(const std::string& sprites, const std::string& density, const std::string& gravityY,
                     const std::string& tail = "")
{
    return "<Wind><Sprites>" + sprites + "</Sprites><density>" + density + "</density><gravity><x>5</x><y>" +
           gravityY + "</y></gravity>" + tail + "</Wind>";
}

constexpr const char* kLeaf = "<action>Data/leaf.png</action>";
constexpr const char* kBoxed =
    "<nostandart>1</nostandart><rect><left>100</left><top>200</top><right>300</right><bottom>400</bottom></rect>"
    "<max_alpha>40</max_alpha>";

class WindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(kDt);
        g_Hge->Random_Seed(1234567);
        ViewTransform::Reset();
        ViewTransform::widthCopy = 1024;
        ViewTransform::worldHeight = 768;
        vfs_.Add("Data/leaf.png", SolidPng(4, 3, 0xFF40A020));
        vfs_.Add("Data/broken.png", "not a picture");
        folder_.Write("Data/Scripts/Wind/Declaration.xml",
                      "<Declarations><declaration_array>"
                      "<declaration><Name>falling</Name><Dir>Data/falling.xml</Dir></declaration>"
                      "<declaration><Name>rising</Name><Dir>Data/rising.xml</Dir></declaration>"
                      "<declaration><Name>boxed</Name><Dir>Data/boxed.xml</Dir></declaration>"
                      "<declaration><Name>level</Name><Dir>Data/level.xml</Dir></declaration>"
                      "<declaration><Name>none</Name><Dir>Data/none.xml</Dir></declaration>"
                      "<declaration><Name>no_density</Name><Dir>Data/no_density.xml</Dir></declaration>"
                      "<declaration><Name>absent</Name><Dir>Data/absent.xml</Dir></declaration>"
                      "<declaration><Name>boxed</Name><Dir>Data/boxed_again.xml</Dir></declaration>"
                      "<declaration><Name>shown</Name><Dir>Data/shown.xml</Dir></declaration>"
                      "</declaration_array></Declarations>");
        const std::string two = std::string(kLeaf) + "<action>Data/missing.png</action><action>Data/broken.png"
                                                     "</action>" + kLeaf;
        folder_.Write("Data/falling.xml", WindFile(two, "20", "2"));
        folder_.Write("Data/rising.xml", WindFile(kLeaf, "20", "-3"));
        folder_.Write("Data/boxed.xml", WindFile(kLeaf, "1", "2", kBoxed));
        folder_.Write("Data/boxed_again.xml", WindFile(kLeaf, "30", "2", kBoxed));
        folder_.Write("Data/level.xml", WindFile(kLeaf, "10", "0"));
        folder_.Write("Data/shown.xml", WindFile(kLeaf, "20", "0", "<nostandart>1</nostandart><rect><left>0</left>"
                                                                   "<top>0</top><right>60</right><bottom>40</bottom>"
                                                                   "</rect>"));
        folder_.Write("Data/none.xml", WindFile(kLeaf, "0", "2"));
        folder_.Write("Data/no_density.xml", "<Wind><Sprites>" + std::string(kLeaf) +
                                                 "</Sprites><gravity><x>0</x><y>2</y></gravity></Wind>");
        WindDeclarations::Clear();
        ASSERT_TRUE(WindDeclarations::LoadDefault());
    }
    void TearDown() override
    {
        WindDeclarations::Clear();
        ViewTransform::Reset();
        EXPECT_EQ(vfs_.OutstandingBuffers(), 0);
    }

    ScratchFolder folder_;
    MemoryVfs vfs_;
};

TEST_F(WindTest, DeclarationsKeepOnlyCompleteKindsAndTheLaterOfOneName)
{
    for (const char* name : {"falling", "rising", "boxed", "level", "none"})
        EXPECT_NE(WindDeclarations::Find(name), nullptr) << name;
    EXPECT_EQ(WindDeclarations::Find("no_density"), nullptr);
    EXPECT_EQ(WindDeclarations::Find("absent"), nullptr);
    EXPECT_EQ(WindDeclarations::Find("Falling"), nullptr);
    EXPECT_EQ(WindDeclarations::Find("boxed")->density, 30);
    EXPECT_EQ(CreateWind("Falling"), nullptr);

    // A second list adds to the kinds already there; a list that cannot be read changes nothing.
    folder_.Write("Data/more.xml", "<Declarations><declaration_array><declaration><Name>more</Name>"
                                   "<Dir>Data/level.xml</Dir></declaration></declaration_array></Declarations>");
    ASSERT_TRUE(LoadWindDeclarations("Data/more.xml"));
    EXPECT_FALSE(LoadWindDeclarations("Data/nothing.xml"));
    EXPECT_NE(WindDeclarations::Find("more"), nullptr);
    EXPECT_NE(WindDeclarations::Find("falling"), nullptr);
}

TEST_F(WindTest, ParticlesStartWhereTheirKindSays)
{
    struct Case {
        const char* name;
        float zoom;
        size_t sprites, particles;
        float left, right, top, bottom;  // screen units
    } cases[] = {
        {"falling", 1.0f, 2, 40, 0, 1024, -768, 0},      // above the picture; two of the four files decode
        {"falling", 2.0f, 2, 40, 0, 1024, -768, 0},      // the same ranges, halved into world units
        {"rising", 1.0f, 1, 20, 0, 1024, 768, 1536},     // below the picture
        {"boxed", 1.0f, 1, 30, 100, 300, 200, 400},      // inside the rectangle
        {"none", 1.0f, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " zoom " + std::to_string(c.zoom));
        ViewTransform::zoom = c.zoom;
        std::unique_ptr<Wind> wind = CreateWind(c.name);
        ASSERT_NE(wind, nullptr);
        EXPECT_EQ(wind->SpriteCount(), c.sprites);
        ASSERT_EQ(wind->Particles().size(), c.particles);
        for (const WindParticle& p : wind->Particles()) {
            EXPECT_GE(p.x * c.zoom, c.left - 0.01f);
            EXPECT_LE(p.x * c.zoom, c.right + 0.01f);
            EXPECT_GE(p.y * c.zoom, c.top - 0.01f);
            EXPECT_LE(p.y * c.zoom, c.bottom + 0.01f);
            EXPECT_EQ(p.alpha, 0.0f);
            EXPECT_EQ(p.angle, 0.0f);
            ASSERT_NE(p.sprite, nullptr);
            EXPECT_EQ(p.sprite->GetWidth(), 4.0f);
            EXPECT_EQ(p.sprite->GetHeight(), 3.0f);
        }
        wind->ClearWind();
        EXPECT_TRUE(wind->Particles().empty());
        EXPECT_EQ(wind->SpriteCount(), 0u);
    }
}

TEST_F(WindTest, GravityMovesEveryParticleByItsValueEachFrame)
{
    struct Case {
        const char* name;
        float perFrame;
    } cases[] = {{"falling", 2.0f}, {"rising", -3.0f}, {"level", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Wind> wind = CreateWind(c.name);
        ASSERT_FALSE(wind->Particles().empty());
        const std::vector<WindParticle> start = wind->Particles();
        for (int frame = 0; frame < 60; ++frame) wind->UpdateWind(kDt);
        for (size_t i = 0; i < start.size(); ++i) {
            const WindParticle& p = wind->Particles()[i];
            // None reaches its wrapping edge within a second from where it started, for these kinds.
            if (c.perFrame > 0 && start[i].y + 120 >= 768 + 20) continue;
            if (c.perFrame < 0 && start[i].y - 180 <= 0) continue;
            EXPECT_NEAR(p.y - start[i].y, 60 * c.perFrame, 0.01f);  // 120 units a second at (0, 2)
            EXPECT_NEAR(p.x, start[i].x, 60 * 0.05f);                 // a drift of at most 0.05 a frame
            EXPECT_GE(p.angle, 0.0f);
            EXPECT_LE(p.angle, 2 * std::numbers::pi_v<float>);
            EXPECT_NE(p.angle, 0.0f);  // turning, in its own direction
        }
    }
}

TEST_F(WindTest, ParticlesComeBackAtTheOtherEdge)
{
    // Falling: from above the picture through it, and back above once 20 below its bottom.
    std::unique_ptr<Wind> falling = CreateWind("falling");
    std::unique_ptr<Wind> rising = CreateWind("rising");
    std::unique_ptr<Wind> level = CreateWind("level");
    int fallWraps = 0, riseWraps = 0;
    const std::vector<WindParticle> levelStart = level->Particles();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const std::vector<WindParticle> f = falling->Particles(), r = rising->Particles();
        falling->UpdateWind(kDt);
        rising->UpdateWind(kDt);
        level->UpdateWind(kDt);
        for (size_t i = 0; i < f.size(); ++i) {
            const WindParticle& p = falling->Particles()[i];
            if (p.y < f[i].y) {
                ++fallWraps;
                EXPECT_GE(f[i].y + 2, 768 + 20);
                EXPECT_GE(p.y, -768.0f);
                EXPECT_LE(p.y, 0.0f);
                EXPECT_NEAR(p.alpha, std::min(255.0f, f[i].alpha + kDt * 80), 1.0f);  // the alpha is kept
            }
        }
        for (size_t i = 0; i < r.size(); ++i) {
            const WindParticle& p = rising->Particles()[i];
            if (p.y > r[i].y) {
                ++riseWraps;
                EXPECT_LE(r[i].y - 3, 0.0f);
                EXPECT_GE(p.y, 768.0f);
                EXPECT_LE(p.y, 1536.0f);
            }
        }
    }
    EXPECT_GT(fallWraps, 20);
    EXPECT_GT(riseWraps, 10);
    for (size_t i = 0; i < levelStart.size(); ++i) EXPECT_FLOAT_EQ(level->Particles()[i].y, levelStart[i].y);
}

TEST_F(WindTest, NostandartParticlesWrapToTheRectangleTopAndFadeInAgain)
{
    std::unique_ptr<Wind> wind = CreateWind("boxed");
    ASSERT_EQ(wind->Particles().size(), 30u);
    std::vector<bool> wrapped(30, false);
    int wraps = 0;
    for (int frame = 1; frame <= 60 * 5; ++frame) {
        const std::vector<WindParticle> before = wind->Particles();
        wind->UpdateWind(kDt);
        for (size_t i = 0; i < before.size(); ++i) {
            const WindParticle& p = wind->Particles()[i];
            if (p.y < before[i].y) {
                // Left the rectangle 20 below its bottom: back within 20 of its top, transparent.
                ++wraps;
                wrapped[i] = true;
                EXPECT_GE(before[i].y + 2, 400 + 20);
                EXPECT_GE(p.y, 200 - 20);
                EXPECT_LE(p.y, 200 + 20);
                EXPECT_EQ(p.alpha, 0.0f);
            } else if (before[i].alpha == 0.0f) {
                EXPECT_NEAR(p.alpha, 80 * kDt, 1e-3f);  // fading in again at 80 a second
            }
            // max_alpha 40 at 80 a second: reached in the 30th frame, half a second after creation.
            if (!wrapped[i] && frame == 29) {
                EXPECT_LT(p.alpha, 40.0f);
            }
            if (!wrapped[i] && frame == 30) {
                EXPECT_EQ(p.alpha, 40.0f);
            }
        }
    }
    EXPECT_GT(wraps, 30);
}

TEST_F(WindTest, ParticlesAreDrawnAtTheirWorldPositionsWithTheirAlpha)
{
    ViewTransform::zoom = 2.0f;
    std::unique_ptr<Wind> wind = CreateWind("shown");  // 20 level particles in the rectangle, world units halved
    for (int frame = 0; frame < 30; ++frame) wind->UpdateWind(kDt);
    int w = 0, h = 0;
    const std::vector<DWORD> px = Capture([&] { wind->RenderWind(); }, &w, &h);
    int drawn = 0, checked = 0;
    for (const WindParticle& p : wind->Particles()) {
        // A 4 x 3 leaf at twice its size, turned a little about its hot spot: the pixel beside that lies in it.
        const int x = static_cast<int>(p.x * 2 + 2), y = static_cast<int>(p.y * 2 + 2);
        if (x < 0 || y < 0 || x >= w || y >= h || p.alpha <= 0) continue;
        ++checked;
        const DWORD c = px[static_cast<size_t>(y) * w + x];
        if (((c >> 8) & 0xFF) > 0) ++drawn;
        // At alpha 40 a leaf shows a sixth of its green, a few overlapping ones still well under all of it.
        EXPECT_LT(static_cast<int>((c >> 8) & 0xFF), 0xA0 / 2);
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(drawn, checked);
    wind->ClearWind();
    const std::vector<DWORD> cleared = Capture([&] { wind->RenderWind(); });
    for (DWORD c : cleared) ASSERT_EQ(c, 0xFF000000u);
}

TEST_F(WindTest, TheLoaderThreadHandsItsWindsToTheDrawingThread)
{
    WindSlot slot;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        // Each wind replaces the one before while the drawing side keeps reading the current one.
        for (int i = 0; i < 200; ++i) slot.Replace(CreateWind(i % 2 ? "falling" : "boxed"));
        done = true;
    });
    size_t seen = 0;
    float sum = 0;
    while (!done) {
        WindSlot::Use use(slot);
        if (Wind* wind = use.get()) {
            ++seen;
            ASSERT_TRUE(wind->Particles().size() == 40 || wind->Particles().size() == 30);
            for (const WindParticle& p : wind->Particles()) sum += p.sprite->GetWidth() + p.y;
        }
    }
    loader.join();
    {
        WindSlot::Use use(slot);
        ASSERT_NE(use.get(), nullptr);
        EXPECT_EQ(use.get()->Particles().size(), 40u);
    }
    slot.Replace(nullptr);
    WindSlot::Use use(slot);
    EXPECT_EQ(use.get(), nullptr);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace

// A density beyond the cap is cut to it as the kind is read, with a line in the log naming its file: a broken
// number would otherwise ask for more particles than memory holds when a scene makes the wind.
TEST_F(WindTest, ADensityBeyondTheCapIsCutToItWithALogLine)
{
    folder_.Write("Data/dense.xml", WindFile(kLeaf, std::to_string(kMaxWindDensity * 5), "2"));
    folder_.Write("Data/dense_list.xml", "<Declarations><declaration_array><declaration><Name>dense</Name>"
                                         "<Dir>Data/dense.xml</Dir></declaration></declaration_array></Declarations>");
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    ASSERT_TRUE(LoadWindDeclarations("Data/dense_list.xml"));
    g_Hge->System_SetLogSink(nullptr);
    ASSERT_NE(WindDeclarations::Find("dense"), nullptr);
    EXPECT_EQ(WindDeclarations::Find("dense")->density, kMaxWindDensity);
    std::unique_ptr<Wind> wind = CreateWind("dense");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->Particles().size(), static_cast<size_t>(kMaxWindDensity));
    bool named = false;
    for (const std::string& line : log) named |= line.find("Data/dense.xml") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(WindDeclarations::Find("falling")->density, 20) << "a density within the cap is kept";
    wind->ClearWind();
}
