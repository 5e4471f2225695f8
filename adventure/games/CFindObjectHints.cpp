// The find game's hint, its markers on entrances and locked objects, its drawing, the progress text, and the
// scene it keeps as its saved state.
#include <algorithm>
#include <set>
#include <vector>

#include "CBaseListBox.h"
#include "CloseUpWindow.h"
#include "CFindObject.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "EntranceMarkers.h"
#include "FlyToInventory.h"
#include "GameFlowGlobals.h"
#include "GameResult.h"
#include "GuiEventRegistry.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "ScenePlacer.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"

namespace {

// Additive particles: colour multiplied, alpha added.
constexpr int kMarkerBlend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;
// Alpha 0x80 of 0xFF draws the part about half transparent, and the white colour leaves its
// picture untinted.
constexpr DWORD kHeldPartColour = 0x80FFFFFF;

// Owner and id form the particle's key in the registry. The result is null when no particle could
// be created, and callers then go without a marker.
ParticleSystem* FireMarker(const char* name, const void* owner, int id)
{
    ParticleSystem* marker = ParticleRegistry::CreateParticleEffect(name, owner, id, true);
    if (!marker) return nullptr;
    if (marker->info.sprite) marker->info.sprite->SetBlendMode(kMarkerBlend);
    marker->Fire();
    return marker;
}

// The middle of the object's description sprite, in world units; the object's position without one.
hgeVector SpriteCentre(const CWorldObject& object)
{
    hgeVector at = object.GetPosition();
    const THidingObjectDesc* desc = object.GetDescription();
    if (desc && desc->sprite_object) {
        // The position is taken as the picture's top left corner: at x 100 with a width of 80 the
        // middle is 140.
        at.x += desc->sprite_object->GetWidth() / 2.0f;
        at.y += desc->sprite_object->GetHeight() / 2.0f;
    }
    return at;
}

// Particles are drawn in screen units.
void MoveParticleToWorld(ParticleSystem* particle, const hgeVector& world, bool moveParticles)
{
    hgeVector screen;
    ViewTransform::WorldToScreen(&screen, &world);
    particle->MoveTo(screen.x, screen.y, moveParticles);
}

}  // namespace

CFindObject::~CFindObject()
{
    if (hintParticle) ParticleRegistry::ReleaseParticleEffect(hintParticle);
    hintParticle = nullptr;
    ReleaseEntranceMarkers();
    for (auto& [object, marker] : blockMarkers) ParticleRegistry::ReleaseParticleEffect(marker);
    blockMarkers.clear();
    revealedSecrets.clear();
    // Undoes the subscription made in Init. Without it a later inventory drop would call back with
    // a pointer to a destroyed game.
    GuiEventRegistry::RemoveListener(this);
}

void CFindObject::ReleaseEntranceMarkers()
{
    // Given back, so that a later game at this address does not find them under its keys.
    DropEntranceMarkers();
}

// A second hint restarts the three seconds and chooses anew. If no target is found the timer still
// runs, but Update and RenderOverlay skip the particle because they need a target.
void CFindObject::UseHint()
{
    if (IsComplete()) return;
    hintTimer = kHintSeconds;
    hintActive = 1;
    hintTarget = ChooseHintTarget();
    if (hintParticle) hintParticle->Fire();
}

CXDialog* CFindObject::WindowShowing(const CWorldObject& object)
{
    if (object.subSubLocation == 0) return nullptr;
    CXDialog* window = FindActiveSubSubLocationDialog();
    // The open window has to carry the object's own number; another window being open gives null.
    return window && GetSubSubLocationNumber(window) == object.subSubLocation ? window : nullptr;
}

bool CFindObject::ClickableNow(const CWorldObject& object)
{
    return object.subSubLocation == 0 || WindowShowing(object) != nullptr;
}

