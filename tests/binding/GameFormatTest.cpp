// The game records of a sub-location: member order and defaults, the nested sub-game, window, find-and-open and
// emotion records, the parameter lookup, the step names and the kinds of game.
#include <gtest/gtest.h>

#include "AdventureTestUtil.h"
#include "GameFormat.h"

namespace {

// Hand-written XML is read into game records and compared with records built in code, then records
// are written and read again to see what survives. The text kFullGame and the record from
// FullGame() describe the same game, so one equality check covers the whole read. RunReadCases
// takes rows of label, text, expected result and a check on the record, which also looks at what a
// failed read left behind. The reader walks members in a fixed order, and most expectations here
// follow from that order. The last tests need no XML: they cover the parameter lookup, the step
// names and the two groups of game types.
const char* const kFullGame =
    "<Game><n>2</n><in_lab>1</in_lab><no_active_continue>1</no_active_continue><disable_lab>1</disable_lab>"
    "<alone_game>1</alone_game><unique_name>cellar_safe</unique_name><sub_game>1</sub_game>"
    "<sub_game_translate>3</sub_game_translate><level_time>120</level_time>"
    "<path>data/Maps/hall/Subs/sub0/game2.xml</path><back_width>1280</back_width><back_height>960</back_height>"
    "<Backgrounds size=\"2\"><action>back1</action><action>back2</action></Backgrounds>"
    "<dialog_before>d/before.xml</dialog_before><dialog_after>d/after.xml</dialog_after>"
    "<comics size=\"1\"><action>page1</action></comics><game_type>14</game_type><game_time>33</game_time>"
    "<game_params size=\"2\"><action>money:5</action><action>finds:3</action></game_params>"
    "<game_behavior size=\"2\"><action>game</action><action>dialog_after</action></game_behavior>"
    "<game_capiton>Caption</game_capiton><game_desc>Desc</game_desc><game_desc_local>Local</game_desc_local>"
    "<game_name_desc_global>Global</game_name_desc_global>"
    "<subgames size=\"2\">"
    "<subgame><clk_object>chest</clk_object><game>4</game><sublocation>1</sublocation><particle>blue</particle>"
    "<delta_pos><x>10</x><y>0</y></delta_pos><sub_game_block><unique_name>win</unique_name>"
    "<back_spt>wb</back_spt><button_spt_active>ba</button_spt_active><button_spt_over>bo</button_spt_over>"
    "<button_spt_press>bp</button_spt_press><window_pos><x>100</x><y>50</y></window_pos>"
    "<button_delta><x>5</x><y>6</y></button_delta><category_mutex>8</category_mutex></sub_game_block>"
    "</subgame><subgame><clk_object>door</clk_object></subgame></subgames>"
    "<find_open_objects size=\"1\"><block><find>key</find><open>box</open>"
    "<empty_click_text>Locked</empty_click_text><find_click_text>A key</find_click_text>"
    "<open_click_text>Open</open_click_text><particle>glow</particle><dlg_pos><x>300</x><y>200</y></dlg_pos>"
    "</block></find_open_objects>"
    "<emotions_control size=\"1\"><emotion><game_time>1.5</game_time><emotion_value>40</emotion_value></emotion>"
    "</emotions_control><hint_path_name>h.xml</hint_path_name><hint_path_res>h.res</hint_path_res>"
    "<wind_name>leaves</wind_name></Game>";

// The value kFullGame has to read as. The two are kept in step by hand: a member changed in the
// text must change here too, or EveryMemberAndNestedRecordReads fails.
TGame FullGame()
{
    TGame g;
    g.n = 2;
    g.in_lab = g.no_active_continue = g.disable_lab = g.alone_game = g.sub_game = true;
    g.unique_name = "cellar_safe";
    g.sub_game_translate = 3;
    g.level_time = 120;
    g.path = "data/Maps/hall/Subs/sub0/game2.xml";
    g.back_width = 1280;
    g.back_height = 960;
    g.Backgrounds = {"back1", "back2"};
    g.dialog_before = "d/before.xml";
    g.dialog_after = "d/after.xml";
    g.comics = {"page1"};
    // The text holds the number 14 for this type, so renumbering the enumeration would break
    // documents as well as this comparison.
    g.game_type = GameType::Match3;
    g.game_time = 33;
    g.game_params = {"money:5", "finds:3"};
    g.game_behavior = {"game", "dialog_after"};
    g.game_capiton = "Caption";
    g.game_desc = "Desc";
    g.game_desc_local = "Local";
    g.game_name_desc_global = "Global";
    TSubGameDesc chest;
    chest.clk_object = "chest";
    chest.game = 4;
    chest.sublocation = 1;
    chest.particle = "blue";
    chest.delta_pos = {10, 0};
    // The values are positional. The name "win" comes last here although unique_name is the first
    // element of the block in the text, so the order of the struct and the order of the document
    // differ.
    chest.sub_game_block = {"wb", "ba", "bo", "bp", {100, 50}, {5, 6}, 8, "win"};
    TSubGameDesc door;
    // Only the name is set: the second subgame element has no other child, so its game and
    // sublocation must stay at the constructor's -1 for the lists to compare equal.
    door.clk_object = "door";
    g.subgames = {chest, door};
    // Also positional: the objects to find and to open, the three click texts in the order empty,
    // find, open, then the particle and the dialog position.
    g.find_open_objects = {{"key", "box", "Locked", "A key", "Open", "glow", {300, 200}}};
    g.emotions_control = {{1.5f, 40}};
    g.hint_path_name = "h.xml";
    g.hint_path_res = "h.res";
    g.wind_name = "leaves";
    return g;
}

// The members a game can't load without, apart from n, which each case writes itself because it
// must stand in front of path. An empty Backgrounds list is enough: the element has to be there,
// not its items.
const std::string kRequired = "<path>p.xml</path><back_width>800</back_width><back_height>600</back_height>"
                              "<Backgrounds size=\"0\"/>";

}  // namespace

