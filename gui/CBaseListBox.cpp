/*
 * Keeps a list of items and draws the rows with one CText child as a shared template, adding
 * scrolling, selection, dragging, renaming and an optional second list for the sub-items of an
 * expanded row. Update reads the mouse and moves the state from idle through pressed, dragging and
 * dropped back to idle. RenderItems finds the hovered row and turns a button release into a
 * selection or an expansion, so Update works with the hovered_ left by the last draw. Drag, drop
 * and double-click events of the second list are repeated in the name of the list that owns it.
 */
#include "CBaseListBox.h"

#include <algorithm>
#include <cmath>

#include "BitmapFont.h"
#include "CButton.h"
#include "CEditField.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "ScalarText.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// Lists chained through their second lists are children of one another; the bound only guards bad data.
constexpr int kMaxListChain = 64;

void TakeParam(const CBaseGui& control, const char* key, int* value)
{
    // Absent text leaves *value untouched, so the field keeps the value it had before Init.
    if (const std::string text = control.GetParam(key); !text.empty()) TextToValue(text.c_str(), value);
}

void TakeParam(const CBaseGui& control, const char* key, float* value)
{
    if (const std::string text = control.GetParam(key); !text.empty()) TextToValue(text.c_str(), value);
}

hgeSprite* TakeSprite(const CBaseGui& control, const char* key)
{
    const std::string name = control.GetParam(key);
    hgeResourceManager* resources = control.GetResources();
    return name.empty() || !resources ? nullptr : resources->GetSprite(name.c_str());
}

bool LeftButtonDown()
{
    return g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
}

float Distance(float ax, float ay, float bx, float by)
{
    return std::hypot(ax - bx, ay - by);
}

bool ButtonHeld(CBaseGui* control)
{
    auto* button = dynamic_cast<CButton*>(control);
    // The cast gives null for a missing child or one that is not a CButton, and both count as not
    // held.
    return button && (button->GetState() == CButton::kStatePressed || button->GetState() == CButton::kStatePressedHover);
}

}  // namespace

// ---- items ----

void CListBoxBaseElement::Render(CBaseListBox* list, CText* t, float x, float y, float, float dx, float dy)
{
    if (t) {
        t->Place(x, y);
        t->SetItemOffset(textOffsetX, textOffsetY);
        // The frames take the list's blend mode while this row is drawn and the active font's mode
        // afterwards. The sprites are reached through the template's image set, so a mode left on
        // them would carry over to whatever draws them next.
        GuiImageSet* frames = t->GetCurrentImageSet();
        if (frames)
            for (GuiFrame& frame : frames->frames)
                if (frame.sprite) frame.sprite->SetBlendMode(kListItemFrameBlend);
        t->SetText(text.c_str());
        // The qualified call skips the virtual override and runs the base class's drawing first;
        // the virtual call after it puts the text's own drawing on top.
        t->CAnimObject::Render();
        t->Render();
        if (BitmapFont* font = t->GetActiveFont(); frames && font)
            for (GuiFrame& frame : frames->frames)
                if (frame.sprite) frame.sprite->SetBlendMode(font->GetBlendMode());
    }
    if (linkedUid >= 0) {
        if (CBaseGui* linked = GuiManager::GetControlByUid(linkedUid)) {
            const float ox = linked->GetX(), oy = linked->GetY();
            linked->SetPos2(x, y);
            linked->SetPos2(ox, oy);
        }
    }
    // The text has already been drawn at its row, so the drag offset moves just the icon and the
    // expansion mark.
    x += dx;
    y += dy;
    // A drag the list's owner has taken over (dragging disabled) leaves the dragged item's icon to the owner; the
    // other items keep theirs.
    const bool takenOver = list && list->GetState() == CBaseListBox::kStateDragging && !list->IsDragEnabled() &&
                           list->GetItem(list->GetDraggedItem()) == this;
    if (icon && !takenOver) {
        icon->SetColor(enabled ? kListIconColour : kListDisabledIconColour);
        if (iconBoxWidth > 0 && iconBoxHeight > 0 && icon->GetWidth() > 0 && icon->GetHeight() > 0) {
            const float w = icon->GetWidth(), h = icon->GetHeight();
            // The icon is shrunk to fit its box but never enlarged: 64 by 32 in a box of 32 by 32
            // gives min(1, 0.5, 1) = 0.5. RenderEx puts the sprite's hot spot at the given point,
            // so the point is the box centre corrected by the scaled distance from the icon's
            // centre to its hot spot. With hotX 0 that is 16 + (0 - 32) * 0.5 = 0, the left edge
            // of the box.
            const float scale = std::min({1.0f, iconBoxWidth / w, iconBoxHeight / h});
            float hotX = 0, hotY = 0;
            icon->GetHotSpot(&hotX, &hotY);
            icon->RenderEx(x + iconBoxWidth / 2 + (hotX - w / 2) * scale, y + iconBoxHeight / 2 + (hotY - h / 2) * scale,
                           0.0f, scale, scale);
        } else {
            icon->RenderEx(x, y, 0.0f, 1.0f, 1.0f);
        }
    }
    if (!list) return;
    if (hgeSprite* mark = expanded ? list->GetOpenSprite() : list->GetCloseSprite())
        mark->Render(x + list->GetOcFactorDx(), y + list->GetOcFactorDy());
}

