/*
 * Runs a location's map: it shows the places of one room, lets the player pass to other rooms or
 * choose a place to play, and leads a finished location to its end. BuildLocationMap fills
 * CurrentMapRoom and the captions, which Update and Render then read. Open works out whether the
 * location is done, and if so the end goes through the end dialog and the end comics where they
 * exist. Leaving happens under black: Close and FinishLocation start the cover, and OnScreenBlack
 * does the rest according to finishing_.
 */
#include "CGlobalMapHidingDialog.h"

#include <algorithm>

#include "AnimationManager.h"
#include "CAnimObject.h"
#include "CComicsDialog.h"
#include "CText.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GlobalMapDesc.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "LocationEnd.h"
#include "MainResources.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "MovieLibrary.h"
#include "MoviePlayer.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "SpriteDrawing.h"
#include "SubLocationRules.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "Utilities.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// The listener has to be registered as this map itself, since the raw pointer is cast straight
// back to it.
CGlobalMapHidingDialog* Map(void* listener)
{
    return static_cast<CGlobalMapHidingDialog*>(listener);
}

// The map shows the location's places: with the map switched on, or always in free play.
bool MapShown()
{
    return GameParams.global_map || FreePlayMode;
}

// An index out of range gives the first room, and null means that the player's block is missing or
// has no rooms. The pointer leads into the location passed in and lasts no longer than its rooms.
const TGlobalMapDesc* BlockRoom(const TLocation& location, int index)
{
    const TPlayerBlockDesc* block = location.FindPlayerBlock(CurrentPlayerIndex);
    if (!block || block->rooms.Rooms.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= block->rooms.Rooms.size()) return &block->rooms.Rooms.front();
    return &block->rooms.Rooms[static_cast<size_t>(index)];
}

void SetChildText(CBaseGui* parent, const char* child, const std::string& text)
{
    if (!parent) return;
    if (auto* label = dynamic_cast<CText*>(parent->GetChild(child))) label->SetText(text.c_str());
}

void Show(CBaseGui* control, bool visible, bool enabled)
{
    if (!control) return;
    control->SetVisible(visible);
    control->SetEnabled(enabled);
}

std::string Ansi(const std::string& utf8)
{
    std::string out;
    Utf8ToAnsi(utf8, &out);
    return out;
}

void DrawBackdrop(float alpha)
{
    if (!BlackSprite) return;
    // The alpha becomes the top byte and the sprite keeps its own colour: 128 gives 0x80 in front
    // of the six colour digits. The value is not clamped here, so callers have to pass 0 to 255.
    DrawSprite(BlackSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
               (static_cast<DWORD>(alpha) << 24) | (BlackSprite->GetColor() & 0x00FFFFFFu));
}

}  // namespace

CGlobalMapHidingDialog::CGlobalMapHidingDialog() = default;

CGlobalMapHidingDialog::~CGlobalMapHidingDialog()
{
    AnimationManager::DeleteAnimation(&arrowAnimation_);
    AnimationManager::DeleteAnimation(&hintAnimation_);
    if (movie_) movie_->Release();
}

bool CGlobalMapHidingDialog::Init()
{
    CBlackBlender::Init();
    CXDialog::Init();
    if (!GameParams.global_map) CBlackBlender::Start(false, false);
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, static_cast<CBlackBlender*>(this), this,
                                [](void*, void* l) { Map(l)->OnScreenBlack(); });
    descLabel_ = dynamic_cast<CText*>(GetChild("desc_name"));
    endDialog_ = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "end_location_dialog"));
    // OK and cancel both lead on to the location's end, so the player cannot get stuck by choosing
    // one of them.
    if (endDialog_)
        for (int code : {kGuiDialogOk, kGuiDialogCancel})
            GuiEventRegistry::Subscribe(kControlEventChannel, code, endDialog_, this,
                                        [](void*, void* l) { Map(l)->ShowLocationEnd(); });
    // A location's end runs without the end dialog too: the comics' closing leads on all the same.
    if (CBaseGui* comics = FindGuiControl(kLayoutHiding, "comics_dialog"))
        for (int code : {kGuiDialogOk, kGuiDialogCancel})
            GuiEventRegistry::Subscribe(kControlEventChannel, code, comics, this,
                                        [](void*, void* l) { Map(l)->OnEndComicsClosed(); });
    arrowAnimation_ = AnimationManager::CreateAnimation(kArrowAnimation);
    AnimationManager::StartAnimation(arrowAnimation_, true, false, false);
    LoadGlobalMapDesc(kGlobalMapPath);
    hintAnimation_ = AnimationManager::CreateAnimation(GameParams.global_map_hint_anim.c_str());
    AnimationManager::StartAnimation(hintAnimation_, true, false, false);
    hintSprite_ = MainResources ? MainResources->GetSprite(GameParams.global_map_hint_spt.c_str()) : nullptr;
    return true;
}

