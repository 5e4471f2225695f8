// The game parameters, the scene animation lists and the history comics.
#include <fstream>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "GameParamsFormat.h"
#include "HistoryFormat.h"
#include "SceneAnimationsFormat.h"
#include "XmlTestUtil.h"

namespace {

// Every member away from its default and from the empty value.
TGameParams AllSet()
{
    TGameParams p;
    p.default_player_name = "Ann";
    p.loading_position = {1, 2};
    p.delta_status = {3, 4};
    p.play_logo = true;
    // The default is true, so false is the only value that can show a change. It is also the empty
    // value, which is why a reset of this member shows only when starting from the defaults.
    p.global_map = false;
    p.game_name = "game";
    // Differs from the default of 128 and from the 64 in the fixture document, so the three
    // sources can't be confused.
    p.black_alpha = 200;
    p.time_pos = {5, 6};
    p.time_particle = "tp";
    p.time_particle_pos = {7, 8};
    p.Bubbles = {"b1", "b2"};
    p.global_map_hint_anim = "ha";
    p.global_map_hint_spt = "hs";
    p.pos_anim_hint = {9, 10};
    p.pos_spt_hint = {11, 12};
    p.default_settings = {40, 50, true, true};
    p.particle_to_inventory = "pi";
    p.movie_name = "intro";
    p.default_continue_pos = {13, 14};
    p.bonus_continue_pos = {15, 16};
    p.ThunderStorm = {{"t1", {17, 18}}};
    p.advertisement_site = "site.url";
    return p;
}

// LoadGameParams fills the global GameParams. Putting fresh parameters back after each test keeps
// the tests independent of the order they run in.
class GameParamsTest : public ::testing::Test {
protected:
    void TearDown() override { GameParams = TGameParams(); }
};

}  // namespace

