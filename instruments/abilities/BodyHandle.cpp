#include "BodyHandle.h"

#include "CBodyEntity.h"
#include "PhysicsWorldHolder.h"

uint64_t BodySerial(const b2Body* body)
{
    const CBodyEntity* entity = GetBodyEntity(const_cast<b2Body*>(body));
    return entity ? entity->serial : 0;
}

BodyHandle::BodyHandle(b2Body* body) : body_(body), serial_(BodySerial(body))
{
}

BodyHandle& BodyHandle::operator=(b2Body* body)
{
    body_ = body;
    serial_ = BodySerial(body);
    return *this;
}

b2Body* BodyHandle::Get() const
{
    b2Body* body = ValidateWorldBody(body_);
    return body && BodySerial(body) == serial_ ? body : nullptr;
}

void BodyHandle::Reset()
{
    body_ = nullptr;
    serial_ = 0;
}

b2Body* BodyHandle::Revalidate()
{
    if (body_ && !Get()) Reset();
    return body_;
}
