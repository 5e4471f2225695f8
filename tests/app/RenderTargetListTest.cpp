// The render-target list on the real engine, headless: creation from the list, lookups, the device restore.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineGlobal.h"
#include "Fixtures.h"
#include "MemoryVfs.h"
#include "RenderTargetList.h"

namespace {

// Both sides of the square back buffer; At also uses it as the row length of the pixels read back.
constexpr int kScreen = 64;

// The engine calls this once the device is back and takes true as a successful restore; the
// wrapper gives it the bool-returning function it expects.
bool RestoreTargets()
{
    RenderTargetList::Restore();
    return true;
}

class RenderTargetListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("GAME_HEADLESS", "1", 1);
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        // Size and window mode are set before System_Initiate, which creates the back buffer from
        // them.
        g_Hge->System_SetState(HGE_SCREENWIDTH, kScreen);
        g_Hge->System_SetState(HGE_SCREENHEIGHT, kScreen);
        g_Hge->System_SetState(HGE_WINDOWED, true);
        g_Hge->System_SetState(HGE_GFXRESTOREFUNC, RestoreTargets);
        ASSERT_TRUE(g_Hge->System_Initiate()) << g_Hge->System_GetErrorMessage();
        // The fixture is served from memory under the default path, so LoadDefault finds it
        // without touching the disk.
        vfs.Add(kRenderTargetListPath, ReadFixture("render_targets/RTList.xml"));
    }
    void TearDown() override
    {
        // Targets and sprites belong to the running engine, so the list lets go of them before the
        // engine shuts down.
        RenderTargetList::Clear();
        // gtest runs TearDown even when SetUp stopped at a failed assertion, so the engine can be
        // null here.
        if (!g_Hge) return;
        g_Hge->System_Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
    }

    // The screen after drawing the target's sprite at (0, 0) on black.
    std::vector<DWORD> DrawTargetOnScreen(const RenderTargetDesc& desc, DWORD fill)
    {
        // These checks are EXPECT because ASSERT returns without a value, which a function
        // returning pixels does not allow.
        EXPECT_TRUE(g_Hge->Gfx_BeginScene(desc.target));
        g_Hge->Gfx_Clear(fill);
        g_Hge->Gfx_EndScene();
        // The scene on the target has ended by now; only then can the screen's scene begin and use
        // the target as a texture.
        EXPECT_TRUE(g_Hge->Gfx_BeginScene());
        g_Hge->Gfx_Clear(0xFF000000);
        desc.sprite->Render(0, 0);
        g_Hge->Gfx_EndScene();
        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(g_Hge->System_ReadPixels(pixels, w, h));
        EXPECT_EQ(w, kScreen);
        return pixels;
    }

    MemoryVfs vfs;
};

DWORD At(const std::vector<DWORD>& pixels, int x, int y)
{
    // Pixels are stored row by row, so (25, 5) is index 5 * 64 + 25 = 345; at() throws if the
    // picture is smaller than expected.
    return pixels.at(static_cast<size_t>(y) * kScreen + x);
}

// Checks that handle, sprite and recorded size agree. A sprite still bound to the texture of a
// freed target would fail here, which is why the tests call this again after a restore or a second
// load. A failed ASSERT leaves this helper alone, and the calling test goes on.
void ExpectTargetWithSprite(const RenderTargetDesc& desc)
{
    ASSERT_NE(desc.target, 0u);
    ASSERT_NE(desc.sprite, nullptr);
    const HTEXTURE texture = g_Hge->Target_GetTexture(desc.target);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(desc.sprite->GetTexture(), texture);
    EXPECT_EQ(g_Hge->Texture_GetWidth(texture), desc.width);
    EXPECT_EQ(g_Hge->Texture_GetHeight(texture), desc.height);
    float x, y, w, h;
    desc.sprite->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, desc.width);
    EXPECT_EQ(h, desc.height);
}

}  // namespace

