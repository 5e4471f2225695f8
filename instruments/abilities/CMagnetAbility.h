#pragma once
// The magnet: pulls the magnetic bodies (those with a magnet or magnet-influence mark) within its reach that
// have no nearer magnet, with a force growing with the distance, and is pulled back by them.
#include "CBaseAbility.h"

class CMagnetAbility : public CBaseAbility {
public:
    void Init() override;
    // Only while the simulation runs.
    void Update(float dt) override;

    float strength = 0.0f;
};
