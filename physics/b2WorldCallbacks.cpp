/*
 * Decides whether two shapes may collide; when the groups do not settle it, both masks must accept
 * the other's category, so one refusal is enough.
 */
#include "b2WorldCallbacks.h"

#include "b2Shape.h"

bool CollisionFilter::ShouldCollide(PhysShape* shape1, PhysShape* shape2)
{
    if (shape1->groupIndex == shape2->groupIndex && shape1->groupIndex != 0)
        return shape1->groupIndex > 0;
    return (shape1->maskBits & shape2->categoryBits) != 0 && (shape1->categoryBits & shape2->maskBits) != 0;
}

CollisionFilter* DefaultCollisionFilter()
{
    static CollisionFilter filter;
    return &filter;
}
