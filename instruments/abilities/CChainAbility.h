#pragma once
// The chain: dropped from the panel it waits for the player's click and then lays a chain of linked bodies from
// its drop point to the clicked point, fastening its ends to the bodies it starts and ends on. Deleting any link
// deletes the whole chain.
#include <vector>

#include "CBaseAbility.h"
#include "SpriteEffect.h"

namespace ChainState {
enum : int { Idle = 0, Placing = 1, WaitingForRelease = 2 };
}

class CChainAbility : public CBaseAbility {
public:
    // The links hanging on this one let go of it.
    ~CChainAbility() override;
    void Init() override;
    // The placing gesture, in every step.
    void Update(float dt) override;
    void Render() override;
    void OnRemoved() override;
    // Right after the chain is dropped: wait for the button to come up, else start from the mouse.
    void StartChain();
    // From the first point to each next one; nothing with fewer than two points or no link length.
    void Build();

    int chainState = ChainState::Idle;
    int linkCountValue = 0;
    std::vector<b2Vec2> points;
    bool lastLeftButton = false;
    float linkLength = 0.0f;
    CSpriteEffect segmentSprite;
    CSpriteEffect segmentShadowSprite;
    CSpriteEffect endSprite;

private:
    // The template's joint description made between the two bodies; false when there is none to make.
    bool Join(b2Body* a, b2Body* b, size_t jointIndex, bool atFirstBody);
    b2Body* Parent() const;
};
