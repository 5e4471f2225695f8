// The real program on the sample game's manor, a location of two players, played from the main menu by clicks
// at the places the data files give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "Match3Solver.h"
#include "RunScript.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

constexpr const char* kAnnasMap = "Data/Maps/manor/Global_Map.xml";
constexpr const char* kBensMap = "Data/Maps/manor/Global_Map_kitchen.xml";
constexpr const char* kBoardFile = "Data/Maps/manor/board.xml";
constexpr const char* kHall = "Data/Maps/manor/hall.xml";

class ManorRun : public ::testing::Test {
protected:
    ManorRun() : d_(data_.Path()), board_(Match3Board(d_, kBoardFile))
    {
        // A story of the manor alone, so that a new player starts there.
        data_.Write("Data/Scripts/Game/Maps.xml", "<Levels><Level><name>manor</name></Level></Levels>");
    }

    Point Hiding(const char* name, const char* parent) const
    {
        return ControlCentre(d_, kHidingLayout, name, parent ? parent : "");
    }

    // From the main menu into the hall: the map, the comics of the hall's first game page by page, its help page.
    Script IntoTheHall()
    {
        Script s = StartFromTheMenu(d_, "Play", "button_ok");
        s.At(700).Click(MapPlaceCentre(d_, kAnnasMap, 0));
        s.At(800).Click({512, 400}).At(850).Click({512, 400});
        s.At(950).Click(Hiding("button_ok", "help_dialog"));
        return s;
    }

    // The fuse taken into the inventory, then the music box leads into the board; its help page and its two
    // tutorial pages (the classic board, the fuse the inventory holds) are closed.
    void IntoTheBoard(Script& s, int* tutorialFrame)
    {
        s.At(980).Click(Object(kHall, "fuse"));
        s.At(1040).Click(Object(kHall, "music_box"));
        s.At(1100).Click(Hiding("button_ok", "help_dialog"));
        *tutorialFrame = 1330;
        s.At(1340).Click(Hiding("button_ok", "tutorial_hint_splash"));
        s.Wait(30).Click(Hiding("button_ok", "tutorial_splash"));
    }

    // The board played to its goal, move by move from the board at rest as the runs trace it; the script ends
    // at the frame its level end opens.
    void PlayTheBoard(Script& s)
    {
        for (int move = 0; move < 6; ++move) {
            const int from = s.Frame();
            GameRun run = Run(s, from + 400);
            if (const int won = TraceFrame(run, "level-end", "manor"); won > from - 400 && won != -1) {
                s.At(won);
                return;
            }
            std::vector<std::string> boards;
            int restFrame = -1;
            for (const std::string& line : run.trace) {
                const size_t space = line.find(' ');
                if (line.compare(space + 1, 13, "match3-board ") != 0) continue;
                restFrame = std::stoi(line.substr(0, space));
                boards.push_back(line.substr(space + 14));
            }
            ASSERT_FALSE(boards.empty()) << "the board never came to rest";
            Match3Move m;
            ASSERT_TRUE(FindBestSwap(RowsOfTrace(boards.back()), &m));
            s.At(std::max(from, restFrame) + 30);
            s.Click(board_.CellCentre(m.colA, m.rowA)).Wait(6).Click(board_.CellCentre(m.colB, m.rowB));
        }
        ADD_FAILURE() << "the board was not won in six moves";
    }

    // The frames of the hall's play that its run looks at.
    struct HallFrames {
        int tutorial = 0;    // the board's tutorial pages open
        int won = 0;         // the board's level end opens
        int scene = 0;       // back in the hall
        int settings = 0;    // the scene's settings open
        int collection = 0;  // the collection board open
        int map = 0;         // Anna's map after the hall's second game
    };

