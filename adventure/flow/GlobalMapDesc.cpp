/*
 * Keeps the map's lists in one shared object and picks the stage text from them by the game stored
 * in the current profile's result.
 */
#include "GlobalMapDesc.h"

#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "TextHelpers.h"

TGlobalMapAdvanced GlobalMapDesc;
TGlobalMapDesc CurrentMapRoom;
int CurrentMapRoomIndex = 0;
hgeResourceManager* MapResources = nullptr;

bool LoadGlobalMapDesc(const char* path)
{
    TGlobalMapAdvanced read;
    if (!LoadGlobalMapAdvanced(path, &read)) return false;
    for (TElementGlobalMap& element : read.Level_Text) {
        std::string ansi;
        Utf8ToAnsi(element.text, &ansi);
        element.text = ansi;
    }
    // Moved in whole, after conversion, so the shared lists never hold a mix of old and new or
    // unconverted texts.
    GlobalMapDesc = std::move(read);
    return true;
}

std::optional<int> MapLevel()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return std::nullopt;
    auto it = profile->progress.game_results.find(profile->progress.current_sub_location);
    if (it == profile->progress.game_results.end()) return std::nullopt;
    return it->second.game;
}

std::string GetGlobalMapStageText()
{
    // MapLevel answers nullopt both without a profile and without a result, so the profile is
    // checked here to tell them apart.
    if (!ProfileManager::GetCurrentProfile() || GlobalMapDesc.Level_Text.empty()) return std::string();
    return GlobalMapDesc.GetGlobalMapStageText(MapLevel());
}
