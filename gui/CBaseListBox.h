#pragma once
// The list box: a vertical list of items, each a text with an optional icon, that the player hovers, selects,
// double-clicks, renames and drags. It draws no text itself: a label child is the template moved to each
// item's place and drawn with the item's text. Optional children are the rename edit field, a tool tip that
// follows the pointer, two scroll buttons and a second list box that shows the sub-items of the expanded item
// under it. Owners fill it through the operations below and listen to its events (channel 0, the list box as
// source), during which GetEventValue and GetEventItem describe the item.
#include <list>
#include <string>
#include <vector>

#include "CBaseGui.h"

class CBaseListBox;
class CEditField;
class CText;
class hgeSprite;

class CListBoxBaseElement {
public:
    CListBoxBaseElement() = default;
    CListBoxBaseElement(const CListBoxBaseElement&) = default;
    CListBoxBaseElement& operator=(const CListBoxBaseElement&) = default;
    virtual ~CListBoxBaseElement() = default;

    // Draws the item with the list's template text at (x, y); the icon and the open or close sprite are
    // displaced by (dx, dy).
    virtual void Render(CBaseListBox* list, CText* text, float x, float y, float width, float dx = 0, float dy = 0);

    // Appends a sub-item with that icon and value; a null icon adds nothing and gives null.
    CListBoxBaseElement* AddChild(hgeSprite* icon, int userValue);
    // Clears the list and fills it with copies of the sub-items; the sub-item count, 0 for a null list.
    int FillListBox(CBaseListBox* list);

    int linkedUid = -1;  // a control moved to the item's place and straight back while it is drawn
    std::string text;
    int userValue = 0;
    std::vector<CListBoxBaseElement> subItems;
    bool expanded = false;
    hgeSprite* icon = nullptr;  // of a resource set; never freed here
    float textOffsetX = 0;
    float textOffsetY = 0;
    // When both are set the icon is fitted into a box of that size at the item's place (never enlarged) and
    // centred in it, whatever its hot spot; else it is drawn at its own size with its hot spot on the place.
    float iconBoxWidth = 0;
    float iconBoxHeight = 0;
    bool enabled = true;  // a disabled item's icon is half transparent and the item cannot be dragged
};

class CBaseListBox : public CBaseGui {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStateRenaming = 1;
    static constexpr int kStateRenameRequested = 2;
    static constexpr int kStatePressed = 3;  // pressed on an enabled item: a drag may follow
    static constexpr int kStateDragging = 4;
    static constexpr int kStateDropped = 5;  // for one update

    ~CBaseListBox() override;

    void Render() override;
    void Update(float dt) override;
    bool HitTest(float px, float py) override;
    bool Init() override;
    // The children go with the child layout: the tool tip is forgotten with them.
    void Release() override;
    void Reset() override { Clear(); }

    // Appends an item; an empty text adds nothing and gives null. Items keep their address while the list
    // holds them.
    CListBoxBaseElement* AddItem(const std::string& text, int userValue);
    void AppendItem(const CListBoxBaseElement& item);
    // Null for a negative index or one past the end.
    CListBoxBaseElement* GetItem(int index);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // Removes every item and ends any interaction (hover and tool tip included); the second list keeps its items
    // but loses its selection and hover.
    void Clear();
    // Fires code 8 and removes the item when it exists; the selection is cleared in every case.
    void RemoveItemAt(int index);
    void RemoveSelected();
    // Removes the selected item without an event; the selection then designates the following item, or none.
    void RemoveSelectedItemQuietly();
    // An empty item at the front, selected, with the rename edit field opening on it at the next update.
    void BeginNewItem();
    // On this list and on every list chained to it as second list.
    void SetDragEnabled(bool enabled);
    bool IsDragEnabled() const { return dragEnabled_; }
    // Moves the rows by step toward the first item (positive) or the last (negative), within the content.
    void ScrollBy(float step);
    // The item under the point, tested as single-column rows at scale 1; -1 for none.
    int ItemAt(float px, float py);

    // While off, the hover tool tip stays hidden (and its hover event waits until it is on again).
    void SetToolTipEnabled(bool enabled) { toolTipEnabled_ = enabled; }
    bool IsToolTipEnabled() const { return toolTipEnabled_; }

    // Items from the limit on stay in the list but are neither drawn nor clicked; -1 draws every item.
    void SetDrawnItemLimit(int limit) { drawnItemLimit_ = limit; }
    int GetDrawnItemLimit() const { return drawnItemLimit_; }