CListBoxBaseElement* CListBoxBaseElement::AddChild(hgeSprite* childIcon, int value)
{
    if (!childIcon) return nullptr;
    // The new element lives in a vector, so the returned pointer may become invalid at the next
    // AddChild on the same item.
    CListBoxBaseElement& child = subItems.emplace_back();
    child.icon = childIcon;
    child.userValue = value;
    return &child;
}

int CListBoxBaseElement::FillListBox(CBaseListBox* list)
{
    if (!list) return 0;
    list->Clear();
    // Copied first: filling a list from one of its own items would otherwise read what Clear destroyed.
    const std::vector<CListBoxBaseElement> copies = subItems;
    for (const CListBoxBaseElement& child : copies) list->AppendItem(child);
    return static_cast<int>(copies.size());
}

// ---- the list ----

CBaseListBox::~CBaseListBox()
{
    // Init registers this object as a raw pointer. The subscriptions have to end with it, or a
    // later event from the edit field or second list would call into freed memory.
    GuiEventRegistry::RemoveListener(this);
}

bool CBaseListBox::Init()
{
    // Runs first because it initialises the child controls that the lookups by id below go on to
    // use.
    CBaseGui::Init();
    TakeParam(*this, "text_id", &textId_);
    TakeParam(*this, "edit_id", &editId_);
    if (CEditField* edit = EditField()) {
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiEditAccepted, edit, this, OnEditAccepted);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiEditCancelled, edit, this, OnEditCancelled);
    }
    int toolTipId = -1;
    TakeParam(*this, "tool_tip_id", &toolTipId);
    if (!GetParam("tool_tip_id").empty()) toolTip_ = GetChildById(toolTipId);
    if (hgeSprite* open = TakeSprite(*this, "open_factor_spt")) openSprite_ = open;
    if (hgeSprite* close = TakeSprite(*this, "close_factor_spt")) closeSprite_ = close;
    TakeParam(*this, "oc_factor_dx", &ocFactorDx_);
    TakeParam(*this, "oc_factor_dy", &ocFactorDy_);
    TakeParam(*this, "button1", &button1_);
    TakeParam(*this, "button2", &button2_);
    if (!GetParam("listbox_id").empty()) {
        TakeParam(*this, "listbox_id", &listboxId_);
        if (CBaseListBox* second = dynamic_cast<CBaseListBox*>(GetChildById(listboxId_))) {
            // The flag stops the second list from drawing rows in its own Render; this list draws
            // them beneath the expanded row instead. If the id names no list box, it is reset to
            // -1 so that GetSecondList returns null without searching.
            second->isSecondList_ = true;
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDropped, second, this, OnSecondListDropped);
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDragging, second, this, OnSecondListDragging);
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemDoubleClick, second, this, OnSecondListDoubleClick);
        } else {
            listboxId_ = -1;
        }
    }
    TakeParam(*this, "height_step", &heightStep_);
    // Items are placed in columns by dividing by this: a column must hold at least one.
    int perColumn = maxInColumn_;
    TakeParam(*this, "max_in_column", &perColumn);
    if (perColumn >= 1) maxInColumn_ = perColumn;
    widthStep_ = 0;
    TextToValue(GetParam("width_step").c_str(), &widthStep_);
    // "render_target" is read by layouts but the list draws on the screen in every case.
    return true;
}

