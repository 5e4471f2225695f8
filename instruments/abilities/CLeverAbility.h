#pragma once
// The lever and the push switch: a body with two trigger shapes (collision masks 10 and 11) that switches its own
// body tree, and the tree of the body it is linked to, off and on when something presses a trigger. The link is
// one-way: the switched body does not know its lever.
#include <memory>

#include "CLinkAbility.h"
#include "SpriteEffect.h"

class PhysShape;

class CLeverAbility : public CLinkAbility {
public:
    // Pressing the first trigger switches off, the second on; both must be free again before the next act.
    void Update(float dt) override;
    void Init() override;
    void Render() override;
    void EndLink() override;
    // Any body: a lever switches what it is linked to, linkable or not.
    bool CanLinkTo(b2Body* other) override;

    // The first shape of the body with the trigger's collision mask, and whether another body lies on it.
    PhysShape* FirstTrigger() const;
    PhysShape* SecondTrigger() const;
    static bool IsPressed(const PhysShape* trigger);
    // Sets the enable flag of this body's tree and of the partner's tree.
    void SwitchTrees(bool on);

    bool latch = false;
    CSpriteEffect onSprite;
    CSpriteEffect offSprite;

protected:
    // The lever's look on top of the body, drawn at the given body-relative point.
    void DrawLook(CSpriteEffect& look, float dx, float dy);
};

class CSwitcherAbility : public CLeverAbility {
public:
    // The first press switches on; a press while on arms a delay after which the switch turns off on release.
    void Update(float dt) override;
    void Init() override;
    void Render() override;

    float pressDepth = 0.0f;
    bool timed = false;
    float releaseTimer = 0.0f;
};
