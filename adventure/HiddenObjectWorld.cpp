/*
 * Owns the objects placed in a scene, keeps them in rectangular fields, and updates, draws and
 * picks them. Objects enter through CreateWorldObject. Leaving is usually staged: a removal call
 * puts the object in a waiting set, and Update destroys what waits after its walks are over.
 * Destroy takes an object out of the sets before deleting it, because their order reads the
 * object. Render and ObjectAtPoint fill the same draw-order buckets and walk them in opposite
 * directions, so what is drawn later is asked earlier.
 */
#include "HiddenObjectWorld.h"

#include <algorithm>


#include "CAnimWorldObject.h"
#include "CGuiWorldObject.h"
#include "CMovieWorldObject.h"
#include "CSpriteWorldObject.h"
#include "CXDialog.h"
#include "CloseUpWindow.h"
#include "EntranceMarkers.h"
#include "Match3CellMaker.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "hgeResourceManager.h"

HiddenObjectWorld& HiddenObjectWorld::Instance()
{
    // The marker map is made first so that it outlives the world, which empties it when it is destroyed.
    (void)EntranceMarkers();
    static HiddenObjectWorld world;
    return world;
}

HiddenObjectWorld::HiddenObjectWorld() = default;

HiddenObjectWorld::~HiddenObjectWorld()
{
    ResetForTesting();
}

void HiddenObjectWorld::ResetForTesting()
{
    ClearFields();
    ReleaseLocation();
    overlay_.clear();
    marked_.clear();
    globalObjects_.clear();
    partOwners_.clear();
    glassView = false;
    drawnWindow_ = nullptr;
}

// --- Placement and fields ---

WorldField* HiddenObjectWorld::AddLayer(const TWorldField& record)
{
    // Indexing creates the field when it is new; an existing one keeps its place and gets the new
    // rectangle.
    WorldField& field = fields_[record.index];
    field.index = record.index;
    field.left = record.rect.left;
    field.top = record.rect.top;
    field.right = record.rect.right;
    field.bottom = record.rect.bottom;
    // A scene text placed over a live scene replaces the objects of the fields it names: the world owns them,
    // so emptying the field destroys them.
    if (!field.objects.empty()) {
        // Works on a copy, because Destroy erases from the field's set.
        const std::vector<CWorldObject*> placed(field.objects.begin(), field.objects.end());
        for (CWorldObject* object : placed) Destroy(object);
        ClearStaleLinks();
    }
    return &field;
}

// The edges count as inside, so a point on a border shared by two fields belongs to whichever
// comes first in the walk.
WorldField* HiddenObjectWorld::FieldRectAt(float x, float y)
{
    for (auto& [index, field] : fields_)
        if (field.left <= x && x <= field.right && field.top <= y && y <= field.bottom) return &field;
    return nullptr;
}

WorldField* HiddenObjectWorld::FindField(int index)
{
    auto it = fields_.find(index);
    return it == fields_.end() ? nullptr : &it->second;
}

CWorldObject* HiddenObjectWorld::CreateWorldObject(const char* name, int objectType, WorldField* field, int layer,
                                                   bool loopFlag)
{
    if (!name || !field) return nullptr;
    // May be null: movies and GUI objects do without a description, and only the other types
    // insist on one.
    THidingObjectDesc* desc = GetDescription(name);
    // Holds the object until it is ready, so a failed initialisation destroys it on return.
    std::unique_ptr<CWorldObject> object;
    bool ready = false;
    switch (objectType) {
    case WorldObjectType::Sprite:
    case WorldObjectType::Animated:
    case WorldObjectType::Match3Cell:
        if (!desc) return nullptr;
        if (objectType == WorldObjectType::Sprite)
            object = std::make_unique<CSpriteWorldObject>();
        else if (objectType == WorldObjectType::Animated)
            object = std::make_unique<CAnimWorldObject>();
        else
            object.reset(MakeMatch3Cell());
        ready = object->InitFromDescription(desc);
        break;
    case WorldObjectType::Movie: {
        auto movie = std::make_unique<CMovieWorldObject>();
        // Set before InitByName, which is where the movie reads the flag.
        movie->SetLoop(loopFlag);
        ready = movie->InitByName(name);
        object = std::move(movie);
        break;
    }
    case WorldObjectType::Gui:
        object = std::make_unique<CGuiWorldObject>();
        ready = object->InitByName(name);
        break;
    default:
        return nullptr;
    }
    if (!ready) return nullptr;
    // From here on the field's set holds the raw pointer and the world is responsible for deleting
    // it.
    CWorldObject* placed = object.release();
    field->objects.insert(placed);
    placed->type = objectType;
    const bool byName = objectType == WorldObjectType::Movie || objectType == WorldObjectType::Gui;
    // The layer argument counts only for movies and GUI objects. The other types take their
    // description's layer, and desc cannot be null for them because their case returned early
    // without one.
    placed->renderOrder = byName ? layer : desc->layer;
    placed->initialRenderOrder = placed->renderOrder;
    return placed;
}

