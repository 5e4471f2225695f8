/*
 * Sells garden goods by dragging them out of a list, and lets the player plant them in the bed
 * currentBed_ or remove a planting. Both modes share one drag state: Drag picks the goods up once
 * the pointer leaves the list, Render draws them and notices the release, and Drop asks for
 * confirmation in the shop mode or changes the bed in the garden mode. Purchases and plantings go
 * through CommitProgressChange, after which RebuildList counts the goods again. A row of goods
 * carries an index into goodsByValue_ as its user value.
 */
#include "CShopDialog.h"

#include <algorithm>
#include <cmath>

#include "CBaseListBox.h"
#include "CText.h"
#include "CToolTip.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfilePurchase.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "VPolygon.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// Each subscription in Init passes the shop itself as the listener, which is what makes this cast
// valid.
CShopDialog* Shop(void* listener)
{
    return static_cast<CShopDialog*>(listener);
}

ProfileProgress* CurrentProgress()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

// Also false without an engine, which Render takes for a released button.
bool LeftButtonDown()
{
    return g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
}

// Builds the rectangle from its top left corner, adding the points in order round the edge;
// Refresh comes once, after the last point and before any overlap test.
VMPolygon Rectangle(float x, float y, float w, float h)
{
    VMPolygon polygon;
    polygon.AddPoint({x, y});
    polygon.AddPoint({x + w, y});
    polygon.AddPoint({x + w, y + h});
    polygon.AddPoint({x, y + h});
    polygon.Refresh();
    return polygon;
}

void SetLabel(CText* label, int value)
{
    if (label) label->SetText(FormatString("%d", value));
}

void Show(CBaseGui* control, bool on)
{
    control->SetVisible(on);
    control->SetEnabled(on);
}

}  // namespace

CShopDialog::CShopDialog() = default;

CShopDialog::~CShopDialog()
{
    // Init subscribed this dialog to several controls, one of them in another dialog; an event
    // arriving later would otherwise reach a destroyed object.
    GuiEventRegistry::RemoveListener(this);
    // The sprites of the goods belong to the resource set.
    goods_.clear();
    goodsByValue_.clear();
}

bool CShopDialog::Init()
{
    CXDialog::Init();
    gardenButton_ = GetChild("button_in_garden");
    shopButton_ = GetChild("button_in_shop");
    list_ = dynamic_cast<CBaseListBox*>(GetChild("list_shop"));
    // One handler serves both buttons because a click just flips the mode; Update shows the button
    // that leads to the other mode.
    for (CBaseGui* button : {gardenButton_, shopButton_})
        if (button) GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, button, this, OnModeButton);
    categories_.clear();
    for (const auto& [number, name] : ReadShopCategories(kShopCategoriesPath)) {
        std::string shown;
        Utf8ToAnsi(name, &shown);
        categories_[number] = shown;
    }
    // The order counts: LoadGoods takes its sprites from this set and ends by rebuilding the list,
    // which needs the categories read above.
    resources_ = std::make_unique<hgeResourceManager>(kShopResourcesPath);
    LoadGoods(kPurchasesPath);
    LoadGarden(kGardenPath);
    if (list_) {
        // Hovering is reported by the second list, where the goods stand, while dragging and
        // dropping are reported by the main list.
        if (CBaseListBox* items = list_->GetSecondList())
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiHoverChanged, items, this, OnHoverChanged);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDropped, list_, this, OnListDropped);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDragging, list_, this, OnListDragging);
    }
    // The confirmation is a separate dialog of the hidden-object layout, and its two answers lead
    // to Buy and to ForgetDragged.
    if (CBaseGui* confirm = FindGuiControl(kLayoutHiding, "cast_shop_dialog")) {
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogOk, confirm, this, OnBuyConfirmed);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogCancel, confirm, this, OnBuyCancelled);
    }
    moneyText_ = dynamic_cast<CText*>(GetChild("money_text"));
    scoreText_ = dynamic_cast<CText*>(GetChild("scores_text"));
    return true;
}