TEST(GameFormat, EveryMemberAndNestedRecordReads)
{
    TGame read;
    // Stops the test when the read fails, since comparing a half-filled record would only add
    // noise.
    ASSERT_TRUE(ReadRecordText(kFullGame, &read));
    // A failure here says only that the records differ, not in which member, so compare members
    // one at a time when looking for the cause.
    EXPECT_TRUE(read == FullGame());
}

// Elements are matched in member order. A missing optional member is reset to the empty value when
// a later element is still waiting, and keeps its default when no element is left. With only the
// required members present, sub_game_translate stands before path and drops from -1 to 0, while
// game_time stands after Backgrounds and stays 10.
TEST(GameFormat, MissingMembersAndTheirDefaults)
{
    RunReadCases<TGame>({
        {"only the required members: sub_game_translate reads 0, the members after Backgrounds keep defaults",
         "<Game><n>0</n>" + kRequired + "</Game>", true,
         [](const TGame& g) {
             // The constructor's value is -1, so 0 shows that the reader reset the member on its
             // way to path.
             EXPECT_EQ(g.sub_game_translate, 0);
             EXPECT_EQ(g.path, "p.xml");
             EXPECT_EQ(g.back_width, 800.0f);
             EXPECT_EQ(g.game_time, 10);
             EXPECT_EQ(g.game_type, GameType::FindObject);
         }},
        {"game_time missing while a later member is present reads 0",
         "<Game><n>0</n>" + kRequired + "<game_type>5</game_type><game_params><action>a:1</action></game_params>"
             "</Game>",
         true,
         [](const TGame& g) {
             EXPECT_EQ(g.game_type, GameType::PuzzleGame);
             // game_time lies between game_type and game_params. The waiting game_params element
             // makes it read 0 instead of keeping its default of 10.
             EXPECT_EQ(g.game_time, 0);
             EXPECT_EQ(g.game_params, std::vector<std::string>{"a:1"});
         }},
        {"path missing fails; back_width keeps its default",
         "<Game><n>1</n><level_time>5</level_time><back_width>800</back_width></Game>", false,
         [](const TGame& g) {
             // A failed read is not rolled back: n and level_time come before the missing path and
             // keep what was read.
             EXPECT_EQ(g.n, 1);
             EXPECT_EQ(g.level_time, 5);
             // The text does hold 800, but the read ended at path, so back_width was not reached.
             EXPECT_EQ(g.back_width, 1024.0f);
         }},
        {"Backgrounds out of order after dialog_before fails",
         "<Game><n>1</n><path>p</path><back_width>1</back_width><back_height>1</back_height>"
         "<dialog_before>x</dialog_before><Backgrounds/></Game>",
         false, [](const TGame& g) { EXPECT_TRUE(g.dialog_before.empty()); }},
        {"a failing find-and-open block leaves the list empty; the record loads but reads nothing after it",
         "<Game><n>0</n>" + kRequired + "<find_open_objects><block><find>a</find><open>b</open></block>"
             "<block><find>c</find></block></find_open_objects><wind_name>w</wind_name></Game>",
         true,
         [](const TGame& g) {
             // The first block is complete, but the second lacks its open element. The list is
             // taken whole or not at all, so the good block is lost too.
             EXPECT_TRUE(g.find_open_objects.empty());
             // The failing list stays the current child, so no later member matches.
             EXPECT_TRUE(g.wind_name.empty());
         }},
    });
}