void CBaseListBox::Release()
{
    // This is a cached pointer to a child that the base call destroys, so it is dropped first. The
    // template text, edit field and second list are looked up by id on use and need no such step.
    toolTip_ = nullptr;
    CBaseGui::Release();
}

CBaseListBox* CBaseListBox::GetSecondList() const
{
    return listboxId_ < 0 ? nullptr : dynamic_cast<CBaseListBox*>(GetChildById(listboxId_));
}

CText* CBaseListBox::TemplateText() const
{
    return textId_ < 0 ? nullptr : dynamic_cast<CText*>(GetChildById(textId_));
}

CEditField* CBaseListBox::EditField() const
{
    return editId_ < 0 ? nullptr : dynamic_cast<CEditField*>(GetChildById(editId_));
}

bool CBaseListBox::HitTest(float px, float py)
{
    return CAnimObject::HitTest(px, py);
}

CListBoxBaseElement* CBaseListBox::AddItem(const std::string& text, int userValue)
{
    if (text.empty()) return nullptr;
    // The items are in a std::list, so the returned pointer stays valid while others are added or
    // removed, until this item itself is erased. Empty text is refused here, whereas AppendItem
    // takes an item as it is.
    CListBoxBaseElement& item = items_.emplace_back();
    item.text = text;
    item.userValue = userValue;
    return &item;
}

void CBaseListBox::AppendItem(const CListBoxBaseElement& item)
{
    items_.push_back(item);
}

CListBoxBaseElement* CBaseListBox::GetItem(int index)
{
    // Callers pass -1 for "no item" and rely on getting null back. A valid index is reached by
    // walking the list, so the cost grows with it.
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return &*std::next(items_.begin(), index);
}

void CBaseListBox::Clear()
{
    items_.clear();
    eventItem_ = nullptr;
    selected_ = -1;
    // A hovered item is gone too: its tool tip must not stay up for an item no longer drawn.
    hovered_ = lastToolTipItem_ = -1;
    state_ = kStateIdle;
    if (toolTip_) toolTip_->SetVisible(false);
    // The second list may be showing sub-items of a row that has just gone, so its selection, drag
    // and hover are reset too. Its own items stay.
    if (CBaseListBox* second = GetSecondList()) {
        second->state_ = kStateIdle;
        second->selected_ = -1;
        second->draggedItem_ = -1;
        second->hovered_ = second->lastToolTipItem_ = -1;
        if (second->toolTip_) second->toolTip_->SetVisible(false);
    }
}

void CBaseListBox::RemoveItemAt(int index)
{
    if (CListBoxBaseElement* item = GetItem(index)) {
        // Fired while the item still exists. Afterwards the pointer is merely compared with the
        // addresses in the list, so if a listener has already removed the item, nothing is found
        // and nothing is erased.
        FireEvent(kGuiItemRemoving);
        // A listener may have changed the list: remove the item the event was about, wherever it now is.
        auto it = std::find_if(items_.begin(), items_.end(), [item](const CListBoxBaseElement& e) { return &e == item; });
        if (it != items_.end()) EraseItem(it);
    }
    // The selection is dropped even when the index named no item.
    selected_ = -1;
}