void CGlobalMapHidingDialog::BuildLocationMap(const TLocation& location, hgeResourceManager* resources)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // Without resources or a profile the map built before stays as it is.
    if (!resources || !profile) return;
    CurrentMapRoomIndex = profile->progress.GetLocationRecord(CurrentPlayerIndex).map_room;
    const TPlayerBlockDesc* block = location.FindPlayerBlock(CurrentPlayerIndex);
    const int rooms = block ? static_cast<int>(block->rooms.Rooms.size()) : 0;
    // The saved room may not fit this block: with three rooms a saved 5 becomes 0. The corrected
    // index is not written back to the profile here.
    if (CurrentMapRoomIndex < 0 || CurrentMapRoomIndex >= rooms) CurrentMapRoomIndex = 0;
    // The rules are built before the passages and places below are checked against them.
    BuildSubLocationRules(location);
    MapResources = resources;
    // A block without rooms shows an empty map rather than a room that is not there.
    const TGlobalMapDesc* room = BlockRoom(location, CurrentMapRoomIndex);
    // A copy is taken, so the flags and looked-up pointers set below do not touch the location's
    // own description. Anything pointing into the former room is no longer valid after this line.
    CurrentMapRoom = room ? *room : TGlobalMapDesc();
    CurrentMapRoom.looked_up_background = resources->GetSprite(CurrentMapRoom.back_sprite.c_str());
    for (TTransitionGlobalMap& passage : CurrentMapRoom.transitions) {
        // A passage is open only if no place of its target room is refused by the rules: one
        // refused place among three closes it. A target outside the block's rooms has nothing to
        // check and stays open; once its index is saved, the range test above turns it into room
        // 0.
        passage.destination_open = true;
        const TGlobalMapDesc* target = block && passage.dst_room >= 0 &&
                                               static_cast<size_t>(passage.dst_room) < block->rooms.Rooms.size()
                                           ? &block->rooms.Rooms[static_cast<size_t>(passage.dst_room)]
                                           : nullptr;
        if (!target) continue;
        for (const TGlobalMapSub& place : target->location) {
            if (!CheckSubLocationRules(place.n, location)) {
                passage.destination_open = false;
                break;
            }
        }
    }
    if (auto* background = dynamic_cast<CAnimObject*>(GetChild("MainBackGround"))) {
        const std::string name = GlobalMapDesc.GetGlobalMapBackground(MapLevel(), CurrentMapRoom.back_sprite);
        // If the sprite is not found, the control keeps the background it had.
        if (hgeSprite* sprite = resources->GetSprite(name.c_str())) {
            background->SetSprite(sprite);
            background->SetImageSet(0);
        }
    }
    // The old player is released before its pointer is dropped, and a level without a movie of its
    // own is left with none.
    if (movie_) movie_->Release();
    movie_.reset();
    if (const TElementGlobalMap* element = SelectGlobalMapElement(GlobalMapDesc.Movies, MapLevel())) {
        movie_ = MovieLibrary::CreatePlayer(element->back_spt.c_str());
        if (movie_) movie_->SetFlags(MoviePlayer::kLoop);
    }
    SetChildText(this, "level_name", GetGlobalMapStageText());
    for (TGlobalMapSub& place : CurrentMapRoom.location) {
        // A recorded result overrides what the description says about the place; a place never
        // played keeps the values from the description.
        auto result = profile->progress.game_results.find(place.n);
        if (result != profile->progress.game_results.end()) {
            place.finished = result->second.sub_location_flag1;
            place.default_name_desc = result->second.name_desc;
        }
        // Fonts and sprites are looked up once for each of the three looks, so drawing a frame
        // only has to pick a pointer.
        for (TStateGlobalSub* state : {&place.state_general, &place.state_over, &place.state_inactive}) {
            state->looked_up_font = MainResources ? MainResources->GetFont(state->font.c_str()) : nullptr;
            state->looked_up_sprite = resources->GetSprite(state->sprite.c_str());
        }
        place.transition.looked_up_sprite = resources->GetSprite(place.transition.sprite_select.c_str());
    }
    for (TGlobalMapSub& place : CurrentMapRoom.location) {
        // The check answers through two channels: its result says whether the place is open, and
        // mood whether the emotion holds it back. Starting at true means that a place counts as
        // held back only if the check clears it.
        bool mood = true;
        place.open = CheckSubLocationRules(place.n, location, &mood);
        place.not_stopped_by_emotion = mood;
    }
    // The captions, made once here rather than in every frame's drawing.
    labelFont_ = nullptr;
    // The two lists run parallel to the places, one entry for each even when it is empty, because
    // Render pairs them by index.
    captions_.clear();
    finishCaptions_.clear();
    for (const TGlobalMapSub& place : CurrentMapRoom.location) {
        std::string caption = Ansi(place.default_name_desc);
        // A place called Attic with the progress text 3/5 is captioned "Attic 3/5"; without a
        // recorded result the name stands alone.
        if (auto it = profile->progress.game_results.find(place.n); it != profile->progress.game_results.end())
            caption += " " + it->second.progress_text;
        captions_.push_back(std::move(caption));
        finishCaptions_.push_back(Ansi(place.finish_caption));
    }
}

