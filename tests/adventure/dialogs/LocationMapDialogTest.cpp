// The location map on a real profile and a location held in memory, driven through the real engine, headless:
// its places by the player's progress and the opening rules, the HUD's map mode and the first-visit hint, the
// end of a location leading to the next one or to the end of the story, and a map switched off.
#include <fstream>
#include <iterator>

#include "AdventureDialogs.h"
#include "CGlobalMapHidingDialog.h"
#include "CText.h"
#include "EngineGlobal.h"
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

// Binary mode keeps the picture's bytes as they are. A file that cannot be opened gives an empty
// string, not an error, so it would show only where the content is used.
std::string SampleFile(const std::string& path)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The place covers 80 by 80 pixels from (x, 100). With the x values used below, place 0 spans 100
// to 180 and place 1 spans 300 to 380, both from y = 100 to 180; the clicks and probes in the
// tests rest on these ranges.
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
    // The places and the sub-locations are matched by n, 0 with 0 and 1 with 1, so the two lists
    // have to keep the same numbers.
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
    // The one opening rule: sub-location 1 stays closed until sub-location 0 is finished. Place 0
    // has no rule and is open from the start.
    location.Location[1].enable_work_dependes = {"subloc:0"};
    return location;
}

// With finished false this is a result that exists but is not complete: the place stays to be
// played, yet its caption already comes from name_desc. Both flags are set together, so no test
// here covers a half-finished state.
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

// Keeps the real profile, the map and the HUD for one test, while the location and its resources
// sit in the engine's globals. map_ and hud_ point into the loaded layout, so a test that loads it
// again has to look both up again.
class LocationMapTest : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        vfs_.Add("Data/Textures/black.png", SampleFile("Data/Textures/black.png"));
        RegisterAdventureDialogs();
        ASSERT_TRUE(userData_.Make("location_map"));
        // Started only after the test's folder exists, so that the profile lives there.
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        // Set for every test, which is why the one that switches the map off need not restore it
        // for the others here.
        GameParams.global_map = true;
        // Two levels are enough for both endings: L1 has a next location, L2 has none.
        vfs_.Add("Maps.xml", "<Levels><Level><name>L1</name></Level><Level><name>L2</name></Level></Levels>");
        LocationSequence::ReadLevels("Maps.xml");

        vfs_.Add("Data/Test/map.xml", LayoutFile(Ctrl("<type>Text</type><name>desc_name</name><width>200</width>"
                                                      "<height>20</height><font_name>fnt_main</font_name>")));
        // The hint button starts visible and the place's description hidden, the reverse of map
        // mode, so a switch of mode shows in both controls.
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
        // A fresh copy in the global, which tests may change before OpenMap reads it.
        CurrentLocation = TwoPlaceLocation("L1");
        LocationResources = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
        GameFlow::SetActive(&flow_);
    }
    void TearDown() override
    {
        GameFlow::SetActive(nullptr);
        // Unlike the fixture's members, these are globals, and would carry one test's location and
        // requests into the next.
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
        // Progress is read while the map is built, so a test has to set its results before calling
        // this. The map gets its HUD and its location before it opens, since opening already
        // switches the HUD and judges whether the location is done.
        map_->BuildLocationMap(CurrentLocation, LocationResources.get());
        map_->SetHud(hud_);
        map_->SetLocation(CurrentLocation);
        map_->Open();
    }
    // Refers to the global room that BuildLocationMap fills, so it shows the latest build; a
    // pointer to one of its places should not be kept across another build.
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
    // Compares addresses: the state handed out is the place's own closed one, not a copy that
    // looks alike.
    EXPECT_EQ(&map_->PlaceState(Places()[1], false), &Places()[1].state_inactive);

    // Finishing sub-location 0 satisfies the rule "subloc:0", so the second build opens place 1
    // although it has no result itself.
    profile_->progress.game_results[0] = Done(0, true);
    map_->BuildLocationMap(CurrentLocation, LocationResources.get());
    EXPECT_TRUE(Places()[0].finished);
    EXPECT_EQ(Places()[0].default_name_desc, "Done 0") << "the result's caption";
    EXPECT_TRUE(Places()[1].open);
    // (310, 150) lies inside place 1, which spans 300 to 380; x = 250 falls in the gap between 180
    // and 300, so no place is hit.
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
    // The OK marks the location as seen at once, while the map itself stays until the frames below
    // have run. The key is the location's name with a 0 after it, L1 and 0.
    map_->Close(true);
    EXPECT_TRUE(profile_->progress.seen_location_keys.count("L10"));
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    EXPECT_FALSE(map_->IsVisible()) << "closed once the screen is black";
    EXPECT_FALSE(hud_->GetChild("place_desc")->IsVisible()) << "the HUD back in play mode";
}

