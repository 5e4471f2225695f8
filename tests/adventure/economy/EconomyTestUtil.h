#pragma once
// Helpers of the shop and laboratory tests: the real engine headless, the dialogs loaded by class name into the
// hidden-object layout from files in memory, and a current profile whose progress file lives in a user data
// folder of the test's own.
#include <string>
#include <vector>

#include "PlayerProfile.h"
#include "StripTestUtil.h"
#include "TestUserData.h"

class CLaboratoryDialog;
class CShopDialog;

class EconomyTest : public StripTest {
protected:
    // The shop dialog covers the screen; its list of categories stands at (20, 100), 300 x 400, with rows
    // 40 apart, and the goods of the open category under its row, their icons 20 to the right.
    static constexpr float kListX = 20, kListY = 100;
    static constexpr float kRowStep = 40;
    static constexpr float kGoodsX = 40;
    // The garden bed 0 of the default garden.
    static constexpr int kBedLeft = 500, kBedTop = 200, kBedRight = 900, kBedBottom = 600;

    void SetUp() override;
    void TearDown() override;

    PlayerProfile& Profile();
    // The bytes of the current profile's progress file; empty when there is none.
    std::string ProgressBytes() const;
    // The progress the file holds.
    ProfileProgress SavedProgress() const;
    // Writes the profile's progress as it stands.
    void SaveProgress();

    // The categories document (number -> name), the goods documents listed in the purchases list, the garden.
    void SetCategories(const std::vector<std::pair<int, std::string>>& categories);
    // Goods with a picture of that size and a 20 x 20 icon, both served from the shop's resource set.
    void AddGoods(const std::string& name, int price, int category, int stock, int width = 40, int height = 40);
    void SetGarden(const std::string& document);
    // The shop and its confirmation "cast_shop_dialog" in the hidden-object layout, initialised.
    CShopDialog* LoadShop();
    CXDialog* Confirmation() const;

    // An invention of the laboratory document: its icon and picture are made in the test's resource set.
    struct Invention {
        std::string name;
        int price = 0;
        std::vector<std::string> needs{};
        bool artefact = false;
        float x = 0, y = 0;
        std::string constParticle{};
    };
    // The laboratory and the inventory strip in the hidden-object layout, initialised. The laboratory's strip
    // "shoping" shows one invention, its side buttons at (100, 600) and (300, 600); "button_buy" at (400, 600).
    CLaboratoryDialog* LoadLaboratory(const std::vector<Invention>& inventions);

    // The screen point of the centre of the goods row i of the open category.
    static float GoodsRowY(int category, int row) { return kListY + kRowStep * category + 30 + kRowStep * row + 20; }

    TestUserData userData_;
    std::vector<std::string> goodsList_;
    bool gardenSet_ = false;
};

// The list of paths, as the shop's and the objects' list documents hold them.
std::string ObjectListXml(const std::vector<std::string>& paths);
