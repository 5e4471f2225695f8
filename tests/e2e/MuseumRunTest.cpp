// The real program in the sample game's museum, played from the main menu by clicks at the places its data
// files give: every find variant to its end with a capture mid-game, the guided hints of its first hall in order
// and resumed after a restart, the storeroom's special objects with the cellar behind its door, and the scene
// editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "RunScript.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

constexpr const char* kLocation = "museum";
constexpr const char* kRooms = "Data/Maps/museum/Global_Map.xml";

void AppendInt(std::string* out, int32_t v)
{
    out->append(reinterpret_cast<const char*>(&v), 4);
}

void AppendText(std::string* out, const std::string& text)
{
    AppendInt(out, static_cast<int32_t>(text.size()));
    *out += text;
}

// A player whose story has reached the museum: a progress file up to its flags, hints on.
void ReachTheMuseum(const DataCopy& data)
{
    const fs::path folder = fs::path(data.UserData()) / "Profiles" / "Player";
    fs::create_directories(folder);
    std::string save;
    AppendText(&save, "3.0");
    AppendText(&save, kLocation);
    for (int i = 0; i < 3; ++i) AppendInt(&save, 0);  // money, play time, player index
    save += std::string("\x00\x01", 2);                // free play locked, hints on
    std::ofstream(folder / "Player.save", std::ios::binary) << save;
}

std::string SceneFile(const std::string& data, int n)
{
    (void)data;
    static const char* const files[] = {"silhouettes", "coinciding", "differences", "lantern", "pairs",
                                        "magnifier",   "glass",      "special",     "cellar"};
    return std::string("Data/Maps/museum/") + files[n] + ".xml";
}

// The places of the listed finds in the scene, in the list's order (both of a pair; on the left picture only
// for the differences).
std::vector<Point> FindPlaces(const std::string& data, int n, int field = -1)
{
    std::vector<Point> out;
    const std::vector<SceneObject> objects = SceneObjects(data, SceneFile(data, n));
    for (const std::string& type : ListedFinds(data, kLocation, n))
        for (const SceneObject& o : objects)
            if (o.name == type && (field < 0 || o.field == field)) out.push_back(o.position);
    return out;
}

}  // namespace

