#pragma once
// The virtual screen (1024 or 1280 by 768 units) and the world camera; the wide-screen set-up that picks the
// screen width and the engine's drawing transform; the mouse in virtual-screen units.
#include "Engine.h"
#include "hgeVector.h"

struct IntSize {
    int width = 0;
    int height = 0;
};

// The screen size given to the engine and the desktop's size, recorded at start-up.
extern IntSize ScreenSize;
extern IntSize DesktopSize;
// The x offset of the virtual screen in wide screen (0 otherwise) and the drawing scale (0.8 or 1).
extern float WideScreenOffset;
extern float WideScreenScale;

constexpr int kVirtualWidth = 1024;
constexpr int kWideVirtualWidth = 1280;
constexpr int kVirtualHeight = 768;

class ViewTransform {
public:
    static int screenWidth;
    static int screenHeight;
    static float physicsWorldWidth;
    static float physicsWorldHeight;
    static float groundFraction;  // of the screen height, where world y = 0 lies in the y-up mapping
    static float secondFraction;
    static float zoom;
    static float cameraX;
    static float cameraY;
    static float widthCopy;
    static float worldWidth;
    static float worldHeight;
    // Set while the physics scene runs: world y points up from the ground line, x from the screen's middle, as
    // its meshes are mapped; otherwise world and screen axes agree (the hidden-object scenes).
    static bool worldYUp;

    static void WorldToScreen(hgeVector* out, const hgeVector* in);
    static void ScreenToWorld(hgeVector* out, const hgeVector* in);
    // Physics meshes: each vertex turned by angle about the origin, moved to position and mapped y-up.
    static void TransformTriple(hgeTriple* out, const hgeTriple* in, const hgeVector* position, float angle);
    static void TransformQuad(hgeQuad* out, const hgeQuad* in, const hgeVector* position, float angle);
    static void Scroll(const hgeVector* delta);
    // The physics scene's screen, world size and ground fractions; the world's y then points up.
    static void InitWorldSize(int width, int height);
    // Leaving the physics scene: the world size, fractions and axes as at program start.
    static void ReleaseWorldSize();
    // Back to the values at program start (tests).
    static void Reset();
};

// The engine mouse with WideScreenOffset taken off x; nothing when either pointer is null.
void GetVirtualMousePos(float* x, float* y);
// The engine screen size before the window exists: 1024 x 768 less the window frame.
void ComputeWindowSize(int* w, int* h);
// The screen width (1280 in full screen on a display wider than 3:2) and the drawing transform, every frame.
void SetUpWideScreen();
