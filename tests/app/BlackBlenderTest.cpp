// The black fader: when its covered and done reports come, counted in updates, and when they never come.
#include <gtest/gtest.h>

#include <vector>

#include "BlackBlender.h"
#include "EngineGlobal.h"
#include "GuiEventHook.h"
#include "EffectsTestUtil.h"
#include "MainResources.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

// Drives a black fader by hand, one fixed step of 0.016 seconds at a time, and checks its alpha,
// its state and the moment of each report. The fixture installs a hook that stores each report
// with the count of updates run so far, so a test can compare report times with the update at
// which the alpha reached 255 or 0. A test may also plug in a callback that stops or restarts the
// fader from inside a report. The records are globals because the hook is a plain function. The
// last two tests cover the sprite lookup and the rendered pixels.
struct Report {
    int update;  // the number of updates run when it came (0: during Start)
    int code;
    void* source;
};
std::vector<Report> g_reports;
// Run advances this before it calls Update, so a report sent from inside the 54th update is stored
// as 54, not 53.
int g_updates = 0;
// Called from inside the report, while the fader's own Start or Update is still running. Null
// means the test only records.
void (*g_onReport)(int code) = nullptr;

int RecordReport(int channel, int code, void* source)
{
    EXPECT_EQ(channel, kFadeEventChannel);
    // Stored before the callback runs: a callback that restarts the fader causes a second report
    // within this call, and the list has to keep the order of sending.
    g_reports.push_back({g_updates, code, source});
    if (g_onReport) g_onReport(code);
    return 1;
}

class BlackBlenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(0.016f);
        previous_ = InstallGuiEventHook(RecordReport);
        // Globals outlive a test, so a count or callback left by one would otherwise reach the
        // next.
        g_reports.clear();
        g_updates = 0;
        g_onReport = nullptr;
    }
    void TearDown() override { InstallGuiEventHook(previous_); }

    // Runs updates, recording the alpha after each; index i holds the alpha after update i + 1.
    std::vector<float> Run(CBlackBlender& b, int updates)
    {
        std::vector<float> alphas;
        for (int i = 0; i < updates; ++i) {
            ++g_updates;
            b.Update(0.016f);
            alphas.push_back(b.GetAlpha());
        }
        return alphas;
    }
    // The first update (counted from 1) after which the alpha equals the value, from update `from` on.
    static int FirstAt(const std::vector<float>& alphas, float value, int from = 1)
    {
        // If an earlier search failed and its -1 is passed as `from`, the start index wraps to a
        // huge size_t, the loop does not run and the result is -1 again. The comparison is exact,
        // so it suits the end values 0 and 255, not the steps between.
        for (size_t i = static_cast<size_t>(from - 1); i < alphas.size(); ++i)
            if (alphas[i] == value) return static_cast<int>(i) + 1;
        return -1;
    }

    GuiEventFireHook previous_ = nullptr;
};

TEST_F(BlackBlenderTest, ACoverReportsOneUpdateAfterBlackAndDoneOneUpdateAfterClear)
{
    CBlackBlender b;
    b.Start(false, false);
    EXPECT_EQ(b.GetState(), CBlackBlender::kCovering);
    const std::vector<float> alphas = Run(b, 200);
    // 53 steps of 4.8 add up to 254.4, yet exactly 255 is expected here, so the last step has to
    // land on the limit itself.
    const int black = FirstAt(alphas, 255.0f);
    // 300 a second at 0.016: 4.8 a frame, 53 frames to black (0.85 s), the same back.
    EXPECT_EQ(black, 53);
    // Update 54 both reports covered and takes the first step down, so the 53 steps back are
    // updates 54 to 106 and the done report comes at 107.
    const int clear = FirstAt(alphas, 0.0f, black);
    EXPECT_EQ(clear, black + 53);
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0].code, kFadeCoveredEvent);
    EXPECT_EQ(g_reports[0].update, black + 1);
    EXPECT_EQ(g_reports[0].source, &b);
    EXPECT_EQ(g_reports[1].code, kFadeDoneEvent);
    EXPECT_EQ(g_reports[1].update, clear + 1);
    EXPECT_EQ(g_reports[1].source, &b);
    EXPECT_EQ(b.GetState(), CBlackBlender::kIdle);
}

TEST_F(BlackBlenderTest, FromBlackReportsCoveredAtOnceUnlessSilent)
{
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "loud");
        g_reports.clear();
        g_updates = 0;
        CBlackBlender b;
        b.Start(true, silent);
        EXPECT_EQ(b.GetAlpha(), 255.0f);
        EXPECT_EQ(b.GetState(), CBlackBlender::kUncovering);
        const std::vector<float> alphas = Run(b, 100);
        const int clear = FirstAt(alphas, 0.0f);
        EXPECT_EQ(clear, 53);
        std::vector<int> codes, at;
        // The two lists stay parallel: entry i of `at` is the update at which code i came, with 0
        // for a report sent by Start itself.
        for (const Report& r : g_reports) codes.push_back(r.code), at.push_back(r.update);
        if (silent) {
            EXPECT_EQ(codes, std::vector<int>{kFadeDoneEvent});
            EXPECT_EQ(at, std::vector<int>{clear + 1});
        } else {
            EXPECT_EQ(codes, (std::vector<int>{kFadeCoveredEvent, kFadeDoneEvent}));
            EXPECT_EQ(at, (std::vector<int>{0, clear + 1}));
        }
    }
}