    int GetSelected() const { return selected_; }
    void SetSelected(int index) { selected_ = index; }
    int GetHovered() const { return hovered_; }
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    int GetDraggedItem() const { return draggedItem_; }
    float GetScrollOffset() const { return scrollOffset_; }
    float GetHeightStep() const { return heightStep_; }
    // The distance between the tops of two rows, as the layout's "height_step" gives it.
    void SetHeightStep(float step) { heightStep_ = step; }
    // Rows in a column before the next column begins ("max_in_column", at least 1), and the distance between
    // two columns ("width_step").
    int GetMaxInColumn() const { return maxInColumn_; }
    void SetMaxInColumn(int rows) { maxInColumn_ = rows < 1 ? 1 : rows; }
    float GetWidthStep() const { return widthStep_; }
    void SetWidthStep(float step) { widthStep_ = step; }
    bool IsSecondList() const { return isSecondList_; }
    CBaseListBox* GetSecondList() const;
    // The item an event is about, and its user value, while the event fires.
    int GetEventValue() const { return eventValue_; }
    CListBoxBaseElement* GetEventItem() const { return eventItem_; }
    // The child "tool_tip_id" names, null without one.
    CBaseGui* GetToolTip() const { return toolTip_; }
    hgeSprite* GetDraggedIcon() const { return draggedIcon_; }
    float GetDraggedIconX() const { return draggedIconX_; }
    float GetDraggedIconY() const { return draggedIconY_; }
    hgeSprite* GetOpenSprite() const { return openSprite_; }
    hgeSprite* GetCloseSprite() const { return closeSprite_; }
    float GetOcFactorDx() const { return ocFactorDx_; }
    float GetOcFactorDy() const { return ocFactorDy_; }

protected:
    // Draws the items and handles clicks on them (selection and expansion).
    void RenderItems();
    void StartRename();
    // Removes the item, keeping the indices of a drag on the items that remain.
    void EraseItem(std::list<CListBoxBaseElement>::iterator it);
    // Fires code with the item as the event item, then clears what it set unless keepItem.
    void FireItemEvent(int code, CListBoxBaseElement* item, bool keepItem = false);
    // The extra height the second list takes under each expanded item before the index.
    float SecondListHeight(const CListBoxBaseElement& item) const;
    CText* TemplateText() const;
    CEditField* EditField() const;

    static void OnEditAccepted(void* source, void* listener);
    static void OnEditCancelled(void* source, void* listener);
    static void OnSecondListDropped(void* source, void* listener);
    static void OnSecondListDragging(void* source, void* listener);
    static void OnSecondListDoubleClick(void* source, void* listener);

    int maxInColumn_ = 10000;
    int drawnItemLimit_ = -1;
    float widthStep_ = 0;
    std::list<CListBoxBaseElement> items_;
    bool isSecondList_ = false;
    int button1_ = 0;
    int button2_ = 0;
    bool dragEnabled_ = true;
    int textId_ = -1;
    int editId_ = -1;
    float heightStep_ = 10.0f;
    int selected_ = -1;
    int hovered_ = -1;
    int state_ = kStateIdle;
    int listboxId_ = -1;
    float scrollOffset_ = 0;
    float dragStartX_ = 0;
    float dragStartY_ = 0;
    int draggedItem_ = -1;
    int pendingItem_ = -1;
    int eventValue_ = 0;
    CListBoxBaseElement* eventItem_ = nullptr;
    float lastPressX_ = 0;
    float lastPressY_ = 0;
    float lastPressTime_ = 0;
    bool doubleClickArmed_ = false;
    bool wasPressed_ = false;
    bool wasPressedInPass_ = false;
    bool edgeScrollArmed_ = false;
    hgeSprite* openSprite_ = nullptr;
    hgeSprite* closeSprite_ = nullptr;
    float ocFactorDx_ = 0;
    float ocFactorDy_ = 0;
    CBaseGui* toolTip_ = nullptr;
    bool toolTipEnabled_ = true;
    int lastToolTipItem_ = -1;
    hgeSprite* draggedIcon_ = nullptr;
    float draggedIconX_ = 0;
    float draggedIconY_ = 0;
};

// A list box made by its class name; its initialisation always succeeds.
class CCompositeListBox : public CBaseListBox {
public:
    void Render() override { CBaseListBox::Render(); }
    void Update(float dt) override { CBaseListBox::Update(dt); }
    bool Init() override
    {
        CBaseListBox::Init();
        return true;
    }
};

// Two presses this close in time and place make a double click.
constexpr float kListDoubleClickTime = 0.35f;
constexpr float kListDoubleClickDistance = 4.0f;
// A press becomes a drag once the pointer has moved this far.
constexpr float kListDragDistance = 5.0f;
// While the second list drags, a pointer this close to an edge of the list scrolls it.
constexpr float kListEdgeScrollMargin = 80.0f;
// The tool tip is drawn this far from the pointer.
constexpr float kListToolTipDx = 38.0f;
constexpr float kListToolTipDy = 35.0f;
// Icons of disabled items.
constexpr unsigned kListDisabledIconColour = 0x80FFFFFF;
constexpr unsigned kListIconColour = 0xFFFFFFFF;
// Alpha blend with z-write, for the template's frame while an item is drawn.
constexpr int kListItemFrameBlend = 6;