namespace {

// The rows of the list as a run first filled it (trace "find-list"), and the scene's place of each.
std::vector<std::string> FirstRows(const GameRun& run)
{
    std::vector<std::string> rows;
    const std::vector<std::string> lists = Details(run, "find-list");
    if (lists.empty()) return rows;
    std::string row;
    for (char c : lists.front() + ",") {
        if (c != ',') {
            row += c;
        } else if (!row.empty()) {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

// The close button of the storeroom's close-up window: the block's button, as large as its picture (40 pixels
// square), where the block puts it in the window.
Point WindowClose(const std::string& data)
{
    const char* main = "Data/Maps/museum/main.xml";
    const Point window = FindPoint(data, main, "window_pos");
    const Point button = FindPoint(data, main, "button_delta");
    return Offset(window, button.x + 20, button.y + 20);
}

// The middle of the first slot of the inventory strip, which begins at the strip's hot spot.
Point FirstStripSlot(const std::string& data)
{
    const Box strip = ControlBox(data, kHidingLayout, "inventory");
    return {strip.left + ControlMember(data, kHidingLayout, "inventory", "hos_spot_x") +
                ControlMember(data, kHidingLayout, "inventory", "width_segment") / 2,
            strip.top + ControlMember(data, kHidingLayout, "inventory", "hos_spot_y") +
                ControlMember(data, kHidingLayout, "inventory", "height_segment") / 2};
}

Point PlaceOf(const std::vector<SceneObject>& objects, const std::string& name)
{
    for (const SceneObject& o : objects)
        if (o.name == name) return o.position;
    ADD_FAILURE() << name << " is not in the scene";
    return Point{-1, -1};
}

}  // namespace

// The first hall's guided hints come one after another: the welcome, answered with OK; the word on the active
// rows once the first row's exhibit is found, gone by itself; a restart resumes at the next one, and the hall is
// then played to its end. Each run is first played up to the hall's list, whose deal the clicks then follow.
TEST(MuseumRun, TheFirstHallsGuidedHintsComeInOrderAndAreResumedAfterARestart)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point hintOk = ControlCentre(d, kHidingLayout, "button_ok", "hint_splash");
    const std::vector<SceneObject> objects = SceneObjects(d, SceneFile(d, 0));
    auto run = [&](const Script& script, const std::string& captures) {
        data.Write("input.txt", script.Text());
        std::map<std::string, std::string> env{{"GAME_FRAMES", std::to_string(script.Frame())},
                                               {"GAME_SEED", "1"},
                                               {"GAME_LOAD_FRAMES", "60"},
                                               {"GAME_INPUT", d + "/input.txt"}};
        if (!captures.empty()) env["GAME_CAPTURE"] = captures;
        return RunGame(d, env);
    };

    // A probe saves the player's progress on leaving: each run after one starts from the progress before it.
    const fs::path save = fs::path(data.UserData()) / "Profiles" / "Player" / "Player.save";
    auto probe = [&](const Script& script) {
        const std::string before = ReadBytes(save);
        const std::vector<std::string> rows = FirstRows(run(script, ""));
        std::ofstream(save, std::ios::binary | std::ios::trunc) << before;
        return rows;
    };

    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300).Click(MapPlaceCentre(d, kRooms, 0)).Wait(100).Click(helpStart).Wait(80);
    const std::vector<std::string> rows = probe(s);
    ASSERT_EQ(rows.size(), 8u) << "the hall lists eight exhibits";
    const int welcome = s.Frame() + 10;
    s.Click(hintOk).Wait(20).Click(PlaceOf(objects, rows[0]));
    const int rowsHint = s.Frame() + 30;
    s.Wait(400);
    const std::string welcomeCapture = TempPath("welcome.png"), rowsCapture = TempPath("rows.png");
    GameRun first = run(s, std::to_string(welcome) + ":" + welcomeCapture + "," + std::to_string(rowsHint) + ":" +
                               rowsCapture);
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(FirstRows(first), rows) << "the deal follows the seed, not the loader's timing";
    EXPECT_EQ(Details(first, "location-started"), std::vector<std::string>{"museum"});
    EXPECT_EQ(Details(first, "game-started"), std::vector<std::string>{"2 Data/Maps/museum/silhouettes.xml"});
    EXPECT_EQ(Details(first, "hint-shown"), (std::vector<std::string>{"0 0", "0 1"}));
    EXPECT_LT(TraceFrame(first, "hint-shown", "0 0"), welcome);
    const std::vector<std::string> found = Details(first, "object-found");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].substr(0, found[0].find(' ')), rows[0]);
    EXPECT_GT(TraceFrame(first, "hint-shown", "0 1"), TraceFrame(first, "object-found", found[0]));
    EXPECT_EQ(Details(first, "wrong-click"), std::vector<std::string>{});
    ExpectMatchesReference(ReadPng(welcomeCapture), "museum_hint_welcome.png");
    ExpectMatchesReference(ReadPng(rowsCapture), "museum_hint_rows.png");

    // Played again: the hall resumes with the first exhibit found and the next hint; the rest found in the order
    // of the restored rows (only the first four can be found), the hall is won.
    Script again;
    again.At(5).Key("Escape").At(60).Click(ControlCentre(d, kMenuLayout, "Play"));
    // The hall's help was seen in the first run: it does not open again.
    again.At(300).Click(MapPlaceCentre(d, kRooms, 0)).Wait(800);
    const int stuck = again.Frame();
    const std::vector<std::string> left = probe(again);
    ASSERT_EQ(left.size(), 7u) << "restored without the exhibit found";
    EXPECT_EQ(std::count(left.begin(), left.end(), rows[0]), 0);
    again.Click(hintOk).Wait(20);
    int mid = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        again.Click(PlaceOf(objects, left[i])).Wait(10);
        if (i == 3) mid = again.Frame();
    }
    again.Wait(400);
    const std::string stuckCapture = TempPath("stuck.png"), midCapture = TempPath("silhouettes.png");
    GameRun resumed = run(again, std::to_string(stuck) + ":" + stuckCapture + "," + std::to_string(mid) + ":" +
                                     midCapture);
    ASSERT_EQ(resumed.exitCode, 0);
    EXPECT_EQ(Details(resumed, "hint-shown"), std::vector<std::string>{"0 2"}) << "resumed after the hints seen";
    EXPECT_LT(TraceFrame(resumed, "hint-shown", "0 2"), stuck);
    EXPECT_EQ(Details(resumed, "object-found").size(), 7u);
    EXPECT_EQ(Details(resumed, "wrong-click"), std::vector<std::string>{});
    EXPECT_EQ(Details(resumed, "game-finished"), std::vector<std::string>{"Data/Maps/museum/silhouettes.xml won"});
    ExpectMatchesReference(ReadPng(stuckCapture), "museum_hint_resumed.png");
    ExpectMatchesReference(ReadPng(midCapture), "museum_silhouettes_mid.png");
    for (const std::string& f : {welcomeCapture, rowsCapture, stuckCapture, midCapture}) fs::remove(f);
}

