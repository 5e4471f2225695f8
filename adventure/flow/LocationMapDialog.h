#pragma once
// What the game flow asks of the map dialogs of layout 2. The dialogs sit above the adventure (they are GUI
// dialogs of the adventure's data), so the flow reaches them through these interfaces, which the dialog classes
// implement; a layout whose dialog of that name is of another class counts as lacking it.
#include <string>

class CBaseGui;
class hgeResourceManager;
struct TLocation;

// "global_map_dialog": the map of the current location.
class LocationMapDialog {
public:
    virtual ~LocationMapDialog() = default;
    // Builds the map of the location for the active player block from the resource set.
    virtual void BuildLocationMap(const TLocation& location, hgeResourceManager* resources) = 0;
    // The dialog's own copy of the location, assigned before it opens.
    virtual void SetLocation(const TLocation& location) = 0;
    virtual void SetHud(CBaseGui* hud) = 0;
    // Switches the HUD between the map's mode and play.
    virtual void SetHudMapMode(bool mapMode) = 0;
    // Its own fade, stopped while the player block's map splash counts down.
    virtual void StopFade() = 0;
    virtual float FadeAlpha() const = 0;
    // The last close was a cancel (the flow's fade then follows the map's).
    virtual bool ClosedWithCancel() const = 0;
    // Every sub-location of the location is done (worked out when it opened).
    virtual bool LocationDone() const = 0;
};

// "global_map_dialog_locations": the free-play map of every location reached.
class FreePlayMapDialog {
public:
    virtual ~FreePlayMapDialog() = default;
    virtual void BuildRoom(hgeResourceManager* resources) = 0;
    virtual void SetLocation(const TLocation& location) = 0;
    virtual void SetHud(CBaseGui* hud) = 0;
    virtual void SetHudMapMode(bool mapMode) = 0;
    virtual std::string GetChosenLocation() const = 0;
    virtual int GetChosenSubLocation() const = 0;
    virtual int GetChosenGame() const = 0;
};
