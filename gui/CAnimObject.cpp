/*
 * Keeps a list of image sets and two indices, and turns them into the one sprite that is drawn.
 * Drawing and updating both reach the sprite through the same bounds-checked lookup, so a stale or
 * unset selection shows nothing instead of reading outside the lists. Because sprites are shared,
 * the update pass must cut the sprite to this object's size before the render pass draws it. Sizes
 * live in the right and bottom fields of the rectangle, which hold width and height.
 */
#include "CAnimObject.h"

#include "SpriteDrawing.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

void CAnimObject::Render()
{
    drawnX_ = x_;
    drawnY_ = y_;
    hgeSprite* sprite = CurrentSprite();
    if (!sprite) return;
    // Keeps the sprite's own red, green and blue and replaces its top byte with this object's
    // alpha: 0xFFFFFFFF with alpha 128 gives 0x80FFFFFF. Only the low eight bits count, so 256
    // draws as 0.
    const DWORD colour = (sprite->GetColor() & 0x00FFFFFF) | (static_cast<DWORD>(alpha_ & 0xFF) << 24);
    DrawSprite(sprite, x_, y_, rotation_, scale_, scale_, colour);
}

void CAnimObject::Update(float)
{
    // The sprite is shared by every control showing it: give it this control's size, from its own picture,
    // before it is drawn.
    if (const GuiFrame* frame = CurrentFrame())
        frame->sprite->SetTextureRect(static_cast<float>(frame->textureX), static_cast<float>(frame->textureY),
                                      static_cast<float>(rect_.right), static_cast<float>(rect_.bottom), true);
}

void CAnimObject::SetPos(float x, float y)
{
    x_ = x;
    y_ = y;
}

void CAnimObject::SetPos2(float x, float y)
{
    SetPos(x, y);
}

bool CAnimObject::HitTest(float px, float py)
{
    return HitTestX(px) && HitTestY(py);
}

bool CAnimObject::HitTestX(float px)
{
    // Compares with the unscaled, unrotated width: at x 10 with width 20, both 10 and 30 hit.
    return x_ <= px && px <= x_ + static_cast<float>(rect_.right);
}

bool CAnimObject::HitTestY(float py)
{
    return y_ <= py && py <= y_ + static_cast<float>(rect_.bottom);
}

void CAnimObject::Release()
{
    // The indices stay as they were; lookups give null until a set exists again at the selected
    // index.
    imageSets_.clear();
}

void CAnimObject::SetAlpha(int alpha)
{
    alpha_ = alpha;
}

void CAnimObject::SetScale(float scale)
{
    scale_ = scale;
}

void CAnimObject::SetRect(int left, int top, int width, int height)
{
    // Left and top are only stored here: Update cuts from the origin kept in each frame.
    rect_ = {left, top, width, height};
}

namespace {

GuiRect TextureRectOf(const hgeSprite& sprite)
{
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite.GetTextureRect(&tx, &ty, &tw, &th);
    // The casts drop fractions, so a width of 31.9 becomes 31.
    return {static_cast<int>(tx), static_cast<int>(ty), static_cast<int>(tw), static_cast<int>(th)};
}

GuiFrame FrameOf(hgeSprite* sprite)
{
    const GuiRect own = TextureRectOf(*sprite);
    return GuiFrame{sprite, own.left, own.top};
}

GuiImageSet OneFrameSet(hgeSprite* sprite)
{
    GuiImageSet set;
    set.frames.push_back(FrameOf(sprite));
    set.frameDelay = kGuiFrameDelay;
    return set;
}

}  // namespace

void CAnimObject::SetSprite(hgeSprite* sprite)
{
    if (!sprite) return;
    rect_ = TextureRectOf(*sprite);
    imageSets_.clear();
    // The selection is kept: a control that showed set 0 shows the new sprite (indices are checked at use).
    imageSets_.push_back(OneFrameSet(sprite));
}

void CAnimObject::AddSprite(hgeSprite* sprite)
{
    if (!sprite) return;
    rect_ = TextureRectOf(*sprite);
    imageSets_.push_back(OneFrameSet(sprite));
}

int CAnimObject::AddImageSet(hgeSprite* sprite)
{
    if (!sprite) return -1;
    imageSets_.push_back(OneFrameSet(sprite));
    // This is a count, not an index: the first set added returns 1 but is selected with
    // SetImageSet(0).
    return static_cast<int>(imageSets_.size());
}

int CAnimObject::AddImageSetByNames(const std::vector<std::string>& names)
{
    GuiImageSet set;
    set.frameDelay = kGuiFrameDelay;
    for (const std::string& name : names) {
        // Without a resource manager no name resolves, and an empty set is still appended.
        hgeSprite* sprite = resources_ ? resources_->GetSprite(name.c_str()) : nullptr;
        if (!sprite) continue;
        const GuiFrame frame = FrameOf(sprite);
        // Uses the current width and height, so the size has to be set before this call.
        sprite->SetTextureRect(static_cast<float>(frame.textureX), static_cast<float>(frame.textureY),
                               static_cast<float>(rect_.right), static_cast<float>(rect_.bottom), true);
        set.frames.push_back(frame);
    }
    imageSets_.push_back(std::move(set));
    return static_cast<int>(imageSets_.size());
}

int CAnimObject::SetImageSet(int n)
{
    // Reselecting the current set returns here too, so its frame index is not reset.
    if (n == currentSet_ || n < 0 || n >= static_cast<int>(imageSets_.size())) return currentSet_;
    currentSet_ = n;
    currentFrame_ = 0;
    return n;
}

int CAnimObject::SetTextureRect(float x, float y, float w, float h)
{
    if (currentSet_ < 0 || currentSet_ >= static_cast<int>(imageSets_.size())) return 0;
    GuiImageSet& set = imageSets_[static_cast<size_t>(currentSet_)];
    // Neither the object's size nor the frame's stored origin changes, so the next Update
    // overrides this rectangle for the current frame.
    for (GuiFrame& frame : set.frames)
        if (frame.sprite) frame.sprite->SetTextureRect(x, y, w, h, true);
    return static_cast<int>(set.frames.size());
}

GuiImageSet* CAnimObject::GetCurrentImageSet()
{
    if (currentSet_ < 0 || currentFrame_ < 0 || currentSet_ >= static_cast<int>(imageSets_.size())) return nullptr;
    // Points into the vector: adding or clearing sets can invalidate it.
    return &imageSets_[static_cast<size_t>(currentSet_)];
}

GuiImageSet* CAnimObject::GetFirstImageSet()
{
    return imageSets_.empty() ? nullptr : &imageSets_.front();
}

const GuiImageSet* CAnimObject::GetImageSet(int n) const
{
    if (n < 0 || n >= static_cast<int>(imageSets_.size())) return nullptr;
    return &imageSets_[static_cast<size_t>(n)];
}

const GuiFrame* CAnimObject::CurrentFrame() const
{
    if (currentSet_ < 0 || currentSet_ >= static_cast<int>(imageSets_.size())) return nullptr;
    const GuiImageSet& set = imageSets_[static_cast<size_t>(currentSet_)];
    // Frame 0 is selected even for an empty set, so this check is what stops reading from one.
    if (currentFrame_ < 0 || currentFrame_ >= static_cast<int>(set.frames.size())) return nullptr;
    const GuiFrame& frame = set.frames[static_cast<size_t>(currentFrame_)];
    return frame.sprite ? &frame : nullptr;
}

hgeSprite* CAnimObject::CurrentSprite() const
{
    const GuiFrame* frame = CurrentFrame();
    return frame ? frame->sprite : nullptr;
}
