/*
 * Lets many instances play through the same shared part animations by keeping each one's playback
 * position in an AnimationState. An update or draw loads that state into the declaration and its
 * part, works there and saves the result back, so the shared part shows one instance at a time.
 * Handles lead to keys and keys to states, while spawned animations keep a master state that is
 * copied into the state map for every pass. Instances hold raw declaration pointers, so they are
 * cleared before the declarations go.
 */
#include "AnimationManager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <tinyxml.h>

#include "FrameAnimation.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "XmlDocument.h"
#include "hgeSprite.h"

bool AnimationKey::operator<(const AnimationKey& other) const
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise and a map key needs.
    const std::less<const void*> before;
    if (owner != other.owner) return before(owner, other.owner);
    if (id != other.id) return id < other.id;
    return before(declaration, other.declaration);
}

namespace {

// Holds the master state of a spawned animation. The entry under the same key in the state map is
// a working copy, overwritten from here before each update and draw.
struct SpawnedAnimation {
    AnimationState state;
    bool ended = false;  // its part stopped at its own last update
};

struct ManagerState {
    // The transparent comparator lets a name be looked up as a string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<AnimationDeclaration>, std::less<>> declarations;
    std::map<AnimationKey, AnimationState> states;
    std::map<AnimationKey, SpawnedAnimation> spawned;
    int spawnCounter = AnimationManager::kFirstSpawnId;
    std::vector<AnimationRenderRecord> renderQueue;
    int handleCounter = 0;
    std::map<AnimationHandle, AnimationKey> instances;
    // Belongs to the latest UpdateParts call, whichever instance that was for.
    bool sequenceFinished = false;
};

ManagerState g_manager;

// Handle instances are owned by the manager.
const void* ManagerOwner()
{
    // Any non-null address would pass GetOrCreateState; the manager's own keeps handle keys apart
    // from keys with another owner.
    return &g_manager;
}

int WithDirection(int mode, bool forward)
{
    // Only the reverse bit changes; looping and other mode bits pass through.
    return forward ? (mode & ~HGEANIM_REV) : (mode | HGEANIM_REV);
}

AnimationState* Find(const AnimationKey& key)
{
    // Map entries do not move, so the pointer survives insertions and lasts until this key is
    // erased.
    auto it = g_manager.states.find(key);
    return it == g_manager.states.end() ? nullptr : &it->second;
}

const AnimationKey* FindInstance(AnimationHandle handle)
{
    if (handle == kNoAnimation) return nullptr;
    auto it = g_manager.instances.find(handle);
    return it == g_manager.instances.end() ? nullptr : &it->second;
}

FrameAnimation* CurrentPart(const AnimationState& state)
{
    // Uses the part index of the state, not currentPart of the declaration, which may still belong
    // to another instance.
    return state.declaration ? state.declaration->Part(state.part) : nullptr;
}

// A fresh state at the start of the first part, which is started; false when that part is missing.
bool InitState(AnimationDeclaration* declaration, AnimationState* state)
{
    FrameAnimation* first = declaration ? declaration->Part(0) : nullptr;
    if (!first) return false;
    first->Play();
    // Read after Play, so that the state takes over the frame and timers of a part that has just
    // been started.
    const FrameAnimation::Playback p = first->GetPlayback();
    *state = AnimationState();
    state->sinceLastFrame = p.sinceLastFrame;
    state->frame = p.frame;
    state->delayCountdown = p.delayCountdown;
    // With three parts, a first part in reverse mode gives part 2, otherwise part 0.
    state->part = (first->GetMode() & HGEANIM_REV) ? declaration->PartCount() - 1 : 0;
    state->declaration = declaration;
    return true;
}

void LoadState(const AnimationState& state)
{
    // Puts the instance's position into the shared objects that UpdateParts and the render
    // functions read. It has to run before either of them, or they would work on whatever instance
    // was loaded last.
    AnimationDeclaration* d = state.declaration;
    FrameAnimation* part = CurrentPart(state);
    if (!part) return;
    // Starting comes before the position is written, so that Play cannot disturb the restored
    // frame and timers.
    if (state.playing && !part->IsPlaying()) part->Play();
    // Only the three fields kept per instance are replaced; anything else in the playback data
    // stays as the part has it.
    FrameAnimation::Playback p = part->GetPlayback();
    p.sinceLastFrame = state.sinceLastFrame;
    p.frame = state.frame;
    p.delayCountdown = state.delayCountdown;
    d->currentPart = state.part;
    d->forward = state.forward;
    part->SetPlayback(p);
}

// The playing flag stays with the state: a part that stopped is started again at the next load.
void SaveState(AnimationState* state)
{
    AnimationDeclaration* d = state->declaration;
    // Taken from the declaration because UpdateParts may have moved on to another part. It is
    // stored even when that part is missing; CurrentPart then gives null and the instance is
    // neither stepped nor drawn.
    state->part = d->currentPart;
    FrameAnimation* part = d->Part(state->part);
    if (!part) return;
    const FrameAnimation::Playback p = part->GetPlayback();
    state->sinceLastFrame = p.sinceLastFrame;
    state->frame = p.frame;
    state->forward = d->forward;
    state->delayCountdown = p.delayCountdown;
}

// The part's sprite at another size without touching the part: its own size steps it through its strip.
class FrameSizedSprite : public hgeSprite {
public:
    // Copies the sprite half of the part, including the texture cut it has at that moment, so the
    // cut must be set on the part before the copy is made.
    FrameSizedSprite(const hgeSprite& part, float w, float h) : hgeSprite(part)
    {
        width = w;
        height = h;
    }
};

// The current frame cut to w x h texture pixels from its corner and drawn at that size (the declaration's frame
// size unless told otherwise).
void RenderPart(AnimationDeclaration* d, float x, float y, float rotation, std::optional<float> scale,
                std::optional<int> alpha, std::optional<float> cutWidth = std::nullopt,
                std::optional<float> cutHeight = std::nullopt)
{
    FrameAnimation* part = d->Part(d->currentPart);
    if (!part) return;
    // Alpha 128 gives 0x80FFFFFF, and 300 is clamped to 255; without an alpha the sprite is
    // opaque.
    const DWORD colour =
        alpha ? static_cast<DWORD>(std::clamp(*alpha, 0, 255)) << 24 | 0xFFFFFFu : 0xFFFFFFFFu;
    // Without a scale of its own the animation follows the view's zoom.
    const float s = scale ? *scale : ViewTransform::zoom;
    const float w = cutWidth ? *cutWidth : d->frameWidth;
    const float h = cutHeight ? *cutHeight : d->frameHeight;
    float tx = 0, ty = 0, tw = 0, th = 0;
    part->GetTextureRect(&tx, &ty, &tw, &th);
    // A part that already has the wanted size is drawn directly, with no copy and no change to its
    // cut.
    if (tw == w && th == h) {
        DrawSprite(part, x, y, rotation, s, s, colour);
        return;
    }
    // The order matters: cut the part, copy it with the cut, then let SetFrame give the shared
    // part its normal region back before anything else uses it.
    part->SetFrameRegion(0, 0, w, h);
    FrameSizedSprite sized(*part, w, h);
    part->SetFrame(part->GetFrame());  // its own cut again
    DrawSprite(&sized, x, y, rotation, s, s, colour);
}

// The current frame with shares of it cut off its sides, the kept part in its place in the whole frame.
void RenderCroppedPart(AnimationDeclaration* d, float x, float y, float rotation, float scale, int alpha,
                       const FrameCrop& crop)
{
    FrameAnimation* part = d->Part(d->currentPart);
    if (!part) return;
    const float fw = d->frameWidth, fh = d->frameHeight;
    // Shares are of the declared frame size. For a frame 100 wide, left 0.25 and right 0.25 give
    // left = 25 and w = 50.
    const float left = fw * std::clamp(crop.left, 0.0f, 1.0f), top = fh * std::clamp(crop.top, 0.0f, 1.0f);
    const float w = fw - left - fw * std::clamp(crop.right, 0.0f, 1.0f);
    const float h = fh - top - fh * std::clamp(crop.bottom, 0.0f, 1.0f);
    // Opposite shares that meet or overlap leave nothing to draw: 0.6 and 0.6 of a width of 100
    // give w = -20.
    if (w <= 0.0f || h <= 0.0f) return;
    part->SetFrameCrop(left, top, w, h);
    FrameSizedSprite cropped(*part, w, h);
    // Undoes the crop on the shared part; the copy made above keeps it.
    part->SetFrame(part->GetFrame());
    float hx = 0, hy = 0;
    cropped.GetHotSpot(&hx, &hy);
    // The hot spot is moved by the amount cut off the left and top. With 25 cut from the left, a
    // hot spot at 50 becomes 25, so the remaining pixels land where they would in the full frame.
    cropped.SetHotSpot(hx - left, hy - top);
    const DWORD colour = static_cast<DWORD>(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
    DrawSprite(&cropped, x, y, rotation, scale, scale, colour);
}

void EraseInstances()
{
    // Queued records point at declarations too, so they go with the instances. The counters run on
    // here, so a handle kept from before finds nothing instead of a newer instance.
    g_manager.states.clear();
    g_manager.spawned.clear();
    g_manager.instances.clear();
    g_manager.renderQueue.clear();
}

}  // namespace

// --- Declarations ---

void AnimationManager::Load()
{
    LoadAnimations(kDeclarationList);
}

void AnimationManager::LoadAnimations(const char* path)
{
    // States, spawned animations and handles point at the declarations they replace.
    ReleaseAll();
    // The old declarations are already gone here, so a null path or an unreadable list leaves the
    // manager empty.
    if (!path) return;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return;
    const TiXmlElement* list = document.FirstChildElement("Animations");
    if (!list) return;
    for (const TiXmlElement* entry = list->FirstChildElement("Animation"); entry;
         entry = entry->NextSiblingElement("Animation")) {
        const TiXmlElement* nameElement = entry->FirstChildElement("name");
        const char* nameText = nameElement ? nameElement->GetText() : nullptr;
        std::string name = nameText ? nameText : "";
        if (g_manager.declarations.count(name)) continue;  // the first entry of a name wins
        const TiXmlElement* pathElement = entry->FirstChildElement("path");
        if (!pathElement) continue;
        const char* file = pathElement->GetText();
        auto declaration = std::make_unique<AnimationDeclaration>();
        // A declaration that fails to load does not take the name, so a later entry with the same
        // name still gets its chance.
        if (!declaration->LoadFile(file ? file : "")) continue;
        declaration->name = name;
        g_manager.declarations.emplace(std::move(name), std::move(declaration));
    }
}

AnimationDeclaration* AnimationManager::GetDeclaration(const char* name)
{
    if (!name) return nullptr;
    auto it = g_manager.declarations.find(std::string_view(name));
    if (it == g_manager.declarations.end()) return nullptr;
    // Opens the resource set on first use and does nothing on later calls.
    it->second->Open();
    return it->second.get();
}

FrameAnimation* AnimationManager::GetDeclarationPart(const char* name, int index)
{
    if (!name) return nullptr;
    auto it = g_manager.declarations.find(std::string_view(name));
    // Unlike GetDeclaration this does not open the set: a declaration nobody has used yet gives
    // null.
    if (it == g_manager.declarations.end() || !it->second->opened) return nullptr;
    return it->second->Part(index);
}

void AnimationManager::PlayDeclaration(const char* name)
{
    AnimationDeclaration* d = GetDeclaration(name);
    if (!d) return;
    FrameAnimation* current = d->Part(d->currentPart);
    // A declaration whose current part is still playing is left alone instead of being rewound.
    if (!current || current->IsPlaying()) return;
    d->currentPart = 0;
    for (int i = 0; i < d->PartCount(); ++i)
        if (FrameAnimation* part = d->Part(i)) part->SetFrame(0);
    current->Play();
}

bool AnimationManager::IsDeclarationPlaying(const char* name)
{
    // The lookup opens an unused declaration, and opening starts its parts, so even this question
    // can begin the playback.
    AnimationDeclaration* d = GetDeclaration(name);
    FrameAnimation* current = d ? d->Part(d->currentPart) : nullptr;
    return current && current->IsPlaying();
}

void AnimationManager::ReleaseAll()
{
    EraseInstances();
    for (auto& entry : g_manager.declarations) entry.second->Release();
    g_manager.declarations.clear();
}

// --- Handles ---

AnimationHandle AnimationManager::CreateAnimation(const char* name)
{
    AnimationDeclaration* d = GetDeclaration(name);
    if (!d) return kNoAnimation;
    // The counter starts at 0 and the handle doubles as the key's id, so two handles of one
    // declaration have separate states.
    const AnimationHandle handle = g_manager.handleCounter++;
    AnimationKey key;
    MakeKey(d, ManagerOwner(), handle, &key);
    GetOrCreateState(key);  // a missing first part leaves a handle that does nothing
    g_manager.instances.emplace(handle, key);
    return handle;
}

bool AnimationManager::StartAnimation(AnimationHandle handle, bool play, bool restart, bool delayStart)
{
    const AnimationKey* key = FindInstance(handle);
    if (!key) return false;
    // The result is ignored: without a delay, true means that the handle is known, not that
    // playback changed.
    PlayByKey(*key, play, restart);
    if (!delayStart) return true;
    AnimationState* state = Find(*key);
    if (!state) return true;
    AnimationDeclaration* d = state->declaration;
    state->part = d->currentPart;
    // The delay goes into the state as well as the shared part, because the next LoadState
    // overwrites the part with the state's values.
    state->sinceLastFrame = 0.0f;
    state->delayCountdown = kDelayedStartSeconds;
    FrameAnimation* first = d->Part(0);
    if (!first) return false;
    FrameAnimation::Playback p = first->GetPlayback();
    p.sinceLastFrame = 0.0f;
    p.delayCountdown = kDelayedStartSeconds;
    first->SetPlayback(p);
    return true;
}

bool AnimationManager::UpdateAnimation(AnimationHandle handle, float seconds)
{
    const AnimationKey* key = FindInstance(handle);
    return key && UpdateByKey(*key, seconds);
}

void AnimationManager::RenderAnimation(AnimationHandle handle, float x, float y, float rotation,
                                       std::optional<float> scale, std::optional<int> alpha)
{
    const AnimationKey* key = FindInstance(handle);
    if (!key) return;
    RenderByKey(*key, x, y, rotation, scale, alpha);
    // For a playing instance the draw has just left its frame in the shared part, so the record is
    // taken now, before another instance is loaded. Nothing is queued while the simulation is
    // stopped.
    FrameAnimation* part = GetCurrentPartByKey(*key);
    if (!part || IsPhysicsSimulationStopped()) return;
    AnimationDeclaration* d = key->declaration;
    g_manager.renderQueue.push_back(MakeRenderRecord(d, part, d->currentPart, x, y, rotation));
}

AnimationRenderRecord AnimationManager::MakeRenderRecord(AnimationDeclaration* declaration, FrameAnimation* part,
                                                         int partIndex, float x, float y, float rotation)
{
    // Frame, playing flag and hot spot are read from the live part, which must not be null and
    // should still show the instance being recorded. The rectangle is the declaration's common
    // frame.
    AnimationRenderRecord record;
    record.declaration = declaration;
    record.x = x;
    record.y = y;
    record.rotation = rotation;
    record.frame = part->GetFrame();
    record.part = partIndex;
    record.playing = part->IsPlaying();
    part->GetHotSpot(&record.hotX, &record.hotY);
    record.rectX = declaration->frameX;
    record.rectWidth = declaration->frameWidth;
    record.rectY = declaration->frameY;
    record.rectHeight = declaration->frameHeight;
    return record;
}

void AnimationManager::RenderAnimationCropped(AnimationHandle handle, float x, float y, float rotation, float scale,
                                              int alpha, const FrameCrop& crop)
{
    const AnimationKey* key = FindInstance(handle);
    AnimationState* state = key ? Find(*key) : nullptr;
    // Same load, draw and save cycle as RenderByKey, but cropped draws are not added to the render
    // queue.
    if (!state || !state->playing || !CurrentPart(*state)) return;
    LoadState(*state);
    RenderCroppedPart(state->declaration, x, y, rotation, scale, alpha, crop);
    SaveState(state);
}

void AnimationManager::RewindAnimation(AnimationHandle handle)
{
    const AnimationKey* key = FindInstance(handle);
    AnimationState* state = key ? Find(*key) : nullptr;
    if (!state) return;
    // Only the position changes. The playing flag stays, so an instance that was not playing is
    // still not drawn.
    state->frame = 0;
    state->part = 0;
    if (FrameAnimation* first = state->declaration->Part(0)) first->Play();
}

void AnimationManager::SetAnimationLoop(AnimationHandle handle, bool loop)
{
    const AnimationKey* key = FindInstance(handle);
    AnimationState* state = key ? Find(*key) : nullptr;
    if (!state) return;
    // The mode is kept in the shared parts, so this changes looping for all instances of the
    // declaration. UpdateParts looks at the first part's loop bit to decide whether the whole
    // sequence starts over.
    AnimationDeclaration* d = state->declaration;
    for (int i = 0; i < d->PartCount(); ++i)
        if (FrameAnimation* part = d->Part(i)) part->SetMode(loop ? HGEANIM_LOOP : HGEANIM_FWD, true);
}

FrameAnimation* AnimationManager::GetCurrentPart(AnimationHandle handle, AnimationDeclaration** declaration)
{
    const AnimationKey* key = FindInstance(handle);
    // Filled even when the handle has no state because its first part is missing; the returned
    // part is null then.
    if (declaration) *declaration = key ? key->declaration : nullptr;
    return key ? GetCurrentPartByKey(*key) : nullptr;
}

bool AnimationManager::DeleteAnimation(AnimationHandle* handle)
{
    // False is only for a null pointer or kNoAnimation; a handle that is no longer known counts as
    // deleted. The caller's variable is not reset.
    if (!handle || *handle == kNoAnimation) return false;
    auto it = g_manager.instances.find(*handle);
    if (it == g_manager.instances.end()) return true;
    // The state goes first, since its key is stored in the instance entry erased next.
    g_manager.states.erase(it->second);
    g_manager.instances.erase(it);
    return true;
}

bool AnimationManager::GetHandleKey(AnimationHandle handle, AnimationKey* key)
{
    const AnimationKey* found = FindInstance(handle);
    if (!found || !key) return false;
    *key = *found;
    return true;
}

// --- Keys ---

bool AnimationManager::MakeKey(AnimationDeclaration* declaration, const void* owner, int id, AnimationKey* key)
{
    // The owner is not checked here; GetOrCreateState and SpawnAnimation refuse a null one.
    if (!declaration || !key) return false;
    key->owner = owner;
    key->id = id;
    key->declaration = declaration;
    return true;
}

AnimationState* AnimationManager::GetOrCreateState(const AnimationKey& key)
{
    if (!key.declaration || !key.owner) return nullptr;
    // An existing state is returned as it is, so repeated calls do not restart the animation.
    if (AnimationState* existing = Find(key)) return existing;
    AnimationState state;
    // Built before it is inserted, so a missing first part leaves no entry behind.
    if (!InitState(key.declaration, &state)) return nullptr;
    state.owner = key.owner;
    return &g_manager.states.emplace(key, state).first->second;
}

bool AnimationManager::PlayByKey(const AnimationKey& key, bool play, bool restart)
{
    AnimationState* state = Find(key);
    if (!state || !CurrentPart(*state)) return false;
    // Without restart, asking for the flag the instance already has changes nothing.
    if (!restart && state->playing == play) return false;
    // Asking a playing instance to stop rewinds only the shared parts: it stays playing and drawn.
    AnimationDeclaration* d = state->declaration;
    d->currentPart = 0;
    for (int i = 0; i < d->PartCount(); ++i)
        if (FrameAnimation* part = d->Part(i)) part->SetFrame(0);
    if (!CurrentPart(*state)) return false;
    state->playing = true;
    // Without restart the instance keeps its own frame and part, and the next LoadState puts them
    // over the shared parts rewound above.
    if (restart) {
        state->frame = 0;
        state->part = 0;
    }
    return true;
}

bool AnimationManager::UpdateByKey(const AnimationKey& key, float seconds)
{
    AnimationState* state = Find(key);
    // False tells the caller that nothing was stepped; UpdateSpawned relies on this when it looks
    // for ended animations.
    if (!state || !state->playing || !CurrentPart(*state)) return false;
    // These three calls belong together: UpdateParts may change the current part, and SaveState is
    // what carries the new index back to the instance.
    LoadState(*state);
    UpdateParts(seconds, state->declaration);
    SaveState(state);
    return true;
}

void AnimationManager::RenderByKey(const AnimationKey& key, float x, float y, float rotation,
                                   std::optional<float> scale, std::optional<int> alpha)
{
    AnimationState* state = Find(key);
    if (!state || !state->playing || !CurrentPart(*state)) return;
    LoadState(*state);
    RenderPart(state->declaration, x, y, rotation, scale, alpha);
    // Loading may have started a stopped part, so the position is read back after drawing as well.
    SaveState(state);
}

void AnimationManager::RenderCutByKey(const AnimationKey& key, float x, float y, float rotation, float width,
                                      float height)
{
    AnimationState* state = Find(key);
    // A width or height of zero or less draws nothing.
    if (!state || !state->playing || !CurrentPart(*state) || width <= 0.0f || height <= 0.0f) return;
    LoadState(*state);
    RenderPart(state->declaration, x, y, rotation, std::nullopt, std::nullopt, width, height);
    SaveState(state);
}

FrameAnimation* AnimationManager::GetPartByKey(const AnimationKey& key, int index)
{
    const AnimationState* state = Find(key);
    return state && state->declaration ? state->declaration->Part(index) : nullptr;
}

FrameAnimation* AnimationManager::GetCurrentPartByKey(const AnimationKey& key)
{
    const AnimationState* state = Find(key);
    return state ? CurrentPart(*state) : nullptr;
}

void AnimationManager::EraseState(const AnimationKey& key)
{
    // A handle or spawned entry with this key stays. The next update or draw of a spawned one puts
    // its state back from the master.
    g_manager.states.erase(key);
}

const AnimationState* AnimationManager::FindState(const AnimationKey& key)
{
    return Find(key);
}

// --- Spawned animations ---

bool AnimationManager::SpawnAnimation(AnimationKey* key, const char* name, float x, float y, float rotation,
                                      const void* owner)
{
    AnimationDeclaration* d = GetDeclaration(name);
    if (!d) return false;
    AnimationKey made;
    MakeKey(d, owner, g_manager.spawnCounter, &made);
    // The key is handed out before the owner is checked, so a filled key alone does not mean
    // success; the return value does.
    if (key) *key = made;
    if (!owner || g_manager.spawned.count(made)) return false;
    SpawnedAnimation spawned;
    if (!InitState(d, &spawned.state)) return false;
    spawned.state.rotation = rotation;
    spawned.state.x = x;
    spawned.state.y = y;
    spawned.state.owner = owner;
    // Replaces any state left under this key, so the working copy starts out equal to the master.
    g_manager.states.insert_or_assign(made, spawned.state);
    g_manager.spawned.emplace(made, spawned);
    // Advances only on success, so a failed attempt leaves the id for the next one.
    ++g_manager.spawnCounter;
    return true;
}

bool AnimationManager::RestartSpawned(const AnimationKey& key)
{
    auto it = g_manager.spawned.find(key);
    if (it == g_manager.spawned.end()) return false;
    AnimationState& state = it->second.state;
    // Only an animation whose master state is not playing can be restarted.
    if (!CurrentPart(state) || state.playing) return false;
    AnimationDeclaration* d = state.declaration;
    d->currentPart = 0;
    for (int i = 0; i < d->PartCount(); ++i)
        if (FrameAnimation* part = d->Part(i)) part->SetFrame(0);
    if (!CurrentPart(state)) return false;
    // Changes the master only; the working copy follows at the next update or draw.
    state.playing = true;
    // Otherwise the next purge could still remove the animation.
    it->second.ended = false;
    return true;
}

void AnimationManager::UpdateSpawned(float seconds)
{
    for (auto& [key, spawned] : g_manager.spawned) {
        // The reference stays valid during the step, because UpdateByKey neither adds nor erases
        // states. Changes made to the working copy through its key since the last pass are
        // overwritten here.
        AnimationState& copy = g_manager.states.insert_or_assign(key, spawned.state).first->second;
        const bool stepped = UpdateByKey(key, seconds);
        spawned.state = copy;
        // Read now: the shared part shows this instance only until another one of its declaration is used.
        const FrameAnimation* part = CurrentPart(copy);
        // The part is that of the stepped copy. If part 0 has just handed over to part 1, part 1
        // is playing and the animation lives on. One that was not stepped is not marked as ended.
        spawned.ended = stepped && part && !part->IsPlaying();
    }
    // Runs after the loop, since erasing an entry inside it would invalidate the iteration.
    PurgeFinishedSpawned();
}

void AnimationManager::RenderSpawned()
{
    const bool recording = !IsPhysicsSimulationStopped();
    for (auto& [key, spawned] : g_manager.spawned) {
        // The result of drawing stays in the working copy and is not written back to the master,
        // so only updates advance a spawned animation.
        AnimationState& copy = g_manager.states.insert_or_assign(key, spawned.state).first->second;
        RenderByKey(key, spawned.state.x, spawned.state.y, spawned.state.rotation, std::nullopt, std::nullopt);
        if (!recording || !spawned.state.playing) continue;
        AnimationRenderRecord record;
        record.declaration = key.declaration;
        record.x = spawned.state.x;
        record.y = spawned.state.y;
        record.frame = copy.frame;
        record.part = copy.part;
        record.playing = true;
        g_manager.renderQueue.push_back(record);
    }
}

void AnimationManager::PurgeFinishedSpawned()
{
    for (auto it = g_manager.spawned.begin(); it != g_manager.spawned.end();) {
        if (it->second.ended) {
            // Must precede the next line, which destroys the key it uses.
            g_manager.states.erase(it->first);
            it = g_manager.spawned.erase(it);
        } else {
            ++it;
        }
    }
}

void AnimationManager::RemoveSpawned(const AnimationKey& key)
{
    g_manager.states.erase(key);
    g_manager.spawned.erase(key);
}

void AnimationManager::ClearSpawned()
{
    // Only states that belong to spawned animations are removed; those of handles and other keys
    // stay. The spawn counter is not reset.
    for (const auto& entry : g_manager.spawned) g_manager.states.erase(entry.first);
    g_manager.spawned.clear();
}

bool AnimationManager::IsSpawned(const AnimationKey& key)
{
    return g_manager.spawned.count(key) != 0;
}

size_t AnimationManager::SpawnedCount()
{
    return g_manager.spawned.size();
}

size_t AnimationManager::StateCount()
{
    // Includes the working copies of spawned animations beside the states of handles and other
    // keys.
    return g_manager.states.size();
}

// --- Other ---

void AnimationManager::ClearRenderQueue()
{
    g_manager.renderQueue.clear();
}

const std::vector<AnimationRenderRecord>& AnimationManager::GetRenderQueue()
{
    // This is the live vector, not a copy: later recorded draws append to it and ClearRenderQueue
    // empties it under the caller.
    return g_manager.renderQueue;
}

void AnimationManager::UpdateParts(float seconds, AnimationDeclaration* d)
{
    // Cleared first, so a missing declaration or part counts as not finished.
    g_manager.sequenceFinished = false;
    if (!d) return;
    FrameAnimation* part = d->Part(d->currentPart);
    if (!part) return;
    // The direction is kept per instance but the mode is shared, so the bit is set again before
    // each step.
    part->SetMode(WithDirection(part->GetMode(), d->forward), false);
    part->Update(seconds);
    // With 8 frames the end is frame 7 going forward and frame 0 in reverse.
    const bool atEnd = d->forward ? part->GetFrame() >= part->GetFrames() - 1 : part->GetFrame() == 0;
    if (!atEnd) {
        // A part that stops before its end frame also finishes the sequence.
        g_manager.sequenceFinished = !part->IsPlaying();
        return;
    }
    if (d->currentPart < d->PartCount() - 1) {
        // The next part takes over within this update, in the mode of the part that ended.
        const int mode = WithDirection(part->GetMode(), d->forward);
        ++d->currentPart;
        FrameAnimation* next = d->Part(d->currentPart);
        if (!next) return;
        // The mode is set after Play and before Update, so the first step already runs in the
        // right direction. The new part gets the full time of this update, and the next draw shows
        // it instead of the old part's end frame.
        next->Play();
        next->SetMode(mode, false);
        next->Update(seconds);
        return;
    }
    // Also set when a looping sequence starts over below, so callers can notice each completed
    // round.
    g_manager.sequenceFinished = true;
    FrameAnimation* first = d->Part(0);
    if (!first || !(first->GetMode() & HGEANIM_LOOP)) return;  // the sequence holds its last frame
    d->currentPart = 0;
    first->Play();
    first->SetMode(WithDirection(first->GetMode(), d->forward), false);
    first->Update(seconds);
}

bool AnimationManager::SequenceFinished()
{
    // Ask directly after updating the instance in question. Another instance's update overwrites
    // the answer, and an update that returns early leaves the previous one in place.
    return g_manager.sequenceFinished;
}

void AnimationManager::Reset()
{
    ReleaseAll();
    g_manager.spawnCounter = kFirstSpawnId;
    // Numbering starts over, so handles from before the reset must be dropped: an old 0 would name
    // the first instance created afterwards.
    g_manager.handleCounter = 0;
    g_manager.sequenceFinished = false;
}
