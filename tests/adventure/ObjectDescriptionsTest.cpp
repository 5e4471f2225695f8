// The location's object descriptions: read through the file-system module, validated, bound to the sprites
// of the location's resource set and found by name and type; instruments, global objects and the release.
#include <algorithm>

#include "AdventureShell.h"
#include "CGuiWorldObject.h"
#include "ObjectListDocument.h"
#include "ShellServices.h"
#include "WorldTestUtil.h"

namespace {

// These tests build a small location from in-memory files, let the world load it, and then look up
// the results by name, by type and through the sprites they were bound to. The set-up registers
// three sprites, so any other sprite name used here stands for one the resource set lacks.
// Descriptions have to be added before the switch to the test location, because that is when the
// list is read; a second switch to the same list reads nothing again. Later tests release the
// location in different ways and check what goes with it and what stays.
class Descriptions : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Three opaque squares in different colours; the first two serve as objects, the third
        // only as a silhouette.
        AddSprite("spt_vase", 8, 8, 0xFF00FF00);
        AddSprite("spt_cup", 8, 8, 0xFFFF0000);
        AddSprite("spt_shadow", 8, 8, 0xFF202020);
    }
};

}  // namespace

TEST_F(Descriptions, AreFoundByNameAndTypeWithTheSpritesOfTheirResourceSet)
{
    // The list sprite is deliberately one the set lacks, which must not cost the object its
    // description.
    AddDescription({.name = "vase", .type = "vessel", .sprite = "spt_vase", .silhouette = "spt_shadow",
                    .listSprite = "spt_missing", .layer = 7});
    AddDescription({.name = "cup", .type = "vessel", .sprite = "spt_cup"});
    SwitchToTestLocation();

    THidingObjectDesc* vase = World().GetDescription("vase");
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(vase->layer, 7);
    EXPECT_TRUE(vase->clickable);
    EXPECT_EQ(vase->sprite_object, World().GetSprite("spt_vase"));
    // The comparison above would also hold if both pointers were null, so this check proves that a
    // sprite was really bound.
    EXPECT_NE(vase->sprite_object, nullptr);
    EXPECT_EQ(vase->silhouette_object, World().GetSprite("spt_shadow"));
    // The missing list sprite leaves its pointer null while the main sprite and the silhouette are
    // bound.
    EXPECT_EQ(vase->left_gui_norm_sprite, nullptr);
    // Names compare exactly; of two descriptions of one type the one listed later answers.
    EXPECT_EQ(World().GetDescription("Vase"), nullptr);
    // A null name is a permitted question and simply finds nothing.
    EXPECT_EQ(World().GetDescription(nullptr), nullptr);
    EXPECT_EQ(World().GetDescriptionByType("vessel"), World().GetDescription("cup"));
    EXPECT_EQ(World().GetDescriptionByType("Vessel"), nullptr);
    EXPECT_EQ(World().CurrentObjectList(), kListPath);
}

TEST_F(Descriptions, AreKeptOnlyWhenValidAndTheirSpriteIsInTheSet)
{
    // A main sprite must be in the set whenever one is named, even beside an animation, and it
    // needs a path or an animation to go with it. So "c" passes with an animation and a known
    // sprite, while "f" fails although it has an animation too.
    struct Case {
        const char* what;
        DescSpec entry;
        bool kept;
    } const cases[] = {
        {"a sprite with its path", {.name = "a", .sprite = "spt_vase"}, true},
        {"only an animation", {.name = "b", .spritePath = "", .animation = "anim"}, true},
        {"an animation and a sprite of the set", {.name = "c", .sprite = "spt_cup", .spritePath = "", .animation = "x"},
         true},
        {"a sprite without path or animation", {.name = "d", .sprite = "spt_vase", .spritePath = ""}, false},
        {"a sprite the set lacks", {.name = "e", .sprite = "spt_none"}, false},
        {"an animation and a sprite the set lacks", {.name = "f", .sprite = "spt_none", .animation = "x"}, false},
        {"no name", {.name = "", .sprite = "spt_vase"}, false},
    };
    for (const Case& c : cases) AddDescription(c.entry);
    // The root element is never closed, so the file cannot be parsed; it must drop out alone,
    // without taking the valid entries of the list with it.
    AddListedFile("Data/Test/broken.xml", "<Object><name>g</name>");
    // Only the path goes into the list and no file is added, so reading it fails.
    listed_.push_back("Data/Test/not_there.xml");
    SwitchToTestLocation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(World().GetDescription(c.entry.name.c_str()) != nullptr, c.kept);
    }
    EXPECT_EQ(World().GetDescription("g"), nullptr);
    // Just "a", "b" and "c" remain. The count also catches a rejected entry that was kept under
    // some unexpected key.
    EXPECT_EQ(World().Descriptions().size(), 3u);
}

