#pragma once
// What the dynamite, the mine and the rocket share: the detonation. It destroys the bodies in range that nothing
// shields or marks as unbreakable, replaces them by debris from the explosion library, pushes every awake body
// in its radius away, plays the explosion animation and adds the level's explosion bonus.
#include <vector>

#include "CBaseAbility.h"
#include "b2Math.h"

namespace ExplodeState {
enum : int { Idle = 0, Exploding = 1, Done = 2 };
}

class CExplodeAbility : public CBaseAbility {
public:
    // Power, radius and the explosion animation.
    void Init() override;
    // While exploding: the animation runs (paused while stopped); when it has ended the body goes.
    void Update(float dt) override;
    void Render() override;
    // A laser's touch: the animation plays where the body is, nothing is destroyed.
    void Explode() override;
    // A slot of the family that no gadget gives behaviour.
    virtual void ReservedExplode() {}

    void Detonate();

    int state = ExplodeState::Idle;
    b2Vec2 blastPosition;
    float power = 0.0f;
    float radius = 0.0f;
    std::vector<b2Body*> victims;  // of the last detonation
    EffectHandle effect = kNoEffect;
    AnimationKey spawnedEffect;

protected:
    // The bodies in reach that no shield body covers and no mark protects.
    void CollectVictims();
    // A push away from this body on every awake body in the radius, falling off linearly to 0 at its edge.
    void ApplyBlast();
    void Finish();
    // The victim's fragment sprites become bodies flung away from the blast.
    void MakeDebris(b2Body* victim);
};
