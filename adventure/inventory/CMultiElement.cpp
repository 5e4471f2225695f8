/*
 * Keeps a list of items and a current index, and shows a window of consecutive slots starting at
 * that index. Items enter through AddItem, which merges those of one group; Shift moves the index
 * and leaves an offset that Update glides back to zero. Update also compares the left mouse button
 * with its state in the previous frame to select, pick up and drop items. If there is a render
 * target, Update fills it by calling the virtual Render with drawingIntoTarget_ set, and the later
 * screen pass shows the result.
 */
#include "CMultiElement.h"

#include <algorithm>

#include "CText.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "ImageTools.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "RenderTargetList.h"
#include "ScalarText.h"
#include "ShellState.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

bool LeftButtonDown()
{
    return g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
}

bool ParamOn(const CBaseGui& control, const char* key)
{
    int value = 0;
    TextToValue(control.GetParam(key).c_str(), &value);
    return value != 0;
}

float ParamNumber(const CBaseGui& control, const char* key)
{
    float value = 0;
    TextToValue(control.GetParam(key).c_str(), &value);
    return value;
}

hgeVector PointerPosition()
{
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    return {x, y};
}

}  // namespace

CMultiElement::~CMultiElement()
{
    // Init registers this object as the listener of the button clicks; without the removal a later
    // click would reach the handlers with a dangling pointer.
    GuiEventRegistry::RemoveListener(this);
}

bool CMultiElement::Init()
{
    CBaseGui::Init();
    widthSegment_ = ParamNumber(*this, "width_segment");
    heightSegment_ = ParamNumber(*this, "height_segment");
    hosSpotX_ = ParamNumber(*this, "hos_spot_x");
    hosSpotY_ = ParamNumber(*this, "hos_spot_y");
    hosSpotRtX_ = ParamNumber(*this, "hos_spot_rt_x");
    hosSpotRtY_ = ParamNumber(*this, "hos_spot_rt_y");
    templateText_ = dynamic_cast<CText*>(GetChild(GetParam("template_text_id").c_str()));
    // A side button the layout does not name is missing, not whichever child happens to have id 0.
    auto button = [this](const char* key) -> CBaseGui* {
        const std::string id = GetParam(key);
        return id.empty() ? nullptr : GetChildById(static_cast<int>(ParamNumber(*this, key)));
    };
    leftButton_ = button("left_button_id");
    rightButton_ = button("right_button_id");
    if (leftButton_) GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, leftButton_, this, OnLeftButton);
    if (rightButton_) GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, rightButton_, this, OnRightButton);
    drugable_ = ParamOn(*this, "drugable");
    horizontal_ = ParamOn(*this, "horizontal");
    int visible = 0;
    TextToValue(GetParam("max_visible").c_str(), &visible);
    maxVisible_ = visible == 0 ? 1 : visible;
    const std::string target = GetParam("render_target");
    renderTarget_ = target.empty() ? nullptr : RenderTargetList::Find(target.c_str());
    selectable_ = ParamOn(*this, "selectable");
    testPerFirstShift_ = ParamOn(*this, "test_per_first_shift");
    scrollSound_ = GetParam("scroll_sound");
    takeSound_ = GetParam("take_sound");
    giveSound_ = GetParam("give_sound");
    return true;
}

void CMultiElement::Release()
{
    leftButton_ = nullptr;
    rightButton_ = nullptr;
    templateText_ = nullptr;
    CBaseGui::Release();
}

void CMultiElement::Rebuild() {}

void CMultiElement::OnLeftButton(void*, void* listener)
{
    auto* strip = static_cast<CMultiElement*>(listener);
    strip->Shift(-1);
    PlayGuiSound(strip->scrollSound_);
}

void CMultiElement::OnRightButton(void*, void* listener)
{
    auto* strip = static_cast<CMultiElement*>(listener);
    strip->Shift(1);
    PlayGuiSound(strip->scrollSound_);
}

// ---- items ----

