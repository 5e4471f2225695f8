// Hints and what a board without moves gets: every swap the classic hint offers makes a run and none is missed,
// group hints need three, a board without moves is offered a restart (the "restart_splash" dialog) or, where
// nothing can offer one, is reshuffled; the tutorial page of a game type opens once per profile.
#include <set>
#include <string>
#include <vector>

#include "AdventureDialogs.h"
#include "CXDialog.h"
#include "GuiManager.h"
#include "Match3TestUtil.h"
#include "TutorialFormat.h"

namespace {

using namespace Match3;

using CellPair = std::pair<int, int>;

// Checks the hints against a brute-force search, and what follows when no move is left: a restart
// offer, or a reshuffle if the HUD has no dialog for it. SwapsThatMakeRuns tries the swaps on the
// board itself, Hinted reads the board's own list, and both return pairs with the smaller cell
// first so that the sets compare directly. The later tests set hintDelay to 0 and step frames to
// bring the board to its answer. Dialogs have to be in the HUD before Start.
class Match3Hints : public Match3Test {
protected:
    // An explicit {} replaces the default list, so that start goes without "no_spawn:1".
    void Start(const std::vector<std::string>& params = {"no_spawn:1"}, int width = 5, int height = 4)
    {
        Match3BoardSpec spec;
        spec.width = width;
        spec.height = height;
        ASSERT_TRUE(StartBoard(spec, params));
    }
    // The swaps of neighbours that make a run, found by trying each one.
    std::set<CellPair> SwapsThatMakeRuns()
    {
        Match3Board& b = Board();
        std::set<CellPair> found;
        for (int cell = 0; cell < b.CellCount(); ++cell)
            for (int next : {cell + 1, cell + b.cells.Width()}) {
                // Looking only right and down meets each pair of neighbours once, with the smaller
                // index first.
                int c = 0, r = 0, nc = 0, nr = 0;
                b.CellColRow(cell, &c, &r);
                // At the end of a row, cell + 1 is the first cell of the next row: on a width of
                // 5, cell 4 leads to cell 5, where column and row both differ, so the pair is
                // dropped. Below the last row CellColRow itself fails.
                if (!b.CellColRow(next, &nc, &nr) || (nc != c && nr != r) || !b.PieceAt(cell) || !b.PieceAt(next))
                    continue;
                std::swap(b.pieces[cell], b.pieces[next]);
                // This proves the swap made the run only if the board had none before, so call it
                // on a board without runs.
                if (b.FindMatches()) found.insert({cell, next});
                // Swapped back before the next try, so that each pair is tested on the same board.
                std::swap(b.pieces[cell], b.pieces[next]);
            }
        // The trial searches must not leave their finds for the game to act on.
        b.matches.clear();
        return found;
    }
    std::set<CellPair> Hinted()
    {
        std::vector<std::array<int, 4>> list;
        Board().CollectSwapHints(&list);
        std::set<CellPair> hinted;
        for (const auto& h : list) {
            // A hint holds both columns first, then both rows: {0, 1, 2, 2} joins column 0 and
            // column 1 of row 2.
            const int a = Board().CellIndex(h[0], h[2]), b = Board().CellIndex(h[1], h[3]);
            hinted.insert({std::min(a, b), std::max(a, b)});
        }
        return hinted;
    }
};

TEST_F(Match3Hints, TheClassicHintsAreExactlyTheSwapsThatMakeRuns)
{
    Start({});
    for (int deal = 0; deal < 20; ++deal) {
        SCOPED_TRACE(deal);
        Board().BuildBoard();  // a random deal without runs
        EXPECT_EQ(Hinted(), SwapsThatMakeRuns());
    }
    // Each row is the one above moved one step left, so equal pieces touch only at corners and a
    // swap lines up two at most.
    Lay({"RGBYR", "GBYRG", "BYRGB", "YRGBY"});
    EXPECT_TRUE(Hinted().empty());
    Board().FindHint();
    EXPECT_TRUE(Board().restartPending);
    // Four times -1 stands for no swap to show.
    EXPECT_EQ(Board().hintSwap, (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST_F(Match3Hints, AGroupHintNeedsThreePieces)
{
    Start({"game_type:1", "no_spawn:1"});
    Lay({"RRGBY", "GBYRG", "BYRGB", "YRGBY"});
    Board().FindHint();
    EXPECT_TRUE(Board().restartPending) << "two equal pieces are no group";
    // Only the first letter of the second row changed. With the two above it makes a corner of
    // three R, so a group need not be a straight line.
    Lay({"RRGBY", "RBYRG", "BYRGB", "YRGBY"});
    Board().FindHint();
    EXPECT_FALSE(Board().restartPending);
    EXPECT_EQ(Board().hintCells.size(), 3u);
}

TEST_F(Match3Hints, ABoardWithoutMovesIsReshuffledWhereNoRestartIsOffered)
{
    Start();
    Lay({"RGBYR", "GBYRG", "BYRGB", "YRGBY"});
    Board().hintDelay = 0.0f;
    RunGame(*game_, 3);
    EXPECT_TRUE(Board().shuffleRunning);
    // The new order is in place while the pieces still glide, so it can be checked before Settle.
    EXPECT_TRUE(Board().HasMove());
    EXPECT_FALSE(Board().FindMatches());
    Settle();
    EXPECT_FALSE(Board().shuffleRunning);
}

TEST_F(Match3Hints, ABoardWithoutMovesOffersTheRestart)
{
    LoadHud(Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>restart_splash</name>"
                 "<width>100</width><height>50</height><visible>0</visible><enable>0</enable>"));
    Start();
    Lay({"RGBYR", "GBYRG", "BYRGB", "YRGBY"});
    Board().hintDelay = 0.0f;
    RunGame(*game_, 3);
    auto* splash = dynamic_cast<CXDialog*>(FindGuiControl(2, "restart_splash"));
    ASSERT_NE(splash, nullptr);
    // The layout starts the dialog hidden, so it is the board that opened it.
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_FALSE(Board().shuffleRunning);
    // The timer has just been set to the full pause, and three frames take less than a second off
    // it.
    EXPECT_GT(Board().restartTimer, kRestartSplashPause - 1.0f) << "the next offer waits";
    // The flow's restart deals a new board.
    game_->Restart();
    EXPECT_EQ(Board().phase, Phase::OldLeave);
}

TEST_F(Match3Hints, TheTutorialPageOfAGameTypeOpensOncePerProfile)
{
    // Registered before LoadHud, which needs the dialog classes to build tutorial_splash.
    RegisterAdventureDialogs();
    vfs_.Add(kTutorialPath, "<Tutorial_Desc><Array><tutorial><game_type>0</game_type><text_caption>Swap</text_caption>"
                            "</tutorial></Array></Tutorial_Desc>");
    vfs_.Add("Data/Test/tutorial.xml", LayoutFile(Ctrl("<type>Text</type><name>text_caption</name>")));
    LoadHud(Ctrl("<class_name>CTutorialDialog</class_name><type>Dialog</type><name>tutorial_splash</name>"
                 "<width>100</width><height>50</height><visible>0</visible><enable>0</enable>"
                 "<ext_path>Data/Test/tutorial.xml</ext_path>"));
    Start();
    RunGame(*game_, 60);
    EXPECT_TRUE(FindGuiControl(2, "tutorial_splash")->IsVisible() == false) << "not before the start's wait";
    // 140 frames in total now: the page opens somewhere between frame 60 and this one.
    RunGame(*game_, 80);
    EXPECT_TRUE(FindGuiControl(2, "tutorial_splash")->IsVisible());
    // The shown page is recorded in the profile by its game type, which is what keeps it closed
    // below.
    EXPECT_EQ(profile_.progress.tutorial_pages_shown, std::vector<int32_t>{PlayType::Classic});
    dynamic_cast<CXDialog*>(FindGuiControl(2, "tutorial_splash"))->Close(true);
    RunGame(*game_, 120);
    EXPECT_FALSE(FindGuiControl(2, "tutorial_splash")->IsVisible()) << "seen once, it stays closed";
}

}  // namespace