CWorldObject* HiddenObjectWorld::CreateSpriteObjectAt(const char* name, float x, float y)
{
    WorldField* field = FieldRectAt(x, y);
    if (!field) return nullptr;
    // The -1 is never used as a layer, since a sprite takes its description's.
    CWorldObject* object = CreateWorldObject(name, WorldObjectType::Sprite, field, -1, false);
    if (object) object->SetPosition(x, y);
    return object;
}

void HiddenObjectWorld::ReassignObjectField(CWorldObject* object)
{
    if (!object) return;
    const hgeVector at = object->GetPosition();
    WorldField* under = FieldRectAt(at.x, at.y);
    if (!under) {
        // An object lying outside the fields is destroyed, so the caller must not use its pointer
        // afterwards without asking FindObject.
        DeleteObject(object);
        return;
    }
    WorldField* holder = FieldOf(object);
    // An object held by no field, such as one fading out, is left as it is and not placed again.
    if (holder == under || !holder) return;
    holder->objects.erase(object);
    under->objects.insert(object);
}

WorldField* HiddenObjectWorld::FieldOf(const CWorldObject* object)
{
    if (!object) return nullptr;
    auto* key = const_cast<CWorldObject*>(object);
    // The set lookup reads the object's serial, so the object must still be alive; FindObject is
    // the one for doubtful pointers.
    for (auto& [index, field] : fields_)
        if (field.objects.count(key)) return &field;
    return nullptr;
}

// Visits the placed objects field by field until the visitor returns false. The sets are walked
// directly, so a visitor must not add or remove placed objects.
template <class Visit>
void HiddenObjectWorld::ForEachPlaced(Visit visit) const
{
    for (const auto& [index, field] : fields_)
        for (CWorldObject* object : field.objects)
            if (!visit(object)) return;
}

// --- Queries ---

// Compared by address, never through the identity order: the caller's pointer may be one the world destroyed.
CWorldObject* HiddenObjectWorld::FindObject(const CWorldObject* object) const
{
    if (!object) return nullptr;
    for (const auto& [index, field] : fields_)
        for (CWorldObject* placed : field.objects)
            if (placed == object) return placed;
    return nullptr;
}

bool HiddenObjectWorld::HasMarkedObject(const CWorldObject* object) const
{
    // Also compares addresses only, so a pointer to a destroyed object can be asked about.
    return object && std::find(marked_.begin(), marked_.end(), object) != marked_.end();
}

CWorldObject* HiddenObjectWorld::FindByHideMutexSecret(int n) const
{
    CWorldObject* found = nullptr;
    // The comma expression stores the match and yields false, which stops the walk at the first
    // one.
    ForEachPlaced([&](CWorldObject* o) { return o->hideMutexSecret == n ? (found = o, false) : true; });
    return found;
}

CWorldObject* HiddenObjectWorld::FindByReceiverMutex(int n) const
{
    CWorldObject* found = nullptr;
    ForEachPlaced([&](CWorldObject* o) { return o->receiverMutex == n ? (found = o, false) : true; });
    return found;
}

