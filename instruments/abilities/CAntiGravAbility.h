#pragma once
// The anti-gravity beam: the bodies in its beam float (no gravity in the next step), and those already in it
// when the simulation starts lose their vertical speed.
#include "CBaseAbility.h"
#include "VPolygon.h"

class CAntiGravAbility : public CBaseAbility {
public:
    void Init() override;
    // Every step, stopped or running, whether switched on or not.
    void Update(float dt) override;
    void Render() override;

    float beamLength = 0.0f;
    float beamHalfWidth = 0.0f;
    float unusedValue = 0.0f;
    VMPolygon beam;
    bool wasStopped = false;
};

// The angle the beams of the anti-gravity and the fan turn by: a half turn when the entity's render block is 0.
float BeamAngleOffset(const b2Body* body);
