#pragma once
// Gears and the conveyor. A gear turns on the hinge of its body: switched on it runs the hinge's motor, and a
// gear linked to it by a belt that is switched off is dragged along, turning exactly as it does. A conveyor's
// first two child bodies are gear rollers; it carries what lies on its belt while switched on or driven.
#include "CLinkAbility.h"
#include "SpriteEffect.h"

class CPinionAbility : public CLinkAbility {
public:
    void Update(float dt) override;
    void Init() override;
    void Render() override;
    // Only while switched on: the turning direction flips, and the partner's with it.
    void Mirror() override;
    // Only gears are taken; the belt shows while the gesture runs.
    void BeginLink() override;

    // Switches the gear's body and wakes it (the engines' way in).
    void SetBodyEnable(bool on);

    float motorSpeed = 0.0f;
    float beltWidth = 0.0f;
    bool beltVisible = false;
    bool driven = false;
    CSpriteEffect gearSprite;
    EffectHandle strandEffect = kNoEffect;
    EffectHandle endEffect = kNoEffect;
    EffectHandle startEffect = kNoEffect;
    float lastAngle = 0.0f;
    bool moving = false;
    bool direction = true;

private:
    void DrawGear();
    void DrawBelt();
};

class CConveyerAbility : public CBaseAbility {
public:
    void Update(float dt) override;
    void Init() override;

    float beltAngle = 0.0f;
    float unusedValue1 = 0.0f;
    float unusedValue2 = 0.0f;
    float beltSign = 0.0f;
};
