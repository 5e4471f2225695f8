/*
 * Loads a scene's resource set and runs its decorations: LoadAnimations turns list entries into
 * animation slots and movie players, Update advances them, and the two render passes split the
 * slots into those under the GUI and those over it, with the movies last. A slot alternates
 * between waiting and playing. The derived initialising scene adds a background borrowed from the
 * resource set.
 */
#include "CBaseScene.h"

#include "Motion.h"
#include "MovieLibrary.h"
#include "MoviePlayer.h"
#include "SceneBackground.h"
#include "ShellServices.h"
#include "hgeResourceManager.h"

namespace {
constexpr int kEntryAnimation = 1;
constexpr int kEntryMovie = 3;
}  // namespace

// Constructor and destructor are defined here because the unique_ptr members need the full
// hgeResourceManager and MoviePlayer types, which the header only declares.
CBaseScene::CBaseScene() = default;

CBaseScene::~CBaseScene() = default;

bool CBaseScene::Init(const char* resourceScript)
{
    if (!resourceScript) return false;
    resources_ = std::make_unique<hgeResourceManager>(resourceScript);
    return true;
}

// Fails only for a null or empty path or a list that does not load. An entry whose animation or
// movie cannot be created is skipped, as are entries of other types, and the result is still true.
bool CBaseScene::LoadAnimations(const char* path)
{
    if (!path || !*path) return false;
    if (!LoadSceneAnimations(path, &animations_)) return false;
    for (const THOObject& entry : animations_.Objects) {
        if (entry.type == kEntryAnimation) {
            AnimationHandle handle = AnimationManager::CreateAnimation(entry.name.c_str());
            if (handle == kNoAnimation) continue;
            slots_.push_back({handle, 0, entry.anim_begin, entry.under_gui});
            AnimationManager::StartAnimation(handle, true, false, false);
        } else if (entry.type == kEntryMovie) {
            std::unique_ptr<MoviePlayer> player = MovieLibrary::CreatePlayer(entry.name.c_str());
            if (!player) continue;
            if (entry.loop) player->SetFlags(MoviePlayer::kLoop);
            player->SetOwnOffset(entry.position.x, entry.position.y);
            movies_.push_back(std::move(player));
        }
    }
    return true;
}

void CBaseScene::Update(float dt)
{
    for (size_t i = 0; i < slots_.size(); ++i) {
        AnimationSlot& slot = slots_[i];
        if (slot.state == 0) {
            const float arrived = 0.0f;
            // The delay runs down to zero at one unit per second, so 2.0 waits about two seconds.
            // A false result means it has arrived, and the animation first advances in the next
            // update.
            if (!MoveToward(&slot.delay, &arrived, 1.0f)) slot.state = 1;
        } else {
            AnimationManager::UpdateAnimation(slot.handle, dt);
            // SequenceFinished takes no handle, so it has to be asked right after this slot's own
            // update, before another slot is advanced.
            if (AnimationManager::SequenceFinished()) {
                AnimationManager::RewindAnimation(slot.handle);
                slot.state = 0;
                slot.delay = i < animations_.Objects.size() ? animations_.Objects[i].anim_idle : 0.0f;
            }
        }
    }
    for (auto& movie : movies_) movie->Update(dt);
}

void CBaseScene::RenderSlots(bool underGui)
{
    // Slots pair with the list's entries by position, as the list was read.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (i >= animations_.Objects.size()) break;
        const THOObject& entry = animations_.Objects[i];
        if (entry.under_gui != underGui) continue;
        AnimationManager::RenderAnimation(slots_[i].handle, entry.position.x, entry.position.y, entry.rotation);
    }
}

void CBaseScene::RenderBack()
{
    RenderSlots(true);
}

void CBaseScene::RenderFront()
{
    RenderSlots(false);
    // Drawn with a zero offset, so that the position the list gives each movie counts.
    const hgeVector origin(0, 0);
    for (auto& movie : movies_) movie->Render(&origin);
}

void CBaseScene::Release()
{
    resources_.reset();
    ShellGui::UnloadCurrentLayout();
    for (AnimationSlot& slot : slots_) AnimationManager::DeleteAnimation(&slot.handle);
    slots_.clear();
    // Each player is released while its object still exists; clearing the list then destroys them.
    for (auto& movie : movies_) movie->Release();
    movies_.clear();
}

bool CBaseInitializatorScene::Init(const char* resourceScript)
{
    if (!CBaseScene::Init(resourceScript)) return false;
    ApplyDefaultBackground();
    return true;
}

void CBaseInitializatorScene::ApplyDefaultBackground()
{
    // The texture alone decides whether a background is already set; if there is one, it is kept.
    if (SceneBackground::GetTexture() || !resources_) return;
    UseOwnBackground(resources_->GetSprite(kDefaultBackSprite), resources_->GetTexture(kDefaultBackTexture));
}

void CBaseInitializatorScene::UseOwnBackground(hgeSprite* back, HTEXTURE texture)
{
    ownBack_ = back;
    ownTexture_ = texture;
    SceneBackground::SetSprites(ownBack_, nullptr);
    SceneBackground::SetTexture(ownTexture_);
}

void CBaseInitializatorScene::ForgetOwnBackground()
{
    SceneBackground::Forget(ownBack_, ownTexture_);
    // Clearing both members keeps a second call from passing on a sprite or texture that has been
    // freed since.
    ownBack_ = nullptr;
    ownTexture_ = 0;
}

void CBaseInitializatorScene::Release()
{
    ForgetOwnBackground();
    CBaseScene::Release();
}
