// The hidden-object scene document: member order, the failures that empty a list, writing and reading back.
#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "SceneFormat.h"
#include "XmlTestUtil.h"

namespace {

THOObject Object(const char* name, int type, float x, float y)
{
    THOObject o;
    o.name = name;
    o.type = type;
    o.position = {x, y};
    return o;
}

// Two fields, objects with every member set in one place or another; a field without objects.
THOScene RichScene()
{
    THOObject vase = Object("vase", WorldObjectType::Sprite, 12.5f, 40);
    vase.rotation = 0.25f;
    vase.hide = true;
    vase.click_type = 1;
    vase.sub_object = 1;
    vase.layer = 51;
    vase.hide_type = 1;
    vase.receiver_mutex = 2;
    vase.combi_mutex = 3;
    vase.inventory_obj = "key";
    vase.manual_render = true;
    vase.under_gui = true;
    THOObject cell = Object("cell", WorldObjectType::Match3Cell, 100, 200);
    cell.anim_idle = 1.5f;
    cell.anim_begin = 0.75f;
    THOObject secret = Object("coin", WorldObjectType::Animated, 300, 400);
    secret.hide_object_mutex = 4;
    secret.time_secret_last = 6;
    secret.bonus_score = 50;
    THOObject movie = Object("candle", WorldObjectType::Movie, 500, 600);
    movie.loop = true;
    movie.layer = 3;
    THOObject finder = Object("chest", WorldObjectType::Sprite, 1, 2);
    finder.hide_mutex_secret = 4;

    TWorldField left;
    left.index = 0;
    left.rect = {0, 0, 511, 767};
    left.objects = {vase, cell, secret};
    TWorldField right;
    right.index = 2;
    right.rect = {512, 0, 1023, 767};
    right.objects = {movie, finder};
    TWorldField empty;
    // The indices 0, 2 and 5 do not match the positions in the list, so a reader that numbered the
    // fields itself would be caught. The negative coordinates below check that signs survive too.
    empty.index = 5;
    empty.rect = {-10, -20, 30, 40};
    THOScene scene;
    scene.fields = {left, right, empty};
    return scene;
}

}  // namespace

TEST(SceneFormat, MisplacedPositionResetsTheMembersItPassesAndFailsAtRotation)
{
    THOObject object;
    // The 7s and the true flag make a reset visible. These four members belong between "name" and
    // "position", so finding "position" straight after the name passes over them and sets each to
    // its empty value, although "click_type" does occur later in the text.
    object.click_type = 7;
    object.sub_object = 7;
    object.layer = 7;
    object.loop = true;
    object.rotation = 9;
    EXPECT_FALSE(ReadRecordText("<object><name>clock</name><position><x>30</x><y>40</y></position>"
                                "<click_type>1</click_type><rotation>0.5</rotation><hide>0</hide><type>0</type>"
                                "</object>",
                                &object));
    EXPECT_EQ(object.name, "clock");
    EXPECT_EQ(object.click_type, 0);
    EXPECT_EQ(object.sub_object, 0);
    EXPECT_EQ(object.layer, 0);
    EXPECT_FALSE(object.loop);
    EXPECT_EQ(object.position, hgeVector(30, 40));
    EXPECT_EQ(object.rotation, 9.0f);  // the misplaced "click_type" stands where "rotation" is required

    // In a document the failing object empties its field's object list; the field and the others stay.
    InFolder in(FixtureFolder("formats"));
    THOScene scene;
    // The load succeeds although one object fails, because the failure stops at the object list,
    // which a field may do without.
    ASSERT_TRUE(LoadSceneDocument("misplaced_position.xml", &scene));
    ASSERT_EQ(scene.fields.size(), 2u);
    EXPECT_EQ(scene.fields[0].index, 0);
    EXPECT_TRUE((scene.fields[0].rect == TRECT{0, 0, 511, 767}));
    EXPECT_TRUE(scene.fields[0].objects.empty());
    ASSERT_EQ(scene.fields[1].objects.size(), 1u);
    // A reference into the scene's own list, valid only while that list is not changed.
    const THOObject& lamp = scene.fields[1].objects[0];
    EXPECT_EQ(lamp.name, "lamp");
    EXPECT_EQ(lamp.click_type, 2);
    EXPECT_EQ(lamp.position, hgeVector(600, 300));
    EXPECT_EQ(lamp.rotation, 1.5f);
    EXPECT_TRUE(lamp.hide);
    EXPECT_EQ(lamp.type, 1);
}

