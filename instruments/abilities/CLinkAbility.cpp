/*
 * Keeps a link in two places: the partner handle of the link abilities and the linkedBody pointer
 * of the bodies. BeginLink clears the old link and picks a candidate; EndLink turns the candidate
 * into the partner and writes both sides. Init and RestoreLink go the other way and rebuild the
 * handle from linkedBody.
 */
#include "CLinkAbility.h"

#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "CursorSet.h"
#include "OverlapQueries.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"

void CLinkAbility::Update(float)
{
    partner.Revalidate();
}

void CLinkAbility::Init()
{
    partner = body ? body->linkedBody : nullptr;
}

void CLinkAbility::RestoreLink()
{
    partner = body ? body->linkedBody : nullptr;
}

void RestoreBodyLinks(b2Body* body)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    for (const auto& ability : entity->abilities)
        if (auto* link = dynamic_cast<CLinkAbility*>(ability.get())) link->RestoreLink();
}

bool CLinkAbility::IsLinkable()
{
    return true;
}

CBaseAbility* CLinkAbility::FindLinkable(b2Body* body)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return nullptr;
    for (const auto& ability : entity->abilities)
        if (ability && ability->IsLinkable()) return ability.get();
    return nullptr;
}

CLinkAbility* CLinkAbility::FindLinkAbility(b2Body* body)
{
    // Only the first linkable ability is cast, so a link ability behind a linkable one of another
    // kind is not found.
    return dynamic_cast<CLinkAbility*>(FindLinkable(body));
}

bool CLinkAbility::CanLinkTo(b2Body* other)
{
    return FindLinkable(other) != nullptr;
}

void CLinkAbility::BeginLink()
{
    CursorSet::SelectCursor(kCursorLink);
    if (b2Body* old = partner.Get(); old && FindLinkable(old)) {
        if (CLinkAbility* other = FindLinkAbility(old)) other->partner.Reset();
        old->linkedBody = nullptr;
    }
    if (body) body->linkedBody = nullptr;
    // The candidate is dropped and sought again in each frame, so it follows the mouse and is
    // empty over open ground.
    candidate.Reset();
    partner.Reset();
    // The first body under the mouse that takes the link: a wheel inside a larger body (a conveyor's roller
    // inside its belt) is found behind that body, which takes none.
    const b2Vec2 mouse = MouseWorldPosition();
    static b2Body* under[kPointQueryCapacity];
    const int count = BodiesAtPoint(mouse, under, kPointQueryCapacity);
    for (int i = 0; i < count; ++i) {
        if (under[i] == body || !CanLinkTo(under[i])) continue;
        candidate = under[i];
        break;
    }
}

void CLinkAbility::EndLink()
{
    b2Body* old = partner.Get();
    partner = candidate.Get();
    candidate.Reset();
    CursorSet::SelectCursor(kCursorDefault);
    b2Body* linked = partner.Get();
    if (linked && FindLinkable(linked)) {
        if (CLinkAbility* other = FindLinkAbility(linked)) other->partner = body;
        linked->linkedBody = body;
        body->linkedBody = linked;
        return;
    }
    // A partner that an overridden CanLinkTo accepts although it has no linkable ability: the
    // linkedBody pointers are set on both sides, but there is no partner handle to fill.
    if (linked && CanLinkTo(linked)) {
        linked->linkedBody = body;
        body->linkedBody = linked;
        return;
    }
    // The candidate was not taken, so an old partner still held is released on both sides.
    if (old && FindLinkable(old)) {
        if (CLinkAbility* other = FindLinkAbility(old)) other->partner.Reset();
        old->linkedBody = nullptr;
        body->linkedBody = nullptr;
    } else if (old && CanLinkTo(old) && linked) {
        old->linkedBody = nullptr;
        body->linkedBody = nullptr;
    }
}
