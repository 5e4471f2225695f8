/*
 * Steps a set of picture dials by mouse clicks and checks them against their required states when
 * the HUD button is pressed. LoadDesc fills each dial with sprites and dresses the button; Update
 * and Render share current_state as the index of the picture shown. CanTurnTo is the common test
 * of whether a dial can be solved: HasContent applies it from state 0, and Restore from the saved
 * state. OnTemplateButton decides the win and otherwise starts wrongTryTimer, which Update runs
 * down and Render turns into a tint.
 */
#include "COpenSafeGame.h"

#include <algorithm>

#include "CBaseGui.h"
#include "CButton.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameResult.h"
#include "GoalPromts.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "ImageTools.h"
#include "MiniGameStateFormat.h"
#include "MiniGameTrace.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"

COpenSafeGame::COpenSafeGame()
{
    gameKind = GameKind::OpenSafeGame;
}

bool COpenSafeGame::Update(float dt)
{
    // Calls the game base directly, passing over the update steps of the word search and the
    // puzzle, whose boards are not used here.
    const bool flying = CBaseGame::Update(dt);
    if (placeDescText) placeDescText->SetVisible(true);
    if (wrongTryTimer > 0.0f) wrongTryTimer = std::max(0.0f, wrongTryTimer - dt);
    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    for (TSpriteStates& dial : wordsDesc.Sprites_Desc_States) {
        if (dial.sprites.empty()) continue;
        // A click may leave the index one past the last picture, so it is brought back to 0 before
        // use, here and in Render: with three pictures a dial goes 2, 3, then 0.
        if (dial.current_state < 0 || dial.current_state >= static_cast<int>(dial.sprites.size())) dial.current_state = 0;
        hgeSprite* sprite = dial.sprites[static_cast<size_t>(dial.current_state)];
        // The hit test wants the mouse relative to the dial: a mouse at (310, 220) over a dial at
        // (300, 200) gives (10, 20).
        const hgeVector at(mx - dial.position.x, my - dial.position.y);
        if (sprite && down && !lastLeftDown && SpriteHitTest(sprite, &at, 0.0f, kDialAlphaThreshold, false))
            ++dial.current_state;
    }
    // Stored after the loop, so that each dial is tested against the same press; where two dials
    // overlap, both step.
    lastLeftDown = down;
    return flying;
}

void COpenSafeGame::Render()
{
    const DWORD colour = wrongTryTimer > 0.0f ? kWrongTryColour : 0xFFFFFFFFu;
    for (TSpriteStates& dial : wordsDesc.Sprites_Desc_States) {
        if (dial.sprites.empty()) continue;
        if (dial.current_state < 0 || dial.current_state >= static_cast<int>(dial.sprites.size())) dial.current_state = 0;
        DrawSprite(dial.sprites[static_cast<size_t>(dial.current_state)], dial.position.x, dial.position.y, 0.0f,
                   1.0f, 0.0f, colour);
    }
}

void COpenSafeGame::OnTemplateButton()
{
    // An opened safe stays open: a press after the win would try it again and run its goals a second time.
    if (finished) return;
    // Starts from playable and is cleared by the first dial that differs. With no dials a playable
    // safe therefore opens at once, while an unplayable one returns below without a sound or a red
    // flash.
    finished = playable;
    for (const TSpriteStates& dial : wordsDesc.Sprites_Desc_States)
        if (dial.current_state != dial.need_state) finished = false;
    if (!playable) return;
    TraceMiniGame("safe-tried", finished ? "1" : "0");
    if (finished) {
        FireGoalPromts(*this);
        return;
    }
    PlayGuiSound(kWrongTrySound);
    wrongTryTimer = kWrongTryShowTime;
}

