// The level editor on the sample game's physics layout and level, driven through the real engine headless: F5
// saves the level as a map (its bodies made level bodies) that F6 brings back the same, a refused name or a
// missing map changes nothing, packed data switches the keys off; a double click on a panel instrument sets its
// count; a double click on a body names it and edits its receiver circle; one on empty space edits the goal.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "CBodyEntity.h"
#include "CBodyDialog.h"
#include "CEditField.h"
#include "LevelEditor.h"
#include "LevelNotice.h"
#include "LevelGoals.h"
#include "PhysicsLayoutTest.h"
#include "PhysicsSceneFormat.h"
#include "VfsInterface.h"

namespace fs = std::filesystem;

namespace {

// Identities are addresses: numbered in order of appearance, so two captures of one arrangement compare equal.
class Renumber {
public:
    template <class P>
    void operator()(P*& id)
    {
        if (!id || id == reinterpret_cast<P*>(kNoBodyIdentity)) return;
        auto [it, added] = numbers_.emplace(reinterpret_cast<uintptr_t>(id), numbers_.size() + 1);
        id = reinterpret_cast<P*>(it->second);
    }

private:
    std::map<uintptr_t, uintptr_t> numbers_;
};

TB2Scene Normalized(TB2Scene scene)
{
    Renumber renumber;
    for (TWorldDesc& world : scene.Physics.Worlds) {
        renumber(world.id_generic_gnd);
        renumber(world.id_original_gnd);
        for (TBodyDesc& body : world.Bodies) {
            renumber(body.id);
            renumber(body.save_id);
            renumber(body.save_parrent_id);
            renumber(body.save_linker_body_id);
            for (TShapeDesc& shape : body.Shapes) renumber(shape.user_data);
            // A body built from a description lists its shapes the other way round (the engine's list runs
            // newest first): the order carries nothing.
            std::sort(body.Shapes.begin(), body.Shapes.end(), [](const TShapeDesc& a, const TShapeDesc& b) {
                return std::pair(a.pos.x, a.pos.y) < std::pair(b.pos.x, b.pos.y);
            });
        }
        for (TJointDesc& joint : world.Joints) {
            renumber(joint.id);
            renumber(joint.id_body1);
            renumber(joint.id_body2);
        }
    }
    return scene;
}

// A map of the temporary data folder, the working folder.
TB2Scene ReadMap(const std::string& name)
{
    TB2Scene scene;
    EXPECT_TRUE(LoadPhysicsSceneDocument(("Data/Maps/" + name + "/" + name + ".xml").c_str(), &scene)) << name;
    return scene;
}

// How often the editor told of a change to the level.
int g_edits = 0;
void CountEdit()
{
    ++g_edits;
}

// The bodies of the level, without the library's prototypes and the two ground bodies.
int BodyCount()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    int n = 0;
    for (b2Body* b = world->bodyList; b; b = b->next)
        n += !b->prototype && b != world->GetGroundBody() && b != PhysicsWorldHolder::groundBody;
    return n;
}

class LevelEditorTest : public PhysicsLayoutTest {
protected:
    // A dialog takes clicks once its opening has grown and settled.
    static constexpr int kDialogOpenFrames = 45;

    void SetUp() override
    {
        PhysicsLayoutTest::SetUp();
        ASSERT_TRUE(LoadPhysicsLevelScene(kLevelOnePhysics));
    }

    // F5 (or F6), the field emptied, the name typed, OK; the frame after.
    int NameDialog(std::vector<ScriptedInput>* s, int frame, int key, const std::string& name)
    {
        frame = Key(s, frame, key) + 30;
        frame = Erase(s, frame);
        frame = Type(s, frame, name);
        return Click(s, frame, DialogChild(kSaveSceneDialogName, "button_ok")) + 10;
    }
};

}  // namespace

