// Scene files and saved scene texts placed into the hidden-object world and captured back: what a load empties
// or replaces, what a capture leaves out, and the round trip of a find game's saved state.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "ScenePlacer.h"
#include "WorldTestUtil.h"
#include "XmlDocument.h"

namespace {

// Places small generated scenes into the shared hidden-object world and checks what stands there
// afterwards. The fixture declares two descriptions, the sprite "red" and the animation "glow",
// and the tests write scenes naming them into the in-memory file system or pass them on as text. A
// scene file takes the place of the whole world and leaves it empty when refused, while a saved
// text touches just the fields it names and changes nothing when refused. Because the world
// outlives a single load, tests clear it between cases and compare the count of live objects to
// tell destroyed objects from leaked ones.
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
        // Starts at an impossible length, so a save that never sets it is not mistaken for an
        // empty text.
        int length = -1;
        EXPECT_TRUE(SaveSceneStateToBuffer(&text, &length));
        // The save hands over an array that the caller must free with delete[]. The holder frees
        // it on return, after the string has copied its characters.
        std::unique_ptr<char[]> owned(text);
        // The failed expectation above does not stop the function, so a null text is still handled
        // here and becomes an empty string.
        return text ? std::string(text, static_cast<size_t>(length)) : std::string();
    }

    // Looks a field up by its own index, not by its place in the list: NamesIn(3) works in a world
    // whose one field is number 3. An index that is not there throws, which fails the test. An
    // object without a description counts as an empty name, so it still shows in a comparison.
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
    // Counted before the object is placed, so a return to this number proves that the load
    // destroyed it.
    const int before = CWorldObject::LiveCount();
    WorldField* field = AddField(3, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
    std::string lower = SceneXml({SceneFieldXml(0, 0, 0, 9, 9, {SceneObjectXml("red", 0, 1, 1)})});
    // Renames the root in both its tags, so the text stays well-formed and differs from a scene by
    // one letter's case. The closing name begins 6 characters from the end, five letters and the
    // bracket, which holds as long as the text ends with the closing tag. The new name is as long
    // as the old one, so the size does not shift between the two replacements.
    lower.replace(1, 5, "scene").replace(lower.size() - 6, 5, "scene");
    vfs_.Add("Data/Test/lower.xml", lower);
    for (const char* path : {"Data/Test/none.xml", "Data/Test/lower.xml"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadSceneStateFile(path));
        EXPECT_TRUE(World().Fields().empty());
        EXPECT_EQ(CWorldObject::LiveCount(), before) << "the objects were destroyed, not dropped";
    }
}

namespace {

// The log lines written while the function runs.
template <class F>
std::vector<std::string> LogOf(F run)
{
    std::vector<std::string> log;
    // The sink writes into a local of this function, so it must be taken off before the return. It
    // is reset to none, not to an earlier sink, so calls cannot be nested.
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    run();
    g_Hge->System_SetLogSink(nullptr);
    return log;
}

// Looks for the text inside single lines; a message spread over two log lines is not found.
bool Says(const std::vector<std::string>& log, const std::string& text)
{
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(ScenePlacement, UnknownElementsAreSkippedWhereverTheyStandAndNamedInTheLog)
{
    const std::string red = SceneObjectXml("red", 0, 100, 100);
    const std::string glow = SceneObjectXml("glow", 1, 50, 50);
    // Each case puts one unknown element at another depth. The root case cuts the 7 characters of
    // the opening Scene tag and writes its own, followed by the note. The position case replaces
    // zero characters, which inserts the note before the first x; the text is generated twice, and
    // the offset found in one copy fits the other.
    const struct {
        const char* where;
        std::string xml;
    } cases[] = {
        {"in the root", "<Scene><note/>" + SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red, glow})}).substr(7)},
        {"in a field before its objects",
         SceneXml({"<field><index>0</index><rect><left>0</left><top>0</top><right>511</right><bottom>767</bottom>"
                   "</rect><note/><objects>" + red + glow + "</objects></field>"})},
        {"in an object", SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {SceneObjectXml("red", 0, 100, 100, "",
                                                                                      "<note>x</note>"), glow})})},
        {"among the objects", SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red, "<note/>", glow})})},
        {"in a position", SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red, glow})}).replace(
                              SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red, glow})}).find("<x>"), 0, "<note/>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        vfs_.Add("Data/Test/extra.xml", c.xml);
        bool loaded = false;
        const auto log = LogOf([&] { loaded = LoadSceneStateFile("Data/Test/extra.xml"); });
        ASSERT_TRUE(loaded);
        EXPECT_EQ(NamesIn(0), (std::vector<std::string>{"red", "glow"})) << "nothing after it is lost";
        EXPECT_TRUE(Says(log, "Scene Data/Test/extra.xml: unknown elements skipped: <note> at line 1")) << c.xml;
        // Emptied so that the names checked next can come from the saved text alone and not from
        // the file load before it.
        World().ClearFields();
        loaded = false;
        const auto saved = LogOf([&] { loaded = LoadSceneStateFromBuffer(c.xml.c_str()); });
        EXPECT_TRUE(loaded);
        EXPECT_EQ(NamesIn(0), (std::vector<std::string>{"red", "glow"}));
        EXPECT_TRUE(Says(saved, "unknown elements skipped"));
        World().ClearFields();
    }
}