void CMultiElement::AddItem(const StripSegment& segment, const std::string& name, int index,
                            const std::string& groupName, const std::string& description)
{
    // DrawSegment and ItemUnderPointer use the sprite unchecked, so a segment without one must not
    // get into items_.
    if (!segment.sprite) return;
    if (!groupName.empty()) {
        auto group = std::find_if(items_.begin(), items_.end(),
                                  [&](const StripItem& item) { return item.groupName == groupName; });
        // The slot keeps the name and description its first member gave it, and current_ does not
        // move.
        if (group != items_.end()) {
            group->segments.push_back(segment);
            return;
        }
    }
    StripItem item;
    item.name = name;
    item.groupName = groupName;
    item.description = description;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    if (const THidingObjectDesc* group = world.GetDescription(groupName.c_str()))
        item.background.sprite = world.GetSprite(group->sprite_icon.c_str());
    item.segments.push_back(segment);
    // With three items, index 1 replaces the second and makes it current, while -1 or 3 appends a
    // fourth and current_ becomes 3.
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        items_.push_back(std::move(item));
        current_ = static_cast<int>(items_.size()) - 1;
    } else {
        items_[static_cast<size_t>(index)] = std::move(item);
        current_ = index;
    }
}

void CMultiElement::RemoveItem(const std::string& name)
{
    auto first = std::find_if(items_.begin(), items_.end(), [&](const StripItem& item) { return item.name == name; });
    if (first != items_.end()) items_.erase(first);
    RemoveItemsOfGroup(name);
    // Brings the index back inside the shortened list: 4 with three items left becomes 2, and with
    // none left it becomes 0.
    current_ = std::max(0, std::min(current_, static_cast<int>(items_.size()) - 1));
}

// An empty name would match every item outside a group. current_ is not adjusted here; RemoveItem
// clamps it afterwards.
void CMultiElement::RemoveItemsOfGroup(const std::string& groupName)
{
    std::erase_if(items_, [&](const StripItem& item) { return item.groupName == groupName; });
}

void CMultiElement::RemoveSelectedItem()
{
    if (selected_ >= 0 && selected_ < static_cast<int>(items_.size()))
        items_.erase(items_.begin() + selected_);
    selected_ = -1;
}

// current_ keeps its old value until AddItem sets it, and CurrentItem returns null while the list
// is empty. rememberedName_ survives as well.
void CMultiElement::RemoveAllItems()
{
    items_.clear();
    selected_ = -1;
}

void CMultiElement::SetCurrentItem(int index)
{
    current_ = index;
    if (const StripItem* item = CurrentItem()) rememberedName_ = item->name;
}

void CMultiElement::SelectItemByName(const std::string& name)
{
    if (name.empty()) return;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == name) {
            SetCurrentItem(static_cast<int>(i));
            return;
        }
}

std::string CMultiElement::GetCurrentItemName() const
{
    const StripItem* item = CurrentItem();
    return item ? item->name : std::string();
}

const StripItem* CMultiElement::CurrentItem() const
{
    return current_ >= 0 && current_ < static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(current_)]
                                                                       : nullptr;
}

StripItem* CMultiElement::GetActiveItem()
{
    const int index = testPerFirstShift_ ? current_ : selected_;
    return index >= 0 && index < static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index)] : nullptr;
}

void CMultiElement::RebuildKeepSelection()
{
    // Taken first: a rebuild adds its items one by one and remembers each in turn.
    const std::string kept = rememberedName_;
    // Adding a new item makes it current, so if the kept name is gone, the last one added stays
    // current.
    Rebuild();
    SelectItemByName(kept);
}

// ---- placing ----

void CMultiElement::Shift(int delta)
{
    // A second step during a slide would add its offset to what is left of the first. While
    // carrying, a step would change which item is carried, since that is whatever current_ points
    // at.
    if (slideOffset_ != hgeVector(0, 0) || dragState_ != kDragNone) return;
    // Index and offset cancel out at first, so nothing jumps. With a pitch of 60, going from 2 to
    // 3 puts item 3 at 0 * 60 + 60 = 60, where it was before; Update then brings the offset to 0.
    const int next = current_ + delta;
    if (next < 0 || next >= static_cast<int>(items_.size())) return;
    (horizontal_ ? slideOffset_.x : slideOffset_.y) += Pitch() * static_cast<float>(delta);
    current_ = next;
    rememberedName_ = items_[static_cast<size_t>(next)].name;
}