void CShopDialog::LoadGoods(const char* listPath)
{
    // dragged_ and goodsByValue_ point into goods_, so both are let go before its contents are
    // replaced.
    ForgetDragged();
    goodsByValue_.clear();
    hgeResourceManager* resources = resources_.get();
    goods_ = ReadShopCatalogue(listPath, [resources](const std::string& name) {
        return resources ? resources->GetSprite(name.c_str()) : nullptr;
    });
    // The pointers are taken once goods_ is complete. The place in this list becomes the user
    // value of the row: the first goods get 0.
    for (const auto& [name, goods] : goods_) goodsByValue_.push_back(&goods);
    RebuildList();
}

void CShopDialog::LoadGarden(const char* path)
{
    garden_ = TGardenDesc();
    if (!LoadGardenDesc(path, &garden_) && g_Hge) g_Hge->System_Log("The garden %s was not read: it has no beds", path);
}

void CShopDialog::Open()
{
    CXDialog::Open();
    // Each opening starts in the shop mode, whichever mode was on at closing, and the list has to
    // follow because the counts depend on the mode.
    mode_ = kShopMode;
    RebuildList();
}

const TShopingObjectDesc* CShopDialog::GoodsOfValue(int userValue) const
{
    // A value out of range gives null, so callers may pass on a row's value unchecked.
    if (userValue < 0 || static_cast<size_t>(userValue) >= goodsByValue_.size()) return nullptr;
    return goodsByValue_[static_cast<size_t>(userValue)];
}

// In the garden this is what the player owns and has not planted, in the shop what is left to buy:
// with shop_cnt 5, 2 planted and 1 owned, 5 - 2 - 1 = 2. Planting turns an owned unit into a
// planted one, so it gives the shop nothing back. Without a profile, both counts are 0.
int CShopDialog::AvailableCount(const TShopingObjectDesc& goods) const
{
    const ProfileProgress* progress = CurrentProgress();
    const int owned = progress ? OwnedCount(*progress, goods.name) : 0;
    if (mode_ == kGardenMode) return owned;
    const int planted = progress ? PlantedCount(*progress, goods.name) : 0;
    return goods.shop_cnt - planted - owned;
}

void CShopDialog::SwitchMode()
{
    mode_ = mode_ == kShopMode ? kGardenMode : kShopMode;
    RebuildList();
}

// Works in three steps: the categories with something available, then a row for each of their
// goods, then the choice of the category to open.
void CShopDialog::RebuildList()
{
    if (!list_) return;
    list_->Clear();
    for (const auto& category : categories_) {
        // A plain copy: the lambda may not capture a structured binding under every compiler (clang's).
        const auto number = category.first;
        const bool offered = std::any_of(goods_.begin(), goods_.end(), [&](const auto& entry) {
            return entry.second.category == number && AvailableCount(entry.second) > 0;
        });
        if (offered) list_->AddItem(category.second, number);
    }
    for (size_t value = 0; value < goodsByValue_.size(); ++value) {
        const TShopingObjectDesc& goods = *goodsByValue_[value];
        const int available = AvailableCount(goods);
        // Goods without an icon count for their category above but get no row, so a listed
        // category can be empty; the search for one to open tests for that.
        if (!goods.icon || available <= 0) continue;
        for (int i = 0; i < list_->GetItemCount(); ++i) {
            CListBoxBaseElement* category = list_->GetItem(i);
            if (category->userValue != goods.category) continue;
            // The index goes in as the user value, and GoodsOfValue later turns it back into the
            // goods.
            if (CListBoxBaseElement* row = category->AddChild(goods.icon, static_cast<int>(value))) {
                row->text = FormatString(kShopCountFormat, available);
                row->textOffsetX = kShopLabelDx;
                row->textOffsetY = kShopLabelDy;
                // Enabled for now; in the shop mode Update then disables what the money does not
                // cover.
                row->enabled = true;
            }
            break;
        }
    }
    // The category of the goods dragged last opens again; without it listed, the first one with goods.
    int open = -1;
    bool listed = false;
    // A remembered category that is listed without rows leaves open at -1 and also stops the
    // second search, so no other category opens in its stead.
    for (int i = 0; i < list_->GetItemCount() && !listed; ++i)
        if (list_->GetItem(i)->userValue == categoryToReopen_) {
            listed = true;
            if (!list_->GetItem(i)->subItems.empty()) open = i;
        }
    for (int i = 0; i < list_->GetItemCount() && !listed && open < 0; ++i)
        if (!list_->GetItem(i)->subItems.empty()) open = i;
    if (CListBoxBaseElement* item = list_->GetItem(open)) {
        list_->SetSelected(open);
        if (CBaseListBox* items = list_->GetSecondList()) {
            item->expanded = !item->expanded;
            if (item->expanded) item->FillListBox(items);
        }
    }
    // Remembered for one rebuild; the next one without a drag before it opens the first category
    // that has rows.
    categoryToReopen_ = -1;
}

