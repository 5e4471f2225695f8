// The shop's item list, items and categories, the garden and the laboratory.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "GardenFormat.h"
#include "LaboratoryFormat.h"
#include "MemoryVfs.h"
#include "ShopFormat.h"
#include "XmlTestUtil.h"

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    const std::filesystem::path p(path);
    // A bare file name has an empty parent path, and then there is no directory to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // loader opens it. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

// The root is a parameter because items are accepted under any root name. Category 2 and count 5
// are fixed. Leaving out the count drops the last member, so the record ends early after all the
// others have been read.
std::string Item(const char* root, const char* name, const char* sprite, const char* icon, int price,
                 bool withShopCount = true)
{
    return std::string("<") + root + "><name>" + name + "</name><name_desc>About " + name + "</name_desc><sprite>" +
           sprite + "</sprite><sprite_icon>" + icon + "</sprite_icon><price>" + std::to_string(price) +
           "</price><category>2</category>" + (withShopCount ? "<shop_cnt>5</shop_cnt>" : "") + "</" + root + ">";
}

// A resource set holding a few sprites; only their identity matters, they are never drawn.
class FakeSprites {
public:
    explicit FakeSprites(std::set<std::string> names) : names_(std::move(names)) {}
    hgeSprite* Find(const std::string& name) const
    {
        // The address of the stored name serves as the sprite pointer. Elements of a set do not
        // move, so one name gives the same pointer for as long as this object lives, and two names
        // never share one. The pointer may only be compared, since no sprite stands behind it.
        auto it = names_.find(name);
        if (it == names_.end()) return nullptr;
        return reinterpret_cast<hgeSprite*>(const_cast<std::string*>(&*it));
    }
    ShopSpriteLookup Lookup() const
    {
        // The returned function keeps a pointer to this object, so the object has to outlive it.
        return [this](const std::string& name) { return Find(name); };
    }

private:
    std::set<std::string> names_;
};

}  // namespace

TEST(ShopFormat, PurchaseListIsWalkedByHandFromTheModuleOnly)
{
    InFolder in;
    MemoryVfs vfs;
    // Only two entries are usable. An empty object, one with blanks alone, one whose first child
    // is an element and an element of another name are all skipped without ending the walk.
    vfs.Add(kPurchasesPath, "<Objects><Object>items/rose.xml</Object><Object/><Object>  </Object>"
                            "<Note>items/ignored.xml</Note><Object><b>nested</b></Object>"
                            "<Object>items/tulip.xml</Object></Objects>");
    vfs.Add("objects_lower.xml", "<objects><Object>a.xml</Object></objects>");
    // The root is never closed, so the entry before the break must not be returned either.
    vfs.Add("broken.xml", "<Objects><Object>a.xml</Object>");
    // A well-formed list that exists on disk alone, so an empty result shows that the disk is not
    // searched.
    WriteText("disk_only.xml", "<Objects><Object>a.xml</Object></Objects>");

    EXPECT_EQ(ReadPurchaseList(kPurchasesPath), (std::vector<std::string>{"items/rose.xml", "items/tulip.xml"}));
    for (const char* path : {"objects_lower.xml", "broken.xml", "disk_only.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ReadPurchaseList(path).empty());
    }
    EXPECT_TRUE(ReadPurchaseList(nullptr).empty());
    // Counts the buffers not yet given back after all the reads above, including the document that
    // could not be parsed.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
}

TEST(ShopFormat, ItemsReadWithAnyRootAndKeepWhatTheyReadBeforeAFailure)
{
    InFolder in;
    MemoryVfs vfs;
    // The odd root name shows that the root of an item is not checked.
    vfs.Add("rose.xml", Item("Whatever", "rose", "rose_spt", "rose_icon", 30));
    vfs.Add("no_count.xml", Item("shop_object", "lily", "lily_spt", "lily_icon", 12, false));
    WriteText("disk.xml", Item("shop_object", "disk", "a", "b", 1));

    TShopingObjectDesc rose;
    ASSERT_TRUE(LoadShopItem("rose.xml", &rose));
    EXPECT_EQ(rose.name, "rose");
    EXPECT_EQ(rose.name_desc, "About rose");
    EXPECT_EQ(rose.sprite, "rose_spt");
    EXPECT_EQ(rose.sprite_icon, "rose_icon");
    EXPECT_EQ(rose.price, 30);
    EXPECT_EQ(rose.category, 2);
    EXPECT_EQ(rose.shop_cnt, 5);

    TShopingObjectDesc lily;
    // The count is missing from the end of the record, and the loader still returns true. A caller
    // sees the members read so far and a count of 0.
    EXPECT_TRUE(LoadShopItem("no_count.xml", &lily));
    EXPECT_EQ(lily.name, "lily");
    EXPECT_EQ(lily.category, 2);
    EXPECT_EQ(lily.shop_cnt, 0);

    // A filled copy, so that a failed load which touched the record would be seen in the
    // comparison below.
    TShopingObjectDesc kept = rose;
    EXPECT_FALSE(LoadShopItem("disk.xml", &kept));  // never looked for on disk
    EXPECT_FALSE(LoadShopItem("missing.xml", &kept));
    EXPECT_FALSE(LoadShopItem(nullptr, &kept));
    EXPECT_TRUE(kept == rose);

    TShopingObjectDesc read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(rose), &read));
    EXPECT_TRUE(read == rose);
}