hgeVector CMultiElement::GetHotSpot() const
{
    return {x_ + hosSpotX_, y_ + hosSpotY_};
}

// For a strip with a render target this is the screen position: the target's sprite is drawn at
// the hosSpot offset, and the hosSpotRt offset is the slot's place inside the target.
hgeVector CMultiElement::GetItemPosition(int index) const
{
    hgeVector p(x_ + hosSpotX_ + hosSpotRtX_, y_ + hosSpotY_ + hosSpotRtY_);
    const float along = static_cast<float>(index - current_) * Pitch();
    if (horizontal_)
        p.x += along + slideOffset_.x;
    else
        p.y += along + slideOffset_.y;
    return p;
}

int CMultiElement::ItemUnderPointer() const
{
    const hgeVector pointer = PointerPosition();
    const int last = std::min(current_ + maxVisible_, static_cast<int>(items_.size()));
    for (int i = std::max(current_, 0); i < last; ++i) {
        const hgeVector at = GetItemPosition(i);
        for (const StripSegment& segment : items_[static_cast<size_t>(i)].segments) {
            hgeVector hot;
            segment.sprite->GetHotSpot(&hot.x, &hot.y);
            // Makes the pointer relative to the sprite's corner instead of its hot spot: a slot at
            // 200, a hot spot of 32 and a pointer at 210 give 42.
            const hgeVector p = pointer - at + hot;
            if (SpriteHitTest(segment.sprite, &p, 0.0f, 0.0f, true)) return i;
        }
    }
    return -1;
}

// ---- per frame ----

void CMultiElement::Update(float dt)
{
    CBaseGui::Update(dt);
    const bool pressed = LeftButtonDown();
    const hgeVector pointer = PointerPosition();
    // Without both side buttons the frame ends here: no sliding, no mouse handling and no drawing
    // into the target.
    if (!leftButton_ || !rightButton_) return;

    PendingCursorIndex = 0;
    const hgeVector rest(0, 0);
    MovePointToward(&slideOffset_, &rest, kStripSlideSpeed);
    const int count = static_cast<int>(items_.size());
    // Left is off at the first item, right once the last item is in the window: with five items
    // and three visible, right is on at current_ 0 and 1 and off at 2.
    leftButton_->SetEnabled(current_ > 0);
    rightButton_->SetEnabled(current_ + maxVisible_ < count);

    // True for the one frame in which the button comes up. Picking up and dropping both wait for
    // it in separate branches, so the release that picks an item up cannot drop it as well.
    const bool released = wasPressed_ && !pressed;
    if (dragState_ == kDragNone) {
        const StripItem* item = CurrentItem();
        // A slot that belongs to a group holds parts of an unfinished composite, so it cannot be
        // picked up.
        if (drugable_ && item && item->groupName.empty() && !item->segments.empty()) {
            const hgeVector p = pointer - GetHotSpot();
            // Tested where the icon is drawn, round its sprite's hot spot, as ItemUnderPointer tests the slots: an
            // icon centred on its hot spot is picked up by a click on the icon.
            hgeSprite* icon = item->segments.front().sprite;
            hgeVector hot;
            if (icon) icon->GetHotSpot(&hot.x, &hot.y);
            const hgeVector local = p + hot;
            if (SpriteHitTest(icon, &local, 0.0f, kStripPickAlpha, false)) {
                PendingCursorIndex = kStripCarryCursor;
                if (released) {
                    dragState_ = kDragCarried;
                    // Render subtracts this from the pointer, so the item does not jump when
                    // taken: hot spot 100 and pointer 112 give 12, and with the pointer at 300 the
                    // item is drawn at 288.
                    grabOffset_ = p;
                    PlayGuiSound(takeSound_);
                }
            }
        }
        if (selectable_ && pressed && !wasPressed_)
            if (const int under = ItemUnderPointer(); under >= 0) selected_ = under;
    } else if (dragState_ == kDragCarried) {
        PendingCursorIndex = kStripCarryCursor;
        if (released) {
            FireEvent(kGuiStripItemDropped);
            dragState_ = kDragNone;
        }
    }

    // HGE scenes do not nest, so the target is filled here and not while the screen's scene is
    // being drawn. Clearing to 0 leaves the gaps between the slots transparent.
    if (renderTarget_ && renderTarget_->target && g_Hge) {
        drawingIntoTarget_ = true;
        if (g_Hge->Gfx_BeginScene(renderTarget_->target)) {
            g_Hge->Gfx_Clear(0);
            Render();
            g_Hge->Gfx_EndScene();
        }
        drawingIntoTarget_ = false;
    }
    wasPressed_ = pressed;
}

