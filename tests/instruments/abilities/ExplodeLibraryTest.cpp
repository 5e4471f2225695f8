// The explosion library: the sets of the list loaded by name, the descriptions it leaves out, lookups by name
// and by body, and the release of the sets' resources.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExplodeLibrary.h"
#include "HolderTestUtil.h"
#include "MemoryVfs.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

// The tests feed the loader from two places: these scripts are written to the scratch folder,
// while the list and the descriptions that name them are served from memory. A set loads only if
// its description is found, the script named there is found, and at least one listed sprite exists
// in that script.
constexpr const char* kWoodScript = "data/Scripts/ExplodeCrash/wood.res";
constexpr const char* kGlassScript = "data/Scripts/ExplodeCrash/glass.res";

std::string Object(const char* name, const char* path)
{
    return std::string("<object><name>") + name + "</name><path>" + path + "</path></object>";
}

std::string Desc(const char* script, const std::vector<const char*>& sprites)
{
    std::string text = std::string("<ExplodeCrash><Resource>") + script + "</Resource>";
    for (const char* s : sprites) text += std::string("<sprite><name>") + s + "</name></sprite>";
    return text + "</ExplodeCrash>";
}

class ExplodeLibraryTest : public HolderTest {
protected:
    // Order matters at both ends. The base fixture and the headless start come before anything is
    // loaded, and the library is reset last here and first in TearDown, because its entries are
    // static and would otherwise carry over from one test into the next.
    void SetUp() override
    {
        HolderTest::SetUp();
        StartHeadless(64, 64);
        scratch_.Write(kWoodScript,
                       "Sprite spr_wood_a { rect = 0, 0, 8, 8 }\n"
                       "Sprite spr_wood_b { rect = 8, 0, 8, 8 }\n");
        scratch_.Write(kGlassScript, "Sprite spr_glass { rect = 0, 0, 4, 4 }\n");
        // The sprites are listed in the reverse of their order in the script, so the test can tell
        // file order from script order.
        vfs_.Add("d/wood.xml", Desc(kWoodScript, {"spr_wood_b", "spr_wood_a"}));
        // This description reuses the name wood with the other script, so the entry's resource
        // path shows which of the two objects was kept.
        vfs_.Add("d/wood_again.xml", Desc(kGlassScript, {"spr_glass"}));
        vfs_.Add("d/glass.xml", Desc(kGlassScript, {"spr_unknown", "spr_glass", "", "spr_wood_a"}));
        vfs_.Add("d/no_sprites.xml", Desc(kGlassScript, {"spr_unknown"}));
        // Six objects are listed and two entries result: the first wood and glass. The others fall
        // out through a missing file, a name already taken, no known sprite, and no path.
        vfs_.Add(kExplodeListPath,
                 "<ExplodeCrash>" + Object("wood", "d/wood.xml") + Object("missing", "d/missing.xml") +
                     Object("glass", "d/glass.xml") + Object("wood", "d/wood_again.xml") +
                     Object("none", "d/no_sprites.xml") + "<object><name>pathless</name></object>" +
                     "</ExplodeCrash>");
        ExplodeLibrary::Reset();
    }
    void TearDown() override
    {
        ExplodeLibrary::Reset();
        HolderTest::TearDown();
    }

    static std::vector<std::string> Names()
    {
        // The names come in the map's key order and not in list order, which is why the tests
        // expect glass before wood although wood is listed first.
        std::vector<std::string> names;
        for (const auto& [name, entry] : ExplodeLibrary::entries) names.push_back(name);
        return names;
    }

    ScratchFolder scratch_;
    MemoryVfs vfs_;
};

}  // namespace

