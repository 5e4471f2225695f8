// Object descriptions and their list documents, the circle lights, the global objects and their picture board.
#include <gtest/gtest.h>

#include "AdventureTestUtil.h"
#include "BodyFormat.h"
#include "CirclesFormat.h"
#include "FakeVfs.h"
#include "FormatTestUtil.h"
#include "GlobalObjectFormat.h"
#include "ObjectDescFormat.h"
#include "ObjectListDocument.h"

namespace {

// Every member in schema order, the animation states with both layers.
const char* const kFullDesc =
    "<Object><name>vase</name><name_desc>Vase</name_desc><type>vases</type><global_desc>A part</global_desc>"
    "<sprite>spt_vase</sprite><to_image_anim>a_img</to_image_anim><to_shirt_anim>a_shirt</to_shirt_anim>"
    "<animation_descs size=\"2\">"
    "<animation><name>idle</name><states size=\"2\"><action>s1</action><action>s2</action></states>"
    "<states_second size=\"1\"><action>t1</action></states_second></animation>"
    "<animation><name>open</name></animation></animation_descs>"
    "<left_gui_norm_spt>gn</left_gui_norm_spt><left_gui_back_spt>gb</left_gui_back_spt>"
    "<animation_base_default>abd</animation_base_default><animation_base_block>abb</animation_base_block>"
    "<animation_base_block_ni>abn</animation_base_block_ni><animation>anim</animation>"
    "<animation_selected>as</animation_selected><animation_block>ab</animation_block>"
    "<animation_block_free>abf</animation_block_free><animation_no_image>ani</animation_no_image>"
    "<animation_no_image_free>anif</animation_no_image_free><animation_accepted>aa</animation_accepted>"
    "<sprite_silhouette>sil</sprite_silhouette><sprite_desc>sd</sprite_desc><sprite_path>p.png</sprite_path>"
    "<sprite_icon>icon</sprite_icon><parts_names size=\"2\"><action>x</action><action>y</action></parts_names>"
    "<general_object_name>gen</general_object_name><layer>7</layer><decor>0</decor><hide_alpha>128</hide_alpha>"
    "<search_magnifier>1</search_magnifier><part_of_global_obj>1</part_of_global_obj>"
    "<min_emotion>20</min_emotion><max_emotion>60</max_emotion><money>15</money><fallen_down>1</fallen_down>"
    "<blocked>1</blocked><hard_blocked>1</hard_blocked><artefact>1</artefact><wall>1</wall><mutex>3</mutex>"
    "<radius_effect>2</radius_effect><move_particle>sparks</move_particle></Object>";

// The record that kFullDesc has to read into, built by hand, so a member added to the text must be
// added here too. Where the constructor's value is known from the tests below, this one differs
// from it: layer 7 against 1, decor false against true, hide_alpha 128 against 255, max_emotion 60
// against 100. A member the reader skips therefore shows as a difference and cannot pass by luck.
THidingObjectDesc FullDesc()
{
    THidingObjectDesc d;
    d.name = "vase";
    d.name_desc = "Vase";
    d.type = "vases";
    d.global_desc = "A part";
    d.sprite = "spt_vase";
    d.to_image_anim = "a_img";
    d.to_shirt_anim = "a_shirt";
    // The two layers of "idle" differ in length and content, so a reader that swapped them would
    // be caught. "open" has only a name in the text, which gives two empty layers.
    d.animation_descs = {{"idle", {"s1", "s2"}, {"t1"}}, {"open", {}, {}}};
    d.left_gui_norm_spt = "gn";
    d.left_gui_back_spt = "gb";
    d.animation_base_default = "abd";
    d.animation_base_block = "abb";
    d.animation_base_block_ni = "abn";
    // The tag "animation" has two roles in kFullDesc: inside animation_descs it wraps one item of
    // the list, and directly under the root, as here, it is a plain text member.
    d.animation = "anim";
    d.animation_selected = "as";
    d.animation_block = "ab";
    d.animation_block_free = "abf";
    d.animation_no_image = "ani";
    d.animation_no_image_free = "anif";
    d.animation_accepted = "aa";
    d.sprite_silhouette = "sil";
    d.sprite_desc = "sd";
    d.sprite_path = "p.png";
    d.sprite_icon = "icon";
    d.parts_names = {"x", "y"};
    d.general_object_name = "gen";
    d.layer = 7;
    d.decor = false;
    d.hide_alpha = 128;
    d.search_magnifier = true;
    d.part_of_global_obj = true;
    d.min_emotion = 20;
    d.max_emotion = 60;
    d.money = 15;
    d.fallen_down = true;
    d.blocked = true;
    d.hard_blocked = true;
    d.artefact = true;
    d.wall = true;
    d.mutex = 3;
    d.radius_effect = 2;
    d.move_particle = "sparks";
    return d;
}

// Wraps members in a root named "d", which is not the "Object" of kFullDesc. Cases built this way
// are still expected to read, so reading a record from text does not depend on the root's name.
std::string Desc(const std::string& body)
{
    return "<d>" + body + "</d>";
}

}  // namespace

