/*
 * Plays the visual states of one piece on two animation layers, base and overlay. CreateAnimations
 * sorts the description's handles by state; SetState weighs a request against the current state
 * and picks the handles. Update steps both layers and, once both have ended on a piece that is not
 * hovered, rewinds them and moves on: back to rest, one breaking layer fewer, or out of the world.
 * The inherited `state` (waiting or animating) is a separate thing from `currentState`, the visual
 * state.
 */
#include "CMatch3WorldObject.h"

#include <algorithm>

#include "EngineGlobal.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "Match3Constants.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"

using namespace Match3;

namespace {

// The idle variants of the resting states 0, 1 and 2.
constexpr int kIdleOf[] = {PieceState::Idle, PieceState::Blocked, PieceState::BlockedNoImage};

// States that have to play to their end: SetState refuses requests while one is current, and
// Render also hands the piece to the world to be drawn on top.
bool IsEndingState(int state)
{
    return state == PieceState::BlockedFree || state == PieceState::BlockedNoImageFree ||
           state == PieceState::Accepted;
}

void Restart(AnimationHandle handle)
{
    if (handle == kNoAnimation) return;
    AnimationManager::RewindAnimation(handle);
    AnimationManager::StartAnimation(handle, true, true, false);
}

// Steps an animation; true when its sequence ended in this step. A layer without an animation has nothing to
// play and counts as ended, so the state it belongs to can still end.
bool StepAnimation(AnimationHandle handle, float dt)
{
    if (handle == kNoAnimation) return true;
    // SequenceFinished takes no handle, so it is asked directly after the update it refers to.
    return AnimationManager::UpdateAnimation(handle, dt) && AnimationManager::SequenceFinished();
}

}  // namespace

CMatch3WorldObject::~CMatch3WorldObject()
{
    if (moveParticle) ParticleRegistry::ReleaseParticleEffect(moveParticle);
    moveParticle = nullptr;
    CMatch3WorldObject::ReleaseAnimations();
}

bool CMatch3WorldObject::InitByName(const char*)
{
    // A piece can only be set up from a description, so a bare name is refused.
    return false;
}

bool CMatch3WorldObject::InitFromDescription(THidingObjectDesc* desc)
{
    if (!CAnimWorldObject::InitFromDescription(desc)) return false;
    const char* name = desc->move_particle.empty() ? kDefaultMoveParticle : desc->move_particle.c_str();
    moveParticle = ParticleRegistry::CreateParticleEffect(name, this, 1, false);
    if (moveParticle) moveParticle->MoveTo(x, y, true);
    return true;
}

void CMatch3WorldObject::Release() {}

void CMatch3WorldObject::CreateAnimations()
{
    CAnimWorldObject::CreateAnimations();
    // Stays -1 when neither the default nor the idle state has a base animation; Update then never
    // starts idling.
    restState = -1;
    firstAnimation = kNoAnimation;
    secondAnimation = kNoAnimation;
    // Turns the description's state names into state numbers. A name that is not in the table is
    // left out, so its animations cannot be picked.
    for (const auto& [name, lists] : States())
        for (int s = 0; s < PieceState::Count; ++s)
            if (name == kPieceStateNames[s]) stateAnims[s] = lists;
    auto first = [this](int state, int layer) {
        const auto found = stateAnims.find(state);
        if (found == stateAnims.end()) return kNoAnimation;
        const auto& list = layer == 0 ? found->second.first : found->second.second;
        return list.empty() ? kNoAnimation : list.front();
    };
    firstAnimation = first(PieceState::BaseDefault, 0);
    if (firstAnimation != kNoAnimation) {
        restState = PieceState::BaseDefault;
    } else {
        firstAnimation = first(PieceState::Idle, 0);
        if (firstAnimation != kNoAnimation) restState = PieceState::Idle;
    }
    secondAnimation = first(PieceState::BaseDefault, 1);
    if (secondAnimation == kNoAnimation) secondAnimation = first(PieceState::Idle, 1);
}

