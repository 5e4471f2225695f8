/*
 * Ties a stored address to the serial its body had when set. ValidateWorldBody must pass the
 * address before the serial is read, since the stored pointer may outlive its body.
 */
#include "BodyHandle.h"

#include "PhysicsWorldHolder.h"
#include "b2Body.h"

uint32_t BodySerial(const b2Body* body)
{
    return body ? body->serial : 0;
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
