#pragma once
// The circle lights of the HUD: small animations that blink at random (two rows), and a third row of "open"
// circles of which a game names some to play their opening animation once, a while after the game starts.
// Read from "data/Scripts/Game/Circles.xml"; the game flow updates and draws them.
#include <set>
#include <vector>

#include "AnimationManager.h"
#include "CirclesFormat.h"

struct CircleLight {
    AnimationHandle animation = kNoAnimation;
    float x = 0.0f, y = 0.0f;
    int phase = 1;  // 0 fading in, 1 fading out
    float timer = 0.0f;
    float alpha = 255.0f;
    bool enabled = true;
    bool off = false;
};

class CircleLights {
public:
    static constexpr float kOpenDelay = 3.0f;     // seconds before the open row plays, counted without dialogs
    static constexpr float kAlphaSpeed = 500.0f;  // per second

    ~CircleLights();

    // Reads the file and builds the three rows in file order; false (the rows kept) for a null path, no file or
    // another root. The open delay restarts in any case. The rows' first random waits are drawn by the next
    // Update, on the main thread: the game flow loads them on the loader thread.
    bool Load(const char* path);
    // modalOpen: a modal dialog is open, so the open row waits.
    void Update(float dt, bool modalOpen);
    void Render();
    void Release();
    // Each light i of the open row is enabled, and off unless i is in the set.
    void ApplyGameCircleSet(const std::set<int>& lights);
    // The counter place of open light i: its position + "counters_delta"; false outside the row.
    bool GetCirclePosition(int i, float* x, float* y) const;

    const std::vector<CircleLight>& Row(int row) const { return row == 1 ? row1_ : row == 2 ? row2_ : open_; }
    float OpenDelay() const { return openDelay_; }

private:
    void MakeRow(std::vector<CircleLight>* row, const std::vector<hgeVector>& places, const std::string& name);
    float RandomSeconds(float min, float max) const;
    void DrawFirstWaits();

    TCirclesDesc desc_;
    std::vector<CircleLight> row1_, row2_, open_;
    float openDelay_ = kOpenDelay;
    bool waitsDrawn_ = true;
};