TEST_F(ExplodeLibraryTest, ListedSetsLoadByNameWithTheirFoundSpritesInFileOrder)
{
    LoadExplodeLibrary();
    EXPECT_EQ(Names(), (std::vector<std::string>{"glass", "wood"}))
        << "a missing file, one without a known sprite and an object without a path are left out";
    // Buffers must be given back on the refused descriptions too, not only on those that load.
    EXPECT_EQ(vfs_.OutstandingBuffers(), 0);

    ExplodeEntry* wood = ExplodeLibrary::Find("wood");
    // These stops are fatal because the lines below read through the pointer.
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->name, "wood");
    EXPECT_EQ(wood->resourcePath, kWoodScript) << "the first of two objects of one name stays";
    ASSERT_NE(wood->resources, nullptr);
    EXPECT_EQ(wood->sprites, (std::vector<hgeSprite*>{wood->resources->GetSprite("spr_wood_b"),
                                                      wood->resources->GetSprite("spr_wood_a")}));

    ExplodeEntry* glass = ExplodeLibrary::Find("glass");
    ASSERT_NE(glass, nullptr);
    // Unknown and empty names are skipped, and a sprite of another set's script is unknown here.
    ASSERT_EQ(glass->sprites.size(), 1u);
    EXPECT_EQ(glass->sprites[0], glass->resources->GetSprite("spr_glass"));
    // Two failed lookups would both give null and pass the comparison above, so the sprite is also
    // checked to be a real one.
    EXPECT_NE(glass->sprites[0], nullptr);
}

// The names missing and none are both in the list but were refused, so a lookup of them shows that
// a refused description leaves no half-filled entry behind. The pointer returned for wood is the
// one the library's map owns, so callers must not delete it.
TEST_F(ExplodeLibraryTest, FindAnswersOnlyLoadedNames)
{
    LoadExplodeLibrary();
    EXPECT_EQ(ExplodeLibrary::Find(nullptr), nullptr);
    EXPECT_EQ(ExplodeLibrary::Find("missing"), nullptr);
    EXPECT_EQ(ExplodeLibrary::Find("none"), nullptr);
    EXPECT_EQ(ExplodeLibrary::Find("Wood"), nullptr) << "names compare exactly";
    EXPECT_EQ(ExplodeLibrary::Find("wood"), ExplodeLibrary::entries.at("wood").get());
}

TEST_F(ExplodeLibraryTest, UnusableDescriptionsAreRefused)
{
    // The root element is never closed, so the text fails as a whole although its resource line is
    // complete.
    vfs_.Add("d/broken.xml", "<ExplodeCrash><Resource>data/Scripts/ExplodeCrash/wood.res</Resource>");
    vfs_.Add("d/wrong_root.xml", "<Explode><Resource>data/Scripts/ExplodeCrash/wood.res</Resource>"
                                 "<sprite><name>spr_wood_a</name></sprite></Explode>");
    vfs_.Add("d/no_resource.xml", "<ExplodeCrash><sprite><name>spr_wood_a</name></sprite></ExplodeCrash>");
    vfs_.Add("d/empty_resource.xml", Desc("", {"spr_wood_a"}));
    vfs_.Add("d/missing_script.xml", Desc("data/none.res", {"spr_wood_a"}));
    // The sprite's name is given as the element's own text instead of in a name child, and such a
    // sprite does not count.
    vfs_.Add("d/nameless_sprite.xml", "<ExplodeCrash><Resource>data/Scripts/ExplodeCrash/wood.res</Resource>"
                                      "<sprite>spr_wood_a</sprite></ExplodeCrash>");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"a null path", nullptr},
        {"a missing file", "d/missing.xml"},
        {"a file that does not parse", "d/broken.xml"},
        {"another root", "d/wrong_root.xml"},
        {"no resource script", "d/no_resource.xml"},
        {"an empty resource script", "d/empty_resource.xml"},
        {"a script that is not there", "d/missing_script.xml"},
        {"only unknown sprites", "d/no_sprites.xml"},
        {"a sprite without a name element", "d/nameless_sprite.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entry per case keeps sprites of an earlier load from hiding or faking the
        // result.
        ExplodeEntry entry;
        EXPECT_FALSE(LoadExplodeDesc(&entry, c.path));
        EXPECT_TRUE(entry.sprites.empty());
    }
    // The counterpart to the refusals: with the same setup a usable description loads, so the
    // cases above fail because of their input.
    ExplodeEntry entry;
    EXPECT_TRUE(LoadExplodeDesc(&entry, "d/wood.xml"));
    EXPECT_EQ(vfs_.OutstandingBuffers(), 0);
}

