#pragma once

#include "b2Settings.h"

class PhysJoint;
class PhysShape;
struct b2Body;

class b2WorldListener
{
public:
    virtual ~b2WorldListener() = default;
    // A joint is about to go because one of its bodies is being destroyed.
    virtual void OnBodyJointRemoved(PhysJoint*) {}
    // Any joint is about to go: removed, with its body, or broken.
    virtual void OnJointRemoved(PhysJoint*) {}
    // A body was found frozen after a step; 1 removes it, anything else keeps it frozen.
    virtual int32 OnBodyOutOfBounds(b2Body*) { return 0; }
};

class CollisionFilter
{
public:
    virtual ~CollisionFilter() = default;
    // Equal non-zero groups decide alone (positive collides); otherwise the category and mask bits.
    virtual bool ShouldCollide(PhysShape* shape1, PhysShape* shape2);
};

// The one default filter every world starts with.
CollisionFilter* DefaultCollisionFilter();