TEST_F(RenderTargetListTest, CreatesTheDeclaredTargetsAndLeavesOutTheRest)
{
    ASSERT_TRUE(RenderTargetList::LoadDefault());
    // The buffer the list was read from has been given back by the time the load returns.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
    const struct {
        const char* name;
        bool created;
        int width = 0, height = 0;
        bool original = false;
    } cases[] = {
        {"magnifier", true, 32, 16, false},  // no "Original": false
        {"glass", true, 24, 24, true},
        {"wide", true, 40, 8, true},         // any non-zero "Original"
        {"twice", true, 16, 12, false},      // the later item of a name
        {"flat", false},                     // width 0
        {"no_height", false},                // a missing height counts as 0
        {"words", false},                    // so does a non-numeric width
        {"negative", false},                 // the engine makes no such target
        {"not_an_item", false},
        {"Magnifier", false},                // names compare exactly
        {"", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const RenderTargetDesc* desc = RenderTargetList::Find(k.name);
        // A wrong result ends the test here; a row that expects no target leaves at the continue,
        // so desc is not used while null.
        ASSERT_EQ(desc != nullptr, k.created);
        if (!desc) continue;
        EXPECT_EQ(desc->width, k.width);
        EXPECT_EQ(desc->height, k.height);
        EXPECT_EQ(desc->original, k.original);
        ExpectTargetWithSprite(*desc);
    }
    EXPECT_EQ(RenderTargetList::Find(nullptr), nullptr);
}

TEST_F(RenderTargetListTest, AfterADeviceLossTheSameRecordHoldsANewTargetThatDraws)
{
    ASSERT_TRUE(RenderTargetList::LoadDefault());
    // The pointers are taken before the loss and compared after it: records stay at their address
    // while the handles inside them change.
    RenderTargetDesc* glass = RenderTargetList::Find("glass");
    RenderTargetDesc* magnifier = RenderTargetList::Find("magnifier");
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(magnifier, nullptr);
    const HTARGET oldGlass = glass->target, oldMagnifier = magnifier->target;

    g_Hge->System_SimulateDeviceLoss();

    EXPECT_EQ(RenderTargetList::Find("glass"), glass);
    EXPECT_EQ(RenderTargetList::Find("magnifier"), magnifier);
    EXPECT_NE(glass->target, oldGlass);
    EXPECT_NE(magnifier->target, oldMagnifier);
    EXPECT_EQ(g_Hge->Target_GetTexture(oldGlass), 0u) << "the lost target is freed";
    ExpectTargetWithSprite(*glass);
    ExpectTargetWithSprite(*magnifier);
    const std::vector<DWORD> screen = DrawTargetOnScreen(*glass, 0xFF00FF00);
    // The mask drops alpha. (5, 5) and (23, 23) lie inside the 24 x 24 target, the second being
    // its last pixel; (25, 5) lies to its right and shows the black the screen was cleared to.
    EXPECT_EQ(At(screen, 5, 5) & 0x00FFFFFF, 0x0000FF00u);
    EXPECT_EQ(At(screen, 23, 23) & 0x00FFFFFF, 0x0000FF00u);
    EXPECT_EQ(At(screen, 25, 5) & 0x00FFFFFF, 0u) << "beside the target";
}

TEST_F(RenderTargetListTest, NameGivenAgainInALaterLoadKeepsItsRecordAndFreesTheOldTarget)
{
    ASSERT_TRUE(RenderTargetList::LoadDefault());
    RenderTargetDesc* twice = RenderTargetList::Find("twice");
    ASSERT_NE(twice, nullptr);
    // The load overwrites the handle in the record, so a copy is needed to ask about the old
    // target afterwards.
    const HTARGET old = twice->target;
    // Width goes from 16 to 20, height from 12 to 10 and Original from false to true, so a record
    // left as it was would show.
    vfs.Add("Data/more.xml", "<Targets><Item name=\"twice\" Width=\"20\" Height=\"10\" Original=\"1\"/></Targets>");
    ASSERT_TRUE(RenderTargetList::Load("Data/more.xml"));
    EXPECT_EQ(RenderTargetList::Find("twice"), twice);
    EXPECT_EQ(twice->width, 20);
    EXPECT_TRUE(twice->original);
    EXPECT_EQ(g_Hge->Target_GetTexture(old), 0u);
    ExpectTargetWithSprite(*twice);
    EXPECT_NE(RenderTargetList::Find("glass"), nullptr) << "a later load removes nothing";
}

TEST_F(RenderTargetListTest, FreeAllKeepsTheRecordsWithoutTargets)
{
    ASSERT_TRUE(RenderTargetList::LoadDefault());
    const HTARGET glass = RenderTargetList::Find("glass")->target;
    RenderTargetList::FreeAll();
    const RenderTargetDesc* desc = RenderTargetList::Find("glass");
    // The record outlives its target: the size is still there, but the handle is 0 and the sprite
    // null, so a holder of the record has to check them before drawing.
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->target, 0u);
    EXPECT_EQ(desc->sprite, nullptr);
    EXPECT_EQ(desc->width, 24);
    EXPECT_EQ(g_Hge->Target_GetTexture(glass), 0u);
}

