#pragma once
// The transformer: the player plugs its cable into a socket; every step it passes its own body's power to the
// first power-taking ability of the body it is plugged into.
#include <vector>

#include "CLinkAbility.h"
#include "SpriteEffect.h"

namespace CableState {
enum : int { Unplugged = 0, Plugging = 1, Plugged = 2 };
}

class CTransformerAbility : public CLinkAbility {
public:
    void Update(float dt) override;
    void Init() override;
    void Render() override;
    // The plug follows the mouse; only sockets are taken, and every socket blinks meanwhile.
    void BeginLink() override;
    void EndLink() override;
    void CancelLink() override;
    void RestoreLink() override;

    CSpriteEffect cableSprite;
    CSpriteEffect plugSprite;
    CSpriteEffect socketPlugSprite;
    int cableState = CableState::Unplugged;
    float cableShortening = 0.0f;
    std::vector<b2Vec2> socketPoints;
    CWinkingEffect highlight;

private:
    // The point of the body's socket ability; the body's position without one.
    static b2Vec2 SocketPoint(b2Body* socketBody);
};