TEST(ShopFormat, CatalogueKeepsItemsWithNameAndBothSpritesAndTheLaterOfOneName)
{
    MemoryVfs vfs;
    // The order matters for the rose: the second file comes later in the list, so its price of 45
    // replaces 30. The unusable items stand between good ones to show that they are skipped and do
    // not end the reading.
    vfs.Add(kPurchasesPath, "<Objects>"
                            "<Object>rose1.xml</Object><Object>tulip.xml</Object><Object>rose2.xml</Object>"
                            "<Object>icon_only.xml</Object><Object>no_name.xml</Object><Object>no_sprites.xml</Object>"
                            "<Object>unknown_icon.xml</Object><Object>missing.xml</Object><Object>lily.xml</Object>"
                            "<Object>killer.xml</Object></Objects>");
    vfs.Add("rose1.xml", Item("i", "rose", "rose_spt", "rose_icon", 30));
    vfs.Add("rose2.xml", Item("i", "rose", "rose_spt", "rose_icon", 45));
    vfs.Add("tulip.xml", Item("i", "tulip", "tulip_spt", "tulip_icon", 10));
    vfs.Add("icon_only.xml", Item("i", "fern", "", "fern_icon", 5));
    vfs.Add("no_name.xml", Item("i", "", "rose_spt", "rose_icon", 5));
    vfs.Add("no_sprites.xml", Item("i", "moss", "", "", 5));
    vfs.Add("unknown_icon.xml", Item("i", "oak", "oak_spt", "oak_icon_missing", 5));
    vfs.Add("lily.xml", Item("i", "lily", "lily_spt", "lily_icon", 12, false));
    vfs.Add("killer.xml", Item("i", kGardenRemovalItem, "killer_spt", "killer_icon", 0));
    // Two lookups fail on purpose: "oak_icon_missing" and the empty name are not in the set, so
    // the oak and the fern are dropped. All other names used by the items are present.
    const FakeSprites sprites({"rose_spt", "rose_icon", "tulip_spt", "tulip_icon", "fern_icon", "oak_spt",
                               "lily_spt", "lily_icon", "killer_spt", "killer_icon"});

    const auto catalogue = ReadShopCatalogue(kPurchasesPath, sprites.Lookup());
    std::vector<std::string> names;
    // The names come out in alphabetical order, not in the order of the list, and the expected
    // value is sorted accordingly.
    for (const auto& [name, item] : catalogue) names.push_back(name);
    // The empty-sprite fern needs a sprite of the empty name; the lily failed its record after its sprites.
    EXPECT_EQ(names, (std::vector<std::string>{"killer", "lily", "rose", "tulip"}));
    EXPECT_EQ(catalogue.at("rose").price, 45);
    // Comparing with what the set itself returns shows that picture and icon were not exchanged.
    EXPECT_EQ(catalogue.at("rose").picture, sprites.Find("rose_spt"));
    EXPECT_EQ(catalogue.at("rose").icon, sprites.Find("rose_icon"));
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);

    EXPECT_TRUE(ReadShopCatalogue("missing.xml", sprites.Lookup()).empty());
    // Without a lookup no sprite can be found, so the catalogue is empty even though the list is
    // readable.
    EXPECT_TRUE(ReadShopCatalogue(kPurchasesPath, nullptr).empty());
}

