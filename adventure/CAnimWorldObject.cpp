/*
 * Builds a world object's animations from its description, steps them and draws them.
 * CreateAnimations turns each state into two lists of handles and picks the idle pair that Render
 * draws. Update waits until the start delay is used up and then animates. The object owns the
 * handles in its lists; ReleaseAnimations deletes them, both before a rebuild and at destruction.
 */
#include "CAnimWorldObject.h"

#include <algorithm>
#include <set>

#include "FrameAnimation.h"
#include "Motion.h"
#include "ParticleSystem.h"

namespace {

// Beyond this the direction counts on an axis.
constexpr float kDirectionDeadZone = 0.01f;

}  // namespace

CAnimWorldObject::~CAnimWorldObject()
{
    // A virtual call from a destructor does not reach a derived override, and the qualified name
    // makes that plain. A derived class that holds more must free it in its own destructor.
    CAnimWorldObject::ReleaseAnimations();
}

bool CAnimWorldObject::InitByName(const char*)
{
    return false;
}

bool CAnimWorldObject::InitFromDescription(THidingObjectDesc* desc)
{
    if (!desc) return false;
    description = desc;
    CreateAnimations();
    return firstAnimation != kNoAnimation;
}

// Leaves the animations alive; their handles are deleted by ReleaseAnimations.
void CAnimWorldObject::Release()
{
}

void CAnimWorldObject::Pulse()
{
}

bool CAnimWorldObject::HitTest(float, float)
{
    return false;
}

bool CAnimWorldObject::CanAnimate()
{
    return true;
}

float CAnimWorldObject::GetFade()
{
    return scale;
}

void CAnimWorldObject::CreateAnimations()
{
    if (!description) return;
    ReleaseAnimations();
    // A declaration named in several states or lists is one instance.
    std::map<std::string, AnimationHandle> made;
    auto build = [&made](const std::vector<std::string>& names, bool idle, std::vector<AnimationHandle>* handles,
                         AnimationHandle* current) {
        for (const std::string& name : names) {
            auto it = made.find(name);
            const AnimationHandle handle =
                it != made.end() ? it->second : (made[name] = AnimationManager::CreateAnimation(name.c_str()));
            // With several idle names the last one wins: "a", "b" leaves the handle of b as the
            // current one, while a is started and kept in the list as well.
            if (idle) {
                AnimationManager::SetAnimationLoop(handle, true);
                *current = handle;
            }
            AnimationManager::StartAnimation(handle, true, false, false);
            handles->push_back(handle);
        }
    };
    for (const TWorldAnimBind& bind : description->animation_descs) {
        const bool idle = bind.name == kIdleState;
        HandleLists lists;
        build(bind.states, idle, &lists.first, &firstAnimation);
        build(bind.states_second, idle, &lists.second, &secondAnimation);
        states_[bind.name] = std::move(lists);
    }
}

void CAnimWorldObject::ReleaseAnimations()
{
    // CreateAnimations can put one handle into several lists, so the set makes sure that it is
    // deleted once.
    std::set<AnimationHandle> handles;
    for (const auto& [name, lists] : states_) {
        handles.insert(lists.first.begin(), lists.first.end());
        handles.insert(lists.second.begin(), lists.second.end());
    }
    for (AnimationHandle handle : handles) {
        if (handle == kNoAnimation) continue;
        AnimationManager::DeleteAnimation(&handle);
    }
    states_.clear();
}

void CAnimWorldObject::Update(float dt)
{
    if (state == kWaiting) {
        started = true;
        // Counted down exactly: the general mover snaps within one unit and would cut a second off the delay.
        startDelay = startDelay > dt ? startDelay - dt : 0.0f;
        // The first animation step comes with the next call, and time beyond the delay is dropped:
        // a delay of 0.05 with a dt of 0.1 ends at 0, and the other 0.05 is not passed on.
        if (startDelay <= 0.0f) state = kAnimating;
    } else if (state == kAnimating) {
        if (CanAnimate()) AnimationManager::UpdateAnimation(firstAnimation, dt);
    }
    if (particle) particle->Update(dt);
}

void CAnimWorldObject::Render()
{
    if (particle) {
        particle->MoveTo(x, y, false);
        particle->Render();
    }
    if (fadingIn) {
        // The mover works here in thousandths, so that its snap within one unit is only 0.001 of
        // the scale. Alpha follows the scale up to 255: a scale of 0.5 gives 127.5, drawn as 127.
        // The fade advances with drawing, not in Update, so an object that is not drawn does not
        // fade in.
        float value = scale * 1000.0f;
        const float target = 1000.0f;
        const bool moving = MoveToward(&value, &target, kFadeInSpeed * 1000.0f);
        scale = value / 1000.0f;
        alpha = scale * 100.0f * 2.55f;
        if (!moving) fadingIn = false;
    }
    const float fade = GetFade();
    const int drawAlpha = static_cast<int>(alpha);
    if (visibleCrop_) {
        for (AnimationHandle handle : {firstAnimation, secondAnimation})
            AnimationManager::RenderAnimationCropped(handle, x + drawOffsetX, y + drawOffsetY, rotation, fade, drawAlpha,
                                                     *visibleCrop_);
        return;
    }
    AnimationManager::RenderAnimation(firstAnimation, x + drawOffsetX, y + drawOffsetY, rotation, fade, drawAlpha);
    AnimationManager::RenderAnimation(secondAnimation, x + drawOffsetX, y + drawOffsetY, rotation, fade, drawAlpha);
}

void CAnimWorldObject::SetVisiblePart(float percentX, float percentY, const hgeVector& direction)
{
    if (!AnimationManager::GetCurrentPart(firstAnimation)) return;
    // Each side is cut in the frame itself, so every frame of an animation crops alike and the kept part stays
    // where the whole frame would put it.
    FrameCrop crop;
    const float shareX = std::clamp(percentX / 100.0f, 0.0f, 1.0f), shareY = std::clamp(percentY / 100.0f, 0.0f, 1.0f);
    // A direction of (1, 0) with percentX 25 sets left to 0.25 and cuts nothing vertically,
    // whatever percentY is. A diagonal direction cuts one side on each axis.
    if (direction.x > kDirectionDeadZone) crop.left = shareX;
    if (direction.x < -kDirectionDeadZone) crop.right = shareX;
    if (direction.y > kDirectionDeadZone) crop.top = shareY;
    if (direction.y < -kDirectionDeadZone) crop.bottom = shareY;
    visibleCrop_ = crop;
    // Render is virtual, but the crop is private to this class, so a derived drawing is cropped
    // only where it goes through this Render. The reset afterwards makes ordinary draws whole
    // again.
    Render();
    visibleCrop_.reset();
}