    // From the main menu through the hall's games to Anna's map: the first game's comics, its fuse taken and its
    // music box leading into the board, played to its goal; the board's level end leads back through its cancel,
    // where the HUD's pause and settings are used; the first game's finds with the crest's half and the
    // collection board; the hall's second game on the same scene, the block's comics after it.
    HallFrames PlayTheHall(Script& s)
    {
        HallFrames at;
        s = IntoTheHall();
        IntoTheBoard(s, &at.tutorial);
        PlayTheBoard(s);
        if (::testing::Test::HasFatalFailure()) return at;
        at.won = s.Frame();
        // The level end of a sub-game offers its cancel, back into the game it was entered from.
        s.Wait(40).Click(Hiding("button_bonus", "exit_splash"));
        s.Wait(120);
        at.scene = s.Frame();
        s.Click(HudCentre("ButtonPause")).Wait(60).Click(HudCentre("ButtonPause")).Wait(20);
        s.Click(HudCentre("ButtonSettings")).Wait(40);
        at.settings = s.Frame();
        s.Wait(20).Click(Hiding("button_cancel", "setting_dialog")).Wait(40);
        for (const char* name : {"goblet", "quill", "spectacles", "teapot", "crest_left"})
            s.Click(Object(kHall, name)).Wait(20);
        // The crest's half is a part of a collection: its award, then the collection board.
        s.Wait(60).Click(Hiding("button_ok", "find_global_obj_dialog1")).Wait(20);
        s.Click(Hiding("global_obj_btn", nullptr)).Wait(60);
        at.collection = s.Frame() - 10;
        s.Click(Hiding("button_ok", "glob_obj_dlg")).Wait(300);
        s.Click(LevelEndContinueCentre(d_, kHidingLayout)).Wait(120);
        // The hall's second game on the same scene; after it the block's comics, a click closes the page.
        s.Click(Hiding("button_ok", "help_dialog")).Wait(40);
        for (const char* name : {"globe", "violin", "hourglass"}) s.Click(Object(kHall, name)).Wait(20);
        s.Wait(400).Click({512, 400}).Wait(100);
        s.Click(LevelEndContinueCentre(d_, kHidingLayout)).Wait(300);
        at.map = s.Frame();
        return at;
    }

    Point HudCentre(const char* name) const
    {
        Point p = ControlCentre(d_, kHidingLayout, name, "right_menu");
        return p;
    }

    Point MapButton(const char* name) const { return ControlCentre(d_, kHidingLayout, name, "global_map_dialog"); }

    Point Object(const std::string& scene, const std::string& name) const
    {
        for (const SceneObject& o : SceneObjects(d_, scene))
            if (o.name == name) return o.position;
        ADD_FAILURE() << name << " is not in " << scene;
        return {-1, -1};
    }

    GameRun Run(const Script& s, int frames, const std::string& captures = std::string())
    {
        data_.Write("input.txt", s.Text());
        std::error_code ec;
        fs::remove_all(fs::path(data_.UserData()) / "Profiles", ec);
        std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(frames)},
                                                  {"GAME_LOAD_FRAMES", "60"},
                                                  {"GAME_INPUT", d_ + "/input.txt"}};
        if (!captures.empty()) env["GAME_CAPTURE"] = captures;
        return RunGame(d_, env);
    }

    DataCopy data_;
    std::string d_;
    Match3BoardPlace board_;
};

}  // namespace