// The halls of the other variants, two a run: each chosen on the map and played to its end by clicks at the
// places of the finds it lists (both of each pair; the differences on the left picture), with a capture halfway
// through; the level end's button leads back to the map, where the second hall is chosen. The pairs run side by side.
struct MuseumHall {
    int n;
    const char* kind;
    const char* reference;
};
struct MuseumHalls {
    const char* name;
    MuseumHall first, second;
};

// Named in the test's list by its halls.
void PrintTo(const MuseumHalls& halls, std::ostream* os)
{
    *os << halls.name;
}

class MuseumVariants : public ::testing::TestWithParam<MuseumHalls> {};

TEST_P(MuseumVariants, EachHallIsPlayedToItsEndFromTheMapAndTheMapLeadsToTheNext)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    // Each loading step is held 60 frames, so the map opens at a known frame whatever the machine's load.
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point endOk = LevelEndContinueCentre(d, kHidingLayout);
    const MuseumHall halls[] = {GetParam().first, GetParam().second};
    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300);
    std::string captures;
    std::vector<std::string> captureFiles, started, finished;
    size_t clicks = 0, pairs = 0;
    for (const MuseumHall& h : halls) {
        s.Click(MapPlaceCentre(d, kRooms, h.n)).Wait(100).Click(helpStart).Wait(80);
        const std::vector<Point> finds = FindPlaces(d, h.n, h.n == 2 ? 1 : -1);
        EXPECT_GE(finds.size(), 4u) << h.reference;
        for (size_t i = 0; i < finds.size(); ++i) {
            if (i == finds.size() / 2) {
                // The lens and the lantern are shown over an exhibit still to find.
                s.Move(finds[i]).Wait(20);
                captureFiles.push_back(TempPath(h.reference));
                captures += (captures.empty() ? "" : ",") + std::to_string(s.Frame()) + ":" + captureFiles.back();
            }
            s.Click(finds[i]).Wait(10);
        }
        clicks += finds.size();
        if (h.n == 4) pairs = finds.size() / 2;
        s.Wait(400).Click(endOk).Wait(120);
        started.push_back(std::string(h.kind) + " " + SceneFile(d, h.n));
        finished.push_back(SceneFile(d, h.n) + " won");
    }
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(d, {{"GAME_FRAMES", std::to_string(s.Frame())}, {"GAME_SEED", "1"}, {"GAME_LOAD_FRAMES", "60"},
                              {"GAME_INPUT", d + "/input.txt"}, {"GAME_CAPTURE", captures}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "game-started"), started);
    EXPECT_EQ(Details(run, "game-finished"), finished);
    EXPECT_EQ(Details(run, "object-found").size(), clicks - pairs) << "a pair is found by its second click";
    EXPECT_EQ(Details(run, "wrong-click").size(), pairs) << "the first of a pair finds nothing yet";
    for (size_t i = 0; i < captureFiles.size(); ++i) {
        ExpectMatchesReference(ReadPng(captureFiles[i]), halls[i].reference);
        fs::remove(captureFiles[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(MuseumRun, MuseumVariants,
                         ::testing::Values(MuseumHalls{"CoincidingThenDifferences",
                                                       {1, "3", "museum_coinciding_mid.png"},
                                                       {2, "4", "museum_differences_mid.png"}},
                                           MuseumHalls{"LanternThenPairs",
                                                       {3, "6", "museum_lantern_mid.png"},
                                                       {4, "7", "museum_pairs_mid.png"}},
                                           MuseumHalls{"MagnifierThenGlass",
                                                       {5, "8", "museum_magnifier_mid.png"},
                                                       {6, "9", "museum_glass_mid.png"}}),
                         [](const ::testing::TestParamInfo<MuseumHalls>& info) { return info.param.name; });

// The storeroom played from the map: the door leads nowhere yet (a wrong click); the cabinet opens its close-up
// window, whose two finds are made in it before it is closed; the star reveals the dagger, which goes when its
// time runs out; the torch is taken, picked up from the strip and put down on the lamp; the urn's halves dragged
// together mend it; the chest waits for its key. The door then leads to the cellar, played to its end, and the
// map comes back.
TEST(MuseumRun, TheStoreroomsSpecialObjectsAndTheCellarBehindItsDoor)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    const char* kMain = "Data/Maps/museum/main.xml";
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point endOk = LevelEndContinueCentre(d, kHidingLayout);
    // The click texts stand where their block puts the dialog, which is where the layout has it too.
    const Point promtOk = ControlCentre(d, kHidingLayout, "button_ok", "promt_dialog1");
    ASSERT_EQ(FindPoint(d, kMain, "dlg_pos").x, ControlBox(d, kHidingLayout, "promt_dialog1").left);
    const std::vector<SceneObject> objects = SceneObjects(d, SceneFile(d, 7));
    auto at = [&](const std::string& name) {
        for (const SceneObject& o : objects)
            if (o.name == name) return o.position;
        ADD_FAILURE() << name << " is not in the storeroom";
        return Point{-1, -1};
    };
    // The close-up window's objects stand relative to the window.
    const Point window = FindPoint(d, kMain, "window_pos");
    const Point close = WindowClose(d);
    const Point slot = FirstStripSlot(d);

    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300).Click(MapPlaceCentre(d, kRooms, 7)).Wait(100).Click(helpStart).Wait(80);
    s.Click(at("door")).Wait(20);
    s.Click(at("cabinet")).Wait(60);
    s.Click(Offset(window, at("ring").x, at("ring").y)).Wait(60);
    const int windowShown = s.Frame();
    s.Click(Offset(window, at("brooch").x, at("brooch").y)).Wait(60);
    s.Move(close).Wait(10).Click(close).Wait(30);
    s.Click(at("star")).Wait(60);
    const int revealed = s.Frame();
    s.Click(at("torch")).Wait(120);
    // Taken up by a click, put down by the next release.
    s.Click(slot).Wait(20).Move(at("lamp")).Wait(20);
    const int carried = s.Frame();
    s.Click(at("lamp")).Wait(60);
    s.Drag(at("urn_left"), at("urn_right")).Wait(60);
    s.Click(at("chest")).Wait(30).Click(promtOk).Wait(30);
    s.Click(at("key")).Wait(30).Click(promtOk).Wait(30);
    // The dagger's seconds run out; a click where it stood finds nothing.
    const int secretSeconds = 12;
    s.At(revealed + secretSeconds * 60 + 60).Click(at("dagger")).Wait(30);
    // The door leads to the cellar, whose sub-location begins at the map: its place there starts its game, which
    // is played to its end.
    s.Click(at("door")).Wait(100).Click(MapPlaceCentre(d, kRooms, 8)).Wait(100).Click(helpStart).Wait(80);
    const std::vector<Point> cellar = FindPlaces(d, 8);
    for (const Point& p : cellar) s.Click(p).Wait(10);
    s.Wait(400).Click(endOk).Wait(120);
    // Back in the storeroom, the key found, one click opens the chest and finds it, which ends the storeroom.
    s.Click(MapPlaceCentre(d, kRooms, 7)).Wait(200);
    s.Click(at("chest")).Wait(30).Click(promtOk).Wait(400);
    data.Write("input.txt", s.Text());
    const std::string windowCapture = TempPath("window.png"), revealedCapture = TempPath("revealed.png"),
                      carriedCapture = TempPath("carried.png");
    GameRun run = RunGame(d, {{"GAME_FRAMES", std::to_string(s.Frame())}, {"GAME_SEED", "1"}, {"GAME_LOAD_FRAMES", "60"},
                              {"GAME_INPUT", d + "/input.txt"},
                              {"GAME_CAPTURE", std::to_string(windowShown) + ":" + windowCapture + "," +
                                                   std::to_string(revealed) + ":" + revealedCapture + "," +
                                                   std::to_string(carried) + ":" + carriedCapture}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "game-started").front(), "0 " + SceneFile(d, 7));
    EXPECT_EQ(Details(run, "game-started").back(), "0 " + SceneFile(d, 7));
    EXPECT_EQ(Details(run, "window-opened"), std::vector<std::string>{"museum_cabinet"});
    EXPECT_EQ(Details(run, "window-done"), std::vector<std::string>{"museum_cabinet"});
    EXPECT_EQ(Details(run, "object-taken"), std::vector<std::string>{"torch"});
    EXPECT_EQ(Details(run, "object-locked"), std::vector<std::string>{"chest"});
    EXPECT_EQ(Details(run, "object-unlocked"), std::vector<std::string>{"chest"});
    EXPECT_GT(TraceFrame(run, "object-unlocked", "chest"), TraceFrame(run, "object-found", "key 0"));
    EXPECT_EQ(Details(run, "secret-revealed"), std::vector<std::string>{"dagger"});
    EXPECT_EQ(Details(run, "secret-gone"), std::vector<std::string>{"dagger"});
    EXPECT_GE(TraceFrame(run, "secret-gone", "dagger") - TraceFrame(run, "secret-revealed", "dagger"),
              (secretSeconds - 1) * 60);
    // The door leads somewhere only once the cabinet's window is done.
    EXPECT_EQ(Details(run, "entrance-used"), std::vector<std::string>{"8"});
    EXPECT_GT(TraceFrame(run, "entrance-used", "8"), TraceFrame(run, "window-done", "museum_cabinet"));
    std::vector<std::string> found;
    for (const std::string& line : Details(run, "object-found")) found.push_back(line.substr(0, line.find(' ')));
    std::vector<std::string> expected = {"ring", "brooch", "star", "lamp", "urn", "key"};
    for (const std::string& type : ListedFinds(d, kLocation, 8)) expected.push_back(type);
    expected.push_back("chest");
    EXPECT_EQ(found, expected);
    // The door before the cabinet is a wrong click, and so are the press that carries the torch down on the
    // lamp and the one that picks up a half of the urn; the dagger once gone is no find either. The presses on
    // the window's close button and on the strip are none.
    const std::vector<std::string> wrong = Details(run, "wrong-click");
    ASSERT_GE(wrong.size(), 4u);
    EXPECT_EQ(wrong[0], std::to_string(at("door").x) + " " + std::to_string(at("door").y));
    EXPECT_EQ(wrong[1], std::to_string(at("lamp").x) + " " + std::to_string(at("lamp").y));
    EXPECT_EQ(wrong[2], std::to_string(at("urn_left").x) + " " + std::to_string(at("urn_left").y));
    EXPECT_EQ(wrong[3], std::to_string(at("dagger").x) + " " + std::to_string(at("dagger").y));
    EXPECT_EQ(Details(run, "game-finished"),
              (std::vector<std::string>{SceneFile(d, 8) + " won", SceneFile(d, 7) + " won"}));
    ExpectMatchesReference(ReadPng(windowCapture), "museum_storeroom_window.png");
    ExpectMatchesReference(ReadPng(revealedCapture), "museum_storeroom_revealed.png");
    ExpectMatchesReference(ReadPng(carriedCapture), "museum_storeroom_carried.png");
    for (const std::string& f : {windowCapture, revealedCapture, carriedCapture}) fs::remove(f);
}

namespace {

// The names of the museum's object descriptions, in name order, as the scene editor lists them.
std::vector<std::string> DescriptionNames(const std::string& data)
{
    std::vector<std::string> names;
    const std::string list = ReadBytes(fs::path(data) / "Data/Maps/museum/Objects.xml");
    for (size_t at = list.find("<Object>"); at != std::string::npos; at = list.find("<Object>", at + 1)) {
        const size_t from = at + 8, to = list.find("</Object>", from);
        const std::string file = ReadBytes(fs::path(data) / list.substr(from, to - from));
        const size_t name = file.find("<name>") + 6;
        names.push_back(file.substr(name, file.find("</name>", name) - name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The three fields of the editor's save dialog filled and its OK clicked.
void FillSaveDialog(Script* s, const std::string& data, const std::string& location, const std::string& number,
                    const std::string& game)
{
    const char* fields[] = {"edit_template", "edit_template2", "edit_template3"};
    const std::string texts[] = {location, number, game};
    for (int i = 0; i < 3; ++i)
        s->Click(ControlCentre(data, kHidingLayout, fields[i], "save_scene_dialog")).Wait(4).Type(texts[i]).Wait(4);
    s->Click(ControlCentre(data, kHidingLayout, "button_ok", "save_scene_dialog")).Wait(20);
}

}  // namespace

// The scene editor inside the golden things' hall: key E, a necklace dragged from the list of descriptions onto
// the scene, an exhibit moved, the scene saved as the hall's game. Once the location's record names the saved
// file, a second run on the same folders shows the hall as it was saved; a location name leading out of the data
// folder is refused and nothing is written outside it.
TEST(MuseumRun, TheSceneEditorSavesAHallThatTheNextRunShows)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const int hall = 1;
    const std::vector<SceneObject> objects = SceneObjects(d, SceneFile(d, hall));
    ASSERT_FALSE(objects.empty());
    // Two free places of the scene, away from its objects and from the texts the editor shows at the top left.
    const Box info = ControlBox(d, kHidingLayout, "intersect_obj");
    std::vector<Point> free;
    for (int y = info.bottom + 40; y < 600 && free.size() < 2; y += 20)
        for (int x = 200; x < 800 && free.size() < 2; x += 20) {
            bool clear = true;
            for (const SceneObject& o : objects) clear &= std::abs(o.position.x - x) > 80 || std::abs(o.position.y - y) > 80;
            for (const Point& p : free) clear &= std::abs(p.x - x) > 120 || std::abs(p.y - y) > 120;
            if (clear) free.push_back({x, y});
        }
    ASSERT_EQ(free.size(), 2u);
    const Point dropped = free[0], moved = free[1];
    const SceneObject& exhibit = objects.front();

    // The list's first row opens the descriptions under it, one row each.
    const Box list = ControlBox(d, kHidingLayout, "list_comp");
    const int row = ControlMember(d, kHidingLayout, "list_comp", "height_step");
    const int subRow = ControlMember(d, "Data/Gui/Hiding/list_comp.xml", "list_descriptions", "height_step");
    const std::vector<std::string> names = DescriptionNames(d);
    const int necklace = static_cast<int>(std::find(names.begin(), names.end(), "necklace") - names.begin());
    ASSERT_LT(necklace, static_cast<int>(names.size()));
    const Point title = {(list.left + list.right) / 2, list.top + row / 2};
    const Point necklaceRow = {title.x, list.top + row + necklace * subRow + subRow / 2};

    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300).Click(MapPlaceCentre(d, kRooms, hall)).Wait(100).Click(helpStart).Wait(80);
    s.Key("E").Wait(20).Click(title).Wait(20);
    s.Drag(necklaceRow, dropped).Wait(20);
    s.Drag(exhibit.position, moved).Wait(20);
    const int editing = s.Frame();
    s.Key("F5").Wait(20);
    FillSaveDialog(&s, d, "museum", std::to_string(hall), "0");
    s.Wait(20);
    data.Write("input.txt", s.Text());
    const std::string editingCapture = TempPath("editing.png");
    GameRun first = RunGame(d, {{"GAME_FRAMES", std::to_string(s.Frame())}, {"GAME_SEED", "1"}, {"GAME_LOAD_FRAMES", "60"},
                                {"GAME_INPUT", d + "/input.txt"},
                                {"GAME_CAPTURE", std::to_string(editing) + ":" + editingCapture}});
    ASSERT_EQ(first.exitCode, 0);
    // The editor writes below the maps folder as the game names it.
    const std::string saved = "data/Maps/museum/Subs/sub" + std::to_string(hall) + "/game0.xml";
    EXPECT_EQ(Details(first, "scene-saved"), std::vector<std::string>{saved});
    EXPECT_EQ(Details(first, "scene-refused"), std::vector<std::string>{});
    ExpectMatchesReference(ReadPng(editingCapture), "museum_editor_editing.png");
    fs::remove(editingCapture);

    // The saved scene, object by object: the hall's own, the exhibit where it was put, and the necklace.
    std::vector<SceneObject> expected = objects;
    expected.front().position = moved;
    expected.push_back({"necklace", dropped, 0});
    const std::vector<SceneObject> written = SceneObjects(d, saved);
    ASSERT_EQ(written.size(), expected.size());
    for (const SceneObject& want : expected) {
        const auto same = [&](const SceneObject& o) {
            return o.name == want.name && o.position.x == want.position.x && o.position.y == want.position.y &&
                   o.field == want.field;
        };
        EXPECT_EQ(std::count_if(written.begin(), written.end(), same), 1)
            << want.name << " at " << want.position.x << ", " << want.position.y;
    }

    // The location's record names the new file for the hall; the player stands where the first run began.
    const fs::path main = fs::path(d) / "Data/Maps/museum/main.xml";
    std::string record = ReadBytes(main);
    const std::string old = "<path>" + SceneFile(d, hall) + "</path>";
    ASSERT_NE(record.find(old), std::string::npos);
    record.replace(record.find(old), old.size(), "<path>" + saved + "</path>");
    data.Write("Data/Maps/museum/main.xml", record);
    ReachTheMuseum(data);
    Script again = StartFromTheMenu(d, "Play", nullptr);
    again.At(300).Click(MapPlaceCentre(d, kRooms, hall)).Wait(100).Click(helpStart).Wait(80);
    const int shown = again.Frame() - 10;
    again.Key("E").Wait(20).Key("F5").Wait(20);
    FillSaveDialog(&again, d, "../outside", std::to_string(hall), "0");
    again.Wait(20);
    data.Write("input.txt", again.Text());
    const std::string shownCapture = TempPath("reloaded.png");
    GameRun second = RunGame(d, {{"GAME_FRAMES", std::to_string(again.Frame())}, {"GAME_SEED", "1"},
                                 {"GAME_LOAD_FRAMES", "60"}, {"GAME_INPUT", d + "/input.txt"},
                                 {"GAME_CAPTURE", std::to_string(shown) + ":" + shownCapture}});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(Details(second, "game-started"), std::vector<std::string>{"3 " + saved});
    EXPECT_EQ(Details(second, "scene-refused"), std::vector<std::string>{"../outside"});
    EXPECT_EQ(Details(second, "scene-saved"), std::vector<std::string>{});
    EXPECT_NE(second.errors.find("refuses the location ../outside"), std::string::npos) << second.errors;
    for (const fs::path& place : {fs::path(d) / "outside", fs::path(d) / "Data" / "outside",
                                  fs::path(d).parent_path() / "outside"})
        EXPECT_FALSE(fs::exists(place)) << place;
    ExpectMatchesReference(ReadPng(shownCapture), "museum_editor_reloaded.png");
    fs::remove(shownCapture);
}

// The storeroom played but for its chest, left through the door: the map opens with no game beneath it, its
// cellar place starts the cellar once, and none of the clicks there is a wrong one. The cellar played to its
// end, the map leads back to the storeroom, which goes on with the chest still to find and is won by it.
TEST(MuseumRun, TheDoorLeadsThroughTheMapAndTheStoreroomGoesOnWhereItWasLeft)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    const char* kMain = "Data/Maps/museum/main.xml";
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point endOk = LevelEndContinueCentre(d, kHidingLayout);
    const Point promtOk = ControlCentre(d, kHidingLayout, "button_ok", "promt_dialog1");
    const std::vector<SceneObject> objects = SceneObjects(d, SceneFile(d, 7));
    auto place = [&](const std::string& name) { return PlaceOf(objects, name); };
    const Point window = FindPoint(d, kMain, "window_pos");
    const Point close = WindowClose(d);
    const Point slot = FirstStripSlot(d);

    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300).Click(MapPlaceCentre(d, kRooms, 7)).Wait(100).Click(helpStart).Wait(80);
    // Everything of the list but the chest, whose key is found.
    s.Click(place("cabinet")).Wait(60);
    s.Click(Offset(window, place("ring").x, place("ring").y)).Wait(60);
    s.Click(Offset(window, place("brooch").x, place("brooch").y)).Wait(60);
    s.Move(close).Wait(10).Click(close).Wait(30);
    s.Click(place("star")).Wait(60);
    s.Click(place("torch")).Wait(120);
    s.Click(slot).Wait(20).Move(place("lamp")).Wait(20).Click(place("lamp")).Wait(60);
    s.Drag(place("urn_left"), place("urn_right")).Wait(60);
    s.Click(place("key")).Wait(30).Click(promtOk).Wait(30);
    s.Click(place("door")).Wait(100);
    const int mapShown = s.Frame();
    s.Click(MapPlaceCentre(d, kRooms, 8)).Wait(100).Click(helpStart).Wait(80);
    for (const Point& p : FindPlaces(d, 8)) s.Click(p).Wait(10);
    s.Wait(400).Click(endOk).Wait(120);
    s.Click(MapPlaceCentre(d, kRooms, 7)).Wait(200);
    const int returned = s.Frame();
    s.Click(place("chest")).Wait(30).Click(promtOk).Wait(400);
    data.Write("input.txt", s.Text());
    const std::string mapCapture = TempPath("door_map.png"), returnCapture = TempPath("storeroom_return.png");
    GameRun run = RunGame(d, {{"GAME_FRAMES", std::to_string(s.Frame())}, {"GAME_SEED", "1"}, {"GAME_LOAD_FRAMES", "60"},
                              {"GAME_INPUT", d + "/input.txt"},
                              {"GAME_CAPTURE", std::to_string(mapShown) + ":" + mapCapture + "," +
                                                   std::to_string(returned) + ":" + returnCapture}});
    ASSERT_EQ(run.exitCode, 0);
    const std::string storeroom = "0 " + SceneFile(d, 7), cellar = "0 " + SceneFile(d, 8);
    EXPECT_EQ(Details(run, "game-started"), (std::vector<std::string>{storeroom, cellar, storeroom}))
        << "the cellar starts once, from the map";
    // The frames of an event's lines whose details begin so, in order.
    auto frames = [&](const std::string& event, const std::string& details) {
        std::vector<int> out;
        for (const std::string& line : run.trace) {
            const size_t space = line.find(' ');
            if (line.compare(space + 1, event.size() + 1, event + " ") == 0 &&
                line.compare(space + event.size() + 2, details.size(), details) == 0)
                out.push_back(std::stoi(line));
        }
        return out;
    };
    const int door = TraceFrame(run, "entrance-used", "8");
    const int cellarStart = TraceFrame(run, "game-started", cellar);
    ASSERT_GT(door, 0);
    ASSERT_GT(cellarStart, door);
    // Between the door and the cellar's game the map is the one step, and the cellar's help page follows.
    std::vector<std::string> steps;
    for (const std::string& line : run.trace) {
        const int frame = std::stoi(line);
        const size_t step = line.find(" flow-step ");
        if (frame > door && frame <= cellarStart && step != std::string::npos) steps.push_back(line.substr(step + 11));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"global_map", "game"}));
    // No click of the map or of the cellar is a wrong one: the presses that led there reach no game.
    for (int frame : frames("wrong-click", "")) EXPECT_LT(frame, door) << "a wrong click at frame " << frame;
    // Back in the storeroom only the chest is listed; the game goes on until the chest is found.
    const int back = frames("game-started", storeroom).back();
    std::vector<std::string> listAtReturn;
    for (const std::string& line : run.trace)
        if (std::stoi(line) == back && line.find(" find-list ") != std::string::npos)
            listAtReturn.push_back(line.substr(line.find(" find-list ") + 11));
    EXPECT_EQ(listAtReturn, std::vector<std::string>{"chest"});
    EXPECT_EQ(Details(run, "game-finished"), (std::vector<std::string>{SceneFile(d, 8) + " won", SceneFile(d, 7) + " won"}));
    const std::vector<int> chest = frames("object-found", "chest ");
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_GT(chest.front(), back);
    ASSERT_EQ(frames("game-finished", SceneFile(d, 7)).size(), 1u);
    EXPECT_GE(frames("game-finished", SceneFile(d, 7)).front(), chest.front()) << "won by the chest, not at its start";
    ExpectMatchesReference(ReadPng(mapCapture), "museum_door_map.png");
    ExpectMatchesReference(ReadPng(returnCapture), "museum_storeroom_return.png");
    for (const std::string& f : {mapCapture, returnCapture}) fs::remove(f);
}