TEST(ShopFormat, CategoriesSkipIncompleteEntriesAndTheLaterNumberWins)
{
    InFolder in;
    MemoryVfs vfs;
    // An entry needs both a name and a number, in either order, and blanks around the number are
    // accepted. Number 1 occurs twice, so "Roses" replaces "Flowers". The group is skipped because
    // of its element name.
    vfs.Add(kShopCategoriesPath, "<Categories>"
                                 "<Category><name>Flowers</name><n>1</n></Category>"
                                 "<Category><n>2</n></Category>"
                                 "<Category><name>Stones</name></Category>"
                                 "<Category><n> 3 </n><name>Trees</name></Category>"
                                 "<Category><name>Roses</name><n>1</n></Category>"
                                 "<Group><name>Other</name><n>4</n></Group>"
                                 "</Categories>");
    // The entry inside is complete, so only the name of the root can be the reason for the empty
    // result.
    vfs.Add("wrong_root.xml", "<Category><Category><name>A</name><n>1</n></Category></Category>");
    WriteText("disk.xml", "<Categories><Category><name>A</name><n>1</n></Category></Categories>");

    const std::map<int, std::string> expected{{1, "Roses"}, {3, "Trees"}};
    EXPECT_EQ(ReadShopCategories(kShopCategoriesPath), expected);
    EXPECT_TRUE(ReadShopCategories("wrong_root.xml").empty());
    EXPECT_TRUE(ReadShopCategories("disk.xml").empty());
}

namespace {

std::string Field(int n, int left, int top, int right, int bottom)
{
    return "<field><n>" + std::to_string(n) + "</n><rect><left>" + std::to_string(left) + "</left><top>" +
           std::to_string(top) + "</top><right>" + std::to_string(right) + "</right><bottom>" +
           std::to_string(bottom) + "</bottom></rect></field>";
}

}  // namespace

TEST(GardenFormat, FieldsLoadUnderTheRootGarden)
{
    InFolder in;
    MemoryVfs vfs;
    // Field 1 is listed before field 0, so a search by number and a plain index into the list give
    // different answers.
    WriteText(kGardenPath, "<garden><fields size=\"2\">" + Field(1, 0, 0, 50, 50) + Field(0, 100, 200, 600, 500) +
                               "</fields></garden>");
    // Has no size attribute and exists only in the module, so it checks two things: the size is
    // not needed, and the module is used when the disk has no such file.
    vfs.Add("packed.xml", "<garden><fields>" + Field(0, 1, 2, 3, 4) + "</fields></garden>");
    WriteText("upper.xml", "<Garden><fields>" + Field(0, 1, 2, 3, 4) + "</fields></Garden>");
    WriteText("no_rect.xml", "<garden><fields>" + Field(0, 1, 2, 3, 4) + "<field><n>1</n></field></fields></garden>");

    TGardenDesc garden;
    ASSERT_TRUE(LoadGardenDesc(kGardenPath, &garden));
    ASSERT_EQ(garden.fields.size(), 2u);
    EXPECT_EQ(garden.fields[1].rect, (TRECT{100, 200, 600, 500}));
    // The dialog plants into field 0 only, wherever it stands in the list.
    EXPECT_EQ(FindGardenField(garden, 0), &garden.fields[1]);

    TGardenDesc packed;
    ASSERT_TRUE(LoadGardenDesc("packed.xml", &packed));
    EXPECT_EQ(packed.fields.size(), 1u);

    for (const char* path : {"upper.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        TGardenDesc none;
        EXPECT_FALSE(LoadGardenDesc(path, &none));
        EXPECT_TRUE(none.fields.empty());
        EXPECT_EQ(FindGardenField(none, 0), nullptr);
    }
    // A field without its rectangle fails the list: no fields at all.
    TGardenDesc broken;
    // The load itself succeeds because the root is right. The good field 0 is lost along with the
    // incomplete one, so a caller must be ready for a garden without fields.
    EXPECT_TRUE(LoadGardenDesc("no_rect.xml", &broken));
    EXPECT_TRUE(broken.fields.empty());

    TGardenDesc onlyOne;
    // The remaining entry has number 1. Looking for 0 finds nothing and does not fall back to the
    // first field.
    onlyOne.fields = {garden.fields[0]};
    EXPECT_EQ(FindGardenField(onlyOne, 0), nullptr);

    TGardenDesc read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(garden, kGardenRoot), &read));
    EXPECT_TRUE(read == garden);
}