CWorldObject* CFindObject::ChooseHintTarget()
{
    std::set<std::string> types;
    // Limits the hint to the rows in use, and to those the list box really has. Several rows of
    // one type collapse into one entry of the set.
    const int rows = findListBox ? std::min(findListBox->GetItemCount(), activeRows) : 0;
    for (int row = 0; row < rows; ++row)
        if (const THidingObjectDesc* desc = RowDescription(row)) types.insert(desc->type);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::vector<CWorldObject*> candidates;
    for (const auto& [index, field] : world.Fields())
        for (CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescription();
            // Objects are entered one by one, so a listed type with three clickable objects is in
            // the draw three times.
            if (desc && types.count(desc->type) && ClickableNow(*object)) candidates.push_back(object);
        }
    // Has to come before the draw, whose upper bound would otherwise be -1.
    if (candidates.empty()) return nullptr;
    CWorldObject* target = candidates[static_cast<size_t>(RandomInt(0, static_cast<int>(candidates.size()) - 1, true))];
    // A hidden secret is shown through the object that reveals it.
    if (target->hideObjectMutex != 0)
        if (CWorldObject* revealer = world.FindByHideMutexSecret(target->hideObjectMutex);
            revealer && ClickableNow(*revealer))
            target = revealer;
    return target;
}

void CFindObject::OnGameStarted()
{
    WorldObjectSet entrances;
    CollectEntrances(&entrances);
    // The old markers go back before new ones are fired, because the new ones use the same owner
    // and the same ids from 1 up.
    ReleaseEntranceMarkers();
    int id = kFirstEntranceMarkerId;
    for (CWorldObject* entrance : entrances) {
        const THidingObjectDesc* desc = entrance->GetDescription();
        std::string name = kDefaultSubGameParticle;
        hgeVector offset(0, 0);
        for (const TSubGameDesc& entry : subGames)
            if (desc && entry.clk_object == desc->type) {
                // The first entry for the object's type decides. Its offset is used only together
                // with its own particle; the default particle stays on the middle of the picture.
                if (!entry.particle.empty()) {
                    name = entry.particle;
                    offset = entry.delta_pos;
                }
                break;
            }
        // Every entrance takes its id, marked or not.
        ParticleSystem* marker = FireMarker(name.c_str(), this, id++);
        if (!marker) continue;
        const hgeVector centre = SpriteCentre(*entrance);
        // Placed in world units without conversion, unlike the block markers, which Render
        // converts to screen units.
        marker->MoveTo(centre.x + offset.x, centre.y + offset.y);
        SetEntranceMarker(entrance, marker);
    }
}

void CFindObject::CreateBlockMarkers()
{
    if (!gameDesc) return;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::vector<CWorldObject*> locked;
    for (size_t i = 0; i < gameDesc->find_open_objects.size(); ++i) {
        const TBlockFindOpen& block = gameDesc->find_open_objects[i];
        // A block gets no marker once its find type has been counted by OnFound, or when none of
        // its locked objects is placed.
        if (foundCounts.count(block.find) || !world.CollectObjectsByType(block.open, &locked)) continue;
        if (ParticleSystem* marker =
                FireMarker(block.particle.c_str(), this, kFirstBlockMarkerId + static_cast<int>(i)))
            blockMarkers[locked.front()] = marker;
    }
}

void CFindObject::Render()
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // The held part may have left the world since it was picked up, so the pointer is looked up
    // before anything is read through it.
    if (heldPart && !world.ContainsObject(heldPart)) heldPart = nullptr;
    if (heldPart) {
        CursorSet::SelectCursor(kCursorNone);
        float x = 0, y = 0;
        GetVirtualMousePos(&x, &y);
        // The system pointer image is switched off while a part is held, so the default one is
        // drawn here by hand, beneath the part.
        DrawSprite(CursorSet::EntrySprite(kCursorDefault), x, y, heldPart->rotation, 1.0f, 1.0f);
        const THidingObjectDesc* desc = heldPart->GetDescription();
        if (hgeSprite* sprite = desc ? desc->sprite_object : nullptr) {
            float hotX = 0, hotY = 0;
            sprite->GetHotSpot(&hotX, &hotY);
            // Centres the picture on the pointer whatever its hot spot. With a width of 60, a hot
            // spot at 10 and the pointer at 200 it is drawn at 180, so unrotated it covers 170 to
            // 230.
            DrawSprite(sprite, x - sprite->GetWidth() / 2.0f + hotX, y - sprite->GetHeight() / 2.0f + hotY,
                       heldPart->rotation, 1.0f, 1.0f, kHeldPartColour);
        }
    } else {
        CursorSet::SelectCursor(cursorKind);
    }
    for (auto it = blockMarkers.begin(); it != blockMarkers.end();) {
        // A marked object that left the world takes its marker along.
        if (!world.ContainsObject(it->first)) {
            ParticleRegistry::ReleaseParticleEffect(it->second);
            // erase returns the next entry, so the loop continues without the increment that kept
            // entries get.
            it = blockMarkers.erase(it);
            continue;
        }
        MoveParticleToWorld(it->second, SpriteCentre(*it->first), false);
        it->second->Render();
        ++it;
    }
    RenderFlyToInventoryEffects();
}

