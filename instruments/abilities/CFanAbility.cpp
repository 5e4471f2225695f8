/*
 * Pushes the bodies that overlap a band in front of the fan and loops a sound meanwhile. Each
 * Update rebuilds the band from the body's pose, gathers the bodies in it and applies a force that
 * fades with distance; Render only outlines the band of the last Update.
 */
#include "CFanAbility.h"

#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CAntiGravAbility.h"
#include "CBodyEntity.h"
#include "OverlapQueries.h"
#include "PhysicsWorldHolder.h"
#include "SoundLibrary.h"
#include "b2Body.h"

namespace {

// Shared by all fans and emptied at the end of each pass, so no body pointer is kept from one step
// to the next.
std::set<b2Body*> g_blown;

}  // namespace

CFanAbility::~CFanAbility()
{
    // The sound loops, so it would play on after the fan is gone.
    SQUALL_Channel_Stop(fanChannel);
}

void CFanAbility::Init()
{
    fanLength = ParamNumber(param1);
    fanHalfWidth = ParamNumber(param2);
    fanStrength = ParamNumber(param3);
}

void CFanAbility::Mirror()
{
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->currentRenderBlock = entity->currentRenderBlock == 0 ? 1 : 0;
}

void CFanAbility::Update(float)
{
    if (!body->enable || !SimulationRunning()) {
        // The channel number is kept, and the next blowing step starts that channel again instead
        // of opening another.
        SQUALL_Channel_Stop(fanChannel);
        return;
    }
    // A fan of no length has no beam to blow along.
    if (fanLength == 0.0f || !GetBodyEntity(body)) return;
    const float offset = BeamAngleOffset(body);
    const b2Vec2 direction = Rotated(b2Vec2(-1.0f, 0.0f), body->rotation + offset);
    BuildWorldBand(beam, body->position, body->position + fanLength * direction, fanHalfWidth);
    FindBodiesOverlappingPolygon(beam, &g_blown);
    const b2Vec2 push = Rotated(b2Vec2(-1.0f, 0.0f), offset);
    for (b2Body* r : g_blown) {
        if (r == body || r->prototype) continue;
        const float t = b2Distance(body->position, r->position);
        // The force falls in a straight line: with a length of 200, a strength of 50 and a body at
        // 50, a quarter of 50 is lost and 37.5 is left before scaling.
        const float amount = (fanStrength - t / fanLength * 100.0f * fanStrength / 100.0f) * kFanForceScale;
        // A body reaching into the beam's end from beyond it is not drawn back in.
        if (amount <= 0.0f) continue;
        r->ApplyForce(amount * push, r->position + push);
    }
    g_blown.clear();
    if (fanChannel != -1)
        SQUALL_Channel_Start(fanChannel);
    else
        fanChannel = PlayAbilitySound(kFanSound, true);
}

void CFanAbility::Render()
{
    CBaseAbility::Render();
    if (PhysicsWorldHolder::debugDraw) DrawWorldPolygonOutline(beam, kBeamOutlineColour);
}
