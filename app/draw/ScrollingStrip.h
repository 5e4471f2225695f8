#pragma once
// The main menu's endlessly scrolling strip: a sprite (2048 units wide) moving left at 30 units per second,
// drawn a second time behind itself while its right end is on screen.
class hgeSprite;

class ScrollingStrip {
public:
    static constexpr float kWrapOffset = -2048.0f;
    static constexpr float kSecondCopyFrom = -1024.0f;
    static constexpr float kSpeed = 30.0f;  // units per second

    // dt is not used: the step takes the engine's frame time.
    void Update(float dt);
    void Render();

    void SetSprite(hgeSprite* sprite) { sprite_ = sprite; }
    void SetStopped(int stopped) { stopped_ = stopped; }
    void SetOffset(float offset) { offset_ = offset; }
    float GetOffset() const { return offset_; }

private:
    hgeSprite* sprite_ = nullptr;  // the main menu never gives its strip one
    int stopped_ = 0;              // non-zero freezes the strip
    float offset_ = 0.0f;
};