void CShopDialog::Update(float dt)
{
    // Taken before the base update, so a handler that runs during it compares the pointer with the
    // list's present rectangle.
    if (list_) {
        listX_ = x_ + list_->GetX();
        listY_ = y_ + list_->GetY();
        listW_ = static_cast<float>(list_->GetWidth());
        listH_ = static_cast<float>(list_->GetHeight());
    }
    CXDialog::Update(dt);
    if (gardenButton_ && shopButton_) {
        Show(gardenButton_, mode_ == kShopMode);
        Show(shopButton_, mode_ == kGardenMode);
    }
    const ProfileProgress* progress = CurrentProgress();
    // Planting costs no money, so in the garden mode the rows stay enabled as RebuildList left
    // them.
    if (mode_ != kShopMode || !list_ || !progress) return;
    if (CBaseListBox* items = list_->GetSecondList())
        for (int i = 0; i < items->GetItemCount(); ++i) {
            CListBoxBaseElement* row = items->GetItem(i);
            if (const TShopingObjectDesc* goods = GoodsOfValue(row->userValue))
                row->enabled = goods->price <= progress->money;
        }
}

bool CShopDialog::PointerOverList() const
{
    if (!list_) return false;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    // A pointer exactly on an edge still counts as over the list.
    return mx >= listX_ && mx <= listX_ + listW_ && my >= listY_ && my <= listY_ + listH_;
}

void CShopDialog::OnModeButton(void*, void* listener)
{
    Shop(listener)->SwitchMode();
}

void CShopDialog::OnHoverChanged(void* source, void* listener)
{
    CShopDialog* shop = Shop(listener);
    // This handler is subscribed to the second list alone, so the source can be cast to a list
    // box.
    auto* items = static_cast<CBaseListBox*>(source);
    auto* tip = dynamic_cast<CToolTip*>(items->GetToolTip());
    const TShopingObjectDesc* goods = shop->GoodsOfValue(items->GetEventValue());
    if (!tip || !goods) return;
    std::string text;
    Utf8ToAnsi(goods->name_desc, &text);
    tip->SetTitle(text);
    tip->SetDescription(FormatString("%s %d", TranslationTable::TranslateLiteral(kShopPriceLabel).c_str(), goods->price));
}

void CShopDialog::OnListDragging(void*, void* listener)
{
    Shop(listener)->Drag();
}

// Runs at each dragging event. The first one with the pointer outside the list picks the goods up;
// the later ones just repeat the drop test in the garden.
void CShopDialog::Drag()
{
    if (dragged_) {
        // In the garden dragActive_ doubles as the answer of the drop test, and Render colours the
        // picture by it.
        if (mode_ == kGardenMode) dragActive_ = GardenDropTest();
        return;
    }
    CListBoxBaseElement* row = list_ ? list_->GetEventItem() : nullptr;
    const TShopingObjectDesc* goods = row ? GoodsOfValue(list_->GetEventValue()) : nullptr;
    if (!goods || PointerOverList()) return;
    // The list's own dragging stays off while the goods are carried; Drop turns it on again.
    list_->SetDragEnabled(false);
    dragActive_ = true;
    // The count keeps its "x", as the list shows it.
    row->text = FormatString(kShopCountFormat, AvailableCount(*goods));
    // The rebuild after the purchase or planting opens this category again.
    categoryToReopen_ = goods->category;
    dragged_ = goods;
    if (mode_ == kGardenMode) dragActive_ = GardenDropTest();
}

void CShopDialog::OnListDropped(void*, void* listener)
{
    Shop(listener)->Drop();
}

