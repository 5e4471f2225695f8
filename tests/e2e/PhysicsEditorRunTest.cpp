// The real program on the sample game's physics levels, from the main menu: the seesaw level's walkthrough
// shows its texts one after another in the tool tip as the player takes the seesaw, puts it in place and
// mirrors it; and the level editor, switched on with E, saves the level as a map into the copy of the data
// folder with F5 and loads it back with F6. Every click is aimed at a place read from the sample game's layout
// files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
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

// The screen point of a level body of the first level, by its name in the level's physics scene.
Point LevelOneBody(const std::string& name)
{
    TiXmlDocument document;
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
        const TiXmlElement* pos = b->FirstChildElement("pos");
        if (!n || !pos || !n->GetText() || name != n->GetText()) continue;
        double x = 0, y = 0;
        pos->QueryDoubleAttribute("x", &x);
        pos->QueryDoubleAttribute("y", &y);
        return ScreenOf(static_cast<float>(x), static_cast<float>(y));
    }
    ADD_FAILURE() << name << " not in " << path;
    return {};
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
