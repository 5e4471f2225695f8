/*
 * Maps points and meshes between world and screen through one shared static camera, and sets up
 * the screen width and drawing transform. ComputeWindowSize records the desktop size, which
 * SetUpWideScreen later needs to choose between the narrow and the wide screen. The screen size it
 * stores then feeds the y-up mapping, and its offset feeds the mouse conversion. InitWorldSize and
 * ReleaseWorldSize switch worldYUp, which decides the formula WorldToScreen and ScreenToWorld use.
 */
#include "ViewTransform.h"

#include <cmath>
#include <cstdlib>

#include "EngineGlobal.h"

IntSize ScreenSize;
IntSize DesktopSize;
float WideScreenOffset = 0.0f;
float WideScreenScale = 1.0f;

namespace {

constexpr float kWideAspect = 1.5f;        // a display wider than this gets the wide screen
constexpr float kWideDrawingScale = 0.8f;  // 1024 / 1280
constexpr float kPhysicsWorldWidth = 13312.0f;
constexpr float kPhysicsWorldHeight = 10400.0f;
constexpr float kPhysicsGroundFraction = 0.95f;
constexpr float kPhysicsSecondFraction = 0.05f;

// V must be usable as an hgeVertex. The y-up mapping is applied here whatever worldYUp says. A
// null position leaves the mesh at the world origin.
template <class V>
void TransformVertices(V* out, const V* in, int count, const hgeVector* position, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float px = position ? position->x : 0.0f, py = position ? position->y : 0.0f;
    for (int i = 0; i < count; ++i) {
        const hgeVertex& v = in[i];
        float x = c * v.x - s * v.y + px;
        float y = s * v.x + c * v.y + py;
        // The whole vertex is copied first so that everything besides x and y carries over. Both
        // new coordinates are already computed from the input, so out and in may be the same
        // array.
        out[i] = v;
        out[i].x = x * ViewTransform::zoom - ViewTransform::cameraX + ViewTransform::screenWidth / 2.0f;
        out[i].y = ViewTransform::screenHeight * ViewTransform::groundFraction -
                   (y * ViewTransform::zoom - ViewTransform::cameraY);
    }
}

}  // namespace

// These starting values are repeated in Reset; change both together.
int ViewTransform::screenWidth = kVirtualWidth;
int ViewTransform::screenHeight = kVirtualHeight;
float ViewTransform::physicsWorldWidth = 0.0f;
float ViewTransform::physicsWorldHeight = 0.0f;
float ViewTransform::groundFraction = 1.0f;
float ViewTransform::secondFraction = 0.0f;
float ViewTransform::zoom = 1.0f;
float ViewTransform::cameraX = 0.0f;
float ViewTransform::cameraY = 0.0f;
float ViewTransform::widthCopy = 10000.0f;
float ViewTransform::worldWidth = 10000.0f;
float ViewTransform::worldHeight = 10000.0f;
bool ViewTransform::worldYUp = false;

void ViewTransform::Reset()
{
    screenWidth = kVirtualWidth;
    screenHeight = kVirtualHeight;
    physicsWorldWidth = physicsWorldHeight = 0.0f;
    groundFraction = 1.0f;
    secondFraction = 0.0f;
    zoom = 1.0f;
    cameraX = cameraY = 0.0f;
    widthCopy = worldWidth = worldHeight = 10000.0f;
    worldYUp = false;
    WideScreenOffset = 0.0f;
    WideScreenScale = 1.0f;
    ScreenSize = {};
    DesktopSize = {};
}

void ViewTransform::WorldToScreen(hgeVector* out, const hgeVector* in)
{
    if (!out || !in) return;
    // The camera is in screen units, since zoom is applied before it. After InitWorldSize(1024,
    // 768), with zoom 1 and the camera at 0, world (0, 0) lands at x 512 and y 768 * 0.95 = 729.6.
    // In the other mapping cameraX is subtracted but cameraY is added.
    if (worldYUp) {
        *out = hgeVector(zoom * in->x - cameraX + screenWidth / 2.0f,
                         screenHeight * groundFraction - (zoom * in->y - cameraY));
        return;
    }
    *out = hgeVector(zoom * in->x - cameraX, zoom * in->y + cameraY);
}

void ViewTransform::ScreenToWorld(hgeVector* out, const hgeVector* in)
{
    if (!out || !in) return;
    // The exact inverse of WorldToScreen, so a change to one formula needs the same change in the
    // other. It divides by zoom, which must not be 0.
    if (worldYUp) {
        *out = hgeVector((in->x + cameraX - screenWidth / 2.0f) / zoom,
                         (screenHeight * groundFraction + cameraY - in->y) / zoom);
        return;
    }
    *out = hgeVector((in->x + cameraX) / zoom, (in->y - cameraY) / zoom);
}

