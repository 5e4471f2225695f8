#pragma once
// The free-play map ("global_map_dialog_locations" of the hidden-object layout): one room whose places are the
// story's locations. Only the locations the player has reached are open; the last one reached only once its
// first game has been played. Holding the button over an open place chooses its location, sub-location and
// game; the close through black then lets the game flow load that location and start the game.
#include <string>

#include "CGlobalMapHidingDialog.h"

class CGlobalMapLocations : public CGlobalMapHidingDialog, public FreePlayMapDialog {
public:
    CGlobalMapLocations();
    ~CGlobalMapLocations() override;

    void Update(float dt) override;

    // Shows the room with each place's state worked out from the current profile's real progress; nothing
    // without a resource set.
    void BuildRoom(const TGlobalMapDesc& room, hgeResourceManager* resources);

    // --- What the game flow asks ---
    // The free-play room the location sequence read.
    void BuildRoom(hgeResourceManager* resources) override;
    void SetLocation(const TLocation& location) override { CGlobalMapHidingDialog::SetLocation(location); }
    void SetHud(CBaseGui* hud) override { CGlobalMapHidingDialog::SetHud(hud); }
    void SetHudMapMode(bool mapMode) override { CGlobalMapHidingDialog::SetHudMapMode(mapMode); }
    std::string GetChosenLocation() const override { return chosenName_; }
    int GetChosenSubLocation() const override { return chosenSubLocation_; }
    int GetChosenGame() const override { return chosenGame_; }

protected:
    // Free play travels between locations: there is no stage of one location to point at.
    bool ShowsStageArrow() const override { return false; }

private:
    std::string chosenName_;
    int chosenSubLocation_ = -1;
    int chosenGame_ = -1;
};
