/*
 * Tells a stored body from a later one at the same address by the serial of its entity, not of the
 * body; a null entity counts as serial 0. The address is validated before its entity is read.
 */
#include "BodyRef.h"

#include "CBodyEntity.h"
#include "PhysicsWorldHolder.h"

uint64_t BodySerial(const b2Body* body)
{
    const CBodyEntity* entity = GetBodyEntity(const_cast<b2Body*>(body));
    return entity ? entity->serial : 0;
}

BodyRef::BodyRef(b2Body* body) : body_(body), serial_(BodySerial(body))
{
}

BodyRef& BodyRef::operator=(b2Body* body)
{
    body_ = body;
    serial_ = BodySerial(body);
    return *this;
}

b2Body* BodyRef::Get() const
{
    b2Body* body = ValidateWorldBody(body_);
    return body && BodySerial(body) == serial_ ? body : nullptr;
}

void BodyRef::Reset()
{
    body_ = nullptr;
    serial_ = 0;
}

b2Body* BodyRef::Revalidate()
{
    if (body_ && !Get()) Reset();
    return body_;
}
