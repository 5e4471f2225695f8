#include "BodyTreePower.h"

#include "b2Body.h"

namespace {

// Deeper trees do not occur; the limit only ends a walk round a broken tree.
constexpr int kMaxTreeDepth = 64;

void SetPowered(b2Body* body, bool on, int depth)
{
    if (!body || depth > kMaxTreeDepth) return;
    body->enable = on ? 1 : 0;
    for (b2Body* child : body->childBodies) SetPowered(child, on, depth + 1);
}

}  // namespace

void SetBodyTreePowered(b2Body* body, bool on)
{
    SetPowered(body, on, 0);
}