TEST_F(LocationMapTest, TheStageArrowStandsWhereTheStageHasIt)
{
    DeclareCoinAnimationAs(CGlobalMapHidingDialog::kArrowAnimation);
    // Loading again after the animation is declared replaces the controls, so both pointers from
    // SetUp are renewed.
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    map_ = dynamic_cast<CGlobalMapHidingDialog*>(FindGuiControl(kLayoutHiding, "global_map_dialog"));
    ASSERT_NE(map_, nullptr);
    hud_ = FindGuiControl(kLayoutHiding, "right_menu");
    TElementGlobalMap everyStage;
    everyStage.max_level = 1000;
    everyStage.pos = hgeVector(700, 500);
    // Set before OpenMap, and cleared again below before the check, because TearDown leaves this
    // global alone.
    GlobalMapDesc.Arrow_Pos = {everyStage};
    OpenMap();
    RunGuiFrames(40, {MoveAt(1, 1020, 760)});
    const std::vector<DWORD> screen = LastScreen();
    GlobalMapDesc = TGlobalMapAdvanced();
    const DWORD around = screen[static_cast<size_t>(600) * kGuiScreenWidth + 700];
    const int drawn = PixelsUnlike(screen, 690, 490, 20, 20, around);
    // The window holds 20 times 20 = 400 pixels around (700, 500), so more than half of them must
    // differ from the colour of the map 100 pixels below.
    EXPECT_GT(drawn, 200) << "the coin standing in for the arrow covers the middle of its place";
}

