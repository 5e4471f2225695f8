// The location map on a real profile and a location held in memory, driven through the real engine, headless:
// its places by the player's progress and the opening rules, the HUD's map mode and the first-visit hint, the
// end of a location leading to the next one or to the end of the story, and a map switched off.
#include <fstream>
#include <iterator>

#include "AdventureDialogs.h"
#include "CGlobalMapHidingDialog.h"
#include "CText.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GlobalMapDesc.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "LocationSequence.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "SceneManager.h"
#include "ShellState.h"
#include "TestUserData.h"
#include "hgeResourceManager.h"

namespace {

std::string SampleFile(const std::string& path)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TGlobalMapSub Place(int n, float x)
{
    TGlobalMapSub place;
    place.n = n;
    place.position = hgeVector(x, 100);
    place.rect.right = 80;
    place.rect.bottom = 80;
    place.default_name_desc = "Place " + std::to_string(n);
    return place;
}

// One sub-location per place, each with one game.
TLocation TwoPlaceLocation(const std::string& name)
{
    TLocation location;
    location.TechName = name;
    TPlayerBlockDesc block;
    block.Name = name;
    TGlobalMapDesc room;
    room.location = {Place(0, 100), Place(1, 300)};
    block.rooms.Rooms = {room};
    location.Players_Desc_Blocks = {block};
    for (int n : {0, 1}) {
        TSubLocation sub;
        sub.n = n;
        sub.Games.resize(1);
        location.Location.push_back(sub);
    }
    location.Location[1].enable_work_dependes = {"subloc:0"};
    return location;
}

GameResult Done(int n, bool finished)
{
    GameResult r;
    r.sub_location = n;
    r.game = 0;
    r.sub_location_flag1 = finished;
    r.sub_location_flag2 = finished;
    r.name_desc = "Done " + std::to_string(n);
    return r;
}

class LocationMapTest : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        vfs_.Add("Data/Textures/black.png", SampleFile("Data/Textures/black.png"));
        RegisterAdventureDialogs();
        ASSERT_TRUE(userData_.Make("location_map"));
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        GameParams.global_map = true;
        vfs_.Add("Maps.xml", "<Levels><Level><name>L1</name></Level><Level><name>L2</name></Level></Levels>");
        LocationSequence::ReadLevels("Maps.xml");

        vfs_.Add("Data/Test/map.xml", LayoutFile(Ctrl("<type>Text</type><name>desc_name</name><width>200</width>"
                                                      "<height>20</height><font_name>fnt_main</font_name>")));
        vfs_.Add("Data/Test/hud.xml",
                 LayoutFile(Ctrl("<type>Button</type><name>ButtonHint</name><width>10</width><height>10</height>") +
                            Ctrl("<type>Text</type><name>place_desc</name><width>10</width><height>10</height>"
                                 "<font_name>fnt_main</font_name><visible>0</visible>")));
        vfs_.Add("Data/Test/end.xml",
                 LayoutFile(Ctrl("<type>Text</type><name>game_score</name><width>100</width><height>20</height>"
                                 "<font_name>fnt_main</font_name>") +
                            Ctrl("<type>Text</type><name>rank</name><width>100</width><height>20</height>"
                                 "<font_name>fnt_main</font_name>")));
        // The end dialog before the map, which looks it up as it initialises.
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<type>BackGround</type><name>right_menu</name><width>10</width><height>10</height>"
                                 "<ext_path>Data/Test/hud.xml</ext_path>") +
                            Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>end_location_dialog</name>"
                                 "<width>300</width><height>200</height><visible>0</visible><enable>0</enable>"
                                 "<ok_id>1</ok_id><ext_path>Data/Test/end.xml</ext_path>") +
                            Ctrl("<class_name>CGlobalMapHidingDialog</class_name><type>Dialog</type>"
                                 "<name>global_map_dialog</name><width>1024</width><height>768</height>"
                                 "<visible>0</visible><enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id>"
                                 "<ext_path>Data/Test/map.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        map_ = dynamic_cast<CGlobalMapHidingDialog*>(FindGuiControl(kLayoutHiding, "global_map_dialog"));
        ASSERT_NE(map_, nullptr);
        hud_ = FindGuiControl(kLayoutHiding, "right_menu");
        CurrentLocation = TwoPlaceLocation("L1");
        LocationResources = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
        GameFlow::SetActive(&flow_);
    }
    void TearDown() override
    {
        GameFlow::SetActive(nullptr);
        LocationResources.reset();
        CurrentLocation = TLocation();
        RequestedLocationName.clear();
        PendingSceneAction = 0;
        LocationSequence::Reset();
        GuiManager::UnloadCurrentLayout();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }
    void OpenMap()
    {
        map_->BuildLocationMap(CurrentLocation, LocationResources.get());
        map_->SetHud(hud_);
        map_->SetLocation(CurrentLocation);
        map_->Open();
    }
    const std::vector<TGlobalMapSub>& Places() const { return CurrentMapRoom.location; }

    TestUserData userData_;
    PlayerProfile* profile_ = nullptr;
    CGlobalMapHidingDialog* map_ = nullptr;
    CBaseGui* hud_ = nullptr;
    GameFlow flow_;
};

}  // namespace