// Replaces the captions until the next BuildLocationMap. The texts are used as given, and entry i
// belongs to place i; a shorter list leaves the later places without a caption. The finish
// captions are dropped, so none of the old ones can appear among the new.
void CGlobalMapHidingDialog::SetCaptions(std::vector<std::string> captions)
{
    labelFont_ = nullptr;
    captions_ = std::move(captions);
    finishCaptions_.clear();
}

void CGlobalMapHidingDialog::Open()
{
    CXDialog::Open();
    // Both flags may be left from the last showing; a finishing_ still set would turn an ordinary
    // close into the end of the location.
    finishing_ = false;
    closedWithCancel_ = false;
    CBlackBlender::Start(true, true);
    CloseModalDialogs(this);
    // A press begun before the map opened (the click that led here) is no click on it.
    buttonWasDown_ = false;
    heldSinceOpen_ = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // The key joins the location's name and the player index, so Forest and 2 give Forest2, and
    // the hint comes up again for another player index. Without a profile nothing counts as seen.
    const std::string key = FormatString("%s%d", location_.TechName.c_str(), CurrentPlayerIndex);
    if (!FreePlayMode && (!profile || !profile->progress.seen_location_keys.count(key))) showHint_ = true;
    if (MapShown()) {
        SetHudMapMode(true);
        if (hud_) SetChildText(hud_, "place_desc", Ansi(CurrentMapRoom.map_desc));
    }
    WorkOutLocationDone();
    if (!locationDone_) return;
    // End comics wait for the close of the end dialog the flow opens over the finished map: opened under it they
    // would cover the map in black, and its close would open them a second time.
    const TPlayerBlockDesc* block = location_.FindPlayerBlock(CurrentPlayerIndex);
    // When the end runs here, FinishLocation sets finishing_ and starts a cover, which the stop at
    // the end of this method cancels. The flag stays set, so the next cover, begun by a close,
    // ends in LeaveFinishedLocation.
    if (!endDialog_ || !block || block->comics_end.empty()) ShowLocationEnd();
    if (endDialog_ && profile) {
        SetChildText(endDialog_, "game_score", FormatThousands(profile->score));
        SetChildText(endDialog_, "rank", profile->rank_name);
    }
    // The finished map stays until the player closes it; that close leads on.
    CBlackBlender::Stop();
}

void CGlobalMapHidingDialog::WorkOutLocationDone()
{
    locationDone_ = IsLocationDone(location_);
}

