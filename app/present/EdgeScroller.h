#pragma once
// Moves the camera while the mouse rests at an edge of the screen, as fast as the mouse came into the edge.

// The scrolling speed; it decays to 0 while the mouse is away from the edges.
extern float ScrollSpeed;

class EdgeScroller {
public:
    static constexpr float kEdgeWidth = 25.0f;
    static constexpr float kStep = 10.0f;

    static bool scrolling;
    static float previousMouseX;
    static float previousMouseY;
    static float maxMouseSpeed;
    static bool wasScrolling;

    // Every frame outside level loading; also keeps the camera inside the world.
    static void Update();
    // Back to the values at program start (tests).
    static void Reset();
};
