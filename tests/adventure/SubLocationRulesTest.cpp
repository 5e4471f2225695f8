// The opening rules of sub-locations against a profile, the last-game test of a saved result, and the
// location sequence's lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameFlowGlobals.h"
#include "LocationSequence.h"
#include "MemoryVfs.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SubLocationRules.h"

namespace {

// Marks the finish through sub_location_flag2 alone and leaves sub_location_flag1 at its default;
// the last-game test below sets flag1 by itself, which shows that either flag counts as finished.
GameResult Result(int game, bool done)
{
    GameResult r;
    r.game = game;
    r.sub_location_flag2 = done;
    return r;
}

// Holds a location of four sub-locations with two games each, numbered 0 and 1, so the last game
// of each has index 1. Sub-location 3 is the one whose rules are tried; the lower ones serve as
// the targets that the rules name.
class SubLocationRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProfileManager::SetCurrentProfileForTesting(&profile_);
        CurrentPlayerIndex = 0;
        for (int n = 0; n < 4; ++n) {
            TSubLocation sub;
            sub.n = n;
            TGame game;
            game.n = 0;
            sub.Games = {game, game};
            sub.Games[1].n = 1;
            location_.Location.push_back(sub);
        }
    }
    // The manager was given the address of a member of this fixture, so it has to let go of it
    // before the fixture is destroyed.
    void TearDown() override { ProfileManager::SetCurrentProfileForTesting(nullptr); }
    // Sub-location 3 opens by the one rule text given.
    bool Opens(const std::string& rule, bool* moodAllowed = nullptr)
    {
        // The assignment replaces the whole list, so no rule of an earlier call stays in force,
        // and the rules are rebuilt from the text before they are checked.
        location_.Location[3].enable_work_dependes = {rule};
        BuildSubLocationRules(location_);
        return CheckSubLocationRules(3, location_, moodAllowed);
    }

    PlayerProfile profile_;
    TLocation location_;
};

}  // namespace

TEST_F(SubLocationRulesTest, EachRuleHoldsByTheProfilesProgress)
{
    ProfileProgress& p = profile_.progress;
    p.game_results[1] = Result(2, false);
    // Unfinished and standing at game 2, so "game:1|1" holds because 2 is past 1, while "game:1|2"
    // fails because 2 is not past 2.
    p.game_results[2] = Result(0, true);
    // This is what opens "sub:x|5": the name x is not among the done games, but 5 is linked here.
    // With 6 neither way matches.
    p.game_results[2].linked_games = {5};
    p.done_game_names = {"chest"};
    // A window rule asks just for the name, so "door" passes although its flag is false; a
    // finish_window rule also needs the flag to be true.
    p.item_flags = {{"door", false}, {"gate", true}};
    struct Case {
        const char* rule;
        bool opens;
    } cases[] = {
        {"subloc:2", true},         {"subloc:1", false},       {"game:1|1", true},   {"game:1|2", false},
        {"game:2|9", true},         // a finished sub-location passes whatever the index
        {"game:7|0", false},        {"sub:chest|", true},      {"sub:box|", false},  {"sub:x|5", true},
        {"sub:x|6", false},         {"window:door", true},     {"window:attic", false},
        {"finish_window:gate", true}, {"finish_window:door", false},  // also a window rule, which holds
        {"min_emotion:70", true},   {"max_emotion:69", false}, {"window:", true},  // no value: no rule
    };
    for (const Case& c : cases) EXPECT_EQ(Opens(c.rule), c.opens) << c.rule;
}

TEST_F(SubLocationRulesTest, AFailingMoodRuleSaysSoAndAClosedOneOfAnotherKindDoesNot)
{
    bool mood = true;
    EXPECT_FALSE(Opens("max_emotion:69", &mood));
    EXPECT_FALSE(mood);
    // Raised again because the call before left it false; the next check must be seen to leave a
    // mood that is not at fault as true.
    mood = true;
    EXPECT_FALSE(Opens("subloc:0", &mood));
    EXPECT_TRUE(mood);
    EXPECT_FALSE(CheckSubLocationRules(9, location_, nullptr)) << "no such sub-location";
    location_.Location[3].enable_work_dependes.clear();
    // Without this rebuild the check could still see the rules made from the previous text.
    BuildSubLocationRules(location_);
    EXPECT_TRUE(CheckSubLocationRules(3, location_, nullptr)) << "no rules: open";
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    EXPECT_FALSE(Opens("min_emotion:0")) << "every rule needs a profile";
}

TEST_F(SubLocationRulesTest, OnlyAFinishedResultAtTheLastGameIsTheLastOfItsSubLocation)
{
    // IsLastGameOfSubLocation takes no location and looks the games up in this global.
    CurrentLocation = location_;
    GameResult r = Result(1, false);
    EXPECT_FALSE(IsLastGameOfSubLocation(0, r)) << "not finished";
    r.sub_location_flag1 = true;
    EXPECT_TRUE(IsLastGameOfSubLocation(0, r));
    r.game = 0;
    EXPECT_FALSE(IsLastGameOfSubLocation(0, r));
    // The result is finished and at game 1, but there are just four sub-locations, so index 7
    // finds no games to compare with.
    EXPECT_FALSE(IsLastGameOfSubLocation(7, Result(1, true)));
    // The global outlives the test, so it is emptied for those that follow.
    CurrentLocation = TLocation();
}

TEST(LocationSequenceTest, TheLevelsInOrderAndWhatFollowsOrWasReached)
{
    MemoryVfs vfs;
    vfs.Add("Maps.xml",
            "<Levels><Level><name>a</name></Level><Level><mini_game>1</mini_game></Level>"
            "<Level><name>b</name><mini_game>1</mini_game></Level><Level><name>c</name></Level></Levels>");
    ASSERT_TRUE(LocationSequence::ReadLevels("Maps.xml"));
    ASSERT_EQ(LocationSequence::Entries().size(), 3u) << "a level without a name adds nothing";
    EXPECT_EQ(LocationSequence::First()->name, "a");
    EXPECT_TRUE(LocationSequence::FindByName("b")->mini_game);
    EXPECT_EQ(LocationSequence::FindByName("B"), nullptr);
    EXPECT_EQ(LocationSequence::NextLocationName("a"), "b");
    EXPECT_EQ(LocationSequence::NextLocationName("c"), "") << "the last ends the story";
    std::set<std::string> open;
    EXPECT_TRUE(LocationSequence::CollectOpenLocations("b", &open));
    EXPECT_EQ(open, (std::set<std::string>{"a", "b"}));
    // The set still holds a and b from the call before. An unknown name reports failure and leaves
    // the first location alone in it, so the old content is dropped as well.
    EXPECT_FALSE(LocationSequence::CollectOpenLocations("zz", &open));
    EXPECT_EQ(open, std::set<std::string>{"a"});
    // A failed read does not keep the earlier levels: the sequence is empty afterwards.
    EXPECT_FALSE(LocationSequence::ReadLevels("missing.xml"));
    EXPECT_EQ(LocationSequence::First(), nullptr);
    LocationSequence::Reset();
}
