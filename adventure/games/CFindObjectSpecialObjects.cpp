// The find game's special objects: entrances to other sub-locations and to close-up windows, take-away objects,
// composite parts assembled by dragging, objects that want an inventory item, locked objects with the texts of
// their keys, and secret objects that another find reveals for a while. Each rule runs at its place in the
// frame of CFindObject::Update.
#include <string>
#include <vector>

#include "CFindObject.h"
#include "CPromtDialog.h"
#include "CSubSubLocationDialog.h"
#include "CXDialog.h"
#include "FindList.h"
#include "FindTrace.h"
#include "FlyToInventory.h"
#include "GameFlowGlobals.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HintReports.h"
#include "InventoryStrip.h"
#include "Motion.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kClickTextDialogName = "promt_dialog1";
constexpr const char* kWindowBackChild = "MainBackGround";
// A revealed secret lives its seconds at this many a second.
constexpr float kSecretCountdownSpeed = 1.0f;

// A sub-game entry opens a close-up window only when its block names the place the window shows: place 0 is
// the main scene, whose objects are no window's.
bool HasWindow(const TSubGameBlock& block)
{
    return block.category_mutex != 0;
}

// The objects a close-up window shows that are still to find.
int CountWindowObjects(int category)
{
    int count = 0;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (const CWorldObject* object : field.objects)
            if (object->subSubLocation == category && object->effectMode != CWorldObject::kFoundEffect) ++count;
    return count;
}

// Whether the profile's result of sub-location n is missing (first) and whether it is done (second).
struct ResultState {
    bool present = false;
    bool done = false;
};
ResultState SubLocationResult(const PlayerProfile& profile, int32_t n)
{
    const auto& results = profile.progress.game_results;
    const auto it = results.find(n);
    if (it == results.end()) return {};
    return {true, it->second.sub_location_flag2};
}

// An entrance to sub-location n leads somewhere: to a sub-location begun and not done, or to one never played
// whose rules hold now.
bool LeadsSomewhere(const PlayerProfile& profile, int32_t n, bool canOpen)
{
    const ResultState result = SubLocationResult(profile, n);
    return result.present ? !result.done : canOpen;
}

hgeSprite* LocationSprite(const std::string& name)
{
    return LocationResources && !name.empty() ? LocationResources->GetSprite(name.c_str()) : nullptr;
}

}  // namespace

bool CFindObject::CollectEntrances(WorldObjectSet* entrances)
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (FreePlayMode || !profile) return false;
    const TGame* record = CurrentGameRecords.recorded;
    bool any = false;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (CWorldObject* object : field.objects) {
            bool entrance = false;
            const int32_t n = FindSubGameSubLocation(object);
            if (!finished_ && n != -1)
                entrance = LeadsSomewhere(*profile, n, CheckSubLocationRules(n, CurrentLocation));
            TSubGameBlock block;
            const int32_t g = FindSubGameGame(object, &block);
            if (!entrance && g != -1 && record && !record->completed_sub_games.count(g) && HasWindow(block))
                entrance = CountWindowObjects(block.category_mutex) > 0;
            if (!entrance) continue;
            any = true;
            if (entrances) entrances->insert(object);
        }
    return any;
}

bool CFindObject::ApplyTakeAwayRule(FindFrame& frame)
{
    const bool freshPress = frame.pressed && !previousPress;
    const THidingObjectDesc* desc = frame.object ? frame.object->GetDescription() : nullptr;
    if (!freshPress || !desc || desc->general_object_name.empty()) return false;
    FlyObjectToInventory(desc->type, this);
    TraceFindEvent("object-taken", desc->type);
    HiddenObjectWorld::Instance().DeleteObject(frame.object);
    frame.object = nullptr;
    // The press is used up: held on, it neither clicks nor counts as a wrong click in the next frame.
    previousPress = previousRelease = frame.pressed;
    return true;
}