// An optional nested record that fails is dropped without failing its owner, while the same record
// read on its own reports the failure. That is why the window is tested both inside a subgame and
// alone.
TEST(GameFormat, SubGameAndItsWindow)
{
    RunReadCases<TSubGameDesc>({
        {"a name alone keeps the constructor's -1s", "<subgame><clk_object>c</clk_object></subgame>", true,
         [](const TSubGameDesc& s) {
             EXPECT_EQ(s.game, -1);
             EXPECT_EQ(s.sublocation, -1);
             EXPECT_TRUE(s.sub_game_block == TSubGameBlock());
         }},
        {"particle given: game and sublocation before it read 0",
         "<subgame><clk_object>c</clk_object><particle>p</particle></subgame>", true,
         [](const TSubGameDesc& s) {
             // The -1 defaults survive only when nothing follows them. Here the particle element
             // is waiting, so both numbers before it are reset.
             EXPECT_EQ(s.game, 0);
             EXPECT_EQ(s.sublocation, 0);
             EXPECT_EQ(s.particle, "p");
         }},
        {"a window without its required back sprite is dropped, the entry still loads",
         "<subgame><clk_object>c</clk_object><game>2</game><sub_game_block><unique_name>w</unique_name>"
         "<button_spt_active>a</button_spt_active></sub_game_block></subgame>",
         true,
         [](const TSubGameDesc& s) {
             EXPECT_EQ(s.game, 2);
             // The window's name "w" was readable, but nothing of a failed window is kept: the
             // block equals a newly constructed one.
             EXPECT_TRUE(s.sub_game_block == TSubGameBlock());
         }},
        {"no clk_object fails", "<subgame><game>2</game></subgame>", false, nullptr},
    });
    // The root is called b in these texts, and e for the emotions below: the cases don't depend on
    // the name of the root element, only on its children.
    RunReadCases<TSubGameBlock>({
        {"unique_name is optional",
         "<b><back_spt>b</back_spt><button_spt_active>a</button_spt_active><button_spt_over>o</button_spt_over>"
         "<button_spt_press>p</button_spt_press><window_pos><x>1</x><y>2</y></window_pos>"
         "<button_delta><x>3</x><y>4</y></button_delta><category_mutex>5</category_mutex></b>",
         true,
         [](const TSubGameBlock& b) {
             EXPECT_TRUE(b.unique_name.empty());
             // The inner parentheses keep the commas of the braced list from being taken as
             // separate macro arguments.
             EXPECT_TRUE((b == TSubGameBlock{"b", "a", "o", "p", {1, 2}, {3, 4}, 5, ""}));
         }},
        {"category_mutex is required",
         "<b><back_spt>b</back_spt><button_spt_active>a</button_spt_active><button_spt_over>o</button_spt_over>"
         "<button_spt_press>p</button_spt_press><window_pos><x>1</x><y>2</y></window_pos>"
         "<button_delta><x>3</x><y>4</y></button_delta></b>",
         false, nullptr},
    });
    RunReadCases<TEmotionDesc>({
        {"both members", "<e><game_time>2.5</game_time><emotion_value>7</emotion_value></e>", true,
         [](const TEmotionDesc& e) { EXPECT_TRUE((e == TEmotionDesc{2.5f, 7})); }},
        {"emotion_value is required", "<e><game_time>2.5</game_time></e>", false, nullptr},
    });
}

