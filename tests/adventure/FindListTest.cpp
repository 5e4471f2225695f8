// The game base's find list on the fixture scene: the candidates of a "finds" text, the choice of the listed
// types within the find count, the rows that count, the mood range and free play.
#include <map>
#include <numeric>

#include "CBaseListBox.h"
#include "FindGameTestUtil.h"
#include "FindList.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ShellState.h"

namespace {

int32_t Listed(const std::vector<FindEntry>& list)
{
    return std::accumulate(list.begin(), list.end(), 0, [](int32_t sum, const FindEntry& e) { return sum + e.second; });
}

}  // namespace

TEST_F(FindGameTest, AFindsTextGivesItsCandidatesEachPieceOnceInTextOrder)
{
    ASSERT_NE(StartGame(), nullptr);
    Game().SetFinds("key#2|cup#1*|key#2|pen#0|box#2*|nohash|");
    EXPECT_EQ(Game().mandatoryFinds, (std::vector<FindEntry>{{"box", 2}, {"cup", 1}}));
    EXPECT_EQ(Game().optionalFinds, (std::vector<FindEntry>{{"key", 2}, {"pen", 0}}));
    // Of these only the key is placed; it is listed with the instances placed.
    EXPECT_EQ(Game().findList, (std::vector<FindEntry>{{"key", 1}}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Key"}));
}

TEST_F(FindGameTest, ListedInstancesAreTakenAwayFromTheBackDownToTheFindCount)
{
    ASSERT_NE(StartGame(), nullptr);
    // The key twice, the coin twice, the gem once: five instances for three places.
    WorldField* field = World().FindField(0);
    ASSERT_NE(World().CreateSpriteObjectAt("key", 400, 500), nullptr);
    ASSERT_NE(field, nullptr);
    Game().findCount = 3;
    Game().SetFinds("key#2|coin#2|gem#1");
    ASSERT_FALSE(Game().findList.empty());
    EXPECT_EQ(Listed(Game().findList), 3);
    int32_t placed = 0;
    Game().CountInstances(World().GetDescriptionByType(Game().findList.front().first.c_str()), &placed);
    EXPECT_EQ(Game().findList.front().second, std::min(placed, 3)) << "the first entry keeps its instances";
    EXPECT_EQ(Game().shownInstances, 3);
}

TEST_F(FindGameTest, OptionalCandidatesBeyondTheFindCountAreDroppedAtRandom)
{
    ASSERT_NE(StartGame(), nullptr);
    World().DeleteObject(PlacedAt("coin", 560, 100));
    // Five candidates of one instance each for two places.
    Game().findCount = 2;
    for (int round = 0; round < 5; ++round) {
        Game().SetFinds("key#1|coin#1|vase#1|gem#1|ring#1");
        EXPECT_EQ(Game().findList.size(), 2u);
        EXPECT_EQ(Listed(Game().findList), 2);
    }
}

TEST_F(FindGameTest, OnlyTheActiveRowsCountForTheFindList)
{
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(Game().findListBox->GetDrawnItemLimit(), CBaseGame::kInitialActiveRows);
    // Twenty-five rows, the vase only on row 22.
    CBaseListBox& list = *Game().findListBox;
    list.Clear();
    Game().listedDescriptions.clear();
    for (int row = 0; row < 25; ++row) {
        Game().listedDescriptions.push_back(World().GetDescription(row == 21 ? "vase" : "coin"));
        list.AddItem("row", row);
    }
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    EXPECT_FALSE(Game().IsInFindList(vase));
    EXPECT_TRUE(Game().IsInFindList(PlacedAt("coin", 500, 100)));
    Game().activeRows = 25;
    EXPECT_TRUE(Game().IsInFindList(vase));
    EXPECT_FALSE(Game().IsInFindList(nullptr));
}

TEST_F(FindGameTest, TheMoodDecidesWhetherAnObjectCanBeFound)
{
    ASSERT_NE(StartGame(), nullptr);
    CWorldObject* vase = PlacedAt("vase", 700, 300);  // 60 to 80
    ASSERT_NE(vase, nullptr);
    EXPECT_TRUE(IsInMoodRange(vase)) << "70 without a record of the block";
    for (const auto& [mood, findable] : std::vector<std::pair<int, bool>>{{59, false}, {60, true}, {80, true}, {81, false}}) {
        Profile().progress.GetLocationRecord(CurrentPlayerIndex).mood = mood;
        EXPECT_EQ(IsInMoodRange(vase), findable) << mood;
        EXPECT_EQ(Game().IsFindable({"vase", 1}), findable) << mood;
    }
    Game().SetFinds("vase#1|key#1");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Key"})) << "out of its mood the vase is not listed";
    EXPECT_FALSE(IsInMoodRange(nullptr));
}

TEST_F(FindGameTest, FreePlayListsEveryFindableTypeOfTheScene)
{
    FreePlayMode = true;
    ASSERT_NE(StartGame(), nullptr);
    // The ring is decor; a composite part does not count.
    EXPECT_EQ(Game().optionalFinds, (std::vector<FindEntry>{{"coin", 2}, {"gem", 1}, {"key", 1}, {"vase", 1}}));
    EXPECT_TRUE(Game().mandatoryFinds.empty());
    EXPECT_EQ(Game().findCount, kFreePlayFindCount);
    PlacedAt("gem", 100, 600)->combiMutex = 1;
    Game().SetFinds("key#1*");
    EXPECT_EQ(Game().optionalFinds, (std::vector<FindEntry>{{"coin", 2}, {"key", 1}, {"vase", 1}}));
}

// A list built again, as a restored game builds it, keeps a place for every listed type not yet found: finds
// of other types (a key that opens a lock, a revealed secret) take none.
TEST_F(FindGameTest, FindsOfUnlistedTypesTakeNoPlaceOfTheList)
{
    ASSERT_NE(StartGame(), nullptr);
    struct Case {
        std::map<std::string, int32_t> found;
        int64_t shown;
    } cases[] = {
        {{}, 2},
        {{{"ring", 1}}, 2},
        {{{"ring", 1}, {"coin", 3}}, 2},  // as many types found as the list has places
        {{{"key", 1}, {"ring", 1}}, 1},   // one of its own found: one place left
    };
    for (const Case& c : cases) {
        Game().findCount = 2;
        Game().foundCounts = c.found;
        Game().SetFinds("key#1|vase#1");
        EXPECT_EQ(Game().shownInstances, c.shown) << c.found.size() << " types found";
        EXPECT_EQ(Listed(Game().findList), c.shown) << c.found.size() << " types found";
    }
}
