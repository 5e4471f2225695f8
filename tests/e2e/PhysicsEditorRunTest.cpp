// The real program on the sample game's physics levels, from the main menu: the seesaw level's walkthrough
// shows its texts one after another in the tool tip as the player takes the seesaw, puts it in place and
// mirrors it; and the level editor, switched on with E, saves the level as a map into the copy of the data
// folder with F5 and loads it back with F6; a level built in the editor (two instruments from the panel, a goal
// given in the body dialog) is saved, and a second run loads it and wins it. Every click is aimed at a place read
// from the sample game's layout files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameRun.h"
#include "PackWriter.h"
#include "PhysicsLevelScript.h"

namespace fs = std::filesystem;

using namespace physics_script;

namespace {

constexpr const char* kNameDialog = "Data/Gui/Base/save_scene_dialog.xml";

Point NameDialogButton(const char* button)
{
    return DialogButton("save_scene_dialog", kNameDialog, button);
}

// The walkthrough's target in the level list: the seesaw's known winning place.
Point SeesawTarget()
{
    const std::vector<Placement> solution = SolutionOf("seesaw");
    EXPECT_EQ(solution.size(), 1u);
    return solution.empty() ? Point{} : ScreenOf(solution[0].x, solution[0].y);
}

// The number of pixels of the region that differ between two captures.
int Differing(const ImageArgb& a, const ImageArgb& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += Pixel(a, x, y) != Pixel(b, x, y);
    return n;
}

struct WorldPoint {
    float x = 0, y = 0;
};

// The first level's body of that name in its physics scene: the body itself and the places of its shapes.
const TiXmlElement* LevelOneBodyElement(TiXmlDocument& document, const std::string& name)
{
    const std::string path = std::string(GAME_SOURCE_DIR) + "/sample-data/Data/Maps/Physics/level1_physics.xml";
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    const TiXmlElement* world = TiXmlHandle(document.RootElement())
                                    .FirstChildElement("Physics")
                                    .FirstChildElement("Worlds")
                                    .FirstChildElement("world")
                                    .FirstChildElement("Bodies")
                                    .ToElement();
    for (const TiXmlElement* b = world ? world->FirstChildElement("body") : nullptr; b; b = b->NextSiblingElement("body")) {
        const TiXmlElement* n = b->FirstChildElement("name");
        if (n && n->GetText() && name == n->GetText()) return b;
    }
    ADD_FAILURE() << name << " not in " << path;
    return nullptr;
}

WorldPoint PosOf(const TiXmlElement* element)
{
    const TiXmlElement* pos = element ? element->FirstChildElement("pos") : nullptr;
    double x = 0, y = 0;
    if (pos) {
        pos->QueryDoubleAttribute("x", &x);
        pos->QueryDoubleAttribute("y", &y);
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

WorldPoint LevelOneWorld(const std::string& name)
{
    TiXmlDocument document;
    return PosOf(LevelOneBodyElement(document, name));
}

// The screen point of a level body of the first level, by its name in the level's physics scene.
Point LevelOneBody(const std::string& name)
{
    const WorldPoint p = LevelOneWorld(name);
    return ScreenOf(p.x, p.y);
}

// The screen point of the body's last shape (a body such as the basket has nothing at its own centre).
Point LevelOneLastShape(const std::string& name)
{
    TiXmlDocument document;
    const TiXmlElement* body = LevelOneBodyElement(document, name);
    const TiXmlElement* shapes = body ? body->FirstChildElement("Shapes") : nullptr;
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* sh = shapes ? shapes->FirstChildElement("shape") : nullptr; sh;
         sh = sh->NextSiblingElement("shape"))
        last = sh;
    EXPECT_NE(last, nullptr) << name << " has no shape";
    const WorldPoint p = PosOf(last);
    return ScreenOf(p.x, p.y);
}

void DoubleClick(Script& s, Point p)
{
    s.Move(p);
    for (int i = 0; i < 2; ++i) {
        s.Line("press left");
        s.Wait(2);
        s.Line("release left");
        s.Wait(2);
    }
}

// Backspace until the name field is empty.
void EraseField(Script& s)
{
    for (int i = 0; i < 12; ++i) {
        s.Line("keydown Backspace");
        s.Wait(1);
        s.Line("keyup Backspace");
        s.Wait(1);
    }
}

}  // namespace

TEST(PhysicsEditorRun, TheSeesawLevelWalksThePlayerThroughTakingPlacingAndMirroringIt)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    Place(s, SolutionOf("first_steps"), 0);
    s.Click(BaseButton("ButtonGo"));
    s.Wait(300);
    s.Click(LevelEndNext());
    s.Wait(60);
    CloseLevelDialogs(s, true);
    s.Wait(30);
    const int intro = s.Frame();
    // The seesaw out of the panel, held halfway: the walkthrough points at its target.
    const Point from = PanelInstrument(0);
    const Point target = SeesawTarget();
    const Point halfway = {(from.x + target.x) / 2, (from.y + target.y) / 2 + 120};
    s.Move(from);
    s.Line("press left");
    s.Wait(2);
    for (int step = 1; step <= 8; ++step)
        s.Move({from.x + (halfway.x - from.x) * step / 8, from.y + (halfway.y - from.y) * step / 8});
    s.Wait(20);
    const int carried = s.Frame();
    for (int step = 1; step <= 8; ++step)
        s.Move({halfway.x + (target.x - halfway.x) * step / 8, halfway.y + (target.y - halfway.y) * step / 8});
    s.Wait(4);
    s.Line("release left");
    s.Wait(60);
    const int placed = s.Frame();
    // The mirror button stands on top of the open ring.
    s.Click({target.x, target.y - 65});
    s.Wait(30);
    const int mirrored = s.Frame();
    s.Wait(6 * 60);
    const int over = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string shots[] = {TempPath("walk_intro.png"), TempPath("walk_target.png"),
                                 TempPath("walk_action.png"), TempPath("walk_final.png"), TempPath("walk_over.png")};
    const int frames[] = {intro, carried, placed, mirrored, over};
    std::string capture;
    for (int i = 0; i < 5; ++i) capture += (i ? "," : "") + std::to_string(frames[i]) + ":" + shots[i];
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(over + 2)},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", capture}});
    ASSERT_EQ(run.exitCode, 0);

    const int seesaw = FrameOf(run, "level-started", "Seesaw");
    ASSERT_GT(seesaw, 0);
    EXPECT_EQ(EventsOf(run, "walkthrough-step"), (std::vector<std::string>{"1", "2", "3", "4", "5", "0"}))
        << "the first level has no walkthrough; the second walks through every step once";
    EXPECT_GT(FrameOf(run, "walkthrough-step", "1"), seesaw - 1);
    // Step 4 ends with the mirror, long before its 15 seconds; the last word stays 5 seconds.
    const int action = FrameOf(run, "walkthrough-step", "4");
    const int final = FrameOf(run, "walkthrough-step", "5");
    EXPECT_GT(action, carried);
    EXPECT_LT(action, placed);
    EXPECT_GT(final, placed);
    EXPECT_LT(final, mirrored);
    EXPECT_NEAR(FrameOf(run, "walkthrough-step", "0") - final, 5 * 60, 2);

    // The texts in turn: beside the panel, at the target, at the seesaw, at the bottom; then none.
    const ImageArgb over_ = ReadPng(shots[4]);
    ExpectMatchesReference(ReadPng(shots[0]), "physics_walkthrough_intro.png");
    ExpectMatchesReference(ReadPng(shots[1]), "physics_walkthrough_target.png");
    ExpectMatchesReference(ReadPng(shots[2]), "physics_walkthrough_action.png");
    ExpectMatchesReference(ReadPng(shots[3]), "physics_walkthrough_final.png");
    // Where the walkthrough's first text stands (220, 120): gone once it is over.
    EXPECT_GT(Differing(ReadPng(shots[0]), over_, 230, 130, 230, 60), 500);
    for (const std::string& file : shots) std::remove(file.c_str());
}

