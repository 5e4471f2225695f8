#pragma once
// The map of the current location ("global_map_dialog" of layout 2), shown between games: one room of the
// player block's map at a time, with a background chosen by the player's progress, a place per sub-location
// (open, closed or done, captioned), passages to other rooms, a looping movie and an arrow. It puts the HUD in
// its map mode while open, starts a place that can be played when it is clicked, shows a hint overlay the first time a location's map opens, and when every
// sub-location is done runs the location's end: the end comics, then the next location or, after the last one,
// the end of the story. It comes in from black and closes through black.
#include <memory>
#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CXDialog.h"
#include "LocationFormat.h"
#include "LocationMapDialog.h"

class CText;
class MoviePlayer;
class hgeSprite;
struct TGlobalMapSub;

class CGlobalMapHidingDialog : public CXDialog, public CBlackBlender, public LocationMapDialog {
public:
    static constexpr const char* kArrowAnimation = "arrow_global_map";
    static constexpr float kHintFadeAlpha = 128.0f;
    static constexpr float kHintFadeSpeed = 500.0f;
    static constexpr int kEndComicsStage = 2;

    CGlobalMapHidingDialog();
    ~CGlobalMapHidingDialog() override;

    bool Init() override;
    void Open() override;
    void Update(float dt) override;
    void Render() override;
    void Close(bool ok) override;

    // --- What the game flow asks ---
    void BuildLocationMap(const TLocation& location, hgeResourceManager* resources) override;
    void SetLocation(const TLocation& location) override { location_ = location; }
    void SetHud(CBaseGui* hud) override { hud_ = hud; }
    void SetHudMapMode(bool mapMode) override;
    void StopFade() override { CBlackBlender::Stop(); }
    float FadeAlpha() const override { return CBlackBlender::GetAlpha(); }
    bool ClosedWithCancel() const override { return closedWithCancel_; }
    bool LocationDone() const override { return locationDone_; }

    // --- The location's end ---
    void ShowLocationEnd();
    void FinishLocation();
    void OnScreenBlack();
    void OnEndComicsClosed();

    // The place under the point (first in room order), or null; the state a place is drawn in.
    const TGlobalMapSub* PlaceAt(float x, float y) const;
    const TStateGlobalSub& PlaceState(const TGlobalMapSub& place, bool mouseInside) const;

    bool ShowsHint() const { return showHint_; }
    bool Finishing() const { return finishing_; }
    const TLocation& Location() const { return location_; }

protected:
    // Each place in the picture of its state, over the room's picture and under the fade (alpha 255 when the map
    // is in full view); a finished place in its open look with its own transition's selection picture, the done
    // mark, over it at the transition's sprite position.
    void RenderPlaces(float alpha);
    // The arrow marks the player's stage on the location's map; a map without stages draws none.
    virtual bool ShowsStageArrow() const { return true; }
    // The captions of the room's places, in order, in the display code page.
    void SetCaptions(std::vector<std::string> captions);

private:
    void WorkOutLocationDone();

    TLocation location_;
    CBaseGui* hud_ = nullptr;
    CText* descLabel_ = nullptr;
    bool locationDone_ = false;
    CXDialog* endDialog_ = nullptr;
    bool buttonWasDown_ = false;
    bool heldSinceOpen_ = false;
    bool showHint_ = false;
    int hintAnimation_ = -1;
    hgeSprite* hintSprite_ = nullptr;
    float hintFade_ = 0.0f;
    bool finishing_ = false;
    bool closeResult_ = false;
    bool closedWithCancel_ = false;
    int endStage_ = 0;
    int arrowAnimation_ = -1;
    std::unique_ptr<MoviePlayer> movie_;
    std::vector<std::string> captions_;  // of the room's places, in order
    std::vector<std::string> finishCaptions_;  // of the room's places once done ("finish_caption"), in order
    const std::string* labelFont_ = nullptr;  // the state font "desc_name" shows
};