TEST(GardenFormat, APictureMustLieWhollyInsideTheField)
{
    TGardenField field;
    field.rect = {100, 200, 600, 500};
    struct Case {
        const char* what;
        float x, y, width, height;
        bool holds;
    };
    // Edges count as inside. With the right edge at 600, a picture at 560 that is 40 wide ends
    // exactly there and fits, while one at 561 ends at 601 and does not. Downwards 480 + 20
    // reaches 500 and 481 + 20 goes past it. A half pixel to the left, 99.5 against 100, is
    // already outside.
    const Case cases[] = {
        {"touching the right edge exactly", 560, 300, 40, 20, true},
        {"one pixel past the right edge", 561, 300, 40, 20, false},
        {"touching the bottom edge exactly", 300, 480, 40, 20, true},
        {"one pixel past the bottom edge", 300, 481, 40, 20, false},
        {"on the left and top edges", 100, 200, 10, 10, true},
        {"left of the field", 99.5f, 300, 10, 10, false},
        {"above the field", 300, 199, 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(field.HoldsPicture(c.x, c.y, c.width, c.height), c.holds);
    }
}

namespace {

// Each invention leaves out different optional members: the lamp has constant particles and an
// offset, the engine depends on the lamp, and only the amulet is an artefact. The later tests rely
// on this order and on these relations.
const char* const kLabText =
    "<Laboratory><Resources>Data/Scripts/Game/Laboratory/Lab.res</Resources><Objects_Descs size=\"3\">"
    "<object><name>lamp</name><icon_spt>lamp_icon</icon_spt><element_spt>lamp_pic</element_spt>"
    "<position><x>100</x><y>200</y></position><particle>sparks</particle>"
    "<particle_delta><x>5</x><y>-5</y></particle_delta><money>50</money>"
    "<const_particles size=\"2\"><particle><particle_constantly>glow</particle_constantly>"
    "<particle_constantly_pos><x>110</x><y>210</y></particle_constantly_pos></particle>"
    "<particle><particle_constantly>smoke</particle_constantly>"
    "<particle_constantly_pos><x>120</x><y>220</y></particle_constantly_pos></particle></const_particles></object>"
    "<object><name>engine</name><icon_spt>e_icon</icon_spt><element_spt>e_pic</element_spt>"
    "<position><x>300</x><y>400</y></position><particle>steam</particle><money>200</money>"
    "<dependes_objects size=\"1\"><action>lamp</action></dependes_objects></object>"
    "<object><name>amulet</name><icon_spt>a_icon</icon_spt><element_spt>a_pic</element_spt>"
    "<position><x>1</x><y>2</y></position><particle>p</particle><money>10</money><artefact>1</artefact></object>"
    "</Objects_Descs></Laboratory>";

}  // namespace

TEST(LaboratoryFormat, InventionsWithTheirParticlesAnyRootDiskThenModule)
{
    InFolder in;
    MemoryVfs vfs;
    WriteText(kLaboratoryPath, kLabText);
    std::string otherRoot = kLabText;
    // The lengths 12 and 13 are those of the two root tags. The first replacement shortens the
    // text by 7 characters, so the closing tag has to be searched for afterwards. C++17 guarantees
    // that order in a chained call.
    otherRoot.replace(otherRoot.find("<Laboratory>"), 12, "<lab>").replace(otherRoot.rfind("</Laboratory>"), 13,
                                                                            "</lab>");
    vfs.Add("packed.xml", otherRoot);
    WriteText("broken.xml", "<Laboratory><Resources>x</Resources>");

    TLaboratoryDesc lab;
    ASSERT_TRUE(LoadLaboratoryDesc(kLaboratoryPath, &lab));
    EXPECT_EQ(lab.Resources, "Data/Scripts/Game/Laboratory/Lab.res");
    ASSERT_EQ(lab.Objects_Descs.size(), 3u);
    const TLabDesc& lamp = lab.Objects_Descs[0];
    EXPECT_EQ(lamp.name, "lamp");
    EXPECT_EQ(lamp.icon_spt, "lamp_icon");
    EXPECT_EQ(lamp.element_spt, "lamp_pic");
    EXPECT_EQ(lamp.position, hgeVector(100, 200));
    EXPECT_EQ(lamp.particle, "sparks");
    EXPECT_EQ(lamp.particle_delta, hgeVector(5, -5));
    EXPECT_EQ(lamp.money, 50);
    EXPECT_FALSE(lamp.artefact);
    ASSERT_EQ(lamp.const_particles.size(), 2u);
    EXPECT_EQ(lamp.const_particles[1].particle_constantly, "smoke");
    EXPECT_EQ(lamp.const_particles[1].particle_constantly_pos, hgeVector(120, 220));
    EXPECT_EQ(lab.Objects_Descs[1].dependes_objects, (std::vector<std::string>{"lamp"}));
    // The engine has no offset in the text, and the member then reads as zero.
    EXPECT_EQ(lab.Objects_Descs[1].particle_delta, hgeVector(0, 0));
    EXPECT_TRUE(lab.Objects_Descs[2].artefact);

    TLaboratoryDesc packed;
    ASSERT_TRUE(LoadLaboratoryDesc("packed.xml", &packed));
    // Equal records from differently named roots show that the root name has no effect on what is
    // read.
    EXPECT_TRUE(packed == lab);

    for (const char* path : {"broken.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        // A fresh copy for each path, so one failure cannot hide or cause another.
        TLaboratoryDesc kept = lab;
        EXPECT_FALSE(LoadLaboratoryDesc(path, &kept));
        EXPECT_TRUE(kept == lab);
    }
    EXPECT_FALSE(LoadLaboratoryDesc(nullptr, &packed));

    TLaboratoryDesc read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(lab, "Laboratory"), &read));
    EXPECT_TRUE(read == lab);
}

