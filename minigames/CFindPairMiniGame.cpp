/*
 * Plays a pairing game on the shared HiddenObjectWorld: Update turns each new press of the left
 * button into a selection or a pairing attempt, TryPair takes matching objects out of the world,
 * and the game is won when no object accepted by Counts remains. Which pairs are gone is not
 * recorded here, so the counting and checking methods walk the world's fields anew on each call.
 * Load and Restore set playable only after the partner check has passed, and without it no win is
 * reported.
 */
#include "CFindPairMiniGame.h"

#include <map>

#include "CBaseListBox.h"
#include "CText.h"
#include "CWorldObject.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameResult.h"
#include "HiddenObjectWorld.h"
#include "MiniGameTrace.h"
#include "ScenePlacer.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "ViewTransform.h"

namespace {

// The object must not be null, unlike in IsDecoration. An object without a description is neither
// counted nor a decoration, so it can be selected but does not hold up the win.
bool Counts(const CWorldObject* object)
{
    const THidingObjectDesc* description = object->GetDescription();
    return description && !description->decor;
}

bool IsDecoration(const CWorldObject* object)
{
    const THidingObjectDesc* description = object ? object->GetDescription() : nullptr;
    return description && description->decor;
}

}  // namespace

CFindPairMiniGame::CFindPairMiniGame()
{
    gameKind = GameKind::FindPairMiniGame;
}

bool CFindPairMiniGame::Init()
{
    CFindObject::Init();
    placeDesc.Init(*this);
    return true;
}

bool CFindPairMiniGame::Update(float dt)
{
    const bool flying = CBaseGame::Update(dt);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // The selection is kept from frame to frame while the world may lose the object, so it is
    // checked before anything below reads through the pointer.
    if (firstObject && !world.ContainsObject(firstObject)) firstObject = nullptr;
    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);

    hoveredObject = ObjectAtPoint(mx, my);
    // A decoration is treated as empty ground: it is not highlighted, and a click on it drops the
    // selection.
    if (IsDecoration(hoveredObject)) hoveredObject = nullptr;
    if (hoveredObject) hoveredObject->silhouetteRequest = true;
    // Only the frame in which the button goes down counts, so holding it does not repeat the
    // click. A second click on the selected object changes nothing.
    if (down && !lastLeftDown) {
        if (!hoveredObject)
            firstObject = nullptr;
        else if (!firstObject)
            firstObject = hoveredObject;
        else if (firstObject != hoveredObject)
            TryPair(hoveredObject, firstObject);
    }
    placeDesc.Show(*this);
    // TryPair has cleared firstObject by now if a pair was tried, so no removed object is touched
    // here.
    if (firstObject) firstObject->silhouetteRequest = true;
    allPaired = playable && IsAllPaired();
    // What is left to find, as the other find games count it: here the pairs.
    if (remainingText) remainingText->SetText(FormatString("%d", ObjectsLeft() / 2));
    lastLeftDown = down;
    return flying;
}

bool CFindPairMiniGame::Load(const TGame& game)
{
    // Cleared first, so that each early return leaves a game that cannot be won.
    playable = false;
    if (!CFindObject::Load(game)) {
        g_Hge->System_Log("Find pairs: cannot read the scene %s", game.path.c_str());
        return false;
    }
    std::string lonely;
    if (!EveryObjectHasAPartner(&lonely)) {
        g_Hge->System_Log("Find pairs: %s refused: \"%s\" has no partner", game.path.c_str(), lonely.c_str());
        return false;
    }
    return playable = true;
}

bool CFindPairMiniGame::SaveState(GameResult* result)
{
    if (!result) return false;
    CFindObject::SaveState(result);
    // Restore reads game_state alone, so the scene text is not needed to bring the game back.
    result->scene_state.clear();
    TraceMiniGame("minigame-state", result->game_state);
    return true;
}

bool CFindPairMiniGame::Restore(const GameResult& result, bool /*flag*/)
{
    playable = false;
    // Both checks below look at the world, so the saved scene has to be placed there before them.
    if (!LoadSceneStateFromBuffer(result.game_state.c_str())) return false;
    // A restored scene is judged as a loaded one: an object left without its partner could never be cleared.
    std::string lonely;
    if (!EveryObjectHasAPartner(&lonely)) {
        g_Hge->System_Log("Find pairs: %s refused: \"%s\" has no partner", result.spare_text.c_str(), lonely.c_str());
        return false;
    }
    // A scene saved with every pair taken was paid already: restored, it would be won again on its first frame.
    // Refused, so the flow deals it afresh.
    if (IsAllPaired()) {
        g_Hge->System_Log("Find pairs: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        return false;
    }
    return playable = true;
}

void CFindPairMiniGame::TryPair(CWorldObject* a, CWorldObject* b)
{
    if (!a || !b || a == b) return;
    // Two objects numbered 7 are removed and bring the pair score once; a 7 and a 4 both stay, at
    // no cost in points.
    if (a->hideMutexSecret == b->hideMutexSecret) {
        HiddenObjectWorld& world = HiddenObjectWorld::Instance();
        world.RemoveObjectWithEffect(a);
        world.RemoveObjectWithEffect(b);
        scoreTotal += kPairScore;
        AddScore(kPairScore, false);
    }
    firstObject = nullptr;
    hoveredObject = nullptr;
}

// Counts single objects; Update halves the result for the HUD, so 6 objects show as 3.
int CFindPairMiniGame::ObjectsLeft() const
{
    int left = 0;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (const CWorldObject* object : field.objects)
            if (Counts(object)) ++left;
    return left;
}

bool CFindPairMiniGame::IsAllPaired() const
{
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (const CWorldObject* object : field.objects)
            if (Counts(object)) return false;
    return true;
}

bool CFindPairMiniGame::EveryObjectHasAPartner(std::string* lonely) const
{
    // The first pass tallies the numbers and the second looks for a counting object whose tally is
    // 1: with 4, 4 and 7 the object numbered 7 is reported.
    std::map<int, int> numbers;
    const auto& fields = HiddenObjectWorld::Instance().Fields();
    for (const auto& [index, field] : fields)
        for (const CWorldObject* object : field.objects) ++numbers[object->hideMutexSecret];
    for (const auto& [index, field] : fields)
        for (const CWorldObject* object : field.objects) {
            // Passing Counts also proves that the description exists, which the name lookup below
            // relies on.
            if (!Counts(object) || numbers[object->hideMutexSecret] > 1) continue;
            *lonely = object->GetDescription()->name;
            return false;
        }
    return true;
}
