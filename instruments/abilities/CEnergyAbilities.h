#pragma once
// The gadgets that take power: the engine, which drives the gear mounted on it while it is fed, and the socket,
// which lights up and switches its own body on while a transformer feeds it. Power arrives through SetPowered,
// from a transformer, in every step it is to last.
#include "CBaseAbility.h"
#include "SpriteEffect.h"

class CEnergyDependenceAbility : public CBaseAbility {
public:
    // The power of one step is used up.
    void Update(float dt) override;
    bool NeedsPower() override;
    // Each switch-on it sees plays the electricity sound.
    virtual void SetPowered(bool on);

    bool powered = false;
    bool wasPowered = false;
};

class CEngineAbility : public CEnergyDependenceAbility {
public:
    // Hands this step's power and its speed to the first child body that carries a gear.
    void Update(float dt) override;
    void Init() override;
    // The gear turns the other way.
    void Mirror() override;

    float speed = 0.0f;
};

class CReceiverAbility : public CEnergyDependenceAbility {
public:
    void Update(float dt) override;
    bool IsLinkable() override;
};

class CSocketAbility : public CReceiverAbility {
public:
    // Keeps its power until fed again: its body is on while it is powered.
    void Update(float dt) override;
    void Init() override;
    void Render() override;

    hgeSprite* onSprite = nullptr;
    bool wasOn = false;
    COnEffect onEffect;

private:
    void RestartGlow();
};