TEST(PhysicsEditorRun, EditingModeSavesTheLevelAsAMapIntoTheDataFolderAndLoadsItBack)
{
    DataCopy data;
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    s.Key("E");
    s.Wait(10);
    // A double click on the ball shows its name and roles; cancel leaves them.
    DoubleClick(s, LevelOneBody("hero"));
    s.Wait(40);
    const int roles = s.Frame();
    s.Click(DialogButton("body_dialog", "Data/Gui/Base/body_dialog.xml", "button_cancel"));
    s.Wait(20);
    // F5, the name typed into the field that has the focus, OK.
    s.Key("F5");
    s.Wait(40);
    s.Line("text first_map");
    s.Wait(20);
    const int named = s.Frame();
    s.Click(NameDialogButton("button_ok"));
    s.Wait(30);
    // A name that would leave the maps folder is refused.
    s.Key("F5");
    s.Wait(40);
    EraseField(s);
    s.Line("text ../../x");
    s.Wait(20);
    s.Click(NameDialogButton("button_ok"));
    s.Wait(30);
    // Refresh brings the level's own bodies back; F6 loads the map over them.
    s.Click(BaseButton("ButtonRefresh"));
    s.Wait(30);
    s.Key("F6");
    s.Wait(40);
    EraseField(s);
    s.Line("text first_map");
    s.Wait(20);
    s.Click(NameDialogButton("button_ok"));
    s.Wait(30);
    const int loaded = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string rolesShot = TempPath("editor_roles.png");
    const std::string dialogShot = TempPath("editor_named.png");
    const std::string loadedShot = TempPath("editor_loaded.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(loaded + 2)},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(roles) + ":" + rolesShot + "," +
                                                             std::to_string(named) + ":" + dialogShot + "," +
                                                             std::to_string(loaded) + ":" + loadedShot}});
    ASSERT_EQ(run.exitCode, 0);

    EXPECT_EQ(EventsOf(run, "editing"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(EventsOf(run, "map-saved"), (std::vector<std::string>{"first_map"}));
    EXPECT_EQ(EventsOf(run, "map-loaded"), (std::vector<std::string>{"first_map"}));
    const fs::path map = fs::path(data.Path()) / "Data" / "Maps" / "first_map" / "first_map.xml";
    ASSERT_TRUE(fs::is_regular_file(map)) << "inside the data folder's maps, in its own folder";
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(map.string().c_str()));
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_EQ(std::string(document.RootElement()->Value()), "Scene");
    // The level's bodies, every one of them a level body now.
    int bodies = 0, levelBodies = 0;
    const TiXmlElement* world = TiXmlHandle(document.RootElement())
                                    .FirstChildElement("Physics")
                                    .FirstChildElement("Worlds")
                                    .FirstChildElement("world")
                                    .ToElement();
    ASSERT_NE(world, nullptr);
    const TiXmlElement* list = world->FirstChildElement("Bodies");
    for (const TiXmlElement* b = list ? list->FirstChildElement("body") : nullptr; b; b = b->NextSiblingElement("body")) {
        ++bodies;
        const TiXmlElement* flag = b->FirstChildElement("body_static");
        levelBodies += flag && flag->GetText() && std::string(flag->GetText()) == "1";
    }
    EXPECT_GE(bodies, 3);
    EXPECT_EQ(levelBodies, bodies);
    // "data/Maps/../../x/x.xml" would have been x/x.xml at the top of the data folder.
    EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "x")) << "the refused name wrote nothing";
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(data.Path()) / "Data" / "Maps"))
        EXPECT_EQ(entry.path().filename().string().find(".xml."), std::string::npos) << "no temporary file left";

    // The ball's name and its one role; the name dialog with the typed name, in editing mode.
    ExpectMatchesReference(ReadPng(rolesShot), "physics_editor_body_dialog.png");
    ExpectMatchesReference(ReadPng(dialogShot), "physics_editor_name_dialog.png");
    std::remove(rolesShot.c_str());
    std::remove(dialogShot.c_str());
    std::remove(loadedShot.c_str());
}

