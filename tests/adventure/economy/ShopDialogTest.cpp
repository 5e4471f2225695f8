// The shop and the garden on the current profile, driven by the mouse through the real engine, headless: what
// the list offers in each mode, buying after the confirmation, what a refused or cancelled purchase leaves (the
// progress file's bytes included), the garden's drop rules, planting and "killer", and what is saved.
#include "CBaseListBox.h"
#include "CShopDialog.h"
#include "CText.h"
#include "CToolTip.h"
#include "EconomyTestUtil.h"
#include "ProfilePurchase.h"
#include "TextHelpers.h"
#include "TranslationTable.h"

namespace {

class ShopDialog : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        SetCategories({{1, "Flowers"}, {2, "Tools"}, {3, "Seeds"}});
        AddGoods("rose", 10, 1, 3);
        AddGoods("tulip", 20, 1, 2);
        AddGoods("killer", 5, 2, 2, 20, 20);
        AddGoods("spade", 5, 3, 1);
    }

    // Opens the shop and lets its opening animation settle.
    CShopDialog* OpenShop()
    {
        CShopDialog* shop = LoadShop();
        if (!shop) return nullptr;
        shop->Open();
        Run(45);
        return shop;
    }
    CBaseListBox* List(CShopDialog* shop) { return dynamic_cast<CBaseListBox*>(shop->GetChild("list_shop")); }
    // "Category:row,row" per listed category, the rows of the open one as the goods list shows them.
    std::vector<std::string> Listed(CShopDialog* shop)
    {
        std::vector<std::string> listed;
        CBaseListBox* list = List(shop);
        for (int i = 0; i < list->GetItemCount(); ++i) {
            const CListBoxBaseElement* category = list->GetItem(i);
            std::string entry = category->text + (category->expanded ? "+" : "") + ":";
            for (const CListBoxBaseElement& row : category->subItems)
                entry += shop->GetGoods().at(GoodsName(shop, row.userValue)).name + " " + row.text + ",";
            listed.push_back(entry);
        }
        return listed;
    }
    static std::string GoodsName(CShopDialog* shop, int value)
    {
        auto it = shop->GetGoods().begin();
        std::advance(it, value);
        return it->first;
    }
    // Presses on the goods row of the open (first) category, drags it to (x, y) and holds it there; with
    // release, lets go in the frame after.
    void Drag(int row, float x, float y, bool release, int holdFrames = 3)
    {
        const float rx = kGoodsX + 60, ry = GoodsRowY(0, row);
        std::vector<ScriptedInput> script = {MoveAt(1, rx, ry), PressAt(2), MoveAt(3, rx + 10, ry), MoveAt(4, x, y)};
        const int frames = 4 + holdFrames;
        if (release) script.push_back(ReleaseAt(frames + 1));
        Run(frames + (release ? 2 : 0), script);
    }

    std::vector<GardenPlacement>& Plantings() { return Profile().progress.garden_placements; }
};

}  // namespace

TEST_F(ShopDialog, TheListOffersWhatIsLeftInTheShopAndInTheGardenWhatIsOwned)
{
    ProfileProgress& p = Profile().progress;
    p.owned_items = {{"rose", 1}, {"spade", 1}};
    p.garden_placements = {{"rose", 600, 300, 0, 0}};
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->GetGoods().size(), 4u);
    // Rose: 3 in all, one owned and one planted. The seeds are sold out; the first category opens.
    EXPECT_EQ(Listed(shop), (std::vector<std::string>{"Flowers+:rose x1,tulip x2,", "Tools:killer x2,"}));
    CBaseListBox* rows = List(shop)->GetSecondList();
    ASSERT_EQ(rows->GetItemCount(), 2) << "the open category's goods";
    EXPECT_FLOAT_EQ(rows->GetItem(0)->textOffsetX, kShopLabelDx);

    shop->SwitchMode();
    EXPECT_EQ(shop->GetMode(), CShopDialog::kGardenMode);
    EXPECT_EQ(Listed(shop), (std::vector<std::string>{"Flowers+:rose x1,", "Seeds:spade x1,"}));
    Run(1);
    EXPECT_FALSE(shop->GetChild("button_in_garden")->IsVisible());
    EXPECT_TRUE(shop->GetChild("button_in_shop")->IsEnabled());

    shop->Close(true);
    shop->Open();
    EXPECT_EQ(shop->GetMode(), CShopDialog::kShopMode) << "every opening starts in the shop";
}