void CMultiElement::DrawSegment(const StripSegment& segment, float x, float y, DWORD colour)
{
    // The sprite belongs to a resource set and may be drawn elsewhere, so its blend mode is put
    // back after the draw.
    const int blend = segment.sprite->GetBlendMode();
    segment.sprite->SetBlendMode(kStripSegmentBlend);
    DrawSprite(segment.sprite, x, y, 0.0f, 1.0f, 0.0f, colour);
    segment.sprite->SetBlendMode(blend);
}

void CMultiElement::DrawSegments(const StripItem& item, float x, float y, DWORD colour, bool captions)
{
    for (const StripSegment& segment : item.segments) {
        DrawSegment(segment, x, y, colour);
        if (!captions || !templateText_) continue;
        const float tx = templateText_->GetX(), ty = templateText_->GetY();
        // One text control serves every caption. It is set for an empty caption too, or the
        // previous segment's text would be drawn again.
        templateText_->SetText(segment.caption.c_str());
        templateText_->Place(x + segment.captionDx, y + segment.captionDy);
        templateText_->Render();
        templateText_->Place(tx, ty);
    }
}

void CMultiElement::Render()
{
    if (!drawingIntoTarget_) CBaseGui::Render();
    const int highlight = selected_ >= 0 ? selected_ : ItemUnderPointer();
    if (dragState_ == kDragCarried && !drawingIntoTarget_) {
        if (const StripItem* item = CurrentItem()) {
            const hgeVector at = PointerPosition() - grabOffset_;
            DrawSegments(*item, at.x, at.y, kStripFadedColour, false);
        }
        // A dialog opening over the strip takes the item back without a drop.
        if (!IsModalDialogStackEmpty()) dragState_ = kDragNone;
    }
    if (!drawingIntoTarget_ && renderTarget_) {
        if (renderTarget_->sprite) renderTarget_->sprite->Render(x_ + hosSpotX_, y_ + hosSpotY_);
        return;
    }
    if (items_.empty()) return;

    const hgeVector origin = drawingIntoTarget_ ? hgeVector(hosSpotRtX_, hosSpotRtY_) : GetHotSpot();
    const int count = static_cast<int>(items_.size());
    const int backIndex = std::min(current_, count - 1);
    if (backIndex >= 0)
        if (const StripSegment& back = items_[static_cast<size_t>(backIndex)].background; back.sprite)
            DrawSegment(back, origin.x, origin.y, kStripFadedColour);

    // One slot beyond each end slides in and out while the strip scrolls.
    const int beyond = maxVisible_ > 1 || renderTarget_ ? 1 : 0;
    const bool showText = templateText_ != nullptr;
    // With current_ 2, three visible and one beyond, i runs from 1 to 5; indexes outside the list
    // are skipped.
    for (int i = current_ - beyond; i <= current_ + maxVisible_ + beyond - 1; ++i) {
        if (i < 0 || i >= count) continue;
        hgeVector at = origin;
        const float along = static_cast<float>(i - current_) * Pitch();
        if (horizontal_)
            at.x += along + slideOffset_.x;
        else
            at.y += along + slideOffset_.y;
        // With test_per_first_shift the active item is the current one, so selection and hover do
        // not fade a slot.
        const DWORD colour = i == highlight && !testPerFirstShift_ ? kStripFadedColour : kStripColour;
        DrawSegments(items_[static_cast<size_t>(i)], at.x, at.y, colour, showText);
    }
}