TEST(ObjectDescFormat, EveryMemberReadsInSchemaOrder)
{
    THidingObjectDesc read;
    // ASSERT stops the test when the read fails, so a half-filled record is not compared and
    // reported a second time.
    ASSERT_TRUE(ReadRecordText(kFullDesc, &read));
    EXPECT_TRUE(read == FullDesc());
}

// The reader walks the members in schema order beside the elements of the text. An optional member
// whose place is taken by a later element is reset to empty, zero or false. One that is reached
// after the last element keeps the constructor's value. A missing required member ends the read
// with false, and nothing after it is taken, even when its element is in the text.
TEST(ObjectDescFormat, OptionalMembersResetOnlyWhenAnotherElementStandsInTheirPlace)
{
    RunReadCases<THidingObjectDesc>({
        {"decor missing before hide_alpha reads false, not the constructor's true",
         Desc("<name>n</name><name_desc>d</name_desc><layer>2</layer><hide_alpha>9</hide_alpha>"
              "<money>4</money>"),
         true,
         [](const THidingObjectDesc& d) {
             EXPECT_FALSE(d.decor);
             EXPECT_EQ(d.hide_alpha, 9);
             // After hide_alpha the next element is "money", so the optional members between the
             // two are passed over, and each one checked here ends at zero. That costs max_emotion
             // its default of 100.
             EXPECT_EQ(d.min_emotion, 0);
             EXPECT_EQ(d.max_emotion, 0);  // "money" stands in its place
             EXPECT_EQ(d.money, 4);
         }},
        {"a document ending at hide_alpha keeps the defaults after it",
         Desc("<name>n</name><name_desc>d</name_desc><layer>2</layer><decor>1</decor><hide_alpha>9</hide_alpha>"),
         true,
         [](const THidingObjectDesc& d) {
             EXPECT_TRUE(d.decor);
             // No element follows hide_alpha, so nothing stands in the place of max_emotion and
             // its 100 survives. In the case above the same member was missing too, but "money"
             // came after it.
             EXPECT_EQ(d.max_emotion, 100);
             EXPECT_TRUE(d.type.empty());
             EXPECT_TRUE(d.animation_descs.empty());
         }},
        {"layer missing fails: the members before it read, the later ones keep their defaults",
         Desc("<name>n</name><name_desc>d</name_desc><sprite>s</sprite><decor>0</decor>"
              "<hide_alpha>9</hide_alpha>"),
         false,
         [](const THidingObjectDesc& d) {
             // sprite comes before layer in the schema, so it is already stored when the read
             // fails.
             EXPECT_EQ(d.sprite, "s");
             EXPECT_EQ(d.layer, 1);
             // The text does say decor 0, but the read ended at layer, so the constructor's true
             // is still there.
             EXPECT_TRUE(d.decor);
             EXPECT_EQ(d.hide_alpha, 255);
         }},
        {"hide_alpha missing fails after decor",
         Desc("<name>n</name><name_desc>d</name_desc><layer>2</layer><decor>0</decor><money>4</money>"), false,
         [](const THidingObjectDesc& d) {
             // Here false is the value read from the text, since decor comes before the point of
             // failure. The 4 of "money" comes after it and is not taken.
             EXPECT_FALSE(d.decor);
             EXPECT_EQ(d.hide_alpha, 255);
             EXPECT_EQ(d.money, 0);
         }},
        {"a state of its own name only; an item of another element name is still a state",
         Desc("<name>n</name><name_desc>d</name_desc><animation_descs><state><states><action>a</action></states>"
              "</state></animation_descs><layer>2</layer><hide_alpha>9</hide_alpha>"),
         true,
         [](const THidingObjectDesc& d) {
             // Stops the test before the index below when the list came out empty. The item's tag
             // is "state" where kFullDesc has "animation", and it still counts as an item.
             ASSERT_EQ(d.animation_descs.size(), 1u);
             EXPECT_TRUE(d.animation_descs[0].name.empty());
             EXPECT_EQ(d.animation_descs[0].states, std::vector<std::string>{"a"});
         }},
    });
}