TEST_F(Descriptions, SwitchingToTheLoadedLocationKeepsThemAndAnotherReplacesThem)
{
    AddDescription({.name = "vase", .type = "vessel", .sprite = "spt_vase"});
    SwitchToTestLocation();
    // Both addresses are remembered so that the next switch can be shown to have rebuilt nothing:
    // equal names alone would not tell a reload from a kept set.
    THidingObjectDesc* vase = World().GetDescription("vase");
    hgeSprite* sprite = World().GetSprite("spt_vase");
    ASSERT_NE(vase, nullptr);

    World().SwitchLocation(kListPath, kScriptPath);
    EXPECT_EQ(World().GetDescription("vase"), vase);
    EXPECT_EQ(World().GetSprite("spt_vase"), sprite);

    // The first listed path is the vase's own file, so the second location has a different list
    // but the same object in it.
    vfs_.Add("data/Maps/other/Objects.xml", "<Objects><Object>" + listed_.front() + "</Object></Objects>");
    World().SwitchLocation("data/Maps/other/Objects.xml", kScriptPath);
    // Looked up afresh, because the pointer taken from the first list must not be used once
    // another list has replaced it.
    ASSERT_NE(World().GetDescription("vase"), nullptr);
    EXPECT_EQ(World().CurrentObjectList(), "data/Maps/other/Objects.xml");
    // A null list path is ignored, and the location loaded last stays the current one.
    World().SwitchLocation(nullptr, kScriptPath);
    EXPECT_EQ(World().CurrentObjectList(), "data/Maps/other/Objects.xml");
}

TEST_F(Descriptions, AReplacedDescriptionLeavesNoTypeBehind)
{
    // Both entries share the name but differ in type and sprite, so the second must take the place
    // of the first.
    AddDescription({.name = "vase", .type = "old", .sprite = "spt_vase"});
    AddDescription({.name = "vase", .type = "new", .sprite = "spt_cup"});
    SwitchToTestLocation();
    ASSERT_NE(World().GetDescription("vase"), nullptr);
    EXPECT_EQ(World().GetDescription("vase")->sprite, "spt_cup");
    EXPECT_EQ(World().GetDescriptionByType("new"), World().GetDescription("vase"));
    // The type lookup has to forget the first entry along with it; otherwise "old" would still
    // lead to a description that has been replaced.
    EXPECT_EQ(World().GetDescriptionByType("old"), nullptr);
}

TEST_F(Descriptions, ArriveNowhereWithoutAResourceSetOrAList)
{
    AddDescription({.name = "vase", .sprite = "spt_vase"});
    SwitchToTestLocation();
    World().ReleaseLocation();
    // The list file is still there and readable, but the release took the resource set away, so
    // there are no sprites to bind and the load reports failure.
    EXPECT_FALSE(World().LoadObjectList(kListPath, false));
    EXPECT_EQ(World().GetDescription("vase"), nullptr);
    EXPECT_FALSE(World().LoadObjectList("data/Maps/none/Objects.xml", false));
    EXPECT_FALSE(World().LoadObjectList(nullptr, false));
}

