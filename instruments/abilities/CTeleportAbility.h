#pragma once
// Teleports: an entrance swallows the bodies that fall into its mouth, fades them out and hands them to the exit
// the player linked it to; the exit puts them at its point and fades them in. The black hole is an entrance
// without exit: what it swallows is destroyed.
#include <cstdint>
#include <map>
#include <vector>

#include "CLinkAbility.h"
#include "SpriteEffect.h"
#include "VPolygon.h"

class ParticleSystem;

namespace TeleportLinkState {
enum : int { Unlinked = 0, Linking = 1, Linked = 2 };
}

class CBaseTeleportAbility : public CLinkAbility {
public:
    // Gives its particle system back.
    ~CBaseTeleportAbility() override;
    // The partner check, the particles of the bodies still in the first half of their passage, the highlight.
    void Update(float dt) override;
    void Init() override;
    void BeginLink() override;
    void EndLink() override;
    void CancelLink() override;
    void RestoreLink() override;
    virtual void ReceiveBody(b2Body* body) = 0;

    // A body passing, with what it was when it entered: a new body at the same address is not this one.
    struct Passage {
        float remaining = 0.0f;
        uint32_t serial = 0;
    };
    // Enters the body with the given time; an entry of a body that has gone is dropped.
    void AddToTransit(b2Body* body, float seconds);
    bool InTransit(b2Body* body) const;
    // The share of the passage still to go, 0 at once for a passage of no time.
    float RemainingShare(const Passage& passage) const;

    int linkState = TeleportLinkState::Unlinked;
    std::map<b2Body*, Passage> transit;
    float transitTime = 0.0f;
    ParticleSystem* particles = nullptr;
    hgeSprite* highlightSprite = nullptr;
    CWinkingEffect highlight;
    CSpriteEffect line;
    std::vector<b2Vec2> exitPoints;

protected:
    // Whether the entry's body is still the body that entered.
    static b2Body* LiveBody(b2Body* body, const Passage& passage);
    // The passage's time goes on and the body fades out (or in) with it; the body, or null once it has gone.
    b2Body* AdvancePassage(std::pair<b2Body* const, Passage>& entry, float dt, bool fadingIn);
    // Every still-present body in transit gets the particles at its screen position, with that alpha.
    void DrawTransitParticles(bool fadingIn);
};

class CInTeleportAbility : public CBaseTeleportAbility {
public:
    void Update(float dt) override;
    void Render() override;
    void BeginLink() override;
    void EndLink() override;
    // To the linked exit; a wagon takes its load along.
    void ReceiveBody(b2Body* body) override;

    VMPolygon mouth;

protected:
    // Swallowing and fading out, while running and switched on.
    void UpdateEntrance(float dt);
};

class COutTeleportAbility : public CBaseTeleportAbility {
public:
    void Update(float dt) override;
    void Render() override;
    void BeginLink() override;
    void EndLink() override;
    // At the exit's point, fading in.
    void ReceiveBody(b2Body* body) override;

    int deliveredCount = 0;
};

class CBlackHoleAbility : public CInTeleportAbility {
public:
    // Swallows while running, with no exit needed.
    void Update(float dt) override;
    // Destroyed at the next step.
    void ReceiveBody(b2Body* body) override;
};