TEST(SceneFormat, WrittenSceneReadsBackEqual)
{
    InFolder in;
    const THOScene written = RichScene();
    ASSERT_TRUE(SaveSceneDocument("scene.xml", written));
    THOScene read;
    ASSERT_TRUE(LoadSceneDocument("scene.xml", &read));
    EXPECT_TRUE(read == written);

    // Optional members holding empty values are left out; required ones are always written.
    const std::string text = WriteRecordText(written, kSceneRoot);
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<Scene>", 0), 0u) << text;
    // The third field has no objects, and its list is left out instead of being written with size
    // 0.
    EXPECT_EQ(text.find("<objects size=\"0\""), std::string::npos) << text;
    // The text is cut down to the chest alone. Other objects, such as the vase, do write
    // "click_type" and "layer", and a search of the whole scene would find theirs.
    const std::string chest = text.substr(text.find("<name>chest</name>"));
    const std::string chestObject = chest.substr(0, chest.find("</object>"));
    for (const char* absent : {"click_type", "layer", "loop", "anim_idle", "under_gui", "inventory_obj"})
        EXPECT_EQ(chestObject.find(absent), std::string::npos) << absent;
    // Zeros are written here because a reader fails when one of these members is missing.
    for (const char* present : {"<rotation>0</rotation>", "<hide>0</hide>", "<type>0</type>"})
        EXPECT_NE(chestObject.find(present), std::string::npos) << present;
}

TEST(SceneFormat, RequiredMembersDecideWhatAFailureEmpties)
{
    const std::string rect = "<rect><left>0</left><top>0</top><right>9</right><bottom>9</bottom></rect>";
    const std::string object = "<object><name>a</name><position><x>1</x><y>1</y></position>"
                               "<rotation>0</rotation><hide>0</hide><type>0</type></object>";
    // Only the last required member is missing, so everything before it is read successfully and
    // the failure comes at the very end of the object.
    const std::string noType = "<object><name>a</name><position><x>1</x><y>1</y></position>"
                               "<rotation>0</rotation><hide>0</hide></object>";
    auto field = [&](const std::string& objects) {
        return "<field><index>3</index>" + rect + objects + "</field>";
    };
    struct Case {
        const char* what;
        std::string xml;
        bool loads;
        size_t fields;
        size_t objects;  // of the first field
    };
    // A failure travels up until it meets an optional member. An object without "type" empties its
    // field's list, including the good object after it, and the next field keeps its own. A field
    // without "rect" fails the list of fields, which the scene requires, so the whole read fails.
    // A missing size attribute does no harm, as most of these lists have none.
    const Case cases[] = {
        {"no items", "<Scene><fields size=\"0\"/></Scene>", true, 0, 0},
        {"field without objects", "<Scene><fields>" + field("") + "</fields></Scene>", true, 1, 0},
        {"field without rect", "<Scene><fields><field><index>3</index></field></fields></Scene>", false, 0, 0},
        {"object without type empties its field's list",
         "<Scene><fields>" + field("<objects>" + noType + object + "</objects>") + field("<objects>" + object +
                                                                                            "</objects>") +
             "</fields></Scene>",
         true, 2, 0},
        {"objects in order", "<Scene><fields>" + field("<objects>" + object + object + "</objects>") +
                                 "</fields></Scene>",
         true, 1, 2},
        {"no fields element", "<Scene/>", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THOScene scene;
        EXPECT_EQ(ReadRecordText(c.xml, &scene), c.loads);
        // Asserted because the checks below index the fields.
        ASSERT_EQ(scene.fields.size(), c.fields);
        if (c.fields) {
            EXPECT_EQ(scene.fields[0].objects.size(), c.objects);
        }
        // Only the case with the failing object has a second field. It shows that the damage stays
        // within the first.
        if (c.fields > 1) {
            EXPECT_EQ(scene.fields[1].objects.size(), 1u);
        }
    }
}

TEST(SceneFormat, DocumentRootMustBeSceneExactly)
{
    InFolder in;
    // Starts filled, so that a refused document which cleared or partly overwrote the record would
    // be noticed.
    THOScene kept = RichScene();
    TiXmlDocument document;
    // Written by the same code as a real scene, with only the first letter of the root in lower
    // case.
    BuildXmlDocument(&document, "scene", THOScene());
    ASSERT_TRUE(SaveXmlFile(document, "lower.xml"));
    EXPECT_FALSE(LoadSceneDocument("lower.xml", &kept));
    EXPECT_TRUE(kept == RichScene());
    EXPECT_FALSE(LoadSceneDocument("missing.xml", &kept));
    EXPECT_FALSE(LoadSceneDocument(nullptr, &kept));
}

TEST(SceneFormat, SampleDefaultSceneLoads)
{
    InFolder in(SampleDataFolder());
    THOScene scene;
    ASSERT_TRUE(LoadSceneDocument("data/maps/default.xml", &scene));
    ASSERT_EQ(scene.fields.size(), 2u);
    ASSERT_EQ(scene.fields[0].objects.size(), 2u);
    ASSERT_EQ(scene.fields[1].objects.size(), 2u);
    EXPECT_EQ(scene.fields[0].objects[1].type, WorldObjectType::Animated);
    EXPECT_EQ(scene.fields[0].objects[1].anim_begin, 0.5f);
    // Both objects in this field carry the number 4, one as the object's mutex and the other as
    // the secret's, so each must land in its own member.
    EXPECT_EQ(scene.fields[1].objects[0].hide_object_mutex, 4);
    EXPECT_EQ(scene.fields[1].objects[1].hide_mutex_secret, 4);
    EXPECT_TRUE((scene.fields[1].rect == TRECT{512, 0, 1023, 767}));
}
