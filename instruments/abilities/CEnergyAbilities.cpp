/*
 * Gives abilities a powered flag that SetPowered raises and their Update consumes. The engine
 * passes it on to a mounted gear before clearing it, so power has to be supplied anew for each
 * step; the socket instead keeps the flag and copies it to its body's enable.
 */
#include "CEnergyAbilities.h"

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "CPinionAbility.h"
#include "b2Body.h"

void CEnergyDependenceAbility::Update(float)
{
    powered = false;
}

bool CEnergyDependenceAbility::NeedsPower()
{
    return true;
}

void CEnergyDependenceAbility::SetPowered(bool on)
{
    // Update clears powered but not wasPowered, so feeding in every step sounds once. Only a call
    // with false makes the sound ready again.
    if (!wasPowered && on) PlayAbilitySound(kElectricitySound);
    powered = on;
    wasPowered = on;
}

void CEngineAbility::Init()
{
    speed = ParamNumber(param1);
}

void CEngineAbility::Mirror()
{
    speed = -speed;
}

void CEngineAbility::Update(float)
{
    for (b2Body* child : body->childBodies) {
        auto* gear = dynamic_cast<CPinionAbility*>(FindBodyAbilityOfType(child, AbilityKind::Pinion));
        if (!gear) continue;
        gear->motorSpeed = speed;
        // The gear is switched in every step, off as well as on, so it stops in the first step
        // without power. Clearing powered before this would keep it off for good.
        gear->SetBodyEnable(powered);
        break;
    }
    powered = false;
}

void CReceiverAbility::Update(float)
{
    powered = false;
}

bool CReceiverAbility::IsLinkable()
{
    return true;
}

void CSocketAbility::RestartGlow()
{
    onEffect.sprite = onSprite;
    onEffect.currentAlpha = 0.0f;
    onEffect.secondAlpha = kHighlightHighAlpha;
    onEffect.speed = kSocketFadeSpeed;
    onEffect.phase = 1;
}

void CSocketAbility::Init()
{
    onSprite = InstrumentSprite(param1);
    RestartGlow();
}

void CSocketAbility::Update(float dt)
{
    // The glow restarts only on the change from off to on; restarting it in each powered step
    // would hold the fade at its beginning.
    if (powered && !wasOn) RestartGlow();
    wasOn = powered;
    body->enable = powered ? 1 : 0;
    onEffect.Update(dt);
}

void CSocketAbility::Render()
{
    CBaseAbility::Render();
    if (onSprite && wasOn) DrawSpriteEffect(&onEffect, body->position.x, body->position.y, 0.0f, nullptr);
}