void HiddenObjectWorld::CollectByHideObjectMutex(int n, WorldObjectSet* out) const
{
    if (!out) return;
    ForEachPlaced([&](CWorldObject* o) {
        // Adds to what the caller's set already holds; CollectRevealedSecrets clears it first.
        if (o->hideObjectMutex == n) out->insert(o);
        return true;
    });
}

void HiddenObjectWorld::CollectRevealedSecrets(WorldObjectSet* out) const
{
    if (!out) return;
    out->clear();
    CollectByHideObjectMutex(-1, out);
}

bool HiddenObjectWorld::CollectObjectsByType(const std::string& typeName, std::vector<CWorldObject*>* out) const
{
    if (typeName.empty() || !out) return false;
    out->clear();
    ForEachPlaced([&](CWorldObject* o) {
        const THidingObjectDesc* desc = o->GetDescription();
        if (desc && desc->type == typeName) out->push_back(o);
        return true;
    });
    return !out->empty();
}

bool HiddenObjectWorld::CollectObjectsByDescription(const THidingObjectDesc* desc,
                                                    std::vector<CWorldObject*>* out) const
{
    if (!desc || !out) return false;
    out->clear();
    ForEachPlaced([&](CWorldObject* o) {
        if (o->GetDescription() == desc) out->push_back(o);
        return true;
    });
    return !out->empty();
}

// --- Removal ---

void HiddenObjectWorld::RemoveObject(CWorldObject* object)
{
    if (!object) return;
    // Out of its field at once, so it is no longer picked or drawn from there, but deleted only
    // when Update reaches DestroyLeavingObjects.
    if (WorldField* field = FieldOf(object)) field->objects.erase(object);
    removal_.insert(object);
}

void HiddenObjectWorld::RemoveObjectWithEffect(CWorldObject* object)
{
    if (!object) return;
    object->StartFoundEffect();
    // The fading set keeps the object updated and drawn after it has left its field, until its
    // effect ends and queues it for removal.
    fading_.insert(object);
    if (WorldField* field = FieldOf(object)) field->objects.erase(object);
}

void HiddenObjectWorld::ScheduleDelete(CWorldObject* object)
{
    // Unlike RemoveObject, this leaves the object in its field until it is destroyed.
    if (object) deferred_.insert(object);
}

void HiddenObjectWorld::DrawOnTop(CWorldObject* object)
{
    if (object) overlay_.insert(object);
}

void HiddenObjectWorld::RemoveCollectedObjects(const std::map<std::string, std::set<std::string>>& collected)
{
    ForEachPlaced([&](CWorldObject* o) {
        const THidingObjectDesc* desc = o->GetDescription();
        if (!desc) return true;
        for (const auto& [owner, names] : collected)
            if (names.count(desc->name)) {
                // Only queued: erasing it from its field here would break the walk in progress.
                // Destroy takes it out of the field later. The owner's name plays no part in the
                // match.
                removal_.insert(o);
                break;
            }
        return true;
    });
}

bool HiddenObjectWorld::DestroyedInWalk(const CWorldObject* object) const
{
    return std::find(destroyedInWalk_.begin(), destroyedInWalk_.end(), object) != destroyedInWalk_.end();
}

void HiddenObjectWorld::Destroy(CWorldObject* object)
{
    // Noted by address while Update is walking, so that its copied list does not lead it to a
    // deleted object.
    if (walking_) destroyedInWalk_.push_back(object);
    // Every erase must come before the delete, because finding the object in a set reads its
    // serial.
    if (WorldField* field = FieldOf(object)) field->objects.erase(object);
    overlay_.erase(object);
    removal_.erase(object);
    deferred_.erase(object);
    fading_.erase(object);
    marked_.erase(object);
    after_.erase(object);
    // Markers are keyed by address, so one left behind could show up on a later object allocated
    // at the same place.
    DropEntranceMarker(object);
    delete object;
}