// The hall's first game tells its comics, its music box leads into the board, whose level end leads back through
// its cancel; the hall's second game shares the scene and tells the block's comics after it; the board played
// from the hall opens the study on the map.
TEST_F(ManorRun, TheHallsMusicBoxLeadsIntoItsBoardAndBackAndTheBoardOpensTheStudy)
{
    Script s;
    const HallFrames at = PlayTheHall(s);
    if (HasFatalFailure()) return;
    const std::string hall = kHall;
    const int won = at.won, scene = at.scene, settings = at.settings, collection = at.collection, map = at.map;
    const std::string shotFuse = TempPath("manor_tutorial_fuse.png"), shotScene = TempPath("manor_hall.png"),
                      shotSettings = TempPath("manor_settings.png"),
                      shotCollection = TempPath("manor_collection.png"), shotMap = TempPath("manor_map.png");
    GameRun run = Run(s, map + 1,
                      std::to_string(at.tutorial) + ":" + shotFuse + "," + std::to_string(scene) + ":" + shotScene +
                          "," + std::to_string(settings) + ":" + shotSettings + "," + std::to_string(collection) +
                          ":" + shotCollection + "," + std::to_string(map) + ":" + shotMap);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "location-started"), std::vector<std::string>{"manor"});
    EXPECT_NE(TraceFrame(run, "location-seen", "manor0"), -1) << "the first visit of the block's map";
    EXPECT_EQ(Details(run, "game-started"),
              (std::vector<std::string>{"0 " + hall, "14 Data/Maps/manor/board.xml", "0 " + hall, "0 " + hall}))
        << "the hall, its board, the hall again, the hall's second game";
    EXPECT_EQ(Details(run, "comics-opened"), (std::vector<std::string>{"comics_dialog 2", "comics_dialog 1"}));
    EXPECT_EQ(Details(run, "flow-step"),
              (std::vector<std::string>{"global_map", "comics", "game", "game", "game", "game", "comics_global",
                                        "dialog_after_global", "global_map"}));
    EXPECT_EQ(Details(run, "help-key"),
              (std::vector<std::string>{"manor00 opened", "manor01 opened", "manor00 known", "manor02 opened"}));
    EXPECT_EQ(Details(run, "sub-game-asked"), std::vector<std::string>{"1"}) << "the music box";
    EXPECT_EQ(Details(run, "sub-game-requested"), std::vector<std::string>{"1 switched"});
    EXPECT_EQ(Details(run, "object-taken"), std::vector<std::string>{"fuse"});
    EXPECT_EQ(Details(run, "tutorial-page"),
              (std::vector<std::string>{"tutorial_splash 0", "tutorial_hint_splash fuse"}))
        << "the board's classic game, then the fuse the inventory holds";
    const std::vector<std::string> wins = Details(run, "match3-won");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(TraceFrame(run, "game-finished", "Data/Maps/manor/board.xml won"), TraceFrame(run, "match3-won", wins[0]));
    EXPECT_EQ(Details(run, "game-finished"),
              (std::vector<std::string>{"Data/Maps/manor/board.xml won", hall + " won", hall + " won"}));
    EXPECT_EQ(Details(run, "level-end").size(), 3u);
    EXPECT_GT(TraceFrame(run, "level-end", "manor"), won - 1);
    EXPECT_EQ(Details(run, "game-paused"), (std::vector<std::string>{"1", "0"}));
    const std::vector<std::string> opened = Details(run, "dialog-opened");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "setting_dialog"), 1) << "the HUD's settings opened once";
    EXPECT_EQ(Details(run, "object-found").size(), 8u);
    EXPECT_EQ(Details(run, "collection-opened"), std::vector<std::string>{"1"}) << "one part on the board";
    // The hall with its candle and fire under the HUD of a location of two players; the scene's settings; the
    // collection with the crest's left half; Anna's map with the hall done and the study open.
    ExpectMatchesReference(ReadPng(shotFuse), "manor_tutorial_fuse.png");
    ExpectMatchesReference(ReadPng(shotScene), "manor_hall.png");
    ExpectMatchesReference(ReadPng(shotSettings), "manor_settings.png");
    ExpectMatchesReference(ReadPng(shotCollection), "manor_collection.png");
    ExpectMatchesReference(ReadPng(shotMap), "manor_map_study_open.png");
    for (const std::string& f : {shotFuse, shotScene, shotSettings, shotCollection, shotMap}) fs::remove(f);
}