void ViewTransform::TransformTriple(hgeTriple* out, const hgeTriple* in, const hgeVector* position, float angle)
{
    if (!out || !in) return;
    TransformVertices(out->v, in->v, 3, position, angle);
    out->tex = in->tex;
    out->blend = in->blend;
}

void ViewTransform::TransformQuad(hgeQuad* out, const hgeQuad* in, const hgeVector* position, float angle)
{
    if (!out || !in) return;
    TransformVertices(out->v, in->v, 4, position, angle);
    out->tex = in->tex;
    out->blend = in->blend;
}

// Because of the signs in the mappings, a positive x moves the picture left and a positive y moves
// it down, with either direction of the world's y. The distance is in screen units, whatever the
// zoom.
void ViewTransform::Scroll(const hgeVector* delta)
{
    if (!delta) return;
    cameraX += delta->x;
    cameraY += delta->y;
}

// Zoom and camera keep their values here and in ReleaseWorldSize, so the view carries over unless
// the caller sets it.
void ViewTransform::InitWorldSize(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    physicsWorldWidth = kPhysicsWorldWidth;
    physicsWorldHeight = kPhysicsWorldHeight;
    groundFraction = kPhysicsGroundFraction;
    secondFraction = kPhysicsSecondFraction;
    worldYUp = true;
}

void ViewTransform::ReleaseWorldSize()
{
    physicsWorldWidth = physicsWorldHeight = 0.0f;
    groundFraction = 1.0f;
    secondFraction = 0.0f;
    worldYUp = false;
}

void GetVirtualMousePos(float* x, float* y)
{
    if (!x || !y || !g_Hge) return;
    // The engine position must be read first, as the offset is taken off in place. With an offset
    // of 128, engine x 128 gives 0 and anything further left is negative.
    g_Hge->Input_GetMousePos(x, y);
    *x -= WideScreenOffset;
}

void ComputeWindowSize(int* w, int* h)
{
    if (!w || !h || !g_Hge) return;
    int dw = 0, dh = 0;
    g_Hge->System_GetDesktopSize(&dw, &dh);
    // Without a usable desktop size the caller's w and h stay untouched and DesktopSize keeps its
    // earlier value.
    if (dw <= 0 || dh <= 0) return;
    DesktopSize = {dw, dh};
    // The window's frame lies outside its client area here, so the base size is the client size.
    *w = kVirtualWidth;
    *h = kVirtualHeight;
}

void SetUpWideScreen()
{
    if (!g_Hge) return;
    const bool windowed = g_Hge->System_GetState(HGE_WINDOWED);
    // An unrecorded desktop size gives aspect 0 and so the narrow screen. A display of exactly 3:2
    // also stays narrow, as the comparison is strict.
    const float aspect = DesktopSize.height > 0 ? static_cast<float>(DesktopSize.width) / DesktopSize.height : 0.0f;
    const int width = !windowed && aspect > kWideAspect ? kWideVirtualWidth : kVirtualWidth;
    ScreenSize.width = width;
    if (ScreenSize.height <= 0) ScreenSize.height = kVirtualHeight;
    g_Hge->System_SetState(HGE_SCREENWIDTH, width);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, ScreenSize.height);

    ViewTransform::widthCopy = static_cast<float>(width);
    ViewTransform::screenWidth = width;
    ViewTransform::screenHeight = ScreenSize.height;
    WideScreenOffset = 0.0f;
    WideScreenScale = 1.0f;
    if (width > kVirtualWidth && !windowed) {
        // The division is in whole numbers. For 1920 x 1080 q is 1, so the offset is |768 - 1024|
        // * 0.5 = 128, half of the 256 units by which the wide screen exceeds the narrow one. The
        // transform then shifts by 128 * 0.8 = 102.4 and scales x only.
        int q = DesktopSize.height > 0 ? DesktopSize.width / DesktopSize.height : 1;
        WideScreenOffset = std::abs(q * kVirtualHeight - kVirtualWidth) * 0.5f;
        g_Hge->Gfx_SetTransform(0, 0, WideScreenOffset * kWideDrawingScale, 0, 0, kWideDrawingScale, 1);
        WideScreenScale = kWideDrawingScale;
    } else {
        // The plain transform has to be set too, or the wide one would stay in force after a
        // change to windowed mode.
        g_Hge->Gfx_SetTransform(0, 0, 0, 0, 0, 1, 1);
    }
}
