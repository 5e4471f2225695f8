#pragma once
// Gear bodies for the gear, engine and conveyor tests: a wheel on a motor hinge to a static holder.
#include "GadgetTestUtil.h"
#include "b2RevoluteJoint.h"

// A dynamic wheel at the point, hinged at its centre to the holder, its motor strong enough for the tests.
inline b2Body* GearWheel(b2Body* holder, b2Vec2 at, float radius = 20.0f)
{
    b2Body* wheel = GadgetTest::Make(at, {Ball(radius, 0.01f)});
    RevoluteJointDef hinge;
    hinge.body1 = holder;
    hinge.body2 = wheel;
    hinge.anchorPoint = at;
    hinge.motorTorque = 1e9f;
    CreateJointWithEntity(&hinge);
    return wheel;
}