// What the writer leaves out must be exactly what the reader restores by itself. The full record
// covers the members that are written, and the plain one covers those that are omitted.
TEST(ObjectDescFormat, WrittenDescriptionReadsBackEqual)
{
    const THidingObjectDesc full = FullDesc();
    EXPECT_TRUE(WrittenAndReadBack(full) == full);

    // The empty optional members (decor's false among them) are left out; required ones and max_emotion's 100 stay.
    THidingObjectDesc plain;
    plain.name = "n";
    plain.name_desc = "d";
    // false is the value that can be left out: with decor absent, hide_alpha stands in its place
    // and the reader resets decor to false. A true that was left out would come back as false.
    plain.decor = false;
    const std::string text = WriteRecordText(plain);
    // "<animation_descs" is searched without its closing bracket because the tag can carry a size
    // attribute, as it does in kFullDesc.
    for (const char* absent : {"<type>", "<animation_descs", "<min_emotion>", "<decor>"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // These values equal the constructor's defaults and must be written all the same. layer and
    // hide_alpha are required, and a max_emotion left out would read back as 0 whenever a later
    // element stood in its place.
    for (const char* present : {"<layer>1</layer>", "<hide_alpha>255</hide_alpha>", "<max_emotion>100</max_emotion>"})
        EXPECT_NE(text.find(present), std::string::npos) << present;
    EXPECT_TRUE(WrittenAndReadBack(plain) == plain);
}

// Two separate questions are put to the same record: whether the description is kept, and whether
// its sprite has to be looked up. The rows fit one rule for keeping: a name, and then either an
// animation or a sprite together with its path.
TEST(ObjectDescFormat, KeepRuleNeedsANameAndASpriteWithItsPathUnlessAnimated)
{
    struct Case {
        const char* what;
        const char* name;
        const char* sprite;
        const char* sprite_path;
        const char* animation;
        bool kept;
        // Does not follow from kept: the three rejected rows still expect true. The one row with
        // false has an animation and an empty sprite, and giving that row a sprite turns the
        // answer to true.
        bool needsSprite;
    };
    const Case cases[] = {
        {"sprite object", "n", "s", "p", "", true, true},
        {"animated without sprite or path", "n", "", "", "a", true, false},
        {"animated with a sprite looks it up", "n", "s", "", "a", true, true},
        {"neither sprite nor animation", "n", "", "p", "", false, true},
        {"sprite without path", "n", "s", "", "", false, true},
        {"no name", "", "s", "p", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each row, so nothing set by one row can decide the result of the next.
        THidingObjectDesc d;
        d.name = c.name;
        d.sprite = c.sprite;
        d.sprite_path = c.sprite_path;
        d.animation = c.animation;
        EXPECT_EQ(IsKeptObjectDesc(d), c.kept);
        EXPECT_EQ(NeedsObjectSprite(d), c.needsSprite);
    }
}

// Adds nothing to the fixture; a class of its own gives these tests their suite name.
class ObjectDocuments : public FakeVfsFixture {};

TEST_F(ObjectDocuments, DescriptionComesFromTheModuleOnlyWithAnyRootName)
{
    // Stands before the first WriteDiskFile, so that the relative paths written below land in this
    // test's own folder.
    InFolder in;
    // A complete, valid description that exists on disk alone. Its load is expected to fail
    // further down, which can only mean that the disk is not consulted.
    WriteDiskFile("data/Maps/hall/disk.xml", kFullDesc);
    Serve("data/Maps/hall/vase.xml", kFullDesc);
    Serve("data/Maps/hall/other_root.xml",
          "<whatever><name>n</name><name_desc>d</name_desc><layer>3</layer><hide_alpha>1</hide_alpha></whatever>");
    // The root is never closed, so this is not well-formed XML.
    Serve("data/Maps/hall/broken.xml", "<Object><name>n</name>");

    THidingObjectDesc desc;
    ASSERT_TRUE(LoadObjectDescDocument("data/Maps/hall/vase.xml", &desc));
    EXPECT_TRUE(desc == FullDesc());
    // The record still holds the vase from the load above, so layer going from 7 to 3 shows that
    // the second document really replaced it.
    ASSERT_TRUE(LoadObjectDescDocument("data/Maps/hall/other_root.xml", &desc));
    EXPECT_EQ(desc.layer, 3);

    // Starting from a filled record makes any partial write visible. A failed load has to leave
    // all of it alone, whether the file is on disk only, broken or absent.
    const THidingObjectDesc untouched = FullDesc();
    for (const char* path : {"data/Maps/hall/disk.xml", "data/Maps/hall/broken.xml", "data/Maps/hall/none.xml"}) {
        SCOPED_TRACE(path);
        THidingObjectDesc kept = untouched;
        EXPECT_FALSE(LoadObjectDescDocument(path, &kept));
        EXPECT_TRUE(kept == untouched);
    }
    EXPECT_FALSE(LoadObjectDescDocument(nullptr, &desc));
}

// Names are matched with their exact case, for the root and for the entries. In list.xml the
// self-closed entry, the one of blanks, "Other" and the lower-case "object" are passed over, which
// leaves a.xml and b.xml in document order.
TEST_F(ObjectDocuments, ListIsWalkedByHandSkippingEmptyEntries)
{
    InFolder in;
    Serve("list.xml",
          "<Objects><Object>a.xml</Object><Object/><Other>x.xml</Other><object>c.xml</object><Object>  </Object>"
          "<Object>b.xml</Object></Objects>");
    Serve("lower.xml", "<objects><Object>a.xml</Object></objects>");
    Serve("broken.xml", "<Objects><Object>a.xml</Object>");
    WriteDiskFile("disk.xml", "<Objects><Object>a.xml</Object></Objects>");

    // The old entry must be gone after either outcome: a successful read replaces the list, and a
    // failed one empties it.
    std::vector<std::string> paths{"stale"};
    ASSERT_TRUE(ReadObjectList("list.xml", &paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"a.xml", "b.xml"}));
    for (const char* path : {"lower.xml", "broken.xml", "disk.xml", "none.xml"}) {
        SCOPED_TRACE(path);
        paths = {"stale"};
        EXPECT_FALSE(ReadObjectList(path, &paths));
        EXPECT_TRUE(paths.empty());
    }
    // A document of another kind is told from one that cannot be read.
    const std::pair<const char*, ObjectListStatus> statuses[] = {{"list.xml", ObjectListStatus::Listed},
                                                                 {"lower.xml", ObjectListStatus::OtherRoot},
                                                                 {"broken.xml", ObjectListStatus::Unreadable},
                                                                 {"disk.xml", ObjectListStatus::Unreadable},
                                                                 {"none.xml", ObjectListStatus::Unreadable}};
    // Only a document that parses but has another root gives OtherRoot. Broken XML, a file on disk
    // only and a path found nowhere all give Unreadable.
    for (const auto& [path, status] : statuses) {
        paths = {"stale"};
        EXPECT_EQ(ReadObjectListStatus(path, &paths), status) << path;
        // Compares two truth values: the list is empty exactly when the status is not Listed. For
        // list.xml both sides are false, since two paths were found.
        EXPECT_EQ(paths.empty(), status != ObjectListStatus::Listed) << path;
    }
}

// STREQ compares the characters and not the pointers, so the test pins the spelling of the paths
// and of the root, capitals included.
TEST(InstrumentFiles, BodyAndDescriptionFormatsShareOnePlaceForTheInstrumentPaths)
{
    // Both formats read the instrument list; this file includes both headers.
    EXPECT_STREQ(kInstrumentListPath, "Data/Scripts/Objects/Instruments.xml");
    EXPECT_STREQ(kInstrumentResourcesPath, "Data/Scripts/Objects/Instruments.res");
    EXPECT_STREQ(kInstrumentListRoot, "bodies");
}

// Of five listed paths two survive, in list order. missing.xml and broken.xml cannot be loaded,
// and nosprite.xml loads but has neither sprite nor animation. anim.xml has no sprite either and
// passes through its animation. One bad entry does not end the walk, since anim.xml comes last.
TEST_F(ObjectDocuments, DescriptionListKeepsOnlyTheReadableDescriptionsThatPassTheRule)
{
    // The two required members that follow name_desc. Without them nosprite.xml would already fail
    // to read, and the test would no longer show that the keep rule drops it.
    const std::string tail = "<layer>1</layer><hide_alpha>255</hide_alpha>";
    Serve("Objects.xml",
          "<Objects><Object>vase.xml</Object><Object>missing.xml</Object><Object>nosprite.xml</Object>"
          "<Object>broken.xml</Object><Object>anim.xml</Object></Objects>");
    Serve("vase.xml", kFullDesc);
    Serve("nosprite.xml", Desc("<name>n</name><name_desc>d</name_desc><sprite_path>p</sprite_path>" + tail));
    Serve("broken.xml", "<d><name>b</name>");
    Serve("anim.xml", Desc("<name>clock</name><name_desc>Clock</name_desc><animation>tick</animation>" + tail));

    // As the hidden-object world reads a list: the paths, then the descriptions that pass.
    std::vector<std::string> paths;
    ASSERT_TRUE(ReadObjectList("Objects.xml", &paths));
    std::vector<THidingObjectDesc> descs;
    LoadObjectDescFiles(paths, &descs);
    // Guards the two indexes below; with fewer entries they would reach past the end.
    ASSERT_EQ(descs.size(), 2u);
    EXPECT_EQ(descs[0].name, "vase");
    EXPECT_EQ(descs[1].name, "clock");
    EXPECT_EQ(descs[1].max_emotion, 100);  // each document starts from the constructor's defaults
    EXPECT_FALSE(ReadObjectList("none.xml", &paths));
}

// The wait and play bounds are required, while counters_delta and the rows of positions may be
// absent. The same text pieces are joined differently for each case, so a case differs from the
// full document only in what it leaves out.
TEST(CirclesFormat, RequiredTimesAndOptionalRows)
{
    const std::string head = "<Circle_Light1>l1</Circle_Light1><Circle_Light2>l2</Circle_Light2>"
                             "<Circle_Open>op</Circle_Open>";
    const std::string times = "<min_random_limit_wait>2.9</min_random_limit_wait>"
                              "<max_random_limit_wait>4.5</max_random_limit_wait>"
                              "<min_random_limit_play>1</min_random_limit_play>"
                              "<max_random_limit_play>2</max_random_limit_play>";
    // Two points without their enclosing element, so that a case can put them under whichever row
    // it needs.
    const std::string row = "<hge_vector><x>10</x><y>20</y></hge_vector><hge_vector><x>30</x><y>40</y></hge_vector>";
    RunReadCases<TCirclesDesc>({
        {"every member",
         "<Circles_desc>" + head + times + "<counters_delta><x>5</x><y>-5</y></counters_delta>"
             "<Circles1_pos size=\"2\">" + row + "</Circles1_pos><Circles2_pos size=\"0\"/>"
             "<Open_Pos size=\"1\"><hge_vector><x>1</x><y>2</y></hge_vector></Open_Pos></Circles_desc>",
         true,
         [](const TCirclesDesc& c) {
             EXPECT_EQ(c.Circle_Light1, "l1");
             EXPECT_EQ(c.Circle_Open, "op");
             // 2.9 has no exact binary form, so the comparison allows a few units of rounding. The
             // vectors below hold small whole numbers, which floats store exactly, and are
             // compared with plain equality.
             EXPECT_FLOAT_EQ(c.min_random_limit_wait, 2.9f);
             EXPECT_FLOAT_EQ(c.max_random_limit_wait, 4.5f);
             EXPECT_FLOAT_EQ(c.max_random_limit_play, 2.0f);
             EXPECT_EQ(c.counters_delta, hgeVector(5, -5));
             EXPECT_EQ(c.Circles1_pos, (std::vector<hgeVector>{{10, 20}, {30, 40}}));
             EXPECT_TRUE(c.Circles2_pos.empty());
             EXPECT_EQ(c.Open_Pos, (std::vector<hgeVector>{{1, 2}}));
         }},
        {"a row without counters_delta",
         "<Circles_desc>" + head + times + "<Open_Pos>" + row + "</Open_Pos></Circles_desc>", true,
         [](const TCirclesDesc& c) {
             // Open_Pos follows the times directly, so counters_delta and both circle rows are
             // passed over and stay empty. The row has no size attribute here and still gives both
             // of its points.
             EXPECT_TRUE(c.Circles1_pos.empty());
             EXPECT_EQ(c.Open_Pos.size(), 2u);
         }},
        {"a missing play bound fails; the members before it read",
         "<Circles_desc>" + head + "<min_random_limit_wait>2</min_random_limit_wait>"
             "<max_random_limit_wait>4</max_random_limit_wait><min_random_limit_play>1</min_random_limit_play>"
             "<Circles1_pos>" + row + "</Circles1_pos></Circles_desc>",
         false,
         [](const TCirclesDesc& c) {
             // The last bound before the gap is stored. The next one keeps its 0, and Circles1_pos
             // stays empty although its element is in the text.
             EXPECT_FLOAT_EQ(c.min_random_limit_play, 1.0f);
             EXPECT_EQ(c.max_random_limit_play, 0.0f);
             EXPECT_TRUE(c.Circles1_pos.empty());
         }},
    });
}

class CirclesDocument : public FakeVfsFixture {};

// Shows the order of the two sources: the disk copy is used while it exists, and the module's copy
// after it is removed. The root has to match with its exact case.
TEST_F(CirclesDocument, StandardLoaderWithTheExactRoot)
{
    InFolder in;
    TCirclesDesc written;
    written.Circle_Light1 = "disk";
    written.min_random_limit_wait = 1.5f;
    written.Circles2_pos = {{3, 4}};
    WriteDiskFile(kCirclesPath, WriteRecordText(written, kCirclesRoot));
    // Differs from the disk record in Circle_Light1 alone, which is enough to tell which copy was
    // loaded.
    TCirclesDesc module = written;
    module.Circle_Light1 = "module";
    Serve(kCirclesPath, WriteRecordText(module, kCirclesRoot));
    // The body is the same as in the document that loads, so the root's lower-case first letter is
    // the only cause for refusal.
    Serve("data/Scripts/Game/Lower.xml", WriteRecordText(module, "circles_desc"));

    TCirclesDesc read;
    ASSERT_TRUE(LoadCirclesDocument(kCirclesPath, &read));
    EXPECT_TRUE(read == written);  // the disk copy wins
    std::filesystem::remove(kCirclesPath);
    ASSERT_TRUE(LoadCirclesDocument(kCirclesPath, &read));
    EXPECT_TRUE(read == module);

    EXPECT_FALSE(LoadCirclesDocument("data/Scripts/Game/Lower.xml", &read));
    EXPECT_FALSE(LoadCirclesDocument("data/Scripts/Game/None.xml", &read));
    // Neither failed load touched the record: it still holds what the last good load stored.
    EXPECT_TRUE(read == module);
}

TEST(GlobalObjectFormat, MembersAndRoundTrip)
{
    TGlobalObject object;
    ASSERT_TRUE(ReadRecordText("<global_object><name>lamp</name><name_desc>Lamp</name_desc>"
                               "<parts size=\"2\"><action>glass</action><action>wick</action></parts>"
                               "<sprite>spt_lamp</sprite><desc>Done</desc><scores>300</scores></global_object>",
                               &object));
    EXPECT_EQ(object.name, "lamp");
    EXPECT_EQ(object.parts, (std::vector<std::string>{"glass", "wick"}));
    EXPECT_EQ(object.sprite, "spt_lamp");
    EXPECT_EQ(object.desc, "Done");
    EXPECT_EQ(object.scores, 300);
    EXPECT_TRUE(WrittenAndReadBack(object) == object);

    // An empty parts list is required, so it is written with its count.
    TGlobalObject bare;
    // The searched text ends before the tag does, so it matches whether the empty list is written
    // self-closed or with a closing tag.
    EXPECT_NE(WriteRecordText(bare).find("<parts size=\"0\""), std::string::npos);
    EXPECT_TRUE(WrittenAndReadBack(bare) == bare);

    TGlobalObjectStr board;
    TImage part;
    part.part_name = "glass";
    part.sprite = "spt_glass";
    part.pos = {12, 34};
    // Has no part_name, so the board's round trip covers an image with an optional member left
    // empty next to one that is full.
    TImage plain;
    plain.sprite = "spt_frame";
    board.Images = {part, plain};
    EXPECT_TRUE(WrittenAndReadBack(board) == board);
}

// With every member optional, a wrong order is no failure. In the last case pos is taken first,
// the sprite after it finds no member left to receive it, and the read still succeeds.
TEST(GlobalObjectFormat, ImageMembersAreAllOptional)
{
    RunReadCases<TImage>({
        {"sprite only", "<image><sprite>s</sprite></image>",
         true,
         [](const TImage& i) {
             EXPECT_TRUE(i.part_name.empty());
             EXPECT_EQ(i.sprite, "s");
         }},
        {"pos only", "<image><pos><x>1</x><y>2</y></pos></image>", true,
         [](const TImage& i) {
             EXPECT_TRUE(i.sprite.empty());
             EXPECT_EQ(i.pos, hgeVector(1, 2));
         }},
        {"out of order: pos before sprite leaves sprite unread", "<image><pos><x>1</x><y>2</y></pos>"
                                                                 "<sprite>s</sprite></image>",
         true, [](const TImage& i) { EXPECT_TRUE(i.sprite.empty()); }},
    });
}

class GlobalObjectDocuments : public FakeVfsFixture {};

// Two loaders meet here: the list comes from the module only, while each object it names may come
// from disk or module. An object is dropped when its document is not found or its root is wrong,
// but kept when its record breaks off partway.
TEST_F(GlobalObjectDocuments, ListSkipsUnreadableAndWrongRootsAndKeepsPartialObjects)
{
    InFolder in;
    Serve(kGlobalObjectListPath,
          "<Objects><Object>g/lamp.xml</Object><Object>g/none.xml</Object><Object>g/root.xml</Object>"
          "<Object>g/part.xml</Object></Objects>");
    // The objects themselves use the standard loader: one from disk, one from the module.
    TGlobalObject lamp;
    lamp.name = "lamp";
    lamp.parts = {"glass"};
    lamp.scores = 5;
    WriteDiskFile("g/lamp.xml", WriteRecordText(lamp, kGlobalObjectRoot));
    // The same content as the object that loads, with capitals in the root, so only the root's
    // spelling can exclude it.
    Serve("g/root.xml", WriteRecordText(lamp, "Global_Object"));
    Serve("g/part.xml", "<global_object><name>key</name><name_desc>Key</name_desc>"
                        "<parts><action>bit</action></parts><desc>d</desc><scores>7</scores></global_object>");

    std::vector<TGlobalObject> objects;
    ASSERT_TRUE(LoadGlobalObjectList(kGlobalObjectListPath, &objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[0] == lamp);
    // "sprite" is missing: the record fails at it, the object is kept with what came before.
    EXPECT_EQ(objects[1].name, "key");
    EXPECT_EQ(objects[1].parts, std::vector<std::string>{"bit"});
    EXPECT_TRUE(objects[1].desc.empty());
    EXPECT_EQ(objects[1].scores, 0);

    // The list itself is the module's only.
    WriteDiskFile("disk_list.xml", "<Objects><Object>g/lamp.xml</Object></Objects>");
    // The list on disk is well formed and names an object that did load above, so the refusal
    // concerns the list's source. The two objects from the first load must be cleared as well.
    EXPECT_FALSE(LoadGlobalObjectList("disk_list.xml", &objects));
    EXPECT_TRUE(objects.empty());
}

TEST_F(GlobalObjectDocuments, BoardRootMustBeExact)
{
    TGlobalObjectStr board;
    board.Images.resize(1);
    board.Images[0].sprite = "s";
    Serve(kGlobalObjectBoardPath, WriteRecordText(board, kGlobalObjectBoardRoot));
    // A board's content under "global_object", the root that a single object's document carries in
    // g/part.xml.
    Serve("lower.xml", WriteRecordText(board, "global_object"));
    TGlobalObjectStr read;
    ASSERT_TRUE(LoadGlobalObjectBoard(kGlobalObjectBoardPath, &read));
    EXPECT_TRUE(read == board);
    // Shared by both refused loads, so the final check covers the wrong root and the null path
    // together.
    TGlobalObjectStr untouched;
    EXPECT_FALSE(LoadGlobalObjectBoard("lower.xml", &untouched));
    EXPECT_FALSE(LoadGlobalObjectBoard(nullptr, &untouched));
    EXPECT_TRUE(untouched.Images.empty());
}