// A load must drop the old sets even when it then fails. Each round therefore fills the library
// first, checks that it is not empty, changes or removes the list, and loads again. If a failing
// load returned before clearing, the old names would still show up in the comparison.
TEST_F(ExplodeLibraryTest, EachLoadStartsFromAnEmptyLibrary)
{
    const struct {
        const char* name;
        const char* list;      // text of the list file, or null for none
        const char* loadPath;  // path handed to the loader
        std::vector<std::string> names;
    } cases[] = {
        {"a missing list", nullptr, kExplodeListPath, {}},
        {"a null path", nullptr, nullptr, {}},
        {"a list of another root", "<Explodes><object><name>wood</name><path>d/wood.xml</path></object></Explodes>",
         kExplodeListPath, {}},
        {"a list that does not parse", "<ExplodeCrash><object>", kExplodeListPath, {}},
        {"an object without a name", "<ExplodeCrash><object><path>d/wood.xml</path></object></ExplodeCrash>",
         kExplodeListPath, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadExplodeLibrary();
        ASSERT_FALSE(ExplodeLibrary::entries.empty());
        if (c.list)
            vfs_.Add(kExplodeListPath, c.list);
        else
            vfs_.Remove(kExplodeListPath);
        LoadExplodes(c.loadPath);
        EXPECT_EQ(Names(), c.names);
        // The next round's first load needs a usable list, since this round may have removed or
        // spoiled it.
        vfs_.Add(kExplodeListPath, "<ExplodeCrash>" + Object("wood", "d/wood.xml") + "</ExplodeCrash>");
    }
}

TEST_F(ExplodeLibraryTest, BodiesFindTheSetTheirEntityNames)
{
    // The object without a name puts a set under the empty key. A body with no explosion name
    // would find that set if the lookup did not rule out empty names first.
    vfs_.Add(kExplodeListPath, "<ExplodeCrash><object><path>d/glass.xml</path></object>" +
                                   Object("wood", "d/wood.xml") + "</ExplodeCrash>");
    LoadExplodeLibrary();
    ASSERT_NE(ExplodeLibrary::Find(""), nullptr) << "the nameless entry is there to be missed";

    b2Body* named = Box({0, 0}, {10, 10});
    GetBodyEntity(named)->explosionName = "wood";
    b2Body* unknown = Box({100, 0}, {10, 10});
    GetBodyEntity(unknown)->explosionName = "stone";
    b2Body* unnamed = Box({200, 0}, {10, 10});
    b2Body* bare = Box({300, 0}, {10, 10});
    // A body without an entity is made by hand. The pointer must be cleared after the delete, or
    // the lookup would follow it into freed memory.
    delete static_cast<CBaseEntity*>(bare->userData);
    bare->userData = nullptr;

    EXPECT_EQ(ExplodeOfBody(named), ExplodeLibrary::Find("wood"));
    // The line above would also hold if both sides were null, so this one proves that a set was
    // found.
    EXPECT_NE(ExplodeOfBody(named), nullptr);
    EXPECT_EQ(ExplodeOfBody(unknown), nullptr);
    EXPECT_EQ(ExplodeOfBody(unnamed), nullptr) << "an empty name is no explosion";
    EXPECT_EQ(ExplodeOfBody(bare), nullptr);
    EXPECT_EQ(ExplodeOfBody(nullptr), nullptr);
}

// A release empties the entries but does not remove them: the name and the script path stay, while
// the resources and the sprite pointers go together, since the sprites belong to the resources.
TEST_F(ExplodeLibraryTest, ReleaseFreesTheResourcesAndKeepsTheEntriesUntilTheNextLoad)
{
    LoadExplodeLibrary();
    ReleaseExplodeResources();
    EXPECT_EQ(Names(), (std::vector<std::string>{"glass", "wood"}));
    for (const auto& [name, entry] : ExplodeLibrary::entries) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry->resources, nullptr);
        EXPECT_TRUE(entry->sprites.empty()) << "no sprite of a freed set is left to draw";
        EXPECT_FALSE(entry->resourcePath.empty());
    }
    ReleaseExplodeResources();  // a second release finds nothing to free

    LoadExplodeLibrary();
    ASSERT_NE(ExplodeLibrary::Find("wood"), nullptr);
    EXPECT_NE(ExplodeLibrary::Find("wood")->resources, nullptr);
    // Two sprites and not four: the reload fills the entry anew instead of adding to what an
    // earlier load had put there.
    EXPECT_EQ(ExplodeLibrary::Find("wood")->sprites.size(), 2u);
}