TEST_F(LevelEditorTest, AMapSavedWithF5ComesBackTheSameWithF6AndAFaultyNameChangesNothing)
{
    TemporaryDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    ASSERT_NE(CreateBodyFromTemplate("ramp", -240, 320, true), nullptr);
    g_InstrumentLibrary->FindTemplate("box")->remainingCount = 3;
    PhysicsWorldHolder::world->goalRadius = 0.0f;
    Edit(true);

    std::vector<ScriptedInput> s;
    int frame = NameDialog(&s, 1, HGEK_F5, "level_a");
    Frames(frame, s);
    EXPECT_EQ(placement_.mode, PlacementMode::SaveSceneDialog);
    ASSERT_TRUE(fs::is_regular_file(folder.Path() + "/Data/Maps/level_a/level_a.xml"));
    EXPECT_EQ(LevelNoticeText(), "The map level_a is saved: data/Maps/level_a/level_a.xml") << "said to the editor";
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        EXPECT_EQ(b->bodyStatic, 1) << b->name << ": a saved map's bodies are the level's";
    const TB2Scene saved = ReadMap("level_a");
    ASSERT_EQ(saved.Physics.Worlds.size(), 1u);
    const TWorldDesc& world = saved.Physics.Worlds[0];
    const auto levelBodies = std::count_if(world.Bodies.begin(), world.Bodies.end(), [&world](const TBodyDesc& b) {
        return b.id != world.id_generic_gnd && b.id != world.id_original_gnd;
    });
    EXPECT_EQ(levelBodies, BodyCount()) << "every body but the grounds, which the world makes itself";

    // Something else on the screen; F6 brings the map back (the session is told, to take the map's goals), and
    // saved again it is the same map.
    g_edits = 0;
    placement_.levelEdited = CountEdit;
    ClearPhysicsWorld();
    ASSERT_NE(CreateBodyFromTemplate("ball", 0, 400, true), nullptr);
    g_InstrumentLibrary->FindTemplate("box")->remainingCount = 0;
    s.clear();
    frame = NameDialog(&s, 1, HGEK_F6, "level_a");
    frame = NameDialog(&s, frame, HGEK_F5, "level_b");
    Frames(frame, s);
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("box")->remainingCount, 3) << "the counts come with the map";
    EXPECT_NE(FindBodyByName("hero"), nullptr);
    EXPECT_EQ(g_edits, 1);
    const TB2Scene again = Normalized(ReadMap("level_b"));
    EXPECT_EQ(again, Normalized(saved));

    // A name that would leave the maps folder, and a map that is not there: no file, the bodies stay.
    const int bodies = BodyCount();
    s.clear();
    frame = NameDialog(&s, 1, HGEK_F5, "../../outside");
    frame = NameDialog(&s, frame, HGEK_F5, "a b");
    frame = NameDialog(&s, frame, HGEK_F6, "no_such_map");
    Frames(frame, s);
    EXPECT_EQ(BodyCount(), bodies);
    EXPECT_EQ(LevelNoticeText(), "The map no_such_map cannot be read");
    EXPECT_FALSE(fs::exists(folder.Path() + "/outside"));
    std::vector<std::string> maps;
    for (const auto& entry : fs::directory_iterator(folder.Path() + "/Data/Maps")) maps.push_back(entry.path().filename());
    std::sort(maps.begin(), maps.end());
    EXPECT_EQ(maps, (std::vector<std::string>{"level_a", "level_b"}));
}

TEST_F(LevelEditorTest, F5AndF6DoNothingWithPackedData)
{
    TemporaryDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    VfsInterface* real = g_Vfs;
    VfsInterface packed = *real;
    packed.IsPackMode = [] { return true; };
    g_Vfs = &packed;
    Edit(true);
    std::vector<ScriptedInput> s;
    int frame = Key(&s, 1, HGEK_F5);
    frame = Key(&s, frame + 5, HGEK_F6);
    Frames(frame + 30, s);
    g_Vfs = real;
    EXPECT_TRUE(IsModalDialogStackEmpty());
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
}