TEST_F(Descriptions, InstrumentsHaveTheirOwnSetAndAreNotLocationDescriptions)
{
    AddDescription({.name = "vase", .sprite = "spt_vase"});
    SwitchToTestLocation();
    // The instruments get the same resource script as the location, so "spt_cup" exists in both
    // sets and only the lookup used decides which one answers.
    vfs_.Add(kInstrumentResourcesPath, script_);
    vfs_.Add("Data/Test/saw.xml", DescXml({.name = "saw", .sprite = "spt_cup"}));
    vfs_.Add(kInstrumentListPath, "<Objects><Object>Data/Test/saw.xml</Object></Objects>");
    World().LoadInstruments();
    ASSERT_EQ(World().InstrumentDescriptions().count("saw"), 1u);
    // An instrument is found in the instruments' own map only; the lookup by name covers the
    // location's objects.
    EXPECT_EQ(World().GetDescription("saw"), nullptr);
    EXPECT_NE(World().GetInstrumentSprite("spt_cup"), nullptr);
    EXPECT_NE(World().GetDescription("vase"), nullptr);

    // At the next scene start an instrument list without a single instrument releases the location with it.
    World().ReleaseLocation();
    // The release cleared the current list, so switching to the same paths loads everything again
    // instead of being taken for the location already loaded.
    SwitchToTestLocation();
    ASSERT_NE(World().GetDescription("vase"), nullptr);
    vfs_.Add(kInstrumentListPath, "<Objects/>");
    World().LoadInstruments();
    EXPECT_TRUE(World().InstrumentDescriptions().empty());
    EXPECT_EQ(World().GetDescription("vase"), nullptr);
    EXPECT_EQ(World().GetSprite("spt_vase"), nullptr);
    EXPECT_EQ(World().GetInstrumentSprite("spt_cup"), nullptr);
}

TEST_F(Descriptions, AnInstrumentListInThePhysicsFormKeepsTheLocation)
{
    AddDescription({.name = "vase", .type = "vessel", .sprite = "spt_vase"});
    SwitchToTestLocation();
    vfs_.Add(kInstrumentResourcesPath, script_);
    // The physics mode's body list in the same file: no descriptions, and nothing to release.
    vfs_.Add(kInstrumentListPath, "<bodies><body>Data/Scripts/Objects/Bodies/ball.xml</body></bodies>");
    // The root is "bodies" instead of "Objects", which is told apart from an instrument list that
    // is empty or unreadable: those two release the location, this one leaves it alone.
    World().LoadInstruments();
    EXPECT_TRUE(World().InstrumentDescriptions().empty());
    ASSERT_NE(World().GetDescription("vase"), nullptr);
    EXPECT_NE(World().GetSprite("spt_vase"), nullptr);
    EXPECT_EQ(World().CurrentObjectList(), kListPath);

    // A list that cannot be read still releases it.
    vfs_.Add(kInstrumentListPath, "<Objects><Object>");
    World().LoadInstruments();
    EXPECT_EQ(World().GetDescription("vase"), nullptr);
}

TEST_F(Descriptions, TheWorldKeepsWhatTheDescriptionReaderReads)
{
    AddDescription({.name = "vase", .type = "vessel", .sprite = "spt_vase"});
    AddDescription({.name = "", .sprite = "spt_vase"});
    AddDescription({.name = "cup", .type = "vessel", .sprite = "spt_cup", .spritePath = ""});
    AddDescription({.name = "clock", .spritePath = "", .animation = "tick"});
    SwitchToTestLocation();
    std::vector<std::string> paths;
    // From here the same files are read a second time without the world, to compare its result
    // with the plain reader's.
    ASSERT_TRUE(ReadObjectList(kListPath, &paths));
    std::vector<THidingObjectDesc> read;
    // The reader is given only paths and no resource set, so it cannot drop an entry for a missing
    // sprite. The two results can match because the sprites named above are all in the set.
    LoadObjectDescFiles(paths, &read);
    std::vector<std::string> names;
    for (const auto& [name, desc] : World().Descriptions()) names.push_back(name);
    std::vector<std::string> readNames;
    for (const THidingObjectDesc& desc : read) readNames.push_back(desc.name);
    // The reader returns file order, "vase" before "clock", whereas the world's map is walked in
    // name order, so the names are sorted before comparing.
    std::sort(readNames.begin(), readNames.end());
    EXPECT_EQ(names, readNames);
    // Spelled out as well, since two equally wrong or empty lists would pass the comparison above.
    EXPECT_EQ(names, (std::vector<std::string>{"clock", "vase"}));
}

