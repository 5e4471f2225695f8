#pragma once
// The glass find game, game kind 9: a glass follows the pointer and shows the scene's hidden layer under it (the
// objects of hide type 1, drawn only in the glass view), from the whole scene drawn into a render target every
// frame.
#include "CFindObject.h"
#include "LensView.h"

class hgeSprite;

class CGlassFinding : public CFindObject {
public:
    static constexpr float kGlassAlpha = 100.0f;

    // The world's glass view is off again.
    ~CGlassFinding() override;

    bool Init() override;
    bool Update(float dt) override;
    // The part of the glass view centred on the pointer (moved by "dx", "dy"), then the glass itself.
    void Render() override;
    bool KeepsSceneState() override { return false; }

    hgeSprite* glass = nullptr;  // named by the parameter "glass", of the main resource set
    float glassAlpha = kGlassAlpha;
    LensView view;
};