// Reached both from the list's event and from Render when the button is up; once the goods are
// forgotten, a further call does nothing.
void CShopDialog::Drop()
{
    if (!dragged_) return;
    if (list_) list_->SetDragEnabled(true);
    // Letting go over the list calls the drag off in either mode.
    if (PointerOverList()) {
        ForgetDragged();
        return;
    }
    if (mode_ == kGardenMode) {
        // The place is tested once more at the release, which also sets the targeted_ that
        // PlantOrRemove reads.
        if (GardenDropTest()) PlantOrRemove();
        ForgetDragged();
        return;
    }
    targeted_ = -1;
    if (auto* confirm = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "cast_shop_dialog"))) {
        // The question names what is bought and for how much, before its own words.
        if (auto* question = dynamic_cast<CText*>(confirm->GetChild("question"))) {
            // The dialog's own words are read once, before the first change. Read again later, the
            // label would return the composed text, and the question would grow with each
            // purchase.
            if (!questionRead_) {
                questionText_ = question->GetText();
                questionRead_ = true;
            }
            std::string name;
            Utf8ToAnsi(dragged_->name_desc, &name);
            question->SetText(FormatString("%s, %s %d. %s", name.c_str(),
                                           TranslationTable::TranslateLiteral(kShopPriceLabel).c_str(), dragged_->price,
                                           questionText_.c_str()));
        }
        // dragged_ stays set while the question is open: Buy needs it, and either answer clears
        // it.
        confirm->Open();
        return;
    }
    // Nothing can confirm the purchase.
    ForgetDragged();
}

void CShopDialog::OnBuyConfirmed(void*, void* listener)
{
    Shop(listener)->Buy();
}

void CShopDialog::OnBuyCancelled(void*, void* listener)
{
    Shop(listener)->ForgetDragged();
}

void CShopDialog::Buy()
{
    const TShopingObjectDesc* goods = dragged_;
    if (!goods) return;
    // Clears the drag state alone; goods still points to its entry in goods_.
    ForgetDragged();
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        const std::string name = goods->name;
        const int price = goods->price, stock = goods->shop_cnt;
        // The list offers only what is affordable and in stock; the purchase holds to both itself.
        CommitProgressChange(*profile, [&name, price, stock](ProfileProgress& p) {
            // The stock is tested before the payment: with a stock of 3, 1 planted and 2 owned, 3
            // - 1 - 2 = 0 refuses the purchase and no money is taken.
            if (stock - PlantedCount(p, name) - OwnedCount(p, name) <= 0 || !PayMoney(p, price)) return false;
            AddOwnedItem(p, name, 1);
            return true;
        });
    }
    RebuildList();
}

// The picture is centred on the pointer: with the pointer at x = 300 and a width of 80, the corner
// is at 260. Without a picture the corner is the pointer itself.
void CShopDialog::DraggedCorner(float* x, float* y) const
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    hgeSprite* sprite = dragged_ ? dragged_->picture : nullptr;
    *x = mx - (sprite ? sprite->GetWidth() / 2.0f : 0.0f);
    *y = my - (sprite ? sprite->GetHeight() / 2.0f : 0.0f);
}

// Tells whether the dragged goods may be dropped here, and notes in targeted_ the planting to be
// removed. Ordinary goods need free ground and the removal item needs a planting beneath it, so an
// overlap and its absence give the two kinds opposite answers.
bool CShopDialog::GardenDropTest()
{
    targeted_ = -1;
    if (!dragged_ || !dragged_->picture) return false;
    float x = 0, y = 0;
    DraggedCorner(&x, &y);
    const float w = dragged_->picture->GetWidth(), h = dragged_->picture->GetHeight();
    const TGardenField* bed = FindGardenField(garden_, currentBed_);
    if (!bed || !bed->HoldsPicture(x, y, w, h)) return false;
    const bool killer = dragged_->name == kGardenRemovalItem;
    const ProfileProgress* progress = CurrentProgress();
    // Without a profile there are no plantings to meet, so the answer is that of free ground.
    if (!progress) return !killer;
    const VMPolygon dropped = Rectangle(x, y, w, h);
    for (size_t i = 0; i < progress->garden_placements.size(); ++i) {
        const GardenPlacement& planting = progress->garden_placements[i];
        if (planting.field_id != currentBed_) continue;
        auto goods = goods_.find(planting.name);
        // A planting whose goods are not in the catalogue or have no picture has no known size, so
        // it neither blocks nor can be targeted.
        if (goods == goods_.end() || !goods->second.picture) continue;
        hgeSprite* sprite = goods->second.picture;
        if (!Rectangle(planting.x, planting.y, sprite->GetWidth(), sprite->GetHeight()).Intersects(dropped, nullptr, false))
            continue;
        if (killer) targeted_ = static_cast<int>(i);
        // The first overlap in the order of the list decides, and later plantings are not looked
        // at.
        return killer;
    }
    return !killer;
}