TEST_F(Descriptions, GlobalObjectsNameTheOwnersOfTheirPartsAndOutliveTheLocation)
{
    AddDescription({.name = "leg", .sprite = "spt_vase"});
    AddDescription({.name = "seat", .sprite = "spt_cup"});
    AddDescription({.name = "lamp", .sprite = "spt_cup"});
    SwitchToTestLocation();
    vfs_.Add("Data/Test/chair.xml",
             "<global_object><name>chair</name><name_desc>Chair</name_desc><parts size=\"2\"><action>leg</action>"
             "<action>seat</action></parts><sprite>s</sprite><desc>d</desc><scores>10</scores></global_object>");
    vfs_.Add("Data/Test/stool.xml",
             "<global_object><name>stool</name><name_desc>Stool</name_desc><parts size=\"1\"><action>seat</action>"
             "</parts><sprite>s</sprite><desc>d</desc><scores>5</scores></global_object>");
    vfs_.Add("Data/Test/table.xml",
             "<Global_Object><name>table</name><parts size=\"1\"><action>lamp</action></parts></Global_Object>");
    vfs_.Add("Data/Test/globals.xml", "<Objects><Object>Data/Test/chair.xml</Object><Object>Data/Test/table.xml"
                                      "</Object><Object>Data/Test/nowhere.xml</Object><Object>Data/Test/stool.xml"
                                      "</Object></Objects>");
    ASSERT_TRUE(World().LoadGlobalObjects("Data/Test/globals.xml"));
    // Four files are listed and two are kept, chair and stool: the table's root element is spelled
    // differently and "nowhere" has no file. Neither makes the load as a whole fail.
    ASSERT_EQ(World().GlobalObjects().size(), 2u);

    WorldField* field = AddField(0, 0, 0, 1023, 767);
    // Places a new object of the given name and returns the name of the global object that claims
    // it, or "none" without an owner.
    auto partOf = [&](const char* name) {
        CWorldObject* object = PlaceSprite(field, name, 10, 10);
        const TGlobalObject* owner = World().GetGlobalObjectOf(object);
        return owner ? owner->name : std::string("none");
    };
    EXPECT_EQ(partOf("leg"), "chair");
    EXPECT_EQ(partOf("seat"), "stool");  // the later claim wins
    EXPECT_EQ(partOf("lamp"), "none");   // its owner's document has another root
    EXPECT_EQ(World().GetGlobalObjectOf(nullptr), nullptr);
    // A list that cannot be read must leave the global objects already held in place; the last
    // lookup of this test still finds the chair.
    EXPECT_FALSE(World().LoadGlobalObjects("Data/Test/no_list.xml"));

    // The fields go first, so that no placed object is left pointing at a description the release
    // drops.
    World().ClearFields();
    World().ReleaseLocation();
    EXPECT_EQ(World().GetDescription("leg"), nullptr);
    EXPECT_EQ(World().GetSprite("spt_vase"), nullptr);
    EXPECT_TRUE(World().CurrentObjectList().empty());
    // The location's own "leg" is gone by now, so a description made by hand with nothing but the
    // name shows that the owner is found by name alone.
    THidingObjectDesc leg;
    leg.name = "leg";
    CGuiWorldObject holder;
    holder.description = &leg;
    const TGlobalObject* owner = World().GetGlobalObjectOf(&holder);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->name, "chair");
}

TEST_F(Descriptions, TheShellReleasesTheLocationThroughItsTableAndTheSceneStaysPlaced)
{
    AddDescription({.name = "vase", .type = "vessel", .sprite = "spt_vase"});
    SwitchToTestLocation();
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    ASSERT_NE(PlaceSprite(field, "vase", 10, 10), nullptr);
    InstallAdventureShellServices();
    // Checked before the call, because calling an unset table entry would crash the test run
    // instead of failing this test.
    ASSERT_NE(Shell().releaseLocation, nullptr);
    Shell().releaseLocation();
    // The table is global, so it is reset before the checks and no later test inherits these
    // services.
    ResetShellServices();
    EXPECT_EQ(World().GetDescription("vase"), nullptr);
    EXPECT_EQ(World().GetSprite("spt_vase"), nullptr);
    // Only the number of objects is read here, since the description behind the placed vase has
    // already been released.
    EXPECT_EQ(World().Fields().at(0).objects.size(), 1u) << "the next scene's placer clears the fields";
    World().ClearFields();
}