TEST_F(GameParamsTest, BlackAlphaAloneResetsTheMembersBeforeItAndKeepsTheLaterOnes)
{
    InFolder in(FixtureFolder("formats"));
    struct Case {
        const char* what;
        TGameParams before;
    };
    // Both starts are needed. From the defaults, many members are already empty and a reset would
    // not show; from AllSet() it does, and the later members have values that can be seen to stay.
    const Case cases[] = {{"from the defaults", TGameParams()}, {"from other values", AllSet()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameParams = c.before;
        ASSERT_TRUE(LoadGameParams("black_alpha_only.xml"));
        // Starts from the values before the load, so members not cleared below are expected to be
        // unchanged.
        TGameParams expected = c.before;
        expected.default_player_name.clear();
        expected.loading_position = {};
        expected.delta_status = {};
        expected.play_logo = false;
        expected.global_map = false;  // not its default: another element stands in its place
        expected.game_name.clear();
        expected.black_alpha = 64;
        EXPECT_TRUE(GameParams == expected);
        EXPECT_FALSE(GameParams.global_map);
        EXPECT_EQ(GameParams.black_alpha, 64.0f);
        // movie_name and ThunderStorm come after black_alpha. No element is left by then, so they
        // are not reset.
        EXPECT_EQ(GameParams.movie_name, c.before.movie_name);
        EXPECT_EQ(GameParams.ThunderStorm, c.before.ThunderStorm);
    }
}

// With no child element at all, nothing waits behind a missing member, so there is no reset. This
// is the opposite of the black_alpha case, where one element empties the members before it.
TEST_F(GameParamsTest, EmptyDocumentLeavesEveryMemberAsItWas)
{
    for (const TGameParams& before : {TGameParams(), AllSet()}) {
        TGameParams params = before;
        EXPECT_TRUE(ReadRecordText("<Game_Params/>", &params));
        EXPECT_TRUE(params == before);
    }
    TGameParams defaults;
    EXPECT_TRUE(defaults.global_map);
    // Pins the non-empty defaults true and 128, which the loading tests rely on.
    EXPECT_EQ(defaults.black_alpha, 128.0f);
}

// The three files fail for different reasons: a root in the wrong letter case, a root that is
// never closed, and no file. Each holds or could hold a black_alpha of 1, which must not reach the
// global.
TEST_F(GameParamsTest, FailedLoadLeavesTheParametersAsTheyWere)
{
    InFolder in;
    std::ofstream("lower.xml") << "<game_params><black_alpha>1</black_alpha></game_params>";
    std::ofstream("broken.xml") << "<Game_Params><black_alpha>1</black_alpha>";
    for (const char* path : {"lower.xml", "broken.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        // Set again for each path, so damage done by one failed load can't carry over into the
        // next check.
        GameParams = AllSet();
        EXPECT_FALSE(LoadGameParams(path));
        EXPECT_TRUE(GameParams == AllSet());
    }
    EXPECT_FALSE(LoadGameParams(nullptr));
}

TEST_F(GameParamsTest, WrittenParametersReadBackEqual)
{
    const TGameParams written = AllSet();
    TGameParams read;
    // The written root comes from kGameParamsRoot, the same name a loaded file must have.
    ASSERT_TRUE(ReadRecordText(WriteRecordText(written, kGameParamsRoot), &read));
    EXPECT_TRUE(read == written);
    // The lists keep their order and item tags.
    const std::string text = WriteRecordText(written, kGameParamsRoot);
    EXPECT_NE(text.find("<Bubbles size=\"2\">"), std::string::npos) << text;
    // Also fixes the indentation: four spaces a level, so a desc inside a list under the root is
    // eight spaces in.
    EXPECT_NE(text.find("<ThunderStorm size=\"1\">\n        <desc>"), std::string::npos) << text;
}

TEST_F(GameParamsTest, SampleGameParametersLoadWithTheirLightsInOrder)
{
    InFolder in(SampleDataFolder());
    ASSERT_TRUE(LoadGameParams(kGameParamsPath));
    EXPECT_EQ(GameParams.default_player_name, "Player");
    EXPECT_EQ(GameParams.black_alpha, 160.0f);
    EXPECT_TRUE(GameParams.global_map);
    EXPECT_EQ(GameParams.Bubbles, (std::vector<std::string>{"spt_bubble"}));
    EXPECT_TRUE((GameParams.default_settings == TDefSettings{70, 80, false, false}));
    // Must stop the test on a wrong size, because the lines below index both entries.
    ASSERT_EQ(GameParams.ThunderStorm.size(), 2u);
    EXPECT_EQ(GameParams.ThunderStorm[0].name, "storm_left");
    EXPECT_EQ(GameParams.ThunderStorm[1].name, "storm_right");
    EXPECT_EQ(GameParams.ThunderStorm[1].pos, hgeVector(860, 90));
    EXPECT_EQ(GameParams.bonus_continue_pos, hgeVector(452, 560));
    EXPECT_EQ(GameParams.advertisement_site, "");
}

TEST_F(GameParamsTest, DefaultSettingsNeedEveryMember)
{
    // A failing nested record keeps the member's value, and its element then stands in front of the later
    // optional members, which are reset.
    TGameParams params = AllSet();
    // The read still succeeds, since default_settings is optional in the parameters even though
    // its own members are required.
    EXPECT_TRUE(ReadRecordText("<Game_Params><default_settings><music_volume>1</music_volume>"
                               "</default_settings></Game_Params>",
                               &params));
    // The music volume of 1 was readable, but the nested record is taken only when complete, so
    // the earlier 40 stays.
    EXPECT_TRUE((params.default_settings == TDefSettings{40, 50, true, true}));
    EXPECT_EQ(params.movie_name, "");
    EXPECT_TRUE(params.ThunderStorm.empty());
}

// The two loaders also get each other's documents: valid XML with the wrong root must be refused,
// as must an empty or null path.
TEST(SceneAnimationsFormat, ListsAndPagesLoadInOrderUnderTheirRoots)
{
    InFolder in;
    // The bird leaves out loop and under_gui and the lamp leaves out the animation numbers, so
    // both entries load with different optional members missing.
    std::ofstream("anim.xml") << "<Animations><Objects size=\"2\">"
                                 "<object><name>lamp</name><loop>1</loop><position><x>5</x><y>6</y></position>"
                                 "<rotation>0</rotation><hide>0</hide><type>3</type><under_gui>1</under_gui></object>"
                                 "<object><name>bird</name><position><x>1</x><y>2</y></position>"
                                 "<rotation>0.5</rotation><hide>0</hide><type>1</type><anim_idle>2</anim_idle>"
                                 "<anim_begin>1</anim_begin></object>"
                                 "</Objects></Animations>";
    std::ofstream("history.xml") << "<History><vector size=\"2\"><action>page_1</action>"
                                    "<action>page_2</action></vector></History>";
    TSceneAnimations list;
    ASSERT_TRUE(LoadSceneAnimations("anim.xml", &list));
    // Checked with an assertion because the entries are indexed next.
    ASSERT_EQ(list.Objects.size(), 2u);
    EXPECT_EQ(list.Objects[0].name, "lamp");
    EXPECT_TRUE(list.Objects[0].loop);
    EXPECT_TRUE(list.Objects[0].under_gui);
    EXPECT_EQ(list.Objects[0].type, 3);
    EXPECT_EQ(list.Objects[1].anim_idle, 2.0f);
    EXPECT_EQ(list.Objects[1].anim_begin, 1.0f);
    EXPECT_FALSE(LoadSceneAnimations("", &list));
    EXPECT_FALSE(LoadSceneAnimations("history.xml", &list));

    THistoryCommics history;
    ASSERT_TRUE(LoadHistoryCommics("history.xml", &history));
    EXPECT_EQ(history.pages, (std::vector<std::string>{"page_1", "page_2"}));
    EXPECT_FALSE(LoadHistoryCommics("anim.xml", &history));
    EXPECT_FALSE(LoadHistoryCommics(nullptr, &history));
}