TEST_F(LocationMapTest, ThePlacesAreDoneOpenOrClosedByTheProgressAndTheRules)
{
    map_->BuildLocationMap(CurrentLocation, LocationResources.get());
    ASSERT_EQ(Places().size(), 2u);
    EXPECT_FALSE(Places()[0].finished);
    EXPECT_TRUE(Places()[0].open);
    EXPECT_FALSE(Places()[1].open) << "closed until sub-location 0 is finished";
    EXPECT_EQ(&map_->PlaceState(Places()[1], false), &Places()[1].state_inactive);

    profile_->progress.game_results[0] = Done(0, true);
    map_->BuildLocationMap(CurrentLocation, LocationResources.get());
    EXPECT_TRUE(Places()[0].finished);
    EXPECT_EQ(Places()[0].default_name_desc, "Done 0") << "the result's caption";
    EXPECT_TRUE(Places()[1].open);
    EXPECT_EQ(map_->PlaceAt(310, 150), &Places()[1]);
    EXPECT_EQ(map_->PlaceAt(250, 150), nullptr);
}

TEST_F(LocationMapTest, OpeningPutsTheHudInMapModeWithTheHintUntilAnOkMarksTheLocationSeen)
{
    OpenMap();
    EXPECT_EQ(GetTopModalDialog(), map_);
    EXPECT_FALSE(hud_->GetChild("ButtonHint")->IsVisible());
    EXPECT_TRUE(hud_->GetChild("place_desc")->IsVisible());
    EXPECT_TRUE(map_->ShowsHint());
    EXPECT_FALSE(map_->LocationDone());
    map_->Close(true);
    EXPECT_TRUE(profile_->progress.seen_location_keys.count("L10"));
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    EXPECT_FALSE(map_->IsVisible()) << "closed once the screen is black";
    EXPECT_FALSE(hud_->GetChild("place_desc")->IsVisible()) << "the HUD back in play mode";
}

TEST_F(LocationMapTest, TheStageArrowStandsWhereTheStageHasIt)
{
    DeclareCoinAnimationAs(CGlobalMapHidingDialog::kArrowAnimation);
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    map_ = dynamic_cast<CGlobalMapHidingDialog*>(FindGuiControl(kLayoutHiding, "global_map_dialog"));
    ASSERT_NE(map_, nullptr);
    hud_ = FindGuiControl(kLayoutHiding, "right_menu");
    TElementGlobalMap everyStage;
    everyStage.max_level = 1000;
    everyStage.pos = hgeVector(700, 500);
    GlobalMapDesc.Arrow_Pos = {everyStage};
    OpenMap();
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    const std::vector<DWORD> screen = LastScreen();
    GlobalMapDesc = TGlobalMapAdvanced();
    const DWORD around = screen[static_cast<size_t>(600) * kGuiScreenWidth + 700];
    const int drawn = PixelsUnlike(screen, 690, 490, 20, 20, around);
    EXPECT_GT(drawn, 200) << "the coin standing in for the arrow covers the middle of its place";
}

