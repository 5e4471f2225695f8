/*
 * Turns the mouse position into camera movement once per Update call. A mouse inside the edge band
 * gives a direction, the distance it moved since the last call gives a speed, and the camera in
 * ViewTransform takes one step that way before it is held inside the world. All state is static,
 * so the position and edge flag stored at the end of one call are what the next call measures
 * against.
 */
#include "EdgeScroller.h"

#include <algorithm>
#include <cmath>

#include "EngineGlobal.h"
#include "Motion.h"
#include "ViewTransform.h"

float ScrollSpeed = 1.0f;

bool EdgeScroller::scrolling = false;
float EdgeScroller::previousMouseX = 0.0f;
float EdgeScroller::previousMouseY = 0.0f;
float EdgeScroller::maxMouseSpeed = 1000.0f;
bool EdgeScroller::wasScrolling = false;

namespace {

constexpr float kEntrySpeedCap = 200.0f;   // the mouse speed that counts when entering an edge
constexpr float kMouseSpeedFactor = 10.0f;
constexpr float kSpeedDecayScale = 1000.0f;  // the decay runs on 1000 x the speed...
constexpr float kSpeedDecayRate = 10000000.0f;  // ...at this many units per second
constexpr float kCameraSpeedDivisor = 100.0f;
constexpr float kWideWorldMargin = 130.0f;

}  // namespace

void EdgeScroller::Reset()
{
    ScrollSpeed = 1.0f;
    scrolling = false;
    previousMouseX = previousMouseY = 0.0f;
    maxMouseSpeed = 1000.0f;
    wasScrolling = false;
}

void EdgeScroller::Update()
{
    if (!g_Hge) return;
    float mx = 0, my = 0;
    g_Hge->Input_GetMousePos(&mx, &my);  // the offset of the wide screen is not taken off here

    hgeVector d(0, 0);
    if (mx <= kEdgeWidth)
        d.x = -kStep;
    else if (mx >= ViewTransform::screenWidth - kEdgeWidth)
        d.x = kStep;
    // Camera y runs from 0 down to negative values, so the bottom edge takes the negative step.
    if (my <= kEdgeWidth)
        d.y = kStep;
    else if (my >= ViewTransform::screenHeight - kEdgeWidth)
        d.y = -kStep;
    scrolling = d.x != 0 || d.y != 0;

    if (!scrolling) {
        // At these constants ScrollSpeed itself loses 10000 per second, so a speed of 300 is gone
        // in about 0.03 seconds.
        float scaled = ScrollSpeed * kSpeedDecayScale;
        const float zero = 0.0f;
        MoveToward(&scaled, &zero, kSpeedDecayRate);
        ScrollSpeed = scaled / kSpeedDecayScale;
    } else {
        float v = std::hypot(mx - previousMouseX, my - previousMouseY);
        if (!wasScrolling) {
            // ScrollSpeed is untouched on the entry frame. Entering at 30 pixels per frame stores
            // 300, which the next frame in the edge turns into a camera step of 3.
            maxMouseSpeed = std::min(v, kEntrySpeedCap) * kMouseSpeedFactor;
        } else {
            // While the mouse stays in the edge the speed can rise but not fall.
            maxMouseSpeed = std::max(maxMouseSpeed, v * kMouseSpeedFactor);
            ScrollSpeed = maxMouseSpeed;
        }
    }

    hgeVector camera(ViewTransform::cameraX, ViewTransform::cameraY);
    hgeVector target = camera + d;
    MovePointToward(&camera, &target, ScrollSpeed / kCameraSpeedDivisor);
    ViewTransform::cameraX = camera.x;
    ViewTransform::cameraY = camera.y;

    if (ViewTransform::cameraX < 0) ViewTransform::cameraX = 0;
    if (ViewTransform::cameraY > 0) ViewTransform::cameraY = 0;
    const float widthFactor = ViewTransform::widthCopy / kVirtualWidth;
    const float e = widthFactor > 1 && ViewTransform::worldWidth > ViewTransform::widthCopy ? kWideWorldMargin : 0.0f;
    const float limitX = ViewTransform::worldWidth * widthFactor - ViewTransform::screenWidth - e;
    if (std::fabs(ViewTransform::cameraX) > limitX) ViewTransform::cameraX = limitX;
    const float limitY = ViewTransform::worldHeight - ViewTransform::screenHeight;
    if (std::fabs(ViewTransform::cameraY) > limitY) ViewTransform::cameraY = -limitY;

    previousMouseX = mx;
    previousMouseY = my;
    wasScrolling = scrolling;
}