// Anna's gallery begun, the HUD's second player button leads to Ben's own map, whose first visit is his; his
// kitchen's puzzle may be skipped, and is done on his map, which covers the HUD: its own first player button
// leads back to Anna, whose gallery goes on.
TEST_F(ManorRun, ThePlayerButtonsLeadToTheSecondPlayersMapAndHisPuzzleIsSkippedAndHisMapLeadsBack)
{
    Script s = StartFromTheMenu(d_, "Play", "button_ok");
    s.At(700).Click(MapPlaceCentre(d_, kAnnasMap, 1));
    s.At(800).Click(Hiding("button_ok", "help_dialog"));
    s.At(900).Click(HudCentre("ButtonPlayer2"));
    s.At(1100).Click(MapPlaceCentre(d_, kBensMap, 3));
    s.At(1200).Click(Hiding("button_ok", "help_dialog"));
    s.At(1300).Click(HudCentre("ButtonSkip"));
    s.At(1700).Click(MapButton("ButtonPlayer1"));
    s.At(1900).Click(MapPlaceCentre(d_, kAnnasMap, 1));
    const std::string kitchen = TempPath("manor_kitchen.png"), map = TempPath("manor_map_ben.png"),
                      gallery = TempPath("manor_gallery_again.png");
    GameRun run = Run(s, 2100, "1250:" + kitchen + ",1690:" + map + ",2090:" + gallery);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "game-started"),
              (std::vector<std::string>{"0 Data/Maps/manor/gallery.xml", "5 Data/Maps/manor/tiles.xml",
                                        "0 Data/Maps/manor/gallery.xml"}));
    EXPECT_EQ(Details(run, "player-switched"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(Details(run, "location-seen"), (std::vector<std::string>{"manor0", "manor1"})) << "each his own map";
    EXPECT_EQ(Details(run, "flow-step"), (std::vector<std::string>{"global_map", "game", "global_map", "game",
                                                                   "global_map", "global_map", "game"}))
        << "the skip leads to the map without a level end";
    EXPECT_TRUE(Details(run, "level-end").empty());
    EXPECT_EQ(Details(run, "help-key"),
              (std::vector<std::string>{"manor10 opened", "manor30 opened", "manor10 known"}))
        << "the gallery goes on where Anna left it";
    // The puzzle under the HUD's skip in place of the hint; Ben's map with the kitchen done, its player buttons
    // with his own checked; Anna's gallery again under the HUD with her button checked.
    ExpectMatchesReference(ReadPng(kitchen), "manor_kitchen.png");
    ExpectMatchesReference(ReadPng(map), "manor_map_ben.png");
    ExpectMatchesReference(ReadPng(gallery), "manor_gallery_again.png");
    for (const std::string& f : {kitchen, map, gallery}) fs::remove(f);
}

// The gallery's own time runs out on the time bar: the game is lost by time; a hint used recharges its gauge.
TEST_F(ManorRun, TheGallerysTimeBarRunsOutAndTheGameIsLostByTime)
{
    Script s = StartFromTheMenu(d_, "Play", "button_ok");
    s.At(700).Click(MapPlaceCentre(d_, kAnnasMap, 1));
    s.At(800).Click(Hiding("button_ok", "help_dialog"));
    s.At(900).Click(Object("Data/Maps/manor/gallery.xml", "bust"));
    s.At(960).Click(HudCentre("ButtonHint"));
    const std::string hint = TempPath("manor_gallery_hint.png"), late = TempPath("manor_gallery_late.png"),
                      end = TempPath("manor_gallery_lost.png");
    GameRun run = Run(s, 2400, "1000:" + hint + ",2250:" + late + ",2390:" + end);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "object-found"), std::vector<std::string>{"bust 100"});
    EXPECT_EQ(Details(run, "hint-used").size(), 1u);
    const int lost = TraceFrame(run, "game-finished", "Data/Maps/manor/gallery.xml lost");
    ASSERT_NE(lost, -1);
    // 25 seconds of the game's own from its start (the help page held it), not the block's budget.
    EXPECT_NEAR(lost - TraceFrame(run, "help-key", "manor10 opened"), 25 * 60 + 60, 60);
    EXPECT_EQ(TraceFrame(run, "level-end", "manor"), lost + 1);
    ExpectMatchesReference(ReadPng(hint), "manor_gallery_hint.png");
    ExpectMatchesReference(ReadPng(late), "manor_gallery_late.png");
    ExpectMatchesReference(ReadPng(end), "manor_gallery_lost.png");
    for (const std::string& f : {hint, late, end}) fs::remove(f);
}