TEST_F(ScenePlacement, ASceneThatCannotBeReadWholeIsRefusedAndSaysWhy)
{
    const std::string red = SceneObjectXml("red", 0, 100, 100);
    const std::string whole = SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red})});
    std::vector<std::string> many;
    // The loop includes the limit itself, so it makes one object too many: 4097 for a limit of
    // 4096.
    for (size_t k = 0; k <= kMaxSceneObjects; ++k) many.push_back(red);
    // The three large positions fail at different widths: 1e30 still fits a float, 1e308 fits a
    // double but no float, and -1e309 overflows even a double. The last two are written over the
    // 10 characters of a coordinate such as 100.000000, since the helper's own number could not
    // hold them.
    const struct {
        const char* what;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"not XML", "just words", "not XML or cut short"},
        {"cut", whole.substr(0, whole.size() / 2), "not XML or cut short"},
        {"an object without its type",
         SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {red, "<object><name>red</name><position><x>1</x><y>1</y>"
                                                          "</position><rotation>0</rotation><hide>0</hide></object>"})}),
         "2 of its objects lack a member"},
        {"too many objects", SceneXml({SceneFieldXml(0, 0, 0, 511, 767, many)}),
         "4097 objects, more than the 4096 a scene may hold"},
        {"a position of 1e30", SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {SceneObjectXml("red", 0, 1e30f, 1)})}),
         "outside the world"},
        {"a position of 1e308", std::string(whole).replace(whole.find("<y>") + 3, 10, "1e308"), "outside the world"},
        {"a position of -1e309", std::string(whole).replace(whole.find("<x>") + 3, 10, "-1e309"), "outside the world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vfs_.Add("Data/Test/broken.xml", c.xml);
        // The world holds an object before the load, so an empty world afterwards shows that the
        // refused file cleared it.
        WorldField* field = AddField(3, 0, 0, 1023, 767);
        ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
        // Starts as true, so the false expected below has to come from the load itself.
        bool loaded = true;
        const auto log = LogOf([&] { loaded = LoadSceneStateFile("Data/Test/broken.xml"); });
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(World().Fields().empty()) << "nothing of it placed";
        EXPECT_TRUE(Says(log, "Scene Data/Test/broken.xml cannot be read: ")) << (log.empty() ? "" : log[0]);
        EXPECT_TRUE(Says(log, c.reason)) << (log.empty() ? "" : log.back());

        // The refused file has emptied the world, so the field and its object are set up again for
        // the saved text, which must leave them alone.
        field = AddField(3, 0, 0, 1023, 767);
        ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
        loaded = true;
        const auto saved = LogOf([&] { loaded = LoadSceneStateFromBuffer(c.xml.c_str()); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(NamesIn(3), std::vector<std::string>{"red"}) << "a saved state refused changes nothing";
        EXPECT_TRUE(Says(saved, "Scene state saved in the progress cannot be read: "));
        // The saved text left field 3 in place, and the next case adds that field anew.
        World().ClearFields();
    }
}

TEST_F(ScenePlacement, ASceneTextReplacesTheObjectsOfTheFieldsItNamesOnly)
{
    const std::string text =
        SceneXml({SceneFieldXml(0, 0, 0, 511, 767, {SceneObjectXml("red", 0, 100, 100), SceneObjectXml("glow", 1, 50, 50)})});
    WorldField* kept = AddField(1, 512, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(kept, "red", 600, 100), nullptr);
    // Taken with the kept object already placed, so it is included in the count.
    const int before = CWorldObject::LiveCount();

    ASSERT_TRUE(LoadSceneStateFromBuffer(text.c_str()));
    // Loading the same text twice shows replacement: two objects come, the first two go, and the
    // count ends at before + 2 instead of before + 4.
    ASSERT_TRUE(LoadSceneStateFromBuffer(text.c_str()));
    EXPECT_EQ(NamesIn(0), (std::vector<std::string>{"red", "glow"}));
    EXPECT_EQ(NamesIn(1), std::vector<std::string>{"red"}) << "a field the text does not name keeps its objects";
    EXPECT_EQ(CWorldObject::LiveCount(), before + 2) << "the first load's objects were destroyed";

    vfs_.Add("Data/Test/scene.xml", text);
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    EXPECT_EQ(World().Fields().size(), 1u) << "a scene file replaces the whole world";
    // The kept object goes with its field and the two of the scene remain: before - 1 + 2.
    EXPECT_EQ(CWorldObject::LiveCount(), before + 1);
}

TEST_F(ScenePlacement, TextsThatAreNoSceneChangeNothing)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 100, 100), nullptr);
    // Names field 0 with no objects, so if the wrong root were accepted, the object placed above
    // would vanish.
    const std::string wrongRoot = "<Serialize>" + SceneFieldXml(0, 0, 0, 9, 9, {}) + "</Serialize>";
    // The cast gives the null the same type as the other entries, without which the list's element
    // type could not be deduced.
    for (const char* text : {static_cast<const char*>(nullptr), "", "<Scene><fields size=\"1\">", wrongRoot.c_str()}) {
        SCOPED_TRACE(text ? text : "null");
        EXPECT_FALSE(LoadSceneStateFromBuffer(text));
        ASSERT_EQ(World().Fields().size(), 1u);
        EXPECT_EQ(World().Fields().at(0).objects.size(), 1u);
    }
    // An arbitrary value that a refused save must leave untouched.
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
    // The first load fills a record with what the file says, and the second places the same file
    // into the world. The record is the yardstick for the whole round trip.
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml", &original));
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    // Added to field 2 beside the scene's own objects, so the save has something to leave out. The
    // cast is needed because the world gives its fields out as const.
    World().CreateWorldObject("panel", WorldObjectType::Gui, &const_cast<WorldField&>(World().Fields().at(2)), 50, false);

    const std::string saved = SavedText();
    EXPECT_EQ(saved.find("panel"), std::string::npos) << "the GUI object is left out";
    World().ClearFields();
    ASSERT_TRUE(LoadSceneStateFromBuffer(saved.c_str()));
    THOScene again;
    CaptureSceneState(&again);

    // The file sets this flag, but placing does not carry it into the world, so the capture cannot
    // give it back. It is cleared in the yardstick to let the remaining members be compared.
    original.fields[0].objects[0].under_gui = false;  // never placed
    EXPECT_EQ(again, original);
    ASSERT_EQ(again.fields.size(), 2u);
    EXPECT_TRUE(again.fields[1].objects.empty());
    // An empty optional list is not written.
    TiXmlDocument document;
    ASSERT_TRUE(ParseXmlText(saved.c_str(), &document));
    const TiXmlElement* empty = document.RootElement()->FirstChildElement("fields")->LastChild("field")->ToElement();
    // Makes sure that the last field is the empty number 5 before its missing list is checked,
    // since field 2 has objects.
    EXPECT_STREQ(empty->FirstChildElement("index")->GetText(), "5");
    EXPECT_EQ(empty->FirstChildElement("objects"), nullptr);
}