// Writing leaves out optional members that hold the empty value, so the round trip is equal only
// if reading restores those same values.
TEST(GameFormat, WrittenGameReadsBackEqual)
{
    const TGame full = FullGame();
    EXPECT_TRUE(WrittenAndReadBack(full) == full);

    // The running game's fields are no part of the document.
    TGame running = full;
    running.hint_charge = 12;
    running.completed_sub_games = {1, 2};
    TGame read = WrittenAndReadBack(running);
    // The new record has the constructor's 1000, not the 12 set above, because hint_charge was
    // never written.
    EXPECT_EQ(read.hint_charge, 1000.0f);
    EXPECT_TRUE(read.completed_sub_games.empty());

    // Required members are written even when empty; the -1 of sub_game_translate is not empty.
    const std::string text = WriteRecordText(TGame());
    // The Backgrounds tag is left unclosed on purpose, so the match does not depend on how an
    // empty list is ended.
    for (const char* present : {"<n>0</n>", "<path></path>", "<Backgrounds size=\"0\"", "<game_time>10</game_time>",
                                "<sub_game_translate>-1</sub_game_translate>"})
        EXPECT_NE(text.find(present), std::string::npos) << present;
    // These hold the empty value in a default game and are left out. The subgames tag has no
    // closing bracket, so it would also match with a size attribute.
    for (const char* absent : {"<in_lab>", "<game_type>", "<subgames"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // Works because the defaults that aren't empty, such as -1 and 10, are written out. Were the
    // -1 left out, sub_game_translate would come back as 0.
    EXPECT_TRUE(WrittenAndReadBack(TGame()) == TGame());
}

// The name is searched as plain text inside each entry, and the first entry containing it settles
// the answer. Looking for best_time in "second_best_time:40" finds it in the middle, takes the
// next colon and returns 40, even though "best_time:60" follows. The order of entries in a
// document therefore matters when one name contains another.
TEST(GameParams, FirstEntryHoldingTheNameDecides)
{
    struct Case {
        const char* what;
        std::vector<std::string> params;
        const char* name;
        const char* value;
    };
    // A missing name, an entry without a colon after the name and a null name share one answer,
    // the empty string, so a caller can't tell them apart.
    const Case cases[] = {
        {"plain entry", {"click_score:10", "money:5"}, "money", "5"},
        {"a longer name before the shorter one wins", {"second_best_time:40", "best_time:60"}, "best_time", "40"},
        {"the shorter name first", {"best_time:60", "second_best_time:40"}, "second_best_time", "40"},
        {"an entry without ':' stops the search", {"money", "money:5"}, "money", ""},
        {"the name inside another entry's value", {"particle:money_fx", "money:5"}, "money", ""},
        {"the value runs to the end, colons included", {"game_accept_param:a:b"}, "game_accept_param", "a:b"},
        {"the ':' is looked for after the name's place", {"x:1 finds", "finds:2"}, "finds", ""},
        {"case counts", {"Money:5"}, "money", ""},
        {"no entry", {}, "money", ""},
        {"null name", {"money:5"}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindGameParam(c.params, c.name), c.value);
    }
}

// The whole entry must match, case included. A different capital, a trailing space, a shortened
// name and an empty entry give -1.
TEST(GameSteps, EntriesNameStepsExactly)
{
    const std::pair<const char*, int> cases[] = {
        {"dialog_before", GameStep::DialogBefore}, {"comics", GameStep::Comics},
        {"comics_global", GameStep::ComicsGlobal}, {"global_map", GameStep::GlobalMap},
        {"game", GameStep::Game},                  {"dialog_after", GameStep::DialogAfter},
        {"dialog_after_global", GameStep::DialogAfterGlobal},
        {"Game", -1},                              {"game ", -1},
        {"comic", -1},                             {"", -1},
    };
    for (const auto& [entry, step] : cases) EXPECT_EQ(GameStepNumber(entry), step) << entry;
}

TEST(GameTypes, FindGamesAndTheOnesThatKeepTheirScene)
{
    // Types 4, 9 and 15 are find games that don't keep their scene, so the second list is a subset
    // of this one.
    const int findGames[] = {0, 2, 3, 4, 6, 7, 8, 9, 15};
    const int keepScene[] = {0, 2, 3, 6, 7, 8};
    // The range runs past both ends of the lists, so negative and too large types are shown to
    // answer false as well.
    for (int type = -2; type <= 19; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(IsFindGameType(type), std::find(std::begin(findGames), std::end(findGames), type) !=
                                            std::end(findGames));
        EXPECT_EQ(KeepsSceneState(type), std::find(std::begin(keepScene), std::end(keepScene), type) !=
                                             std::end(keepScene));
    }
}
