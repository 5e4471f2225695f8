/*
 * Opens a tutorial page unless the current profile has it on record. The two public functions
 * choose the profile's list of seen keys and the way to select the page, and OpenOnce does the
 * rest for both.
 */
#include "TutorialPagesShown.h"

#include <algorithm>
#include <string>

#include "CTutorialDialog.h"
#include "EngineGlobal.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"

namespace {

// The order of steps matters: the page is selected before Open, so the dialog appears already
// filled, and the key is stored last, so a page that could not be shown stays unseen and can be
// tried again.
template <class List, class Key, class Select>
bool OpenOnce(CTutorialDialog* dialog, List& shown, const Key& key, const std::string& trace, Select select)
{
    if (std::find(shown.begin(), shown.end(), key) != shown.end()) return false;
    // A page chosen under an open dialog would replace the one the player is reading.
    if (dialog->IsVisible()) return false;
    if (!select()) return false;
    dialog->Open();
    // Blocked by an open close-up window, the dialog has not shown the page.
    if (!dialog->IsVisible()) return false;
    shown.push_back(key);
    if (g_Hge) g_Hge->System_Trace("tutorial-page", (dialog->GetName() + " " + trace).c_str());
    return true;
}

}  // namespace

bool OpenTutorialPageOnceByType(CTutorialDialog* dialog, int gameType)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!dialog || !profile) return false;
    return OpenOnce(dialog, profile->progress.tutorial_pages_shown, static_cast<int32_t>(gameType),
                    std::to_string(gameType), [&] { return dialog->ShowTutorialPageByType(gameType); });
}

bool OpenTutorialPageOnceByName(CTutorialDialog* dialog, std::string_view inventoryObject)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!dialog || !profile) return false;
    return OpenOnce(dialog, profile->progress.tutorial_hints_shown, std::string(inventoryObject),
                    std::string(inventoryObject), [&] { return dialog->ShowTutorialPageByName(inventoryObject); });
}