void CBaseListBox::RemoveSelected()
{
    if (selected_ >= 0) RemoveItemAt(selected_);
}

void CBaseListBox::RemoveSelectedItemQuietly()
{
    // No event is fired, and the index is kept so that the next item moves into the selection.
    // With three items and selected_ 1, the third becomes item 1 and is selected; removing the
    // last item leaves -1.
    if (GetItem(selected_)) EraseItem(std::next(items_.begin(), selected_));
    if (!GetItem(selected_)) selected_ = -1;
}

void CBaseListBox::EraseItem(std::list<CListBoxBaseElement>::iterator it)
{
    // The index must be taken before the erase invalidates the iterator. It then corrects the drag
    // indices: with draggedItem_ 4, erasing item 2 makes it 3 and erasing item 4 makes it -1. The
    // selection is left to the caller.
    const int index = static_cast<int>(std::distance(items_.begin(), it));
    if (eventItem_ == &*it) eventItem_ = nullptr;
    items_.erase(it);
    // A drag goes on with the item it began on; without it, it reports no item rather than a neighbour.
    for (int* held : {&draggedItem_, &pendingItem_}) {
        if (*held == index)
            *held = -1;
        else if (*held > index)
            --*held;
    }
}

void CBaseListBox::BeginNewItem()
{
    // A new item at the front pushes the others down by one, so the drag indices grow with them.
    // The rename is just requested here; Update opens the edit field through StartRename.
    items_.emplace_front();
    for (int* held : {&draggedItem_, &pendingItem_})
        if (*held >= 0) ++*held;
    selected_ = 0;
    state_ = kStateRenameRequested;
}

void CBaseListBox::SetDragEnabled(bool enabled)
{
    CBaseListBox* list = this;
    for (int i = 0; list && i < kMaxListChain; ++i, list = list->GetSecondList()) list->dragEnabled_ = enabled;
}

float CBaseListBox::SecondListHeight(const CListBoxBaseElement& item) const
{
    if (!item.expanded) return 0;
    const CBaseListBox* second = GetSecondList();
    // This is the extra space an expanded row pushes the following rows down by: three sub-items
    // with a second-list step of 20 give 60. Without a second list an expanded row takes no extra
    // space.
    return second ? second->heightStep_ * static_cast<float>(item.subItems.size()) : 0.0f;
}

int CBaseListBox::ItemAt(float px, float py)
{
    if (!HitTest(px, py)) return -1;
    const CText* t = TemplateText();
    if (!t) return -1;
    const float tw = static_cast<float>(t->GetWidth()), th = static_cast<float>(t->GetHeight());
    float extra = 0;
    int i = 0;
    for (const CListBoxBaseElement& item : items_) {
        // The scroll offset is subtracted after the heights of expanded rows above are added: row
        // 2 with a step of 20, no expansion and an offset of 30 starts at y_ + 10. The edges count
        // as inside and rows are tried from the top, so the upper of two touching rows wins.
        const float top = y_ + static_cast<float>(i) * heightStep_ + extra - scrollOffset_;
        if (px >= x_ && px <= x_ + tw && py >= top && py <= top + th) return i;
        extra += SecondListHeight(item);
        ++i;
    }
    return -1;
}

void CBaseListBox::ScrollBy(float step)
{
    const float before = scrollOffset_;
    // A positive step moves towards the top of the list, where the offset stops at 0.
    scrollOffset_ = std::max(0.0f, scrollOffset_ - step);
    const CText* t = TemplateText();
    float content = t ? static_cast<float>(t->GetHeight()) : 0.0f;
    if (!items_.empty()) {
        content += heightStep_ * static_cast<float>(items_.size() - 1);
        for (const CListBoxBaseElement& item : items_) content += SecondListHeight(item);
    }
    const float h = static_cast<float>(GetHeight());
    // The offset may not go past the point where the last row meets the bottom edge. Eight rows
    // with a step and text height of 20 make 160, so a list 100 high stops at 60. If the content
    // shrinks to 80, this line gives -20 and the next one corrects it to 0.
    if (content < h + scrollOffset_) scrollOffset_ = content - h;
    if (content < h) scrollOffset_ = 0;
    CBaseListBox* second = GetSecondList();
    // The second list moves with the rows: its drag keeps the dragged item under the pointer.
    if (scrollOffset_ != before && second && second->state_ == kStateDragging) second->dragStartY_ += before - scrollOffset_;
}

