// The free-play map of locations on a real profile whose progress file lives in a folder of the test's own,
// driven through the real engine, headless: which places the saved progress opens, the choice made by holding
// the button over places, and free play's own empty results once the map is built.
#include "AdventureDialogs.h"
#include "AnimationManager.h"
#include "CGlobalMapLocations.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GlobalMapDesc.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "LocationSequence.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "TestUserData.h"
#include "hgeResourceManager.h"

namespace {

// Three locations side by side, each place 100 x 100 at x = 100, 300, 500 and y = 100.
TGlobalMapDesc ThreeLocationsRoom()
{
    // The index ties the pieces together: sub_location is the key under which SaveStory files a
    // result, so Result(1, ...) speaks of L2. start_game = 1 is the game a choice hands back, and
    // the game a saved result has to reach for its place to open.
    TGlobalMapDesc room;
    const char* names[] = {"L1", "L2", "L3"};
    for (int i = 0; i < 3; ++i) {
        TGlobalMapSub place;
        place.name = names[i];
        place.position = hgeVector(100.0f + 200.0f * i, 100.0f);
        place.rect.right = 100;
        place.rect.bottom = 100;
        place.sub_location = i;
        place.start_game = 1;
        place.default_name_desc = names[i];
        room.location.push_back(place);
    }
    return room;
}

float PlaceCentreX(int i)
{
    // Left edge plus half the width of 100: L1 gives 150, L2 350 and L3 550. The tests pair it
    // with y = 150, the middle of a place that runs from 100 to 200.
    return 150.0f + 200.0f * i;
}

// Holds what one test of the map shares: a profile in its own folder, the map found in a loaded
// layout, and the resources lent to BuildRoom. The engine's globals outlive a fixture, so what a
// test changes in them has to be put back.
class FreePlayMapTest : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        vfs_.Add("Data/Textures/black.png", ReadSampleFile("Data/Textures/black.png"));
        RegisterAdventureDialogs();
        // The folder is made before the profiles start, so that they start on it. A failed ASSERT
        // here leaves SetUp at once; the test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(userData_.Make("free_play_map"));
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        vfs_.Add("Maps.xml", "<Levels><Level><name>L1</name></Level><Level><name>L2</name></Level>"
                             "<Level><name>L3</name></Level></Levels>");
        LocationSequence::ReadLevels("Maps.xml");
        // The dialog below names this file in its ext_path, so both have to be in the file system
        // before LoadGuiLayout runs.
        vfs_.Add("Data/Test/map.xml", LayoutFile(Ctrl("<type>Text</type><name>desc_name</name><width>200</width>"
                                                      "<height>20</height><font_name>fnt_main</font_name>")));
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<class_name>CGlobalMapLocations</class_name><type>Dialog</type>"
                                 "<name>global_map_dialog_locations</name><width>1024</width><height>768</height>"
                                 "<visible>0</visible><enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id>"
                                 "<ext_path>Data/Test/map.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        // The cast gives null for a control of another class as well as for none, so the next
        // check also proves that class_name led to the right type.
        map_ = dynamic_cast<CGlobalMapLocations*>(FindGuiControl(kLayoutHiding, "global_map_dialog_locations"));
        ASSERT_NE(map_, nullptr);
        resources_ = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
        GameFlow::SetActive(&flow_);
    }
    void TearDown() override
    {
        // flow_ is a member and dies with the fixture, so the global pointer to the active flow is
        // dropped first.
        GameFlow::SetActive(nullptr);
        FreePlayMode = false;
        PendingSceneAction = 0;
        CurrentMapRoom = TGlobalMapDesc();
        // resources_ is freed with the fixture too; the global must not go on pointing at it in
        // the next test.
        MapResources = nullptr;
        LocationSequence::Reset();
        GuiManager::UnloadCurrentLayout();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }
    // The story's progress as saved, then free play entered as the main menu enters it.
    void SaveStory(const std::string& lastLocation, const std::vector<GameResult>& results)
    {
        FreePlayMode = false;
        profile_->progress.last_location = lastLocation;
        profile_->progress.game_results.clear();
        // Results are keyed by sub-location, so of two with the same number the later one stays.
        for (const GameResult& r : results) profile_->progress.game_results[r.sub_location] = r;
        profile_->SaveProgress();
        // From here the story's results exist only in the saved file, as memory holds none. A
        // place opened by a result therefore shows that BuildRoom read the file.
        FreePlayMode = true;
        profile_->progress.game_results.clear();
    }
    std::vector<bool> OpenFlags() const
    {
        // One flag per place in the room's order. Comparing whole vectors also catches a wrong
        // number of places.
        std::vector<bool> open;
        for (const TGlobalMapSub& place : CurrentMapRoom.location) open.push_back(place.open);
        return open;
    }

    TestUserData userData_;
    PlayerProfile* profile_ = nullptr;
    CGlobalMapLocations* map_ = nullptr;
    std::unique_ptr<hgeResourceManager> resources_;
    GameFlow flow_;
};

GameResult Result(int sub, int game, bool finished, bool resumable)
{
    GameResult r;
    r.sub_location = sub;
    r.game = game;
    r.sub_location_flag1 = finished;
    r.game_resume_flag = resumable;
    return r;
}

}  // namespace

