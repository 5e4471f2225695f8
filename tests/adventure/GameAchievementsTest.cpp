// A game's own achievements: the rules of its "achievements" parameter choosing from the game's counters, the
// award through the achievement list with its dialog, and the parts of global objects collected by finds.
#include <algorithm>

#include "AchievementList.h"
#include "CText.h"
#include "CXDialog.h"
#include "FindGameTestUtil.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ProfileManager.h"

namespace {

// Adds a catalogue of seven achievements, "a" to "g" with score 1 each, to the find game of
// FindGameTest. The catalogue is written to the in-memory files and loaded into the one
// AchievementList instance, so the rules in the tests below can award these names, while a name
// outside the catalogue earns nothing.
class GameAchievements : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        std::string catalogue = "<Achievements><Resources>Data/Test/find/objects.res</Resources>";
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
            catalogue += std::string("<achievement><name>") + name + "</name><score>1</score></achievement>";
        vfs_.Add("Data/Test/find/rules.xml", catalogue + "</Achievements>");
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // list that did not load.
        ASSERT_TRUE(AchievementList::Instance().LoadAchievements("Data/Test/find/rules.xml"));
    }
};

}  // namespace

// Each row gets a game of its own: its rules are parsed, the counters set, one kind of achievement
// checked, and the names awarded compared with the row's set.
TEST_F(GameAchievements, EachRuleChoosesFromItsCounter)
{
    struct Case {
        const char* what;
        // Pieces are parted by '|', each written kind#number%name. Some kinds carry an extra after
        // '$', as the type counted in "finds_all$coin#10%a".
        const char* rules;
        // Passed to CheckGameAchievement. The rows pair 0 with end, 1 with find, 2 with
        // attentiveness, 3 with false_clicks, 4 with finds_all and 5 with speed.
        int kind;
        // The two counters choose in opposite directions. Attentiveness 12 among 5, 10 and 13
        // takes 10, the highest reached; 2 wrong clicks among 0, 3 and 10 take 3, the lowest that
        // still allows them.
        int attentiveness, wrongClicks;
        float flowElapsed;
        // finds_all compares the sum of both and wants it exact: 4 here and 6 before make 10 and
        // award "a", while 5 and 6 make 11 and miss the rule for 10.
        int coinsHere, coinsBefore;
        std::set<std::string> awarded;
    } const cases[] = {
        {"end: the first", "end#5%b|end#1%a", 0, 0, 0, 0, 0, 0, {"a"}},
        {"find: never", "find#1%a", 1, 0, 0, 0, 0, 0, {}},
        {"attentiveness: the highest not above", "attentiveness#5%a|attentiveness#10%b|attentiveness#13%c", 2, 12, 0, 0,
         0, 0, {"b"}},
        {"attentiveness: none reached", "attentiveness#5%a", 2, 4, 0, 0, 0, 0, {}},
        {"false clicks: the lowest not below", "false_clicks#0%a|false_clicks#3%b|false_clicks#10%c", 3, 0, 2, 0, 0, 0,
         {"b"}},
        {"false clicks: too many", "false_clicks#0%a|false_clicks#3%b|false_clicks#10%c", 3, 0, 11, 0, 0, 0, {}},
        {"false clicks: 100 never", "false_clicks#100%a", 3, 0, 0, 0, 0, 0, {}},
        {"finds all: exactly the total", "finds_all$coin#10%a|finds_all$coin#11%b|finds_all$gem#4%c", 4, 0, 0, 0, 4, 6,
         {"a"}},
        {"finds all: past it", "finds_all$coin#10%a", 4, 0, 0, 0, 5, 6, {}},
        {"speed: the smallest time in reach", "speed$50#100%a|speed$50#30%b|speed$50#10%c", 5, 0, 0, 20.0f, 0, 0,
         {"b"}},
        {"speed: too slow for the extra", "speed$10#100%a", 5, 0, 0, 20.0f, 0, 0, {}},
        {"speed: an extra of 0", "speed$0#100%a", 5, 0, 0, 0.0f, 0, 0, {}},
        {"unknown kinds and broken pieces", "slow#1%a|end%b|end#0", 0, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game starts with nothing awarded, but the profile is shared by the rows. "a" is
        // expected in more than one row, which works only while an award here does not enter the
        // profile's earned_achievements.
        CFindObject game;
        game.ParseAchievements(c.rules);
        game.attentiveness = c.attentiveness;
        game.wrongClicks = c.wrongClicks;
        game.flowElapsed = c.flowElapsed;
        if (c.coinsHere) game.foundCounts["coin"] = c.coinsHere;
        // Written in every row, zero included, so the 6 coins of one row do not carry over into
        // the next.
        Profile().progress.found_type_counts["coin"] = c.coinsBefore;
        game.CheckGameAchievement(c.kind);
        EXPECT_EQ(game.awardedHere, c.awarded);
    }
}

TEST_F(GameAchievements, AnAwardAddsItsPointsOnceAndNothingForANameTheProfileHolds)
{
    CFindObject game;
    game.AwardGameAchievement("a", 1);
    game.AwardGameAchievement("a", 1);
    EXPECT_EQ(Added(), (std::vector<std::pair<int, bool>>{{1, false}}));
    // Stands for an achievement earned in an earlier game: the name is in the catalogue, but the
    // profile already holds it.
    Profile().progress.earned_achievements.insert("b");
    game.AwardGameAchievement("b", 1);
    game.AwardGameAchievement("unknown", 1);
    EXPECT_EQ(game.awardedHere, (std::set<std::string>{"a"}));
    EXPECT_EQ(Added().size(), 1u);
}

TEST_F(FindGameTest, APartOfAGlobalObjectScoresFiveTimesAndShowsItsDialogOnce)
{
    ASSERT_NE(StartGame(), nullptr);
    const int money = Profile().progress.money;
    ClickAll({At(kGem)});
    // The points traced are already multiplied: five times 10 for an ordinary find.
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"gem 50"}));
    EXPECT_EQ(Plays("find_object"), 0);
    EXPECT_EQ(Plays("find_bonus"), 1);
    EXPECT_EQ(Plays("find_global_object"), 1);
    EXPECT_EQ(Profile().progress.money, money + 1);
    // Parts are kept as a set under the global object's name, so finding the same part twice
    // cannot count it twice.
    EXPECT_EQ(Profile().progress.global_object_parts,
              (std::map<std::string, std::set<std::string>>{{"crown", {"gem"}}}));
    EXPECT_EQ(Profile().progress.found_type_names, (std::set<std::string>{"gem"}));
    auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "find_global_obj_dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dynamic_cast<CText*>(dialog->GetChild("rich_text_desc"))->GetText(), "A gem of the crown");
    // Closed here so that the visibility check after the repeated find shows what that find did,
    // not what was left open.
    dialog->Close(true);

    // The next game leaves the collected part out of its scene and its list; the part found again shows nothing.
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(PlacedAt("gem", 100, 600), nullptr);
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Gem"), 0);
    EXPECT_EQ(Game().shownInstances, 4);
    const THidingObjectDesc* gem = World().GetDescription("gem");
    const TGlobalObject* crown = &World().GlobalObjects().front();
    // The gem is no longer in the scene to be clicked, so the find is reported to the game
    // directly.
    Game().OnGlobalObjectPartFound(crown, gem);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(Plays("find_global_object"), 1);

    // The last part makes the object whole: its points go to the profile and beside the score.
    THidingObjectDesc top;
    // The name is all this description carries. Together with the gem stored above it completes
    // the crown, which is worth 100 points.
    top.name = "crown_top";
    const int score = Profile().progress.total_score;
    Game().OnGlobalObjectPartFound(crown, &top);
    EXPECT_EQ(Plays("find_global_object_full"), 1);
    EXPECT_EQ(Profile().progress.total_score, score + 100);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dynamic_cast<CText*>(dialog->GetChild("rich_text_desc"))->GetText(), "The whole crown");
}