bool CFindObject::ApplySubLocationEntranceRule(FindFrame& frame)
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    const int32_t n = FindSubGameSubLocation(frame.object);
    if (n == -1 || !profile) return false;
    const bool canOpen = CheckSubLocationRules(n, CurrentLocation);
    if (!LeadsSomewhere(*profile, n, canOpen)) return false;
    cursorKind = kCursorHand;
    if (!(frame.pressed && !previousPress && canOpen)) return false;
    requestedSubLocation = n;
    TraceFindEvent("entrance-used", std::to_string(n));
    previousPress = previousRelease = frame.pressed;
    return true;
}

bool CFindObject::ApplyCloseUpWindowRule(FindFrame& frame)
{
    TSubGameBlock block;
    const int32_t g = FindSubGameGame(frame.object, &block);
    if (g == -1 || !HasWindow(block) || CountWindowObjects(block.category_mutex) == 0) return false;
    if (FindActiveSubSubLocationDialog()) return false;
    if (!gameDesc || !gameDesc->completed_sub_games.count(g)) cursorKind = kCursorHand;
    if (!frame.pressed || previousPress) return false;
    OpenCloseUpWindow(block);
    previousPress = previousRelease = frame.pressed;
    return true;
}

bool CFindObject::ApplySubGameRule(FindFrame& frame)
{
    TSubGameBlock block;
    const int32_t g = FindSubGameGame(frame.object, &block);
    if (g == -1 || HasWindow(block) || !gameDesc || gameDesc->completed_sub_games.count(g)) return false;
    // Only a game the sub-location has: the flow would drop the request, and the object would be a dead end.
    const TSubLocation* sub = CurrentGameRecords.subLocation;
    if (!sub || !sub->FindGame(g)) return false;
    cursorKind = kCursorHand;
    if (!frame.pressed || previousPress) return false;
    requestedGame = g;
    TraceFindEvent("sub-game-asked", std::to_string(g));
    previousPress = previousRelease = frame.pressed;
    return true;
}

void CFindObject::OpenCloseUpWindow(const TSubGameBlock& block)
{
    if (auto* dialog = dynamic_cast<CXDialog*>(windowDialog)) {
        dialog->SetPos2(block.window_pos.x, block.window_pos.y);
        hgeSprite* back = LocationSprite(block.back_spt);
        // A picture given to a background the layout left without one must be selected too, or it is not drawn.
        if (CBaseGui* backGround = dialog->GetChild(kWindowBackChild); backGround && back) {
            backGround->SetSprite(back);
            backGround->SetImageSet(0);
        }
        if (CBaseGui* ok = dialog->GetOkControl()) {
            hgeSprite* active = LocationSprite(block.button_spt_active);
            // The sets of the three button states, in their order; the size is the active sprite's.
            ok->CAnimObject::Release();
            if (active) ok->SetSprite(active);
            for (const std::string* name : {&block.button_spt_over, &block.button_spt_press})
                ok->AddImageSet(LocationSprite(*name));
            ok->SetImageSet(0);
            ok->SetPos2(block.button_delta.x, block.button_delta.y);
        }
        if (back) {
            dialog->SetWidth(static_cast<int>(back->GetWidth()));
            dialog->SetHeight(static_cast<int>(back->GetHeight()));
        }
        dialog->Open();
        if (auto* window = dynamic_cast<CSubSubLocationDialog*>(dialog)) window->SetWindowNumber(block.category_mutex);
    }
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
        profile->progress.item_flags[block.unique_name] = false;
    TraceFindEvent("window-opened", block.unique_name);
}

void CFindObject::UpdateWindowCompletion(CWorldObject* found)
{
    if (!found || found->subSubLocation == 0) return;
    TSubGameBlock block;
    if (FindSubGameByCategory(found, &block) == -1 || CountWindowObjects(found->subSubLocation) > 0) return;
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
        profile->progress.item_flags[block.unique_name] = true;
    TraceFindEvent("window-done", block.unique_name);
}

