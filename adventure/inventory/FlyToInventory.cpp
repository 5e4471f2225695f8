/*
 * Counts an item in the profile first and lets its icon fly afterwards, so the strip catches up on
 * arrival. FlyObjectToInventory appends an effect to a shared list, UpdateFlyToInventory advances
 * the list and hands finished flights to the strip, and RenderFlyToInventoryEffects draws what is
 * still under way.
 */
#include "FlyToInventory.h"

#include <algorithm>

#include "CBaseGame.h"
#include "GameParamsFormat.h"
#include "HiddenObjectWorld.h"
#include "InventoryStrip.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"

std::vector<CScaleFadeEffect> FlyToInventoryEffects;

void FlyObjectToInventory(const std::string& itemName, CBaseGame* game, const hgeVector* start)
{
    if (itemName.empty()) return;
    bool newItem = false;
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        auto& inventory = profile->progress.GetLocationRecord(CurrentPlayerIndex).inventory;
        // A first copy is stored as 1 with newItem true; a second makes it 2 with newItem false.
        // On arrival that flag chooses between adding a slot and refreshing one.
        auto [entry, inserted] = inventory.emplace(itemName, 1);
        if (!inserted) ++entry->second;
        newItem = inserted;
    }
    CBaseGui* strip = FindInventoryStrip();
    OpenInventoryForArrival(strip);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    const THidingObjectDesc* desc = world.GetDescription(itemName.c_str());
    hgeSprite* icon = desc ? world.GetSprite(desc->sprite_icon.c_str()) : nullptr;
    if (!icon) return;
    const hgeVector target = InventoryHotSpot(strip);
    CScaleFadeEffect effect(icon, kFlightPeakScale, kFlightGrowthSpeed, kFlightSecondSpeed,
                            GameParams.particle_to_inventory.c_str(), game, &target, kFlightPulseDepth,
                            kFlightStartAlpha, 0.0f, 0.0f);
    // The strip's hot spot is a screen point, and so is where the flight starts.
    effect.worldCoordinates = false;
    if (start) effect.position = *start;
    // The arrival needs the item's name and whether it is new also when the flight starts at the corner.
    effect.newItem = newItem;
    effect.itemName = itemName;
    FlyToInventoryEffects.push_back(std::move(effect));
}

bool CBaseGame::UpdateFlyToInventory(float dt)
{
    for (CScaleFadeEffect& effect : FlyToInventoryEffects) effect.Update(dt);
    CBaseGui* strip = FindInventoryStrip();
    for (;;) {
        // The search starts over after each erase, because erasing from the vector invalidates the
        // iterator. Finished flights are removed even when there is no strip.
        auto arrived = std::find_if(FlyToInventoryEffects.begin(), FlyToInventoryEffects.end(),
                                    [](const CScaleFadeEffect& e) { return e.IsFinished(); });
        if (arrived == FlyToInventoryEffects.end()) break;
        if (strip) {
            if (arrived->newItem)
                AddInventoryItem(strip, arrived->itemName);
            else
                RefreshInventoryItem(strip, arrived->itemName);
        }
        // The name has to be read before this point, as the effect that holds it is destroyed
        // here.
        FlyToInventoryEffects.erase(arrived);
        if (strip) RebuildInventoryKeepSelection(strip);
    }
    return !FlyToInventoryEffects.empty();
}

void RenderFlyToInventoryEffects()
{
    for (CScaleFadeEffect& effect : FlyToInventoryEffects)
        effect.Render(effect.position.x, effect.position.y, 0.0f, nullptr, 1.0f);
}

void ClearFlyToInventoryEffects()
{
    // The dropped flights skip their arrival step, but their items were already counted at
    // take-off if a profile was current.
    FlyToInventoryEffects.clear();
}
