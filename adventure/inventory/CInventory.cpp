/*
 * Fills a strip of slots from the current profile's inventory for the active player block and runs
 * the open and close animations around it. Rebuild and UpdateObject both go through AddObject,
 * which turns an object name into a slot by its description and may merge finished parts into
 * their composite. Update moves state_ by whether items_ is empty, and Render draws according to
 * that same state_. Init has to come first, as it creates the animations and finds the closed
 * sprite and the text child.
 */
#include "CInventory.h"

#include <utility>
#include <vector>

#include "CText.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "MainResources.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ScalarText.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

CInventory::~CInventory()
{
    // Release leaves the animations alive, so they are given back here.
    AnimationManager::DeleteAnimation(&openAnimation_);
    AnimationManager::DeleteAnimation(&closeAnimation_);
}

bool CInventory::Init()
{
    CMultiElement::Init();
    descText_ = GetChild("desc_name");
    auto animation = [this](const char* key) {
        const std::string name = GetParam(key);
        const AnimationHandle handle = AnimationManager::CreateAnimation(name.c_str());
        AnimationManager::StartAnimation(handle, true, false, false);
        return handle;
    };
    // A repeated Init would otherwise overwrite the handles of the earlier one and leave those
    // animations without an owner.
    AnimationManager::DeleteAnimation(&closeAnimation_);
    AnimationManager::DeleteAnimation(&openAnimation_);
    closeAnimation_ = animation("close_anim");
    openAnimation_ = animation("open_anim");
    const std::string sprite = GetParam("close_spt");
    closeSprite_ = MainResources && !sprite.empty() ? MainResources->GetSprite(sprite.c_str()) : nullptr;
    TextToValue(GetParam("delta_x_anim").c_str(), &deltaXAnim_);
    TextToValue(GetParam("delta_y_anim").c_str(), &deltaYAnim_);
    return true;
}

void CInventory::Release()
{
    // With the pointer null, the dynamic_cast in Update gives null and the text is skipped.
    descText_ = nullptr;
    CMultiElement::Release();
}

std::map<std::string, int32_t>* CInventory::LocationInventory()
{
    // The pointer leads into the profile's own record, so it is looked up for each use and not
    // stored: the current profile or block may differ by the next call.
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    return profile ? &profile->progress.GetLocationRecord(CurrentPlayerIndex).inventory : nullptr;
}

void CInventory::Rebuild()
{
    // Cleared before the profile is checked, so that without a profile the strip ends up empty.
    RemoveAllItems();
    const std::map<std::string, int32_t>* inventory = LocationInventory();
    if (!inventory) return;
    // A copy: completing a composite adds it to the inventory while the objects are being added.
    const std::vector<std::pair<std::string, int32_t>> entries(inventory->begin(), inventory->end());
    for (const auto& [name, count] : entries) AddObject(name, count, -1);
}

void CInventory::AddObject(const std::string& name, int, int index)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    const THidingObjectDesc* description = world.GetDescription(name.c_str());
    if (!description) return;
    std::map<std::string, int32_t>* inventory = LocationInventory();
    // Held means having an entry, whatever its count: a finished composite is stored with count 0
    // and is still held.
    auto held = [inventory](const std::string& object) { return inventory && inventory->contains(object); };

    std::string group;
    // A take-away object names itself as its general object: it is an item of its own, not a finished composite.
    const THidingObjectDesc* composite = world.GetDescription(description->general_object_name.c_str());
    if (composite && composite != description) {
        // Take parts A and B of composite C. With A alone, A goes into a slot of group C; once B
        // is held too, that slot is removed and C is added. During a Rebuild the remaining parts
        // then find C held and return.
        bool complete = true;
        for (const std::string& part : composite->parts_names) complete = complete && held(part);
        if (!complete) {
            group = composite->name;
        } else {
            if (held(composite->name)) return;
            if (inventory) inventory->emplace(composite->name, 0);
            RemoveItemsOfGroup(composite->name);
            // The parts' slot is gone, so the composite takes a slot of its own.
            description = composite;
            index = -1;
        }
    }

    StripSegment segment;
    segment.sprite = world.GetSprite(description->sprite_icon.c_str());
    segment.captionDx = kInventoryCaptionDx;
    segment.captionDy = kInventoryCaptionDy;
    // The name may by now be the composite's, whose fresh entry is 0 and so gets no caption. A
    // count of 3 gives x3, a count of 1 gives none.
    if (inventory)
        if (auto it = inventory->find(description->name); it != inventory->end() && it->second > 1)
            segment.caption = FormatString(kInventoryCountFormat, it->second);
    AddItem(segment, description->name, index, group, description->name_desc);
    rememberedName_ = description->name;
}

void CInventory::UpdateObject(const std::string& name, int count)
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == name) {
            AddObject(name, count, static_cast<int>(i));
            return;
        }
}

bool CInventory::AnimationEnded(AnimationHandle handle, float dt)
{
    if (handle == kNoAnimation) return true;
    // SequenceFinished takes no handle, so it is asked directly after this animation's update.
    return AnimationManager::UpdateAnimation(handle, dt) && AnimationManager::SequenceFinished();
}

void CInventory::Update(float dt)
{
    CMultiElement::Update(dt);
    if (auto* text = dynamic_cast<CText*>(descText_)) {
        if (items_.empty()) {
            text->SetText(TranslationTable::Translate(kInventoryEmptyTextKey).c_str());
        } else {
            std::string shown;
            if (const StripItem* item = CurrentItem()) Utf8ToAnsi(item->description, &shown);
            text->SetText(shown.c_str());
        }
    }
    const bool empty = items_.empty();
    switch (state_) {
    case kStateOpening:
        if (AnimationEnded(openAnimation_, dt)) state_ = kStateOpen;
        break;
    case kStateOpeningForArrival:
        if (AnimationEnded(openAnimation_, dt)) state_ = kStateOpenForArrival;
        break;
    case kStateClosing:
        if (AnimationEnded(closeAnimation_, dt)) state_ = kStateClosed;
        break;
    case kStateOpen:
        if (empty) {
            AnimationManager::RewindAnimation(closeAnimation_);
            state_ = kStateClosing;
        }
        break;
    case kStateClosed:
        if (!empty) {
            PlayGuiSound(kInventoryOpenSound);
            AnimationManager::RewindAnimation(openAnimation_);
            state_ = kStateOpening;
        }
        break;
    // An empty strip waits here for the flying object; in kStateOpen it would start closing on the
    // next Update.
    case kStateOpenForArrival:
        if (!empty) state_ = kStateOpen;
        break;
    default:
        break;
    }
}

void CInventory::Render()
{
    CMultiElement::Render();
    // The base Update calls this virtual Render to fill the render target; the animations and the
    // closed sprite belong to the screen pass only.
    if (drawingIntoTarget_) return;
    const float ax = x_ + deltaXAnim_, ay = y_ + deltaYAnim_;
    switch (state_) {
    case kStateOpening:
    case kStateOpeningForArrival:
        AnimationManager::RenderAnimation(openAnimation_, ax, ay, 0.0f);
        break;
    case kStateClosing:
        AnimationManager::RenderAnimation(closeAnimation_, ax, ay, 0.0f);
        break;
    case kStateClosed:
        if (closeSprite_) closeSprite_->Render(ax, ay);
        break;
    default:
        break;
    }
}