void CBaseListBox::FireItemEvent(int code, CListBoxBaseElement* item, bool keepItem)
{
    // The event itself carries just the code and this list, so listeners read the item and its
    // value from these two fields. They are cleared after the call unless keepItem is set, as
    // during a drag, where they stay readable between updates.
    eventItem_ = item;
    eventValue_ = item ? item->userValue : 0;
    FireEvent(code);
    if (keepItem) return;
    eventItem_ = nullptr;
    eventValue_ = 0;
}

void CBaseListBox::Update(float dt)
{
    float step = 0;
    if (ButtonHeld(GetChildById(button1_))) step = 1;
    // With both buttons held, this second assignment wins.
    if (ButtonHeld(GetChildById(button2_))) step = -1;
    // Also without a step: it pulls the rows back when the content has shrunk under the offset.
    ScrollBy(step);

    CBaseGui::Update(dt);
    if (state_ == kStateRenameRequested) StartRename();

    const bool pressed = LeftButtonDown();
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const float now = g_Hge ? g_Hge->Timer_GetTime() : 0.0f;
    bool doubleClick = false;
    if (pressed && !wasPressed_) {
        // A press close to the previous one in place and time arms the double click; it is
        // recognised on a later update, while the pointer is still near and the time since this
        // press is short. Moving away with no new press erases the remembered place and time.
        doubleClickArmed_ = Distance(mx, my, lastPressX_, lastPressY_) < kListDoubleClickDistance &&
                            now - lastPressTime_ < kListDoubleClickTime;
        lastPressX_ = mx;
        lastPressY_ = my;
        lastPressTime_ = now;
    } else if (Distance(mx, my, lastPressX_, lastPressY_) < kListDoubleClickDistance) {
        doubleClick = doubleClickArmed_ && now - lastPressTime_ < kListDoubleClickTime;
    } else {
        lastPressX_ = 0;
        lastPressY_ = 0;
        lastPressTime_ = 0;
    }

    // Hidden on each update and shown again by the idle state when a row is hovered, so it
    // disappears during a drag or a rename.
    if (toolTip_) toolTip_->SetVisible(false);

    switch (state_) {
    case kStateIdle: {
        if (hovered_ >= 0) {
            if (toolTip_ && toolTipEnabled_) {
                toolTip_->SetVisible(true);
                // The event is fired when the hovered row changes, not on each frame, and passes
                // the value with a null item. Leaving the rows resets lastToolTipItem_ to -1, so
                // coming back to the same row fires it again.
                if (hovered_ != lastToolTipItem_) {
                    lastToolTipItem_ = hovered_;
                    const CListBoxBaseElement* item = GetItem(hovered_);
                    eventItem_ = nullptr;
                    eventValue_ = item ? item->userValue : 0;
                    FireEvent(kGuiHoverChanged);
                    eventValue_ = 0;
                }
            }
        } else {
            lastToolTipItem_ = -1;
        }
        if (doubleClick && hovered_ >= 0) FireItemEvent(kGuiItemDoubleClick, GetItem(selected_));
        CBaseListBox* second = GetSecondList();
        const bool secondDragging = second && second->state_ == kStateDragging;
        const CListBoxBaseElement* hovered = GetItem(hovered_);
        // A drag needs a fresh press on an enabled row; a button already held when the pointer
        // arrives starts nothing. The row is kept in pendingItem_ until the pointer has moved far
        // enough, so that a plain click does not become a drag.
        if (dragEnabled_ && pressed && !wasPressed_ && hovered && hovered->enabled && !secondDragging) {
            state_ = kStatePressed;
            dragStartX_ = mx;
            dragStartY_ = my;
            pendingItem_ = hovered_;
        }
        // While an item of the second list is dragged, the pointer near the top or bottom edge
        // scrolls this list. It has to pass between the two margins first, so a drag that begins
        // beside an edge does not scroll at once.
        if (!secondDragging) {
            edgeScrollArmed_ = false;
        } else if (HitTestX(mx)) {
            const float top = y_, bottom = y_ + static_cast<float>(GetHeight());
            const bool nearTop = my <= top + kListEdgeScrollMargin;
            const bool nearBottom = my >= bottom - kListEdgeScrollMargin;
            if (nearTop && edgeScrollArmed_) ScrollBy(1);
            if (nearBottom && edgeScrollArmed_) ScrollBy(-1);
            if (!nearTop && !nearBottom) edgeScrollArmed_ = true;
        }
        break;
    }
    case kStatePressed:
        if (Distance(mx, my, dragStartX_, dragStartY_) >= kListDragDistance) {
            state_ = kStateDragging;
            draggedItem_ = pendingItem_;
        } else if (!pressed) {
            state_ = kStateIdle;
        }
        break;
    case kStateDragging:
        if (pressed) {
            FireItemEvent(kGuiItemDragging, GetItem(draggedItem_), true);
        } else {
            // The drop is reported by the next update, not here. A draw in between still finds
            // kStateDropped in a second list, and its owner then ignores the pointer, so the
            // release that ends the drag does not also select a row.
            draggedIcon_ = nullptr;
            state_ = kStateDropped;
        }
        break;
    case kStateDropped:
        // The index is cleared after the event because the owner's OnSecondListDropped reads
        // draggedItem_ to find the item.
        FireItemEvent(kGuiItemDropped, GetItem(draggedItem_));
        draggedItem_ = -1;
        state_ = kStateIdle;
        break;
    default:
        break;
    }
    wasPressed_ = pressed;
}

