/*
 * Checks the data path functions twice over: as pure text, then against real folders. The first
 * test calls only NormalizeDataPath and needs no disk. The others build a small tree under the
 * temporary folder, pass its root with a loosely spelled path, and compare the answer with the
 * spelling on disk. Refusal shows as an empty string, and the folder tests also look at the disk
 * to see that nothing was made outside the root or under a second spelling.
 */
#include "DataPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(DataPath, NormalizesSeparatorsAndRefusesPathsThatLeaveTheRoot)
{
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        {"Data/main.res", true, "Data/main.res"},
        {"Packs\\pack.dat", true, "Packs/pack.dat"},
        {"data\\\\Scripts//x.xml", true, "data/Scripts/x.xml"},
        {"./Data/./a.xml", true, "Data/a.xml"},
        {"../x", false, ""},
        {"Data/../../x", false, ""},
        {"/etc/passwd", false, ""},
        {"\\etc\\passwd", false, ""},
        {"C:\\Windows\\x", false, ""},
        {"", false, ""},
        {"..foo/bar", true, "..foo/bar"},  // only a whole ".." part climbs
    };
    // The output is compared for accepted paths only, so the empty strings in the refused rows are
    // fillers and no promise about what is left in out.
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(NormalizeDataPath(c.in, out), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(DataPath, ResolvesWithoutRegardToLetterCaseAndPrefersTheExactSpelling)
{
    // The process id keeps test processes running at once out of each other's tree, and remove_all
    // clears what an aborted run with the same id left behind.
    fs::path root = fs::temp_directory_path() / ("datapath_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Scripts");
    // These two names differ in letter case alone, so the test needs a disk that tells them apart.
    // FOO.xml matches neither exactly, and Foo.xml wins because 'F' sorts before 'f'.
    std::ofstream(root / "Data" / "Scripts" / "Foo.xml") << "x";
    std::ofstream(root / "Data" / "Scripts" / "foo.XML") << "y";
    std::string r = root.string();

    EXPECT_EQ(ResolveDataPath("data\\scripts\\FOO.xml", r), r + "/Data/Scripts/Foo.xml");  // first in sorted order
    EXPECT_EQ(ResolveDataPath("Data/Scripts/foo.XML", r), r + "/Data/Scripts/foo.XML");
    EXPECT_EQ(ResolveDataPath("DATA/scripts", r), r + "/Data/Scripts");
    EXPECT_EQ(ResolveDataPath("data/missing.xml", r), "");
    EXPECT_EQ(ResolveDataPath("../x", r), "");
    fs::remove_all(root);
}

TEST(DataPath, MakesMissingFoldersInsideTheRootInTheSpellingThatExists)
{
    fs::path root = fs::temp_directory_path() / ("datafolder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Maps");
    std::ofstream(root / "Data" / "file") << "x";
    const std::string r = root.string();

    // Data and Maps exist and are answered as the disk spells them, while cellar and Subs are new
    // and keep the caller's spelling.
    EXPECT_EQ(CreateDataFolder("data/maps/cellar/Subs", r), r + "/Data/Maps/cellar/Subs");
    EXPECT_TRUE(fs::is_directory(root / "Data" / "Maps" / "cellar" / "Subs"));
    EXPECT_FALSE(fs::exists(root / "data")) << "no second folder in another letter case";
    EXPECT_EQ(CreateDataFolder("Data/Maps/CELLAR", r), r + "/Data/Maps/cellar") << "an existing folder is taken";
    EXPECT_EQ(CreateDataFolder("Data/file/x", r), "") << "a file is no folder";
    EXPECT_EQ(CreateDataFolder("Data/../../outside", r), "");
    EXPECT_EQ(CreateDataFolder("/tmp/outside", r), "");
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside"));
    fs::remove_all(root);
}

TEST(DataPath, FoldersAreMadeBelowTheExistingOnesAsTheDiskSpellsThem)
{
    fs::path root = fs::temp_directory_path() / ("datafolder_b_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Maps");
    std::ofstream(root / "Data" / "file") << "x";
    const std::string r = root.string();

    EXPECT_FALSE(CreateDataFolder("data/maps/level_a", r).empty());
    EXPECT_TRUE(fs::is_directory(root / "Data" / "Maps" / "level_a")) << "no second \"data\" beside \"Data\"";
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_FALSE(CreateDataFolder("data/Maps/level_a", r).empty()) << "an existing folder is fine";
    EXPECT_FALSE(CreateDataFolder("Data/new/deeper", r).empty());
    EXPECT_TRUE(fs::is_directory(root / "Data" / "new" / "deeper"));
    EXPECT_TRUE(CreateDataFolder("Data/file/below", r).empty()) << "a file in the way";
    EXPECT_TRUE(CreateDataFolder("Data/../../outside", r).empty());
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside"));
    EXPECT_TRUE(CreateDataFolder("", r).empty());
    fs::remove_all(root);
}
