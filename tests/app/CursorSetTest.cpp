// The cursor set over a resource set held in memory: which sprite each index shows, when the system cursor
// is visible, and what the container draws at the mouse on the real engine, headless.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CurrentProfile.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "hgeGUI.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// Checks which cursor sprite an index selects, when the system cursor shows instead, and what
// reaches the screen. The fixture builds a resource set from a script held in memory and supplies
// the player's settings through a reader backed by globals, so a test changes the profile by
// assigning to them. Most tests call the cursor set directly and compare sprite pointers with
// those of the resource set. The last one runs the engine loop for one drawn frame per case and
// reads pixels back. The cursor set itself is shared static state, loaded by each test and
// released in TearDown.
class ScriptInMemory final : public ScriptHost {
public:
    std::map<std::string, std::string> files;
    bool Load(const char* name, std::string& text) override
    {
        // A null name is looked up as an empty one, since building a std::string from null is
        // undefined. A file that is not in the map leaves `text` as it was.
        auto it = files.find(name ? name : "");
        if (it == files.end()) return false;
        text = it->second;
        return true;
    }
    void Log(const char*) override {}
};

// Untextured 8 by 8 sprites, each of its own colour; "spt_cursor_hand_use" is not declared.
const char* const kCursorScript =
    "Sprite spt_cursor_default { rect = 0, 0, 8, 8 color = FFFF0000 }\n"
    "Sprite spt_cursor_custom { rect = 0, 0, 8, 8 color = FF00FF00 }\n"
    "Sprite spt_default_line { rect = 0, 0, 8, 8 color = FF0000FF }\n"
    "Sprite spt_cursor_link { rect = 0, 0, 8, 8 color = FFFFFF00 }\n"
    "Sprite spt_cursor_shot { rect = 0, 0, 8, 8 color = FFFF00FF }\n"
    "Sprite spt_cursor_transition { rect = 0, 0, 8, 8 color = FF00FFFF }\n"
    "Sprite spt_cursor_hand { rect = 0, 0, 8, 8 color = FF808080 }\n"
    "Sprite spt_cursor_hand_take { rect = 0, 0, 8, 8 color = FFFF8000 }\n"
    "Sprite spt_cursor_search_magnifier { rect = 0, 0, 8, 8 color = FF8000FF }\n"
    "Sprite spt_unrelated { rect = 0, 0, 8, 8 }\n";

// The position in this list is the cursor index, so the order matters. Index 8 has a name here but
// no sprite in the script, which gives the tests their missing-sprite case.
const char* const kNames[kCursorCount] = {
    "spt_cursor_default", "spt_cursor_custom", "spt_default_line", "spt_cursor_link", "spt_cursor_shot",
    "spt_cursor_transition", "spt_cursor_hand", "spt_cursor_hand_take", "spt_cursor_hand_use",
    "spt_cursor_search_magnifier"};

CurrentProfileSettings g_profile;
bool g_hasProfile = false;

// Without a profile the caller's settings are left untouched and only the false result tells it
// so.
bool ReadTestProfile(CurrentProfileSettings* settings)
{
    if (g_hasProfile) *settings = g_profile;
    return g_hasProfile;
}

class CursorSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("GAME_HEADLESS", "1", 1);
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        g_profile = CurrentProfileSettings();
        g_hasProfile = false;
        SetCurrentProfileReader(ReadTestProfile);
        host.files["cursors.res"] = kCursorScript;
        resources = std::make_unique<hgeResourceManager>("cursors.res", host);
    }
    void TearDown() override
    {
        // Order matters: the cursor set hands out sprites that belong to `resources`, so it lets
        // go of them before the resource set is destroyed, and the engine goes last.
        CursorSet::Release();
        resources.reset();
        SetCurrentProfileReader(nullptr);
        // Only the drawing test initiates the engine; the others just create and release it.
        if (g_started) g_Hge->System_Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
    }

    // The engine state says hidden, so the answer is its opposite.
    bool SystemCursorVisible() const { return !g_Hge->System_GetState(HGE_HIDEMOUSE); }

    // Declared before `resources`, which is built on it, so that it is also destroyed after it.
    ScriptInMemory host;
    std::unique_ptr<hgeResourceManager> resources;
    bool g_started = false;
};

}  // namespace

