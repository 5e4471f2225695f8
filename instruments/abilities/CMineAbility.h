#pragma once
// The mine: switched on it is a time bomb, counting from the first running step; switched off it is a contact
// mine that goes off a set time after something touches its sensor.
#include "CExplodeAbility.h"
#include "SpriteEffect.h"

class PhysShape;

namespace MineState {
enum : int { Idle = 0, Armed = 1, Triggered = 2, Exploded = 3 };
}

class CMineAbility : public CExplodeAbility {
public:
    void Init() override;
    void Update(float dt) override;
    void Render() override;

    // The first shape of collision kind 3; later ones are not looked at.
    PhysShape* Sensor() const;

    int mineState = MineState::Idle;
    hgeSprite* blinkSprite = nullptr;
    float countdown = 0.0f;
    float mineTimer = 0.0f;
    CWinkingEffect blink;
    float triggerDelay = 0.0f;
};
