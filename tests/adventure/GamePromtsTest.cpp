// The promts of a game: the triggers of its "promts" parameter by time, finds and counts, and the promt shown
// once per profile and scope in the promt dialog of the hidden-object layout.
#include <filesystem>

#include "CPromtDialog.h"
#include "CText.h"
#include "FindGameTestUtil.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ProfileManager.h"

namespace {

// The tokens queued by firing, in order; the queue is emptied.
std::vector<std::string> Queued(CBaseGame& game)
{
    std::vector<std::string> queued = game.promtQueue;
    game.promtQueue.clear();
    return queued;
}

}  // namespace

TEST(GamePromts, TimeTriggersFireInThresholdTextOrderOneACall)
{
    CFindObject game;
    game.ParsePromts("time#100%a|time#20%b");
    game.FireTimePromts(25);
    EXPECT_EQ(Queued(game), (std::vector<std::string>{"b"})) << "100 comes first in text order and does not hold";
    game.FireTimePromts(99);
    EXPECT_TRUE(Queued(game).empty()) << "a fired trigger is gone";
    game.FireTimePromts(100);
    EXPECT_EQ(Queued(game), (std::vector<std::string>{"a"}));

    game.ParsePromts("time#1%x|time#2%y");
    game.FireTimePromts(5);
    game.FireTimePromts(5);
    EXPECT_EQ(Queued(game), (std::vector<std::string>{"x", "y"})) << "one a call";
}

TEST(GamePromts, MalformedPiecesAreIgnoredAndALaterPieceReplacesTheToken)
{
    CFindObject game;
    game.ParsePromts("time20%x|time#5|later#1%y|count%2#z|find#vase%first|find#vase%second|count#2%c|count#2%c|");
    EXPECT_EQ(game.promtTriggers,
              (std::map<int32_t, std::map<std::string, std::string>>{{1, {{"vase", "second"}}}, {2, {{"2", "c"}}}}));
    THidingObjectDesc vase;
    vase.name = "vase";
    THidingObjectDesc cup;
    cup.name = "cup";
    game.FireFindPromt(&cup);
    game.FireFindPromt(nullptr);
    game.FireCountPromt(1);
    EXPECT_TRUE(Queued(game).empty());
    game.FireFindPromt(&vase);
    game.FireFindPromt(&vase);
    game.FireCountPromt(2);
    game.FireCountPromt(2);
    EXPECT_EQ(Queued(game), (std::vector<std::string>{"second", "c"}));
}

TEST_F(FindGameTest, APromtShowsOncePerProfileAndScopeInThePromtDialog)
{
    TPromt hurry;
    hurry.token = "hurry";
    hurry.caption = "Hurry";
    hurry.text = "Time runs";
    hurry.position = hgeVector(120, 80);
    ASSERT_NE(StartGame(), nullptr);
    Game().SetPromtTexts({hurry});
    auto* dialog = dynamic_cast<CPromtDialog*>(FindGuiControl(kLayoutHiding, "promt_dialog"));
    ASSERT_NE(dialog, nullptr);
    Run(60);
    EXPECT_FALSE(dialog->IsVisible()) << "time#2 after two seconds";
    Run(70);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dynamic_cast<CText*>(dialog->GetChild("caption_text"))->GetText(), "Hurry");
    EXPECT_EQ(dynamic_cast<CText*>(dialog->GetChild("desc_text"))->GetText(), "Time runs");
    EXPECT_EQ(dialog->GetX(), 120);
    EXPECT_EQ(Profile().progress.shown_promt_keys, (std::set<std::string>{"block_0_0_hurry"}));
    EXPECT_TRUE(std::filesystem::exists(ProfileManager::ProgressFilePath(Profile().name))) << "saved at once";
    dialog->Close(true);

    // The same game again: the key is known, nothing shows. Another game of the sub-location has a key of its own.
    ASSERT_NE(StartGame(), nullptr);
    Game().SetPromtTexts({hurry});
    Run(130);
    EXPECT_FALSE(dialog->IsVisible());
    ASSERT_NE(StartGame(), nullptr);
    Game().SetPromtTexts({hurry});
    Game().promtScopeGame = 1;
    Run(130);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(Profile().progress.shown_promt_keys, (std::set<std::string>{"block_0_0_hurry", "block_0_1_hurry"}));
}

TEST_F(FindGameTest, FindAndCountPromtsFollowTheFinds)
{
    ASSERT_NE(StartGame(), nullptr);
    Game().promtQueue.clear();
    ClickAll({At(kCoinA)});
    EXPECT_TRUE(Game().promtQueue.empty());
    // The second find fires count#2 and the vase find#vase; each is shown (and leaves the queue) at once.
    ClickAll({At(kVase)});
    EXPECT_EQ(Profile().progress.shown_promt_keys,
              (std::set<std::string>{"block_0_0_two_found", "block_0_0_vase_found"}));
}

TEST_F(FindGameTest, TimePromtsCountTheGamesOwnTimeWhenItHasOne)
{
    // A level time of its own beside a long budget: the promt waits for two seconds of that time.
    Record().level_time = 30;
    ASSERT_NE(StartGame(600), nullptr);
    Run(60);
    EXPECT_TRUE(Profile().progress.shown_promt_keys.empty());
    Run(70);
    EXPECT_EQ(Profile().progress.shown_promt_keys, (std::set<std::string>{"block_0_0_hurry"}));
}
