#pragma once
// A stored body pointer that remembers which body it named: the engine hands a destroyed body's memory to the
// next body it makes, so an address alone would take a new body for the old one.
#include <cstdint>

struct b2Body;

// The engine's serial of the body; 0 for a null body.
uint32_t BodySerial(const b2Body* body);

class BodyHandle {
public:
    BodyHandle() = default;
    BodyHandle(b2Body* body);  // NOLINT: stands for the body it is made from
    BodyHandle& operator=(b2Body* body);

    // The body while that same body is in the live world; null once it is gone.
    b2Body* Get() const;
    // The pointer as stored, for comparison only.
    b2Body* Raw() const { return body_; }
    bool IsSet() const { return body_ != nullptr; }
    void Reset();
    // Drops the pointer when its body has left the world; the body that remains.
    b2Body* Revalidate();

private:
    b2Body* body_ = nullptr;
    uint32_t serial_ = 0;
};
