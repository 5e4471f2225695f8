// The hidden-object scene editor over the find game's fixture scene on the headless engine: editing mode and its
// panels, the list of descriptions, moving, hiding and deleting placed objects, the name under the mouse, a
// description dragged from the list onto the scene, and the save dialog's commands writing a scene with the
// location's folders and opening one, in a data folder of the test's own; names that would leave it are refused.
#include <unistd.h>

#include <filesystem>

#include "CBaseListBox.h"
#include "CText.h"
#include "CXDialog.h"
#include "EditorLocationFiles.h"
#include "EngineGlobal.h"
#include "FindGameTestUtil.h"
#include "Fixtures.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ModalDialogStack.h"
#include "SceneEditor.h"
#include "ScenePlacer.h"
#include "SceneBackground.h"
#include "ShellState.h"
#include "SpriteDrawQueue.h"
#include "TextHelpers.h"

namespace fs = std::filesystem;

namespace {

ScriptedInput KeyUpAt(int frame, int key)
{
    ScriptedInput e = KeyAt(frame, key);
    e.kind = ScriptedInput::KeyUp;
    return e;
}

ScriptedInput RightAt(int frame, bool down)
{
    ScriptedInput e = down ? PressAt(frame) : ReleaseAt(frame);
    e.key = HGEK_RBUTTON;
    return e;
}

class SceneEditorTest : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        folder_ = fs::temp_directory_path() / ("scene_editor_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Data/Maps");
        previous_ = fs::current_path();
        fs::current_path(folder_);
        ASSERT_TRUE(LoadSceneStateFile(Record().path.c_str()));
        EditingModeFlag = false;
        InitSceneEditor();
        ASSERT_NE(CurrentSceneEditor(), nullptr);
    }
    void TearDown() override
    {
        ReleaseSceneEditor();
        EditingModeFlag = false;
        fs::current_path(previous_);
        fs::remove_all(folder_);
        FindGameTest::TearDown();
    }

    // What the hidden-object scene does when E is pressed.
    static void ToggleEditing()
    {
        EditingModeFlag = !EditingModeFlag;
        SetEditingMode(EditingModeFlag);
    }
    // Frames with the editor updated after the world, as the scene updates it (the game is not updated while
    // editing).
    void Frames(int frames, const std::vector<ScriptedInput>& script = {})
    {
        RunGuiFrames(
            frames, script,
            [&](int) {
                const float dt = g_Hge->Timer_GetDelta();
                World().Update(dt);
                EditorUpdate(dt);
            },
            [&] { SpriteDrawQueue::Flush(); });
    }
    static CBaseGui* Control(const char* name) { return FindGuiControl(kLayoutHiding, name); }
    static bool Shown(const char* name) { return Control(name)->IsVisible() && Control(name)->IsEnabled(); }
    std::string Info() const { return dynamic_cast<CText*>(Control("intersect_obj"))->GetText(); }
    // The save dialog's fields filled and its OK pressed.
    static void AnswerSaveDialog(const std::string& location, const std::string& number, const std::string& game)
    {
        auto* dialog = dynamic_cast<CXDialog*>(Control("save_scene_dialog"));
        dynamic_cast<CText*>(dialog->GetChild("edit_template"))->SetText(location.c_str());
        dynamic_cast<CText*>(dialog->GetChild("edit_template2"))->SetText(number.c_str());
        dynamic_cast<CText*>(dialog->GetChild("edit_template3"))->SetText(game.c_str());
        dialog->Close(true);
    }

    fs::path folder_;
    fs::path previous_;
};

}  // namespace

TEST_F(SceneEditorTest, EditingSwapsTheHudForTheListOfDescriptions)
{
    EXPECT_TRUE(Shown("right_menu"));
    EXPECT_FALSE(Shown("list_comp"));
    ToggleEditing();
    EXPECT_FALSE(Shown("right_menu"));
    EXPECT_TRUE(Shown("list_comp"));
    EXPECT_TRUE(Shown("MainBackGround"));
    auto* list = dynamic_cast<CBaseListBox*>(Control("list_comp"));
    ASSERT_EQ(list->GetItemCount(), 1);
    const CListBoxBaseElement* title = list->GetItem(0);
    EXPECT_EQ(title->text, "Editing Mode");
    std::vector<std::string> names;
    for (const CListBoxBaseElement& item : title->subItems) {
        names.push_back(item.text);
        EXPECT_NE(item.icon, nullptr);
        // The sprite in its box at the row's start and the name beside it, not under it.
        EXPECT_EQ(item.iconBoxWidth, SceneEditor::kRowIconWidth);
        EXPECT_EQ(item.iconBoxHeight, SceneEditor::kRowIconHeight);
        EXPECT_EQ(item.textOffsetX, SceneEditor::kRowIconWidth);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "gem", "key", "lens", "necklace", "ring", "shell", "vase"}))
        << "every description with a sprite, in name order";
    EXPECT_TRUE(list->IsDragEnabled());
    ToggleEditing();
    EXPECT_TRUE(Shown("right_menu"));
    EXPECT_FALSE(Shown("list_comp"));
    EXPECT_FALSE(Shown("MainBackGround"));
}

