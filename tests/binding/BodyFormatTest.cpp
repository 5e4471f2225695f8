// Body descriptions and instrument body files: every member, the optional members around "enable", shapes
// written by kind, the list and file loaders through the file-system module and the naming of nested templates.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BodyFormat.h"
#include "FormatTestUtil.h"
#include "PhysicsFormatTestUtil.h"
#include "VfsInterface.h"
#include "XmlTestUtil.h"
#include "b2Shape.h"

namespace {

// A file-system module that serves the files of the physics fixture folder, and texts put in by a test.
std::map<std::string, std::string> g_extraFiles;
// How often each path was asked for. It is counted before the lookup, so a request that finds
// nothing is counted too.
std::map<std::string, int> g_requests;
// Calls of FixtureFree, compared with the number of buffers handed out to show that the loaders
// give back what they take.
int g_frees = 0;

// Looks in g_extraFiles first and then in the physics fixture folder. Returns null when neither
// has the path, and leaves *size unwritten then. The buffer comes from new[] and passes to the
// caller, who must return it through FixtureFree.
void* FixtureLoad(const char* path, DWORD* size)
{
    ++g_requests[path];
    std::string bytes;
    if (auto it = g_extraFiles.find(path); it != g_extraFiles.end()) {
        bytes = it->second;
    } else {
        std::ifstream in(FixtureFolder("physics") + "/" + path, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    // One byte more than the content, for a closing zero that *size does not count: a file of 10
    // bytes gives a buffer of 11 and a size of 10.
    char* buffer = new char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    buffer[bytes.size()] = 0;
    if (size) *size = static_cast<DWORD>(bytes.size());
    return buffer;
}

// Sets the caller's pointer to null after the release, so a repeated call through it would delete
// null, which does nothing, but would still raise the count.
void FixtureFree(void** buffer)
{
    ++g_frees;
    delete[] static_cast<char*>(*buffer);
    *buffer = nullptr;
}

// Filled by position: load is the first slot and free the third. The other slots are null, so the
// loaders under test have to manage with these two.
VfsInterface g_fixtureVfs = {FixtureLoad, nullptr, FixtureFree, nullptr, nullptr, nullptr, nullptr};

// Puts the fixture module into the global g_Vfs for one test and restores the earlier pointer
// afterwards. The extra files and both counters are cleared in SetUp, so the numbers a test
// compares are its own.
class InstrumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_extraFiles.clear();
        g_requests.clear();
        g_frees = 0;
        previous_ = g_Vfs;
        g_Vfs = &g_fixtureVfs;
    }
    void TearDown() override { g_Vfs = previous_; }

    VfsInterface* previous_ = nullptr;
};

// The fixture body shared by the tests of reading, writing back and listing; FixtureLoad finds it
// under the physics fixture folder.
const char* const kLever = "Data/Scripts/Objects/Bodies/lever.xml";

// The required physics members of a body, all zero.
const char* const kPhysicsZero =
    "<ang_damping>0</ang_damping><ang_velocity>0</ang_velocity><center x=\"0\" y=\"0\"/><flags>0</flags>"
    "<force x=\"0\" y=\"0\"/><I>0</I><invI>0</invI><invMass>0</invMass><lin_damping>0</lin_damping>"
    "<lin_velocity x=\"0\" y=\"0\"/><mass>0</mass><pos x=\"0\" y=\"0\"/><pos0 x=\"0\" y=\"0\"/>"
    "<R><clmn1 x=\"0\" y=\"0\"/><clmn2 x=\"0\" y=\"0\"/></R><rot>0</rot><rot0>0</rot0><sleep_time>0</sleep_time>"
    "<torque>0</torque><material_id>0</material_id>";

// Makes the pointer-typed ids of the records from plain numbers. They are compared as values and
// must not be dereferenced.
void* Id(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

}  // namespace

// Compares one full file with its known numbers. The size checks are ASSERTs because the lines
// after them index into the vectors, and an EXPECT would carry on past the end of a list that came
// out too short.
TEST_F(InstrumentFilesTest, RepresentativeBodyFileReadsEveryMember)
{
    TBodyDesc b;
    ASSERT_TRUE(LoadBodyFile(kLever, &b));
    EXPECT_EQ(b.id, Id(1));
    EXPECT_EQ(b.type_name, "lever");
    EXPECT_EQ(b.name, "Lever 1");
    EXPECT_EQ(b.ang_damping, 0.5f);
    EXPECT_EQ(b.ang_velocity, -1.25f);
    EXPECT_EQ(b.center, b2Vec2(3, -4));
    EXPECT_EQ(b.flags, kBodyFlagAllowSleep | kBodyFlagAsleep);
    EXPECT_EQ(b.force, b2Vec2(10, 20));
    EXPECT_EQ(b.I, 1500.0f);
    EXPECT_EQ(b.invI, 0.000666667f);
    EXPECT_FLOAT_EQ(b.invMass, 0.01f);
    EXPECT_EQ(b.lin_damping, 0.25f);
    EXPECT_EQ(b.lin_velocity, b2Vec2(7, -8));
    EXPECT_EQ(b.mass, 100.0f);
    EXPECT_EQ(b.pos, b2Vec2(1000, 2000));
    EXPECT_EQ(b.pos0, b2Vec2(999, 1999));
    EXPECT_TRUE(b.R == b2Mat22(b2Vec2(1, 0), b2Vec2(0, 1)));
    EXPECT_EQ(b.rot, 0.125f);
    EXPECT_EQ(b.rot0, 0.0625f);
    EXPECT_EQ(b.sleep_time, 1.5f);
    EXPECT_EQ(b.torque, -30.0f);
    EXPECT_EQ(b.material_id, 4);
    EXPECT_EQ(b.category, 2);
    EXPECT_FALSE(b.enable);
    EXPECT_EQ(b.save_id, Id(0xABCD));
    EXPECT_EQ(b.save_parrent_id, Id(0x1234));
    EXPECT_EQ(b.save_linker_body_id, Id(0x5678));
    EXPECT_TRUE(b.body_static);
    EXPECT_EQ(b.entity.body_sprite, "spt_lever");
    EXPECT_EQ(b.entity.setting_radius, 45.0f);
    ASSERT_EQ(b.entity.abilities.size(), 1u);
    EXPECT_EQ(b.entity.abilities[0].param1, "2");
    EXPECT_EQ(b.entity.explode, "crash_wood");
    EXPECT_EQ(b.entity.render_prior, 9);  // the file alone, without the list, keeps its own

    ASSERT_EQ(b.Shapes.size(), 2u);
    const TShapeDesc& circle = b.Shapes[0];
    EXPECT_EQ(circle.type, e_circleShape);
    EXPECT_EQ(circle.pos, b2Vec2(1003, 1996));
    EXPECT_FLOAT_EQ(circle.friction, 0.6f);
    EXPECT_FLOAT_EQ(circle.restitution, 0.1f);
    EXPECT_EQ(circle.max_radius, 20.0f);
    EXPECT_EQ(circle.CBits, 2);
    // 65533 is 0xFFFD, the low sixteen bits without the 2 that CBits holds. It has to come back
    // positive; a signed 16-bit read would give -3.
    EXPECT_EQ(circle.MBits, 65533);
    EXPECT_EQ(circle.group_index, -3);
    EXPECT_EQ(circle.user_data, Id(0xC0FFEE));
    EXPECT_EQ(circle.data_circle.local_pos, b2Vec2(3, -4));
    EXPECT_EQ(circle.data_circle.radius, 20.0f);
    // A shape fills only the block of its own kind. The circle has no vertices, and the box below
    // has an untouched data_circle.
    EXPECT_TRUE(circle.data_poly.Vertices.empty());
    const TShapeDesc& box = b.Shapes[1];
    EXPECT_EQ(box.type, e_polyShape);
    // A quarter turn, with columns (0, 1) and (-1, 0). Unlike the identity matrix of the body, it
    // would show swapped columns or a lost sign.
    EXPECT_TRUE(box.R == b2Mat22(b2Vec2(0, 1), b2Vec2(-1, 0)));
    ASSERT_EQ(box.data_poly.Vertices.size(), 4u);
    EXPECT_EQ(box.data_poly.Vertices[2], b2Vec2(10, 10));
    EXPECT_TRUE(box.data_circle == TCircleShapeDesc());

    EXPECT_TRUE(b.speed_calc);
    ASSERT_EQ(b.bodies.size(), 2u);
    EXPECT_EQ(b.bodies[0].type_name, "handle");  // named by the library's loader, not by the file read
    EXPECT_EQ(b.bodies[0].flags, kBodyFlagAllowSleep);
    ASSERT_EQ(b.bodies[1].bodies.size(), 1u);
    EXPECT_EQ(b.bodies[1].bodies[0].id, Id(4));
    ASSERT_EQ(b.joints.size(), 2u);
    EXPECT_EQ(b.joints[0].type, e_revoluteJoint);
    // The joint's end is typed as a b2Body pointer, but after a read it still holds the id from
    // the file, here 2, and points at no body.
    EXPECT_EQ(b.joints[0].id_body2, reinterpret_cast<b2Body*>(2));
    EXPECT_EQ(b.joints[0].data_revolute.lower_ang, -0.5f);
    EXPECT_EQ(b.joints[1].id_body1, kGroundBodyIdentity);
    EXPECT_EQ(b.joints[1].data_distance.length, 250.0f);
    EXPECT_EQ(b.joints[1].data_distance.springSegments, 12);
    // Actions are kept as the text in the file, without a check: "jump" stays in the list although
    // FindBodyAction has no index for it.
    EXPECT_EQ(b.actions, (std::vector<std::string>{"link", "jump", "leftrotation"}));
    EXPECT_TRUE(b.mirror);
}

// The reader goes through the members in schema order. A member whose place is taken by another
// element is reset, while one reached after the last element keeps its default. So a body ending
// with category keeps enable at true, but when mirror comes next it stands where enable belongs
// and enable becomes false.
TEST(BodyFormat, EnableKeepsItsDefaultOnlyWhenNothingFollowsItsPlace)
{
    struct Case {
        const char* what;
        std::string tail;  // after the required members
        bool enable;
    };
    // The last case has both a written enable and a later mirror. Member names match without case,
    // so ENABLE is taken in its place and mirror finds nothing to reset.
    const Case cases[] = {
        {"ends with category", "<category>1</category>", true},
        {"ends with the required members", "", true},
        {"entity follows", "<category>1</category><entity><body_sprite>s</body_sprite></entity>", false},
        {"mirror follows", "<mirror>1</mirror>", false},
        {"given", "<enable>0</enable>", false},
        {"given in capitals", "<ENABLE>1</ENABLE><mirror>1</mirror>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBodyDesc b;
        // The tail comes after the required members because a gap among those would fail the read
        // before enable is reached.
        ASSERT_TRUE(ReadRecordText(std::string("<body>") + kPhysicsZero + c.tail + "</body>", &b));
        EXPECT_EQ(b.enable, c.enable);
    }
    // The embedded entity of a new description is zero, look index included; a separate one starts at -1.
    EXPECT_EQ(TBodyDesc().entity.used_render_blocks, 0);
    EXPECT_EQ(TJointDesc().entity.used_render_blocks, 0);
    EXPECT_EQ(TBaseEntityDesc().used_render_blocks, -1);
}

// A missing required member ends the read of its record: what came before it stays read and what
// comes after it is not touched. How far the failure spreads depends on the holder, since a body
// survives the failure of its optional shape list.
TEST(BodyFormat, MissingRequiredMembersFailTheBodyAndItsList)
{
    TBodyDesc b;
    // Set beforehand to tell untouched from reset. The read stops after ang_damping, long before
    // torque, so the 5 has to survive.
    b.torque = 5;
    EXPECT_FALSE(ReadRecordText("<body><type_name>t</type_name><ang_damping>1</ang_damping></body>", &b));
    EXPECT_EQ(b.type_name, "t");
    EXPECT_EQ(b.ang_damping, 1.0f);
    EXPECT_EQ(b.torque, 5.0f);

    // A shape without "user_data" fails the shape list; the body still loads with its shapes as they were.
    TBodyDesc withShapes;
    // The record starts with one shape of friction 3, while the shape in the text has friction 1.
    // Finding 3 afterwards proves that a failed list does not replace the earlier one, not even in
    // part.
    withShapes.Shapes.resize(1);
    withShapes.Shapes[0].friction = 3;
    ASSERT_TRUE(ReadRecordText(std::string("<body>") + kPhysicsZero +
                                   "<Shapes><shape type=\"0\"><pos x=\"0\" y=\"0\"/><R><clmn1 x=\"0\" y=\"0\"/>"
                                   "<clmn2 x=\"0\" y=\"0\"/></R><friction>1</friction><restitution>0</restitution>"
                                   "<max_radius>0</max_radius><CBits>1</CBits><MBits>1</MBits>"
                                   "<group_index>0</group_index></shape></Shapes></body>",
                               &withShapes));
    ASSERT_EQ(withShapes.Shapes.size(), 1u);
    EXPECT_EQ(withShapes.Shapes[0].friction, 3.0f);

    // A shape without its "type" attribute loads, keeping the type it had.
    TShapeDesc shape;
    shape.type = e_polyShape;
    // The same members as in the failing shape above, with user_data added and the type attribute
    // taken away: the attribute may be missing, the member may not.
    ASSERT_TRUE(ReadRecordText("<shape><pos x=\"0\" y=\"0\"/><R><clmn1 x=\"0\" y=\"0\"/><clmn2 x=\"0\" y=\"0\"/></R>"
                               "<friction>1</friction><restitution>0</restitution><max_radius>0</max_radius>"
                               "<CBits>1</CBits><MBits>1</MBits><group_index>0</group_index>"
                               "<user_data>00000001</user_data></shape>",
                               &shape));
    EXPECT_EQ(shape.type, e_polyShape);
    EXPECT_EQ(shape.user_data, Id(1));
}

// Reads the file, writes the record and reads that text again; the two records must agree. The
// text checks then cover what equality cannot show, such as the form of the ids and which blocks
// were written.
TEST_F(InstrumentFilesTest, WrittenBodyReadsBackEqual)
{
    TBodyDesc written;
    ASSERT_TRUE(LoadBodyFile(kLever, &written));
    const std::string text = WriteRecordText(written, kBodyFileRoot);
    TBodyDesc read;
    ASSERT_TRUE(ReadRecordText(text, &read));
    ExpectSameBody(read, written);
    // Ids are written with eight digits, so 1 becomes 00000001. A list carries its length in the
    // size attribute, here 3 for link, jump and leftrotation.
    EXPECT_NE(text.find("<body id=\"00000001\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<actions size=\"3\">"), std::string::npos) << text;

    // Each shape writes the block of its kind only.
    const std::string circle = ElementText(text, "shape");
    // The third argument is where the search starts. From the first closing tag onwards the next
    // shape element is the second one, the box.
    const std::string poly = ElementText(text, "shape", text.find("</shape>"));
    EXPECT_NE(circle.find("<data_circle>"), std::string::npos) << circle;
    EXPECT_EQ(circle.find("<data_poly>"), std::string::npos) << circle;
    EXPECT_NE(poly.find("<data_poly>"), std::string::npos) << poly;
    EXPECT_EQ(poly.find("<data_circle>"), std::string::npos) << poly;
}

// Whether an entity is written depends on some of its members only. Abilities, explode and
// setting_radius are all set here, yet they do not bring the element out by themselves, so such
// values are lost when the body is written.
TEST(BodyFormat, EntityIsLeftOutWhenItsSpritesAndPartsAreEmpty)
{
    TBodyDesc body;
    body.entity.abilities.resize(2);
    body.entity.abilities[0].name = "EOA_FanAbility";
    body.entity.abilities[1].name = "EOA_MineAbility";
    body.entity.explode = "boom";
    body.entity.setting_radius = 30;
    const std::string without = WriteRecordText(body, kBodyFileRoot);
    EXPECT_EQ(without.find("<entity"), std::string::npos) << without;
    // Optional members at their empty value are not written; "enable" true is.
    for (const char* absent : {"<type_name", "<category", "<save_id", "<Shapes", "<bodies", "<actions", "<mirror"})
        EXPECT_EQ(without.find(absent), std::string::npos) << absent;
    EXPECT_NE(without.find("<enable>1</enable>"), std::string::npos) << without;

    // The single change between the two texts. One sprite name brings out the whole entity,
    // including the abilities that were held back before.
    body.entity.shadow_sprite = "sh";
    const std::string with = WriteRecordText(body, kBodyFileRoot);
    EXPECT_NE(with.find("<entity>"), std::string::npos) << with;
    EXPECT_NE(with.find("<ability>"), std::string::npos) << with;
}

TEST_F(InstrumentFilesTest, ListAndBodyFilesComeFromTheModuleOnly)
{
    std::vector<std::string> paths;
    // The list loader returns the paths in file order without trying them, so missing.xml and
    // broken.xml are among the six.
    ASSERT_TRUE(LoadInstrumentList(kInstrumentListPath, &paths));
    EXPECT_EQ(paths, (std::vector<std::string>{
                         kLever, "Data/Scripts/Objects/Bodies/wrong_root.xml", "Data/Scripts/Objects/Bodies/fan.xml",
                         "Data/Scripts/Objects/Bodies/missing.xml", "Data/Scripts/Objects/Bodies/broken.xml",
                         "Data/Scripts/Objects/Bodies/gap.xml"}));

    struct Case {
        const char* what;
        const char* path;
        bool loads;
    };
    // The root's name is matched with its case, although member names are not. gap.xml loads
    // despite its missing members: a true result means that a document with the right root was
    // parsed, not that the record is complete.
    const Case cases[] = {
        {"root named with a capital", "Data/Scripts/Objects/Bodies/wrong_root.xml", false},
        {"not in the module", "Data/Scripts/Objects/Bodies/missing.xml", false},
        {"does not parse", "Data/Scripts/Objects/Bodies/broken.xml", false},
        {"a gap in the required members still loads", "Data/Scripts/Objects/Bodies/gap.xml", true},
        {"no path", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBodyDesc b;
        // A marker that has to survive a failed load, which shows that a refused file leaves the
        // caller's record alone.
        b.type_name = "untouched";
        EXPECT_EQ(LoadBodyFile(c.path, &b), c.loads);
        if (!c.loads) {
            EXPECT_EQ(b.type_name, "untouched");
        }
    }
    // wrong_root.xml, broken.xml and gap.xml each got a buffer, while missing.xml and the null
    // path got none. A buffer therefore has to be freed even when its content is refused.
    EXPECT_EQ(g_frees, 4);  // every buffer the module handed out: the list's and three files'

    // A copy on the disk is never opened: with the module lacking the file, nothing loads.
    InFolder in;
    // The stream is a temporary, closed at the end of this statement, so the text is complete on
    // disk before the loader is called.
    std::ofstream("disk_only.xml") << "<body><type_name>disk</type_name></body>";
    TBodyDesc disk;
    EXPECT_FALSE(LoadBodyFile("disk_only.xml", &disk));
    // The count shows that the loader did ask the module, exactly once, and gave up on its answer.
    EXPECT_EQ(g_requests["disk_only.xml"], 1);
    paths.clear();
    EXPECT_FALSE(LoadInstrumentList("disk_only.xml", &paths));

    // Without a module nothing is read at all.
    g_Vfs = nullptr;
    EXPECT_FALSE(LoadInstrumentList(kInstrumentListPath, &paths));
    EXPECT_FALSE(LoadBodyFile(kLever, &disk));
}

// The instrument library's reading of its list: the listed paths, each readable body file, and the templates of
// its nested bodies; a file's place in the list is its index among the paths (unreadable files count).
namespace {

// One body file that loaded, its place among the listed paths, and copies of its nested bodies
// under their generated names.
struct ListedInstrument {
    int position = 0;
    TBodyDesc body;
    std::vector<std::pair<std::string, TBodyDesc>> child_templates;
};

// Returns false only when the list itself cannot be read. A body file that fails to load is
// skipped without failing the call, so an instrument's position can be larger than its index in
// the vector.
bool ReadListedInstruments(const char* listPath, std::vector<ListedInstrument>* instruments)
{
    std::vector<std::string> paths;
    if (!LoadInstrumentList(listPath, &paths)) return false;
    // Done only after the list has been read, so a failed call leaves the earlier instruments in
    // place.
    instruments->clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        ListedInstrument file;
        if (!LoadBodyFile(paths[i].c_str(), &file.body)) continue;
        file.position = static_cast<int>(i);
        // Changes the nested names inside file.body as well as filling the templates, so it has to
        // run before the record is moved into the vector.
        NameChildTemplates(&file.body, &file.child_templates);
        instruments->push_back(std::move(file));
    }
    return true;
}

}  // namespace

// Six paths give three instruments: lever at position 0, fan at 2 and gap at 5. The files at 1, 3
// and 4 do not load but still take up their numbers.
TEST_F(InstrumentFilesTest, ListedFilesTakeTheirPlaceInTheListAndNameTheirNestedTemplates)
{
    std::vector<ListedInstrument> instruments;
    ASSERT_TRUE(ReadListedInstruments(kInstrumentListPath, &instruments));
    ASSERT_EQ(instruments.size(), 3u);

    const ListedInstrument& lever = instruments[0];
    EXPECT_EQ(lever.position, 0);
    EXPECT_EQ(lever.body.bodies[0].type_name, "lever_chield0_recur0");
    EXPECT_EQ(lever.body.bodies[1].type_name, "lever_chield1_recur0");
    // The name is made of the outermost body's type name, the index among the siblings and the
    // depth. This body is the first child of the second child, so it gets 0 and 1; its parent's
    // index has no part in the name.
    EXPECT_EQ(lever.body.bodies[1].bodies[0].type_name, "lever_chield0_recur1");
    ASSERT_EQ(lever.child_templates.size(), 3u);
    EXPECT_EQ(lever.child_templates[0].first, "lever_chield0_recur0");
    EXPECT_EQ(lever.child_templates[1].first, "lever_chield1_recur0");
    EXPECT_EQ(lever.child_templates[2].first, "lever_chield0_recur1");
    // A template is copied before its own nested bodies are renamed.
    const TBodyDesc& arm = lever.child_templates[1].second;
    EXPECT_EQ(arm.type_name, "lever_chield1_recur0");
    EXPECT_EQ(arm.pos, b2Vec2(1200, 2000));
    ASSERT_EQ(arm.bodies.size(), 1u);
    // The same nested body is still "weight" in this copy, while in lever.body it already bears
    // the name lever_chield0_recur1.
    EXPECT_EQ(arm.bodies[0].type_name, "weight");
    EXPECT_EQ(lever.child_templates[2].second.pos, b2Vec2(1300, 2000));

    // The third file of the list; member names matched without case.
    const ListedInstrument& fan = instruments[1];
    EXPECT_EQ(fan.position, 2);
    EXPECT_EQ(fan.body.type_name, "fan");
    EXPECT_EQ(fan.body.entity.body_sprite, "spt_fan");
    EXPECT_EQ(fan.body.mass, 2.5f);
    EXPECT_EQ(fan.body.category, 3);
    EXPECT_FALSE(fan.body.enable);  // missing before "entity"
    EXPECT_TRUE(fan.child_templates.empty());

    const ListedInstrument& gap = instruments[2];
    EXPECT_EQ(gap.position, 5);
    EXPECT_EQ(gap.body.type_name, "gap");
    EXPECT_EQ(gap.body.ang_velocity, 2.0f);
    EXPECT_EQ(gap.body.mass, 0.0f);  // after the gap: not read

    // Here the list is absent, which fails the whole read, unlike a body file that is absent.
    EXPECT_FALSE(ReadListedInstruments("Data/missing_list.xml", &instruments));
}

// FindBodyAction compares whole names with their case and returns an index, or -1 for a name it
// does not know. ChildTemplateName puts its numbers in without padding and accepts an empty base
// name.
TEST(BodyFormat, ActionNamesAndTemplateNames)
{
    EXPECT_EQ(FindBodyAction("leftrotation"), 0);
    EXPECT_EQ(FindBodyAction("link"), 3);
    EXPECT_EQ(FindBodyAction("mirror"), 5);
    EXPECT_EQ(FindBodyAction("jump"), -1);
    EXPECT_EQ(FindBodyAction("Link"), -1);
    EXPECT_EQ(ChildTemplateName("lever", 1, 0), "lever_chield1_recur0");
    EXPECT_EQ(ChildTemplateName("", 12, 3), "_chield12_recur3");
}

