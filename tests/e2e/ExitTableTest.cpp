// The exit table: every play mode left in each of its states by each way out, entered again from the main menu
// and played on. Each row reaches its state by the shortest scripted road from the main menu (clicks at places
// read from the sample game's data), leaves it, comes back (in the same run after a way back to the menu, in a
// second run after the program ended) and checks that neither run met a sanitizer report, that the saved
// progress loads, and that the player finds the state that was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "Match3Solver.h"
#include "PhysicsLevelScript.h"
#include "ProgressFiles.h"
#include "RunScript.h"
#include "tinyxml.h"

namespace fs = std::filesystem;
using e2e::Details;
using e2e::Script;

namespace {

constexpr const char* kProfile = "Player";
// The loader holds each of its two steps this many frames, so a level shows from a known frame on whatever the
// machine's (or the sanitizer's) speed; kept short, as every row loads a level at least twice.
constexpr int kLoadFrames = 10;

// How a state is left.
enum class Way {
    Menu,        // the mode's own way back to the main menu ("Menu" of the HUD, the map's cancel)
    EscapeMenu,  // Escape, then the exit dialog's "Main menu"
    EscapeExit,  // Escape, then the exit dialog's OK: the program ends
    Escape,      // Escape alone; in a physics level Escape asks, and the exit dialog's Quit ends the program
    Quit,        // the end of the frames: the program ends as a closed window ends it
    Refresh,     // the physics level's Refresh
    Next,        // the physics level end's "Next"
};

const char* WayName(Way way)
{
    switch (way) {
    case Way::Menu: return "Menu";
    case Way::EscapeMenu: return "EscapeMenu";
    case Way::EscapeExit: return "EscapeExit";
    case Way::Escape: return "Escape";
    case Way::Quit: return "Quit";
    case Way::Refresh: return "Refresh";
    case Way::Next: return "Next";
    }
    return "";
}

// Whether the way ends the program, so that the state is entered again by a second run.
bool EndsTheProgram(Way way)
{
    return way == Way::EscapeExit || way == Way::Quit;
}

// Neither a crash nor a sanitizer's report: the run ended as the program ends.
void ExpectCleanRun(const GameRun& run, const std::string& leg)
{
    EXPECT_EQ(run.exitCode, 0) << leg;
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
        EXPECT_EQ(run.errors.find(report), std::string::npos) << leg << ": " << report;
}

// The frame of the first line of the event (whose details begin with `details`) after `after`; -1 when none.
int FrameAfter(const GameRun& run, const std::string& event, const std::string& details, int after)
{
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const int frame = std::atoi(line.c_str());
        if (frame <= after || line.compare(space + 1, event.size() + 1, event + " ") != 0) continue;
        if (line.compare(space + 2 + event.size(), details.size(), details) == 0) return frame;
    }
    return -1;
}

// The details of the event's lines in frames [from, to].
std::vector<std::string> DetailsBetween(const GameRun& run, const std::string& event, int from, int to)
{
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const int frame = std::atoi(line.c_str());
        if (frame < from || frame > to || line.compare(space + 1, event.size(), event) != 0) continue;
        const size_t rest = space + 1 + event.size();
        if (rest < line.size() && line[rest] != ' ') continue;
        out.push_back(rest < line.size() ? line.substr(rest + 1) : "");
    }
    return out;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// What a row needs of its mode: the folders to start from, the road to the state, the way back in, and what the
// player must find there.

