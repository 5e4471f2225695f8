/*
 * Burns a fuse on an enabled body and calls the inherited Detonate when it runs out. Update turns
 * the elapsed time into a burnt percentage that both crops the body's sprite and moves the spark.
 * fuseState only advances, from Unlit through Burning to BurntOut, so a stick goes off once; the
 * base class's Update then sees the explosion through to its end.
 */
#include "CDynamitAbility.h"

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "ParticleSystem.h"
#include "PhysicsWorldHolder.h"
#include "ViewTransform.h"
#include "b2Body.h"

CDynamitAbility::~CDynamitAbility()
{
    ReleaseAbilityParticles(sparks);
}

void CDynamitAbility::Init()
{
    CExplodeAbility::Init();
    if (!param5.empty()) fuseLength = ParamNumber(param5);
    if (!param6.empty()) fuseTime = ParamNumber(param6);
    // Only a stick switched on shows its spark from the start; another one fires it when it is lit.
    sparks = MakeAbilityParticles(param4, this, body->enable != 0);
    sparksFired_ = body->enable != 0;
}

void CDynamitAbility::Update(float dt)
{
    CExplodeAbility::Update(dt);
    if (body->enable) {
        // Lighting takes a step of its own; the timer starts to count in the next Update.
        if (fuseState == FuseState::Unlit) {
            fuseTimer = 0.0f;
            fuseState = FuseState::Burning;
            if (sparks && !sparksFired_) sparks->Fire();
            sparksFired_ = true;
        } else if (fuseState == FuseState::Burning) {
            if (SimulationRunning()) fuseTimer += dt;
            if (fuseTime <= fuseTimer) {
                fuseState = FuseState::BurntOut;
                Detonate();
                PlayAbilitySound(kExplosionSound);
                // The last step may overshoot, so the timer is cut back to keep the burnt share at
                // 100 at most.
                fuseTimer = fuseTime;
            }
            // A fuse of no time is burnt through.
            const float burnt = fuseTime > 0.0f ? fuseTimer / fuseTime * 100.0f : 100.0f;
            // With a fuseTime of 4, a timer at 1 and a fuseLength of 40, burnt is 25 and
            // burntLength 10; the spark's offset is then 0.75 * DX and 0.75 * DY - 10.
            burntLength = fuseLength / 100.0f * burnt;
            if (CBodyEntity* entity = GetBodyEntity(body)) entity->spriteCrop = burntLength;
            if (sparks) {
                const float zoom = ViewTransform::zoom;
                const b2Vec2 offset(DX - DX / 100.0f * burnt, DY - burnt * DY / 100.0f - burntLength);
                const b2Vec2 turned = Rotated(zoom * offset, -body->rotation);
                const hgeVector at = ScreenPointOf(body->position);
                const float x = at.x + turned.x, y = at.y + turned.y;
                // Dividing by the zoom takes the scale out of the screen position again, and a
                // zoom of 0 is left undivided.
                sparks->MoveTo(zoom != 0.0f ? x / zoom : x, zoom != 0.0f ? y / zoom : y);
                sparks->Update(dt);
            }
        }
    }
    stoppedCopy = PhysicsWorldHolder::stopped;
}

void CDynamitAbility::Render()
{
    CExplodeAbility::Render();
    if (body->enable && !body->prototype && fuseState != FuseState::BurntOut) DrawParticles(sparks);
}