// Reached from Open and from the close of the end dialog. It either plays the end comics, whose
// close then finishes the location, or finishes it directly. Without map resources or a block it
// does nothing.
void CGlobalMapHidingDialog::ShowLocationEnd()
{
    const TPlayerBlockDesc* block = location_.FindPlayerBlock(CurrentPlayerIndex);
    if (!MapResources || !block) return;
    if (block->comics_end.empty()) {
        FinishLocation();
        return;
    }
    auto* comics = dynamic_cast<CComicsDialog*>(FindGuiControl(kLayoutHiding, "comics_dialog"));
    if (!comics) {
        // Nothing could show them, and nothing would close them: the location ends as if they had been seen.
        if (g_Hge)
            g_Hge->System_Log("The end comics of %s need \"comics_dialog\", which layout 2 lacks: the location "
                              "ends without them",
                              location_.TechName.c_str());
        FinishLocation();
        return;
    }
    ComicsOutsideFlowFlag = true;
    // The stage is set before the comics open, because OnEndComicsClosed ignores a close that
    // comes outside it. The pages also go in first, since comics opened without pages close again
    // at once.
    endStage_ = kEndComicsStage;
    comics->SetPages(block->comics_end, MapResources);
    comics->Open();
}

// The flag sends the next covered report to LeaveFinishedLocation instead of an ordinary close.
// CloseFinishedLocation does not wait for black; it runs right here.
void CGlobalMapHidingDialog::FinishLocation()
{
    CBlackBlender::Start(false, false);
    finishing_ = true;
    CloseFinishedLocation();
}

void CGlobalMapHidingDialog::OnEndComicsClosed()
{
    // The subscription hears the comics dialog close on other occasions too, and those must not
    // end the location.
    if (endStage_ != kEndComicsStage) return;
    FinishLocation();
    // While this value stands, Render lays a fully black backdrop over the map, so it does not
    // show again after the comics.
    PendingSceneAction = 3;
}

void CGlobalMapHidingDialog::Close(bool ok)
{
    // The result is only stored here; the dialog reports it once the screen is covered, so the map
    // stays in place during the fade.
    closeResult_ = ok;
    closedWithCancel_ = !ok;
    CBlackBlender::Start(false, false);
    // A cancelled map is not marked as seen.
    if (ok)
        if (GameFlow* flow = GameFlow::Active()) flow->MarkLocationSeen();
}

void CGlobalMapHidingDialog::OnScreenBlack()
{
    if (finishing_) {
        // Cleared before leaving, so a later covered report is not taken for a second end.
        finishing_ = false;
        LeaveFinishedLocation(location_);
        return;
    }
    // A map that closed itself (the map switched off) has reported already.
    if (IsVisible()) CXDialog::Close(closeResult_);
    // A pending 1 is kept for whoever set it; other values are dropped, including the 3 that holds
    // the black backdrop.
    if (PendingSceneAction != 1) PendingSceneAction = 0;
    if (GameParams.global_map) SetHudMapMode(false);
}

// Switches the HUD between map and play. The HUD as a whole follows MapShown in both modes, and
// children missing from the layout are passed over. The play branch does not undo everything:
// list_game, ButtonHint and ButtonSkip, hidden for the map, stay as they are.
void CGlobalMapHidingDialog::SetHudMapMode(bool mapMode)
{
    if (!hud_) return;
    hud_->SetVisible(MapShown());
    CBaseGui* c = nullptr;
    if (mapMode) {
        if ((c = hud_->GetChild("list_game"))) c->SetVisible(false);
        Show(hud_->GetChild("ButtonHint"), false, false);
        Show(hud_->GetChild("ButtonSkip"), false, false);
        if ((c = hud_->GetChild("ButtonPause"))) c->SetEnabled(false);
        Show(hud_->GetChild("ButtonMap"), false, false);
        if ((c = hud_->GetChild("place_desc"))) c->SetVisible(true);
        for (const char* name : {"HidingBackGround_add_ex", "HidingBackGround_add_re", "remaining_obj"})
            if ((c = hud_->GetChild(name))) c->SetVisible(false);
    } else {
        if ((c = hud_->GetChild("ButtonPause"))) c->SetEnabled(true);
        // Free play has no way back to the map from here, so the button is hidden and disabled
        // there even with the map switched on.
        const bool mapButton = GameParams.global_map && !FreePlayMode;
        Show(hud_->GetChild("ButtonMap"), mapButton, mapButton);
        if ((c = hud_->GetChild("place_desc"))) c->SetVisible(false);
        for (const char* name : {"HidingBackGround_add_ex", "HidingBackGround_add_re", "remaining_obj"})
            if ((c = hud_->GetChild(name))) c->SetVisible(true);
    }
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // In relax mode the time field carries the mode's name instead of a time; otherwise a missing
    // profile counts as 0 left.
    if (profile && profile->settings.relax_mode) {
        SetChildText(hud_, "text_time_left", TranslationTable::Translate("Relax Mode"));
    } else {
        const int left = profile ? profile->progress.GetLocationRecord(CurrentPlayerIndex).time_left : 0;
        SetChildText(hud_, "text_time_left",
                     FormatString("%s: %s", TranslationTable::Translate("Time").c_str(), FormatHms(left).c_str()));
    }
    SetChildText(hud_, "text_scores", FormatString("%s: %d", TranslationTable::Translate("Score").c_str(),
                                                   profile ? profile->score : 0));
}