void CMatch3WorldObject::ReleaseAnimations()
{
    CAnimWorldObject::ReleaseAnimations();
    // The map holds the handles just released; left filled, it would let PickHandle return dead
    // ones.
    stateAnims.clear();
}

AnimationHandle CMatch3WorldObject::PickHandle(int state, int count, int layer)
{
    // The state becomes current even when it has no animation, so a state without pictures still
    // runs its course in Update.
    currentState = state;
    const auto found = stateAnims.find(state);
    if (found == stateAnims.end()) return kNoAnimation;
    const auto& list = layer == 0 ? found->second.first : found->second.second;
    if (list.empty()) return kNoAnimation;
    // A count past the end shows the last handle: with three handles, a count of 5 gives index 2.
    return list[static_cast<size_t>(std::clamp(count, 0, static_cast<int>(list.size()) - 1))];
}

AnimationHandle CMatch3WorldObject::RestingHandle(int state, int layer)
{
    // SetState calls this for the three resting states only, which keeps the index inside kIdleOf.
    // While idling, it is the idle variant that becomes the current state.
    return PickHandle(idleMode ? kIdleOf[state] : state, counter, layer);
}

void CMatch3WorldObject::RestartIdleTimer()
{
    idleTimer = g_Hge ? g_Hge->Random_Float(idleMin, idleMax) : idleMin;
}

void CMatch3WorldObject::FireMoveParticle()
{
    if (moveParticle) moveParticle->Fire();
}

void CMatch3WorldObject::StopMoveParticle()
{
    if (moveParticle) moveParticle->Stop(false);
}

// Requests are filtered first and the handles picked afterwards. Falling has its own branch
// because it may interrupt everything but an ending state, hover and selection included.
void CMatch3WorldObject::SetState(int state, int count, bool keepOverlay, bool keepBase)
{
    if (state == PieceState::Fall) {
        if (IsEndingState(currentState)) return;
    } else {
        if (currentState == PieceState::Selected && (state == PieceState::OverArtefact || state == PieceState::Idle))
            return;
        if (state == PieceState::Accepted && currentState != PieceState::Accepted) PlayGuiSound(Sound::AcceptedCounter);
        if (state == PieceState::Over && !hovered) PlayGuiSound(Sound::OverCounter);
        if ((state == PieceState::Selected || state == PieceState::OverArtefact) && currentState != state)
            PlayGuiSound(Sound::SelectCounter);
        if (IsEndingState(currentState)) return;
        // A falling piece can be accepted but not hovered, selected or put to rest; Update ends
        // the fall by changing currentState itself.
        if (currentState == PieceState::Fall && state != PieceState::Accepted) return;
        if (state == PieceState::Over && hovered) return;
        hovered = state == PieceState::Over;
    }
    counter = std::max(count, 0);
    if (state == PieceState::Accepted) accepted = true;
    if (state == PieceState::Plain) state = PieceState::BaseDefault;
    const bool resting = state >= PieceState::BaseDefault && state <= PieceState::BaseBlockNoImage;
    // Blocked and BlockedNoImage are left out because they are idle variants, reached through
    // RestingHandle; asking for one directly changes no handle.
    const bool direct = state >= PieceState::Over && state <= PieceState::Accepted && state != PieceState::Blocked &&
                        state != PieceState::BlockedNoImage;
    if (!keepBase) {
        if (resting) {
            firstAnimation = RestingHandle(state, 0);
        } else if (direct) {
            firstAnimation = PickHandle(state, counter, 0);
            idleMode = false;
            if (state == PieceState::Accepted) FireParticle();
        }
    }
    if (currentState == PieceState::Fall && firstAnimation != kNoAnimation) {
        AnimationManager::SetAnimationLoop(firstAnimation, true);
        Restart(firstAnimation);
    }
    if (!keepOverlay) {
        if (resting) {
            secondAnimation = RestingHandle(state, 1);
        } else if (direct) {
            secondAnimation = PickHandle(state, counter, 1);
            idleMode = false;
        }
        if (state >= PieceState::Over && state <= PieceState::Accepted) {
            baseDone = false;
            overlayDone = false;
            return;
        }
    }
    // Kept so that a hover, a break or a fall has a state to return to. A request that keeps the
    // base leaves it as it was.
    if (resting && !keepBase) restState = state;
    baseDone = false;
    overlayDone = false;
}