void CFindObject::RenderOverlay()
{
    // A target that left the world, or whose close-up window was closed, is no longer shown.
    if (hintTarget && (!HiddenObjectWorld::Instance().ContainsObject(hintTarget) || !ClickableNow(*hintTarget)))
        hintTarget = nullptr;
    if (!hintParticle || !hintTarget) return;
    const THidingObjectDesc* desc = hintTarget->GetDescription();
    hgeSprite* sprite = desc ? desc->sprite_object : nullptr;
    if (!sprite) return;
    // GetHintAlpha is virtual, and a value outside 0 to 255 would not fit the top byte built
    // below. Alpha 128 gives 0x80FFFFFF.
    const int alpha = std::clamp(GetHintAlpha(), 0, 255);
    const DWORD colour = (static_cast<DWORD>(alpha) << 24) | 0x00FFFFFFu;
    hintParticle->info.fSizeStart = kHintParticleSize;
    const hgeVector at = hintTarget->GetPosition();
    if (WindowShowing(*hintTarget)) {
        // Drawn in the window this frame, the object stands where the window shows it, in screen units.
        const hgeVector centre = SpriteCentre(*hintTarget);
        hintParticle->MoveTo(centre.x, centre.y, true);
        hintParticle->Render(alpha);
        DrawSprite(sprite, at.x, at.y, hintTarget->rotation, 1.0f, 1.0f, colour);
        return;
    }
    MoveParticleToWorld(hintParticle, SpriteCentre(*hintTarget), true);
    hintParticle->Render(alpha);
    DrawSpriteAtWorld(sprite, at.x, at.y, hintTarget->rotation, 1.0f, 1.0f, colour);
}

std::string CFindObject::GetProgressText()
{
    // With findCount 12 and shownInstances 9 the text is "(3/12)". Update writes the same
    // shownInstances into the remaining-count text.
    return FormatString("(%d/%d)", findCount - shownInstances, findCount);
}

bool CFindObject::Load(const TGame& game)
{
    return LoadSceneStateFile(game.path.c_str());
}

namespace {

// The live scene as the text of a scene document; false when it cannot be captured.
bool CaptureScene(std::string* text)
{
    char* buffer = nullptr;
    int length = 0;
    if (!SaveSceneStateToBuffer(&buffer, &length)) return false;
    // Copied by length, so the buffer needs no closing null. The buffer belongs to this function
    // after a successful save and is freed once copied.
    text->assign(buffer, static_cast<size_t>(length));
    delete[] buffer;
    return true;
}

}  // namespace

bool CFindObject::SaveState(GameResult* result)
{
    std::string scene;
    // The capture is done before the result is touched, so a failure leaves the earlier states as
    // they were.
    if (!result || !CaptureScene(&scene)) return false;
    result->scene_state = scene;
    result->game_state = scene;
    return true;
}

bool CFindObject::SaveExtraState(GameResult* result)
{
    std::string scene;
    if (!result || !CaptureScene(&scene)) return false;
    result->extra_state = scene;
    return true;
}

// A game marked alone_game uses game_state in both cases. Otherwise a restart of a main game takes
// extra_state, and everything else, including a restarted sub-game, takes scene_state. Without a
// started record the game counts as not alone.
bool CFindObject::Restore(const GameResult& result, bool restart)
{
    const TGame* started = CurrentGameRecords.started;
    const bool alone = started && started->alone_game;
    const std::string* chosen = nullptr;
    if (restart && !isSubGame)
        chosen = alone ? &result.game_state : &result.extra_state;
    else
        chosen = alone ? &result.game_state : &result.scene_state;
    // An empty text returns false before the loader is called, so the live scene stays as it is.
    return !chosen->empty() && LoadSceneStateFromBuffer(chosen->c_str());
}