bool CFindObject::FindOpenClickText(FindFrame& frame)
{
    const THidingObjectDesc* desc = frame.object ? frame.object->GetDescription() : nullptr;
    if (!desc || !gameDesc) return false;
    const TBlockFindOpen* taken = nullptr;
    const std::string* text = nullptr;
    bool blocked = false;
    for (const TBlockFindOpen& block : gameDesc->find_open_objects) {
        if (block.find == desc->type) {
            taken = &block;
            text = &block.find_click_text;
            frame.countsAsFind = true;
            break;
        }
        if (block.open == desc->type) {
            taken = &block;
            if (!foundCounts.count(block.find)) {
                text = &block.empty_click_text;
                blocked = true;
                TraceFindEvent("object-locked", desc->type);
            } else {
                text = &block.open_click_text;
                frame.countsAsFind = true;
                frame.object->locked = false;
                TraceFindEvent("object-unlocked", desc->type);
            }
            break;
        }
    }
    if (taken && !text->empty())
        if (auto* dialog = dynamic_cast<CPromtDialog*>(FindGuiControl(kLayoutHiding, kClickTextDialogName))) {
            TPromt promt;
            promt.text = *text;
            dialog->ShowPromt(promt);
            dialog->SetPos2(taken->dlg_pos.x, taken->dlg_pos.y);
            dialog->Open();
        }
    return blocked;
}

void CFindObject::ApplyCompositePickUp(FindFrame& frame)
{
    CWorldObject* object = frame.object;
    if (heldPart || !object || object->combiMutex <= 0 || !IsInMoodRange(object)) return;
    heldPart = object;
    if (const THidingObjectDesc* desc = object->GetDescription()) ReportCombiObjectDragged(desc->type);
}

void CFindObject::ApplyDropRules(FindFrame& frame)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    CWorldObject* object = frame.object;
    if (draggedItem.empty()) {
        if (!heldPart || !world.ContainsObject(heldPart)) {
            heldPart = nullptr;
            return;
        }
        if (object && object != heldPart && object->combiMutex == heldPart->combiMutex && IsInMoodRange(object)) {
            if (CWorldObject* assembled = world.FindByReceiverMutex(heldPart->combiMutex)) {
                const hgeVector at = object->GetPosition();
                assembled->SetPosition(at.x, at.y);
                if (IsInFindList(assembled)) {
                    world.DeleteObject(heldPart);
                    world.DeleteObject(object);
                    frame.object = assembled;
                    frame.assembled = true;
                }
            }
            heldPart = nullptr;
        }
        return;
    }
    if (!object || object->inventoryObject != draggedItem || !IsInMoodRange(object)) return;
    frame.countsAsFind = true;
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        auto& inventory = profile->progress.GetLocationRecord(CurrentPlayerIndex).inventory;
        const THidingObjectDesc* item = world.GetDescription(draggedItem.c_str());
        const bool composite = item && !item->parts_names.empty();
        if (item)
            for (const std::string& part : item->parts_names) inventory.erase(part);
        if (auto entry = inventory.find(draggedItem); entry != inventory.end())
            if (--entry->second < 1 || composite) inventory.erase(entry);
    }
    if (CBaseGui* strip = FindInventoryStrip()) {
        RemoveInventoryItem(strip, draggedItem);
        RebuildInventoryKeepSelection(strip);
    }
}

void CFindObject::ApplySecretReveal(FindFrame& frame)
{
    CWorldObject* object = frame.object;
    if (!object || object->hideMutexSecret <= 0) return;
    WorldObjectSet secrets;
    HiddenObjectWorld::Instance().CollectByHideObjectMutex(object->hideMutexSecret, &secrets);
    for (CWorldObject* secret : secrets) {
        secret->hideObjectMutex = -1;
        secret->Pulse();
        if (const THidingObjectDesc* desc = secret->GetDescription()) TraceFindEvent("secret-revealed", desc->name);
    }
    frame.countsAsFind = true;
}

void CFindObject::UpdateSecretCountdown(float /*dt*/)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    const float zero = 0.0f;
    for (auto it = revealedSecrets.begin(); it != revealedSecrets.end();) {
        CWorldObject* secret = *it;
        // Found in this frame, it has left the world already.
        if (!world.ContainsObject(secret) || MoveToward(&secret->secretTimer, &zero, kSecretCountdownSpeed)) {
            ++it;
            continue;
        }
        it = revealedSecrets.erase(it);
        if (const THidingObjectDesc* desc = secret->GetDescription()) TraceFindEvent("secret-gone", desc->name);
        world.DeleteObject(secret);
    }
}
