/*
 * Builds a one-room map whose places are whole locations, opens or closes them by the current
 * profile's progress, and remembers the open place the button was last held over. BuildRoom
 * prepares the pictures, fonts and captions and clears the earlier choice; Update then records a
 * new one for the getters to report. Progress is loaded under the global FreePlayMode flag, which
 * stays set afterwards when there is a profile.
 */
#include "CGlobalMapLocations.h"

#include <set>

#include "CAnimObject.h"
#include "EngineGlobal.h"
#include "GlobalMapDesc.h"
#include "LocationSequence.h"
#include "MainResources.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "TextHelpers.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// The last location reached stays closed until its first game has been played far enough: its result is
// finished or resumable, or has reached the game the place starts.
bool CurrentLocationPlayed(const ProfileProgress& progress, const TGlobalMapSub& place)
{
    // A sub-location without a result counts as not played. With start_game 2 and both flags
    // clear, a result at game 1 keeps the place closed and one at game 2 opens it.
    auto it = progress.game_results.find(place.sub_location);
    if (it == progress.game_results.end()) return false;
    const GameResult& result = it->second;
    return result.sub_location_flag1 || result.game_resume_flag || result.game >= place.start_game;
}

}  // namespace

CGlobalMapLocations::CGlobalMapLocations() = default;
CGlobalMapLocations::~CGlobalMapLocations() = default;

void CGlobalMapLocations::BuildRoom(hgeResourceManager* resources)
{
    BuildRoom(LocationSequence::GetLocationsRoom(), resources);
}

void CGlobalMapLocations::BuildRoom(const TGlobalMapDesc& room, hgeResourceManager* resources)
{
    if (!resources) return;
    MapResources = resources;
    CurrentMapRoom = room;
    CurrentMapRoom.looked_up_background = resources->GetSprite(CurrentMapRoom.back_sprite.c_str());
    if (auto* background = dynamic_cast<CAnimObject*>(GetChild("MainBackGround"))) {
        if (CurrentMapRoom.looked_up_background) {
            background->SetSprite(CurrentMapRoom.looked_up_background);
            background->SetImageSet(0);
        }
    }
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        // The places follow the real progress, which free play does not load.
        FreePlayMode = false;
        profile->LoadProgress();
        std::set<std::string> reached;
        LocationSequence::CollectOpenLocations(profile->progress.last_location, &reached);
        for (TGlobalMapSub& place : CurrentMapRoom.location) {
            if (!reached.count(place.name)) {
                place.open = false;
                continue;
            }
            // Among reached places, only one whose successor is not reached is tested; the others
            // keep the flag the room came with. If A, B and C of A to D are reached, D is closed,
            // C is tested, and A and B stay as they were.
            if (!reached.count(LocationSequence::NextLocationName(place.name)))
                place.open = CurrentLocationPlayed(profile->progress, place);
        }
        // This must follow the loop above, which reads the results that the reload empties.
        FreePlayMode = true;
        // In free play this only empties the results: its games start afresh.
        profile->LoadProgress();
    }
    std::vector<std::string> captions;
    for (TGlobalMapSub& place : CurrentMapRoom.location) {
        for (TStateGlobalSub* state : {&place.state_general, &place.state_over, &place.state_inactive}) {
            state->looked_up_font = MainResources ? MainResources->GetFont(state->font.c_str()) : nullptr;
            state->looked_up_sprite = resources->GetSprite(state->sprite.c_str());
        }
        std::string caption;
        Utf8ToAnsi(place.default_name_desc, &caption);
        captions.push_back(std::move(caption));
    }
    SetCaptions(std::move(captions));
    chosenName_.clear();
    chosenSubLocation_ = chosenGame_ = -1;
}

void CGlobalMapLocations::Update(float dt)
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    // The choice is stored before the base update, so a close begun there finds it set. Releasing
    // the button or moving off keeps the last choice.
    if (IsVisible() && g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON)) {
        if (const TGlobalMapSub* place = PlaceAt(mx, my); place && place->open) {
            chosenName_ = place->name;
            chosenSubLocation_ = place->sub_location;
            chosenGame_ = place->start_game;
        }
    }
    CGlobalMapHidingDialog::Update(dt);
}
