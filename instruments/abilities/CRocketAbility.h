#pragma once
// The rocket: it flies on its thrust while switched on, and sets off the dynamite in its nose (its first child
// body) when the nose touches something that is no teleport or black hole.
#include "AbilityConstants.h"
#include "CExplodeAbility.h"

class ParticleSystem;

class CRocketAbility : public CExplodeAbility {
public:
    // Stops the flight sound and gives the flame back.
    ~CRocketAbility() override;
    void Init() override;
    void Update(float dt) override;
    void Render() override;

    float thrust = kRocketDefaultThrust;
    ParticleSystem* flame = nullptr;
    bool exploded = false;
    int flightChannel = -1;
    bool explodeOnContact = true;

private:
    // The nose's dynamite; null when the rocket has none.
    CExplodeAbility* NoseCharge() const;
    bool NoseTouchesTarget() const;
    void MoveFlame(float dt);
};