namespace {

// The bodies of a saved map, in the order written.
std::vector<const TiXmlElement*> MapBodies(TiXmlDocument& document)
{
    std::vector<const TiXmlElement*> out;
    const TiXmlElement* list = TiXmlHandle(document.RootElement())
                                   .FirstChildElement("Physics")
                                   .FirstChildElement("Worlds")
                                   .FirstChildElement("world")
                                   .FirstChildElement("Bodies")
                                   .ToElement();
    for (const TiXmlElement* b = list ? list->FirstChildElement("body") : nullptr; b; b = b->NextSiblingElement("body"))
        out.push_back(b);
    return out;
}

std::string TextOf(const TiXmlElement* parent, const char* child)
{
    const TiXmlElement* e = parent ? parent->FirstChildElement(child) : nullptr;
    return e && e->GetText() ? e->GetText() : "";
}

// The events a map body carries, as "type:initiator".
std::vector<std::string> EventsOfBody(const TiXmlElement* body)
{
    std::vector<std::string> out;
    const TiXmlElement* events = TiXmlHandle(const_cast<TiXmlElement*>(body))
                                     .FirstChildElement("entity")
                                     .FirstChildElement("body_events")
                                     .ToElement();
    for (const TiXmlElement* e = events ? events->FirstChildElement("event") : nullptr; e;
         e = e->NextSiblingElement("event"))
        out.push_back(TextOf(e, "type") + ":" + TextOf(e, "iniciator_name"));
    return out;
}

Point BodyDialogControl(const char* name)
{
    return DialogButton("body_dialog", "Data/Gui/Base/body_dialog.xml", name);
}

// F5, the name typed into the empty field, OK.
void SaveMapAs(Script& s, const std::string& name)
{
    s.Key("F5");
    s.Wait(40);
    s.Line("text " + name);
    s.Wait(20);
    s.Click(NameDialogButton("button_ok"));
    s.Wait(30);
}

// The whole script played, without captures.
GameRun RunScript(DataCopy& data, const Script& s)
{
    data.Write("input.txt", s.Text());
    return RunGame(data.Path(),
                   {{"GAME_FRAMES", std::to_string(s.Frame() + 2)}, {"GAME_INPUT", data.Path() + "/input.txt"}});
}

// The new level's own places, in world units: the box stands a hand's breadth above the floor under the level's
// ball, its receiver circle is where that ball comes to rest on it, and the new ball drops into the basket.
constexpr float kBoxHeight = 80.0f;
constexpr float kReceiverAbove = 100.0f;
constexpr float kReceiverRadius = 50.0f;

}  // namespace

