#pragma once
// The dynamite stick: while it is switched on its fuse burns (only while the simulation runs), the spark walking
// down the stick, and when the fuse is out it goes off.
#include "CExplodeAbility.h"

class ParticleSystem;

namespace FuseState {
enum : int { Unlit = 0, Burning = 1, BurntOut = 2 };
}

class CDynamitAbility : public CExplodeAbility {
public:
    ~CDynamitAbility() override;
    void Init() override;
    void Update(float dt) override;
    void Render() override;

    bool stoppedCopy = true;
    float fuseTime = 0.0f;
    float fuseTimer = 0.0f;
    float fuseLength = 0.0f;
    float burntLength = 0.0f;
    ParticleSystem* sparks = nullptr;
    int fuseState = FuseState::Unlit;

private:
    bool sparksFired_ = false;
};
