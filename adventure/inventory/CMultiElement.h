#pragma once
// The strip: a row (or column) of slots scrolled with two side buttons. It shows max_visible consecutive items
// from the current one, each item a stack of images with optional captions drawn through a template text, and
// lets the player pick the current item up and put it down elsewhere (event 13). It can draw itself into a
// render target, which it then shows in its place. The group icon of an item comes from the hidden-object
// world's descriptions, so the strip is built above the adventure (RegisterStripControls).
#include <string>
#include <vector>

#include "CBaseGui.h"
#include "Engine.h"
#include "hgeVector.h"

class CText;
class hgeSprite;
struct RenderTargetDesc;

// One image of a slot.
struct StripSegment {
    hgeSprite* sprite = nullptr;  // of a resource set; never freed here
    std::string caption;
    float captionDx = 0;  // the caption's offset from the slot position
    float captionDy = 0;
};

// One slot. Items that share a non-empty group name share one slot.
struct StripItem {
    std::vector<StripSegment> segments;  // drawn in order at the same position
    std::string name;
    std::string groupName;
    std::string description;  // UTF-8
    int count = 1;
    StripSegment background;  // the group's icon, drawn half transparent behind the current slot
};

class CMultiElement : public CBaseGui {
public:
    static constexpr int kDragNone = 0;
    static constexpr int kDragCarried = 1;

    ~CMultiElement() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // The side buttons and the template go with the child layout.
    void Release() override;
    // Refills the items; nothing in the plain strip.
    virtual void Rebuild();

    // A segment without a sprite is ignored. A segment of an existing group joins that group's slot; otherwise
    // a new item is appended (index -1, or any index outside the items) or replaces the item at index, and
    // becomes current.
    void AddItem(const StripSegment& segment, const std::string& name, int index, const std::string& groupName,
                 const std::string& description);
    // The first item of that name and every item of the group of that name; current stays within the items.
    void RemoveItem(const std::string& name);
    void RemoveItemsOfGroup(const std::string& groupName);
    void RemoveSelectedItem();
    void RemoveAllItems();
    void SetCurrentItem(int index);
    void SelectItemByName(const std::string& name);
    std::string GetCurrentItemName() const;
    // The current item with test_per_first_shift, else the selected one; null when out of range.
    StripItem* GetActiveItem();
    // Rebuild, then the item made current last before it is current again.
    void RebuildKeepSelection();
    // Scrolls by delta slots; nothing while sliding or carrying, or when it would leave the items.
    void Shift(int delta);
    hgeVector GetHotSpot() const;
    hgeVector GetItemPosition(int index) const;
    // The first visible item one of whose segment sprites lies under the pointer; -1 for none.
    int ItemUnderPointer() const;

    const std::vector<StripItem>& GetItems() const { return items_; }
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    int GetCurrent() const { return current_; }
    int GetSelected() const { return selected_; }
    void SetSelected(int index) { selected_ = index; }
    int GetDragState() const { return dragState_; }
    hgeVector GetGrabOffset() const { return grabOffset_; }
    hgeVector GetSlideOffset() const { return slideOffset_; }
    int GetMaxVisible() const { return maxVisible_; }
    bool IsHorizontal() const { return horizontal_; }
    bool IsDrugable() const { return drugable_; }
    bool IsSelectable() const { return selectable_; }
    bool IsDrawingIntoTarget() const { return drawingIntoTarget_; }
    RenderTargetDesc* GetRenderTarget() const { return renderTarget_; }
    CText* GetTemplateText() const { return templateText_; }
    const std::string& GetRememberedName() const { return rememberedName_; }
    const std::string& GetGiveSound() const { return giveSound_; }

protected:
    // The item at current, null when current lies outside the items.
    const StripItem* CurrentItem() const;
    float Pitch() const { return horizontal_ ? widthSegment_ : heightSegment_; }
    // Draws the item's segments at (x, y) in that colour, blend mode 6 for the draw.
    void DrawSegments(const StripItem& item, float x, float y, DWORD colour, bool captions);
    void DrawSegment(const StripSegment& segment, float x, float y, DWORD colour);

    static void OnLeftButton(void* source, void* listener);
    static void OnRightButton(void* source, void* listener);

    bool drawingIntoTarget_ = false;
    bool wasPressed_ = false;
    int dragState_ = kDragNone;
    std::vector<StripItem> items_;
    int current_ = 0;
    float widthSegment_ = 0;
    float heightSegment_ = 0;
    float hosSpotX_ = 0;
    float hosSpotY_ = 0;
    float hosSpotRtX_ = 0;
    float hosSpotRtY_ = 0;
    CBaseGui* leftButton_ = nullptr;   // children: they live as long as the child layout
    CBaseGui* rightButton_ = nullptr;
    CText* templateText_ = nullptr;
    bool drugable_ = false;
    hgeVector grabOffset_{0, 0};
    bool horizontal_ = false;
    int maxVisible_ = 1;
    hgeVector slideOffset_{0, 0};
    RenderTargetDesc* renderTarget_ = nullptr;
    int selected_ = -1;
    bool selectable_ = false;
    std::string scrollSound_;
    std::string giveSound_;
    std::string takeSound_;
    bool testPerFirstShift_ = false;
    std::string rememberedName_;
};

// The slide glides back at this speed (MovePointToward units).
constexpr float kStripSlideSpeed = 2.0f;
// The cursor over an item that can be picked up, and while one is carried.
constexpr int kStripCarryCursor = 8;
// The pick-up test counts a pixel from this alpha fraction.
constexpr float kStripPickAlpha = 0.1f;
// Alpha blend with z-write, for every segment drawn.
constexpr int kStripSegmentBlend = 6;
constexpr DWORD kStripColour = 0xFFFFFFFF;
constexpr DWORD kStripFadedColour = 0x80FFFFFF;
