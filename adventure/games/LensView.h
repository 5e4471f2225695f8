#pragma once
// What the magnifier and the glass find games share: the render target "LupaEmulation" into which the whole
// scene is drawn every frame, the part of it shown under the pointer, and the game parameters that size that
// part ("width", "height", "dx", "dy").
#include "Engine.h"

class CBaseGame;
class hgeSprite;
struct RenderTargetDesc;

class LensView {
public:
    static constexpr const char* kTargetName = "LupaEmulation";
    static constexpr int kTargetBlend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
    static constexpr DWORD kTargetClear = 0xFF000000;

    LensView() = default;
    // The game's end gives back the target's storage: no other scene draws into it.
    ~LensView();
    LensView(const LensView&) = delete;
    LensView& operator=(const LensView&) = delete;

    // Reads the parameters and finds the target, whose sprite draws colour-multiplied and alpha-blended.
    void Init(const CBaseGame& game);
    // No modal dialog is open and a field lies under the pointer.
    static bool PointerOverScene();
    // After the game's update: no pointer over the scene, and the scene drawn into the target.
    void AfterUpdate(bool glass);
    // In the game's front pass, after the find game's: while the pointer is over the scene, no pointer is shown
    // and its position is given for the lens to be drawn there; false otherwise.
    static bool LensPointer(float* x, float* y);
    // The scene background and the current scene's back and overlay passes drawn into the target, with the
    // drawing-view flag set meanwhile (and the world's glass view with it for the glass). Nothing without target.
    void DrawScene(bool glass);
    // The part (x, y, w, h) of the target's picture (offsets from its sprite's texture rectangle), drawn at
    // (at x, at y) and scale cut to the ellipse within its square (a circle for a square part): what a round lens
    // shows, nothing of the square's corners.
    void DrawRoundPart(float x, float y, float w, float h, float atX, float atY, float scale);
    // While the scene is being drawn into the target the game draws nothing of its own there.
    bool DrawingView() const { return drawingView_; }
    bool HasTarget() const;

    float width = 0.0f, height = 0.0f, dx = 0.0f, dy = 0.0f;

private:
    RenderTargetDesc* target_ = nullptr;  // the list's, for the run
    bool drawingView_ = false;
};