TEST_F(SceneEditorTest, PlacedObjectsAreMovedHiddenAndDeleted)
{
    Frames(2, {MoveAt(1, kVase.x, kVase.y)});
    EXPECT_EQ(Info(), "Intersect with vase pos: X: 700 Y: 300") << "also while playing";
    Frames(2, {MoveAt(1, kNothing.x, kNothing.y)});
    EXPECT_EQ(Info(), "Non intersect");
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    // While playing the mouse edits nothing.
    Frames(6, {MoveAt(1, kVase.x, kVase.y), PressAt(2), MoveAt(3, 420, 330), ReleaseAt(4)});
    EXPECT_EQ(vase->GetPosition().x, 700.0f);

    ToggleEditing();
    Frames(8, {MoveAt(1, kVase.x, kVase.y), PressAt(2), MoveAt(3, 620, 430), MoveAt(5, 520, 530), ReleaseAt(6)});
    EXPECT_EQ(vase->GetPosition().x, 500.0f) << "moved with the grab kept";
    EXPECT_EQ(vase->GetPosition().y, 500.0f);

    Frames(5, {MoveAt(1, 520, 530), RightAt(2, true), RightAt(3, false)});
    EXPECT_TRUE(vase->hide) << "a right click hides it";
    Frames(5, {MoveAt(1, 520, 530), RightAt(2, true), RightAt(3, false)});
    EXPECT_FALSE(vase->hide) << "and shows it again";
    const size_t placed = World().Fields().at(0).objects.size();
    Frames(5, {MoveAt(1, kNothing.x, kNothing.y), RightAt(2, true), RightAt(3, false)});
    EXPECT_EQ(World().Fields().at(0).objects.size(), placed) << "a right click on nothing does nothing";

    Frames(4, {MoveAt(1, 520, 530), KeyAt(2, HGEK_DELETE), KeyUpAt(3, HGEK_DELETE)});
    EXPECT_FALSE(World().ContainsObject(vase));
}

TEST_F(SceneEditorTest, AnObjectDraggedOutOfEveryFieldLeavesTheScene)
{
    // A scene whose one field ends at 800.
    vfs_.Add("Data/Test/find/narrow.xml",
             SceneXml({SceneFieldXml(0, 0, 0, 800, 767, {SceneObjectXml("vase", 0, 700, 300)})}));
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/find/narrow.xml"));
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    ToggleEditing();
    Frames(8, {MoveAt(1, kVase.x, kVase.y), PressAt(2), MoveAt(3, 900, 330), ReleaseAt(5)});
    EXPECT_FALSE(World().ContainsObject(vase));
}

TEST_F(SceneEditorTest, ADescriptionDraggedFromTheListIsPlacedWhereItIsLetGo)
{
    ToggleEditing();
    auto* list = dynamic_cast<CBaseListBox*>(Control("list_comp"));
    // The title opens its sub-items under it; the first, the coin, is carried onto the scene.
    const float x = list->GetX() + 20, y = list->GetY() + 10;
    Frames(6, ClickAt(1, x, y));
    ASSERT_TRUE(list->GetItem(0)->expanded);
    const size_t placed = World().Fields().at(0).objects.size();
    Frames(14, {MoveAt(1, x, y + 30), PressAt(2), MoveAt(4, 600, 450), MoveAt(6, 400, 450), ReleaseAt(9)});
    ASSERT_EQ(World().Fields().at(0).objects.size(), placed + 1);
    EXPECT_NE(PlacedAt("coin", 400, 450), nullptr);
    // Let go over a control of the layout, nothing is placed.
    Frames(14, {MoveAt(1, x, y + 30), PressAt(2), MoveAt(4, 600, 450), MoveAt(6, x, 300), ReleaseAt(9)});
    EXPECT_EQ(World().Fields().at(0).objects.size(), placed + 1);
}

TEST_F(SceneEditorTest, F5WritesTheSceneWithTheLocationsFoldersAndAReloadGivesItBack)
{
    ToggleEditing();
    Frames(8, {MoveAt(1, kVase.x, kVase.y), PressAt(2), MoveAt(3, 420, 330), ReleaseAt(4)});
    THOScene saved;
    CaptureSceneState(&saved);
    // F5 held does nothing until it is let go.
    Frames(3, {KeyAt(1, HGEK_F5)});
    EXPECT_EQ(CurrentSceneEditor()->mode, SceneEditor::kIdle);
    Frames(2, {KeyUpAt(1, HGEK_F5)});
    EXPECT_EQ(CurrentSceneEditor()->mode, SceneEditor::kCreateDialog);
    EXPECT_TRUE(Control("save_scene_dialog")->IsVisible());
    // F6 while the dialog is open does nothing.
    Frames(3, {KeyAt(1, HGEK_F6), KeyUpAt(2, HGEK_F6)});
    EXPECT_EQ(CurrentSceneEditor()->mode, SceneEditor::kCreateDialog);
    AnswerSaveDialog("cellar", "3", "1");
    EXPECT_EQ(CurrentSceneEditor()->mode, SceneEditor::kIdle);
    EXPECT_EQ(Traces("scene-saved"), (std::vector<std::string>{"data/Maps/cellar/Subs/sub3/game1.xml"}));
    // The location's folders, made in the data folder's own spelling of "Data/Maps".
    for (const char* folder : {"Data/Maps/cellar", "Data/Maps/cellar/Subs", "Data/Maps/cellar/Subs/Sub3",
                               "Data/Maps/cellar/Dialogs"})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_FALSE(fs::exists("data")) << "no second data folder in another letter case";

    THOScene reloaded;
    ASSERT_TRUE(LoadSceneStateFile("data/Maps/cellar/Subs/sub3/game1.xml", &reloaded));
    EXPECT_EQ(reloaded, saved) << "member by member";
    ASSERT_TRUE(LoadSceneStateFile("data/Maps/cellar/Subs/sub3/game1.xml"));
    EXPECT_NE(PlacedAt("vase", 400, 300), nullptr) << "the moved vase is where it was put";
}