TEST_F(FreePlayMapTest, TheSavedProgressOpensTheLocationsReachedAndTheLastOneOnceItsGameIsPlayed)
{
    struct Case {
        const char* what;
        std::string last;
        std::vector<GameResult> results;
        std::vector<bool> open;
    };
    // Places before the last location are open; the last one also needs a result under its own
    // sub-location with game 1 reached, or finished, or resumable. For L2, Result(1, 1, ...) opens
    // it because game 1 equals start_game, while Result(0, 5, ...) belongs to L1 and leaves it
    // closed. L9 is not in the level list and counts as the first location.
    const Case cases[] = {
        {"no result for the last location's place", "L2", {}, {true, false, false}},
        {"its game not yet reached", "L2", {Result(1, 0, false, false)}, {true, false, false}},
        {"its game reached", "L2", {Result(1, 1, false, false)}, {true, true, false}},
        {"its sub-location finished", "L2", {Result(1, 0, true, false)}, {true, true, false}},
        {"its game resumable", "L2", {Result(1, 0, false, true)}, {true, true, false}},
        {"a result of another place", "L2", {Result(0, 5, true, false)}, {true, false, false}},
        {"an unknown last location: only the first is reached", "L9", {Result(0, 1, false, false)},
         {true, false, false}},
        {"the last location of the story", "L3", {Result(2, 1, false, false)}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveStory(c.last, c.results);
        // The same map is built again for each case, so a room must replace the one before it:
        // places that piled up would give six flags in the second case.
        map_->BuildRoom(ThreeLocationsRoom(), resources_.get());
        EXPECT_EQ(OpenFlags(), c.open);
        EXPECT_TRUE(FreePlayMode) << "free play again once the map is built";
        EXPECT_TRUE(profile_->progress.game_results.empty()) << "free-play games start with no results";
    }
}

TEST_F(FreePlayMapTest, HoldingTheButtonChoosesTheLastOpenPlacePassedAndTheCloseReportsIt)
{
    SaveStory("L2", {Result(1, 1, false, false)});
    map_->BuildRoom(ThreeLocationsRoom(), resources_.get());
    // The values before any choice, so that the ones checked later can only come from the
    // dragging.
    EXPECT_EQ(map_->GetChosenLocation(), "");
    EXPECT_EQ(map_->GetChosenSubLocation(), -1);
    EXPECT_EQ(map_->GetChosenGame(), -1);
    EventCounter events;
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    map_->Open();
    // The pointer is parked in the far corner, away from the three places, while the map opens.
    RunGuiFrames(30, {MoveAt(1, 1020, 760)});
    // Pressed over L1, dragged over L2, then over the closed L3, released there: L2 stays the choice.
    RunGuiFrames(6, {MoveAt(1, PlaceCentreX(0), 150), PressAt(2), MoveAt(3, PlaceCentreX(1), 150),
                     MoveAt(4, PlaceCentreX(2), 150), ReleaseAt(5)});
    EXPECT_EQ(map_->GetChosenLocation(), "L2");
    EXPECT_EQ(map_->GetChosenSubLocation(), 1);
    EXPECT_EQ(map_->GetChosenGame(), 1);
    EXPECT_TRUE(map_->IsVisible()) << "a release over a closed place does not close the map";
    // The 90 frames give the map time to close after the click, which it does not do at once.
    RunGuiFrames(90, ClickAt(1, PlaceCentreX(0), 150));
    EXPECT_EQ(map_->GetChosenLocation(), "L1");
    EXPECT_FALSE(map_->IsVisible());
    // Exactly one OK for the whole test: the release over L3 sent none, the click on L1 sent this
    // one.
    EXPECT_EQ(events[kGuiDialogOk], 1);
}

TEST_F(FreePlayMapTest, NoStageArrowIsDrawnOnTheMapOfLocations)
{
    // An arrow declared and placed for every stage, as a story's map has it.
    DeclareCoinAnimationAs(CGlobalMapHidingDialog::kArrowAnimation);
    // The layout is loaded again after the animation is declared, and the map is looked up anew
    // because the pointer from SetUp belongs to the earlier load.
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    map_ = dynamic_cast<CGlobalMapLocations*>(FindGuiControl(kLayoutHiding, "global_map_dialog_locations"));
    ASSERT_NE(map_, nullptr);
    TElementGlobalMap everyStage;
    everyStage.max_level = 1000;
    everyStage.pos = hgeVector(700, 500);
    GlobalMapDesc.Arrow_Pos = {everyStage};
    SaveStory("L3", {});
    map_->BuildRoom(ThreeLocationsRoom(), resources_.get());
    map_->Open();
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    const std::vector<DWORD> screen = LastScreen();
    // TearDown does not reset this global, so it is cleared here, once the screen has been copied
    // and before the check.
    GlobalMapDesc = TGlobalMapAdvanced();
    // The reference colour is taken at (700, 600), 100 pixels below the arrow's place. Pixels lie
    // row by row, hence y times the width plus x.
    const DWORD around = screen[static_cast<size_t>(600) * kGuiScreenWidth + 700];
    // The window runs from (690, 490), 20 by 20, with the arrow's position in its middle. The
    // location map's own arrow test finds more than 200 differing pixels there with the same arrow
    // set up.
    const int drawn = PixelsUnlike(screen, 690, 490, 20, 20, around);
    EXPECT_EQ(drawn, 0) << "the arrow's place looks as the map around it";
}

TEST_F(FreePlayMapTest, WithoutAResourceSetNothingIsBuilt)
{
    SaveStory("L3", {});
    // Emptied first, so that a room left by anything earlier cannot be taken for one built here.
    CurrentMapRoom = TGlobalMapDesc();
    map_->BuildRoom(ThreeLocationsRoom(), nullptr);
    EXPECT_TRUE(CurrentMapRoom.location.empty());
}