// Relies on the drop test made just before it, which chose the bed's planting in targeted_.
void CShopDialog::PlantOrRemove()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!dragged_ || !profile) return;
    float x = 0, y = 0;
    DraggedCorner(&x, &y);
    // Whole units, as the progress file keeps them, so the planting in memory is the one saved.
    const GardenPlacement planting{dragged_->name, std::trunc(x), std::trunc(y), currentBed_, 0};
    const bool killer = dragged_->name == kGardenRemovalItem;
    GardenPlacement target;
    if (killer) {
        if (targeted_ < 0 || static_cast<size_t>(targeted_) >= profile->progress.garden_placements.size()) return;
        // A copy is kept so that the change below can look the planting up by value instead of
        // trusting an index.
        target = profile->progress.garden_placements[static_cast<size_t>(targeted_)];
    }
    CommitProgressChange(*profile, [&](ProfileProgress& p) {
        // The dropped item has to be owned, and that holds for the removal item too.
        if (OwnedCount(p, planting.name) < 1) return false;
        if (killer) {
            auto it = std::find(p.garden_placements.begin(), p.garden_placements.end(), target);
            if (it == p.garden_placements.end()) return false;
            // The removed plant returns to the owned items and the removal item is spent below:
            // with 1 remover and 0 of the plant, the player ends with 0 and 1. The name is read
            // before the erasure, which makes the iterator invalid.
            AddOwnedItem(p, it->name, 1);
            p.garden_placements.erase(it);
        } else {
            p.garden_placements.push_back(planting);
        }
        AddOwnedItem(p, planting.name, -1);
        return true;
    });
    targeted_ = -1;
    RebuildList();
}

// Leaves categoryToReopen_ alone, since the rebuild that follows a purchase or a planting still
// needs it.
void CShopDialog::ForgetDragged()
{
    dragged_ = nullptr;
    dragActive_ = false;
    targeted_ = -1;
}

void CShopDialog::Render()
{
    // The dialog is drawn first, so the plantings and the dragged picture lie over it.
    CXDialog::Render();
    const bool down = LeftButtonDown();
    const ProfileProgress* progress = CurrentProgress();
    if (mode_ == kGardenMode && progress) {
        for (size_t i = 0; i < progress->garden_placements.size(); ++i) {
            const GardenPlacement& planting = progress->garden_placements[i];
            auto goods = goods_.find(planting.name);
            if (planting.field_id != currentBed_ || goods == goods_.end() || !goods->second.picture) continue;
            DrawSprite(goods->second.picture, planting.x, planting.y, 0.0f, 1.0f, 1.0f,
                       static_cast<int>(i) == targeted_ ? kGardenTargetColour : kGardenPlantingColour);
        }
    }
    if (dragged_ && dragged_->picture) {
        float x = lastDragX_, y = lastDragY_;
        // In the shop the picture stops following the pointer once dragActive_ is off, and so
        // stays at its last place while the question is open.
        if (dragActive_ || mode_ == kGardenMode) DraggedCorner(&x, &y);
        DWORD colour = kShopDraggedColour;
        if (mode_ == kGardenMode) colour = dragActive_ ? kGardenDropAllowedColor : kGardenDropRefusedColor;
        DrawSprite(dragged_->picture, x, y, 0.0f, 1.0f, 1.0f, colour);
        lastDragX_ = x;
        lastDragY_ = y;
        if (!down && dragActive_) {
            // Lowered before Drop, so one release does not start a second drop from here in the
            // next frame.
            dragActive_ = false;
            Drop();
        }
    }
    if (progress) {
        SetLabel(moneyText_, progress->money);
        SetLabel(scoreText_, progress->total_score);
    }
}
