// The physics level score: base scores by the level's place, the bonuses and their accumulator, the bonus for
// instruments left over, and what goes into the current profile.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "InstrumentLibrary.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelScore.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"

namespace {

// Gives each test a list of plain A, mini-game M and plain B at places 0, 1 and 2, an empty
// instrument library and a cleared bonus total. All of these are global, so they are put back
// afterwards.
class LevelScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhysicsLevelList::Clear();
        PhysicsLevelScore::Reset();
        CurrentMiniGameNumber = -1;
        for (const char* title : {"A", "M", "B"}) {
            PhysicsLevelEntry entry;
            entry.title = title;
            entry.isMiniGame = std::string(title) == "M";
            entry.miniGameNumber = entry.isMiniGame ? 2 : 0;
            // Keeps the addresses of the list's own copies, because scores are looked up by the
            // entry's address and an equal entry outside the list has no place.
            levels_.push_back(PhysicsLevelList::Add(entry));
        }
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        // The profile is a local of the test and is already gone at this point, so the manager
        // must not keep its address.
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        PhysicsLevelList::Clear();
        PhysicsLevelScore::Reset();
        CurrentMiniGameNumber = -1;
    }

    // Puts an instrument with this many copies left into the library; a name used before is
    // replaced.
    static void Remaining(const char* name, int count)
    {
        auto instrument = std::make_unique<InstrumentTemplate>();
        instrument->remainingCount = count;
        g_InstrumentLibrary->templates[name] = std::move(instrument);
    }

    std::vector<PhysicsLevelEntry*> levels_;
};

TEST_F(LevelScoreTest, BaseScoreGrowsWithThePlaceInTheList)
{
    // The steps between places are uneven (300, then 600 twice, then 900), so the values are
    // pinned one by one. A negative place gives -1. B stands at place 2 and scores 1000; if M were
    // skipped it would score 400.
    const std::pair<int, int> cases[] = {{-3, -1}, {-1, -1}, {0, 100}, {1, 400}, {2, 1000}, {3, 1600},
                                         {4, 2500}, {5, 6000}, {6, 7700}, {9, 14000}};
    for (const auto& [index, score] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(PhysicsLevelScore::LevelBaseScore(index), score);
    }
    // Mini-game entries keep their place.
    EXPECT_EQ(PhysicsLevelScore::BaseScoreOf(levels_[2]), 1000);
    PhysicsLevelEntry foreign;
    EXPECT_EQ(PhysicsLevelScore::BaseScoreOf(&foreign), -1);
    EXPECT_EQ(PhysicsLevelScore::BaseScoreOf(nullptr), -1);
}

TEST_F(LevelScoreTest, BonusesAddUpInTheAccumulator)
{
    // The running total goes 250, 350, 650, 1050 and stays there, as unknown kinds add 0. Asking
    // for a value leaves the total alone; AddBonus changes it and returns what it added.
    const std::pair<int, int> cases[] = {{0, 250}, {1, 100}, {2, 300}, {3, 400}, {5, 0}, {-1, 0}, {-4, 0}};
    int expected = 0;
    for (const auto& [kind, value] : cases) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(PhysicsLevelScore::BonusValue(kind, levels_[0]), value);
        EXPECT_EQ(PhysicsLevelScore::AddBonus(kind, levels_[0]), value);
        expected += value;
        EXPECT_EQ(PhysicsLevelScore::bonusTotal, expected);
    }
    PhysicsLevelScore::Reset();
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 0);
}

TEST_F(LevelScoreTest, LeftoverBonusCountsInstrumentsStillToPlace)
{
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(levels_[2]), 0);  // nothing left
    Remaining("ball", 2);
    Remaining("seesaw", 3);
    Remaining("spent", 0);
    Remaining("broken", -4);  // a count below 0 adds nothing
    // Five copies are left, 2 and 3. The level counts as well as the number: the same five give
    // 300 at the first level.
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(levels_[2]), 700);
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(levels_[0]), 300);
    PhysicsLevelEntry foreign;
    // An entry without a place gives 0 here, not the -1 of the base score, so the result can be
    // added to a total as it is.
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(&foreign), 0);
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(nullptr), 0);
    EXPECT_EQ(PhysicsLevelScore::AddBonus(LevelBonusKind::LeftoverInstruments, levels_[2]), 700);
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 700);

    g_InstrumentLibrary->templates.clear();
    Remaining("ball", 1);
    // One copy gives 100 where five gave 700, so the bonus is not a fixed amount per copy.
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(levels_[2]), 100);

    delete g_InstrumentLibrary;
    // Set to null so that the delete in TearDown does nothing.
    g_InstrumentLibrary = nullptr;
    EXPECT_EQ(PhysicsLevelScore::LeftoverBonus(levels_[2]), 0);
}

TEST_F(LevelScoreTest, CommitAddsBaseAndBonusesToTheCurrentProfileOnly)
{
    PhysicsLevelScore::Commit(levels_[1]);  // no profile: nothing to add to

    PlayerProfile profile;
    profile.score = 50;
    ProfileManager::SetCurrentProfileForTesting(&profile);
    PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, levels_[2]);
    PhysicsLevelScore::Commit(levels_[2]);
    EXPECT_EQ(profile.score, 50 + 1000 + 400);
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 400);  // kept for the session to reset

    PhysicsLevelEntry foreign;
    PhysicsLevelScore::Commit(&foreign);
    PhysicsLevelScore::Commit(nullptr);
    // Playing a mini-game blocks the commit. The bonus total still holds 400 through these three
    // calls, so any of them getting through would move the score from 1450.
    CurrentMiniGameNumber = 2;
    PhysicsLevelScore::Commit(levels_[1]);
    EXPECT_EQ(profile.score, 1450);

    CurrentMiniGameNumber = -1;
    PhysicsLevelScore::Reset();
    // The same mini-game entry is now paid its base score of 400: the global number decides, not
    // the entry's own flag. Without the Reset before it, the earlier bonus would be paid again and
    // the score would be 2250.
    PhysicsLevelScore::Commit(levels_[1]);
    EXPECT_EQ(profile.score, 1450 + 400);
}

}  // namespace