TEST_F(CursorSetTest, EachIndexShowsItsSpriteOrTheSystemCursor)
{
    ASSERT_TRUE(LoadCursorSet(resources.get()));
    ASSERT_NE(CursorSet::Container(), nullptr);
    for (int i = 0; i < kCursorCount; ++i) {
        ASSERT_NE(CursorSet::Entry(i), nullptr);
        EXPECT_EQ(CursorSet::Entry(i)->name, kNames[i]);
        // Index 8 is included: an entry keeps its name and stays enabled even when its sprite is
        // missing.
        EXPECT_TRUE(CursorSet::Entry(i)->enabled);
    }
    hgeSprite* const hand_use = nullptr;  // not in the resource set
    // Each row gives the profile, the index and the two results. A null sprite alone does not say
    // what the player sees: index -1 hides both cursors, while index 1 shows the system one. The
    // custom-cursor setting outranks the index, so even -1 then shows the system cursor.
    const struct {
        const char* what;
        bool hasProfile, customCursor;
        int index;
        hgeSprite* shown;
        bool systemVisible;
    } cases[] = {
        {"-1: no cursor at all", false, false, -1, nullptr, false},
        {"0: the default sprite", false, false, 0, resources->GetSprite("spt_cursor_default"), false},
        {"1: the system cursor, never its sprite", false, false, 1, nullptr, true},
        {"2", false, false, 2, resources->GetSprite("spt_default_line"), false},
        {"3", false, false, 3, resources->GetSprite("spt_cursor_link"), false},
        {"4", false, false, 4, resources->GetSprite("spt_cursor_shot"), false},
        {"5", false, false, 5, resources->GetSprite("spt_cursor_transition"), false},
        {"6", false, false, 6, resources->GetSprite("spt_cursor_hand"), false},
        {"7", false, false, 7, resources->GetSprite("spt_cursor_hand_take"), false},
        {"8: a missing sprite shows no cursor", false, false, 8, hand_use, false},
        {"9", false, false, 9, resources->GetSprite("spt_cursor_search_magnifier"), false},
        {"10: outside the table", false, false, 10, nullptr, false},
        {"-2: outside the table", false, false, -2, nullptr, false},
        {"a profile without the custom cursor", true, false, 3, resources->GetSprite("spt_cursor_link"), false},
        {"custom cursor, -1", true, true, -1, nullptr, true},
        {"custom cursor, 0", true, true, 0, nullptr, true},
        {"custom cursor, 1", true, true, 1, nullptr, true},
        {"custom cursor, 6", true, true, 6, nullptr, true},
        {"custom cursor, 9", true, true, 9, nullptr, true},
    };
    for (const auto& k : cases) {
        // From either state of the system cursor.
        for (bool hiddenBefore : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (hiddenBefore ? ", system cursor hidden before" : ", shown before"));
            g_Hge->System_SetState(HGE_HIDEMOUSE, hiddenBefore);
            // The profile is put in place before the selection, and each pass selects again, so no
            // case depends on a profile change being noticed later.
            g_hasProfile = k.hasProfile;
            g_profile.custom_cursor = k.customCursor;
            CursorSet::SelectCursor(k.index);
            EXPECT_EQ(CursorSet::CurrentSprite(), k.shown);
            EXPECT_EQ(CursorSet::Container()->GetCursor(), k.shown);
            EXPECT_EQ(SystemCursorVisible(), k.systemVisible);
        }
    }
    // Rules out a false match first: if the lookup failed on both sides, the next line would
    // compare null with null and pass.
    ASSERT_NE(CursorSet::EntrySprite(0), nullptr);
    EXPECT_EQ(CursorSet::EntrySprite(0), resources->GetSprite("spt_cursor_default"));
    // The table does hold the sprite of index 1, although selecting that index shows the system
    // cursor and no sprite.
    EXPECT_EQ(CursorSet::EntrySprite(1), resources->GetSprite("spt_cursor_custom"));
    EXPECT_EQ(CursorSet::EntrySprite(10), nullptr);
}

TEST_F(CursorSetTest, AnotherThreadsSelectionChangesNothing)
{
    ASSERT_TRUE(LoadCursorSet(resources.get()));
    CursorSet::SelectCursor(0);
    // As the level loader's dialogs select while the loading view is drawn.
    std::thread([] { CursorSet::SelectCursor(6); }).join();
    EXPECT_EQ(CursorSet::CurrentSprite(), resources->GetSprite("spt_cursor_default"));
    // The same index works from the thread that loaded the set, so it was the calling thread that
    // made the difference and not the index.
    CursorSet::SelectCursor(6);
    EXPECT_EQ(CursorSet::CurrentSprite(), resources->GetSprite("spt_cursor_hand"));
}