void CBaseListBox::Render()
{
    CBaseGui::Render();
    // A second list skips its rows here, since its owner calls RenderItems on it directly at the
    // expanded row.
    if (!isSecondList_) RenderItems();
    if (CBaseListBox* second = GetSecondList()) {
        // A child is placed relative to this list, as the child layout draws it.
        const float sx = second->GetX(), sy = second->GetY();
        second->Place(sx + x_, sy + y_);
        second->Render();
        second->Place(sx, sy);
    }
    if (toolTip_ && toolTip_->IsVisible()) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        toolTip_->SetPos2(mx + kListToolTipDx, my + kListToolTipDy);
        toolTip_->Render();
    }
}

void CBaseListBox::RenderItems()
{
    // Drawing keeps its own record of the button in wasPressedInPass_. Update has already brought
    // wasPressed_ up to date by now, so comparing with that would miss the release.
    const bool pressed = LeftButtonDown();
    CText* t = TemplateText();
    hovered_ = -1;
    if (!t) {
        wasPressedInPass_ = pressed;
        return;
    }
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const float tx = t->GetX(), ty = t->GetY();
    const float tw = static_cast<float>(t->GetWidth()), th = static_cast<float>(t->GetHeight());
    t->SetVisible(true);

    CBaseListBox* second = GetSecondList();
    // While a second-list item is being dragged or dropped, no row of this list is hovered, which
    // also keeps the release from selecting one.
    const bool canHover =
        HitTest(mx, my) && !(second && (second->state_ == kStateDragging || second->state_ == kStateDropped));
    if (canHover) hovered_ = ItemAt(mx, my);
    const bool released = wasPressedInPass_ && !pressed;
    bool releaseHandled = false;
    bool expansionChanged = false;

    CListBoxBaseElement* dragged = nullptr;
    float dragX = 0, dragY = 0;
    bool dragSecondFont = false;
    float extra = 0;
    int i = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it, ++i) {
        // A negative limit means the number of rows drawn is not limited.
        if (drawnItemLimit_ >= 0 && i >= drawnItemLimit_) break;
        CListBoxBaseElement& item = *it;
        t->SelectFont(!item.expanded);
        if (canHover && hovered_ == i && released && !releaseHandled) {
            releaseHandled = true;
            // Leaving the rename state here makes OnEditAccepted and OnEditCancelled ignore the
            // edit when it ends later, by which time selected_ names another row.
            if (i != selected_ && (state_ == kStateRenaming || state_ == kStateRenameRequested)) state_ = kStateIdle;
            const int previous = selected_;
            selected_ = i;
            const bool hasSubItems = !item.subItems.empty();
            // A click on the selected row toggles its expansion, though a row without sub-items
            // stays closed; with a second list, closing also clears the selection. A click on
            // another row that has sub-items closes the old one. With a second list, a row without
            // sub-items cannot be selected and the previous selection returns. For example, with
            // row 2 open, a click on row 5 with sub-items fills the second list from it, opens it
            // and closes row 2; another click on row 5 closes it and sets selected_ to -1.
            if (i == previous) {
                item.expanded = !item.expanded;
                if (item.expanded && hasSubItems)
                    item.FillListBox(second);
                else
                    item.expanded = false;
                if (!item.expanded && second) selected_ = -1;
                expansionChanged = true;
            } else {
                if (second) {
                    if (hasSubItems) {
                        item.FillListBox(second);
                        item.expanded = true;
                        expansionChanged = true;
                    } else {
                        selected_ = previous;
                    }
                }
                if (hasSubItems)
                    if (CListBoxBaseElement* old = GetItem(previous)) {
                        old->expanded = false;
                        expansionChanged = true;
                    }
            }
        }
        if (hovered_ == i && i != selected_) t->SelectFont(false);
        // Rows fill one column before starting the next: with maxInColumn_ 5, item 7 is in column
        // 1, row 2.
        const int column = i / maxInColumn_, row = i % maxInColumn_;
        const float ix = x_ + tx + widthStep_ * static_cast<float>(column);
        const float iy = y_ + static_cast<float>(row) * heightStep_ * scale_ + extra - scrollOffset_;
        if (i == selected_) {
            t->SelectFont(false);
            // The row being renamed is left out because the edit field is drawn for it after the
            // loop.
            if (state_ != kStateRenaming) item.Render(this, t, ix, iy, tw);
        } else if (state_ == kStateDragging && i == draggedItem_) {
            // Put off until the loop has ended, so that the dragged row is drawn over the others.
            dragged = &item;
            dragX = ix;
            dragY = iy;
            dragSecondFont = hovered_ == i || item.expanded;
        } else {
            item.Render(this, t, ix, iy, tw);
        }
        // After a change of expansion the second list is not drawn for the rest of this pass,
        // since rows already placed used the old heights; the next pass draws it in the new
        // arrangement.
        if (item.expanded && second && !expansionChanged) {
            const float sx = second->GetX(), sy = second->GetY();
            const int secondHeight = second->GetHeight();
            const bool secondVisible = second->IsVisible();
            const float nx = sx + ix, ny = sy + iy + th;
            second->Place(nx, ny);
            // The second list gets the space left between its top and this list's bottom edge:
            // with y_ 100, height 200 and ny 260 that is 40, and a row below the edge gives 0. Its
            // height, place and visibility are put back afterwards, because its stored position is
            // relative to this list.
            second->SetHeight(std::max(0, static_cast<int>(y_ + static_cast<float>(GetHeight()) - ny)));
            second->SetVisible(true);
            second->RenderItems();
            second->SetHeight(secondHeight);
            second->Place(sx, sy);
            second->SetVisible(secondVisible);
        }
        extra += SecondListHeight(item);
    }

    if (state_ == kStateDragging && dragged) {
        const float dx = mx - dragStartX_, dy = my - dragStartY_;
        t->SelectFont(!dragSecondFont);
        dragged->Render(this, t, dragX, dragY, tw, dx, dy);
        // The icon and its moved position are recorded even when dragging is disabled and the item
        // leaves its icon undrawn, so whoever has taken over the drag can draw it there.
        draggedIcon_ = dragged->icon;
        draggedIconX_ = dragX + dx;
        draggedIconY_ = dragY + dy;
    }
    if (state_ == kStateRenaming)
        if (CEditField* edit = EditField()) {
            const float ex = edit->GetX(), ey = edit->GetY();
            edit->Place(ex + x_, ey + y_);
            edit->Render();
            edit->Place(ex, ey);
        }
    // The template serves every row, so its visibility, place, item offset and font are put back
    // after the pass; the next one reads tx and ty from it again.
    t->SetVisible(false);
    t->Place(tx, ty);
    t->SetItemOffset(0, 0);
    t->SelectFont(true);
    wasPressedInPass_ = pressed;
}