TEST_F(ShopDialog, GoodsDraggedOutAndConfirmedAreBoughtAndSaved)
{
    Profile().progress.money = 100;
    Profile().progress.total_score = 1234;
    SaveProgress();
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(dynamic_cast<CText*>(shop->GetChild("money_text"))->GetText(), "100");
    EXPECT_EQ(dynamic_cast<CText*>(shop->GetChild("scores_text"))->GetText(), "1234");

    // Held outside the list, the dragged row keeps its count as the list shows it, and the other rows their
    // icons.
    Drag(0, 700, 400, false);
    CBaseListBox* rows = List(shop)->GetSecondList();
    ASSERT_NE(rows->GetItem(rows->GetDraggedItem()), nullptr);
    EXPECT_EQ(rows->GetItem(rows->GetDraggedItem())->text, "x3");
    Run(3, {ReleaseAt(1)});
    ASSERT_TRUE(Confirmation()->IsVisible()) << "the drop outside the list asks first";
    ASSERT_NE(shop->GetDraggedGoods(), nullptr);
    EXPECT_EQ(shop->GetDraggedGoods()->name, "rose");
    // The question names the goods and the price before its own words.
    std::string question;
    Utf8ToAnsi(shop->GetDraggedGoods()->name_desc + ", Цена: " + std::to_string(shop->GetDraggedGoods()->price) + ". Buy it?",
               &question);
    EXPECT_EQ(dynamic_cast<CText*>(Confirmation()->GetChild("question"))->GetText(), question);
    EXPECT_EQ(Profile().progress.money, 100) << "nothing is paid before the confirmation";

    // The confirmation's "yes" at (320..420, 400..440), once its opening has settled.
    Run(50, {MoveAt(40, 370, 420), PressAt(42), ReleaseAt(44)});
    EXPECT_FALSE(Confirmation()->IsVisible());
    EXPECT_EQ(shop->GetDraggedGoods(), nullptr);
    EXPECT_EQ(Profile().progress.money, 90);
    EXPECT_EQ(OwnedCount(Profile().progress, "rose"), 1);
    const ProfileProgress saved = SavedProgress();
    EXPECT_EQ(saved.money, 90);
    EXPECT_EQ(OwnedCount(saved, "rose"), 1);
    EXPECT_EQ(Listed(shop).front(), "Flowers+:rose x2,tulip x2,") << "the list is built again, the category open";
}

TEST_F(ShopDialog, GoodsTheMoneyDoesNotCoverCannotBeDraggedUntilItDoes)
{
    Profile().progress.money = 15;
    SaveProgress();
    const std::string bytes = ProgressBytes();
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    CBaseListBox* rows = List(shop)->GetSecondList();
    EXPECT_TRUE(rows->GetItem(0)->enabled);
    EXPECT_FALSE(rows->GetItem(1)->enabled) << "the tulip costs 20";

    Drag(1, 700, 400, true);
    EXPECT_EQ(shop->GetDraggedGoods(), nullptr);
    EXPECT_FALSE(Confirmation()->IsVisible());
    EXPECT_EQ(Profile().progress.money, 15);
    EXPECT_EQ(OwnedCount(Profile().progress, "tulip"), 0);
    EXPECT_EQ(ProgressBytes(), bytes);

    Profile().progress.money = 20;
    Run(1);
    EXPECT_TRUE(rows->GetItem(1)->enabled) << "as soon as the money suffices";
}