TEST_F(LocationMapTest, AClickOnAPlaceThatCanBePlayedChoosesItAndClosesTheMapWithOk)
{
    EventCounter events;
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    OpenMap();
    RunGuiFrames(30, {MoveAt(1, 1020, 760)});
    // Place 1 is closed: its click does nothing; place 0's chooses it.
    RunGuiFrames(10, ClickAt(1, 340, 140));
    EXPECT_TRUE(map_->IsVisible());
    RunGuiFrames(90, ClickAt(1, 140, 140));
    EXPECT_EQ(profile_->progress.GetLocationRecord(0).active_sub_location, 0);
    EXPECT_FALSE(map_->IsVisible());
    EXPECT_EQ(events[kGuiDialogOk], 1);
}

// The press that led to the map (an entrance's, still held while the map opens) is no click on it: its release
// over a place chooses nothing; a click of its own does.
TEST_F(LocationMapTest, APressBegunBeforeTheMapOpenedChoosesNoPlace)
{
    EventCounter events;
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    RunGuiFrames(3, {MoveAt(0, 140, 140), PressAt(1)});
    OpenMap();
    RunGuiFrames(90, {ReleaseAt(4)});
    EXPECT_TRUE(map_->IsVisible());
    EXPECT_EQ(events[kGuiDialogOk], 0);
    RunGuiFrames(90, ClickAt(1, 140, 140));
    EXPECT_EQ(profile_->progress.GetLocationRecord(0).active_sub_location, 0);
    EXPECT_EQ(events[kGuiDialogOk], 1);
}