namespace {

// The two legs of a row: the run that reaches the state and leaves it, and (after a way that ends the program)
// the run that comes back; `back` is the frame of the first run from which the return began, or 0 in a second
// run.
struct Legs {
    GameRun first, second;
    bool twoRuns = false;
    int leftAt = 0;      // the frame the way out began in the first run
    int backFrom = 0;    // the frame the way back in began (in the run that comes back)
    const GameRun& Back() const { return twoRuns ? second : first; }
};

struct Context {
    DataCopy& data;
    std::string d;  // the data folder
    Way way;
    // After a way that ended the program: the user data folder as the first run left it.
    std::string firstUserData() const { return d + "/user_after_first_run"; }
};

// One mode's rows share these; a road fills them.
struct Road {
    std::string state;
    std::vector<Way> ways;
    // Before the first run: progress files, changes to the data copy.
    std::function<void(Context&)> prepare;
    // From the splash to the state, in the first run.
    std::function<void(Context&, Script&)> reach;
    // The way out as this state offers it; empty for the ways of the mode's table.
    std::function<void(Context&, Script&)> leave;
    // From the main menu back into the mode, and a move that plays on.
    std::function<void(Context&, Script&)> reenter;
    // After both legs: the player's state is the saved one.
    std::function<void(Context&, const Legs&)> check;
    // Whether the way leads to the main menu, where the way back in begins (else it begins where the way led).
    std::function<bool(Way)> leadsToTheMenu = [](Way way) { return way == Way::Menu || way == Way::EscapeMenu; };
    // Whether the way ends the program, so that the state is entered again by a second run.
    std::function<bool(Way)> endsTheProgram = EndsTheProgram;
    // Rows skipped for now: why, in a line.
    std::map<Way, std::string> knownFaults;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The hidden-object mode: the museum's storeroom (its torch flies to the inventory, its cabinet opens a close-up
// window, its hint button points at a find), the coinciding hall (four finds to its level end), the garden (its end
// leads to the next location).

namespace {

using e2e::kHidingLayout;
using e2e::kMenuLayout;

constexpr const char* kMuseum = "museum";
constexpr const char* kMuseumRooms = "Data/Maps/museum/Global_Map.xml";
constexpr const char* kStoreroomScene = "Data/Maps/museum/special.xml";
constexpr int kStoreroom = 7;
constexpr int kHall = 1;  // the coinciding objects: four finds, no list
constexpr const char* kHallScene = "Data/Maps/museum/coinciding.xml";

int BlockTime(const std::string& d, const std::string& location)
{
    const std::string main = ReadFile(fs::path(d) / "Data/Maps" / location / "main.xml");
    const size_t at = main.find("<game_time>");
    return at == std::string::npos ? 0 : std::atoi(main.c_str() + at + 11);
}

Point PlaceIn(const std::string& d, const std::string& scene, const std::string& name)
{
    for (const SceneObject& o : SceneObjects(d, scene))
        if (o.name == name) return o.position;
    ADD_FAILURE() << name << " is not in " << scene;
    return {-1, -1};
}

// The main menu's "Play" once the splash has been left; the map of the location then opens.
void PlayFromTheMenu(const std::string& d, Script& s)
{
    s.Click(ControlCentre(d, kMenuLayout, "Play"));
    s.Wait(150);
}

// The map's place, then the help page a game shows the first time.
void StartPlace(const std::string& d, Script& s, const char* rooms, int place, bool help)
{
    s.Click(MapPlaceCentre(d, rooms, place)).Wait(100);
    if (help) s.Click(ControlCentre(d, kHidingLayout, "button_ok", "help_dialog")).Wait(40);
}

void LeaveHiddenObject(Context& c, Script& s)
{
    const std::string& d = c.d;
    switch (c.way) {
    case Way::Menu: s.Click(ControlCentre(d, kHidingLayout, "ButtonMenu", "right_menu")).Wait(90); break;
    case Way::EscapeMenu:
        s.Key("Escape").Wait(30).Click(ControlCentre(d, kHidingLayout, "button_menu", "exit_dialog")).Wait(90);
        break;
    case Way::EscapeExit: s.Key("Escape").Wait(30).Click(ControlCentre(d, kHidingLayout, "button_ok", "exit_dialog"));
        break;
    case Way::Escape: s.Key("Escape").Wait(30); break;
    default: break;
    }
}

// The first find list a game filled at or after the frame, and the last one filled before it.
std::string FirstListFrom(const GameRun& run, int from)
{
    const std::vector<std::string> lists = DetailsBetween(run, "find-list", from, 1 << 30);
    return lists.empty() ? std::string("(none)") : lists.front();
}

std::string LastListBefore(const GameRun& run, int before)
{
    const std::vector<std::string> lists = DetailsBetween(run, "find-list", 0, before);
    return lists.empty() ? std::string("(none)") : lists.back();
}

std::vector<std::string> SortedRows(const std::string& list)
{
    std::vector<std::string> rows;
    std::stringstream in(list);
    for (std::string row; std::getline(in, row, ',');) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The saved progress reads to its end and names the location.
void ExpectProgressLoads(Context& c, const std::string& location)
{
    const SavedProgress saved = ReadSavedProgress(c.data.UserData(), kProfile);
    EXPECT_TRUE(saved.read) << "the progress file reads to its end";
    EXPECT_EQ(saved.lastLocation, location);
}

// A run of the script that leaves the user data as it found it: when the road's next step comes.
GameRun Probe(Context& c, const Script& s, int frames)
{
    const fs::path user = c.data.UserData(), kept = c.d + ".kept";
    fs::remove_all(kept);
    fs::copy(user, kept, fs::copy_options::recursive);
    c.data.Write("input.txt", s.Text());
    GameRun run = RunGame(c.d, {{"GAME_FRAMES", std::to_string(frames)},
                                {"GAME_SEED", "1"},
                                {"GAME_LOAD_FRAMES", std::to_string(kLoadFrames)},
                                {"GAME_INPUT", c.d + "/input.txt"}});
    fs::remove_all(user);
    fs::rename(kept, user);
    return run;
}

Road MuseumRoad(const std::string& state)
{
    Road r;
    r.state = state;
    r.prepare = [](Context& c) { WriteArrivalProgress(c.data.UserData(), kProfile, kMuseum, BlockTime(c.d, kMuseum)); };
    // Back in: Play, the map, the storeroom (its help seen already), and a find: the ring inside the cabinet's
    // window stays, the star is found in the main scene.
    r.reenter = [](Context& c, Script& s) {
        PlayFromTheMenu(c.d, s);
        StartPlace(c.d, s, kMuseumRooms, kStoreroom, false);
        s.Wait(20).Click(PlaceIn(c.d, kStoreroomScene, "star")).Wait(60);
    };
    // The storeroom comes back as it was left, and the find after it is made.
    r.check = [](Context& c, const Legs& legs) {
        ExpectProgressLoads(c, kMuseum);
        const GameRun& back = legs.Back();
        const int started = FrameAfter(back, "game-started", "0 " + std::string(kStoreroomScene), legs.backFrom);
        ASSERT_GT(started, 0) << "the storeroom starts again";
        // The rows are dealt again in an order of their own; what is left to find is what was left.
        EXPECT_EQ(SortedRows(FirstListFrom(back, started)), SortedRows(LastListBefore(legs.first, legs.leftAt)))
            << "the finds left as they were when the storeroom was left";
        EXPECT_GT(FrameAfter(back, "object-found", "star ", started), started) << "played on";
    };
    return r;
}

Road StoreroomRoad(const std::string& state, std::function<void(Context&, Script&)> then)
{
    Road r = MuseumRoad(state);
    r.reach = [then](Context& c, Script& s) {
        PlayFromTheMenu(c.d, s);
        StartPlace(c.d, s, kMuseumRooms, kStoreroom, true);
        then(c, s);
    };
    return r;
}

const std::vector<Way> kDialogWays = {Way::Menu, Way::EscapeMenu, Way::EscapeExit, Way::Quit};

// The finds of a hall, in the order its scene places them.
std::vector<Point> FindsOf(const std::string& d, const std::string& location, int n, const std::string& scene)
{
    std::vector<Point> out;
    const std::vector<std::string> listed = ListedFinds(d, location, n);
    for (const SceneObject& o : SceneObjects(d, scene))
        if (std::find(listed.begin(), listed.end(), o.name) != listed.end()) out.push_back(o.position);
    return out;
}

// A location file of the copy with one of its texts replaced.
void ReplaceInData(Context& c, const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = ReadFile(fs::path(c.d) / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    c.data.Write(file, text);
}

// The garden, cut to one sub-location with one find and no opening dialogue, so that its end comes at once; the
// museum follows it.
constexpr const char* kGarden = "garden";
constexpr const char* kGardenRooms = "Data/Maps/garden/Global_Map.xml";
constexpr const char* kGardenMain = "Data/Maps/garden/main.xml";

void CutTheGarden(Context& c)
{
    std::string main = ReadFile(fs::path(c.d) / kGardenMain);
    const size_t second = main.find("<SubLocation>", main.find("<SubLocation>") + 1);
    const size_t end = main.find("</Location>", second);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    main.erase(second, main.rfind("</SubLocation>", end) + 14 - second);
    // The first round's game alone: the second round of the same scene goes too.
    const size_t round2 = main.find("<Game>", main.find("<Game>") + 1);
    const size_t round2End = main.find("</Game>", round2);
    ASSERT_NE(round2, std::string::npos);
    ASSERT_NE(round2End, std::string::npos);
    main.erase(round2, round2End + 7 - round2);
    c.data.Write(kGardenMain, main);
    ReplaceInData(c, kGardenMain, "<Games size=\"2\">", "<Games size=\"1\">");
    ReplaceInData(c, kGardenMain, "<Location size=\"2\">", "<Location size=\"1\">");
    ReplaceInData(c, kGardenMain, "<action>dialog_before</action>", "");
    ReplaceInData(c, kGardenMain, "<game_behavior size=\"3\">", "<game_behavior size=\"2\">");
    ReplaceInData(c, kGardenMain, "find_count:8", "find_count:1");
    // Neither the halfway text nor the first find's medal: no dialog stands between the find and the level end.
    ReplaceInData(c, kGardenMain, "<action>promts:count#5%halfway</action>", "");
    ReplaceInData(c, kGardenMain, "<action>achievements:end#0%first_find</action>", "");
    ReplaceInData(c, kGardenMain, "<game_params size=\"8\">", "<game_params size=\"6\">");
    ReplaceInData(c, kGardenMain, "finds:apple#1|bell#1|book#1|cup#1|candle#1|clock#1|feather#1|hat#1", "finds:apple#1");
    WriteArrivalProgress(c.data.UserData(), kProfile, kGarden, BlockTime(c.d, kGarden));
}

// The garden's one game won: its find, the level end's countdown, its Continue; the finished map opens with the
// location's end dialog over it.
void EndTheGarden(Context& c, Script& s)
{
    PlayFromTheMenu(c.d, s);
    StartPlace(c.d, s, kGardenRooms, 0, true);
    s.Click(PlaceIn(c.d, "Data/Maps/garden/scene0.xml", "apple")).Wait(400);
    s.Click(LevelEndContinueCentre(c.d, kHidingLayout)).Wait(120);
}

std::vector<Road> HiddenObjectRoads()
{
    std::vector<Road> roads;
    // The loading view: the program ends while the loader holds its first step.
    {
        Road r = MuseumRoad("loading");
        r.ways = {Way::Quit};
        r.reach = [](Context& c, Script& s) { s.Click(ControlCentre(c.d, kMenuLayout, "Play")).Wait(50); };
        r.reenter = [](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMuseumRooms, kStoreroom, true);
            s.Click(PlaceIn(c.d, kStoreroomScene, "star")).Wait(60);
        };
        r.check = [](Context& c, const Legs& legs) {
            ExpectProgressLoads(c, kMuseum);
            EXPECT_EQ(TraceFrame(legs.first, "location-started", kMuseum), -1) << "left before the location loaded";
            const int started = FrameAfter(legs.Back(), "game-started", "0 " + std::string(kStoreroomScene), 0);
            EXPECT_GT(started, 0) << "the storeroom starts";
            EXPECT_GT(FrameAfter(legs.Back(), "object-found", "star ", started), started) << "played on";
        };
        roads.push_back(r);
    }
    // The location's map, open.
    {
        Road r = MuseumRoad("map");
        r.ways = kDialogWays;
        r.reach = [](Context& c, Script& s) { PlayFromTheMenu(c.d, s); };
        r.leave = [](Context& c, Script& s) {
            if (c.way != Way::Menu) return LeaveHiddenObject(c, s);
            // The map's cancel is its way back to the main menu.
            s.Click(ControlCentre(c.d, kHidingLayout, "button_cancel", "global_map_dialog")).Wait(90);
        };
        r.reenter = [](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMuseumRooms, kStoreroom, true);
            s.Click(PlaceIn(c.d, kStoreroomScene, "star")).Wait(60);
        };
        r.check = [](Context& c, const Legs& legs) {
            ExpectProgressLoads(c, kMuseum);
            const GameRun& back = legs.Back();
            EXPECT_GT(FrameAfter(back, "flow-step", "global_map", legs.backFrom), legs.backFrom) << "the map again";
            const int started = FrameAfter(back, "game-started", "0 " + std::string(kStoreroomScene), legs.backFrom);
            ASSERT_GT(started, 0);
            EXPECT_GT(FrameAfter(back, "object-found", "star ", started), started) << "played on";
        };
        roads.push_back(r);
    }
    // A find game with a flight in the air: the torch, taken, flies to the inventory.
    {
        Road r = StoreroomRoad("flight", [](Context& c, Script& s) {
            s.Click(PlaceIn(c.d, kStoreroomScene, "torch")).Wait(2);
        });
        r.ways = kDialogWays;
        Road plain = MuseumRoad("");
        r.check = [plain](Context& c, const Legs& legs) {
            plain.check(c, legs);
            EXPECT_EQ(Details(legs.first, "object-taken"), std::vector<std::string>{"torch"});
            const e2e::SavedProgress saved =
                e2e::ReadProgress(fs::path(c.data.UserData()) / "Profiles" / kProfile / "Player.save");
            EXPECT_EQ(saved.inventories.count(0) ? saved.inventories.at(0).count("torch") : 0u, 1u)
                << "the torch taken is in the inventory";
        };
        roads.push_back(r);
    }
    // A hint shown: the HUD's hint button points at a find for three seconds.
    {
        Road r = StoreroomRoad("hint", [](Context& c, Script& s) {
            s.Click(ControlCentre(c.d, kHidingLayout, "ButtonHint", "right_menu")).Wait(20);
        });
        r.ways = kDialogWays;
        roads.push_back(r);
    }
    // The cabinet's close-up window open. It stands alone on the dialog stack, where no other dialog opens and
    // the HUD takes no click: Escape does nothing there, and the player leaves once the window is closed.
    {
        Road r = StoreroomRoad("window", [](Context& c, Script& s) {
            s.Click(PlaceIn(c.d, kStoreroomScene, "cabinet")).Wait(40);
        });
        r.ways = {Way::Escape, Way::Quit};
        r.leadsToTheMenu = [](Way way) { return way == Way::Escape; };
        r.leave = [](Context& c, Script& s) {
            if (c.way != Way::Escape) return;
            s.Key("Escape").Wait(30);
            const Point window = FindPoint(c.d, "Data/Maps/museum/main.xml", "window_pos");
            const Point button = FindPoint(c.d, "Data/Maps/museum/main.xml", "button_delta");
            // The window's close button, as large as its picture (40 pixels square).
            s.Click({window.x + button.x + 20, window.y + button.y + 20}).Wait(30);
            c.way = Way::Menu;
            LeaveHiddenObject(c, s);
            c.way = Way::Escape;
        };
        Road plain = MuseumRoad("");
        r.check = [plain](Context& c, const Legs& legs) {
            EXPECT_EQ(Details(legs.first, "window-opened"), std::vector<std::string>{"museum_cabinet"});
            if (c.way == Way::Escape) {
                EXPECT_EQ(FrameAfter(legs.first, "scene-released", "4", legs.leftAt),
                          FrameAfter(legs.first, "scene-released", "4", legs.leftAt + 60))
                    << "Escape did not end the scene while the window was open";
            }
            plain.check(c, legs);
        };
        roads.push_back(r);
    }
    // The level end's countdown: the hall's last find made, its game runs on. The hall is given a second game, so
    // that leaving finishes the first and starts the second as the scene goes.
    {
        Road r = MuseumRoad("countdown");
        r.ways = kDialogWays;
        r.prepare = [](Context& c) {
            WriteArrivalProgress(c.data.UserData(), kProfile, kMuseum, BlockTime(c.d, kMuseum));
            std::string main = ReadFile(fs::path(c.d) / "Data/Maps/museum/main.xml");
            const size_t hall = main.find("<path>" + std::string(kHallScene) + "</path>");
            ASSERT_NE(hall, std::string::npos);
            const size_t from = main.rfind("<Game>", hall), to = main.find("</Game>", hall) + 7;
            std::string second = main.substr(from, to - from);
            const size_t n = second.find("<n>0</n>");
            ASSERT_NE(n, std::string::npos);
            second.replace(n, 8, "<n>1</n>");
            main.insert(to, second);
            const size_t games = main.rfind("<Games size=\"1\">", from);
            ASSERT_NE(games, std::string::npos);
            main.replace(games, 16, "<Games size=\"2\">");
            c.data.Write("Data/Maps/museum/main.xml", main);
        };
        r.reach = [](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMuseumRooms, kHall, true);
            for (const Point& p : FindsOf(c.d, kMuseum, kHall, kHallScene)) s.Click(p).Wait(6);
            // The last find's effect ends (about 150 frames), the countdown begins; it runs for 3.8 seconds.
            s.Wait(200);
        };
        // The second game goes on from the scene the first left, its finds made: a click there finds nothing.
        r.reenter = [](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMuseumRooms, kHall, true);
            s.Click(e2e::EmptySpot(SceneObjects(c.d, kHallScene))).Wait(60);
        };
        r.check = [](Context& c, const Legs& legs) {
            ExpectProgressLoads(c, kMuseum);
            const std::string hall = "3 " + std::string(kHallScene);
            EXPECT_EQ(DetailsBetween(legs.first, "game-finished", 0, legs.leftAt),
                      std::vector<std::string>{std::string(kHallScene) + " won"});
            const SavedProgress saved = ReadSavedProgress(c.data.UserData(), kProfile);
            int game = -1;
            for (const SavedGameResult& result : saved.results)
                if (result.subLocation == kHall) game = result.game;
            EXPECT_EQ(game, 1) << "the hall's first game was finished as the scene went: its second is next";
            const GameRun& back = legs.Back();
            const int started = FrameAfter(back, "game-started", hall, legs.backFrom);
            ASSERT_GT(started, 0) << "the hall's second game starts";
            EXPECT_GT(FrameAfter(back, "wrong-click", "", started), started) << "played on";
        };
        roads.push_back(r);
    }
    // The location's end: the garden won, its end dialog over the finished map.
    {
        Road r;
        r.state = "location_end";
        r.ways = {Way::EscapeMenu, Way::EscapeExit, Way::Quit};
        r.prepare = CutTheGarden;
        r.reach = EndTheGarden;
        // Back in, the finished map with its end dialog again; its OK leads to the museum, whose map opens.
        r.reenter = [](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            s.Click(ControlCentre(c.d, kHidingLayout, "button_ok", "end_location_dialog")).Wait(300);
        };
        r.check = [](Context& c, const Legs& legs) {
            const GameRun& back = legs.Back();
            EXPECT_EQ(DetailsBetween(legs.first, "game-finished", 0, legs.leftAt),
                      std::vector<std::string>{"Data/Maps/garden/scene0.xml won"});
            EXPECT_GT(FrameAfter(back, "location-started", kGarden, legs.backFrom), legs.backFrom)
                << "the finished garden again";
            EXPECT_GT(FrameAfter(back, "location-started", kMuseum, legs.backFrom), legs.backFrom)
                << "its end leads on to the museum";
            ExpectProgressLoads(c, kMuseum);
        };
        roads.push_back(r);
    }
    // The pause between two locations (scene 5): the garden's end dialog closed, the museum about to load. It
    // shows no layout of its own; Escape there means nothing, and the museum follows.
    {
        Road r;
        r.state = "next_location_pause";
        r.ways = {Way::Escape, Way::Quit};
        r.prepare = CutTheGarden;
        r.leadsToTheMenu = [](Way) { return false; };
        r.reach = [](Context& c, Script& s) {
            EndTheGarden(c, s);
            s.Click(ControlCentre(c.d, kHidingLayout, "button_ok", "end_location_dialog"));
            const GameRun probe = Probe(c, s, s.Frame() + 200);
            const int pause = FrameAfter(probe, "scene-created", "5", 0);
            ASSERT_GT(pause, s.Frame() - 12) << "the end dialog's OK leads to the pause";
            s.At(pause + 1);
        };
        // On from the pause: the museum's map, the storeroom, a find. After the program ended there, the progress
        // still stands at the finished garden (the museum's arrival is saved once it loads): Play shows its end
        // dialog again, whose OK leads to the museum.
        r.reenter = [](Context& c, Script& s) {
            if (c.way == Way::Quit) {
                PlayFromTheMenu(c.d, s);
                s.Click(ControlCentre(c.d, kHidingLayout, "button_ok", "end_location_dialog"));
            }
            s.Wait(200);
            StartPlace(c.d, s, kMuseumRooms, kStoreroom, true);
            s.Click(PlaceIn(c.d, kStoreroomScene, "star")).Wait(60);
        };
        r.check = [](Context& c, const Legs& legs) {
            const GameRun& back = legs.Back();
            const int from = legs.twoRuns ? 0 : legs.leftAt;
            EXPECT_GT(FrameAfter(back, "location-started", kMuseum, from), from) << "the museum follows";
            const int started = FrameAfter(back, "game-started", "0 " + std::string(kStoreroomScene), from);
            ASSERT_GT(started, 0) << "the museum's storeroom starts";
            EXPECT_GT(FrameAfter(back, "object-found", "star ", started), started) << "played on";
            ExpectProgressLoads(c, kMuseum);
        };
        roads.push_back(r);
    }
    return roads;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The cell-field mini-games of the story's mini-games location, each left after a move, whose pieces may still be
// on their way.

namespace {

constexpr const char* kMiniGames = "minigames";
constexpr const char* kMiniGamesRooms = "Data/Maps/minigames/Global_Map.xml";
constexpr const char* kMiniGameFolder = "Data/Maps/minigames/Games/";

// The first element of that name anywhere in a file of the copy, as a whole number; -1 when none.
int XmlInt(const std::string& d, const std::string& file, const std::string& name)
{
    TiXmlDocument document;
    if (!document.LoadFile((d + "/" + file).c_str()) || !document.RootElement()) return -1;
    std::function<const TiXmlElement*(const TiXmlElement*)> find = [&](const TiXmlElement* e) -> const TiXmlElement* {
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (c->ValueStr() == name) return c;
            if (const TiXmlElement* below = find(c)) return below;
        }
        return nullptr;
    };
    const TiXmlElement* e = find(document.RootElement());
    return e && e->GetText() ? std::atoi(e->GetText()) : -1;
}

// The centre of cell k of a description's square cells ("field_data": its corner, size and number of cells).
Point CellCentre(const std::string& d, const std::string& file, int k)
{
    const Point corner = FindPoint(d, file, "position");
    const int w = XmlInt(d, file, "width"), h = XmlInt(d, file, "height"), n = XmlInt(d, file, "segments");
    const int side = n > 0 ? static_cast<int>(std::lround(std::sqrt(static_cast<double>(w) * h / n))) : 0;
    const int columns = side > 0 ? w / side : 1;
    return {corner.x + side * (k % columns) + side / 2, corner.y + side * (k / columns) + side / 2};
}

struct MiniGame {
    const char* name;
    int place;
    int kind;
    const char* description;
    // A move of the game, made from the data alone: it may do nothing in a deal (a piece away from the hole).
    std::function<void(Context& c, Script&)> move;
};

std::vector<MiniGame> MiniGames()
{
    auto file = [](const char* name) { return std::string(kMiniGameFolder) + name; };
    return {
        {"swap_puzzle", 0, 5, "puzzle.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             s.Click(CellCentre(d, file("puzzle.xml"), 0)).Wait(2).Click(CellCentre(d, file("puzzle.xml"), 1));
         }},
        {"fifteen_puzzle", 1, 10, "tag.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             s.Click(CellCentre(d, file("tag.xml"), 14)).Wait(2).Click(CellCentre(d, file("tag.xml"), 11));
         }},
        {"word_search", 2, 11, "words.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             s.Drag(CellCentre(d, file("words.xml"), 0), CellCentre(d, file("words.xml"), 3));
         }},
        {"letter_rows", 3, 12, "rows.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             // The first row's first two tiles: the row's word centred in the description's width.
             const Point corner = FindPoint(d, file("rows.xml"), "position");
             const int width = XmlInt(d, file("rows.xml"), "width");
             const int tile = 56, letters = 4;  // "spt_tile_l" of letters.res; "LAMP"
             const int left = corner.x + (width - letters * tile) / 2;
             s.Click({left + tile / 2, corner.y + tile / 2}).Wait(2).Click({left + tile + tile / 2, corner.y + tile / 2});
         }},
        {"jigsaw", 4, 13, "jigsaw.xml",
         [](Context& c, Script& s) {
             // The loose piece drawn on top, from where the deal put it to its home: the pieces lie where the seeded
             // deal puts them, which a run up to here tells ("jigsaw-pieces").
             const std::vector<std::string> dealt = Details(Probe(c, s, s.Frame() + 2), "jigsaw-pieces");
             ASSERT_FALSE(dealt.empty()) << "the jigsaw dealt";
             const std::string pieces = dealt.back();
             const std::string top = pieces.substr(pieces.rfind('/') == std::string::npos ? 0 : pieces.rfind('/') + 1);
             float x = 0, y = 0, homeX = 0, homeY = 0;
             int turns = 0;
             ASSERT_EQ(std::sscanf(top.c_str(), "%f %f %d %f %f", &x, &y, &turns, &homeX, &homeY), 5) << top;
             s.Drag({static_cast<int>(x), static_cast<int>(y)}, {static_cast<int>(homeX), static_cast<int>(homeY)});
         }},
        {"find_pairs", 5, 15, "pairs.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             const std::vector<SceneObject> objects = SceneObjects(d, file("pairs.xml"));
             if (objects.size() < 2) return ADD_FAILURE() << "the pairs' scene";
             s.Click(objects[0].position).Wait(2).Click(objects[1].position);
         }},
        {"memory", 6, 16, "memory.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             const Point corner = FindPoint(d, file("memory.xml"), "position");
             const int w = XmlInt(d, file("memory.xml"), "width_segment");
             const int h = XmlInt(d, file("memory.xml"), "height_segment");
             s.Click({corner.x + w / 2, corner.y + h / 2}).Wait(2).Click({corner.x + w + w / 2, corner.y + h / 2});
         }},
        {"safe", 7, 17, "safe.xml",
         [file](Context& c, Script& s) {
             const std::string& d = c.d;
             // The first dial, a picture of 100 pixels square ("spt_dial_0").
             const Point dial = FindPoint(d, file("safe.xml"), "position");
             s.Click({dial.x + 50, dial.y + 50});
         }},
    };
}