TEST_F(ShopDialog, APurchaseTheMoneyNoLongerCoversChangesNothing)
{
    Profile().progress.money = 25;
    SaveProgress();
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Drag(1, 700, 400, true);
    ASSERT_TRUE(Confirmation()->IsVisible());
    // The money went down while the confirmation was open.
    Profile().progress.money = 19;
    SaveProgress();
    const std::string bytes = ProgressBytes();
    const ProfileProgress before = Profile().progress;
    Confirmation()->Close(true);
    EXPECT_EQ(Profile().progress, before);
    EXPECT_EQ(ProgressBytes(), bytes);
    EXPECT_EQ(shop->GetDraggedGoods(), nullptr);
}

TEST_F(ShopDialog, DroppingOnTheListOrCancellingTheConfirmationBuysNothing)
{
    Profile().progress.money = 100;
    SaveProgress();
    const std::string bytes = ProgressBytes();
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);

    Drag(0, kListX + 150, kListY + 300, true);
    EXPECT_FALSE(Confirmation()->IsVisible());
    EXPECT_EQ(shop->GetDraggedGoods(), nullptr);

    Drag(0, 700, 400, true);
    ASSERT_TRUE(Confirmation()->IsVisible());
    Run(50, {MoveAt(40, 490, 420), PressAt(42), ReleaseAt(44)});  // "no"
    EXPECT_FALSE(Confirmation()->IsVisible());
    EXPECT_EQ(shop->GetDraggedGoods(), nullptr);
    EXPECT_EQ(Profile().progress.money, 100);
    EXPECT_TRUE(Profile().progress.owned_items.empty());
    EXPECT_EQ(ProgressBytes(), bytes);
}

TEST_F(ShopDialog, TheToolTipNamesTheHoveredGoodsAndItsPriceUnderTheTranslatedLabel)
{
    // The label is the literal, a key of the translation table: translated when the game gives a translation.
    struct Case {
        const char* translations;
        const char* price;  // UTF-8
    };
    const Case cases[] = {
        {nullptr, "Цена: 20"},
        {"<Translates><Word><title>Цена:</title><value>Price:</value></Word></Translates>", "Price: 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        TranslationTable::Clear();
        if (c.translations) {
            vfs_.Add("Data/Test/translate.xml", c.translations);
            ASSERT_TRUE(TranslationTable::Load("Data/Test/translate.xml"));
        }
        CShopDialog* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        Run(3, {MoveAt(1, kGoodsX + 60, GoodsRowY(0, 1))});
        auto* tip = dynamic_cast<CToolTip*>(List(shop)->GetSecondList()->GetToolTip());
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->IsVisible());
        EXPECT_EQ(dynamic_cast<CText*>(tip->GetChild("title_text"))->GetText(), "The tulip");
        std::string price;
        Utf8ToAnsi(c.price, &price);
        EXPECT_EQ(dynamic_cast<CText*>(tip->GetChild("desc_text"))->GetText(), price);
        shop->Close(false);
        Run(3, {MoveAt(1, 0, 0)});
    }
    TranslationTable::Clear();
}