TEST(LaboratoryFormat, AnInventionWithoutItsPriceEmptiesTheListButNotTheResources)
{
    TLaboratoryDesc lab;
    // One blank invention in the list beforehand makes the outcomes distinguishable: a cleared
    // list would have size 0, and a partly read one would hold the name "a".
    lab.Objects_Descs.resize(1);
    // The second invention lacks "money". That fails the list, and the list fails the record,
    // while the resources were stored before it and stay.
    EXPECT_FALSE(ReadRecordText("<Laboratory><Resources>lab.res</Resources><Objects_Descs>"
                                "<object><name>a</name><icon_spt>i</icon_spt><element_spt>e</element_spt>"
                                "<position><x>1</x><y>2</y></position><particle>p</particle>"
                                "<money>5</money></object>"
                                "<object><name>b</name><icon_spt>i</icon_spt><element_spt>e</element_spt>"
                                "<position><x>1</x><y>2</y></position><particle>p</particle></object>"
                                "</Objects_Descs></Laboratory>",
                                &lab));
    EXPECT_EQ(lab.Resources, "lab.res");
    ASSERT_EQ(lab.Objects_Descs.size(), 1u);
    EXPECT_EQ(lab.Objects_Descs[0].name, "");  // the list as it was, not the invention read before the failure
}

TEST(LaboratoryFormat, OfferRules)
{
    TLaboratoryDesc lab;
    ASSERT_TRUE(ReadRecordText(kLabText, &lab));
    // These references point into the list, so the description must not be changed while they are
    // in use.
    const TLabDesc& lamp = lab.Objects_Descs[0];
    const TLabDesc& engine = lab.Objects_Descs[1];
    const TLabDesc& amulet = lab.Objects_Descs[2];
    struct Case {
        const char* what;
        std::set<std::string> inventory;
        bool lampOffered, engineOffered, amuletOffered;
        bool lampBought;
    };
    // An invention is offered when everything it depends on is owned and it is either not owned
    // yet or an artefact. With the lamp owned, the lamp drops out and the engine comes in. With
    // only the engine owned, the engine is refused because the lamp is missing, and the lamp is
    // still for sale.
    const Case cases[] = {
        {"nothing owned: the engine waits for the lamp", {}, true, false, true, false},
        {"the lamp owned: it is bought, the engine offered", {"lamp"}, false, true, true, true},
        {"an owned artefact stays on offer", {"lamp", "amulet"}, false, true, true, true},
        {"owning only what others need", {"engine"}, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The set holds strings and is searched with a string, so the view has to be converted
        // first. The case is captured by reference, which is enough since the function is used
        // only within this pass of the loop.
        const auto owned = [&c](std::string_view name) { return c.inventory.count(std::string(name)) > 0; };
        EXPECT_EQ(lamp.IsOfferedTo(owned), c.lampOffered);
        EXPECT_EQ(engine.IsOfferedTo(owned), c.engineOffered);
        EXPECT_EQ(amulet.IsOfferedTo(owned), c.amuletOffered);
        EXPECT_EQ(lamp.IsBoughtBy(owned), c.lampBought);
        // Holds in every case, including the one where the amulet is owned: an artefact does not
        // count as bought, in line with its staying on offer.
        EXPECT_FALSE(amulet.IsBoughtBy(owned));
    }
}
