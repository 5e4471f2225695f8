/*
 * Works out which mini-games and which level the player may start, and hands the choice to the
 * physics scene. Open finds the furthest level reached and fills slots_ from the level list up to
 * there, then sets buttons and captions to match. A click goes through the static handlers, which
 * leave the choice in CurrentMiniGameNumber and CurrentMiniGameEntry, request the scene and close
 * the dialog.
 */
#include "CMiniGameDialog.h"

#include <algorithm>
#include <string>

#include "CText.h"
#include "GuiEventRegistry.h"
#include "PhysicsDialogs.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelScore.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SceneManager.h"
#include "TextHelpers.h"

namespace {

// The physics levels' scene.
constexpr int kPhysicsScene = 2;

// The entry's place among the mini-game levels of its number, from 1; the list's total of them in *count.
int MiniGameLevelNumber(const PhysicsLevelEntry* entry, int* count)
{
    int number = 0;
    *count = 0;
    // The walk goes on past the entry because the total is needed too: the second of five levels
    // gives 2 with *count 5. An entry not in the list gives 0.
    for (PhysicsLevelEntry* e = PhysicsLevelList::First(); e; e = PhysicsLevelList::Next(e, -1)) {
        if (!e->isMiniGame || e->miniGameNumber != entry->miniGameNumber) continue;
        ++*count;
        if (e == entry) number = *count;
    }
    return number;
}

// The place of the furthest level the player has reached: the saved one, or the one after a level won (the
// level save goes back to the first level after the last, the levels reached stay). -1 for none.
int ReachedIndex(const PlayerProfile* profile, const PhysicsLevelEntry* saved)
{
    // Places are taken in the whole list, mini-game levels included, to match the index Open
    // counts while walking it.
    int reached = saved ? PhysicsLevelList::IndexOf(saved, false) : -1;
    if (!profile) return reached;
    for (PhysicsLevelEntry* e = PhysicsLevelList::First(); e; e = PhysicsLevelList::Next(e, -1)) {
        if (!profile->progress.spare_names.count(WonLevelKey(*e))) continue;
        // Winning a level opens the next one: a win at place 4 reaches place 5. The last level has
        // no successor and counts as its own place.
        const PhysicsLevelEntry* after = PhysicsLevelList::Next(e, -1);
        reached = std::max(reached, PhysicsLevelList::IndexOf(after ? after : e, false));
    }
    return reached;
}

}  // namespace

bool CMiniGameDialog::Init()
{
    CXDialog::Init();
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (CBaseGui* control = GetChild(FormatString("G%d", slot)))
            GuiEventRegistry::Subscribe(0, 0, control, this, OnMiniGameSlotClicked);
    if (CBaseGui* levels = GetChild(kLevelsSlot)) GuiEventRegistry::Subscribe(0, 0, levels, this, OnLevelsSlotClicked);
    return true;
}

void CMiniGameDialog::Open()
{
    CXDialog::Open();
    slots_.clear();
    // Every slot number gets a key here, so the count() test below also rejects mini-game numbers
    // that have no slot.
    for (int slot = 1; slot <= kSlotCount; ++slot) slots_[slot] = nullptr;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    PhysicsLevelEntry* saved = profile ? SavedLevelOf(profile) : nullptr;
    // A saved level that is not in the list is dropped, so neither the offer nor the reached place
    // rests on it.
    if (saved && PhysicsLevelList::IndexOf(saved, false) < 0) saved = nullptr;
    // The levels in their order go on from the saved level, or begin with the first one.
    offered_ = saved ? saved : PhysicsLevelList::First();
    if (CBaseGui* levels = GetChild(kLevelsSlot)) {
        levels->SetImageSet(offered_ ? 0 : 1);
        levels->SetEnabled(offered_ != nullptr);
    }
    if (auto* caption = dynamic_cast<CText*>(GetChild(kLevelsCaption))) {
        std::string title;
        if (offered_) Utf8ToAnsi(GetLevelTitle(offered_), &title);
        caption->SetText(title.c_str());
    }
    const int reached = ReachedIndex(profile, saved);
    int index = 0;
    // The list is walked only up to the reached place; at -1 nothing is walked and all six slots
    // stay empty. The null test keeps the first level found for each mini-game, not the latest.
    for (PhysicsLevelEntry* e = PhysicsLevelList::First(); e && index <= reached;
         e = PhysicsLevelList::Next(e, -1), ++index) {
        if (e->isMiniGame && slots_.count(e->miniGameNumber) && !slots_[e->miniGameNumber])
            slots_[e->miniGameNumber] = e;
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        PhysicsLevelEntry* entry = slots_[slot];
        if (CBaseGui* button = GetChild(FormatString("G%d", slot))) {
            // Image set 1 and the disabled state go together for a slot without a level.
            button->SetImageSet(entry ? 0 : 1);
            button->SetEnabled(entry != nullptr);
        }
        auto* caption = dynamic_cast<CText*>(GetChild(FormatString("GT%d", slot)));
        if (!caption) continue;
        if (!entry) {
            caption->SetText("");
            continue;
        }
        std::string title;
        Utf8ToAnsi(GetLevelTitle(entry), &title);
        int count = 0;
        const int number = MiniGameLevelNumber(entry, &count);
        caption->SetText(FormatString("%s (%d/%d)", title.c_str(), number, count));
    }
}

int CMiniGameDialog::SlotOfControl(const CBaseGui* control)
{
    if (!control) return 0;
    // The whole name must match, so "GL" or a longer name such as "G10" gives 0, which ChooseSlot
    // ignores.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (control->GetName() == FormatString("G%d", slot)) return slot;
    return 0;
}

void CMiniGameDialog::OnMiniGameSlotClicked(void* source, void* listener)
{
    auto* dialog = static_cast<CMiniGameDialog*>(listener);
    dialog->ChooseSlot(SlotOfControl(static_cast<CBaseGui*>(source)));
}

void CMiniGameDialog::OnLevelsSlotClicked(void*, void* listener)
{
    auto* dialog = static_cast<CMiniGameDialog*>(listener);
    if (!dialog->offered_) return;
    SceneManager::RequestScene(kPhysicsScene, false);
    // Clears a slot chosen earlier, so that the scene does not take up that mini-game again.
    CurrentMiniGameNumber = -1;
    CurrentMiniGameEntry = nullptr;
    dialog->Close(true);
}

void CMiniGameDialog::ChooseSlot(int slot)
{
    auto it = slots_.find(slot);
    // Covers slot 0 from an unknown control as well as slots left without a level.
    if (it == slots_.end() || !it->second) return;
    SceneManager::RequestScene(kPhysicsScene, false);
    CurrentMiniGameNumber = slot;
    CurrentMiniGameEntry = it->second;
    Close(true);
}