// The stop points follow the timeline of a cover from clear: black at update 53, covered report at
// 54, clear at 106, done report at 107. Stopping at 53 or 106 therefore leaves a report that only
// the next update would send.
TEST_F(BlackBlenderTest, StopNeverReports)
{
    struct Case {
        const char* what;
        bool fromBlack;
        int updatesBeforeStop;
    } cases[] = {
        {"while covering", false, 20},
        {"with the covered report pending", false, 53},
        {"while uncovering", false, 80},
        {"with the done report due", false, 106},
        {"while uncovering from black", true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlackBlender b;
        b.Start(c.fromBlack, true);
        Run(b, c.updatesBeforeStop);
        // Drops what came before the stop, such as the covered report of update 54 in the case of
        // 80 updates, so only later reports can fail the test.
        g_reports.clear();
        b.Stop();
        EXPECT_EQ(b.GetState(), CBlackBlender::kIdle);
        EXPECT_EQ(b.GetAlpha(), 0.0f);
        // 200 updates are more than the 107 of a whole fade, so a report that was merely delayed
        // would show up too.
        Run(b, 200);
        EXPECT_TRUE(g_reports.empty());
    }
}

CBlackBlender* g_blender = nullptr;

// The callback changes the fader in the middle of its own update, so the update must respect the
// new state when the report returns instead of carrying on with the old fade.
TEST_F(BlackBlenderTest, ASubscriberThatStopsOrRestartsOnCoveredDecidesWhatFollows)
{
    // Stopped from its covered report: the fade is over, no done report follows.
    CBlackBlender b;
    g_blender = &b;
    g_onReport = [](int code) {
        if (code == kFadeCoveredEvent) g_blender->Stop();
    };
    b.Start(false, false);
    Run(b, 300);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].code, kFadeCoveredEvent);
    EXPECT_EQ(b.GetAlpha(), 0.0f);

    // Restarted from black from it: a fresh uncovering with its own covered report, then one done.
    g_reports.clear();
    g_onReport = [](int code) {
        static bool once = false;
        if (code == kFadeCoveredEvent && !once) {
            // Set before the restart, because Start from black reports covered at once and
            // re-enters this callback; set afterwards, the restarts would never end.
            once = true;
            g_blender->Start(true, false);
        }
    };
    b.Start(false, false);
    const std::vector<float> alphas = Run(b, 300);
    std::vector<int> codes;
    for (const Report& r : g_reports) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int>{kFadeCoveredEvent, kFadeCoveredEvent, kFadeDoneEvent}));
    // Index 53 is update 54, the one that sent the covered report. An ordinary fade would already
    // have stepped down from 255 here.
    EXPECT_EQ(alphas[53], 255.0f);  // the restart's update did not step the alpha
    g_onReport = nullptr;
}

TEST_F(BlackBlenderTest, InitNeedsTheFadeSpriteOfTheMainResources)
{
    CBlackBlender b;
    MainResources = nullptr;
    EXPECT_FALSE(b.Init());
    MemoryHost host;
    host.files["main.res"] = "Sprite spt_black { rect = 0, 0, 4, 4 }\n";
    hgeResourceManager without("main.res", host);
    MainResources = &without;
    // A set that exists but declares only `spt_black` is not enough; the sprite looked up is
    // `spt_black_2`.
    EXPECT_FALSE(b.Init());
    host.files["main2.res"] = "Sprite spt_black_2 { rect = 0, 0, 4, 4 }\n";
    hgeResourceManager with("main2.res", host);
    MainResources = &with;
    EXPECT_TRUE(b.Init());
    // The sets are locals of this test, so the global must not keep pointing at one of them.
    MainResources = nullptr;
}

TEST_F(BlackBlenderTest, RenderTintsTheBlackPictureByTheAlphaOverTheWholeScreen)
{
    ScratchFolder folder;
    folder.Write("black.png", SolidPng(16, 16, 0xFF000000));
    MemoryHost host;
    host.files["main.res"] = "Texture tex_black { filename = \"black.png\" }\n"
                             "Sprite spt_black_2 { texture = tex_black rect = 0, 0, 1280, 768 }\n";
    hgeResourceManager resources("main.res", host);
    MainResources = &resources;
    CBlackBlender b;
    ASSERT_TRUE(b.Init());
    // Rendering below works with the global cleared, so the fader must use what Init found. The
    // local `resources` stays alive until the end of the test.
    MainResources = nullptr;

    struct Case {
        int updates;  // of a cover from transparent
        float alpha;
    } cases[] = {{0, 0.0f}, {10, 48.0f}, {26, 124.8f}, {53, 255.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        b.Start(false, true);
        Run(b, c.updates);
        EXPECT_NEAR(b.GetAlpha(), c.alpha, 0.01f);
        // For 26 updates the alpha is 124.8, cut to 124, so white darkens to 131. The tolerance of
        // 2 below absorbs rounding in the blend.
        const int expected = 255 - static_cast<int>(c.alpha);  // white under black at that alpha
        int w = 0, h = 0;
        const std::vector<DWORD> px = Capture([&] { b.Render(); }, &w, &h, 0xFFFFFFFF);
        ASSERT_EQ(px.size(), static_cast<size_t>(w) * h);
        for (size_t i : {size_t{0}, px.size() / 2, px.size() - 1}) {
            EXPECT_NEAR(static_cast<int>(px[i] & 0xFF), expected, 2) << i;
            EXPECT_NEAR(static_cast<int>((px[i] >> 16) & 0xFF), expected, 2) << i;
        }
    }
    // Without its sprite the fader draws nothing.
    CBlackBlender bare;
    // Starting from black puts the alpha at 255, so the white pixel below is due to the absent
    // sprite and not to a clear fader.
    bare.Start(true, true);
    const std::vector<DWORD> px = Capture([&] { bare.Render(); }, nullptr, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(px[px.size() / 2], 0xFFFFFFFFu);
}

}  // namespace
