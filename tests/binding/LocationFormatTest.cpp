// Location descriptions: the player blocks, sub-locations and their games, the loader's path and root rules, the
// failures that empty a list or end the read, the lookups and the opening rules.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "AdventureTestUtil.h"
#include "FakeVfs.h"
#include "FormatTestUtil.h"
#include "LocationFormat.h"

namespace {

// Reads in binary so the bytes reach the parser unchanged. A missing file leaves the stream empty,
// and the check that reports it is an EXPECT, so the caller still goes on with an empty text and
// fails again at its own load.
std::string FixtureText(const std::string& path)
{
    std::ifstream file(FixtureFolder("formats") + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

const std::string kMainPath = "data/Maps/hall/main.xml";

// The smallest block that loads: Name and player_index are both required, and the cases below
// leave out one or the other to make a block fail.
std::string Block(const std::string& name, int playerIndex)
{
    return "<block><Name>" + name + "</Name><player_index>" + std::to_string(playerIndex) + "</player_index></block>";
}

// A complete game record. The failing game further down differs by going from n straight to
// back_width, without a path, a back_height or Backgrounds.
std::string Game(int n)
{
    return "<Game><n>" + std::to_string(n) + "</n><path>g.xml</path><back_width>1024</back_width>"
           "<back_height>768</back_height><Backgrounds/></Game>";
}

// The root and the list of sub-locations inside it share the tag "Location". TechName, Resources,
// the blocks and the sub-locations stand in the order the reader expects, so moving one of them
// changes what loads.
std::string LocationText(const std::string& blocks, const std::string& subs)
{
    return "<Location><TechName>t</TechName><Resources>r.res</Resources><Players_Desc_Blocks>" + blocks +
           "</Players_Desc_Blocks><Location>" + subs + "</Location></Location>";
}

}  // namespace

// Base for the tests that go through LoadLocationDescription: they serve texts under virtual
// paths, while the plain TEST cases read records straight from strings.
class LocationDocument : public FakeVfsFixture {};

TEST_F(LocationDocument, FixtureReadsEveryRecordAndTheLoadingSteps)
{
    Serve(kMainPath, FixtureText("locations/hall/main.xml"));
    TLocation location;
    ASSERT_TRUE(LoadLocationDescription("hall", &location));

    EXPECT_EQ(location.TechName, "hall");  // the folder name, not the file's text
    EXPECT_EQ(location.Resources, "data/Maps/hall/main.res");
    ASSERT_EQ(location.Players_Desc_Blocks.size(), 2u);
    const TPlayerBlockDesc& first = location.Players_Desc_Blocks[0];
    EXPECT_EQ(first.Name, "hall");
    EXPECT_EQ(first.global_map, "data/Maps/hall/Global_Map.xml");
    EXPECT_EQ(first.Promts, "data/Maps/hall/Promts.xml");
    EXPECT_EQ(first.game_time, 5);
    EXPECT_EQ(first.comics, std::vector<std::string>{"comic_intro"});
    EXPECT_EQ(first.comics_end, (std::vector<std::string>{"comic_end1", "comic_end2"}));
    EXPECT_EQ(first.splash_title, "Hall");
    EXPECT_EQ(first.splash_desc, "The great hall");
    EXPECT_EQ(first.splash_time, 1500.0f);
    EXPECT_EQ(first.Default_SubLocation, 1);
    EXPECT_EQ(first.Default_Game, 2);
    const TPlayerBlockDesc& second = location.Players_Desc_Blocks[1];
    EXPECT_EQ(second.player_index, 1);
    EXPECT_TRUE(second.global_map.empty());  // "Promts" stands in its place
    EXPECT_EQ(second.game_time, 900);
    EXPECT_EQ(second.Default_Game, 0);

    ASSERT_EQ(location.Location.size(), 2u);
    const TSubLocation& hall = location.Location[0];
    EXPECT_EQ(hall.n, 0);
    EXPECT_TRUE(hall.enable_default);  // no dependence items
    EXPECT_EQ(hall.game_data, "notes");
    // ASSERT rather than EXPECT guards the sizes, because the lines after it index into the lists
    // and would run past the end of a shorter one.
    ASSERT_EQ(hall.Games.size(), 2u);
    EXPECT_EQ(hall.Games[0].game_params, (std::vector<std::string>{"find_count:6", "money:5"}));
    // The parameter is looked up by the part before the colon and the part after it is returned,
    // so "money:5" gives "5".
    EXPECT_EQ(FindGameParam(hall.Games[0].game_params, "money"), "5");
    ASSERT_EQ(hall.Games[0].subgames.size(), 1u);
    EXPECT_EQ(hall.Games[0].subgames[0].game, 1);
    EXPECT_EQ(hall.Games[0].sub_game_translate, 0);  // missing before "path"
    EXPECT_TRUE(hall.Games[1].sub_game);
    EXPECT_EQ(hall.Games[1].game_type, GameType::OpenSafeGame);
    const TSubLocation& cellar = location.Location[1];
    EXPECT_FALSE(cellar.enable_default);  // the file says 1; it depends on sub-location 0
    EXPECT_EQ(cellar.enable_dependes, std::vector<int>{0});
    ASSERT_EQ(cellar.Games.size(), 1u);
    EXPECT_EQ(cellar.Games[0].back_width, 2048.0f);
    EXPECT_EQ(cellar.Games[0].wind_name, "leaves");
}

TEST_F(LocationDocument, ModuleOnlyAnyRootAndAnEmptyRecordOnFailure)
{
    InFolder in;
    // The text starts with "<Location>", 10 characters, and ends with "</Location>", 11
    // characters. Cutting 10 from the front and 21 from the length leaves just the members, which
    // the next lines wrap in other root tags. Changing the root in LocationText means changing
    // these numbers too.
    const std::string text = LocationText(Block("hall", 0), "<SubLocation><n>0</n></SubLocation>");
    // This file holds a complete, valid text. It has to be refused below only because it lies on
    // disk and is not served.
    WriteDiskFile("data/Maps/disk/main.xml", text);
    Serve("data/Maps/main_root/main.xml", "<main>" + text.substr(10, text.size() - 21) + "</main>");
    Serve("data/Maps/other_root/main.xml", "<anything>" + text.substr(10, text.size() - 21) + "</anything>");
    // Half of the text leaves elements open, so it fails as XML before any member is read.
    Serve("data/Maps/broken/main.xml", text.substr(0, text.size() / 2));

    // Neither root tag is "Location", yet both load. TechName again comes from the folder name,
    // replacing the "t" in the text, while Resources stays as written.
    for (const char* name : {"main_root", "other_root"}) {
        SCOPED_TRACE(name);
        TLocation location;
        ASSERT_TRUE(LoadLocationDescription(name, &location));
        EXPECT_EQ(location.TechName, name);
        EXPECT_EQ(location.Resources, "r.res");
        ASSERT_EQ(location.Location.size(), 1u);
    }

    // A filled record is the starting point for each failing load. Starting from an empty one, a
    // loader that left old data in place would pass unnoticed.
    TLocation filled;
    ASSERT_TRUE(LoadLocationDescription("main_root", &filled));
    for (const char* name : {"disk", "broken", "missing"}) {
        SCOPED_TRACE(name);
        TLocation location = filled;
        EXPECT_FALSE(LoadLocationDescription(name, &location));
        EXPECT_TRUE(location == TLocation());
    }
    // A null name counts as a failed load like the others: it returns false and empties the record
    // it was given.
    EXPECT_FALSE(LoadLocationDescription(nullptr, &filled));
    EXPECT_TRUE(filled == TLocation());
}

TEST(LocationFormat, FailuresEmptyTheirListAndEndTheRead)
{
    const std::string sub0 = "<SubLocation><n>0</n><Games>" + Game(0) + "</Games><game_data>d</game_data>"
                             "</SubLocation>";
    const std::string badGames = "<SubLocation><n>1</n><Games>" + Game(0) +
                                 "<Game><n>1</n><back_width>1</back_width></Game></Games><game_data>d</game_data>"
                                 "</SubLocation>";
    // Each case gives a description, a text, whether the read should succeed, and a check on the
    // record, which also runs after a failed read to show how far it got. The check may be null.
    RunReadCases<TLocation>({
        {"a failing game empties only its sub-location's games",
         LocationText(Block("hall", 0), badGames + sub0), true,
         [](const TLocation& l) {
             // The bad sub-location comes first on purpose: the one after it still reads its game
             // and its game_data, so the failure stays inside one record. The good game 0 read
             // before the bad one is dropped with its list.
             ASSERT_EQ(l.Location.size(), 2u);
             EXPECT_EQ(l.Location[0].n, 1);
             EXPECT_TRUE(l.Location[0].Games.empty());
             EXPECT_TRUE(l.Location[0].game_data.empty());  // the failing list stays current
             EXPECT_EQ(l.Location[1].Games.size(), 1u);
             EXPECT_EQ(l.Location[1].game_data, "d");
         }},
        {"a sub-location without n empties the sub-locations and fails the location",
         LocationText(Block("hall", 0), sub0 + "<SubLocation><player_index>1</player_index></SubLocation>"), false,
         [](const TLocation& l) {
             // The blocks were read before the failure and stay. The sub-location list loses the
             // valid sub0 along with the bad record, because a list is kept whole or not at all.
             EXPECT_EQ(l.Players_Desc_Blocks.size(), 1u);
             EXPECT_TRUE(l.Location.empty());
         }},
        {"a block without player_index empties the blocks and ends the read before the sub-locations",
         LocationText(Block("hall", 0) + "<block><Name>x</Name><game_time>3</game_time></block>", sub0), false,
         [](const TLocation& l) {
             // Members are read in order, so Resources is already stored when the blocks fail. The
             // valid sub0 that follows is never reached, which is why the sub-locations are empty
             // too.
             EXPECT_EQ(l.Resources, "r.res");
             EXPECT_TRUE(l.Players_Desc_Blocks.empty());
             EXPECT_TRUE(l.Location.empty());
         }},
        {"Resources missing ends the read", "<L><TechName>t</TechName><Players_Desc_Blocks/><Location/></L>", false,
         [](const TLocation& l) { EXPECT_EQ(l.TechName, "t"); }},
        {"empty required lists", LocationText("", ""), true,
         [](const TLocation& l) {
             // Required means that the element must be there, not that it must hold items: both
             // lists are present and empty, and the location loads.
             EXPECT_TRUE(l.Players_Desc_Blocks.empty());
             EXPECT_TRUE(l.Location.empty());
         }},
    });
}

TEST(LocationFormat, OptionalMembersOfSubLocationsAndBlocks)
{
    RunReadCases<TSubLocation>({
        {"n alone keeps enable_default true", "<s><n>3</n></s>", true,
         [](const TSubLocation& s) {
             // Nothing follows n, so the reader has no later element to compare with and
             // enable_default keeps its initial true.
             EXPECT_EQ(s.n, 3);
             EXPECT_TRUE(s.enable_default);
         }},
        {"enable_default missing before a later member reads false",
         "<s><n>3</n><player_index>1</player_index><Games/></s>", true,
         [](const TSubLocation& s) {
             // Here player_index stands where enable_default was expected. A member skipped in
             // front of a present one is reset, so the initial true becomes false.
             EXPECT_EQ(s.player_index, 1);
             EXPECT_FALSE(s.enable_default);
         }},
        {"n missing fails", "<s><player_index>1</player_index></s>", false,
         [](const TSubLocation& s) { EXPECT_EQ(s.n, -1); }},
    });
    RunReadCases<TPlayerBlockDesc>({
        {"game_time missing before comics reads 0; the members after the last child keep theirs",
         "<b><Name>h</Name><player_index>1</player_index><comics><action>c</action></comics></b>", true,
         [](const TPlayerBlockDesc& b) {
             // game_time and splash_time both end as 0, for different reasons: game_time is reset
             // because comics stands in its place, while splash_time comes after the last child
             // and keeps its initial value.
             EXPECT_EQ(b.game_time, 0);
             EXPECT_EQ(b.comics, std::vector<std::string>{"c"});
             EXPECT_EQ(b.splash_time, 0.0f);
         }},
        {"Name is required", "<b><player_index>1</player_index></b>", false, nullptr},
    });
}

TEST(LocationFormat, DependentSubLocationsAreNotEnabledByDefault)
{
    // Three sub-locations cover the combinations: enabled without dependences, enabled with one,
    // and disabled with an empty list. ReadRecordText only parses, so the adjusting step can be
    // checked apart from it.
    TLocation location;
    ASSERT_TRUE(ReadRecordText(LocationText("",
                                            "<SubLocation><n>0</n><enable_default>1</enable_default></SubLocation>"
                                            "<SubLocation><n>1</n><enable_default>1</enable_default>"
                                            "<enable_dependes><param>0</param></enable_dependes></SubLocation>"
                                            "<SubLocation><n>2</n><enable_default>0</enable_default>"
                                            "<enable_dependes size=\"0\"/></SubLocation>"),
                               &location));
    ASSERT_EQ(location.Location.size(), 3u);
    EXPECT_TRUE(location.Location[1].enable_default);  // the read alone keeps the file's value
    // Only a non-empty dependence list switches enable_default off; the step never switches it on.
    // The location loader has already applied it, which is why the fixture's cellar reads false
    // although its file says 1.
    location.DisableDependentSubLocations();
    EXPECT_TRUE(location.Location[0].enable_default);
    EXPECT_FALSE(location.Location[1].enable_default);
    EXPECT_FALSE(location.Location[2].enable_default);  // the file's 0, the empty list changes nothing
}

TEST_F(LocationDocument, WrittenLocationReadsBackEqual)
{
    Serve(kMainPath, FixtureText("locations/hall/main.xml"));
    TLocation location;
    ASSERT_TRUE(LoadLocationDescription("hall", &location));
    EXPECT_TRUE(WrittenAndReadBack(location) == location);

    // What only the game keeps is not written.
    TLocation played = location;
    // Both fields are filled in the copy, but the result is compared with the untouched location.
    // Writing either of them would make the two differ.
    played.Players_Desc_Blocks[0].promts = {TPromt{"t", "c", "x", {1, 2}}};
    played.Location[0].finished_flags = {true, true};
    EXPECT_TRUE(WrittenAndReadBack(played) == location);
}

TEST(LocationLookups, ByPlayerIndexByNumberAndByGameIndex)
{
    TLocation location;
    location.Players_Desc_Blocks.resize(3);
    // Blocks 0 and 2 share player_index 1, and block 1 has index 0. The first match in list order
    // wins, so looking up 1 gives block 0, and an index is never taken as a position.
    location.Players_Desc_Blocks[0].player_index = 1;
    location.Players_Desc_Blocks[0].Name = "first one";
    location.Players_Desc_Blocks[1].player_index = 0;
    location.Players_Desc_Blocks[2].player_index = 1;
    location.Location.resize(2);
    // Both sub-locations have the number 4, so the lookup has to return the first. The results are
    // compared by address, which tells the two records apart.
    location.Location[0].n = 4;
    location.Location[1].n = 4;
    location.Location[1].Games.resize(2);
    // Games are looked up by position, unlike sub-locations: this game carries n 7 and is still
    // found as 1. Positions below 0 or past the end give null.
    location.Location[1].Games[1].n = 7;

    EXPECT_EQ(location.FindPlayerBlock(1), &location.Players_Desc_Blocks[0]);
    EXPECT_EQ(location.FindPlayerBlock(0), &location.Players_Desc_Blocks[1]);
    EXPECT_EQ(location.FindPlayerBlock(2), nullptr);
    EXPECT_EQ(location.FindSubLocation(4), &location.Location[0]);
    EXPECT_EQ(location.FindSubLocation(-1), nullptr);
    const TSubLocation& sub = location.Location[1];
    EXPECT_EQ(sub.FindGame(1), &sub.Games[1]);
    EXPECT_EQ(sub.FindGame(0), &sub.Games[0]);
    EXPECT_EQ(sub.FindGame(2), nullptr);
    EXPECT_EQ(sub.FindGame(-1), nullptr);
    EXPECT_EQ(LocationFilePath("hall", kLocationObjectsFile), "data/Maps/hall/Objects.xml");
}

TEST(OpeningRules, KeywordsFoundAnywhereInTheEntry)
{
    using R = SubLocationRule;
    using K = std::vector<R>;
    // A rule holds its kind, the whole value after the colon, and the two parts around the first
    // '|'. So "a|1|2" splits into "a" and "1|2", and "chest_lock|" has an empty second part.
    struct Case {
        const char* entry;
        K rules;
    };
    // Keywords are searched as substrings, with their letter case. "finish_window:cellar" also
    // contains "window:", so it gives two rules, Window first. The game and sub kinds need a '|'
    // in the value, so "game:3" gives nothing and "subloc:2" gives no SubGame rule.
    const Case cases[] = {
        {"subloc:2", {R{OpeningRuleKind::SubLocation, "2", "", ""}}},
        {"finish_window:cellar",
         {R{OpeningRuleKind::Window, "cellar", "", ""}, R{OpeningRuleKind::FinishWindow, "cellar", "", ""}}},
        {"window:cellar", {R{OpeningRuleKind::Window, "cellar", "", ""}}},
        {"game:3", {}},
        {"game:3|2", {R{OpeningRuleKind::Game, "3|2", "3", "2"}}},
        {"sub:chest_lock|", {R{OpeningRuleKind::SubGame, "chest_lock|", "chest_lock", ""}}},
        {"sub:a|1|2", {R{OpeningRuleKind::SubGame, "a|1|2", "a", "1|2"}}},
        {"min_emotion:20", {R{OpeningRuleKind::MinEmotion, "20", "", ""}}},
        {"max_emotion:80", {R{OpeningRuleKind::MaxEmotion, "80", "", ""}}},
        // "subloc" also holds "sub", whose value has no '|'.
        {"subloc:1|2", {R{OpeningRuleKind::SubLocation, "1|2", "", ""}, R{OpeningRuleKind::SubGame, "1|2", "1", "2"}}},
        {"window", {}},
        // A keyword without a value adds nothing, so it cannot keep a sub-location closed for ever.
        {"window:", {}},
        {"finish_window:", {}},
        {"subloc:", {}},
        {"Window:x", {}},
        {"level:3", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each entry is parsed as a list of its own, so the order of several rules here comes from
        // the kinds found within one entry.
        EXPECT_EQ(ParseOpeningRules({c.entry}), c.rules);
    }
    // Rules of several entries follow the entries' order.
    EXPECT_EQ(ParseOpeningRules({"max_emotion:9", "subloc:0"}),
              (K{R{OpeningRuleKind::MaxEmotion, "9", "", ""}, R{OpeningRuleKind::SubLocation, "0", "", ""}}));
}