void CGlobalMapHidingDialog::Update(float dt)
{
    CXDialog::Update(dt);
    AnimationManager::UpdateAnimation(arrowAnimation_, dt);
    AnimationManager::UpdateAnimation(hintAnimation_, dt);
    if (movie_) movie_->Update(dt);
    // With the map switched off an unfinished location passes straight through. The dialog closes
    // now and not at black, so the covered report that follows finds it hidden and does not close
    // it again.
    if (!GameParams.global_map && !FreePlayMode && !locationDone_) {
        CBlackBlender::Start(false, false);
        if (hud_) {
            SetChildText(hud_, "place_desc", "");
            hud_->SetVisible(true);
        }
        CXDialog::Close(true);
    }
    CBlackBlender::Update(dt);
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const hgeVector mouse(mx, my);
    // A press held since opening keeps buttonWasDown_ false. The update that sees it come up
    // clears this flag without counting a release, so the first click that counts is one both
    // begun and ended on the map.
    if (heldSinceOpen_) heldSinceOpen_ = down;
    const bool released = buttonWasDown_ && !down;
    buttonWasDown_ = down && !heldSinceOpen_;
    // The visibility test also catches the case above, where the map has just closed itself.
    if (!released || finishing_ || !IsVisible()) return;
    for (const TTransitionGlobalMap& passage : CurrentMapRoom.transitions) {
        if (!passage.destination_open || !passage.IsInClickCircle(mouse)) continue;
        // The room is saved in the profile before the rebuild, because BuildLocationMap reads it
        // from there. The rebuild replaces the very list this loop walks over, so the method has
        // to return right after it.
        CurrentMapRoomIndex = passage.dst_room;
        if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
            profile->progress.GetLocationRecord(CurrentPlayerIndex).map_room = CurrentMapRoomIndex;
        BuildLocationMap(CurrentLocation, LocationResources.get());
        return;
    }
    // A place that can be played now is chosen by its click: it becomes the block's sub-location in progress and
    // the map closes as with OK, which starts it.
    const TGlobalMapSub* place = PlaceAt(mx, my);
    if (!place || !place->open || !place->not_stopped_by_emotion || place->finished || locationDone_) return;
    // The choice is stored before the close, so it is already in place when the dialog reports OK.
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
        profile->progress.GetLocationRecord(CurrentPlayerIndex).active_sub_location = place->n;
    Close(true);
}

// Where places overlap, the first in the list wins. The pointer leads into CurrentMapRoom and must
// not be kept across a BuildLocationMap.
const TGlobalMapSub* CGlobalMapHidingDialog::PlaceAt(float x, float y) const
{
    const hgeVector point(x, y);
    for (const TGlobalMapSub& place : CurrentMapRoom.location)
        if (place.IsUnderMouse(point)) return &place;
    return nullptr;
}

// A closed place looks inactive even under the mouse, and a finished one does not light up. The
// reference points into the given place, which Render relies on when it remembers a font by its
// address.
const TStateGlobalSub& CGlobalMapHidingDialog::PlaceState(const TGlobalMapSub& place, bool mouseInside) const
{
    if (!place.open) return place.state_inactive;
    if (!place.finished && mouseInside) return place.state_over;
    return place.state_general;
}

