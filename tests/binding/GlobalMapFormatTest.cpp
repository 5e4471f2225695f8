// The global-map documents: the level-chosen lists, rooms with their markers and passages, and their loaders.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "GlobalMapFormat.h"
#include "MemoryVfs.h"
#include "XmlTestUtil.h"

namespace {

// Global-map documents are read from text, disk and an in-memory module, and the resulting objects
// are asked what the map would show. WriteText and Element build the input, while Marker and
// RichRooms build records in code for the round trip, the click tests and the choice of room. The
// level-chosen lists, the rooms and the markers follow the same reading rule: a missing optional
// member is emptied when a later element is waiting, and keeps its constructor value otherwise.
// Loaders add a check of the root name and a choice of source before that reading starts.
void WriteText(const std::string& path, const std::string& text)
{
    // A bare name such as lower.xml has an empty parent path, so there is no folder to create and
    // the call is skipped.
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps line ends as given on every platform.
    std::ofstream(path, std::ios::binary) << text;
}

// Both limits belong to the range. The value is inserted as ready XML, so it must be well formed
// and stand after max_level, as the reader expects.
std::string Element(int minLevel, int maxLevel, const std::string& value)
{
    return "<element><min_level>" + std::to_string(minLevel) + "</min_level><max_level>" +
           std::to_string(maxLevel) + "</max_level>" + value + "</element>";
}

// Two background ranges sharing level 2, an arrow range, a level text and a movie.
const std::string kGlobalMapText =
    "<Global_Map_Desc>"
    "<BackGrounds size=\"2\">" +
    Element(0, 2, "<back_spt>back_early</back_spt>") + Element(2, 5, "<back_spt>back_late</back_spt>") +
    "</BackGrounds>"
    "<Arrow_Pos size=\"1\">" +
    Element(3, 4, "<pos><x>300</x><y>400</y></pos>") +
    "</Arrow_Pos>"
    "<Level_Text size=\"1\">" +
    Element(1, 9, "<text>Chapter two</text>") +
    "</Level_Text>"
    "<Movies size=\"1\">" +
    Element(4, 4, "<text>storm</text>") +
    "</Movies>"
    "</Global_Map_Desc>";

// The rectangle is relative to the position: its left and top are 0, and width and height serve as
// right and bottom.
TGlobalMapSub Marker(int n, float x, float y, int width, int height)
{
    TGlobalMapSub m;
    m.n = n;
    m.position = {x, y};
    m.rect = {0, 0, width, height};
    return m;
}

// Two rooms with every member of markers, states and passages set somewhere.
TGlobalRoomDesc RichRooms()
{
    TGlobalMapSub mill = Marker(1, 10, 20, 100, 50);
    mill.name = "mill";
    mill.sub_location = 2;
    mill.start_game = 3;
    mill.default_name_desc = "The mill";
    mill.state_general = {"mill_spt", nullptr, "font_general", nullptr};
    mill.state_over.font = "font_over";
    mill.state_inactive.sprite = "mill_grey";
    mill.text_position = {15, 90};
    mill.disable_caption = "dc";
    mill.disable_text = "dt";
    mill.finish_caption = "fc";
    mill.finish_text = "ft";
    mill.transition.particle = "sparks";
    mill.transition.position = {60, 45};
    // Has no states or texts, so the written form can be checked for leaving empty members out.
    TGlobalMapSub well = Marker(4, 500, 300, 40, 40);

    TTransitionGlobalMap door;
    door.particle = "door_glow";
    door.position = {900, 700};
    door.click_radius = 32.5f;
    door.dst_room = 1;
    door.sprite_select = "door_sel";
    door.sprite_position = {880, 680};

    TGlobalMapDesc yard;
    yard.room_id = 7;
    yard.transitions = {door};
    yard.map_desc = "The yard";
    yard.back_sprite = "yard_back";
    // The well is the last marker of the only room with markers. The round-trip test finds it as
    // the last sub element, so a marker added after it would break that check.
    yard.location = {mill, well};
    TGlobalMapDesc cellar;
    cellar.back_sprite = "cellar_back";
    TTransitionGlobalMap up;
    up.dst_room = 0;  // the empty value: it survives writing only because a later member is written
    up.click_radius = 10;
    up.sprite_select = "stairs";
    cellar.transitions = {up};

    TGlobalRoomDesc rooms;
    rooms.Rooms = {yard, cellar};
    return rooms;
}

}  // namespace

