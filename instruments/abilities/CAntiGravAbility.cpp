#include "CAntiGravAbility.h"

#include <numbers>
#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "OverlapQueries.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"

namespace {

std::set<b2Body*> g_inBeam;

}  // namespace

float BeamAngleOffset(const b2Body* body)
{
    const CBodyEntity* entity = GetBodyEntity(const_cast<b2Body*>(body));
    return entity && entity->currentRenderBlock == 0 ? std::numbers::pi_v<float> : 0.0f;
}

void CAntiGravAbility::Init()
{
    beamLength = ParamNumber(param1);
    beamHalfWidth = ParamNumber(param2);
    unusedValue = ParamNumber(param3);
}

void CAntiGravAbility::Update(float)
{
    if (!GetBodyEntity(body)) return;
    const b2Vec2 direction = Rotated(b2Vec2(0.0f, -1.0f), body->rotation + BeamAngleOffset(body));
    BuildWorldBand(beam, body->position, body->position + beamLength * direction, beamHalfWidth);
    // Only the step right after a stopped one stills what is in the beam: the flag follows every step, or a
    // body the beam swept while the player moved it would leave it set for whatever first enters mid-run.
    const bool startingNow = wasStopped && !PhysicsWorldHolder::stopped;
    wasStopped = PhysicsWorldHolder::stopped;
    if (!FindBodiesOverlappingPolygon(beam, &g_inBeam)) return;
    for (b2Body* b : g_inBeam) {
        if (b == body || b->prototype) continue;
        b->gravitySuspended = 1;
        b->mass = 0.0f;
        if (startingNow) b->linearVelocity.y = 0.0f;
    }
    g_inBeam.clear();
}

void CAntiGravAbility::Render()
{
    CBaseAbility::Render();
    if (PhysicsWorldHolder::debugDraw) DrawWorldPolygonOutline(beam, kBeamOutlineColour);
}
