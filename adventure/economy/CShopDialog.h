#pragma once
// The shop and the garden ("shop_dialog" of the hidden-object layout), one dialog in two modes. In the shop the
// player drags goods out of a list grouped by category and, once "cast_shop_dialog" confirms, buys them; in the
// garden the player drags goods bought onto the garden bed, where they stay, or drags "killer" onto a planting
// to take it back. Money, goods and plantings are the current profile's, and each change is saved at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CXDialog.h"
#include "GardenFormat.h"
#include "ShopFormat.h"

class CBaseListBox;
class CText;
class hgeResourceManager;
struct GardenPlacement;
struct ProfileProgress;

class CShopDialog : public CXDialog {
public:
    static constexpr int kShopMode = 0;
    static constexpr int kGardenMode = 1;

    CShopDialog();
    ~CShopDialog() override;

    bool Init() override;
    // Opens in shop mode with the list built from the profile.
    void Open() override;
    void Update(float dt) override;
    void Render() override;

    // Reads the goods of a list document into the catalogue, in place of what it held, and rebuilds the list.
    void LoadGoods(const char* listPath);
    // Reads the garden beds; a document of another root leaves the garden without beds.
    void LoadGarden(const char* path);
    void SwitchMode();
    void RebuildList();

    // What the player can take of the goods now: left in the shop (shop mode) or owned (garden mode).
    int AvailableCount(const TShopingObjectDesc& goods) const;
    // Whether the dragged goods may be dropped at the pointer in the garden; names the planting under "killer".
    bool GardenDropTest();

    int GetMode() const { return mode_; }
    int GetCurrentBed() const { return currentBed_; }
    bool IsDragActive() const { return dragActive_; }
    const TShopingObjectDesc* GetDraggedGoods() const { return dragged_; }
    // The planting a dragged "killer" would take back, as its index in the profile's plantings; -1 for none.
    int GetTargetedPlanting() const { return targeted_; }
    const std::map<std::string, TShopingObjectDesc>& GetGoods() const { return goods_; }
    const std::map<int, std::string>& GetCategories() const { return categories_; }
    const TGardenDesc& GetGarden() const { return garden_; }

private:
    static void OnModeButton(void* source, void* listener);
    static void OnHoverChanged(void* source, void* listener);
    static void OnListDragging(void* source, void* listener);
    static void OnListDropped(void* source, void* listener);
    static void OnBuyConfirmed(void* source, void* listener);
    static void OnBuyCancelled(void* source, void* listener);

    void Drag();
    void Drop();
    void Buy();
    void PlantOrRemove();
    // The goods a list item stands for, null for none.
    const TShopingObjectDesc* GoodsOfValue(int userValue) const;
    // The dragged picture's top-left corner at the pointer.
    void DraggedCorner(float* x, float* y) const;
    bool PointerOverList() const;
    void ForgetDragged();

    int mode_ = kShopMode;
    CBaseGui* gardenButton_ = nullptr;
    CBaseGui* shopButton_ = nullptr;
    CBaseListBox* list_ = nullptr;
    std::unique_ptr<hgeResourceManager> resources_;
    std::map<std::string, TShopingObjectDesc> goods_;
    std::vector<const TShopingObjectDesc*> goodsByValue_;  // a list item's user value indexes it
    std::map<int, std::string> categories_;                // number -> name in the display code page
    int categoryToReopen_ = -1;
    const TShopingObjectDesc* dragged_ = nullptr;
    bool dragActive_ = false;
    float lastDragX_ = 0;
    float lastDragY_ = 0;
    CText* moneyText_ = nullptr;
    CText* scoreText_ = nullptr;
    int currentBed_ = 0;
    TGardenDesc garden_;
    int targeted_ = -1;
    // The list's place on the screen, taken while it stands relative to the dialog.
    float listX_ = 0, listY_ = 0, listW_ = 0, listH_ = 0;
    // The confirmation's own question, which the goods' name and price go before.
    std::string questionText_;
    bool questionRead_ = false;
};

// The tool tip's price label ("Price:"), a key of the translation table, shown as it stands without a translation.
inline constexpr const char* kShopPriceLabel = "Цена:";
// A goods row of the list: its label and where the label stands from the row.
inline constexpr const char* kShopCountFormat = "x%d";
inline constexpr float kShopLabelDx = 60.0f;
inline constexpr float kShopLabelDy = 25.0f;
// The dragged goods in the shop, and the targeted planting.
inline constexpr uint32_t kShopDraggedColour = 0x80FFFFFF;
inline constexpr uint32_t kGardenTargetColour = 0xFF00FF00;
inline constexpr uint32_t kGardenPlantingColour = 0xFFFFFFFF;