void HiddenObjectWorld::ClearStaleLinks()
{
    // FindObject compares addresses, so a link to a deleted object is cleared without being read.
    // A link to a living object that has left the fields is cleared too.
    for (auto& [index, field] : fields_)
        for (CWorldObject* object : field.objects)
            if (object->link && !FindObject(object->link)) object->link = nullptr;
}

void HiddenObjectWorld::DeleteObject(CWorldObject* object)
{
    if (!object) return;
    // Only placed objects are destroyed; for one that is fading out, or already gone, nothing is
    // deleted.
    if (FindObject(object)) Destroy(object);
    ClearStaleLinks();
}

void HiddenObjectWorld::DeleteRevealedSecrets()
{
    WorldObjectSet revealed;
    CollectRevealedSecrets(&revealed);
    // Walks a separate set, so the deletions do not disturb it.
    for (CWorldObject* object : revealed) DeleteObject(object);
}

void HiddenObjectWorld::ClearFields()
{
    for (auto& [index, field] : fields_) {
        // Copied first: destroying takes the object out of the set being walked.
        const std::vector<CWorldObject*> placed(field.objects.begin(), field.objects.end());
        for (CWorldObject* object : placed) Destroy(object);
    }
    fields_.clear();
    DropEntranceMarkers();
}

void HiddenObjectWorld::DestroyLeavingObjects()
{
    // Copied first, because Destroy erases from removal_ and deferred_ as it goes.
    walk_.assign(removal_.begin(), removal_.end());
    for (CWorldObject* object : walk_) {
        Destroy(object);
        ClearStaleLinks();
    }
    walk_.clear();
    // An object waiting in both sets is deleted once: destroying it above also took it out of
    // deferred_.
    for (CWorldObject* object : deferred_)
        if (!removal_.count(object)) walk_.push_back(object);
    for (CWorldObject* object : walk_) {
        Destroy(object);
        ClearStaleLinks();
    }
    walk_.clear();
}

// --- Per frame ---

void HiddenObjectWorld::Update(float dt)
{
    // Objects may leave their field or set while they are updated, and an update may destroy another object:
    // the walk goes over a copy and skips what has left. What was destroyed is skipped by its address before
    // the sets are asked, since their order reads the object.
    walking_ = true;
    for (auto& [index, field] : fields_) {
        // Objects created during the walk are not in the copy, so they get their first update in a
        // later pass.
        walk_.assign(field.objects.begin(), field.objects.end());
        destroyedInWalk_.clear();
        for (CWorldObject* object : walk_)
            if (!DestroyedInWalk(object) && field.objects.count(object)) object->Update(dt);
    }
    walk_.assign(fading_.begin(), fading_.end());
    destroyedInWalk_.clear();
    for (CWorldObject* object : walk_)
        if (!DestroyedInWalk(object) && fading_.count(object)) object->Update(dt);
    // Turned off before the waiting objects are destroyed: no copied list depends on the record of
    // addresses any more.
    walking_ = false;
    destroyedInWalk_.clear();
    walk_.clear();
    DestroyLeavingObjects();
    // Rebuilt as a snapshot of what is placed now. HasMarkedObject answers from it, so an object
    // created after this is not marked until the next Update.
    marked_.clear();
    ForEachPlaced([this](CWorldObject* o) {
        marked_.insert(o);
        return true;
    });
    removal_.clear();
    deferred_.clear();
}