// The last state the game wrote before the frame, and the first one written after it.
std::string LastStateBefore(const GameRun& run, int before)
{
    const std::vector<std::string> states = DetailsBetween(run, "minigame-state", 0, before);
    return states.empty() ? std::string("(none)") : states.back();
}

std::vector<Road> MiniGameRoads()
{
    std::vector<Road> roads;
    for (const MiniGame& game : MiniGames()) {
        Road r;
        r.state = game.name;
        r.ways = kDialogWays;
        r.prepare = [](Context& c) {
            WriteArrivalProgress(c.data.UserData(), kProfile, kMiniGames, BlockTime(c.d, kMiniGames));
        };
        r.reach = [game](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMiniGamesRooms, game.place, true);
            game.move(c, s);
            s.Wait(4);
        };
        // Back in: the game's place on the map (its help seen), and the same move again (the jigsaw's pieces lie
        // where they were saved: a click among them).
        r.reenter = [game](Context& c, Script& s) {
            PlayFromTheMenu(c.d, s);
            StartPlace(c.d, s, kMiniGamesRooms, game.place, false);
            if (std::string(game.name) == "jigsaw")
                s.Click(FindPoint(c.d, std::string(kMiniGameFolder) + "jigsaw.xml", "position"));
            else
                game.move(c, s);
            s.Wait(60);
        };
        r.check = [game](Context& c, const Legs& legs) {
            ExpectProgressLoads(c, kMiniGames);
            const std::string started = std::to_string(game.kind) + " " + kMiniGameFolder + game.description;
            const GameRun& back = legs.Back();
            const int again = FrameAfter(back, "game-started", started, legs.backFrom);
            ASSERT_GT(again, 0) << "the game starts again";
            // The state written as the scene went, and the one the game came back with.
            const int left = legs.twoRuns ? 1 << 30 : legs.backFrom;
            const std::vector<std::string> restored = DetailsBetween(back, "minigame-state", again, again);
            ASSERT_FALSE(restored.empty()) << "the restored game writes its state as it starts";
            EXPECT_EQ(restored.front(), LastStateBefore(legs.first, left)) << "the game as it was left";
        };
        roads.push_back(r);
    }
    return roads;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Match-3 in the workshop: left in the middle of a swap, and while the pieces above a removed run fall.