bool COpenSafeGame::LoadDesc(const char* path)
{
    const bool loaded = CFindWords::LoadDesc(path);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (TSpriteStates& dial : wordsDesc.Sprites_Desc_States) {
        dial.sprites.clear();
        // A missing picture still takes its slot as null, so the positions in sprites keep
        // matching the state numbers.
        for (const std::string& name : dial.States) dial.sprites.push_back(world.GetSprite(name.c_str()));
    }
    templateButton = FindGuiControl(kLayoutHiding, kTemplateButtonName);
    if (loaded && templateButton) {
        templateButton->Release();
        // The order gives the image sets their numbers, with the inactive picture as set 0, the
        // one selected below for a control that is not a CButton.
        for (const std::string* name : {&desc.inactive_image, &desc.active_image, &desc.over_image})
            templateButton->AddSprite(world.GetSprite(name->c_str()));
        // The first picture shows at once, as the button's normal look.
        if (auto* button = dynamic_cast<CButton*>(templateButton))
            button->SetState(CButton::kStateNormal);
        else
            templateButton->SetImageSet(0);
        const hgeVector at = desc.field_data.position;
        templateButton->SetPos2(at.x, at.y);
        templateButton->SetVisible(true);
        templateButton->SetEnabled(true);
    }
    return loaded;
}

bool COpenSafeGame::Restore(const GameResult& result, bool /*flag*/)
{
    playable = false;
    if (!LoadDesc(result.spare_text.c_str())) return false;
    if (!Deserialize(result.game_state.c_str()) || !AcceptContent(result.spare_text)) return false;
    // AcceptContent has judged the dials from state 0 only. A saved dial may stand beyond a gap:
    // with picture 2 missing and state 1 required, it gets there from 0 but not from 2.
    for (const TSpriteStates& dial : wordsDesc.Sprites_Desc_States) {
        if (CanTurnTo(dial, dial.current_state)) continue;
        g_Hge->System_Log("Mini-game: the saved dials of %s can no longer open the safe", result.spare_text.c_str());
        return false;
    }
    // Dials saved at the combination are those of a safe opened and paid (the program left during its level
    // end): restored, one press would open it and pay again. Refused, so the flow deals it afresh.
    const std::vector<TSpriteStates>& dials = wordsDesc.Sprites_Desc_States;
    // The empty check is needed because all_of is true for an empty list; a safe without dials
    // would otherwise be refused as already won.
    if (!dials.empty() &&
        std::all_of(dials.begin(), dials.end(), [](const TSpriteStates& d) { return d.current_state == d.need_state; })) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        return false;
    }
    return playable = true;
}

bool COpenSafeGame::Serialize(std::string* text)
{
    TSerializeIntArray state;
    for (const TSpriteStates& dial : wordsDesc.Sprites_Desc_States) state.int_array.push_back(dial.current_state);
    return WriteMiniGameState(state, text);
}

// States are matched to dials by position. Surplus numbers are ignored, and dials without a number
// keep the state they have. Ranges are not checked here; CanTurnTo, Update and Render treat an
// index outside the pictures as 0.
bool COpenSafeGame::Deserialize(const char* text)
{
    TSerializeIntArray state;
    if (!ReadMiniGameState(text, &state)) return false;
    std::vector<TSpriteStates>& dials = wordsDesc.Sprites_Desc_States;
    for (size_t k = 0; k < dials.size() && k < state.int_array.size(); ++k) dials[k].current_state = state.int_array[k];
    return true;
}

// Follows the clicks for at most one full round. With four pictures, from 3 to a required 2, it
// passes 3, 0, 1 and 2. A required state outside the pictures is never met, so the result is
// false.
bool COpenSafeGame::CanTurnTo(const TSpriteStates& dial, int from)
{
    // A dial without pictures is neither drawn nor turned: it keeps the state it has.
    const int count = static_cast<int>(dial.sprites.size());
    if (count == 0) return from == dial.need_state;
    int state = from < 0 || from >= count ? 0 : from;
    for (int step = 0; step < count; ++step) {
        // Tested before the picture, so a dial may end on a state whose picture is missing; it
        // only cannot leave it.
        if (state == dial.need_state) return true;
        // A state without its picture cannot be clicked on: the dial stops there.
        if (!dial.sprites[static_cast<size_t>(state)]) return false;
        state = (state + 1) % count;
    }
    return false;
}

bool COpenSafeGame::HasContent(std::string* reason) const
{
    if (!templateButton) {
        *reason = "no control \"template_btn\" opens the safe";
        return false;
    }
    // Pictures that are missing only leave their states undrawn; a safe is refused when it cannot open.
    for (const TSpriteStates& dial : wordsDesc.Sprites_Desc_States) {
        if (CanTurnTo(dial, 0)) continue;
        *reason = "a dial cannot be turned to its required state " + std::to_string(dial.need_state);
        return false;
    }
    return true;
}