void CBaseListBox::StartRename()
{
    if (state_ == kStateRenaming) return;
    CListBoxBaseElement* item = GetItem(selected_);
    CEditField* edit = EditField();
    // Without a selected item or an edit field the request stays pending, and Update tries again
    // on its next call.
    if (!item || !edit) return;
    edit->SelectFont(false);
    edit->SetText(item->text.c_str());
    // Placed relative to the list, as its child layout places it.
    edit->SetPos2(0, heightStep_ * static_cast<float>(selected_));
    edit->StartEdit();
    state_ = kStateRenaming;
}

void CBaseListBox::OnEditAccepted(void* source, void* listener)
{
    auto* list = static_cast<CBaseListBox*>(listener);
    // An edit that ends after the rename was abandoned (a click on another item) must not rename that item.
    if (list->state_ != kStateRenaming) return;
    const std::string text = static_cast<CEditField*>(source)->GetText();
    // Set before the events below, so that a state a listener chooses is not overwritten.
    list->state_ = kStateIdle;
    CListBoxBaseElement* item = list->GetItem(list->selected_);
    if (!item) return;
    item->text = text;
    if (!text.empty())
        list->FireEvent(kGuiEditAccepted);
    else if (item->userValue == 0)
        list->RemoveItemAt(list->selected_);
}

