/*
 * Drives a rocket's body along its own turned axis on each running step until contact sets off the
 * dynamite in its first child body. Update lets the base explosive step first, then goes on only
 * while the state is still Idle and the body is switched on; with the simulation stopped it moves
 * just the flame. Init reads the thrust, the flame and the contact switch from the parameters. The
 * flame and the sound channel are held until the destructor lets them go.
 */
#include "CRocketAbility.h"

#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "OverlapQueries.h"
#include "ParticleSystem.h"
#include "SoundLibrary.h"
#include "ViewTransform.h"
#include "b2Body.h"

namespace {

// Scratch set of NoseTouchesTarget, filled and emptied within one call, so no body pointer is kept
// between steps.
std::set<b2Body*> g_touching;

bool IsPassage(b2Body* b)
{
    return FindBodyAbilityOfType(b, AbilityKind::BlackHole) || FindBodyAbilityOfType(b, AbilityKind::InTeleport) ||
           FindBodyAbilityOfType(b, AbilityKind::OutTeleport);
}

}  // namespace

CRocketAbility::~CRocketAbility()
{
    SQUALL_Channel_Stop(flightChannel);
    ReleaseAbilityParticles(flame);
}

void CRocketAbility::Init()
{
    CExplodeAbility::Init();
    thrust = ParamNumber(param1);
    flame = MakeAbilityParticles(param4, this);
    if (!param5.empty()) explodeOnContact = ParamInteger(param5) != 0;
}

CExplodeAbility* CRocketAbility::NoseCharge() const
{
    if (body->childBodies.empty()) return nullptr;
    return dynamic_cast<CExplodeAbility*>(FindBodyAbilityOfType(body->childBodies.front(), AbilityKind::Dynamit));
}

bool CRocketAbility::NoseTouchesTarget() const
{
    BodyOverlapsOtherBodies(body->childBodies.front(), &g_touching);
    // The rocket's own body always touches its nose.
    bool target = false;
    // A single touching body is taken to be the rocket itself. With rocket and wall in the set the
    // wall counts as a target; with rocket and teleport nothing does.
    if (g_touching.size() > 1)
        for (b2Body* b : g_touching)
            if (b != body && b != body->parentBody && !IsPassage(b)) target = true;
    g_touching.clear();
    return target;
}

void CRocketAbility::MoveFlame(float dt)
{
    if (!flame) return;
    const hgeVector at = ScreenPointOf(GetPoint());
    const float zoom = ViewTransform::zoom;
    // The screen point is divided by the zoom: x 300 at zoom 2 gives 150. A zoom of zero leaves it
    // undivided.
    flame->MoveTo(zoom != 0.0f ? at.x / zoom : at.x, zoom != 0.0f ? at.y / zoom : at.y);
    flame->Update(dt);
}

void CRocketAbility::Update(float dt)
{
    CExplodeAbility::Update(dt);
    if (!SimulationRunning()) {
        MoveFlame(dt);
        return;
    }
    if (state != ExplodeState::Idle || !body->enable) return;
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity && !entity->hidden) {
        const b2Vec2 direction = Rotated(b2Vec2(0.0f, 1.0f), body->rotation);
        const b2Vec2 point = GetPoint() + direction;
        body->AddImpulse(thrust * kRocketImpulseScale * direction, point);
        body->ApplyForce(thrust * kRocketForceScale * direction, point);
        // Channel -1 means the loop has not been started yet; without this test each step would
        // start another one.
        if (flightChannel == -1) flightChannel = PlayAbilitySound(kRocketSound, true);
    }
    CExplodeAbility* charge = NoseCharge();
    if (!charge) return;
    if (explodeOnContact && NoseTouchesTarget()) {
        charge->Detonate();
        // Done fails the Idle test above, so later steps give no more thrust and cannot detonate
        // again.
        state = ExplodeState::Done;
        PlayAbilitySound(kExplosionSound);
        SQUALL_Channel_Stop(flightChannel);
        exploded = true;
        if (CBodyEntity* own = GetBodyEntity(body)) own->hidden = true;
    }
    MoveFlame(dt);
}

void CRocketAbility::Render()
{
    CExplodeAbility::Render();
    if (body->enable && !exploded) DrawParticles(flame);
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->RenderBody(true);
}
