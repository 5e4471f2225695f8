/*
 * Runs a small state machine on top of the explosion ability. Idle becomes Armed in a running
 * step; from there an enabled body counts mineTimer up to countdown, while a disabled one tests
 * its sensor and goes to Triggered or back to Idle. Triggered counts whatever the enable flag
 * says, and no branch here leaves Exploded.
 */
#include "CMineAbility.h"

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "OverlapQueries.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2Shape.h"

void CMineAbility::Init()
{
    CExplodeAbility::Init();
    if (!param4.empty()) blinkSprite = InstrumentSprite(param4);
    countdown = ParamNumber(param5);
    triggerDelay = ParamNumber(param6);
    StartWinking(blink, blinkSprite, kMineBlinkLowAlpha);
}

PhysShape* CMineAbility::Sensor() const
{
    for (PhysShape* s = body->shapeList; s; s = s->next)
        if (BodyKindOfCategory(s->categoryBits) == BodyKindCode::GroundOnly) return s;
    return nullptr;
}

void CMineAbility::Update(float dt)
{
    CExplodeAbility::Update(dt);
    if (body->enable || mineState == MineState::Triggered)
        blink.Update(dt);
    else
        mineTimer = 0.0f;
    if (mineState == MineState::Idle) {
        if (SimulationRunning()) mineState = MineState::Armed;
    } else if (mineState == MineState::Armed || mineState == MineState::Triggered) {
        if (body->enable || mineState == MineState::Triggered) {
            mineTimer += dt;
            if (countdown <= mineTimer) {
                mineState = MineState::Exploded;
                PlayAbilitySound(kExplosionSound);
                Detonate();
            }
        } else {
            mineTimer = 0.0f;
            // An untouched mine so swings between Idle and Armed and tests its sensor in every
            // second running step.
            mineState = MineState::Idle;
            const PhysShape* sensor = Sensor();
            if (sensor && ShapeOverlapsOtherBodies(sensor, nullptr)) {
                mineState = MineState::Triggered;
                // mineTimer was just zeroed, so with a triggerDelay of 0.5 and steps of 0.25 the
                // mine goes off in the second step after this one.
                countdown = triggerDelay;
            }
        }
    }
}

void CMineAbility::Render()
{
    CExplodeAbility::Render();
    if ((body->enable || mineState == MineState::Triggered) && mineState != MineState::Exploded && blink.sprite)
        DrawSpriteEffect(&blink, body->position.x, body->position.y, -body->rotation, nullptr);
}
