#pragma once
// One match-3 piece in the hidden-object world, and the picture shown under a cell. Its description binds
// animations to named visual states (resting, idle, hovered, falling, selected, breaking layers, accepted); the
// game sets a state, the piece plays its animations and, for the states that end, returns to its resting state
// or, once accepted, removes itself from the world.
#include <map>

#include "CAnimWorldObject.h"

class ParticleSystem;

class CMatch3WorldObject : public CAnimWorldObject {
public:
    CMatch3WorldObject() = default;
    ~CMatch3WorldObject() override;

    bool InitByName(const char* name) override;
    bool InitFromDescription(THidingObjectDesc* description) override;
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool CanAnimate() override;
    float GetFade() override;
    void CreateAnimations() override;
    void ReleaseAnimations() override;

    // The game's request (states of Match3::PieceState; 13 is 0 as a resting state).
    void SetState(int state, int counter, bool keepOverlay = false, bool keepBase = false);
    // The state's handle of the layer (0 base, 1 overlay) for the counter, the last one past the end; -1 when
    // the state has none. The state becomes the current one.
    AnimationHandle PickHandle(int state, int counter, int layer);
    void RestartIdleTimer();
    void ClearHover() { hovered = false; }
    void FireMoveParticle();
    void StopMoveParticle();

    int kind = -1;        // the piece's colour: its description's place in the board's piece list
    bool fixed = false;   // a special object under a cell
    bool idleMode = false;
    float idleTimer = 0.0f;
    float idleMin = 0.0f;
    float idleMax = 0.0f;
    int restState = 3;
    bool accepted = false;
    int counter = 0;
    bool hovered = false;
    bool baseDone = false;
    bool overlayDone = false;
    float pulse = 0.0f;
    bool hideOnce = false;
    bool forceDraw = false;
    bool skipped = false;
    std::map<int, HandleLists> stateAnims;
    int currentState = 3;
    ParticleSystem* moveParticle = nullptr;

private:
    // The layer's handle of a resting state, or its idle variant while idling.
    AnimationHandle RestingHandle(int state, int layer);
};

// The maker the hidden-object world calls for a type-2 object.
CWorldObject* MakeMatch3WorldObject();