TEST_F(ScenePlacement, CapturingANullObjectLeavesTheRecordAlone)
{
    THOObject record;
    record.name = "kept";
    // Set against the default so that a capture writing this member would be noticed, both with
    // the null object and with the real one.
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
    // A writable array, because mkdtemp replaces the X characters in place; afterwards it holds
    // the real folder's path.
    char pattern[] = "/tmp/user_scene_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/game.xml";
    ASSERT_TRUE(fs::path(path).is_absolute());
    WorldField* field = AddField(3, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "red", 120, 80), nullptr);
    EXPECT_FALSE(SaveSceneStateFile(path.c_str())) << "outside the data folder for its rule";
    ASSERT_TRUE(SaveSceneStateToUserFile(path.c_str()));
    ASSERT_TRUE(fs::exists(path));

    // Emptied so that the object found below must have come from the file.
    World().ClearFields();
    ASSERT_TRUE(LoadSceneStateFromUserFile(path.c_str()));
    EXPECT_EQ(NamesIn(3), std::vector<std::string>{"red"});
    // A file that cannot be read leaves the world as it is.
    EXPECT_FALSE(LoadSceneStateFromUserFile((std::string(pattern) + "/none.xml").c_str()));
    EXPECT_EQ(NamesIn(3), std::vector<std::string>{"red"});
    std::error_code ec;
    // This overload reports a failure through the error code instead of throwing, so a folder that
    // cannot be removed does not fail the test.
    fs::remove_all(pattern, ec);
}