void HiddenObjectWorld::Render()
{
    // Published for the length of this draw: sprites read it to place themselves inside the
    // window. It is set back to null at the end.
    drawnWindow_ = FindActiveSubSubLocationDialog();
    const int windowNumber = drawnWindow_ ? GetSubSubLocationNumber(drawnWindow_) : -1;
    for (auto& [key, list] : buckets_) list.clear();
    after_.clear();
    ForEachPlaced([&](CWorldObject* o) {
        // An object can run its found effect while still in its field; it is held back and drawn
        // above the buckets, skipping the hiding rules below.
        if (o->effectMode == CWorldObject::kFoundEffect) {
            after_.insert(o);
            return true;
        }
        if ((o->hideType == 1 && !glassView) || o->receiverMutex > 0 || o->hideObjectMutex > 0) return true;
        if (o->hideObjectMutex == -1 && o->secretTimer < kSecretFadeSeconds) {
            // Turns the time since the delay into an alpha: a fraction of 0.5 gives 0.5 * 100 *
            // 2.55 = 127.5. During the delay the result is negative and becomes 0, so the secret
            // stays invisible at first.
            const float faded = (o->secretTimer - kSecretFadeDelay) / kSecretFadeSeconds * 100.0f * 2.55f;
            o->alpha = faded < 0 ? 0.0f : faded;
        }
        // Close-up objects share one order value and ignore their own renderOrder; within a list
        // they keep the order of the walk.
        buckets_[o->subSubLocation != 0 ? kCloseUpObjectsOrder : o->renderOrder].push_back(o);
        return true;
    });
    for (auto& [key, list] : buckets_)
        for (CWorldObject* object : list)
            if (object->subSubLocation == 0 || (drawnWindow_ && windowNumber == object->subSubLocation))
                object->Render();
    for (CWorldObject* object : after_) object->Render();
    // Drawn from a copy, so a change to the set during a draw does not break the loop.
    walk_.assign(fading_.begin(), fading_.end());
    for (CWorldObject* object : walk_) object->Render();
    walk_.assign(overlay_.begin(), overlay_.end());
    for (CWorldObject* object : walk_) object->Render();
    walk_.clear();
    after_.clear();
    // DrawOnTop lasts for one draw and must be asked for again before the next.
    overlay_.clear();
    drawnWindow_ = nullptr;
}

CWorldObject* HiddenObjectWorld::ObjectAtPoint(float x, float y)
{
    const hgeVector screen(x, y);
    hgeVector world;
    ViewTransform::ScreenToWorld(&world, &screen);
    // The field is chosen by the point in the scene even for close-up objects, so an object held
    // by a different field is not considered.
    WorldField* field = FieldRectAt(world.x, world.y);
    if (!field) return nullptr;
    CXDialog* window = FindActiveSubSubLocationDialog();
    const int windowNumber = window ? GetSubSubLocationNumber(window) : -1;
    for (auto& [key, list] : buckets_) list.clear();
    for (CWorldObject* object : field->objects) {
        const bool inWindow = object->subSubLocation != 0;
        if (inWindow && !(window && windowNumber == object->subSubLocation)) continue;
        // Animated objects are never picked, and they do not block what lies under them.
        if (object->type == WorldObjectType::Animated) continue;
        buckets_[inWindow ? kCloseUpObjectsOrder : object->renderOrder].push_back(object);
    }
    CWorldObject* hit = nullptr;
    // Backwards through orders and lists, so the object drawn last gets the first chance to
    // answer.
    for (auto bucket = buckets_.rbegin(); bucket != buckets_.rend() && !hit; ++bucket)
        for (auto it = bucket->second.rbegin(); it != bucket->second.rend(); ++it) {
            CWorldObject* object = *it;
            // Close-up objects are tested relative to the window: a screen x of 500 with the
            // window at 200 is tested as 300. The window cannot be null here, since without one no
            // such object was put in a bucket.
            const bool answered = object->subSubLocation != 0
                                      ? object->HitTest(x - window->GetX(), y - window->GetY())
                                      : object->HitTest(world.x, world.y);
            if (answered) {
                hit = object;
                break;
            }
        }
    // Emptied so that no pointers stay behind to objects that may be destroyed before the next
    // use.
    for (auto& [key, list] : buckets_) list.clear();
    return hit;
}

void InstallHiddenObjectWorldDrawing()
{
    HiddenObjectWorldHooks hooks;
    // The instance is looked up when the hook runs, so installing the hook does not itself need
    // the world to exist.
    hooks.render = [] { HiddenObjectWorld::Instance().Render(); };
    InstallHiddenObjectWorldHooks(hooks);
}