TEST_F(LocationMapTest, TheCaptionNamesAPlaceStillToPlayAndNoneOnceEveryPlaceIsDone)
{
    profile_->progress.game_results[0] = Done(0, true);
    profile_->progress.game_results[1] = Done(1, false);
    profile_->progress.game_results[1].progress_text = "(4/10)";
    OpenMap();
    RunGuiFrames(5, {MoveAt(1, 1020, 760)});
    auto* caption = dynamic_cast<CText*>(map_->GetChild("desc_name"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Done 1 (4/10)");

    // The last place done: the location's end shows over the map, which names no place any more.
    profile_->progress.game_results[1] = Done(1, true);
    map_->CXDialog::Close(true);
    OpenMap();
    RunGuiFrames(5, {MoveAt(1, 1020, 760)});
    EXPECT_TRUE(map_->LocationDone());
    EXPECT_EQ(caption->GetText(), "") << "not the caption of a place that is done";
}

TEST_F(LocationMapTest, EachPlaceShowsThePictureOfItsStateAndADonePlaceItsMarkOverIt)
{
    constexpr uint32_t kOpen = 0xFF20C040, kOver = 0xFF2040E0, kClosed = 0xFF808080, kDone = 0xFFE02020;
    AddSprite("spt_place_open", 80, 80, kOpen);
    AddSprite("spt_place_over", 80, 80, kOver);
    AddSprite("spt_place_closed", 80, 80, kClosed);
    // The done mark: clear but for its lower right corner.
    std::vector<uint32_t> done(80 * 80, 0);
    for (int y = 60; y < 80; ++y)
        for (int x = 60; x < 80; ++x) done[static_cast<size_t>(y * 80 + x)] = kDone;
    AddPictureSprite("spt_place_done", done, 80, 80);
    LocationResources = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
    for (TGlobalMapSub& place : CurrentLocation.Players_Desc_Blocks[0].rooms.Rooms[0].location) {
        place.state_general.sprite = "spt_place_open";
        place.state_over.sprite = "spt_place_over";
        place.state_inactive.sprite = "spt_place_closed";
        place.transition.sprite_select = "spt_place_done";
    }
    profile_->progress.seen_location_keys.insert("L10");
    // Place 0 at (100, 100) and place 1 at (300, 100), 80 x 80 each; place 1 opens once place 0 is done.
    struct Case {
        const char* what;
        bool firstDone;
        float pointerX, pointerY;
        uint32_t first, second;
        bool firstMarked;
    } const cases[] = {
        {"the first open, the second closed", false, 1020, 760, kOpen, kClosed, false},
        {"the first under the pointer", false, 120, 120, kOver, kClosed, false},
        {"the first done and marked, the second open", true, 1020, 760, kOpen, kOpen, true},
        {"a place done shows no pointer look", true, 120, 120, kOpen, kOpen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile_->progress.game_results.clear();
        if (c.firstDone) profile_->progress.game_results[0] = Done(0, true);
        OpenMap();
        RunGuiFrames(60, {MoveAt(1, c.pointerX, c.pointerY)});
        const std::vector<DWORD> screen = LastScreen();
        EXPECT_EQ(PixelsUnlike(screen, 110, 110, 40, 40, c.first), 0);
        EXPECT_EQ(PixelsUnlike(screen, 310, 110, 40, 40, c.second), 0);
        EXPECT_EQ(PixelsUnlike(screen, 162, 162, 16, 16, kDone) == 0, c.firstMarked);
        EXPECT_NE(PixelsUnlike(screen, 362, 162, 16, 16, kDone), 0) << "no mark on a place still to play";
        map_->CXDialog::Close(true);
    }
}

TEST_F(LocationMapTest, AFinishedLocationLeadsToTheNextAndTheLastOneToTheEndOfTheStory)
{
    for (const char* name : {"L1", "L2"}) {
        SCOPED_TRACE(name);
        CurrentLocation = TwoPlaceLocation(name);
        profile_->progress.game_results = {{0, Done(0, true)}, {1, Done(1, true)}};
        profile_->progress.current_sub_location = 1;
        profile_->progress.total_score = 1234;
        profile_->score = 1234;
        OpenMap();
        EXPECT_TRUE(map_->LocationDone());
        EXPECT_TRUE(map_->Finishing());
        EXPECT_EQ(profile_->progress.current_sub_location, 0) << "the next location starts at its first";
        EXPECT_EQ(dynamic_cast<CText*>(FindGuiControl(kLayoutHiding, "end_location_dialog")->GetChild("game_score"))
                      ->GetText(),
                  "1,234");
        map_->Close(true);
        RunGuiFrames(90, {MoveAt(1, 1020, 760)});
        if (std::string(name) == "L1") {
            EXPECT_EQ(RequestedLocationName, "L2");
            EXPECT_EQ(SceneManager::RequestedKind(), kSceneNextLocation);
            EXPECT_FALSE(profile_->progress.story_finished);
        } else {
            EXPECT_EQ(RequestedLocationName, "");
            EXPECT_EQ(SceneManager::RequestedKind(), kSceneMainMenu);
            EXPECT_TRUE(profile_->progress.story_finished);
            EXPECT_EQ(PendingSceneAction, 3);
        }
    }
}

TEST_F(LocationMapTest, WithTheMapSwitchedOffAnUnfinishedLocationsMapClosesItselfOnceWithOk)
{
    GameParams.global_map = false;
    EventCounter events;
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    OpenMap();
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    EXPECT_FALSE(map_->IsVisible());
    EXPECT_EQ(events[kGuiDialogOk], 1) << "one choice, not a second one when the screen turns black";
    EXPECT_EQ(events[kGuiDialogCancel], 0);
}
