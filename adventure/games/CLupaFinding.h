#pragma once
// The magnifier find game, game kind 8: a magnifier follows the pointer and shows the scene under it enlarged,
// drawn from the whole scene, which is drawn into a render target every frame.
#include "CFindObject.h"
#include "LensView.h"

class hgeSprite;

class CLupaFinding : public CFindObject {
public:
    static constexpr float kDefaultScale = 2.0f;

    bool Init() override;
    // The find game's frame, then the pointer hidden over the scene and the scene drawn into the target.
    bool Update(float dt) override;
    // The enlarged part with its lower right corner at the pointer (moved by "dx", "dy"), then the magnifier.
    void Render() override;

    hgeSprite* lupa = nullptr;  // "spt_lupa" of the main resource set
    float scale = kDefaultScale;  // "scale"; kept when the parameter gives none above 0
    LensView view;
};