TEST_F(ShopDialog, TheGardenTakesPlantsWhollyInsideTheBedAndClearOfOtherPlantsCorners)
{
    AddGoods("reed", 5, 1, 3, 10, 100);
    AddGoods("vine", 5, 1, 3, 100, 10);
    ProfileProgress& p = Profile().progress;
    p.owned_items = {{"killer", 1}, {"reed", 1}, {"rose", 1}, {"tulip", 1}, {"vine", 1}};
    p.garden_placements = {{"rose", 600, 300, 0, 0}, {"reed", 750, 250, 0, 0}};
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->SwitchMode();
    // Garden rows of the open category, by name order: reed, rose, tulip, vine. The pictures are 40 x 40 but
    // the reed (10 x 100) and the vine (100 x 10); the pointer holds the picture's centre.
    const struct Case {
        const char* what;
        int row;
        float x, y;
        bool allowed;
    } cases[] = {
        {"inside the bed", 2, 700, 450, true},
        {"touching the right edge", 2, kBedRight - 20, 450, true},
        {"one unit past it", 2, kBedRight - 19, 450, false},
        {"partly above the bed", 2, 700, kBedTop + 19, false},
        {"a corner inside a planting", 2, 635, 335, false},
        {"crossing a planting without a corner inside", 3, 755, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.row, c.x, c.y, false);
        ASSERT_NE(shop->GetDraggedGoods(), nullptr);
        EXPECT_EQ(shop->IsDragActive(), c.allowed);
        EXPECT_EQ(shop->GetTargetedPlanting(), -1);
        // Let go over the list: nothing is planted.
        Run(3, {MoveAt(1, kListX + 150, kListY + 350), ReleaseAt(2)});
        EXPECT_EQ(shop->GetDraggedGoods(), nullptr);
        EXPECT_EQ(Plantings().size(), 2u);
    }
}

TEST_F(ShopDialog, APlantIsPlantedAndKillerTakesItBackEachSavedAtOnce)
{
    ProfileProgress& p = Profile().progress;
    p.owned_items = {{"killer", 2}, {"rose", 1}};
    SaveProgress();
    CShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->SwitchMode();
    ASSERT_EQ(Listed(shop), (std::vector<std::string>{"Flowers+:rose x1,", "Tools:killer x2,"}));

    Drag(0, 700.6f, 450.4f, true);
    ASSERT_EQ(Plantings().size(), 1u);
    EXPECT_EQ(Plantings()[0], (GardenPlacement{"rose", 680, 430, 0, 0})) << "the picture's whole top-left corner";
    EXPECT_EQ(OwnedCount(p, "rose"), 0);
    EXPECT_EQ(SavedProgress().garden_placements, Plantings());
    EXPECT_EQ(SavedProgress().owned_items, p.owned_items);
    EXPECT_EQ(Listed(shop), (std::vector<std::string>{"Tools+:killer x2,"})) << "no rose left to plant";

    // Killer on bare ground is refused.
    const std::string bytes = ProgressBytes();
    Drag(0, 800, 300, false);
    EXPECT_FALSE(shop->IsDragActive());
    Run(2, {ReleaseAt(1)});
    EXPECT_EQ(OwnedCount(p, "killer"), 2);
    EXPECT_EQ(ProgressBytes(), bytes);

    // On the planting it is targeted, drawn green, and takes it back.
    Drag(0, 705, 455, false);
    EXPECT_TRUE(shop->IsDragActive());
    EXPECT_EQ(shop->GetTargetedPlanting(), 0);
    Run(2, {ReleaseAt(1)});
    EXPECT_TRUE(Plantings().empty());
    EXPECT_EQ(OwnedCount(p, "rose"), 1) << "the plant goes back";
    EXPECT_EQ(OwnedCount(p, "killer"), 1) << "one killer is used up";
    const ProfileProgress saved = SavedProgress();
    EXPECT_TRUE(saved.garden_placements.empty());
    EXPECT_EQ(saved.owned_items, p.owned_items);
}

TEST_F(ShopDialog, WithoutABedNumberedZeroNothingIsPlanted)
{
    for (const std::string& garden :
         {std::string("<garden><fields><field><n>1</n><rect><left>0</left><top>0</top><right>1024</right>"
                      "<bottom>768</bottom></rect></field></fields></garden>"),
          std::string("<Garden><fields><field><n>0</n><rect><left>0</left><top>0</top><right>1024</right>"
                      "<bottom>768</bottom></rect></field></fields></Garden>")}) {
        SCOPED_TRACE(garden);
        SetGarden(garden);
        Profile().progress.owned_items = {{"rose", 1}};
        CShopDialog* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        shop->SwitchMode();
        Drag(0, 700, 450, true);
        EXPECT_TRUE(Plantings().empty());
        EXPECT_EQ(OwnedCount(Profile().progress, "rose"), 1);
    }
}