TEST_F(RenderTargetListTest, UnreadableListsCreateNothing)
{
    vfs.Add("Data/other.xml", "<Surfaces><Item name=\"a\" Width=\"8\" Height=\"8\"/></Surfaces>");
    // The item is complete but its parent is never closed; the readable part must not leave an "a"
    // behind.
    vfs.Add("Data/broken.xml", "<Targets><Item name=\"a\" Width=\"8\" Height=\"8\">");
    // The cast gives the braced list a single element type; a bare nullptr beside string literals
    // would not deduce.
    for (const char* path : {static_cast<const char*>(nullptr), "Data/missing.xml", "Data/other.xml", "Data/broken.xml"}) {
        SCOPED_TRACE(path ? path : "null path");
        EXPECT_FALSE(RenderTargetList::Load(path));
        EXPECT_EQ(RenderTargetList::Find("a"), nullptr);
    }
    // Buffers of rejected lists are given back too.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
}

// A side read from the list is capped: a broken number would otherwise ask the renderer for gigabytes as the
// list loads. The cut target is made, and the log names the list and the target.
TEST_F(RenderTargetListTest, ASideBeyondTheCapIsCutToItWithALogLine)
{
    // Added under the default path, this text is what LoadDefault reads in place of the fixture
    // from SetUp.
    vfs.Add(kRenderTargetListPath, "<Targets><Item name=\"wide\" Width=\"100000\" Height=\"8\"/>"
                                   "<Item name=\"tall\" Width=\"8\" Height=\"20000\"/>"
                                   "<Item name=\"fits\" Width=\"2048\" Height=\"4\"/></Targets>");
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    ASSERT_TRUE(RenderTargetList::LoadDefault());
    // The sink refers to the local log, so it is taken off before that vector goes out of scope.
    g_Hge->System_SetLogSink(nullptr);
    const struct {
        const char* name;
        int width, height;
        bool logged;
    } cases[] = {{"wide", RenderTargetList::kMaxSide, 8, true},
                 {"tall", 8, RenderTargetList::kMaxSide, true},
                 {"fits", 2048, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderTargetDesc* desc = RenderTargetList::Find(c.name);
        ASSERT_NE(desc, nullptr);
        // Each side is cut by itself: 100000 x 8 becomes kMaxSide x 8, and the short side is not
        // scaled along.
        EXPECT_EQ(desc->width, c.width);
        EXPECT_EQ(desc->height, c.height);
        ExpectTargetWithSprite(*desc);
        // A line counts when it holds both the quoted name and the list's path; "fits" must have
        // no such line, as 2048 is within the cap.
        bool named = false;
        for (const std::string& line : log)
            named |= line.find(std::string("\"") + c.name + "\"") != std::string::npos &&
                     line.find(kRenderTargetListPath) != std::string::npos;
        EXPECT_EQ(named, c.logged);
    }
}