TEST_F(SceneEditorTest, TheSaveDialogRefusesNamesThatWouldLeaveTheLocationFolders)
{
    struct Case {
        const char* location;
        const char* number;
        const char* game;
    } const cases[] = {
        {"../../etc", "0", "0"}, {"cellar/../x", "0", "0"}, {"..", "0", "0"}, {"cellar", "../1", "0"},
        {"cellar", "0", "-1"},   {"/tmp/x", "0", "0"},      {"a b", "0", "0"},
    };
    ToggleEditing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location + std::string(" ") + c.number + " " + c.game);
        const size_t refused = Traces("scene-refused").size();
        Frames(3, {KeyAt(1, HGEK_F5), KeyUpAt(2, HGEK_F5)});
        ASSERT_EQ(CurrentSceneEditor()->mode, SceneEditor::kCreateDialog);
        AnswerSaveDialog(c.location, c.number, c.game);
        EXPECT_EQ(Traces("scene-refused").size(), refused + 1);
    }
    EXPECT_TRUE(Traces("scene-saved").empty());
    size_t entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "only the test's Data/Maps";
    // An empty field does nothing at all.
    Frames(3, {KeyAt(1, HGEK_F5), KeyUpAt(2, HGEK_F5)});
    AnswerSaveDialog("", "0", "0");
    EXPECT_EQ(CurrentSceneEditor()->mode, SceneEditor::kIdle);
}

TEST_F(SceneEditorTest, F6OpensAnyGamesSceneOfALocationForEditing)
{
    // A location of our own on disk: its description, objects and a game of sub-location 0 at index 1.
    fs::create_directories("Data/Maps/tower");
    const std::string game = "<Game><n>%d</n><path>%s</path><back_width>1024</back_width><back_height>768</back_height>"
                             "<Backgrounds size=\"1\"><action>spt_panel</action></Backgrounds></Game>";
    vfs_.Add("data/Maps/tower/main.xml",
             std::string("<Location><TechName>tower</TechName><Resources>Data/Test/find/objects.res</Resources>"
                         "<Players_Desc_Blocks/><Location size=\"1\"><SubLocation><n>0</n><Games size=\"2\">") +
                 FormatString(game.c_str(), 0, "Data/Test/find/scene.xml") +
                 FormatString(game.c_str(), 1, "Data/Test/find/tower.xml") +
                 "</Games></SubLocation></Location></Location>");
    vfs_.Add("data/Maps/tower/Objects.xml", ReadFixture("findgame/Objects.xml"));
    vfs_.Add("data/Maps/tower/Objects.res", ReadFixture("findgame/objects.res"));
    vfs_.Add("Data/Test/find/tower.xml",
             SceneXml({SceneFieldXml(0, 0, 0, 1023, 767, {SceneObjectXml("gem", 0, 50, 60)})}));
    ToggleEditing();
    Frames(3, {KeyAt(1, HGEK_F6), KeyUpAt(2, HGEK_F6)});
    ASSERT_EQ(CurrentSceneEditor()->mode, SceneEditor::kOpenDialog);
    AnswerSaveDialog("tower", "0", "1");
    EXPECT_EQ(Traces("scene-opened"), (std::vector<std::string>{"Data/Test/find/tower.xml"}));
    EXPECT_NE(PlacedAt("gem", 50, 60), nullptr);
    EXPECT_EQ(PlacedAt("vase", 700, 300), nullptr) << "the scene's objects in place of the ones before";
    EXPECT_NE(EditorResources, nullptr);
    EXPECT_NE(SceneBackground::GetBackSprite(), nullptr) << "the game's background";
    // A game the sub-location does not have opens nothing.
    Frames(3, {KeyAt(1, HGEK_F6), KeyUpAt(2, HGEK_F6)});
    AnswerSaveDialog("tower", "0", "5");
    EXPECT_EQ(Traces("scene-opened").size(), 1u);
    EXPECT_NE(PlacedAt("gem", 50, 60), nullptr);
}