// Walks through the states in order: before loading, loaded, released. Selecting must be harmless
// in the first and last, where there is no container. TearDown releases once more, so a second
// Release has to be harmless as well.
TEST_F(CursorSetTest, ReleaseForgetsEverySpriteAndLoadingNeedsAResourceSet)
{
    EXPECT_FALSE(LoadCursorSet(nullptr));
    EXPECT_EQ(CursorSet::Container(), nullptr);
    CursorSet::SelectCursor(0);  // before loading: no sprite, nothing to draw with
    EXPECT_EQ(CursorSet::CurrentSprite(), nullptr);

    ASSERT_TRUE(LoadCursorSet(resources.get()));
    CursorSet::SelectCursor(0);
    // Makes sure there is a current sprite to forget; otherwise the null check after Release would
    // prove nothing.
    ASSERT_NE(CursorSet::CurrentSprite(), nullptr);
    CursorSet::Release();
    EXPECT_EQ(CursorSet::Container(), nullptr);
    EXPECT_EQ(CursorSet::CurrentSprite(), nullptr);
    for (int i = 0; i < kCursorCount; ++i) EXPECT_EQ(CursorSet::EntrySprite(i), nullptr) << i;
    CursorSet::SelectCursor(3);
    EXPECT_EQ(CursorSet::CurrentSprite(), nullptr);
}

namespace {

int g_selected = 0;
// Number of the frame that is to be drawn; the loop ends on the first frame with a higher number.
int g_lastFrame = 0;
std::vector<DWORD> g_frame;

// The later of two selections in a frame wins, so a case with index 3 draws that sprite although 0
// was chosen first. The container is used without a null check, so the set must be loaded before
// the loop starts. Returning true ends the loop.
bool CursorFrame()
{
    CursorSet::SelectCursor(0);  // every frame starts with the default cursor
    if (g_selected != 0) CursorSet::SelectCursor(g_selected);
    CursorSet::Container()->Update(g_Hge->Timer_GetDelta());
    return g_Hge->System_GetFrame() > g_lastFrame;
}

bool CursorRender()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    CursorSet::Container()->Render();
    g_Hge->Gfx_EndScene();
    int w = 0, h = 0;
    // Read after the scene has ended, so the copy holds the finished picture.
    g_Hge->System_ReadPixels(g_frame, w, h);
    return false;
}

}  // namespace

TEST_F(CursorSetTest, ContainerDrawsTheChosenSpriteAtTheMouse)
{
    g_Hge->System_SetState(HGE_SCREENWIDTH, 64);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, 64);
    g_Hge->System_SetState(HGE_WINDOWED, true);
    g_Hge->System_SetState(HGE_FRAMEFUNC, CursorFrame);
    g_Hge->System_SetState(HGE_RENDERFUNC, CursorRender);
    ASSERT_TRUE(g_Hge->System_Initiate());
    // Set only once initiation has succeeded, since it makes TearDown shut the engine down.
    g_started = true;
    ASSERT_TRUE(LoadCursorSet(resources.get()));

    const struct {
        const char* what;
        int selected;
        bool customCursor;
        // Black is the clear colour, so it means that no sprite was drawn. That holds for the
        // system cursor too, which is not part of the rendered frame.
        DWORD atMouse;
    } cases[] = {
        {"the default cursor", 0, false, 0xFFFF0000},
        {"a cursor chosen during the frame", 3, false, 0xFFFFFF00},
        {"no cursor", -1, false, 0xFF000000},
        {"the system cursor", 1, false, 0xFF000000},
        {"a missing sprite", 8, false, 0xFF000000},
        {"the custom-cursor setting", 3, true, 0xFF000000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        g_selected = k.selected;
        g_hasProfile = true;
        g_profile.custom_cursor = k.customCursor;
        // One frame that draws; the frame after it ends the loop.
        const int frame = g_Hge->System_GetFrame() + 1;
        g_lastFrame = frame;
        // The move is scripted for the very frame that is drawn, so the mouse is at (20, 30) when
        // the container renders.
        g_Hge->Input_Script({{frame, ScriptedInput::Move, 20, 30, 0, 0, ""}});
        // Emptied so that a run which draws nothing fails the size check instead of passing on the
        // previous case's pixels.
        g_frame.clear();
        ASSERT_TRUE(g_Hge->System_Start());
        ASSERT_EQ(g_frame.size(), 64u * 64u);
        // The pixel at (23, 33) lies inside the 8 by 8 sprite, which covers 20 to 27 across and 30
        // to 37 down. The one at (30, 33) is on the same row, past its right edge.
        EXPECT_EQ(g_frame[33 * 64 + 23], k.atMouse);
        EXPECT_EQ(g_frame[33 * 64 + 30], 0xFF000000u) << "beside the cursor";
    }
}