void CGlobalMapHidingDialog::RenderPlaces(float alpha)
{
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const TGlobalMapSub* under = PlaceAt(mx, my);
    // The places fade against the black: a fader alpha of 255 leaves them 0 and invisible, while 0
    // leaves them 255. The clamp matters because a value outside 0 to 255 would not fit the
    // colour's top byte.
    const DWORD colour = static_cast<DWORD>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha) << 24 | 0x00FFFFFFu;
    for (const TGlobalMapSub& place : CurrentMapRoom.location) {
        hgeSprite* look = PlaceState(place, under == &place).looked_up_sprite;
        if (look) DrawSprite(look, place.position.x, place.position.y, 0.0f, 1.0f, 1.0f, colour);
        // Done places look done: the open look alone would invite a click that does nothing.
        const TTransitionGlobalMap& mark = place.transition;
        if (place.finished && mark.looked_up_sprite)
            DrawSprite(mark.looked_up_sprite, mark.sprite_position.x, mark.sprite_position.y, 0.0f, 1.0f, 1.0f, colour);
    }
}

void CGlobalMapHidingDialog::Render()
{
    // Nothing at all is drawn in this case, not even the fader.
    if (!MapShown() && !locationDone_) return;
    CXDialog::Render();
    RenderPlaces(255.0f - CBlackBlender::GetAlpha());
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const TGlobalMapSub* under = PlaceAt(mx, my);
    bool captioned = false;
    // One label serves the whole room: each place still to play overwrites it, so the last such
    // place in order keeps it. The second bound is needed because SetCaptions may give fewer
    // captions than there are places.
    for (size_t i = 0; i < CurrentMapRoom.location.size() && i < captions_.size(); ++i) {
        const TGlobalMapSub& place = CurrentMapRoom.location[i];
        const TStateGlobalSub& state = PlaceState(place, under == &place);
        if (place.finished || !place.not_stopped_by_emotion || !descLabel_) continue;
        // The font is compared by address and not by its text, which spares setting it again while
        // the same state is used. The address points into CurrentMapRoom, so it has to be
        // forgotten whenever the room is rebuilt.
        if (!state.font.empty() && &state.font != labelFont_) {
            descLabel_->SetFont(state.font);
            labelFont_ = &state.font;
        }
        descLabel_->SetText(captions_[i].c_str());
        descLabel_->SetPos(place.text_position.x, place.text_position.y);
        captioned = true;
    }
    // With every place done the label names none: it would keep the caption of the last place still to play. A
    // done place that has a caption of its own for that time says it instead (the last in order, as above), so a
    // map left with nothing to play still tells its player why.
    if (descLabel_ && !captioned) {
        descLabel_->SetText("");
        for (size_t i = 0; i < CurrentMapRoom.location.size() && i < finishCaptions_.size(); ++i) {
            const TGlobalMapSub& place = CurrentMapRoom.location[i];
            if (!place.finished || finishCaptions_[i].empty()) continue;
            descLabel_->SetText(finishCaptions_[i].c_str());
            descLabel_->SetPos(place.text_position.x, place.text_position.y);
        }
    }
    if (movie_) movie_->Render(nullptr);
    if (ShowsStageArrow()) {
        const hgeVector arrow = GlobalMapDesc.GetGlobalMapArrowPos(MapLevel());
        AnimationManager::RenderAnimation(arrowAnimation_, arrow.x, arrow.y, 0.0f);
    }
    CursorSet::SelectCursor(0);
    // The fade value moves whether or not the hint shows, but drawing depends on showHint_ alone:
    // a hint switched off vanishes at once, while the value still runs down to 0.
    MoveTowardValue(&hintFade_, showHint_ ? kHintFadeAlpha : 0.0f, kHintFadeSpeed);
    if (showHint_) {
        DrawBackdrop(hintFade_);
        AnimationManager::RenderAnimation(hintAnimation_, GameParams.pos_anim_hint.x, GameParams.pos_anim_hint.y, 0.0f);
        if (hintSprite_) DrawSprite(hintSprite_, GameParams.pos_spt_hint.x, GameParams.pos_spt_hint.y, 0.0f, 1.0f, 1.0f);
    }
    CBlackBlender::Render();
    // Set before the backdrop is drawn, so the black is already full in this frame. The backdrop
    // comes after the fader and covers everything above; with the map on top and no such action
    // pending, the shared alpha returns to 0.
    if (PendingSceneAction == 3) ModalBackdropAlpha = 255.0f;
    if (GetTopModalDialog() != this || PendingSceneAction == 3)
        DrawBackdrop(ModalBackdropAlpha);
    else
        ModalBackdropAlpha = 0.0f;
}
