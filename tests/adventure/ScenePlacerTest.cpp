// Scene files and saved scene texts placed into the hidden-object world and captured back: what a load empties
// or replaces, what a capture leaves out, and the round trip of a find game's saved state.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScenePlacer.h"
#include "WorldTestUtil.h"
#include "XmlDocument.h"

namespace {

class ScenePlacement : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        AddSprite("spt_red", 40, 40, 0xFFFF0000);
        DeclareAnimations({"glow"});
        AddDescription({.name = "red", .type = "boxes", .sprite = "spt_red", .layer = 2});
        AddDescription({.name = "glow", .spritePath = "", .animation = "a", .states = {AnimState("idle", {"glow"})}});
        SwitchToTestLocation();
    }

    // The saved state as a string, as the find games keep it.
    static std::string SavedText()
    {
        char* text = nullptr;
        int length = -1;
        EXPECT_TRUE(SaveSceneStateToBuffer(&text, &length));
        std::unique_ptr<char[]> owned(text);
        return text ? std::string(text, static_cast<size_t>(length)) : std::string();
    }

    static std::vector<std::string> NamesIn(int index)
    {
        std::vector<std::string> names;
        for (const CWorldObject* object : HiddenObjectWorld::Instance().Fields().at(index).objects)
            names.push_back(object->GetDescription() ? object->GetDescription()->name : "");
        return names;
    }
};

}  // namespace

TEST_F(ScenePlacement, ASceneFileThatCannotBeReadLeavesTheWorldEmpty)
{
    const int before = CWorldObject::LiveCount();
    WorldField* field = AddField(3, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
    std::string lower = SceneXml({SceneFieldXml(0, 0, 0, 9, 9, {SceneObjectXml("red", 0, 1, 1)})});
    lower.replace(1, 5, "scene").replace(lower.size() - 6, 5, "scene");
    vfs_.Add("Data/Test/lower.xml", lower);
    for (const char* path : {"Data/Test/none.xml", "Data/Test/lower.xml"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadSceneStateFile(path));
        EXPECT_TRUE(World().Fields().empty());
        EXPECT_EQ(CWorldObject::LiveCount(), before) << "the objects were destroyed, not dropped";
    }
}

TEST_F(ScenePlacement, ASceneTextReplacesTheObjectsOfTheFieldsItNamesOnly)
{
    const std::string text =
        SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {SceneObjectXml("red", 0, 100, 100), SceneObjectXml("glow", 1, 50, 50)})});
    WorldField* kept = AddField(1, 512, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(kept, "red", 600, 100), nullptr);
    const int before = CWorldObject::LiveCount();

    ASSERT_TRUE(LoadSceneStateFromBuffer(text.c_str()));
    ASSERT_TRUE(LoadSceneStateFromBuffer(text.c_str()));
    EXPECT_EQ(NamesIn(0), (std::vector<std::string>{"red", "glow"}));
    EXPECT_EQ(NamesIn(1), std::vector<std::string>{"red"}) << "a field the text does not name keeps its objects";
    EXPECT_EQ(CWorldObject::LiveCount(), before + 2) << "the first load's objects were destroyed";

    vfs_.Add("Data/Test/scene.xml", text);
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    EXPECT_EQ(World().Fields().size(), 1u) << "a scene file replaces the whole world";
    EXPECT_EQ(CWorldObject::LiveCount(), before + 1);
}

TEST_F(ScenePlacement, TextsThatAreNoSceneChangeNothing)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
    const std::string wrongRoot = "<Serialize>" + SceneFieldXml(0, 0, 0, 9, 9, {}) + "</Serialize>";
    for (const char* text : {static_cast<const char*>(nullptr), "", "<Scene><fields size=\"1\">", wrongRoot.c_str()}) {
        SCOPED_TRACE(text ? text : "null");
        EXPECT_FALSE(LoadSceneStateFromBuffer(text));
        ASSERT_EQ(World().Fields().size(), 1u);
        EXPECT_EQ(World().Fields().at(0).objects.size(), 1u);
    }
    int length = 7;
    EXPECT_FALSE(SaveSceneStateToBuffer(nullptr, &length));
    EXPECT_EQ(length, 7);
}

