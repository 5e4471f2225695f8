#pragma once
// The inventory of the hidden-object scene: a strip holding what the player has taken in the current player
// block, rebuilt from the current profile's record of that block. The parts of a composite object share one
// slot until every part is taken, when the composite takes their place. A text child shows the current
// object's description, and the strip opens and closes with an animation of each. The hidden-object game finds
// it as "inventory" in layout 2.
#include <map>
#include <string>

#include "AnimationManager.h"
#include "CMultiElement.h"

class hgeSprite;

class CInventory : public CMultiElement {
public:
    static constexpr int kStateOpening = 0;
    static constexpr int kStateOpeningForArrival = 1;  // the game sets it when an object flies to a closed one
    static constexpr int kStateClosing = 2;
    static constexpr int kStateOpen = 3;
    static constexpr int kStateClosed = 4;
    static constexpr int kStateOpenForArrival = 5;

    ~CInventory() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Release() override;
    // Every object of the active block's inventory, in the inventory's order.
    void Rebuild() override;

    // Adds the object (replacing the item at index unless it is -1) by its description; nothing without one.
    // Its count, and whether a composite is complete, come from the profile; the count argument is not used.
    void AddObject(const std::string& name, int count, int index);
    // Replaces the item of that name when there is one.
    void UpdateObject(const std::string& name, int count);

    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    AnimationHandle GetOpenAnimation() const { return openAnimation_; }
    AnimationHandle GetCloseAnimation() const { return closeAnimation_; }
    CBaseGui* GetDescriptionText() const { return descText_; }

private:
    // The inventory of the active block of the current profile; null without a current profile.
    static std::map<std::string, int32_t>* LocationInventory();
    // Advances the animation; true once it has ended (at once when there is none, so the state moves on).
    static bool AnimationEnded(AnimationHandle handle, float dt);

    CBaseGui* descText_ = nullptr;  // the child "desc_name"
    AnimationHandle openAnimation_ = kNoAnimation;
    AnimationHandle closeAnimation_ = kNoAnimation;
    hgeSprite* closeSprite_ = nullptr;  // of the main resource set
    float deltaXAnim_ = 0;
    float deltaYAnim_ = 0;
    int state_ = kStateClosed;
};

// The caption of an object held more than once, and its place on the slot.
constexpr const char* kInventoryCountFormat = "x%d";
constexpr float kInventoryCaptionDx = 4.0f;
constexpr float kInventoryCaptionDy = -5.0f;
constexpr const char* kInventoryEmptyTextKey = "inventory_text_empty";
constexpr const char* kInventoryOpenSound = "open_inventory";