void CBaseListBox::OnEditCancelled(void*, void* listener)
{
    auto* list = static_cast<CBaseListBox*>(listener);
    if (list->state_ != kStateRenaming) return;
    // The item's text needs no restoring, as the edit field worked on a copy that is written back
    // on acceptance alone. An item with userValue 0 is removed, which also fires kGuiItemRemoving.
    list->state_ = kStateIdle;
    if (const CListBoxBaseElement* item = list->GetItem(list->selected_); item && item->userValue == 0)
        list->RemoveItemAt(list->selected_);
}

void CBaseListBox::OnSecondListDropped(void* source, void* listener)
{
    auto* second = static_cast<CBaseListBox*>(source);
    // The item belongs to the second list but is reported through this list's event fields, so a
    // listener subscribed to the owner alone can read it while the event runs.
    static_cast<CBaseListBox*>(listener)->FireItemEvent(kGuiItemDropped, second->GetItem(second->draggedItem_));
}

void CBaseListBox::OnSecondListDragging(void* source, void* listener)
{
    auto* second = static_cast<CBaseListBox*>(source);
    static_cast<CBaseListBox*>(listener)->FireItemEvent(kGuiItemDragging, second->GetItem(second->draggedItem_));
}

void CBaseListBox::OnSecondListDoubleClick(void* source, void* listener)
{
    auto* second = static_cast<CBaseListBox*>(source);
    // A double click concerns the second list's selected item, where the two drag handlers use its
    // dragged one.
    static_cast<CBaseListBox*>(listener)->FireItemEvent(kGuiItemDoubleClick, second->GetItem(second->selected_));
}
