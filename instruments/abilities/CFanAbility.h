#pragma once
// The fan: while switched on and running it blows the bodies in its beam away, the harder the nearer, with its
// sound looping.
#include "CBaseAbility.h"
#include "VPolygon.h"

class CFanAbility : public CBaseAbility {
public:
    ~CFanAbility() override;
    void Init() override;
    void Update(float dt) override;
    void Render() override;
    // The fan blows the other way: its render block swaps between 0 and 1.
    void Mirror() override;

    float fanLength = 0.0f;
    float fanHalfWidth = 0.0f;
    VMPolygon beam;
    float fanStrength = 0.0f;
    int fanChannel = -1;
};