TEST_F(LocationMapTest, AClickOnAPlaceThatCanBePlayedChoosesItAndClosesTheMapWithOk)
{
    EventCounter events;
    // Watched before the map opens, so that an event sent during opening would be counted too.
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    OpenMap();
    RunGuiFrames(30, {MoveAt(1, 1020, 760)});
    // Place 1 is closed: its click does nothing; place 0's chooses it.
    RunGuiFrames(10, ClickAt(1, 340, 140));
    EXPECT_TRUE(map_->IsVisible());
    // (140, 140) is the middle of place 0. The single OK counted at the end also shows that the
    // earlier click on place 1 sent none.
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
    // The press happens where place 0 will be and is not released in these frames, so it is still
    // held when the map opens.
    RunGuiFrames(3, {MoveAt(0, 140, 140), PressAt(1)});
    OpenMap();
    // Released without moving, over a place that is open and could be played: only the press
    // having begun before the map keeps it from being chosen.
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
    // The caption joins the result's name and its progress with a space, "Done 1" and "(4/10)".
    // Place 0 is finished, so place 1 is the one named.
    profile_->progress.game_results[1].progress_text = "(4/10)";
    OpenMap();
    RunGuiFrames(5, {MoveAt(1, 1020, 760)});
    auto* caption = dynamic_cast<CText*>(map_->GetChild("desc_name"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Done 1 (4/10)");

    // The last place done: the location's end shows over the map, which names no place any more.
    profile_->progress.game_results[1] = Done(1, true);
    // Naming the base class calls its Close directly, past the map's own version, so that the map
    // can be opened again for the second half. The layout is not loaded again, so caption stays
    // the same control.
    map_->CXDialog::Close(true);
    OpenMap();
    RunGuiFrames(5, {MoveAt(1, 1020, 760)});
    EXPECT_TRUE(map_->LocationDone());
    EXPECT_EQ(caption->GetText(), "") << "not the caption of a place that is done";
}

// A map left with nothing to play (a player's block done while another's goes on) shows the caption a done place
// gives for that time, not an empty one; while a place is still to play its caption is the one shown.
TEST_F(LocationMapTest, OnceEveryPlaceIsDoneTheCaptionIsADonePlacesOwn)
{
    auto* caption = dynamic_cast<CText*>(map_->GetChild("desc_name"));
    ASSERT_NE(caption, nullptr);
    // first and second are the places' finish captions; x is where the shown one must stand, its
    // place's text_position. In the first case the trailing space of "Done 1 " comes from joining
    // the name with an empty progress. In the third the last place has no caption, so the first
    // one's is used at x = 100.
    const struct {
        const char* what;
        const char* first;
        const char* second;
        bool secondDone;
        const char* shown;
        float x;
    } cases[] = {
        {"a place still to play", "First done", "Second done", false, "Done 1 ", 300},
        {"both done: the last in order", "First done", "Second done", true, "Second done", 300},
        {"both done, the first with a caption", "First done", "", true, "First done", 100},
        {"both done, neither with one", "", "", true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentLocation = TwoPlaceLocation("L1");
        // Taken after the location is replaced, as the assignment above would leave an older
        // reference behind. The captions have to be in place before OpenMap builds the room from
        // them.
        auto& places = CurrentLocation.Players_Desc_Blocks[0].rooms.Rooms[0].location;
        places[0].finish_caption = c.first;
        places[0].text_position = hgeVector(100, 700);
        places[1].finish_caption = c.second;
        places[1].text_position = hgeVector(300, 700);
        profile_->progress.game_results = {{0, Done(0, true)}, {1, Done(1, c.secondDone)}};
        OpenMap();
        RunGuiFrames(5, {MoveAt(1, 1020, 760)});
        EXPECT_EQ(caption->GetText(), c.shown);
        // An empty caption has no place to stand for, so its position is not checked and the 0 in
        // the table is unused.
        if (*c.shown) {
            EXPECT_FLOAT_EQ(caption->GetX(), c.x);
        }
        map_->CXDialog::Close(true);
        RunGuiFrames(2, {});
    }
}

TEST_F(LocationMapTest, AFinishedLocationLeadsToTheNextAndTheLastOneToTheEndOfTheStory)
{
    // The order matters: L1 must come first, because finishing L2 sets story_finished, which the
    // L1 pass expects to be false.
    for (const char* name : {"L1", "L2"}) {
        SCOPED_TRACE(name);
        CurrentLocation = TwoPlaceLocation(name);
        profile_->progress.game_results = {{0, Done(0, true)}, {1, Done(1, true)}};
        // Set to 1 so that the return to 0 on opening can be seen.
        profile_->progress.current_sub_location = 1;
        // The score is shown with a separator between thousands: 1234 becomes "1,234".
        profile_->progress.total_score = 1234;
        profile_->score = 1234;
        OpenMap();
        EXPECT_TRUE(map_->LocationDone());
        EXPECT_TRUE(map_->Finishing());
        EXPECT_EQ(profile_->progress.current_sub_location, 0) << "the next location starts at its first";
        EXPECT_EQ(dynamic_cast<CText*>(FindGuiControl(kLayoutHiding, "end_location_dialog")->GetChild("game_score"))
                      ->GetText(),
                  "1,234");
        // Opening has already marked the location as finishing; the request for the next scene is
        // checked only after this OK and the frames that follow it.
        map_->Close(true);
        RunGuiFrames(90, {MoveAt(1, 1020, 760)});
        if (std::string(name) == "L1") {
            EXPECT_EQ(RequestedLocationName, "L2");
            EXPECT_EQ(SceneManager::RequestedKind(), kSceneNextLocation);
            EXPECT_FALSE(profile_->progress.story_finished);
        } else {
            // The L1 pass left "L2" here and the loop does not clear it, so an empty name shows
            // that the story's end took the request back.
            EXPECT_EQ(RequestedLocationName, "");
            EXPECT_EQ(SceneManager::RequestedKind(), kSceneMainMenu);
            EXPECT_TRUE(profile_->progress.story_finished);
            EXPECT_EQ(PendingSceneAction, 3);
        }
    }
}

TEST_F(LocationMapTest, WithTheMapSwitchedOffAnUnfinishedLocationsMapClosesItselfOnceWithOk)
{
    // No click follows: the pointer is only parked in the corner, so both the closing and its OK
    // come from the map itself.
    GameParams.global_map = false;
    EventCounter events;
    events.Watch(map_, {kGuiDialogOk, kGuiDialogCancel});
    OpenMap();
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    EXPECT_FALSE(map_->IsVisible());
    EXPECT_EQ(events[kGuiDialogOk], 1) << "one choice, not a second one when the screen turns black";
    EXPECT_EQ(events[kGuiDialogCancel], 0);
}

// A finished location with end comics leads on whichever of its two dialogs the layout lacks: without
// "comics_dialog" as if the comics had been seen (said in the log), without "end_location_dialog" once the
// comics close.
TEST_F(LocationMapTest, ALocationWithEndComicsEndsWhicheverOfItsDialogsTheLayoutLacks)
{
    AddSprite("page_end", 64, 48, 0xFFFF0000);
    // Made again because the set from SetUp was built before page_end was added.
    LocationResources = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
    struct Case {
        // The four combinations of the two dialogs; the map and the HUD are present in each.
        bool endDialog, comicsDialog;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endDialog ? "with" : "without") + " the end dialog, " +
                     (c.comicsDialog ? "with" : "without") + " the comics dialog");
        GuiManager::UnloadCurrentLayout();
        std::string ctrls = Ctrl("<type>BackGround</type><name>right_menu</name><width>10</width><height>10</height>"
                                 "<ext_path>Data/Test/hud.xml</ext_path>");
        if (c.endDialog)
            ctrls += Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>end_location_dialog</name>"
                          "<width>300</width><height>200</height><visible>0</visible><enable>0</enable>"
                          "<ok_id>1</ok_id><ext_path>Data/Test/end.xml</ext_path>");
        if (c.comicsDialog)
            ctrls += Ctrl("<class_name>CComicsDialog</class_name><type>Dialog</type><name>comics_dialog</name>"
                          "<width>1024</width><height>768</height><visible>0</visible><enable>0</enable>");
        // The map comes last in the layout, after the dialogs it looks up while it initialises.
        ctrls += Ctrl("<class_name>CGlobalMapHidingDialog</class_name><type>Dialog</type><name>global_map_dialog</name>"
                      "<width>1024</width><height>768</height><visible>0</visible><enable>0</enable><ok_id>1</ok_id>"
                      "<cancel_id>2</cancel_id><ext_path>Data/Test/map.xml</ext_path>");
        vfs_.Add(GuiLayoutFile(kLayoutHiding), LayoutFile(ctrls));
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        map_ = dynamic_cast<CGlobalMapHidingDialog*>(FindGuiControl(kLayoutHiding, "global_map_dialog"));
        ASSERT_NE(map_, nullptr);
        hud_ = FindGuiControl(kLayoutHiding, "right_menu");
        CurrentLocation = TwoPlaceLocation("L1");
        CurrentLocation.Players_Desc_Blocks[0].comics_end = {"page_end"};
        profile_->progress.game_results = {{0, Done(0, true)}, {1, Done(1, true)}};
        // The previous pass ended with "L2" here, and the loop below stops as soon as the name is
        // not empty, so without this it would not run at all.
        RequestedLocationName.clear();
        std::vector<std::string> log;
        // The sink writes into log, which lives for one pass only, so it is removed below before
        // the pass ends. No ASSERT stands between the two calls that could leave early and skip
        // the removal.
        g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
        OpenMap();
        // Null when the layout lacks the dialog; the code below uses that to tell the combinations
        // apart.
        auto* comics = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "comics_dialog"));
        auto* end = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "end_location_dialog"));
        // The flow opens the end dialog over the finished map; the comics wait for its close.
        if (end) end->Open();
        // The bool adds 0 or 1: with either dialog, or with both, the stack holds two, since the
        // comics wait while the end dialog is open. With neither it holds the map alone.
        EXPECT_EQ(GetModalDialogStack().size(), 1u + (c.endDialog || c.comicsDialog))
            << "the end dialog, or else the comics, over the finished map";
        if (comics) {
            EXPECT_EQ(comics->IsVisible(), !c.endDialog);
        }
        // The player closes what is open: the end dialog, the comics, the finished map; then the screen fades.
        for (int step = 0; step < 4 && RequestedLocationName.empty(); ++step) {
            if (end && end->IsVisible()) {
                end->Close(true);
                if (comics) {
                    EXPECT_TRUE(comics->IsVisible()) << "the end comics after the end dialog";
                }
            } else if (comics && comics->IsVisible()) {
                // Closed through the base class, past any Close of the comics' own.
                comics->CXDialog::Close(true);
            } else if (map_->IsVisible()) {
                map_->Close(true);
            }
            RunGuiFrames(90, {MoveAt(1, 1020, 760)});
        }
        g_Hge->System_SetLogSink(nullptr);
        EXPECT_EQ(RequestedLocationName, "L2") << "the location led on to the next";
        bool logged = false;
        // The name is searched with its quotes, and one matching line among all those logged is
        // enough. It must be there exactly when the comics dialog is missing.
        for (const std::string& line : log) logged |= line.find("\"comics_dialog\"") != std::string::npos;
        EXPECT_EQ(logged, !c.comicsDialog);
        // TearDown does not reset this flag, so each pass does.
        ComicsOutsideFlowFlag = false;
        PendingSceneAction = 0;
    }
}