TEST_F(LevelEditorTest, ADoubleClickedPanelInstrumentTakesTheTypedCount)
{
    Edit(true);
    // The open category's first instrument, where the panel draws it.
    CBaseListBox* panel = dynamic_cast<CBaseListBox*>(FindGuiControl(0, "list_comp"));
    ASSERT_NE(panel, nullptr);
    CBaseListBox* second = panel->GetSecondList();
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->GetItemCount(), 0);
    InstrumentTemplate* first = placement_.TemplateOfItem(second->GetItem(0));
    ASSERT_NE(first, nullptr);
    CBaseGui* row = panel->GetChildById(1);
    CBaseGui* icon = second->GetChildById(1);
    ASSERT_TRUE(row && icon);
    const b2Vec2 at(panel->GetX() + row->GetX() + second->GetX() + icon->GetX() + icon->GetHeight() / 2.0f,
                    panel->GetY() + row->GetY() + row->GetHeight() + second->GetY() + icon->GetY() +
                        icon->GetHeight() / 2.0f);

    // A leading number counts; other text and a negative count give none; an empty text changes nothing.
    struct Case {
        const char* text;
        int count;
    };
    first->remainingCount = 5;
    for (const Case& c : {Case{"12", 12}, Case{"7 boxes", 7}, Case{"none", 0}, Case{"-3", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptedInput> s;
        int frame = DoubleClick(&s, 1, at) + 30;
        Frames(frame, s);
        ASSERT_EQ(placement_.mode, PlacementMode::TemplateCountDialog);
        EXPECT_EQ(placement_.CountTemplate(), first);
        s.clear();
        frame = Erase(&s, 1);
        if (*c.text) frame = Type(&s, frame, c.text);
        frame = Click(&s, frame, DialogChild(kSaveSceneDialogName, "button_ok")) + 10;
        Frames(frame, s);
        EXPECT_EQ(first->remainingCount, c.count);
        if (*c.text) {
            EXPECT_EQ(second->GetItem(0)->text, c.text) << "as typed, until the counts are written again";
            EXPECT_EQ(placement_.CountTemplate(), nullptr);
        }
    }
    placement_.UpdateListCounts();
    EXPECT_EQ(second->GetItem(0)->text, "x0");

    // The count dialog's mode stays after it closes; the ring's actions still work in it.
    EXPECT_EQ(placement_.mode, PlacementMode::TemplateCountDialog);
    b2Body* hero = FindBodyByName("hero");
    ASSERT_NE(hero, nullptr);
    placement_.SelectBody(hero);
    ASSERT_EQ(placement_.SelectedBody(), hero);
    placement_.PlacementAction(PlacementActionType::Mirror, 0.0f, nullptr);
    EXPECT_EQ(hero->mirror, 1);
    // A category row names no instrument: a double click on it asks for nothing.
    EXPECT_EQ(placement_.TemplateOfItem(panel->GetItem(0)), nullptr);
}

TEST_F(LevelEditorTest, AnInstrumentTakenWhileEditingNeverCountsBelowNone)
{
    Edit(true);
    CBaseListBox* panel = dynamic_cast<CBaseListBox*>(FindGuiControl(0, "list_comp"));
    ASSERT_NE(panel, nullptr);
    CBaseListBox* second = panel->GetSecondList();
    ASSERT_TRUE(second && second->GetItemCount() > 0);
    const CListBoxBaseElement* item = second->GetItem(0);
    InstrumentTemplate* first = placement_.TemplateOfItem(item);
    ASSERT_NE(first, nullptr);
    const int bodies = PhysicsWorldHolder::world->bodyCount;
    // Listed with none left, as every template is while editing, and taken out all the same.
    first->remainingCount = 0;
    Frames(2, {MoveAt(1, 400, 300)});
    ASSERT_FALSE(GuiManager::FindControlAt(400, 300, 0, -1, nullptr));
    placement_.dropArmed = true;
    placement_.PlacementDropInstrument(item);
    ASSERT_EQ(PhysicsWorldHolder::world->bodyCount, bodies + 1) << "taken out";
    EXPECT_EQ(first->remainingCount, 0);
    EXPECT_EQ(second->GetItem(0)->text, "x0");
}

// While editing the panel lists all ten groups: whichever is open, its instruments and the groups after it
// end above Go and inside the panel's list (where clicks reach them); the largest group's last instrument takes
// a double click. Back in play the layout's row steps return.
TEST_F(LevelEditorTest, WhileEditingEveryOpenGroupEndsAboveTheButtons)
{
    CBaseListBox* panel = dynamic_cast<CBaseListBox*>(FindGuiControl(0, "list_comp"));
    ASSERT_NE(panel, nullptr);
    CBaseListBox* second = panel->GetSecondList();
    CBaseGui* row = panel->GetChildById(1);
    CBaseGui* go = FindGuiControl(0, "ButtonGo");
    ASSERT_TRUE(second && row && go);
    const float playGroupStep = panel->GetHeightStep(), playInstrumentStep = second->GetHeightStep();
    Edit(true);
    const int groups = panel->GetItemCount();
    ASSERT_GE(groups, 10) << "every group while editing";
    // A row's top as the panel draws and hits it: the rows before, and under an open group its instruments.
    auto rowTop = [&](int i) {
        float y = panel->GetY() + row->GetY() + static_cast<float>(i) * panel->GetHeightStep();
        for (int j = 0; j < i; ++j)
            if (panel->GetItem(j)->expanded)
                y += second->GetHeightStep() * static_cast<float>(panel->GetItem(j)->subItems.size());
        return y;
    };
    const float limit = std::min(go->GetY(), panel->GetY() + panel->GetHeight());
    int largest = -1;
    for (int g = 0; g < groups; ++g) {
        CListBoxBaseElement* group = panel->GetItem(g);
        if (group->subItems.empty()) continue;
        SCOPED_TRACE(group->text);
        if (largest < 0 || group->subItems.size() > panel->GetItem(largest)->subItems.size()) largest = g;
        if (!group->expanded) {
            std::vector<ScriptedInput> s;
            Frames(Click(&s, 1, {panel->GetX() + row->GetX() + 20, rowTop(g) + row->GetHeight() / 2}) + 4, s);
        }
        ASSERT_TRUE(group->expanded);
        const float instrumentsEnd = rowTop(g) + row->GetHeight() +
                                     second->GetHeightStep() * static_cast<float>(group->subItems.size());
        EXPECT_LE(instrumentsEnd, limit) << "its last instrument";
        EXPECT_LE(rowTop(groups - 1) + row->GetHeight(), limit) << "the last group's row";
    }
    ASSERT_GE(largest, 0);
    CListBoxBaseElement* group = panel->GetItem(largest);
    SCOPED_TRACE(group->text);
    std::vector<ScriptedInput> s;
    Frames(Click(&s, 1, {panel->GetX() + row->GetX() + 20, rowTop(largest) + row->GetHeight() / 2}) + 4, s);
    ASSERT_TRUE(group->expanded);
    const int last = static_cast<int>(group->subItems.size()) - 1;
    InstrumentTemplate* lastTemplate = placement_.TemplateOfItem(&group->subItems[last]);
    ASSERT_NE(lastTemplate, nullptr);
    const b2Vec2 at(panel->GetX() + row->GetX() + second->GetX() + 24,
                    rowTop(largest) + row->GetHeight() + second->GetHeightStep() * (static_cast<float>(last) + 0.5f));
    s.clear();
    Frames(DoubleClick(&s, 1, at) + 30, s);
    EXPECT_EQ(placement_.mode, PlacementMode::TemplateCountDialog);
    EXPECT_EQ(placement_.CountTemplate(), lastTemplate);

    Edit(false);
    EXPECT_EQ(panel->GetHeightStep(), playGroupStep);
    EXPECT_EQ(second->GetHeightStep(), playInstrumentStep);
}

TEST_F(LevelEditorTest, ANamedBodyWithoutAReceiverIsDoneAtOnceAndAReceiversNextThreeClicksSetItsCircle)
{
    Edit(true);
    b2Body* hero = FindBodyByName("hero");
    b2Body* bucket = FindBodyByName("bucket");
    ASSERT_TRUE(hero && bucket);
    const b2Vec2 ok = DialogChild(kBodyDialogName, "button_ok");

    // The ball has no receiver: its new name is all.
    std::vector<ScriptedInput> s;
    int frame = DoubleClick(&s, 1, ScreenOf(hero->position)) + 30;
    frame = Erase(&s, frame);
    frame = Type(&s, frame, "ball_one");
    frame = Click(&s, frame, ok) + 10;
    Frames(frame, s);
    EXPECT_EQ(hero->name, "ball_one");
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
    EXPECT_EQ(placement_.EditedEvent(), nullptr);

    // A nameless body to be the bucket's initiator.
    b2Body* stone = CreateBodyFromTemplate("box", 300, 300, true);
    ASSERT_NE(stone, nullptr);
    stone->name.clear();

    // The bucket, turned a quarter, keeps its name; its circle: the centre, the radius, the initiator, one click
    // each.
    bucket->SetCenterPose(bucket->position, 0.5f * b2_pi);
    const b2Vec2 floor = bucket->LocalToWorld(b2Vec2(60, 10));  // on its floor, clear of the ground
    const b2Vec2 centre = bucket->position + b2Vec2(20, 90);
    const b2Vec2 rim = centre + b2Vec2(30, 40);
    s.clear();
    frame = DoubleClick(&s, 1, ScreenOf(floor)) + kDialogOpenFrames;
    frame = Click(&s, frame, ok) + 5;
    Frames(frame, s);
    ASSERT_EQ(placement_.mode, PlacementMode::ReceiverEditing);
    EXPECT_EQ(bucket->name, "bucket");
    EXPECT_EQ(placement_.panelState, ActionPanelState::Locked);
    ASSERT_NE(placement_.EditedEvent(), nullptr);
    s.clear();
    frame = Click(&s, 1, ScreenOf(centre)) + 2;
    s.push_back(MoveAt(frame, ScreenOf(rim).x, ScreenOf(rim).y));
    frame += 3;
    Frames(frame, s);
    const TBodyEvent* receiver = placement_.EditedEvent();
    ASSERT_NE(receiver, nullptr);
    EXPECT_NEAR(receiver->dx, 90.0f, 1.0f) << "in the bucket's frame, which turns with it";
    EXPECT_NEAR(receiver->dy, -20.0f, 1.0f);
    EXPECT_NEAR(receiver->radius, 50.0f, 1.5f);
    s.clear();
    frame = Click(&s, 1, ScreenOf(rim)) + 2;
    s.push_back(MoveAt(frame, ScreenOf(stone->position).x, ScreenOf(stone->position).y));
    frame += 3;
    Frames(frame, s);
    ASSERT_FALSE(stone->name.empty()) << "a nameless initiator is given a number";
    EXPECT_TRUE(std::all_of(stone->name.begin(), stone->name.end(), [](char c) { return std::isdigit(c); }));
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        EXPECT_TRUE(b == stone || b->name != stone->name) << b->name;
    EXPECT_EQ(placement_.EditedEvent()->iniciator_name, stone->name);
    s.clear();
    frame = Click(&s, 1, ScreenOf(stone->position)) + 2;
    Frames(frame, s);
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
    EXPECT_EQ(placement_.EditedEvent(), nullptr);
    EXPECT_EQ(placement_.SelectedBody(), stone) << "the ring is free again: it opens on the body under the mouse";
    const TBodyEvent* kept = FindBodyEvent(GetBodyEntity(bucket), BodyEventType::Receiver);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->radius, 50.0f, 1.5f);
    EXPECT_EQ(kept->iniciator_name, stone->name);

    // Cancel on the body dialog ends the editing as well, and keeps the bucket's circle.
    s.clear();
    frame = DoubleClick(&s, 1, ScreenOf(floor)) + kDialogOpenFrames;
    frame = Click(&s, frame, DialogChild(kBodyDialogName, "button_cancel")) + 5;
    Frames(frame, s);
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
    EXPECT_NEAR(FindBodyEvent(GetBodyEntity(bucket), BodyEventType::Receiver)->radius, 50.0f, 1.5f);
}

