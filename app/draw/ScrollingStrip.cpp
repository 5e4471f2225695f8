/*
 * Steps one offset toward -2048, and back to 0 once MoveToward returns false.
 */
#include "ScrollingStrip.h"

#include "Motion.h"
#include "SpriteDrawing.h"

void ScrollingStrip::Update(float)
{
    if (stopped_) return;
    const float target = kWrapOffset;
    if (!MoveToward(&offset_, &target, kSpeed)) offset_ = 0.0f;
}

void ScrollingStrip::Render()
{
    if (!sprite_) return;
    DrawSprite(sprite_, offset_, 0.0f, 0.0f, 1.0f, 1.0f);
    // At offset -1500 the second copy starts at 548.
    if (offset_ > kWrapOffset && offset_ < kSecondCopyFrom)
        DrawSprite(sprite_, offset_ - kWrapOffset, 0.0f, 0.0f, 1.0f, 1.0f);
}