namespace {

constexpr const char* kWorkshop = "workshop";
constexpr const char* kWorkshopRooms = "Data/Maps/workshop/Global_Map.xml";
constexpr const char* kBoardFile = "Data/Maps/workshop/match3.xml";

// The board at rest is the one the solver saw before its move: the run dealt as the probe did.
std::string BoardBefore(const GameRun& run, int frame)
{
    std::string board;
    for (const std::string& details : DetailsBetween(run, "match3-board", 0, frame)) board = details;
    return board;
}

// The match-3 game's saved state in the progress file: its members, one value each ("" when absent).
std::map<std::string, std::string> SavedBoardState(const std::string& userData)
{
    std::map<std::string, std::string> members;
    for (const SavedGameResult& result : ReadSavedProgress(userData, kProfile).results) {
        if (result.gameState.find("<Serialize") == std::string::npos) continue;
        TiXmlDocument document;
        document.Parse(result.gameState.c_str());
        for (const TiXmlElement* m = document.RootElement() ? document.RootElement()->FirstChildElement() : nullptr; m;
             m = m->NextSiblingElement())
            members[m->ValueStr()] = m->GetText() ? m->GetText() : "";
    }
    return members;
}

Road Match3Road(const std::string& state, bool midFall)
{
    Road r;
    r.state = state;
    r.ways = kDialogWays;
    r.prepare = [](Context& c) {
        // The tutorial's page of a board kind met first would open over the board and hold the swap.
        c.data.Remove("Data/Scripts/Game/tutorial.xml");
        WriteArrivalProgress(c.data.UserData(), kProfile, kWorkshop, BlockTime(c.d, kWorkshop));
    };
    // The board falls in and comes to rest; the solver's best swap on it, clicked cell by cell. The seeded deal is
    // read from a run up to here (the pieces' kinds as the trace gives them).
    r.reach = [midFall](Context& c, Script& s) {
        PlayFromTheMenu(c.d, s);
        StartPlace(c.d, s, kWorkshopRooms, 0, true);
        const GameRun dealt = Probe(c, s, s.Frame() + 300);
        const std::string board = BoardBefore(dealt, s.Frame() + 300);
        ASSERT_FALSE(board.empty()) << "the board came to rest";
        Match3Move move;
        ASSERT_TRUE(FindBestSwap(RowsOfTrace(board), &move)) << board;
        const int rest = FrameAfter(dealt, "match3-board", "", 0);
        s.At(std::max(s.Frame(), rest + 10));
        const Match3BoardPlace place = Match3Board(c.d, kBoardFile);
        s.Click(place.CellCentre(move.colA, move.rowA)).Wait(6).Click(place.CellCentre(move.colB, move.rowB));
        if (!midFall) {
            s.Wait(3);  // the two pieces on their way to each other's cells
            return;
        }
        const GameRun moved = Probe(c, s, s.Frame() + 200);
        const int removed = FrameAfter(moved, "match3-resolve", "", s.Frame() - 12);
        ASSERT_GT(removed, 0) << "the swap removed its runs";
        s.At(removed + 4);  // the pieces above them falling
    };
    // Back in: the map's place; the board resumes and comes to rest.
    r.reenter = [](Context& c, Script& s) {
        PlayFromTheMenu(c.d, s);
        StartPlace(c.d, s, kWorkshopRooms, 0, false);
        s.Wait(300);
    };
    r.check = [](Context& c, const Legs& legs) {
        const std::string started = "14 " + std::string(kBoardFile);
        const GameRun& back = legs.Back();
        const int again = FrameAfter(back, "game-started", started, legs.backFrom);
        ASSERT_GT(again, 0) << "the board starts again";
        EXPECT_GT(FrameAfter(back, "match3-board", "", again), again) << "and comes to rest";
        const std::map<std::string, std::string> saved = SavedBoardState(c.data.UserData());
        ASSERT_FALSE(saved.empty()) << "the board's state is in the progress file";
        // The moves counted when the scene went (a swap still on its way when the program ended was not made
        // yet; one the way back to the menu gave time to land was), kept through the return.
        std::string clicks = "1";
        if (legs.twoRuns) {
            const std::map<std::string, std::string> left = SavedBoardState(c.firstUserData());
            clicks = left.count("current_clicks") ? left.at("current_clicks") : "(none)";
        }
        EXPECT_EQ(saved.count("current_clicks") ? saved.at("current_clicks") : "", clicks);
        ExpectProgressLoads(c, kWorkshop);
    };
    return r;
}

std::vector<Road> Match3Roads()
{
    return {Match3Road("match3_mid_move", false), Match3Road("match3_mid_fall", true)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The physics levels, on the first level: an instrument being placed, placed, running, the run stopped with play
// back on and then rewinding, the level in the editor, and the level won. The physics scene's Escape ends the
// program; its Menu, Refresh and the level end's Next are its other ways.

namespace {

using physics_script::BaseButton;
using physics_script::ChooserLevels;
using physics_script::HelpOk;
using physics_script::LevelEndNext;
using physics_script::MapOk;
using physics_script::MenuButton;
using physics_script::PanelInstrument;
using physics_script::ScreenOf;

constexpr const char* kFirstLevel = "First steps";
constexpr const char* kSecondLevel = "Seesaw";

Point P(physics_script::Point p)
{
    return {p.x, p.y};
}

// A profile whose settings have play back on: the settings file as the game writes it (name and rank, the volumes,
// the jigsaw's difficulty, then the flags: full screen, cursor, relax, play back and the jigsaw's four), and the
// current profile's name.
void PlayBackOn(Context& c)
{
    auto text = [](const std::string& t) {
        std::string out(4, '\0');
        for (int k = 0; k < 4; ++k) out[static_cast<size_t>(k)] = static_cast<char>((t.size() >> (8 * k)) & 0xFF);
        return out + t;
    };
    auto number = [](int v) {
        std::string out(4, '\0');
        for (int k = 0; k < 4; ++k) out[static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
        return out;
    };
    const fs::path profiles = fs::path(c.data.UserData()) / "Profiles";
    fs::create_directories(profiles / kProfile);
    std::ofstream(profiles / kProfile / "Player.prf", std::ios::binary)
        << text(kProfile) + text("Novice") + number(70) + number(80) + number(0) + std::string("\0\0\0\1\1\1\1\1", 8);
    std::ofstream(profiles / "options.cfg", std::ios::binary) << text(kProfile);
}

// The chooser's levels slot: the saved level starts with its part of the map and its help open; both closed.
void OpenTheLevels(Script& s)
{
    s.Click(P(MenuButton("MGames"))).Wait(50);
    s.Click(P(ChooserLevels())).Wait(70);
    s.Click(P(MapOk())).Wait(30);
    s.Click(P(HelpOk())).Wait(30);
}

// The first level's known placement: the ramp out of the panel to its place, turned there. Left flat, it holds
// the ball, and the run goes on until it is stopped.
void PlaceTheRamp(Script& s, bool turned = true)
{
    const physics_script::Placement ramp = physics_script::SolutionOf("first_steps").front();
    const Point at = P(ScreenOf(ramp.x, ramp.y));
    s.Drag(P(PanelInstrument(0)), at).Wait(10);
    s.Wheel({at.x + 4, at.y}, turned ? ramp.turns : 0).Wait(10);
}

void LeavePhysics(Context& c, Script& s)
{
    switch (c.way) {
    case Way::Menu: s.Click(P(BaseButton("ButtonMenu"))).Wait(90); break;
    case Way::Escape: s.Key("Escape").Wait(40).Click(P(physics_script::ExitButton("button_ok"))); break;
    case Way::Refresh: s.Click(P(BaseButton("ButtonRefresh"))).Wait(60); break;
    case Way::Next: s.Click(P(LevelEndNext())).Wait(90); break;
    default: break;
    }
}

// The player's instruments in the level save, as the placed instrument's trace names them ("ramp x y").
std::vector<std::string> RestoredAfter(const GameRun& run, int from)
{
    return DetailsBetween(run, "layout-restored", from, 1 << 30);
}

// Whether the level comes back with the player's instruments: the level is saved as the scene goes, but not
// while it runs (the save before the run stands then), and Refresh brings it back as it began.
Road PhysicsRoad(const std::string& state, std::vector<Way> ways, std::function<void(Context&, Script&)> then,
                 bool savedWhenLeft = true)
{
    Road r;
    r.state = state;
    r.ways = std::move(ways);
    r.endsTheProgram = [](Way way) { return way == Way::Escape || way == Way::Quit; };
    r.reach = [then](Context& c, Script& s) {
        OpenTheLevels(s);
        then(c, s);
    };
    r.leave = LeavePhysics;
    // Back in (after Refresh the level is there): the level resumes as it was saved; Go and, a second later, Stop
    // rebuild the layout of Go, which names the player's instruments.
    r.reenter = [](Context& c, Script& s) {
        if (c.way != Way::Refresh) OpenTheLevels(s);
        s.Click(P(BaseButton("ButtonGo"))).Wait(60);
        s.Click(P(BaseButton("ButtonStop"))).Wait(120);
    };
    // The ramp placed before leaving is where it was put.
    r.check = [savedWhenLeft](Context& c, const Legs& legs) {
        const GameRun& back = legs.Back();
        const int from = c.way == Way::Refresh ? legs.leftAt : legs.backFrom;
        EXPECT_GT(FrameAfter(back, "level-started", kFirstLevel, from), from) << "the level again";
        const std::vector<std::string> placed = DetailsBetween(legs.first, "instrument-placed", 0, legs.leftAt);
        ASSERT_EQ(placed.size(), 1u) << "the ramp placed";
        EXPECT_TRUE(fs::exists(fs::path(c.data.UserData()) / "Profiles" / kProfile / "Player.level")) << "saved";
        EXPECT_GT(FrameAfter(back, "run-started", kFirstLevel, legs.backFrom), legs.backFrom) << "played on";
        const std::vector<std::string> restored = RestoredAfter(back, legs.backFrom);
        if (savedWhenLeft && c.way != Way::Refresh) {
            EXPECT_EQ(restored, placed) << "the player's layout at the next Go";
        } else {
            for (const std::string& layout : restored)
                EXPECT_EQ(layout.find("ramp"), std::string::npos) << "the level as it was saved before: " << layout;
        }
    };
    return r;
}

std::vector<Road> PhysicsRoads()
{
    const std::vector<Way> all = {Way::Menu, Way::Escape, Way::Quit, Way::Refresh};
    std::vector<Road> roads;
    // The ramp held out of the panel, not let go yet: only the keyboard and the end of the frames reach the game.
    {
        Road r = PhysicsRoad("placing", {Way::Escape, Way::Quit}, [](Context&, Script& s) {
            const physics_script::Placement ramp = physics_script::SolutionOf("first_steps").front();
            const Point from = P(PanelInstrument(0)), to = P(ScreenOf(ramp.x, ramp.y));
            // Pressed on the panel and carried halfway; no release before the way out.
            s.Press(from);
            for (int step = 1; step <= 4; ++step)
                s.Move({from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8});
            s.Wait(10);
        });
        // Escape asks over the held ramp: the player lets go (the first click's release ends the drag), then
        // answers Quit.
        r.leave = [](Context& c, Script& s) {
            if (c.way != Way::Escape) return LeavePhysics(c, s);
            const Point quit = P(physics_script::ExitButton("button_ok"));
            s.Key("Escape").Wait(40).Click(quit).Wait(10).Click(quit);
        };
        // Back in, the level as its player left it, then the ramp placed and the run.
        r.reenter = [](Context&, Script& s) {
            OpenTheLevels(s);
            PlaceTheRamp(s);
            s.Click(P(BaseButton("ButtonGo"))).Wait(60);
            s.Click(P(BaseButton("ButtonStop"))).Wait(120);
        };
        r.check = [](Context&, const Legs& legs) {
            const GameRun& back = legs.Back();
            EXPECT_GT(FrameAfter(back, "level-started", kFirstLevel, legs.backFrom), legs.backFrom);
            EXPECT_GT(FrameAfter(back, "run-started", kFirstLevel, legs.backFrom), legs.backFrom) << "played on";
        };
        roads.push_back(r);
    }
    roads.push_back(PhysicsRoad("placed", all, [](Context&, Script& s) { PlaceTheRamp(s); }));
    roads.push_back(PhysicsRoad(
        "running", all,
        [](Context&, Script& s) {
            PlaceTheRamp(s);
            s.Click(P(BaseButton("ButtonGo"))).Wait(30);
        },
        false));
    {
        Road r = PhysicsRoad("stopped_play_back", all, [](Context&, Script& s) {
            PlaceTheRamp(s, false);
            s.Click(P(BaseButton("ButtonGo"))).Wait(90);
            s.Click(P(BaseButton("ButtonStop"))).Wait(60);
        });
        r.prepare = PlayBackOn;
        roads.push_back(r);
    }
    {
        // The recorded run played back, in the frames just after Stop: five seconds of run take about 25 frames
        // to play back.
        Road r = PhysicsRoad("rewinding", all, [](Context&, Script& s) {
            PlaceTheRamp(s, false);
            s.Click(P(BaseButton("ButtonGo"))).Wait(300);
            s.Click(P(BaseButton("ButtonStop"))).Wait(1);
        });
        r.prepare = PlayBackOn;
        roads.push_back(r);
    }
    // The editor, switched on by E (the sample game's data is unpacked).
    roads.push_back(PhysicsRoad("editor", all, [](Context&, Script& s) {
        PlaceTheRamp(s);
        s.Key("E").Wait(20);
    }));
    // The level won: its end counts the bonus up and offers Next.
    {
        // The level end is modal: the HUD's Menu takes no click while it shows.
        Road r = PhysicsRoad("level_end", {Way::Next, Way::Escape, Way::Quit}, [](Context&, Script& s) {
            PlaceTheRamp(s);
            s.Click(P(BaseButton("ButtonGo"))).Wait(330);
        });
        // Back in (or on, after Next): the second level, which lies in the map's first part (no map), its help.
        r.reenter = [](Context& c, Script& s) {
            if (c.way != Way::Next) {
                s.Click(P(MenuButton("MGames"))).Wait(50);
                s.Click(P(ChooserLevels())).Wait(70);
            }
            s.Click(P(HelpOk())).Wait(30);
            s.Click(P(BaseButton("ButtonGo"))).Wait(60);
        };
        r.check = [](Context& c, const Legs& legs) {
            EXPECT_GT(FrameAfter(legs.first, "level-decided", "1", 0), 0) << "the first level was won";
            EXPECT_GT(FrameAfter(legs.first, "level-end", kFirstLevel, 0), 0);
            const GameRun& back = legs.Back();
            const int from = c.way == Way::Next ? legs.leftAt : legs.backFrom;
            EXPECT_GT(FrameAfter(back, "level-started", kSecondLevel, from), from) << "the won level's successor, as saved";
            EXPECT_GT(FrameAfter(back, "run-started", kSecondLevel, legs.backFrom), legs.backFrom) << "played on";
        };
        // The win is kept (the second level starts after a restart), but a restart opens that level through the
        // levels' map, which this road's way back in does not pass yet.
        const std::string mapFirst = "a restart shows the levels' map before the second level: not scripted yet";
        r.knownFaults = {{Way::Escape, mapFirst}, {Way::Quit, mapFirst}};
        roads.push_back(r);
    }
    return roads;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The table.

namespace {

struct ExitCase {
    std::string state;
    Way way;
    std::function<Road()> road;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.state << " by " << WayName(c.way);
}

std::vector<ExitCase> Cases()
{
    std::vector<ExitCase> cases;
    for (std::vector<Road> (*mode)() : {HiddenObjectRoads, MiniGameRoads, Match3Roads, PhysicsRoads}) {
        const std::vector<Road> roads = mode();
        for (size_t i = 0; i < roads.size(); ++i)
            for (Way way : roads[i].ways) cases.push_back({roads[i].state, way, [mode, i] { return mode()[i]; }});
    }
    return cases;
}

}  // namespace

class ExitRows : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitRows, LeftAndEnteredAgainThePlayerFindsTheSavedState)
{
    const ExitCase& row = GetParam();
    DataCopy data;
    Context c{data, data.Path(), row.way};
    const Road road = row.road();
    if (auto fault = road.knownFaults.find(row.way); fault != road.knownFaults.end()) GTEST_SKIP() << fault->second;
    if (road.prepare) road.prepare(c);

    Script s;
    s.At(5).Key("Escape").At(60);
    road.reach(c, s);
    Legs legs;
    legs.leftAt = s.Frame();
    if (road.leave)
        road.leave(c, s);
    else
        LeaveHiddenObject(c, s);
    legs.twoRuns = road.endsTheProgram(row.way);
    // EXIT_TABLE_CAPTURES=<folder> keeps, to look at, the screen as the way out begins, shortly after, and as
    // each run ends, and each run's input (to replay) and trace.
    const char* keep = std::getenv("EXIT_TABLE_CAPTURES");
    const std::string prefix = keep && *keep ? std::string(keep) + "/" + row.state + "_" + WayName(row.way) : "";
    int legNumber = 0;
    auto run = [&](const Script& script, int frames) {
        data.Write("input.txt", script.Text());
        std::map<std::string, std::string> env = {{"GAME_FRAMES", std::to_string(frames)},
                                                  {"GAME_SEED", "1"},
                                                  {"GAME_LOAD_FRAMES", std::to_string(kLoadFrames)},
                                                  {"GAME_INPUT", c.d + "/input.txt"}};
        const std::string leg = prefix + "_" + std::to_string(++legNumber);
        if (!prefix.empty()) {
            fs::create_directories(keep);
            std::ofstream(leg + "_input.txt") << script.Text();
            env["GAME_CAPTURE"] = legNumber == 1 ? std::to_string(legs.leftAt) + ":" + leg + "_left.png," +
                                                       std::to_string(legs.leftAt + 40) + ":" + leg + "_after.png," +
                                                       std::to_string(frames - 1) + ":" + leg + "_end.png"
                                                 : std::to_string(frames - 1) + ":" + leg + "_end.png";
        }
        GameRun result = RunGame(c.d, env);
        if (!prefix.empty()) {
            std::ofstream trace(leg + "_trace.txt");
            for (const std::string& line : result.trace) trace << line << "\n";
        }
        return result;
    };
    if (legs.twoRuns) {
        // The exit dialog's OK ends the program; the end of the frames does so where the way began.
        const int frames = row.way == Way::Quit ? legs.leftAt : s.Frame() + 100;
        legs.first = run(s, frames);
        ExpectCleanRun(legs.first, "the run that left");
        fs::copy(data.UserData(), c.firstUserData(), fs::copy_options::recursive);
        if (row.way != Way::Quit) {
            const std::vector<std::string> released = DetailsBetween(legs.first, "scene-released", 0, frames);
            ASSERT_FALSE(released.empty());
            int last = 0;
            for (const std::string& line : legs.first.trace) last = std::max(last, std::atoi(line.c_str()));
            EXPECT_LT(last, frames - 50) << "the way out ended the program";
        }
        Script again;
        again.At(5).Key("Escape").At(60);
        legs.backFrom = again.Frame();
        road.reenter(c, again);
        legs.second = run(again, again.Frame() + 10);
        ExpectCleanRun(legs.second, "the run that came back");
    } else {
        legs.backFrom = s.Frame();
        road.reenter(c, s);
        legs.first = run(s, s.Frame() + 10);
        ExpectCleanRun(legs.first, "the run that left and came back");
        if (road.leadsToTheMenu(row.way)) {
            EXPECT_GT(FrameAfter(legs.first, "scene-created", "1", legs.leftAt), legs.leftAt) << "back at the main menu";
        }
    }
    road.check(c, legs);
}

INSTANTIATE_TEST_SUITE_P(ExitTable, ExitRows, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<ExitCase>& info) {
    std::string name = info.param.state + "_" + WayName(info.param.way);
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)) && ch != '_'; }, '_');
    return name;
});