// Each list gives its first element whose range holds the level, and each list is searched on its
// own. For level 2 both backgrounds match (0 to 2 and 2 to 5) and the first wins; the arrow range
// 3 to 4 does not match, so the arrow stays hidden; the text range 1 to 9 does; the movie range 4
// to 4 does not.
TEST(GlobalMapFormat, ListsChooseTheirElementByLevel)
{
    TGlobalMapAdvanced map;
    ASSERT_TRUE(ReadRecordText(kGlobalMapText, &map));
    ASSERT_EQ(map.BackGrounds.size(), 2u);
    EXPECT_EQ(map.BackGrounds[1].back_spt, "back_late");
    // An element ending before "pos" keeps the constructor's off-screen position.
    EXPECT_EQ(map.BackGrounds[0].pos, kGlobalMapArrowHidden);

    struct Case {
        const char* what;
        // An empty optional means no saved progress, which differs from level 0: it takes element
        // 0 of each list without looking at the range.
        std::optional<int> level;
        const char* background;
        hgeVector arrow;
        const char* text;
        const char* movie;
    };
    const Case cases[] = {
        {"level in both background ranges takes the first", 2, "back_early", kGlobalMapArrowHidden, "Chapter two", ""},
        {"level in every list", 4, "back_late", {300, 400}, "Chapter two", "storm"},
        {"level in no range falls back", 10, "room_back", kGlobalMapArrowHidden, "", ""},
        {"no saved progress takes element 0", std::nullopt, "back_early", {300, 400}, "Chapter two", "storm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the room's own background, returned when no element fits.
        EXPECT_EQ(map.GetGlobalMapBackground(c.level, "room_back"), c.background);
        EXPECT_EQ(map.GetGlobalMapArrowPos(c.level), c.arrow);
        EXPECT_EQ(map.GetGlobalMapStageText(c.level), c.text);
        EXPECT_EQ(map.GetGlobalMapMovie(c.level), c.movie);
    }
    // Empty lists give the fallbacks whatever the level.
    const TGlobalMapAdvanced empty;
    // Without saved progress element 0 would be taken, so an empty list has to be caught before
    // that.
    EXPECT_EQ(empty.GetGlobalMapBackground(std::nullopt, "room_back"), "room_back");
    EXPECT_EQ(empty.GetGlobalMapArrowPos(std::nullopt), kGlobalMapArrowHidden);
}

// min_level is required, and one bad element fails the whole Arrow_Pos list. Unlike the optional
// lists of a game record, this failure ends the read of the document.
TEST(GlobalMapFormat, AnElementWithoutItsRangeFailsItsListAndEndsTheRead)
{
    const std::string text = "<Global_Map_Desc><BackGrounds>" + Element(0, 1, "<back_spt>b</back_spt>") +
                             "</BackGrounds><Arrow_Pos><element><max_level>3</max_level></element></Arrow_Pos>"
                             "<Level_Text>" +
                             Element(0, 1, "<text>t</text>") + "</Level_Text><Movies/></Global_Map_Desc>";
    TGlobalMapAdvanced map;
    // One element is planted beforehand. If Level_Text were read, its text would become "t"; if it
    // were cleared, the size would be 0.
    map.Level_Text = {TElementGlobalMap{}};
    EXPECT_FALSE(ReadRecordText(text, &map));
    // The list in front of the failure keeps what was read, as nothing is rolled back.
    EXPECT_EQ(map.BackGrounds.size(), 1u);
    EXPECT_TRUE(map.Arrow_Pos.empty());
    EXPECT_EQ(map.Level_Text.size(), 1u);  // never reached: the record as it was
    EXPECT_EQ(map.Level_Text[0].text, "");

    // An element whose "pos" is missing while "text" follows reads (0, 0), not the off-screen default.
    TElementGlobalMap element;
    // The off-screen default of pos survives only when nothing follows it, as in the background
    // lists above. Here text follows, and the reset gives (0, 0), which is a visible place on the
    // map.
    ASSERT_TRUE(ReadRecordText("<element><min_level>0</min_level><max_level>0</max_level><text>x</text></element>",
                               &element));
    EXPECT_EQ(element.pos, hgeVector(0, 0));
}

TEST(GlobalMapFormat, GlobalMapDocumentNeedsItsRootExactly)
{
    InFolder in;
    WriteText("Data/Scripts/Game/GlobalMap.xml", kGlobalMapText);
    std::string lower = kGlobalMapText;
    // The first hit is the opening tag. After it is lowered, the only capitalised name left is the
    // closing tag, which the next search finds. Both names are 15 characters long, and the tags
    // must change together or the document would fail as broken XML instead of for its root.
    lower.replace(lower.find("Global_Map_Desc"), 15, "global_map_desc");
    lower.replace(lower.rfind("Global_Map_Desc"), 15, "global_map_desc");
    WriteText("lower.xml", lower);

    TGlobalMapAdvanced map;
    // The file was written under a literal path, so this also shows that kGlobalMapPath leads
    // there.
    ASSERT_TRUE(LoadGlobalMapAdvanced(kGlobalMapPath, &map));
    EXPECT_EQ(map.Movies.size(), 1u);

    for (const char* path : {"lower.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        // A new map for each path, so the comparison below shows that a failed load changed
        // nothing.
        TGlobalMapAdvanced kept;
        EXPECT_FALSE(LoadGlobalMapAdvanced(path, &kept));
        EXPECT_TRUE(kept == TGlobalMapAdvanced());
        // Callers may go on asking a map that failed to load: its lists are empty, so each
        // question gets its fallback.
        EXPECT_EQ(kept.GetGlobalMapBackground(3, "room_back"), "room_back");
        EXPECT_EQ(kept.GetGlobalMapArrowPos(3), kGlobalMapArrowHidden);
        EXPECT_EQ(kept.GetGlobalMapStageText(3), "");
        EXPECT_EQ(kept.GetGlobalMapMovie(3), "");
    }
}

TEST(GlobalMapFormat, WrittenRoomsReadBackEqual)
{
    InFolder in;
    const TGlobalRoomDesc written = RichRooms();
    // Goes through a real file, with the same root name that LoadMapRoomsFile requires.
    ASSERT_TRUE(SaveXmlDocument("rooms.xml", "map", written));
    TGlobalRoomDesc read;
    ASSERT_TRUE(read.LoadMapRoomsFile("rooms.xml"));
    EXPECT_TRUE(read == written);

    // The item tags as the files spell them; markers' empty optional members are left out.
    const std::string text = WriteRecordText(written, "map");
    for (const char* tag : {"<room>", "<tranisition>", "<sub>", "<Rooms size=\"2\">", "<state_general>"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag;
    // The cellar's passage leads to room 0, which counts as empty and is left out. Reading still
    // gave 0 above because sprite_select follows dst_room and causes the reset.
    EXPECT_EQ(text.find("<dst_room>0</dst_room>"), std::string::npos) << text;
    // Cuts the text at the last marker, the well. The mill before it does write state_over, so
    // searching the whole text would prove nothing.
    const std::string well = text.substr(text.rfind("<sub>"));
    EXPECT_EQ(well.substr(0, well.find("</sub>")).find("state_over"), std::string::npos) << text;

    // Without a later member the left-out room 0 reads back as the constructor's -1.
    TGlobalRoomDesc last = written;
    // Takes away the one member written after dst_room. The click radius of 10 is still there but
    // stands before it, so it doesn't cause a reset.
    last.Rooms[1].transitions[0].sprite_select.clear();
    ASSERT_TRUE(ReadRecordText(WriteRecordText(last, "map"), &read));
    // The variable held 0 here from the first read, so -1 also shows that list items are built
    // anew instead of being read over the old ones.
    EXPECT_EQ(read.Rooms[1].transitions[0].dst_room, -1);
}

// The members checked stand in the order sub_location, start_game, n, position. An element resets
// the missing ones before it and leaves those after it alone: with only start_game given,
// sub_location becomes 0 and n stays -1. Member tags match in any letter case, unlike the root
// names that the loaders compare.
TEST(GlobalMapFormat, MarkerMembersMissingBeforeOthersReadEmpty)
{
    struct Case {
        const char* what;
        const char* xml;
        int sub_location;
        int start_game;
        int n;
    };
    const Case cases[] = {
        {"nothing read keeps the defaults", "<sub/>", -1, -1, -1},
        {"sub_location missing before start_game reads 0", "<sub><start_game>2</start_game></sub>", 0, 2, -1},
        {"a later member resets every one before it", "<sub><position><x>1</x><y>2</y></position></sub>", 0, 0, 0},
        {"tags in another letter case fill their members", "<sub><SUB_LOCATION>5</SUB_LOCATION><N>3</N></sub>", 5,
         0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGlobalMapSub marker;
        EXPECT_TRUE(ReadRecordText(c.xml, &marker));
        EXPECT_EQ(marker.sub_location, c.sub_location);
        EXPECT_EQ(marker.start_game, c.start_game);
        EXPECT_EQ(marker.n, c.n);
    }

    // A "rect" missing "bottom" stays as it was, and its element stands in front of every later member.
    TGlobalMapSub marker;
    // Four different values, so that even a partly copied rectangle would show.
    marker.rect = {1, 2, 3, 4};
    marker.finish_text = "kept?";
    marker.transition.dst_room = 9;
    EXPECT_TRUE(ReadRecordText("<sub><n>2</n><rect><left>0</left><top>0</top><right>100</right></rect>"
                               "<finish_text>f</finish_text></sub>",
                               &marker));
    EXPECT_EQ(marker.n, 2);
    // Left, top and right were readable, but the rectangle is taken only when complete.
    EXPECT_EQ(marker.rect, (TRECT{1, 2, 3, 4}));
    // The text does hold "f". The reader is still standing at the failed rect element, so
    // finish_text finds no match and is emptied instead of read or kept.
    EXPECT_EQ(marker.finish_text, "");
    EXPECT_EQ(marker.transition.dst_room, -1);  // reset to a fresh transition's value
}

TEST(GlobalMapFormat, ClickBoxAndClickCircle)
{
    // The box runs from 10 to 110 across and from 20 to 70 down, that is position plus rectangle.
    const TGlobalMapSub marker = Marker(1, 10, 20, 100, 50);
    struct Point {
        hgeVector at;
        bool inside;
    };
    // All edges belong to the box, so (110, 70) and (10, 20) are inside. The fractions show that
    // the mouse position is not rounded to fit: 9.5 must not become 10, nor 70.5 become 70.
    for (const Point& p : {Point{{110, 70}, true}, Point{{111, 70}, false}, Point{{10, 20}, true},
                           Point{{9.5f, 20}, false}, Point{{50, 70.5f}, false}}) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        EXPECT_EQ(marker.IsUnderMouse(p.at), p.inside);
    }

    TTransitionGlobalMap passage;
    passage.position = {100, 100};
    EXPECT_FALSE(passage.IsInClickCircle({100, 100}));  // radius 0 never takes a click
    passage.click_radius = 5;
    // The distances are 3 and 3.9, and 9 + 15.21 = 24.21 is just below the squared radius of 25.
    // At (105, 100) it is exactly 25, which no longer counts.
    EXPECT_TRUE(passage.IsInClickCircle({103, 103.9f}));
    EXPECT_FALSE(passage.IsInClickCircle({105, 100}));  // on the circle is outside
}

// The remembered number is an index into Rooms, not a room_id: 0 finds the yard, whose id is 7.
// With two rooms, 2 is one past the end and falls back to room 0, as does -1.
TEST(GlobalMapFormat, MapOpensOnTheRememberedRoomOrRoomZero)
{
    const TGlobalRoomDesc rooms = RichRooms();
    struct Case {
        int remembered;
        const char* background;
    };
    for (const Case& c : {Case{1, "cellar_back"}, Case{0, "yard_back"}, Case{2, "yard_back"}, Case{-1, "yard_back"}}) {
        SCOPED_TRACE(c.remembered);
        const TGlobalMapDesc* room = rooms.RoomToOpen(c.remembered);
        // Has to stop the test, as the pointer is followed on the next line.
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->back_sprite, c.background);
    }
    // A block without rooms has no room 0 to fall back on.
    EXPECT_EQ(TGlobalRoomDesc().RoomToOpen(0), nullptr);
}

// The questions are asked in a fixed order. A marker that isn't open is inactive, whatever the
// other two flags say. An open one shows the over state only while unfinished and under the mouse;
// a finished one stays general even there.
TEST(GlobalMapFormat, MarkerStateForItsText)
{
    TGlobalMapSub marker;
    marker.state_general.font = "general";
    marker.state_over.font = "over";
    marker.state_inactive.font = "inactive";
    struct Case {
        bool open;
        bool finished;
        bool mouseInside;
        const char* font;
    };
    // Each row gives open, finished, mouse inside and the expected font. The font serves only to
    // tell which of the three states was returned.
    const Case cases[] = {
        {false, false, true, "inactive"}, {false, true, false, "inactive"}, {true, false, true, "over"},
        {true, false, false, "general"},  {true, true, true, "general"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.finished << c.mouseInside);
        marker.open = c.open;
        marker.finished = c.finished;
        EXPECT_EQ(marker.StateForText(c.mouseInside).font, c.font);
    }
}

// A file on disk is preferred to an entry of the same path in the module, and the module is used
// when the disk has none. Root names must match exactly: Room for a single room, map in lower case
// for a block of rooms.
TEST(GlobalMapFormat, RoomLoadersTakeDiskThenModuleAndCompareTheirRoots)
{
    InFolder in;
    MemoryVfs vfs;
    const std::string room = "<Room><room_id>3</room_id><back_sprite>disk_back</back_sprite><location size=\"1\">"
                             "<sub><name>village</name><sub_location>0</sub_location><start_game>1</start_game>"
                             "</sub></location></Room>";
    WriteText(kGlobalMapLocationsPath, room);
    // Same path as the file on disk but another back sprite, so the result tells which source was
    // read.
    vfs.Add(kGlobalMapLocationsPath, "<Room><back_sprite>pack_back</back_sprite></Room>");
    vfs.Add("Data/Maps/pack_room.xml", "<Room><back_sprite>pack_back</back_sprite></Room>");
    // Well formed and with a room inside, so the capital letter in its root is the only reason to
    // refuse it.
    vfs.Add("Data/Maps/upper_map.xml", "<Map><Rooms size=\"1\"><room/></Rooms></Map>");
    vfs.Add("Data/Maps/no_rooms.xml", "<map/>");

    TGlobalMapDesc locations;
    ASSERT_TRUE(locations.LoadRoomFile(kGlobalMapLocationsPath));
    EXPECT_EQ(locations.room_id, 3);
    EXPECT_EQ(locations.back_sprite, "disk_back");
    ASSERT_EQ(locations.location.size(), 1u);
    EXPECT_EQ(locations.location[0].name, "village");
    EXPECT_EQ(locations.location[0].start_game, 1);

    TGlobalMapDesc fromPack;
    ASSERT_TRUE(fromPack.LoadRoomFile("Data/Maps/pack_room.xml"));
    EXPECT_EQ(fromPack.back_sprite, "pack_back");
    EXPECT_EQ(fromPack.room_id, 0);  // another element stood in its place

    TGlobalRoomDesc rooms;
    EXPECT_FALSE(rooms.LoadMapRoomsFile("Data/Maps/upper_map.xml"));
    EXPECT_TRUE(rooms.Rooms.empty());
    EXPECT_FALSE(rooms.LoadMapRoomsFile("Data/Maps/missing.xml"));
    // Rooms is optional: a block without it loads successfully and has no rooms, so success does
    // not promise that there is one to open.
    EXPECT_TRUE(rooms.LoadMapRoomsFile("Data/Maps/no_rooms.xml"));
    EXPECT_TRUE(rooms.Rooms.empty());

    // Counted before the null paths, to show below that they are refused without asking the module
    // for anything.
    const int loads = vfs.Loads();
    EXPECT_FALSE(rooms.LoadMapRoomsFile(nullptr));
    EXPECT_FALSE(locations.LoadRoomFile(nullptr));
    EXPECT_EQ(vfs.Loads(), loads);
    // Each buffer the module handed out was given back, also after the document refused for its
    // root.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
}
