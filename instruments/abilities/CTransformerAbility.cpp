/*
 * Hands the on or off state of its own body to the body at the other end of a cable, and draws
 * that cable. The link gestures move cableState between Unplugged, Plugging and Plugged, and
 * Render picks the cable's far end and its plug sprite from that state, the candidate and the
 * partner. Update looks only at the partner, not at cableState.
 */
#include "CTransformerAbility.h"

#include <numbers>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "CEnergyAbilities.h"
#include "Motion.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawQueue.h"
#include "b2Body.h"
#include "b2World.h"
#include "hgeSprite.h"

void CTransformerAbility::Init()
{
    CLinkAbility::Init();
    cableSprite.sprite = InstrumentSprite(param1);
    plugSprite.sprite = InstrumentSprite(param2);
    socketPlugSprite.sprite = InstrumentSprite(param4);
    StartWinking(highlight, InstrumentSprite(param5), kCableHighlightLowAlpha);
    cableShortening = ParamNumber(param6);
    if (partner.IsSet()) cableState = CableState::Plugged;
}

void CTransformerAbility::BeginLink()
{
    CLinkAbility::BeginLink();
    cableState = CableState::Plugging;
    CollectAbilityPoints(AbilityKind::Socket, &socketPoints);
    // A candidate without a socket is dropped, so Render lets the cable follow the mouse instead
    // of snapping to that body.
    if (candidate.IsSet() && !FindBodyAbilityOfType(candidate.Get(), AbilityKind::Socket)) candidate.Reset();
}

void CTransformerAbility::EndLink()
{
    CLinkAbility::EndLink();
    cableState = CableState::Plugged;
}

void CTransformerAbility::RestoreLink()
{
    CLinkAbility::RestoreLink();
    cableState = partner.IsSet() ? CableState::Plugged : CableState::Unplugged;
}

void CTransformerAbility::CancelLink()
{
    cableState = CableState::Unplugged;
}

void CTransformerAbility::Update(float dt)
{
    highlight.Update(dt);
    // The partner is checked again on each step before its entity is used; a null entity ends the
    // step with no power passed.
    b2Body* socketBody = partner.Revalidate();
    CBodyEntity* entity = GetBodyEntity(socketBody);
    if (!entity) return;
    for (const auto& ability : entity->abilities) {
        if (!ability || !ability->NeedsPower()) continue;
        if (auto* taker = dynamic_cast<CEnergyDependenceAbility*>(ability.get())) taker->SetPowered(body->enable != 0);
        // The search ends at the first ability that needs power, so a second one on the same body
        // gets nothing from this cable. Being switched off is passed on as well.
        break;
    }
}

// Needs a non-null body, since without a socket ability it reads the body's position.
b2Vec2 CTransformerAbility::SocketPoint(b2Body* socketBody)
{
    const CBaseAbility* socket = FindBodyAbilityOfType(socketBody, AbilityKind::Socket);
    return socket ? socket->GetPoint() : socketBody->position;
}

void CTransformerAbility::Render()
{
    CBaseAbility::Render();
    const b2Vec2 start = GetPoint();
    if (cableState == CableState::Unplugged) {
        DrawSpriteEffect(&plugSprite, start.x, start.y, -body->rotation, nullptr);
        return;
    }
    b2Body* socketBody = partner.Get();
    // A partner that has gone unplugs the cable here. The return also keeps the null body from
    // reaching SocketPoint below; the loose plug is drawn from the next frame on.
    if (cableState == CableState::Plugged && !socketBody) {
        cableState = CableState::Unplugged;
        return;
    }
    b2Body* offered = candidate.Get();
    b2Vec2 end;
    // An offered socket comes first, then the mouse during the gesture, then the linked socket.
    if (offered)
        end = SocketPoint(offered);
    else if (cableState == CableState::Plugging)
        end = MouseWorldPosition();
    else
        end = SocketPoint(socketBody);
    b2Vec2 v = end - start;
    const float angle = VectorAngle(v.x, v.y);
    const bool followsMouse = cableState == CableState::Plugging && !offered;
    // Only a cable that follows the mouse is shortened: 100 long with a shortening of 20 gives 80,
    // and v is scaled by 0.8 so the plug sits at the drawn end. A zero length is not divided by.
    const float length = v.Length() - (followsMouse ? cableShortening : 0.0f);
    if (v.Length() > 0.0f) v *= length / v.Length();

    DrawStretched(*this, cableSprite, start, -angle, length);
    const b2Vec2 plugAt = start + v;
    CSpriteEffect& plug = followsMouse ? plugSprite : socketPlugSprite;
    DrawSpriteEffect(&plug, plugAt.x, plugAt.y, std::numbers::pi_v<float> - angle, nullptr);
    if (cableState == CableState::Plugging && highlight.sprite)
        for (const b2Vec2& p : socketPoints)
            SpriteDrawQueue::QueueSprite(highlight.sprite, p.x, p.y, 0.0f, 1.0f, 1.0f, highlight.sprite->GetColor());
}
