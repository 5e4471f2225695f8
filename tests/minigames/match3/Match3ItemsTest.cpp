// Inventory items dragged onto the board: the pieces an item would hit are shown while it is held, and when it
// is dropped a bomb clears its square, a rocket its line, "color_destroy" shuffles the pieces; an item that would
// hit nothing is kept, and the location's last one leaves the inventory, counted by the name the inventory
// knows it by.
#include <algorithm>
#include <string>
#include <vector>

#include "CMultiElement.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "Match3TestUtil.h"
#include "PlayerBlockIndex.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

// The inventory strip, held by the test: it carries its current item while told to.
class CarriedStrip : public CMultiElement {
public:
    void Update(float) override {}
    void Carry(bool on) { dragState_ = on ? kDragCarried : kDragNone; }
};

class Match3Items : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        auto strip = std::make_unique<CarriedStrip>();
        strip_ = strip.get();
        strip_->SetName(Control::Inventory);
        GuiManager::GetLayout(kLayoutHiding)->controls.push_back(std::move(strip));
        strip_->Init();
        UseMatch3Sounds();
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.randomObjects = {"red", "green", "blue", "yellow", "gem"};
        ASSERT_TRUE(StartBoard(boardSpec, {"no_spawn:1"}));
        Lay({"RGRB", "GBYG", "BYGY"});
    }
    // The location holds the items; the strip shows them, the first current.
    void Give(const std::vector<std::pair<std::string, int>>& items)
    {
        for (const auto& [name, count] : items) {
            profile_.progress.GetLocationRecord(CurrentPlayerIndex).inventory[name] = count;
            StripSegment icon;
            icon.sprite = HiddenObjectWorld::Instance().GetSprite("m3_frame");
            strip_->AddItem(icon, name, -1, "", "");
        }
        strip_->SetCurrentItem(0);
    }
    // Carries the current item over the cell with the button held, then drops it there.
    void Hold(int col, int row)
    {
        strip_->Carry(true);
        const hgeVector at = Centre(col, row);
        RunGame(*game_, 3, {MoveAt(1, at.x, at.y), PressAt(1)});
    }
    void Drop()
    {
        strip_->Carry(false);
        RunGame(*game_, 3, {ReleaseAt(1)});
    }
    int Count(const std::string& item)
    {
        auto& inventory = profile_.progress.GetLocationRecord(CurrentPlayerIndex).inventory;
        return inventory.count(item) ? inventory[item] : 0;
    }
    CarriedStrip* strip_ = nullptr;
};

TEST_F(Match3Items, ABombOnACornerClearsTheCellsOfItsSquareOnTheBoard)
{
    Give({{"bomb", 2}});
    ScoreCounter.total = 0;
    Hold(0, 0);
    EXPECT_EQ(Board().bonusPreview.size(), 4u);
    EXPECT_EQ(Board().PieceAt(5)->currentState, PieceState::OverArtefact);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"RGRB", "GBYG", "BYGY"})) << "nothing happens while it is held";
    Drop();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..RB", "..YG", "BYGY"}));
    EXPECT_EQ(ScoreCounter.total, 4 * 50);
    EXPECT_EQ(Plays("bomb_explode"), 1);
    EXPECT_EQ(Count("bomb"), 1);
}

TEST_F(Match3Items, AnArtefactInTheSquareStaysButScores)
{
    Lay({"EGRB", "GBYG", "BYGY"});
    Give({{"bomb", 3}});
    ScoreCounter.total = 0;
    Hold(0, 0);
    Drop();
    EXPECT_EQ(Rows()[0], "E.RB");
    EXPECT_EQ(ScoreCounter.total, 4 * 50);
}

TEST_F(Match3Items, AnItemThatWouldHitNothingIsKept)
{
    Give({{"bomb", 1}});
    strip_->Carry(true);
    RunGame(*game_, 3, {MoveAt(1, 5, 5), PressAt(1)});
    EXPECT_TRUE(Board().bonusPreview.empty());
    Drop();
    EXPECT_EQ(Plays("give_artefact"), 1);
    EXPECT_EQ(Count("bomb"), 1);
    EXPECT_EQ(strip_->GetItemCount(), 1);
}

TEST_F(Match3Items, ARocketClearsTheRowOrOnATurnedBoardTheColumn)
{
    Give({{"rocket", 5}});
    Hold(1, 1);
    Drop();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"RGRB", "....", "BYGY"}));
    EXPECT_EQ(Plays("rocket_explode"), 1);
    Lay({"RGRB", "GBYG", "BYGY"});
    Board().gravity = 1;
    Hold(1, 1);
    EXPECT_EQ(Board().bonusPreview.size(), 3u) << "a turned board's line is the column";
}

TEST_F(Match3Items, ColorDestroyTradesThePiecesInPairs)
{
    // Two of each colour and four artefacts: no shuffle of these makes a run.
    Lay({"RGBY", "EEEE", "YBGR"});
    Give({{"color_destroy", 1}});
    const std::vector<std::string> before = Rows();
    Hold(0, 0);
    EXPECT_EQ(Board().bonusPreview.size(), 12u);
    Drop();
    EXPECT_TRUE(Board().shuffleRunning);
    std::string was, now;
    for (const std::string& row : before) was += row;
    for (const std::string& row : Rows()) now += row;
    EXPECT_NE(was, now);
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(was, now) << "the same pieces, on other cells";
    Settle();
    EXPECT_FALSE(Board().shuffleRunning) << "the pieces have glided to their new cells";
}

TEST_F(Match3Items, TheLastItemLeavesTheInventoryAndTheNextIsCurrent)
{
    Give({{"bomb", 1}, {"rocket", 1}});
    Hold(2, 2);
    Drop();
    EXPECT_EQ(Count("bomb"), 0);
    ASSERT_EQ(strip_->GetItemCount(), 1);
    EXPECT_EQ(strip_->GetCurrentItemName(), "rocket");
}

TEST_F(Match3Items, AnItemIsUsedUpByItsNameWhateverItsType)
{
    Give({{"firework", 2}});
    for (int use = 0; use < 2; ++use) {
        Lay({"RGRB", "GBYG", "BYGY"});
        Hold(1, 1);
        Drop();
        EXPECT_EQ(Rows()[1], "....") << "a firework acts as its type, a rocket";
    }
    EXPECT_EQ(Count("firework"), 0);
    EXPECT_EQ(strip_->GetItemCount(), 0) << "the last firework leaves the inventory";
    EXPECT_EQ(Count("rocket"), 0) << "no count is kept under the type";
}

}  // namespace