// A place's look is its state's picture: open, under the mouse, closed; a finished place keeps its open look
// with its own transition's selection picture, the done mark, over it at the transition's sprite position.
TEST_F(LocationMapTest, PlacesShowTheirStatesPictureAndFinishedOnesTheirDoneMark)
{
    // Each picture has its own opaque colour, so a single pixel tells which one was drawn. The
    // 40-pixel state pictures are smaller than the 80-pixel places, which leaves room beside them
    // for the done mark.
    AddSprite("mark_open", 40, 40, 0xFFC03030);
    AddSprite("mark_over", 40, 40, 0xFF30C030);
    AddSprite("mark_closed", 40, 40, 0xFF808080);
    AddSprite("mark_done", 20, 20, 0xFF3030C0);
    LocationResources = std::make_unique<hgeResourceManager>("Data/Test/gui.res");
    for (TGlobalMapSub& place : CurrentLocation.Players_Desc_Blocks[0].rooms.Rooms[0].location) {
        place.state_general.sprite = "mark_open";
        place.state_over.sprite = "mark_over";
        place.state_inactive.sprite = "mark_closed";
        place.transition.sprite_select = "mark_done";
        // For place 0 this is (150, 110), so the 20-pixel mark spans x 150 to 170 and y 110 to
        // 130, clear of the state picture that ends at 140. For place 1 it starts at (350, 110).
        // The probes at (160, 120) and (360, 120) hit the middle of each mark.
        place.transition.sprite_position = place.position + hgeVector(50, 10);
    }
    profile_->progress.seen_location_keys.insert("L10");  // no first-visit hint darkens the map
    // Drops the alpha byte, so that the colours compare by red, green and blue alone.
    auto pixel = [](const std::vector<DWORD>& screen, int x, int y) {
        return screen[static_cast<size_t>(y) * kGuiScreenWidth + static_cast<size_t>(x)] & 0x00FFFFFFu;
    };
    OpenMap();
    RunGuiFrames(120, {MoveAt(1, 1020, 760)});  // the map uncovers
    std::vector<DWORD> screen = LastScreen();
    EXPECT_EQ(pixel(screen, 120, 120), 0xC03030u) << "place 0 is open";
    EXPECT_EQ(pixel(screen, 320, 120), 0x808080u) << "place 1 is closed";
    EXPECT_EQ(pixel(screen, 160, 120), 0x000000u) << "no done mark yet";
    // (130, 130) lies in place 0, and the probe at (120, 120) reads its picture, now the one for
    // the mouse over it.
    RunGuiFrames(2, {MoveAt(1, 130, 130)});
    EXPECT_EQ(pixel(LastScreen(), 120, 120), 0x30C030u) << "under the mouse";

    map_->Close(true);
    RunGuiFrames(90, {MoveAt(1, 1020, 760)});
    // The result is added while the map is closed and takes effect through the build in OpenMap.
    // The pointer then rests on place 0 from the first frame, which would give an unfinished place
    // its mouse-over look.
    profile_->progress.game_results[0] = Done(0, true);
    OpenMap();
    RunGuiFrames(120, {MoveAt(1, 130, 130)});
    screen = LastScreen();
    EXPECT_EQ(pixel(screen, 120, 120), 0xC03030u) << "a finished place keeps its open look under the mouse";
    EXPECT_EQ(pixel(screen, 160, 120), 0x3030C0u) << "with its done mark";
    EXPECT_EQ(pixel(screen, 320, 120), 0xC03030u) << "place 1 opened by place 0's end, not done";
    // Place 1 is open but has no result, so where its mark would lie the map stays black.
    EXPECT_EQ(pixel(screen, 360, 120), 0x000000u);
}
