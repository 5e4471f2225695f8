// A data file whose elements stand out of their order, or of no member, is read as the schema order decides
// and gets one line in the log naming the file, the element and what its read left; readers that look their
// elements up by name take them in any order and log nothing.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFileLog.h"
#include "FakeVfs.h"
#include "FormatTestUtil.h"
#include "GlobalMapFormat.h"
#include "LocationFormat.h"
#include "ShopFormat.h"
#include "XmlDocument.h"

namespace {

// Runs a table of data files through their loaders and compares both the records and the log with
// what is expected. For each case the fixture text is served by the fake file-system module, the
// case's own function loads and checks it, and what the loader reports passes through Capture into
// g_logged. The fixture installs Capture for the length of a test and then puts the former sink
// back. g_logged has to be emptied before each case, because the number of log entries is counted
// per file.
std::vector<std::string> g_logged;

void Capture(const std::string& line)
{
    g_logged.push_back(line);
}

// A fixture that cannot be opened is reported by name, and the test goes on with an empty text.
// Binary mode keeps the bytes as they are in the file.
std::string FixtureText(const char* name)
{
    std::ifstream in(FixtureFolder("misplaced") + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One file, the path it is served under, the checks of its record and the expected parts of its
// log entry. The parts are searched for one by one, so the words between them are free to change.
struct ReaderCase {
    const char* what;
    const char* fixture;  // in tests/fixtures/misplaced
    const char* path;     // where the game finds it
    std::function<void(const char* path)> readAndCheck;
    std::vector<std::string> logged;  // what the one line says; empty: no line at all
};

// The expected texts include where elements stand in the fixtures, so an edit above such an
// element in a fixture means changing its case here too.
const ReaderCase kCases[] = {
    {"a map place's finish caption written after its description", "Global_Map.xml",
     "Data/Maps/manor/Global_Map.xml",
     [](const char* path) {
         TGlobalRoomDesc rooms;
         ASSERT_TRUE(rooms.LoadMapRoomsFile(path));
         ASSERT_EQ(rooms.Rooms.size(), 1u);
         const std::vector<TGlobalMapSub>& places = rooms.Rooms[0].location;
         ASSERT_EQ(places.size(), 2u) << "the places after it are read";
         EXPECT_EQ(places[0].default_name_desc, "Study");
         EXPECT_EQ(places[0].finish_caption, "Anna's rooms are done");
         // The caption comes right after the description, where n belongs. n, position and rect
         // are each reset as the reader looks for them and meets the caption; once the caption is
         // read, it does not go back for the three behind it.
         EXPECT_EQ(places[0].n, 0) << "reset: the caption stood in its place";
         EXPECT_EQ(places[0].position, hgeVector(0, 0)) << "after the caption in the file, before it in order";
         EXPECT_EQ(places[1].default_name_desc, "Gallery");
         EXPECT_EQ(places[1].n, 1);
         EXPECT_EQ(places[1].position, hgeVector(300, 400));
         EXPECT_EQ(places[1].rect.right, 80);
         EXPECT_EQ(places[1].finish_caption, "Anna's rooms are done");
     },
     {"Data/Maps/manor/Global_Map.xml", "<sub> at line 9", "<n> at line 12 stands after <finish_caption> at line 11",
      "left unread: <n>, <position>, <rect>"}},
    {"an element no member names, in a room", "Room.xml", "Data/Maps/Global_Map_Locations.xml",
     [](const char* path) {
         TGlobalMapDesc room;
         ASSERT_TRUE(room.LoadRoomFile(path));
         // Read before the unknown element is met, so it keeps its 3. The unknown element is not
         // stepped over, and each member after it finds it in its place and is reset.
         EXPECT_EQ(room.room_id, 3);
         EXPECT_EQ(room.map_desc, "") << "reset: the unknown element stood in its place";
         EXPECT_EQ(room.back_sprite, "");
     },
     {"Data/Maps/Global_Map_Locations.xml", "<note> at line 5 is no member of it",
      "left unread: <note>, <map_desc>, <back_sprite>"}},
    {"a game without the number it needs", "main.xml", "data/Maps/cellar/main.xml",
     [](const char*) {
         // This loader takes the location's name and forms the path itself, so the path passed to
         // the function is not used.
         TLocation location;
         ASSERT_TRUE(LoadLocationDescription("cellar", &location));
         ASSERT_EQ(location.Location.size(), 1u);
         EXPECT_EQ(location.Location[0].n, 4);
         // The failure climbs from the game to its list and stops there: the sub-location still
         // loads with its n of 4, and the blocks after it are read.
         EXPECT_TRUE(location.Location[0].Games.empty()) << "a failing game empties its sub-location's games";
         EXPECT_EQ(location.Location[0].game_data, "") << "reset: the games stood in its place";
         ASSERT_EQ(location.Players_Desc_Blocks.size(), 1u);
     },
     {"data/Maps/cellar/main.xml", "<Game> at line 23 is not read: <path> at line 24 stands where <n> belongs",
      "<Games> at line 15 is not read: its item <Game> at line 23 could not be read",
      "<SubLocation> at line 13: <Games> at line 15 could not be read; left unread: <Games>, <game_data>"}},
    {"shop categories, whose members are looked up by name", "Categories.xml", "data/scripts/game/Categories.xml",
     [](const char* path) {
         const std::map<int, std::string> categories = ReadShopCategories(path);
         EXPECT_EQ(categories, (std::map<int, std::string>{{2, "Tools"}, {5, "Seeds"}}));
     },
     {}},
    {"a map in order", "Global_Map_in_order.xml", "Data/Maps/manor/Global_Map.xml",
     [](const char* path) {
         TGlobalRoomDesc rooms;
         ASSERT_TRUE(rooms.LoadMapRoomsFile(path));
         ASSERT_EQ(rooms.Rooms.size(), 1u);
         ASSERT_EQ(rooms.Rooms[0].location.size(), 1u);
         const TGlobalMapSub& place = rooms.Rooms[0].location[0];
         EXPECT_EQ(place.n, 2);
         EXPECT_EQ(place.position, hgeVector(100, 200));
         EXPECT_EQ(place.finish_caption, "Anna's rooms are done");
     },
     {}},
};

class DataFileReadLog : public FakeVfsFixture {
protected:
    void SetUp() override
    {
        FakeVfsFixture::SetUp();
        g_logged.clear();
        previous_ = InstallDataFileLog(Capture);
    }
    void TearDown() override
    {
        // Undone in the opposite order to SetUp: first the sink, then the base fixture.
        InstallDataFileLog(previous_);
        FakeVfsFixture::TearDown();
    }

    DataFileLogSink previous_ = nullptr;
};

}  // namespace

TEST_F(DataFileReadLog, AReadThatPassesElementsOverNamesTheFileTheElementAndWhatItLeft)
{
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        InFolder empty;  // nothing on disk: every reader finds the fixture in the file-system module
        // Two cases share the path of Global_Map.xml, so each starts with no files and can find
        // only its own text.
        FakeVfs::Files().clear();
        Serve(c.path, FixtureText(c.fixture));
        g_logged.clear();
        c.readAndCheck(c.path);
        if (c.logged.empty()) {
            EXPECT_TRUE(g_logged.empty()) << g_logged.front();
            continue;
        }
        // An EXPECT lets the remaining cases run after a failure; the check below then keeps
        // g_logged[0] from being read in an empty vector.
        EXPECT_EQ(g_logged.size(), 1u) << "one line for the file";
        if (g_logged.empty()) continue;
        for (const std::string& part : c.logged) EXPECT_NE(g_logged[0].find(part), std::string::npos)
                << "missing \"" << part << "\" in: " << g_logged[0];
    }
}