TEST_F(LevelEditorTest, ADoubleClickOnEmptySpaceSetsTheGoalAndTheRightButtonTakesItsRadiusAway)
{
    Edit(true);
    PhysWorld* world = PhysicsWorldHolder::world;
    b2Body* stone = CreateBodyFromTemplate("box", 300, 300, true);
    ASSERT_NE(stone, nullptr);
    stone->name.clear();
    const b2Vec2 point(-100, 400);
    std::vector<ScriptedInput> s;
    int frame = DoubleClick(&s, 1, ScreenOf(point)) + 3;
    Frames(frame, s);
    ASSERT_EQ(placement_.mode, PlacementMode::GoalEditing);
    EXPECT_NEAR(world->goalPoint.x, point.x, 0.5f);
    EXPECT_NEAR(world->goalPoint.y, point.y, 0.5f);

    // A click starts the radius, the next takes the initiator, the third ends.
    s.clear();
    frame = Click(&s, 1, ScreenOf(point + b2Vec2(10, 0))) + 2;
    s.push_back(MoveAt(frame, ScreenOf(point + b2Vec2(0, 70)).x, ScreenOf(point + b2Vec2(0, 70)).y));
    frame += 3;
    Frames(frame, s);
    EXPECT_NEAR(world->goalRadius, 70.0f, 1.0f);
    s.clear();
    frame = Click(&s, 1, ScreenOf(point + b2Vec2(0, 70))) + 2;
    s.push_back(MoveAt(frame, ScreenOf(stone->position).x, ScreenOf(stone->position).y));
    frame = Click(&s, frame + 3, ScreenOf(stone->position)) + 2;
    Frames(frame, s);
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
    EXPECT_NEAR(world->goalRadius, 70.0f, 1.0f);
    EXPECT_FALSE(stone->name.empty());
    EXPECT_EQ(world->initiatorName, stone->name);

    s.clear();
    frame = DoubleClick(&s, 1, ScreenOf(point)) + 3;
    s.push_back(MoveAt(frame, ScreenOf(point + b2Vec2(40, 0)).x, ScreenOf(point).y));
    ScriptedInput right = PressAt(frame + 2);
    right.key = HGEK_RBUTTON;
    s.push_back(right);
    ScriptedInput up = ReleaseAt(frame + 4);
    up.key = HGEK_RBUTTON;
    s.push_back(up);
    Frames(frame + 6, s);
    EXPECT_EQ(placement_.mode, PlacementMode::Idle);
    EXPECT_EQ(world->goalRadius, 0.0f);
}