bool CMatch3WorldObject::CanAnimate()
{
    return !baseDone;
}

float CMatch3WorldObject::GetFade()
{
    // The hover pulse counts only above 1 and on a piece already at full scale: with scale 0.5 and
    // pulse 1.1 the answer is 0.5.
    return pulse > 1.0f && scale >= 1.0f ? pulse : scale;
}

// A piece alternates between waiting out startDelay and playing one cycle of both layers. The
// particles are updated while waiting too.
void CMatch3WorldObject::Update(float dt)
{
    bool baseEnded = false;
    if (state == kWaiting) {
        startDelay = startDelay > dt ? startDelay - dt : 0.0f;
        if (startDelay <= 0.0f) {
            state = kAnimating;
            started = true;
        }
    } else if (state == kAnimating && CanAnimate()) {
        baseEnded = StepAnimation(firstAnimation, dt);
    }
    if (particle) particle->Update(dt);
    if (moveParticle) moveParticle->Update(dt);
    if (state != kAnimating) return;

    if (baseEnded) baseDone = true;
    // A cycle that ends in the frame the animation started does not count.
    if (!overlayDone && StepAnimation(secondAnimation, dt) && !started) overlayDone = true;

    // A hovered piece does not finish its cycle here; it stays in its state until the hover is
    // cleared.
    if (baseDone && overlayDone && !hovered) {
        Restart(firstAnimation);
        Restart(secondAnimation);
        startDelay = idlePause;
        baseDone = false;
        overlayDone = false;
        state = kWaiting;
        if (idleMode) {
            idleMode = false;
            SetState(restState, counter);
        }
        switch (currentState) {
        case PieceState::Accepted:
            StopParticle();
            // Scheduled rather than deleted on the spot, because the rest of this method still
            // uses the piece.
            HiddenObjectWorld::Instance().ScheduleDelete(this);
            break;
        case PieceState::BlockedFree:
        case PieceState::BlockedNoImageFree:
            // One breaking layer is gone: a counter of 2 becomes 1, and the resting picture is
            // picked for the new count.
            counter = std::max(0, counter - 1);
            firstAnimation = kNoAnimation;
            // Set by hand first, since SetState refuses requests while an ending state is current.
            currentState = restState;
            SetState(restState, counter);
            break;
        case PieceState::Fall:
            // Leaves the fall before the call, because SetState turns down a resting state while
            // the piece falls.
            currentState = PieceState::BaseDefault;
            SetState(restState, counter);
            break;
        default:
            break;
        }
    }

    if (!idleMode) {
        idleTimer -= dt;
        // The timer keeps its expired value while the piece is hovered, so idling starts in the
        // first update after the hover instead of after a new delay.
        if (idleTimer <= 0.0f && currentState != PieceState::Over && restState >= 0) {
            RestartIdleTimer();
            idleMode = true;
            SetState(restState, counter);
        }
    }
    started = false;
    // Moved in thousandths, so a piece at scale 1.0 has a target of 1000.
    float value = pulse * 1000.0f;
    const float target = hovered ? kHoverPulse : scale * 1000.0f;
    MoveToward(&value, &target, kHoverPulseSpeed);
    pulse = value / 1000.0f;
}

void CMatch3WorldObject::Render()
{
    // hideOnce skips one ordinary draw and is then used up; a forced draw ignores it and leaves it
    // set. `skipped` records what happened, and the move particle is drawn in either case.
    if (hideOnce && !forceDraw) {
        skipped = true;
    } else {
        skipped = false;
        CAnimWorldObject::Render();
        if (IsEndingState(currentState)) HiddenObjectWorld::Instance().DrawOnTop(this);
    }
    if (!forceDraw) hideOnce = false;
    if (moveParticle) {
        moveParticle->MoveTo(x, y, false);
        moveParticle->Render();
    }
}

CWorldObject* MakeMatch3WorldObject()
{
    return new CMatch3WorldObject();
}