TEST_F(ScenePlacement, TheSavedStatePlacedIntoAnEmptiedWorldGivesTheSameObjects)
{
    vfs_.Add("Data/Test/scene.xml",
             SceneXml({SceneFieldXml(2, 0, 0, 511, 767,
                                     {SceneObjectXml("red", 0, 100, 120,
                                                     "<hide_type>1</hide_type><receiver_mutex>3</receiver_mutex>"
                                                     "<combi_mutex>5</combi_mutex><hide_mutex_secret>4</hide_mutex_secret>"
                                                     "<hide_object_mutex>6</hide_object_mutex><time_secret_last>1.5</time_secret_last>"
                                                     "<bonus_score>50</bonus_score><inventory_obj>key</inventory_obj>"
                                                     "<manual_render>1</manual_render><under_gui>1</under_gui>",
                                                     "<click_type>1</click_type><sub_object>2</sub_object><layer>9</layer>"
                                                     "<loop>1</loop>"),
                                      SceneObjectXml("glow", 1, 300, 300, "<anim_idle>2</anim_idle><anim_begin>0.5</anim_begin>")}),
                       SceneFieldXml(5, 512, 0, 1023, 767, {})}));
    THOScene original;
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml", &original));
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    World().CreateWorldObject("panel", WorldObjectType::Gui, &const_cast<WorldField&>(World().Fields().at(2)), 50, false);

    const std::string saved = SavedText();
    EXPECT_EQ(saved.find("panel"), std::string::npos) << "the GUI object is left out";
    World().ClearFields();
    ASSERT_TRUE(LoadSceneStateFromBuffer(saved.c_str()));
    THOScene again;
    CaptureSceneState(&again);

    original.fields[0].objects[0].under_gui = false;  // never placed
    EXPECT_EQ(again, original);
    ASSERT_EQ(again.fields.size(), 2u);
    EXPECT_TRUE(again.fields[1].objects.empty());
    // An empty optional list is not written.
    TiXmlDocument document;
    ASSERT_TRUE(ParseXmlText(saved.c_str(), &document));
    const TiXmlElement* empty = document.RootElement()->FirstChildElement("fields")->LastChild("field")->ToElement();
    EXPECT_STREQ(empty->FirstChildElement("index")->GetText(), "5");
    EXPECT_EQ(empty->FirstChildElement("objects"), nullptr);
}

TEST_F(ScenePlacement, CapturingANullObjectLeavesTheRecordAlone)
{
    THOObject record;
    record.name = "kept";
    record.under_gui = true;
    CaptureObjectState(&record, nullptr);
    EXPECT_EQ(record.name, "kept");
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 10, 20);
    ASSERT_NE(red, nullptr);
    CaptureObjectState(&record, red);
    EXPECT_EQ(record.name, "red");
    EXPECT_EQ(record.type, WorldObjectType::Sprite);
    EXPECT_TRUE(record.under_gui) << "under_gui is not captured";
}

// The layout of the physics levels saved at Go is a file of the player's user folder, whose path is absolute for
// every real player: it is written and read there, never by the data folder's rules (which refuse it).
TEST_F(ScenePlacement, ASceneInAnAbsoluteUserFolderIsWrittenAndReadBack)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/user_scene_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/game.xml";
    ASSERT_TRUE(fs::path(path).is_absolute());
    WorldField* field = AddField(3, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 120, 80), nullptr);
    EXPECT_FALSE(SaveSceneStateFile(path.c_str())) << "outside the data folder for its rule";
    ASSERT_TRUE(SaveSceneStateToUserFile(path.c_str()));
    ASSERT_TRUE(fs::exists(path));

    World().ClearFields();
    ASSERT_TRUE(LoadSceneStateFromUserFile(path.c_str()));
    EXPECT_EQ(NamesIn(3), std::vector<std::string>{"red"});
    // A file that cannot be read leaves the world as it is.
    EXPECT_FALSE(LoadSceneStateFromUserFile((std::string(pattern) + "/none.xml").c_str()));
    EXPECT_EQ(NamesIn(3), std::vector<std::string>{"red"});
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