// The manor played to its end from the main menu: Anna's hall, Ben's kitchen reached from her map and back by
// the map's player buttons, her gallery and study; her map shows every room done, with the location's end dialog
// over it and the end comics after it; the last location of the story leads to the main menu.
TEST_F(ManorRun, TheManorPlayedToItsEndShowsTheEndDialogAndTheEndComicsOverTheFinishedMap)
{
    Script s;
    const HallFrames at = PlayTheHall(s);
    if (HasFatalFailure()) return;
    const Point helpOk = Hiding("button_ok", "help_dialog"), levelEndOk = LevelEndContinueCentre(d_, kHidingLayout);
    s.At(at.map).Click(MapButton("ButtonPlayer2")).Wait(200);
    s.Click(MapPlaceCentre(d_, kBensMap, 3)).Wait(100);
    s.Click(helpOk).Wait(100);
    s.Click(HudCentre("ButtonSkip")).Wait(400);
    s.Click(MapButton("ButtonPlayer1")).Wait(200);
    // The gallery's four things well within its time, then the study's three with the crest's other half.
    s.Click(MapPlaceCentre(d_, kAnnasMap, 1)).Wait(100);
    s.Click(helpOk).Wait(40);
    for (const char* name : {"portrait", "bust", "vase", "candlestick"})
        s.Click(Object("Data/Maps/manor/gallery.xml", name)).Wait(20);
    s.Wait(400).Click(levelEndOk).Wait(300);
    s.Click(MapPlaceCentre(d_, kAnnasMap, 2)).Wait(100);
    s.Click(helpOk).Wait(40);
    for (const char* name : {"telescope", "inkwell", "crest_right"})
        s.Click(Object("Data/Maps/manor/study.xml", name)).Wait(20);
    s.Wait(60).Click(Hiding("button_ok", "find_global_obj_dialog1")).Wait(320);
    s.Click(levelEndOk);
    // The end dialog comes up over the map, which shows every room done around it as it grows.
    const int opening = s.Frame() + 8;
    s.Wait(188);
    const int end = s.Frame();
    s.Click(Hiding("button_ok", "end_location_dialog")).Wait(60);
    const int comics = s.Frame();
    s.Click({512, 400}).Wait(60).Click({512, 400}).Wait(400);
    const std::string shotOpening = TempPath("manor_end_opening.png"), shotEnd = TempPath("manor_end.png"),
                      shotComics = TempPath("manor_end_comics.png");
    GameRun run = Run(s, s.Frame(),
                      std::to_string(opening) + ":" + shotOpening + "," + std::to_string(end) + ":" + shotEnd + "," +
                          std::to_string(comics) + ":" + shotComics);
    ASSERT_EQ(run.exitCode, 0);
    auto lastFrame = [&run](const std::string& event, const std::string& details) {
        int frame = -1;
        for (const std::string& line : run.trace)
            if (line.substr(line.find(' ') + 1) == event + " " + details) frame = std::stoi(line);
        return frame;
    };
    EXPECT_EQ(Details(run, "player-switched"), (std::vector<std::string>{"1", "0"})) << "from map to map";
    EXPECT_EQ(Details(run, "game-started"),
              (std::vector<std::string>{"0 " + std::string(kHall), "14 Data/Maps/manor/board.xml",
                                        "0 " + std::string(kHall), "0 " + std::string(kHall),
                                        "5 Data/Maps/manor/tiles.xml", "0 Data/Maps/manor/gallery.xml",
                                        "0 Data/Maps/manor/study.xml"}));
    for (const char* room : {"gallery", "study"})
        EXPECT_NE(TraceFrame(run, "game-finished", std::string("Data/Maps/manor/") + room + ".xml won"), -1) << room;
    // The end dialog opens with the map after the study, the end comics with its close, and after them the
    // story's last location leads to the main menu.
    EXPECT_EQ(Details(run, "location-end"), std::vector<std::string>{"manor"});
    const int endOpened = TraceFrame(run, "location-end", "manor");
    EXPECT_EQ(endOpened, lastFrame("flow-step", "global_map"));
    EXPECT_GT(opening, endOpened);
    EXPECT_EQ(Details(run, "comics-opened"),
              (std::vector<std::string>{"comics_dialog 2", "comics_dialog 1", "comics_dialog 2"}))
        << "the hall's, the block's, the end comics once";
    const int endClosed = TraceFrame(run, "dialog-closed", "end_location_dialog ok");
    EXPECT_GT(endClosed, endOpened);
    EXPECT_EQ(lastFrame("comics-opened", "comics_dialog 2"), endClosed);
    EXPECT_EQ(Details(run, "location-finished"), std::vector<std::string>{"manor story"});
    const int finished = TraceFrame(run, "location-finished", "manor story");
    EXPECT_GT(finished, TraceFrame(run, "dialog-closed", "comics_dialog ok"));
    EXPECT_GT(lastFrame("scene-created", "1"), finished - 1) << "the main menu after the story's end";
    // Anna's map with every room done as the end dialog opens over it, then under it; the end comics' first page.
    ExpectMatchesReference(ReadPng(shotOpening), "manor_end_opening.png");
    ExpectMatchesReference(ReadPng(shotEnd), "manor_end.png");
    ExpectMatchesReference(ReadPng(shotComics), "manor_end_comics.png");
    for (const std::string& f : {shotOpening, shotEnd, shotComics}) fs::remove(f);
}
