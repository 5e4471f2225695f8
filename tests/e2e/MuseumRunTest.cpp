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

// The places of the listed finds in the scene, in the list's order (both of a pair; on the right picture only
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

// The halls of the other variants, each chosen on the map and played to its end by clicks at the places of the
// finds it lists (both of each pair; the differences on the right picture), with a capture halfway through.
TEST(MuseumRun, EveryVariantIsPlayedToItsEndFromTheMap)
{
    DataCopy data;
    const std::string d = data.Path();
    ReachTheMuseum(data);
    // Each loading step is held 60 frames, so the map opens at a known frame whatever the machine's load.
    const Point helpStart = ControlCentre(d, kHidingLayout, "button_ok", "help_dialog");
    const Point endOk = ControlCentre(d, kHidingLayout, "button_ok", "exit_splash");
    struct Hall {
        int n;
        const char* kind;
        const char* reference;
    } const halls[] = {{1, "3", "museum_coinciding_mid.png"}, {2, "4", "museum_differences_mid.png"},
                       {3, "6", "museum_lantern_mid.png"},    {4, "7", "museum_pairs_mid.png"},
                       {5, "8", "museum_magnifier_mid.png"},  {6, "9", "museum_glass_mid.png"}};
    Script s = StartFromTheMenu(d, "Play", nullptr);
    s.At(300);
    std::string captures;
    std::vector<std::string> captureFiles, started, finished;
    size_t clicks = 0, pairs = 0;
    for (const Hall& h : halls) {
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