TEST(PhysicsEditorRun, ALevelBuiltInTheEditorIsSavedAndASecondRunLoadsAndWinsIt)
{
    DataCopy data;
    const WorldPoint hero = LevelOneWorld("hero");
    const WorldPoint basket = LevelOneWorld("bucket");
    const Point box = ScreenOf(hero.x, kBoxHeight);
    // First run: the first level's frame, two instruments out of the panel, the goal moved from the basket to
    // the box, saved as a map.
    {
        Script s;
        OpenLevels(s);
        CloseLevelDialogs(s, true);
        s.Key("E");
        s.Wait(10);
        s.Drag(PanelInstrument(1), box);
        s.Wait(20);
        s.Drag(PanelInstrument(0), ScreenOf(basket.x, hero.y));
        s.Wait(20);
        // The basket is no receiver any more.
        DoubleClick(s, LevelOneLastShape("bucket"));
        s.Wait(40);
        s.Click(BodyDialogControl("ch_receiver"));
        s.Wait(10);
        s.Click(BodyDialogControl("button_ok"));
        s.Wait(20);
        // The box is: its circle's centre, a point on its edge, then the body to bring there.
        DoubleClick(s, box);
        s.Wait(40);
        s.Click(BodyDialogControl("ch_receiver"));
        s.Wait(10);
        s.Click(BodyDialogControl("button_ok"));
        s.Wait(20);
        const Point centre = ScreenOf(hero.x, kBoxHeight + kReceiverAbove);
        s.Click(centre);
        s.Wait(10);
        s.Click({centre.x + static_cast<int>(kReceiverRadius), centre.y});
        s.Wait(10);
        s.Click(LevelOneBody("hero"));
        s.Wait(20);
        SaveMapAs(s, "built_level");
        GameRun run = RunScript(data, s);
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(EventsOf(run, "map-saved"), (std::vector<std::string>{"built_level"}));
        EXPECT_TRUE(EventsOf(run, "level-decided").empty()) << "nothing ran while the level was built";
    }
    const fs::path map = fs::path(data.Path()) / "Data" / "Maps" / "built_level" / "built_level.xml";
    ASSERT_TRUE(fs::is_regular_file(map));
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(map.string().c_str()));
        std::map<std::string, std::vector<std::vector<std::string>>> byType;
        for (const TiXmlElement* b : MapBodies(document)) byType[TextOf(b, "type_name")].push_back(EventsOfBody(b));
        ASSERT_EQ(byType["box"].size(), 1u);
        ASSERT_EQ(byType["ball"].size(), 2u) << "the level's ball and the new one";
        ASSERT_EQ(byType["bucket"].size(), 1u);
        EXPECT_EQ(byType["box"][0], (std::vector<std::string>{"1:hero"})) << "the box waits for the level's ball";
        EXPECT_TRUE(byType["bucket"][0].empty()) << "the basket's role was taken away";
    }

    // Second run, same data and user folders: the map loaded in the editor, played.
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    s.Key("E");
    s.Wait(10);
    s.Key("F6");
    s.Wait(40);
    EraseField(s);
    s.Line("text built_level");
    s.Wait(20);
    s.Click(NameDialogButton("button_ok"));
    s.Wait(30);
    s.Key("E");
    s.Wait(20);
    const int ready = s.Frame();
    s.Click(BaseButton("ButtonGo"));
    s.Wait(400);
    const int end = s.Frame();
    data.Write("input.txt", s.Text());
    const std::string readyShot = TempPath("built_ready.png");
    const std::string endShot = TempPath("built_end.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(end + 2)},
                                        {"GAME_INPUT", data.Path() + "/input.txt"},
                                        {"GAME_CAPTURE", std::to_string(ready) + ":" + readyShot + "," +
                                                             std::to_string(end) + ":" + endShot}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(EventsOf(run, "map-loaded"), (std::vector<std::string>{"built_level"}));
    EXPECT_EQ(EventsOf(run, "editing"), (std::vector<std::string>{"1", "0"}));
    const int go = FrameOf(run, "run-started", "First steps");
    EXPECT_GT(go, ready);
    EXPECT_EQ(EventsOf(run, "level-decided"), (std::vector<std::string>{"1"}));
    EXPECT_GT(FrameOf(run, "level-decided", "1"), go);
    EXPECT_GT(FrameOf(run, "level-end", "", go), go) << "the level end opens on the win";
    ExpectMatchesReference(ReadPng(readyShot), "physics_editor_built_level.png");
    ExpectMatchesReference(ReadPng(endShot), "physics_editor_built_level_won.png");
    std::remove(readyShot.c_str());
    std::remove(endShot.c_str());
}

TEST(PhysicsEditorRun, WithPackedDataTheEditorKeysDoNothing)
{
    DataCopy data;
    // The game's pack of the whole data folder, as a release ships it.
    const std::vector<PackEntry> entries = CollectFolder(data.Path());
    ASSERT_FALSE(entries.empty());
    fs::create_directories(fs::path(data.Path()) / "Packs");
    ASSERT_TRUE(WritePack(data.Path() + "/Packs/pack.dat", entries));
    Script s;
    OpenLevels(s);
    CloseLevelDialogs(s, true);
    s.Key("E");
    s.Wait(10);
    SaveMapAs(s, "packed_map");
    GameRun run = RunScript(data, s);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GT(FrameOf(run, "level-started", "First steps"), 0) << "the physics scene was reached from the pack";
    EXPECT_TRUE(EventsOf(run, "editing").empty());
    EXPECT_TRUE(EventsOf(run, "map-saved").empty());
    EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "Data" / "Maps" / "packed_map"));
}
